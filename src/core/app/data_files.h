// The data folder: where it is, and keeping its files healthy.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "core/app/dictionary_files.h"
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
// their names returned (with "NAME: why" in reasons when given).  Copies are written to a
// temporary file first and renamed over the target, so a failed copy never
// leaves a half-written file behind.  A move whose source cannot be deleted
// afterwards (a read-only shared folder) does not overwrite an existing
// target: otherwise every start would copy the stale shared file again over
// the user's current one.
std::vector<wxString> copyMatchingFiles(const std::vector<FileCopyRule>& rules, const wxString& source,
                                        const wxString& target, bool skipDateTest, bool moveFiles,
                                        std::vector<wxString>* reasons = nullptr);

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

// A dictionary that could not be used and whose backup copy could not be
// used either: both were put aside, and the program starts again from its
// starter dictionary of that language (an empty dictionary where it ships
// none).
struct UnusableDictionary {
    wxString file;           // the dictionary's path
    DictionaryCheck check;   // what was wrong with it
    wxString keptAs;         // where it was put aside
    DictionaryCheck backup;  // what was wrong with its backup copy (Missing: there was none)
    wxString backupKeptAs;   // where the backup copy was put aside; empty when there was none
};

// The notice that tells the user about an unusable dictionary, in the
// current language: the file, why it and its backup copy could not be used,
// and where they were kept.
wxString unusableDictionaryNotice(const UnusableDictionary& u);
// Why a dictionary file could not be used, in the current language, with
// SQLite's or the system's words after it.
wxString dictionaryProblemText(const DictionaryCheck& check);
// The same for the log, in the log's words whatever the language.
wxString unusableDictionaryLogLine(const UnusableDictionary& u);

struct DataFolderChoice {
    wxString dataDir;  // with trailing separator
    bool portable = false;
    bool writeBackups = true;
    // Dictionaries that could not be used (damaged, no dictionary, a folder
    // in their place, too small beside a larger backup) and were replaced
    // by their backup: where each replaced file was kept.
    std::vector<wxString> damagedDictionaries;
    // Dictionaries that could not be used and had no usable backup.
    std::vector<UnusableDictionary> unusableDictionaries;
};

// Chooses the data folder and, for an ordinary user, migrates, repairs and
// seeds its files.  userDir is the per-user folder (with separator).
DataFolderChoice chooseDataFolder(const wxString& appDir, const wxString& userDir, bool onLogonScreen,
                                  const wxString& commonDataDir, const wxString& commonConfigDir);

struct DictionaryRepairs {
    std::vector<wxString> restored;  // where each replaced file was kept
    std::vector<UnusableDictionary> unusable;
};

// Looks after the dictionaries of dataDir at start, with their copies in
// dataDir + "backup/":
// - a dictionary that cannot be used (checkDictionaryFile(): damaged, no
//   dictionary, a folder in its place), or that is smaller than its rule's
//   minimum while its backup is larger, is replaced by its backup when that
//   is sound; the file replaced is kept beside it as NAME.damaged
//   (NAME.damaged2 ... when that exists);
// - when the backup cannot be used either (or there is none), both are
//   kept aside that way and the name is left free for the starter
//   dictionary of the program folder appDir; a language the program
//   ships no dictionary for gets an empty file, so that it stays offered
//   (without appDir the name is left free);
// - a missing dictionary is copied from a sound backup larger than the
//   minimum;
// - a file that cannot be read now (rights, another program's lock) is
//   left as it is: opening it reports why.
// A dictionary whose size and time equal its backup's is the file the
// backup was checked as, and one that is still the version checked before
// (dictionaryCheckedBefore()) is not read again either.
DictionaryRepairs repairDamagedDictionaries(const wxString& dataDir, const wxString& appDir = wxString());

// Copies the data files into dataDir + "backup/" when they are newer than
// their backup (or the backup is missing or too small); a dictionary counts
// as newer when the write-ahead log beside it is.  A dictionary that fails
// its check is not copied.  Returns the names of the files that could not
// be copied; reasons, when given, receives "NAME: why" for each of them.
std::vector<wxString> backupDataFiles(const wxString& dataDir, std::vector<wxString>* reasons = nullptr);
