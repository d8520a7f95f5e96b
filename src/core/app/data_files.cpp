#include "core/app/data_files.h"

#include "core/app/dictionary_files.h"
#include "core/config/config_store.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <wx/file.h>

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
bool safeCopy(const wxString& src, const wxString& dst) {
    if (!replaceFile(dst, [&](const wxString& tmp) { return wxCopyFile(src, tmp, true); })) return false;
    // Keep the source's modification time so that the date test compares
    // the contents' age, not the time of copying.
    wxDateTime t = modificationTime(src);
    if (t.IsValid()) wxFileName(dst).SetTimes(nullptr, &t, nullptr);
    return true;
}

bool folderWritable(const wxString& folder) { return wxFileName::IsDirWritable(folder); }

// The names of the files of folder (with separator) that match pattern.
wxArrayString matchingNames(const wxString& folder, const wxString& pattern) {
    wxArrayString names;
    wxDir dir(folder);
    if (!dir.IsOpened()) return names;
    wxString name;
    for (bool ok = dir.GetFirst(&name, pattern, wxDIR_FILES | wxDIR_HIDDEN); ok; ok = dir.GetNext(&name))
        names.Add(name);
    return names;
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
        if (!wxFileName::Exists(name, wxFILE_EXISTS_ANY)) return name;
    }
    return wxString();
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
                                        const wxString& target, bool skipDateTest, bool moveFiles) {
    std::vector<wxString> failed;
    if (source == target || !wxDirExists(source)) return failed;
    wxLogNull quiet;  // failures are skipped file by file, and returned
    if (!wxDirExists(target) && !wxFileName::Mkdir(target, 0777, wxPATH_MKDIR_FULL))
        return allNames(rules, withSeparator(source));
    const wxString src = withSeparator(source), dst = withSeparator(target);

    for (const FileCopyRule& rule : rules) {
        if (rule.pattern.empty()) break;
        for (const wxString& n : matchingNames(src, rule.pattern)) {
            const wxString from = src + n, to = dst + n;
            const std::uint32_t srcSize = fileSize(from);
            const wxDateTime srcTime = modificationTime(from);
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
            if (!(rule.database ? copyDictionaryFile(from, to) : safeCopy(from, to))) {
                failed.push_back(n);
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
        // Damaged dictionaries first, so that they are kept aside and
        // reported, then the copies of missing or too small files.
        c.damagedDictionaries = repairDamagedDictionaries(c.dataDir);
        copyMatchingFiles(dataFileRules(), c.dataDir + "backup/", c.dataDir, true, false);
        copyMatchingFiles(defaultFileRules(), withSeparator(appDir), c.dataDir, true, false);
    }
    return c;
}

std::vector<wxString> repairDamagedDictionaries(const wxString& dataDir) {
    std::vector<wxString> kept;
    wxLogNull quiet;
    const wxString d = withSeparator(dataDir), backup = d + "backup/";
    for (const FileCopyRule& rule : dataFileRules()) {
        if (!rule.database) continue;
        for (const wxString& n : matchingNames(d, rule.pattern)) {
            const wxString file = d + n, copy = backup + n;
            if (sameSizeAndTime(file, copy) || dictionaryCheckedBefore(file)) continue;
            if (dictionaryFileIsSound(file)) {
                rememberDictionaryChecked(file);
                continue;
            }
            if (!dictionaryFileIsSound(copy)) continue;  // nothing better to offer
            const wxString aside = freeNameBeside(file, ".damaged");
            if (aside.empty() || !wxRenameFile(file, aside, false)) continue;
            // A journal left beside the damaged file belongs to it: SQLite
            // would otherwise play it back into the restored copy.
            for (const char* side : {"-journal", "-wal"})
                if (wxFileExists(file + side)) wxRenameFile(file + side, aside + side, true);
            if (wxFileExists(file + "-shm")) wxRemoveFile(file + "-shm");
            if (!copyDictionaryFile(copy, file)) {
                wxRenameFile(aside, file, false);
                continue;
            }
            kept.push_back(aside);
        }
    }
    return kept;
}

std::vector<wxString> backupDataFiles(const wxString& dataDir) {
    const wxString d = withSeparator(dataDir);
    return copyMatchingFiles(dataFileRules(), d, d + "backup/", false, false);
}
