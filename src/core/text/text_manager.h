// Translations: every user-visible text is looked up by key.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

// Key -> text of one language.
using TextTable = std::unordered_map<wxString, wxString, wxStringHash, wxStringEqual>;

class TextManager {
public:
    // What the manager takes from its surroundings; the defaults are those of
    // the running program, tests replace them.
    struct Options {
        // Canonical name of the system's user-interface locale ("de_DE");
        // empty when it is unknown.  Unset: asked from the toolkit.
        std::function<wxString()> systemLocale;
        // Whether the translation files built into the program (opened as
        // "memory:Klavo_xx.txt") are used besides the "translations" folder.
        bool useBuiltInFiles = true;
    };

    // appDir: the program folder (with trailing separator) whose
    // "translations" sub-folder holds the user's translation files.
    TextManager(const wxString& languageCode, const wxString& appDir);
    TextManager(const wxString& languageCode, const wxString& appDir, Options options);

    // Text of the current language, else English, else the key itself (which
    // is then remembered).  The reference stays valid until the next load.
    const wxString& getText(const wxString& key);

    const wxString& getLanguage() const { return language_; }
    void setLanguage(const wxString& code);
    void setLanguageByIndex(int index);
    const std::vector<wxString>& languages() const { return languages_; }
    static std::vector<wxString> getLanguageNames(const std::vector<wxString>& codes);

    // The two-letter code of the toolkit's system UI language, "en" when the
    // system language is unknown.
    static wxString systemLanguage();

    // Reads the bytes of one translation file (UTF-8, optional byte-order
    // mark) into table, adding to or replacing what it holds.
    static void parseTexts(const void* data, std::size_t size, TextTable& table);

    // The product name that "APPNAME" in a text stands for.
    static const wxString& productName();

private:
    void scanLanguages();
    bool loadTexts(const wxString& code, TextTable& table);

    TextTable texts_;
    TextTable fallbackTexts_;
    wxString language_;
    std::vector<wxString> languages_;
    wxString appDir_;
    Options options_;
};

// The process-wide TextManager (null before start-up creates it).  The
// caller keeps ownership of the object it installs.
TextManager* textManager();
void setTextManager(TextManager* tm);
// Shortcut: textManager()->getText(key), or the key when there is none.
wxString tr(const wxString& key);
// text with each "%s" replaced by the next of args, in order: for texts with
// several paths and reasons, where wxString::Format would need a text whose
// placeholders match (a translation that is missing is its bare key).
wxString fillIn(const wxString& text, const std::vector<wxString>& args);

// Registers the in-memory file system handler ("memory:") unless one is
// registered already.  All memory handlers share one file table, which the
// first handler to be destroyed frees, so one handler is all there should be.
void ensureMemoryFileSystem();
// Copies the built-in resource `name` into the in-memory file system as
// "memory:" + memName (memName empty: the resource name), replacing a file
// of that name.  False when the resource is missing or empty.
bool addResourceFile(const wxString& name, const wxString& memName = wxString());
// The three built-in translation files as "memory:Klavo_de.txt",
// "memory:Klavo_en.txt" and "memory:Klavo_sl.txt"; false if one is missing.
bool addBuiltInTranslations();

// Adds the PNG, GIF and JPEG image handlers that are not registered yet.
void ensureImageHandlers();
// Decodes image bytes of any registered type; an invalid image on failure.
wxImage decodeImage(const void* data, std::size_t size);
// Decodes a built-in resource as an image; invalid when missing or broken.
// Usable without a display (unlike loadResourceBitmap).
wxImage loadResourceImage(const wxString& name);
// Decodes a built-in resource as a bitmap; an invalid bitmap when missing.
// Needs the GUI toolkit to be initialised for a valid result.
wxBitmap loadResourceBitmap(const wxString& name);
