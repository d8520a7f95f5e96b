/*
 * Reads and changes whether the log-on greeter starts this program as its on-screen keyboard. The
 * state is never cached. isOn parses the greeter's configuration file each time, through readText,
 * greeterKeyboardCommand and commandStartsProgram. set finds the helper with greeterHelperPath,
 * runs it as root via pkexec while a callback keeps the program responsive, and then maps pkexec's
 * exit code to a LogonSwitchResult. For a Done result it also re-reads the file to confirm the
 * change. logonSwitchMessage turns that result into text for the page.
 */
#include "core/settings/logon_settings.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include "core/app/debug_log.h"
#include "core/text/text_manager.h"
#include "platform/platform.h"

namespace {

// Newline is not listed because the text is split on it; '\r' strips the ends of CRLF lines.
bool isBlank(wxUniChar c) { return c == ' ' || c == '\t' || c == '\r'; }

wxString trimmed(const wxString& s) {
    size_t first = 0, last = s.length();
    while (first < last && isBlank(s[first])) ++first;
    while (last > first && isBlank(s[last - 1])) --last;
    return s.Mid(first, last - first);
}

wxString readText(const wxString& path) {
    // Keeps wxWidgets from logging a message when the file cannot be opened.
    wxLogNull quiet;
    wxFFile f(path, "rb");
    wxString text;
    if (f.IsOpened()) f.ReadAll(&text, wxConvUTF8);
    // An unreadable or missing file gives empty text, so isOn reports off.
    return text;
}

}  // namespace

wxString greeterKeyboardCommand(const wxString& confText) {
    wxString command;
    bool inGreeter = false;
    // Later lines override earlier ones, so the last "keyboard" entry in any [greeter] section
    // wins. Example: "keyboard = klavo -a" gives "klavo -a".
    for (const wxString& raw : wxSplit(confText, '\n', 0)) {
        const wxString line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // Every section header resets the flag, so entries after another section are ignored
            // until a [greeter] header appears again.
            inGreeter = trimmed(line.AfterFirst('[').BeforeFirst(']')) == "greeter";
            continue;
        }
        if (!inGreeter || !line.Contains("=")) continue;
        if (trimmed(line.BeforeFirst('=')) == "keyboard") command = trimmed(line.AfterFirst('='));
    }
    return command;
}

bool commandStartsProgram(const wxString& command, const wxString& program) {
    // An empty program never matches, so an empty command cannot count as on.
    if (program.empty()) return false;
    // wxTOKEN_STRTOK skips empty tokens, so leading blanks do not matter. The first word must
    // equal the path exactly.
    wxStringTokenizer words(command, " \t", wxTOKEN_STRTOK);
    return words.HasMoreTokens() && words.GetNextToken() == program;
}

wxString greeterHelperPath(const wxString& programPath) {
    const wxString name = "klavo-greeter-keyboard";
    const wxFileName exe(programPath);
    const wxString beside = exe.GetPathWithSep() + name;
    // The build-tree location beside the executable is tried first.
    if (wxFileName::IsFileExecutable(beside)) return beside;
    wxFileName installed(exe.GetPath(), name);
    // Example: program /p/bin/klavo checks /p/libexec/klavo/klavo-greeter-keyboard. A program not
    // in a "bin" folder gets no second try.
    if (installed.GetDirCount() > 0 && installed.GetDirs().Last() == "bin") {
        installed.RemoveLastDir();
        installed.AppendDir("libexec");
        installed.AppendDir("klavo");
        if (wxFileName::IsFileExecutable(installed.GetFullPath())) return installed.GetFullPath();
    }
    return wxString();
}

wxString logonSwitchMessage(LogonSwitchResult result) {
    switch (result) {
    case LogonSwitchResult::Done: return wxString();
    case LogonSwitchResult::Refused: return tr("MISC_LOGONMODE_REFUSED");
    case LogonSwitchResult::NoPkexec: return tr("MISC_LOGONMODE_NO_PKEXEC");
    case LogonSwitchResult::Failed: break;
    }
    // Reached for Failed and for any value outside the enumeration.
    return tr("MISC_LOGONMODE_FAILED");
}

LogonKeyboardSwitch::LogonKeyboardSwitch(const wxString& program) : program_(program) {}

bool LogonKeyboardSwitch::shown(bool onLogonScreen) {
    // Static, because it needs only the platform's facts and not a program path.
    return !onLogonScreen && klavo::platform::get().system().greeterInstalled();
}

bool LogonKeyboardSwitch::isOn() const {
    const wxString conf = wxString::FromUTF8(klavo::platform::get().system().greeterConfigFile());
    return commandStartsProgram(greeterKeyboardCommand(readText(conf)), program_);
}

LogonSwitchResult LogonKeyboardSwitch::set(bool on, const std::function<void()>& whileWaiting) {
    const wxString helper = greeterHelperPath(program_);
    if (helper.empty()) {
        debugLine("LogonKeyboardSwitch::set: no helper beside " + program_);
        return LogonSwitchResult::Failed;
    }
    using klavo::platform::Processes;
    const int rc = klavo::platform::get().processes().runAndWait(
        "pkexec", {helper.ToStdString(wxConvUTF8), on ? "on" : "off", program_.ToStdString(wxConvUTF8)},
        whileWaiting);
    debugLine(wxString::Format("LogonKeyboardSwitch::set: %s, pkexec answered %d", on ? "on" : "off", rc));
    // pkexec: 126 the question was dismissed, 127 not allowed.
    if (rc == 126 || rc == 127) return LogonSwitchResult::Refused;
    // Checked after the pkexec codes, so pkexec's own answers never read as "not started".
    if (rc == Processes::kProgramNotStarted) return LogonSwitchResult::NoPkexec;
    // A zero exit is trusted only if the file, read again, now shows the state asked for.
    if (rc != 0 || isOn() != on) return LogonSwitchResult::Failed;
    return LogonSwitchResult::Done;
}
