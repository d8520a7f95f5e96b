/*
 * Writes, reads and removes the user's autostart desktop entry. The built-in entry is copied line
 * by line, with its main group's Exec replaced and its Hidden lines dropped; reading scans that
 * group for the last Hidden line. AutostartSwitch combines these for one folder: set writes
 * through replaceFile with a temporary file, and failures come back as text for
 * autostartFailedMessage.
 */
#include "core/settings/autostart_settings.h"

#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <string>

#include "core/config/config_store.h"
#include "core/resources/embedded.h"
#include "core/text/text_manager.h"

namespace {

const char* const kEntryName = "klavo.desktop";
const char* const kMainGroup = "[Desktop Entry]";

wxString systemError() { return wxSysErrorMsgStr(wxSysErrorCode()); }

// '\r' counts as blank, so lines from CRLF files trim the same as LF lines.
bool isBlank(wxUniChar c) { return c == ' ' || c == '\t' || c == '\r'; }

wxString trimmed(const wxString& s) {
    size_t first = 0, last = s.length();
    while (first < last && isBlank(s[first])) ++first;
    while (last > first && isBlank(s[last - 1])) --last;
    return s.Mid(first, last - first);
}

// The key of a "key=value" line, or empty for other lines.
wxString keyOf(const wxString& line) {
    const wxString t = trimmed(line);
    // Comments, group headers and lines without '=' give no key, so "[Desktop Entry]" never
    // matches a key name; "  Exec = foo" gives "Exec".
    if (t.empty() || t[0] == '#' || t[0] == '[' || !t.Contains("=")) return wxString();
    return trimmed(t.BeforeFirst('='));
}

bool isGroupHeader(const wxString& line) { return trimmed(line).StartsWith("["); }

wxString readText(const wxString& path) {
    // A missing or unreadable file gives empty text without a log message, and
    // autostartEntryEnabled counts empty text as enabled.
    wxLogNull quiet;
    wxFFile f(path, "rb");
    wxString text;
    if (f.IsOpened()) f.ReadAll(&text, wxConvUTF8);
    return text;
}

// An argument of an Exec line: quoted when it holds a reserved character,
// with '"', '`', '$' and '\' escaped inside the quotes; '%' doubled, as it
// starts a field code.
wxString execArgument(const wxString& arg) {
    static const wxString reserved = " \t\n\"'\\><~|&;$*?#()`";
    // An empty argument is quoted so it stays one argument ("").
    bool quote = arg.empty();
    for (wxUniChar c : arg)
        if (reserved.Find(c) != wxNOT_FOUND) quote = true;
    wxString out;
    for (wxUniChar c : arg) {
        if (c == '%') {
            out += "%%";
            continue;
        }
        // Only a quoted argument can hold these four, as all of them are in reserved.
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
    }
    return quote ? "\"" + out + "\"" : out;
}

// A value of type string: backslashes and control characters escaped.
wxString escapedValue(const wxString& value) {
    wxString out;
    for (wxUniChar c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

}  // namespace

wxString shippedDesktopEntry() {
    const klavo::resources::Blob blob = klavo::resources::find("klavo_desktop");
    if (!blob) return wxString();
    return wxString::FromUTF8(reinterpret_cast<const char*>(blob.data), blob.size);
}

wxString autostartExec(const wxString& programPath) {
    if (programPath == "/usr/bin/klavo" || programPath == "/usr/local/bin/klavo") return "klavo";
    // Two layers: execArgument quotes for the Exec line, then escapedValue escapes for a string
    // value. "/opt/a$b" becomes "/opt/a\$b" in quotes, and its backslash is then doubled.
    return escapedValue(execArgument(programPath));
}

wxString autostartEntryText(const wxString& desktopEntry, const wxString& exec) {
    wxString out;
    bool inMain = false, execWritten = false;
    // Escape character 0: backslashes in values are kept as they are.
    const wxArrayString lines = wxSplit(desktopEntry, '\n', 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        wxString line = lines[i];
        // A CRLF line loses its '\r'; the output ends every line with '\n' only.
        if (line.EndsWith("\r")) line.RemoveLast();
        // wxSplit gives one empty piece after the last line end.
        if (i + 1 == lines.size() && line.empty()) break;
        if (isGroupHeader(line)) {
            // An entry without Exec gets one at the end of its main group.
            if (inMain && !execWritten) {
                out += "Exec=" + exec + "\n";
                execWritten = true;
            }
            // Only a header that trims to exactly "[Desktop Entry]" opens the main group; every
            // other header closes it.
            inMain = trimmed(line) == kMainGroup;
        } else if (inMain) {
            const wxString key = keyOf(line);
            // Only the main group's Hidden lines are dropped; Hidden in other groups is copied.
            if (key == "Hidden") continue;
            if (key == "Exec") {
                // The first Exec is replaced in place; any later Exec lines of the group are
                // dropped.
                if (!execWritten) out += "Exec=" + exec + "\n";
                execWritten = true;
                continue;
            }
        }
        // Lines before the first group and lines of other groups are copied unchanged.
        out += line + "\n";
    }
    // Covers a main group that is the last group and holds no Exec.
    if (inMain && !execWritten) out += "Exec=" + exec + "\n";
    return out;
}

bool autostartEntryEnabled(const wxString& entryText) {
    bool inMain = false, hidden = false;
    for (const wxString& line : wxSplit(entryText, '\n', 0)) {
        if (isGroupHeader(line)) {
            inMain = trimmed(line) == kMainGroup;
            continue;
        }
        // The last of repeated keys counts, as readers of key files take it.
        if (inMain && keyOf(line) == "Hidden") hidden = trimmed(trimmed(line).AfterFirst('=')) == "true";
    }
    // No main group, or no Hidden line in it, means enabled.
    return !hidden;
}

AutostartSwitch::AutostartSwitch(const wxString& folder, const wxString& programPath)
    : folder_(folder), program_(programPath) {}

wxString AutostartSwitch::entryPath() const {
    wxString folder = folder_;
    while (folder.length() > 1 && folder.EndsWith("/")) folder.RemoveLast();
    return folder + "/" + kEntryName;
}

bool AutostartSwitch::isOn() const {
    const wxString path = entryPath();
    // A missing entry is off without reading the file.
    if (!wxFileName::FileExists(path)) return false;
    return autostartEntryEnabled(readText(path));
}

bool AutostartSwitch::set(bool on, wxString* detail) const {
    wxLogNull quiet;
    const wxString path = entryPath();
    if (!on) {
        // NO_FOLLOW makes a dangling symbolic link count as present, so it is removed too; nothing
        // there already means off.
        if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) return true;
        if (wxRemoveFile(path)) return true;
        if (detail) *detail = systemError();
        return false;
    }
    // An enabled entry is kept; a hidden one falls through and is rewritten.
    if (isOn()) return true;
    const wxString entry = shippedDesktopEntry();
    if (entry.empty()) {
        if (detail) *detail = "no built-in desktop entry";
        return false;
    }
    // Creates missing parent folders as well.
    if (!wxDirExists(folder_) && !wxFileName::Mkdir(folder_, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        if (detail) *detail = systemError();
        return false;
    }
    const std::string bytes = autostartEntryText(entry, autostartExec(program_)).utf8_string();
    // replaceFile renames over the path itself: an entry that is a link to
    // another file is replaced, never the file it points to.
    wxString error;
    const bool written = replaceFile(
        path,
        [&](const wxString& temp) {
            wxFile f;
            // Overwrites any leftover temporary file; permissions are read and write for the
            // owner, read for others.
            if (!f.Create(temp, true, wxS_IRUSR | wxS_IWUSR | wxS_IRGRP | wxS_IROTH)) return false;
            const bool ok = f.Write(bytes.data(), bytes.size()) == bytes.size() && f.Flush();
            // Close runs even after a failed write, and both results must be true.
            return f.Close() && ok;
        },
        &error);
    // replaceFile's own error text is preferred; without one, the system's last error is used.
    if (!written && detail) *detail = error.empty() ? systemError() : error;
    return written;
}

wxString autostartFailedMessage(const wxString& path, const wxString& detail) {
    wxString text = tr("MISC_AUTOSTART_FAILED");
    // Every "%s" in the translation becomes the path; the reason follows in parentheses when there
    // is one.
    text.Replace("%s", path);
    if (!detail.empty()) text += " (" + detail + ")";
    return text;
}
