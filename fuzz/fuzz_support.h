// What every fuzz target shares: the toolkit initialised once per process
// without a display, the recording platform, a private temporary folder, and
// wxWidgets assertions turned into crashes (in the program each one would
// show a dialog, so a reader must never trigger one).
#pragma once

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "platform/platform.h"

namespace fuzz {

// Stops the run with a message: the fuzzer reports the input as a crash.
[[noreturn]] inline void fail(const char* what, const wxString& detail = wxString()) {
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, static_cast<const char*>(detail.utf8_str()));
    std::abort();
}

inline void check(bool condition, const char* what, const wxString& detail = wxString()) {
    if (!condition) fail(what, detail);
}

inline void abortOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
    std::fprintf(stderr, "wxWidgets assertion failed at %s:%d in %s(): %s %s\n",
                 static_cast<const char*>(file.utf8_str()), line, static_cast<const char*>(func.utf8_str()),
                 static_cast<const char*>(cond.utf8_str()), static_cast<const char*>(msg.utf8_str()));
    std::abort();
}

inline void removeFolder(const wxString& path) {
    if (!path.empty()) wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
}

// The process's own temporary folder, made on first use and removed at exit.
inline const wxString& tempFolder() {
    static wxString path;
    if (path.empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/klavo-fuzz-XXXXXX";
        const char* made = mkdtemp(&pattern[0]);
        if (!made) fail("cannot make a temporary folder");
        path = wxString::FromUTF8(made);
        std::atexit([] { removeFolder(path); });
    }
    return path;
}

// Empties folder (its files and sub-folders), or makes it.
inline void emptyFolder(const wxString& folder) {
    removeFolder(folder);
    if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) fail("cannot make", folder);
}

inline void writeFile(const wxString& path, const std::uint8_t* data, std::size_t size) {
    wxFFile file(path, "wb");
    if (!file.IsOpened()) fail("cannot create", path);
    if (size && file.Write(data, size) != size) fail("cannot write", path);
    if (!file.Close()) fail("cannot close", path);
}

// The input as text: UTF-8 where it is valid, otherwise byte for byte.
inline wxString inputText(const std::uint8_t* data, std::size_t size) {
    const char* p = reinterpret_cast<const char*>(data);
    wxString text = wxString::FromUTF8(p, size);
    if (text.empty() && size > 0) text = wxString(p, wxConvISO8859_1, size);
    return text;
}

// The input split at LF (a trailing CR stays on its line).
inline std::vector<std::string> inputLines(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    const char* p = reinterpret_cast<const char*>(data);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || p[i] == '\n') {
            if (i < size || i > start) lines.emplace_back(p + start, i - start);
            start = i + 1;
        }
    }
    return lines;
}

// wxWidgets and the recording platform, once per process.
inline void initialise() {
    static bool done = false;
    if (done) return;
    done = true;
    // Lives until the process ends.
    static wxInitializer* init = new wxInitializer;
    if (!init->IsOk()) fail("wxWidgets could not be initialised");
    wxSetAssertHandler(&abortOnAssert);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::EnableLogging(std::getenv("KLAVO_FUZZ_LOG") != nullptr);
    if (!klavo::platform::installed())
        klavo::platform::install(std::make_unique<klavo::platform::FakePlatform>());
    tempFolder();
}

}  // namespace fuzz
