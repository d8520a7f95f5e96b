// The data folder: where it is, and keeping its files healthy.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"

// A file-name pattern ("*" and "?") and the minimum size a healthy file has.
struct FileCopyRule {
    wxString pattern;
    std::uint32_t minimumSize;
};

// Dictionaries and the configuration file.
const std::vector<FileCopyRule>& dataFileRules();
// The configuration file shipped beside the program.
const std::vector<FileCopyRule>& defaultFileRules();

// Copies (or moves) the files of source that match the rules to target.
// A file is copied when moving, when the target is smaller than the rule's
// minimum and the source larger, or (unless skipDateTest) when the source is
// newer.  Failures are skipped file by file.  Copies are written to a
// temporary file first and renamed over the target, so a failed copy never
// leaves a half-written file behind.  A move whose source cannot be deleted
// afterwards (a read-only shared folder) does not overwrite an existing
// target: otherwise every start would copy the stale shared file again over
// the user's current one.
void copyMatchingFiles(const std::vector<FileCopyRule>& rules, const wxString& source,
                       const wxString& target, bool skipDateTest, bool moveFiles);

// Portable mode: a marker "Klavo-portable" beside the program that can be
// written (a marker on a read-only medium does not count).
bool isPortable(const wxString& appDir);

// Folder path with exactly one trailing separator.
wxString withSeparator(const wxString& folder);

struct DataFolderChoice {
    wxString dataDir;        // with trailing separator
    bool portable = false;
    bool writeBackups = true;
};

// Chooses the data folder and, for an ordinary user, migrates, repairs and
// seeds its files.  userDir is the per-user folder (with separator).
DataFolderChoice chooseDataFolder(const wxString& appDir, const wxString& userDir,
                                  bool onLogonScreen, const wxString& commonDataDir,
                                  const wxString& commonConfigDir);

// Copies the data files into dataDir + "backup/" when they are newer than
// their backup (or the backup is missing or too small).
void backupDataFiles(const wxString& dataDir);
