#include "core/app/settings_archive.h"

#include "core/config/config_store.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <memory>
#include <vector>

#include "core/app/data_files.h"
#include "core/app/dictionary_files.h"
#include "core/text/text_manager.h"

namespace {

// Files of folder matching pattern, in the order the listing gives them.
std::vector<wxString> listFiles(const wxString& folder, const wxString& pattern) {
    std::vector<wxString> names;
    wxDir dir(folder);
    if (!dir.IsOpened()) return names;
    wxString name;
    for (bool more = dir.GetFirst(&name, pattern, wxDIR_FILES); more; more = dir.GetNext(&name))
        names.push_back(name);
    return names;
}

bool isDataFileName(const wxString& name) {
    for (const FileCopyRule& rule : dataFileRules())
        if (wxMatchWild(rule.pattern, name, false)) return true;
    return false;
}

bool isDictionaryName(const wxString& name) {
    for (const FileCopyRule& rule : dataFileRules())
        if (rule.database && wxMatchWild(rule.pattern, name, false)) return true;
    return false;
}

// A name that stays inside the folder it is written to.
bool isPlainName(const wxString& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == wxString::npos &&
           name.find("..") == wxString::npos;
}

bool copyStream(wxInputStream& in, wxOutputStream& out) {
    char buffer[64 * 1024];
    for (;;) {
        in.Read(buffer, sizeof buffer);
        const size_t n = in.LastRead();
        if (n > 0 && out.Write(buffer, n).LastWrite() != n) return false;
        if (in.Eof()) return true;
        if (!in.IsOk()) return false;
        if (n == 0) return in.Eof();
    }
}

}  // namespace

wxString defaultArchiveName() { return tr("SETTINGS_FILENAME"); }

bool backupToArchive(const wxString& dataDir, const wxString& path) {
    if (path.empty()) return false;
    const wxString folder = withSeparator(dataDir);
    return replaceFile(path, [&](const wxString& partial) {
        bool ok = true;
        wxFileOutputStream file(partial);
        if (!file.IsOk()) return false;
        wxZipOutputStream zip(file);
        for (const FileCopyRule& rule : dataFileRules()) {
            for (const wxString& name : listFiles(folder, rule.pattern)) {
                const wxString source = folder + name;
                // A dictionary with a write-ahead log beside it (its
                // program was killed, or still runs) is read through SQLite
                // into a snapshot: the file alone misses what the log holds.
                const bool throughSqlite = rule.database && wxFileExists(source + "-wal");
                const wxString snapshot = partial + ".db";
                if (throughSqlite && !copyDictionaryFile(source, snapshot)) {
                    ok = false;
                    continue;
                }
                struct RemoveSnapshot {
                    wxString path;
                    ~RemoveSnapshot() {
                        if (!path.empty()) wxRemoveFile(path);
                    }
                } removeSnapshot{throughSqlite ? snapshot : wxString()};
                wxFileInputStream in(throughSqlite ? snapshot : source);
                if (!in.IsOk()) {
                    ok = false;
                    continue;
                }
                wxDateTime modified;
                wxFileName(source).GetTimes(nullptr, &modified, nullptr);
                if (!zip.PutNextEntry(name, modified.IsValid() ? modified : wxDateTime::Now()) ||
                    !copyStream(in, zip))
                    ok = false;
            }
        }
        ok = zip.Close() && ok;
        ok = file.Close() && ok;
        // A file that could not be read makes the archive incomplete: the
        // older archive of that name is better kept.
        return ok;
    });
}

int restoreFromArchive(const wxString& dataDir, const wxString& path) {
    if (path.empty() || !wxFileExists(path)) return 0;
    wxFileInputStream file(path);
    if (!file.IsOk()) return 0;
    wxZipInputStream zip(file);
    if (!zip.IsOk()) return 0;
    const wxString folder = withSeparator(dataDir);
    int restored = 0;
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry; entry.reset(zip.GetNextEntry())) {
        if (entry->IsDir()) continue;
        const wxString name = entry->GetName(wxPATH_UNIX);
        if (!isPlainName(name)) continue;
        const wxString target = folder + name;
        if (!isDataFileName(name) && wxFileExists(target)) continue;
        if (!zip.OpenEntry(*entry)) continue;
        const bool ok = replaceFile(target, [&](const wxString& partial) {
            bool copied;
            {
                wxFileOutputStream out(partial);
                copied = out.IsOk() && copyStream(zip, out) && out.Close();
            }
            // The entry's checksum is checked when it has been read to its end.
            if (!(copied && zip.CloseEntry() && zip.GetLastError() <= wxSTREAM_EOF)) return false;
            // A write-ahead log of the dictionary replaced would be played
            // into the restored one.
            if (isDictionaryName(name)) removeWriteAheadLog(target);
            return true;
        });
        if (ok) ++restored;
    }
    return restored;
}
