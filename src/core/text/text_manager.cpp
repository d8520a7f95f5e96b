/*
 * Loads translation files into key-to-text tables and serves lookups, keeping English in a second
 * table for keys the chosen language lacks. Construction normalises the program folder, then
 * collects the available language codes: first from the "translations" folder, then from the
 * built-in memory files. It then picks a language; every setLanguage reloads both tables from the
 * file or the memory copy. Files are parsed as key=value lines. A process-wide pointer installed
 * with setTextManager backs tr(), and fillIn replaces "%s" placeholders by position.
 */
#include "core/text/text_manager.h"

#include "core/text/read_stream.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/uilocale.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {

// Every table maps this key to an empty text, and parseTexts never lets a file overwrite it.
const wxString kEmptyKey = "TM_EMPTY";
const wxString kFilePrefix = "Klavo_";
const wxString kFileSuffix = ".txt";
// Consulted only when Options::useBuiltInFiles is set.
const char* const kBuiltInCodes[] = {"de", "en", "sl"};

TextManager* g_textManager = nullptr;

bool readFile(const wxString& path, std::string& out) {
    if (!wxFileName::FileExists(path)) return false;
    // Keeps the stream from logging its own open errors; a failure shows only as false.
    wxLogNull quiet;
    wxFFileInputStream in(path);
    if (!in.IsOk()) return false;
    return readStream(in, out);
}

bool readMemoryFile(const wxString& name, std::string& out) {
    ensureMemoryFileSystem();
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile("memory:" + name));
    if (!file || !file->GetStream()) return false;
    return readStream(*file->GetStream(), out);
}

// Only tests that the file opens; its bytes are not read.
bool canOpenMemoryFile(const wxString& name) {
    ensureMemoryFileSystem();
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile("memory:" + name));
    return file != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------

TextManager::TextManager(const wxString& languageCode, const wxString& appDir)
    : TextManager(languageCode, appDir, Options()) {}

TextManager::TextManager(const wxString& languageCode, const wxString& appDir, Options options)
    : appDir_(appDir), options_(std::move(options)) {
    // Ensures the trailing separator the header promises, so "/opt/app" becomes "/opt/app/" before
    // "translations" is appended.
    if (!appDir_.empty() && !wxFileName::IsPathSeparator(appDir_.Last()))
        appDir_ += wxFileName::GetPathSeparator();
    texts_[kEmptyKey] = wxString();
    fallbackTexts_[kEmptyKey] = wxString();
    // Must come before setLanguage, which chooses only among the codes found here.
    scanLanguages();
    setLanguage(languageCode);
}

const wxString& TextManager::productName() {
    static const wxString name = "Klavo";
    return name;
}

wxString TextManager::systemLanguage() {
    int lang = wxUILocale::GetSystemLanguage();
    if (lang == wxLANGUAGE_UNKNOWN || lang == wxLANGUAGE_DEFAULT) return "en";
    wxString name = wxUILocale::GetLanguageCanonicalName(lang);
    if (name.length() < 2) return "en";
    // A canonical name such as "de_DE" gives "de".
    return name.Left(2);
}

void TextManager::scanLanguages() {
    languages_.clear();

    wxString folder = appDir_ + "translations";
    if (wxDirExists(folder)) {
        wxLogNull quiet;
        wxDir dir(folder);
        if (dir.IsOpened()) {
            wxString name;
            bool more = dir.GetFirst(&name, kFilePrefix + "*" + kFileSuffix, wxDIR_FILES);
            while (more) {
                // "Klavo_" + two characters + ".txt": exactly 12 characters.
                if (name.length() == 12) languages_.push_back(name.Mid(6, 2));
                more = dir.GetNext(&name);
            }
        }
    }

    if (!options_.useBuiltInFiles) return;
    for (const char* code : kBuiltInCodes) {
        wxString c = code;
        // A code already found in the folder is not listed twice.
        if (std::find(languages_.begin(), languages_.end(), c) != languages_.end()) continue;
        if (canOpenMemoryFile(kFilePrefix + c + kFileSuffix)) languages_.push_back(c);
    }
}

void TextManager::setLanguage(const wxString& code) {
    auto available = [this](const wxString& c) {
        return std::find(languages_.begin(), languages_.end(), c) != languages_.end();
    };

    wxString chosen;
    // The choice runs: the requested code, the system language, "en", then the first listed code;
    // with no languages at all, chosen stays empty.
    if (available(code)) {
        chosen = code;
    } else {
        wxString system;
        if (options_.systemLocale) {
            wxString locale = options_.systemLocale();
            // A locale shorter than two characters, including an empty one, counts as English.
            system = locale.length() >= 2 ? locale.Left(2) : wxString("en");
        } else {
            system = systemLanguage();
        }
        if (available(system))
            chosen = system;
        else if (available("en"))
            chosen = "en";
        else if (!languages_.empty())
            chosen = languages_.front();
    }

    // With an empty language_, loadTexts leaves both tables holding only the empty key, so getText
    // returns keys.
    if (languages_.empty()) wxLogMessage("No translation file found!");

    language_ = chosen;
    // English is reloaded on every change, even when it is also the chosen language.
    loadTexts("en", fallbackTexts_);
    loadTexts(language_, texts_);
}

void TextManager::setLanguageByIndex(int index) {
    if (languages_.empty()) return;
    int count = static_cast<int>(languages_.size());
    // Any negative index wraps to the last language and any index past the end to the first, so
    // stepping off either end cycles through the list.
    if (index < 0) index = count - 1;
    if (index >= count) index = 0;
    // Copy: setLanguage must not see an element of the list it reads.
    wxString code = languages_[static_cast<size_t>(index)];
    setLanguage(code);
}

bool TextManager::loadTexts(const wxString& code, TextTable& table) {
    table.clear();
    table[kEmptyKey] = wxString();
    if (code.empty()) return false;

    wxString fileName = kFilePrefix + code + kFileSuffix;
    std::string bytes;
    bool found = readFile(appDir_ + "translations" + wxFileName::GetPathSeparator() + fileName, bytes);
    // A file in the folder takes precedence over the built-in copy of the same name.
    if (!found && options_.useBuiltInFiles) found = readMemoryFile(fileName, bytes);
    if (!found) return false;

    parseTexts(bytes.data(), bytes.size(), table);
    return true;
}

void TextManager::parseTexts(const void* data, std::size_t size, TextTable& table) {
    const char* p = static_cast<const char*>(data);
    const char* end = p + size;
    // Skips a UTF-8 byte-order mark.
    if (size >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;

    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!eol) eol = end;
        const char* lineEnd = eol;
        // Drops the '\r' of Windows line ends.
        if (lineEnd > p && lineEnd[-1] == '\r') --lineEnd;
        std::string raw(p, lineEnd);
        p = eol < end ? eol + 1 : end;

        if (raw.empty()) continue;
        char first = raw[0];
        // Lines starting with '/', '#', a space or a tab are comments.
        if (first == '/' || first == '#' || first == ' ' || first == '\t') continue;

        // A line that is not valid UTF-8 is skipped as a whole.
        wxString line = wxString::FromUTF8(raw.data(), raw.size());
        if (line.empty()) continue;

        // Literal "\n" sequences become line breaks before the line is split.
        line.Replace("\\n", "\n");
        // Splitting happens at the first '=', so "a=b=c" gives key "a" and text "b=c"; a line
        // starting with '=' has no key and is dropped.
        int eq = line.Find('=');
        if (eq == wxNOT_FOUND || eq == 0) continue;
        wxString key = line.Left(static_cast<size_t>(eq));
        if (key == kEmptyKey) continue;  // always the empty text
        wxString text = line.Mid(static_cast<size_t>(eq) + 1);
        text.Replace("APPNAME", productName());
        // A later line with the same key replaces the earlier one.
        table[key] = text;
    }
}

const wxString& TextManager::getText(const wxString& key) {
    auto it = texts_.find(key);
    if (it != texts_.end()) return it->second;
    auto fb = fallbackTexts_.find(key);
    if (fb != fallbackTexts_.end()) return fb->second;
    // A missing key is stored as its own text so the returned reference has something to point to;
    // loadTexts clears it with the rest of the table.
    return texts_.emplace(key, key).first->second;
}

std::vector<wxString> TextManager::getLanguageNames(const std::vector<wxString>& codes) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"de", "Deutsch"},
        {"en", "English"},
        {"fr",
         "Fran\xC3\xA7"
         "ais"},
        {"es",
         "Espa\xC3\xB1"
         "ol"},
        {"it", "Italiano"},
        {"sl",
         "Sloven\xC5\xA1\xC4\x8D"
         "ina"},
    };
    std::vector<wxString> names;
    names.reserve(codes.size());
    // Each name comes from the fixed table, else from the toolkit's language description, else the
    // bare code.
    for (const wxString& code : codes) {
        wxString name;
        for (const auto& entry : kNames) {
            if (code == entry.first) {
                name = wxString::FromUTF8(entry.second);
                break;
            }
        }
        if (name.empty() && !code.empty()) {
            const wxLanguageInfo* info = wxLocale::FindLanguageInfo(code);
            if (info && !info->Description.empty()) name = info->Description;
        }
        if (name.empty()) name = code;
        names.push_back(name);
    }
    return names;
}

// ---------------------------------------------------------------------------

TextManager* textManager() { return g_textManager; }

void setTextManager(TextManager* tm) { g_textManager = tm; }

wxString tr(const wxString& key) {
    TextManager* tm = textManager();
    return tm ? tm->getText(key) : key;
}

// Replacement stops when the arguments run out and leaves later "%s" untouched, so fillIn("%s of
// %s", {"3"}) gives "3 of %s"; extra arguments are ignored, and since the search runs over text
// only, a "%s" inside an argument is never replaced.
wxString fillIn(const wxString& text, const std::vector<wxString>& args) {
    wxString out;
    size_t next = 0, start = 0;
    for (size_t at = text.find("%s"); at != wxString::npos && next < args.size();
         at = text.find("%s", start)) {
        out += text.substr(start, at - start) + args[next++];
        start = at + 2;
    }
    return out + text.substr(start);
}
