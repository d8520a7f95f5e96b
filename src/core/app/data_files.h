// The data folder: where it is, and keeping its files healthy.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"

// A file-name pattern ("*" and "?") and the minimum size a healthy file has.
// Files of a database rule are SQLite dictionaries: they are copied with
// copyDictionaryFile(), so a damaged one is never copied over its copy.
struct FileCopyRule {
    wxString pattern;
    std::uint32_t minimumSize;
    bool database = false;
};

// Dictionaries and the configuration file.
const std::vector<FileCopyRule>& dataFileRules();
// The configuration file shipped beside the program.
const std::vector<FileCopyRule>& defaultFileRules();

// Copies (or moves) the files of source that match the rules to target.
// A file is copied when moving, when the target is smaller than the rule's
// minimum and the source larger, or (unless skipDateTest) when the target is
// missing or the source is newer.  Failures are skipped file by file and
// their names returned.  Copies are written to a
// temporary file first and renamed over the target, so a failed copy never
// leaves a half-written file behind.  A move whose source cannot be deleted
// afterwards (a read-only shared folder) does not overwrite an existing
// target: otherwise every start would copy the stale shared file again over
// the user's current one.
std::vector<wxString> copyMatchingFiles(const std::vector<FileCopyRule>& rules, const wxString& source,
                                        const wxString& target, bool skipDateTest, bool moveFiles);

// Portable mode: a marker "Klavo-portable" beside the program that can be
// written (a marker on a read-only medium does not count).
bool isPortable(const wxString& appDir);

// Folder path with exactly one trailing separator.
wxString withSeparator(const wxString& folder);

// The program folder, which holds the shipped files (dictionaries, styles,
// manual pages): <prefix>/share/klavo/ for a program installed as
// <prefix>/bin/klavo when that folder exists, else the folder of the
// executable (the build tree, a portable copy).  With trailing separator.
wxString programFolder(const wxString& programPath);

struct DataFolderChoice {
    wxString dataDir;  // with trailing separator
    bool portable = false;
    bool writeBackups = true;
    // Dictionaries found damaged and replaced by their backup: where each
    // damaged file was kept.
    std::vector<wxString> damagedDictionaries;
};

// Chooses the data folder and, for an ordinary user, migrates, repairs and
// seeds its files.  userDir is the per-user folder (with separator).
DataFolderChoice chooseDataFolder(const wxString& appDir, const wxString& userDir, bool onLogonScreen,
                                  const wxString& commonDataDir, const wxString& commonConfigDir);

// Replaces each dictionary of dataDir that fails SQLite's quick check by its
// copy in dataDir + "backup/" when that copy passes it; the damaged file is
// kept beside it as NAME.damaged (NAME.damaged2 ... when that exists).
// Returns the paths of the kept files.  A dictionary whose size and time
// equal its backup's is the file the backup was checked as, and one that is
// still the version checked before (dictionaryCheckedBefore()) is not read
// again either.
std::vector<wxString> repairDamagedDictionaries(const wxString& dataDir);

// Copies the data files into dataDir + "backup/" when they are newer than
// their backup (or the backup is missing or too small).  A dictionary that
// fails its check is not copied.  Returns the names of the files that could
// not be copied.
std::vector<wxString> backupDataFiles(const wxString& dataDir);
