#include "core/app/data_files.h"

#include "core/app/dictionary_files.h"
#include "core/config/config_store.h"
#include "core/text/text_manager.h"

#include <sys/stat.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <wx/file.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <limits>

namespace {

constexpr std::uint32_t kUnreadableSize = std::numeric_limits<std::uint32_t>::max();

std::uint32_t fileSize(const wxString& path) {
    wxFileName fn(path);
    wxULongLong size = fn.GetSize();
    if (size == wxInvalidSize) return kUnreadableSize;
    // A file that exists but cannot be opened counts as unreadable too.
    if (!wxFileName::IsFileReadable(path)) return kUnreadableSize;
    if (size > wxULongLong(kUnreadableSize)) return kUnreadableSize;
    return static_cast<std::uint32_t>(size.GetValue());
}

wxDateTime modificationTime(const wxString& path) {
    wxFileName fn(path);
    wxDateTime t;
    if (!fn.GetTimes(nullptr, &t, nullptr)) return wxDateTime();
    return t;
}

// Copies through a temporary file in the target folder, then renames it over
// the target: the target is either the old file or the complete new one.
bool safeCopy(const wxString& src, const wxString& dst, wxString* detail) {
    const auto copy = [&](const wxString& tmp) {
        errno = 0;
        if (wxCopyFile(src, tmp, true)) return true;
        if (errno != 0 && detail) *detail = wxString::FromUTF8(std::strerror(errno));
        return false;
    };
    if (!replaceFile(dst, copy, detail)) return false;
    // Keep the source's modification time so that the date test compares
    // the contents' age, not the time of copying.
    wxDateTime t = modificationTime(src);
    if (t.IsValid()) wxFileName(dst).SetTimes(nullptr, &t, nullptr);
    return true;
}

bool folderWritable(const wxString& folder) { return wxFileName::IsDirWritable(folder); }

// The names of the files of folder (with separator) that match pattern;
// with wxDIR_DIRS in flags, of the folders too.
wxArrayString matchingNames(const wxString& folder, const wxString& pattern, int flags = wxDIR_FILES) {
    wxArrayString names;
    wxDir dir(folder);
    if (!dir.IsOpened()) return names;
    wxString name;
    for (bool ok = dir.GetFirst(&name, pattern, flags | wxDIR_HIDDEN); ok; ok = dir.GetNext(&name))
        names.Add(name);
    return names;
}

// The later modification time of a dictionary and of the write-ahead log
// beside it: what a killed program, or a close that could not fold the log
// back, committed is only in the log.
wxDateTime dictionaryTime(const wxString& path) {
    const wxDateTime own = modificationTime(path);
    if (!wxFileExists(path + "-wal")) return own;
    const wxDateTime log = modificationTime(path + "-wal");
    return log.IsValid() && (!own.IsValid() || log.IsLaterThan(own)) ? log : own;
}

std::vector<wxString> allNames(const std::vector<FileCopyRule>& rules, const wxString& folder) {
    std::vector<wxString> names;
    for (const FileCopyRule& rule : rules)
        for (const wxString& n : matchingNames(folder, rule.pattern)) names.push_back(n);
    return names;
}

// Same size and the same modification time to the nanosecond.
bool sameSizeAndTime(const wxString& a, const wxString& b) {
    namespace fs = std::filesystem;
    std::error_code e1, e2, e3, e4;
    const fs::path pa = a.utf8_string(), pb = b.utf8_string();
    const auto sa = fs::file_size(pa, e1), sb = fs::file_size(pb, e2);
    const auto ta = fs::last_write_time(pa, e3), tb = fs::last_write_time(pb, e4);
    return !e1 && !e2 && !e3 && !e4 && sa == sb && ta == tb;
}

// A free name beside path for a file kept aside: path + suffix, then
// path + suffix + "2" ...; empty when 99 are taken.
wxString freeNameBeside(const wxString& path, const wxString& suffix) {
    for (int n = 1; n <= 99; ++n) {
        const wxString name = path + suffix + (n == 1 ? wxString() : wxString::Format("%d", n));
        if (!wxFileName::Exists(name, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) return name;
    }
    return wxString();
}

// Whether anything (a file, a folder, a link) has that name.
bool somethingAt(const wxString& path) {
    struct stat st;
    return ::lstat(path.utf8_str(), &st) == 0;
}

// Renames what lies at from (a file or a folder) to to, with the journal or
// write-ahead log beside it, which belongs to it: SQLite would otherwise
// play it back into the file that takes its place.
bool moveWithJournal(const wxString& from, const wxString& to) {
    if (::rename(from.utf8_str(), to.utf8_str()) != 0) return false;
    for (const char* side : {"-journal", "-wal"})
        if (wxFileExists(from + side)) wxRenameFile(from + side, to + side, true);
    if (wxFileExists(from + "-shm")) wxRemoveFile(from + "-shm");
    return true;
}

// Puts what lies at path aside as path.damaged (or the next free name);
// the name it got, empty when it could not be moved.
wxString setAside(const wxString& path) {
    const wxString aside = freeNameBeside(path, ".damaged");
    if (aside.empty() || !moveWithJournal(path, aside)) return wxString();
    return aside;
}

// The rules of the files that are not dictionaries.
std::vector<FileCopyRule> plainFileRules(const std::vector<FileCopyRule>& rules) {
    std::vector<FileCopyRule> plain;
    for (const FileCopyRule& rule : rules)
        if (!rule.database) plain.push_back(rule);
    return plain;
}

}  // namespace

const std::vector<FileCopyRule>& dataFileRules() {
    static const std::vector<FileCopyRule> rules{
        {"klavo-*.db3", 30000, true},
        {"Klavo.ini", 1},
    };
    return rules;
}

const std::vector<FileCopyRule>& defaultFileRules() {
    static const std::vector<FileCopyRule> rules{{"Klavo.ini", 1}};
    return rules;
}

wxString withSeparator(const wxString& folder) {
    wxString f = folder;
    while (f.length() > 1 && f.EndsWith("/")) f.RemoveLast();
    if (!f.EndsWith("/")) f += "/";
    return f;
}

wxString programFolder(const wxString& programPath) {
    const wxFileName exe(programPath);
    wxFileName shared(exe.GetPath(), "");
    if (shared.GetDirCount() > 0 && shared.GetDirs().Last() == "bin") {
        shared.RemoveLastDir();
        shared.AppendDir("share");
        shared.AppendDir("klavo");
        if (wxDirExists(shared.GetPath())) return withSeparator(shared.GetPath());
    }
    return withSeparator(exe.GetPath());
}

std::vector<wxString> copyMatchingFiles(const std::vector<FileCopyRule>& rules, const wxString& source,
                                        const wxString& target, bool skipDateTest, bool moveFiles,
                                        std::vector<wxString>* reasons) {
    std::vector<wxString> failed;
    if (source == target || !wxDirExists(source)) return failed;
    wxLogNull quiet;  // failures are skipped file by file, and returned
    if (!wxDirExists(target)) {
        errno = 0;
        if (!wxFileName::Mkdir(target, 0777, wxPATH_MKDIR_FULL)) {
            const wxString why = errno != 0 ? wxString::FromUTF8(std::strerror(errno)) : wxString("failed");
            failed = allNames(rules, withSeparator(source));
            if (reasons)
                for (const wxString& n : failed)
                    reasons->push_back(n + ": cannot make the folder " + target + ": " + why);
            return failed;
        }
    }
    const wxString src = withSeparator(source), dst = withSeparator(target);

    for (const FileCopyRule& rule : rules) {
        if (rule.pattern.empty()) break;
        for (const wxString& n : matchingNames(src, rule.pattern)) {
            const wxString from = src + n, to = dst + n;
            const std::uint32_t srcSize = fileSize(from);
            const wxDateTime srcTime = rule.database ? dictionaryTime(from) : modificationTime(from);
            std::uint32_t dstSize = 0;
            wxDateTime dstTime((time_t)0);
            const bool targetExists = wxFileExists(to);
            if (targetExists) {
                dstSize = fileSize(to);
                dstTime = modificationTime(to);
            }
            bool copy =
                moveFiles || (dstSize < rule.minimumSize && srcSize > rule.minimumSize) ||
                (!skipDateTest &&
                 (!targetExists || (srcTime.IsValid() && dstTime.IsValid() && srcTime.IsLaterThan(dstTime))));
            if (!copy) continue;
            if (moveFiles && targetExists && !folderWritable(src)) continue;
            wxString why;
            if (!(rule.database ? copyDictionaryFile(from, to, &why) : safeCopy(from, to, &why))) {
                failed.push_back(n);
                if (reasons) reasons->push_back(n + ": " + why);
                continue;
            }
            if (moveFiles) wxRemoveFile(from);
        }
    }
    return failed;
}

bool isPortable(const wxString& appDir) {
    const wxString marker = withSeparator(appDir) + "Klavo-portable";
    if (!wxFileExists(marker)) return false;
    wxLogNull quiet;
    const std::uint32_t written = static_cast<std::uint32_t>(std::time(nullptr));
    {
        wxFile f;
        // read_write keeps the marker's other bytes; the value goes at offset 0
        if (!f.Open(marker, wxFile::read_write, wxS_DEFAULT)) return false;
        if (f.Seek(0) != 0 || f.Write(&written, sizeof written) != sizeof written) return false;
    }
    std::uint32_t read = ~written;
    wxFile f;
    if (!f.Open(marker, wxFile::read)) return false;
    return f.Read(&read, sizeof read) == (ssize_t)sizeof read && read == written;
}

DataFolderChoice chooseDataFolder(const wxString& appDir, const wxString& userDir, bool onLogonScreen,
                                  const wxString& commonDataDir, const wxString& commonConfigDir) {
    DataFolderChoice c;
    c.dataDir = withSeparator(userDir);
    if (isPortable(appDir)) {
        c.dataDir = withSeparator(appDir);
        c.portable = true;
        c.writeBackups = false;
    } else if (onLogonScreen) {
        c.dataDir = withSeparator(commonDataDir);
    } else {
        copyMatchingFiles(dataFileRules(), withSeparator(commonConfigDir) + "Klavo/", c.dataDir, true, true);
        // The dictionaries are looked after one by one, so that whatever
        // one replaces is kept aside and reported; then the copies of
        // missing or too small other files.
        DictionaryRepairs repairs = repairDamagedDictionaries(c.dataDir, appDir);
        c.damagedDictionaries = std::move(repairs.restored);
        c.unusableDictionaries = std::move(repairs.unusable);
        copyMatchingFiles(plainFileRules(dataFileRules()), c.dataDir + "backup/", c.dataDir, true, false);
        copyMatchingFiles(defaultFileRules(), withSeparator(appDir), c.dataDir, true, false);
    }
    return c;
}

DictionaryRepairs repairDamagedDictionaries(const wxString& dataDir, const wxString& appDir) {
    DictionaryRepairs result;
    wxLogNull quiet;
    const wxString d = withSeparator(dataDir), backup = d + "backup/";
    for (const FileCopyRule& rule : dataFileRules()) {
        if (!rule.database) continue;
        // The dictionaries of the data folder (and whatever else took their
        // names), and those only the backup folder still has.
        wxArrayString names = matchingNames(d, rule.pattern, wxDIR_FILES | wxDIR_DIRS);
        for (const wxString& n : matchingNames(backup, rule.pattern))
            if (names.Index(n) == wxNOT_FOUND) names.Add(n);
        for (const wxString& n : names) {
            const wxString file = d + n, copy = backup + n;
            const std::uint32_t copySize = wxFileExists(copy) ? fileSize(copy) : 0;
            const bool largerCopy = copySize > rule.minimumSize && copySize != kUnreadableSize;
            if (!somethingAt(file)) {
                if (largerCopy && dictionaryFileIsSound(copy)) copyDictionaryFile(copy, file);
                continue;
            }
            const bool isFile = wxFileExists(file);
            const bool tooSmall = isFile && fileSize(file) < rule.minimumSize && largerCopy;
            if (!tooSmall && isFile && (sameSizeAndTime(file, copy) || dictionaryCheckedBefore(file)))
                continue;
            const DictionaryCheck own = checkDictionaryFile(file);
            if (own.health == DictionaryHealth::Unreadable) continue;
            if (own.health == DictionaryHealth::Sound && !tooSmall) {
                rememberDictionaryChecked(file);
                continue;
            }
            const DictionaryCheck spare = checkDictionaryFile(copy);
            if (spare.health == DictionaryHealth::Sound) {
                const wxString aside = setAside(file);
                if (aside.empty()) continue;
                if (!copyDictionaryFile(copy, file)) {
                    moveWithJournal(aside, file);
                    continue;
                }
                result.restored.push_back(aside);
                continue;
            }
            if (own.health == DictionaryHealth::Sound) continue;  // small, but nothing better to offer
            // Neither can be used: both are kept aside (the backup too, or
            // the next end would copy the new dictionary over it), and the
            // name is left to the starter dictionary.
            UnusableDictionary u{file, own, wxString(), spare, wxString()};
            u.keptAs = setAside(file);
            if (u.keptAs.empty()) continue;  // opening it reports why it cannot be used
            if (spare.health != DictionaryHealth::Missing) u.backupKeptAs = setAside(copy);
            if (!appDir.empty() && !wxFileExists(withSeparator(appDir) + n)) writeFileAtomically(file, "", 0);
            result.unusable.push_back(u);
        }
    }
    return result;
}

std::vector<wxString> backupDataFiles(const wxString& dataDir, std::vector<wxString>* reasons) {
    const wxString d = withSeparator(dataDir);
    return copyMatchingFiles(dataFileRules(), d, d + "backup/", false, false, reasons);
}

wxString dictionaryProblemText(const DictionaryCheck& check) {
    const char* key = "WORD_DB_REASON_UNREADABLE";
    switch (check.health) {
    case DictionaryHealth::Sound: return wxString();
    case DictionaryHealth::Missing: key = "WORD_DB_REASON_MISSING"; break;
    case DictionaryHealth::Folder: key = "WORD_DB_REASON_FOLDER"; break;
    case DictionaryHealth::Damaged: key = "WORD_DB_REASON_DAMAGED"; break;
    case DictionaryHealth::NotADictionary: key = "WORD_DB_REASON_NOT_DICTIONARY"; break;
    case DictionaryHealth::Unreadable: break;
    }
    const wxString reason = tr(key);
    return check.detail.empty() ? reason : reason + ": " + check.detail;
}

namespace {
wxString healthName(DictionaryHealth health) {
    switch (health) {
    case DictionaryHealth::Sound: return "sound";
    case DictionaryHealth::Missing: return "missing";
    case DictionaryHealth::Folder: return "not a file";
    case DictionaryHealth::Damaged: return "damaged";
    case DictionaryHealth::NotADictionary: return "not a dictionary";
    case DictionaryHealth::Unreadable: return "unreadable";
    }
    return wxString();
}

wxString logText(const DictionaryCheck& check) {
    return check.detail.empty() ? healthName(check.health) : healthName(check.health) + ": " + check.detail;
}
}  // namespace

wxString unusableDictionaryLogLine(const UnusableDictionary& u) {
    return wxString::Format("dictionary %s unusable (%s), its backup too (%s); kept as %s%s; starting afresh",
                            u.file, logText(u.check), logText(u.backup), u.keptAs,
                            u.backupKeptAs.empty() ? wxString() : ", " + u.backupKeptAs);
}

wxString unusableDictionaryNotice(const UnusableDictionary& u) {
    wxString kept = u.keptAs;
    if (!u.backupKeptAs.empty()) kept += ", " + u.backupKeptAs;
    return fillIn(tr("WORD_DB_UNUSABLE"),
                  {u.file, dictionaryProblemText(u.check), dictionaryProblemText(u.backup), kept});
}
