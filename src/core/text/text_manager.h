// Translations: every user-visible text is looked up by key.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include <unordered_map>
#include <vector>

class TextManager {
public:
    // appDir: the program folder (with trailing separator) whose
    // "translations" sub-folder holds the user's translation files.
    TextManager(const wxString& languageCode, const wxString& appDir);

    // Text of the current language, else English, else the key itself (which
    // is then remembered).  The reference stays valid until the next load.
    const wxString& getText(const wxString& key);

    const wxString& getLanguage() const { return language_; }
    void setLanguage(const wxString& code);
    void setLanguageByIndex(int index);
    const std::vector<wxString>& languages() const { return languages_; }
    static std::vector<wxString> getLanguageNames(const std::vector<wxString>& codes);

private:
    void scanLanguages();
    bool loadTexts(const wxString& code, std::unordered_map<wxString, wxString, wxStringHash, wxStringEqual>& table);

    std::unordered_map<wxString, wxString, wxStringHash, wxStringEqual> texts_;
    std::unordered_map<wxString, wxString, wxStringHash, wxStringEqual> fallbackTexts_;
    wxString language_;
    std::vector<wxString> languages_;
    wxString appDir_;
};

// The process-wide TextManager (null before start-up creates it).
TextManager* textManager();
void setTextManager(TextManager* tm);
// Shortcut: textManager()->getText(key), or the key when there is none.
wxString tr(const wxString& key);

// Copies the built-in resource `name` into the in-memory file system as
// "memory:" + memName (memName empty: the resource name).
bool addResourceFile(const wxString& name, const wxString& memName = wxString());
// Decodes a built-in resource as a bitmap; an invalid bitmap when missing.
wxBitmap loadResourceBitmap(const wxString& name);
