// Helpers for the translation tests: throw-away program folders with a
// "translations" sub-folder, and a log target that records messages.
#pragma once

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/text/text_manager.h"

// A program folder in the temporary directory, removed with its content.
class TempProgramDir {
public:
    TempProgramDir() {
        static std::atomic<int> counter{0};
        wxString base = wxFileName::GetTempDir();
        do {
            path_ = base + wxFileName::GetPathSeparator() +
                    wxString::Format("klavo-text-%lu-%d", wxGetProcessId(), counter++);
        } while (wxDirExists(path_));
        wxFileName::Mkdir(path_, 0700, wxPATH_MKDIR_FULL);
        path_ += wxFileName::GetPathSeparator();
    }
    ~TempProgramDir() { wxFileName::Rmdir(path_, wxPATH_RMDIR_RECURSIVE); }
    TempProgramDir(const TempProgramDir&) = delete;
    TempProgramDir& operator=(const TempProgramDir&) = delete;

    // The folder with a trailing separator, as the program folder is given.
    const wxString& path() const { return path_; }
    wxString translationsDir() const { return path_ + "translations" + wxFileName::GetPathSeparator(); }

    // Writes translations/<fileName> with exactly these bytes.
    wxString writeFile(const wxString& fileName, const std::string& bytes) const {
        wxFileName::Mkdir(translationsDir(), 0700, wxPATH_MKDIR_FULL);
        wxString full = translationsDir() + fileName;
        wxFFile f(full, "wb");
        EXPECT_TRUE(f.IsOpened()) << full;
        if (f.IsOpened()) {
            EXPECT_EQ(f.Write(bytes.data(), bytes.size()), bytes.size());
            f.Close();
        }
        return full;
    }
    // Writes translations/Klavo_<code>.txt.
    wxString writeLanguage(const wxString& code, const std::string& bytes) const {
        return writeFile("Klavo_" + code + ".txt", bytes);
    }

private:
    wxString path_;
};

// Options with a simulated system locale; built-in files on or off.
inline TextManager::Options testOptions(const wxString& systemLocale, bool builtIns) {
    TextManager::Options o;
    o.systemLocale = [systemLocale] { return systemLocale; };
    o.useBuiltInFiles = builtIns;
    return o;
}

// Records every message logged while it is installed.
class LogCapture : public wxLog {
public:
    LogCapture() { previous_ = wxLog::SetActiveTarget(this); }
    ~LogCapture() override { wxLog::SetActiveTarget(previous_); }
    std::vector<wxString> messages;

protected:
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override {
        messages.push_back(msg);
    }

private:
    wxLog* previous_ = nullptr;
};

// The built-in translation files are registered once per test program, as
// start-up does before the TextManager is created.
class BuiltInTranslations : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(addBuiltInTranslations()); }
};

inline wxString utf8(const char* s) { return wxString::FromUTF8(s); }
