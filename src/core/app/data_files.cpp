#include "core/app/data_files.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <wx/file.h>

#include <ctime>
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
    wxString tmp = dst + ".part";
    if (!wxCopyFile(src, tmp, true)) {
        wxRemoveFile(tmp);
        return false;
    }
    if (!wxRenameFile(tmp, dst, true)) {
        wxRemoveFile(tmp);
        return false;
    }
    // Keep the source's modification time so that the date test compares
    // the contents' age, not the time of copying.
    wxDateTime t = modificationTime(src);
    if (t.IsValid()) wxFileName(dst).SetTimes(nullptr, &t, nullptr);
    return true;
}

bool folderWritable(const wxString& folder) {
    return wxFileName::IsDirWritable(folder);
}

}  // namespace

const std::vector<FileCopyRule>& dataFileRules() {
    static const std::vector<FileCopyRule> rules{
        {"klavo-*.db3", 30000},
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

void copyMatchingFiles(const std::vector<FileCopyRule>& rules, const wxString& source,
                       const wxString& target, bool skipDateTest, bool moveFiles) {
    if (source == target || !wxDirExists(source)) return;
    wxLogNull quiet;  // failures are skipped file by file, silently
    if (!wxDirExists(target) && !wxFileName::Mkdir(target, 0777, wxPATH_MKDIR_FULL)) return;
    const wxString src = withSeparator(source), dst = withSeparator(target);

    for (const FileCopyRule& rule : rules) {
        if (rule.pattern.empty()) break;
        wxDir dir(src);
        if (!dir.IsOpened()) return;
        wxArrayString names;
        wxString name;
        for (bool ok = dir.GetFirst(&name, rule.pattern, wxDIR_FILES | wxDIR_HIDDEN); ok;
             ok = dir.GetNext(&name))
            names.Add(name);
        for (const wxString& n : names) {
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
            bool copy = moveFiles ||
                        (dstSize < rule.minimumSize && srcSize > rule.minimumSize) ||
                        (!skipDateTest && srcTime.IsValid() && dstTime.IsValid() &&
                         srcTime.IsLaterThan(dstTime));
            if (!copy) continue;
            if (moveFiles && targetExists && !folderWritable(src)) continue;
            if (!safeCopy(from, to)) continue;
            if (moveFiles) wxRemoveFile(from);
        }
    }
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

DataFolderChoice chooseDataFolder(const wxString& appDir, const wxString& userDir,
                                  bool onLogonScreen, const wxString& commonDataDir,
                                  const wxString& commonConfigDir) {
    DataFolderChoice c;
    c.dataDir = withSeparator(userDir);
    if (isPortable(appDir)) {
        c.dataDir = withSeparator(appDir);
        c.portable = true;
        c.writeBackups = false;
    } else if (onLogonScreen) {
        c.dataDir = withSeparator(commonDataDir);
    } else {
        copyMatchingFiles(dataFileRules(), withSeparator(commonConfigDir) + "Klavo/", c.dataDir,
                          true, true);
        copyMatchingFiles(dataFileRules(), c.dataDir + "backup/", c.dataDir, true, false);
        copyMatchingFiles(defaultFileRules(), withSeparator(appDir), c.dataDir, true, false);
    }
    return c;
}

void backupDataFiles(const wxString& dataDir) {
    const wxString d = withSeparator(dataDir);
    copyMatchingFiles(dataFileRules(), d, d + "backup/", false, false);
}
