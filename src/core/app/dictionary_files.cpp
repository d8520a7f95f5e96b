#include "core/app/dictionary_files.h"

#include "core/config/config_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

int compareBytes(void*, int n1, const void* a, int n2, const void* b) {
    const int common = std::memcmp(a, b, static_cast<size_t>(std::min(n1, n2)));
    return common != 0 ? common : n1 - n2;
}

// Dictionaries declare collations of their own ("USECASE") that only the
// prediction engine defines, and SQLite refuses to read a schema that names
// an unknown one.  The quick check looks at the pages and their structure,
// not at the order of index keys, so any order serves it: each collation
// it asks for gets a byte-wise stand-in.
void defineMissingCollation(void*, sqlite3* db, int encoding, const char* name) {
    sqlite3_create_collation(db, name, encoding, nullptr, compareBytes);
}

// A connection that closes itself.
struct Connection {
    sqlite3* db = nullptr;
    Connection(const wxString& path, int flags) {
        if (sqlite3_open_v2(path.utf8_str(), &db, flags, nullptr) != SQLITE_OK) {
            close();
            return;
        }
        sqlite3_collation_needed(db, nullptr, defineMissingCollation);
    }
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    void close() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }
};

// Read-write where possible: a hot journal that an interrupted writer left
// is rolled back then, and only a read-write connection may do that (a
// read-only one cannot read the file at all).
int readingFlags(const wxString& path) {
    return wxFileName::IsFileWritable(path) ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
}

// The quick check's single row "ok"; anything else (a list of problems, an
// error such as "file is not a database") counts as damaged.
bool passesQuickCheck(sqlite3* db) {
    if (!db) return false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK) return false;
    bool sound = false;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        sound = text && std::string(reinterpret_cast<const char*>(text)) == "ok" &&
                sqlite3_step(statement) == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    return sound;
}

wxString checkStampPath(const wxString& path) { return path + ".checked"; }

// Empty when the file cannot be looked at.
std::string fileVersion(const wxString& path) {
    struct stat st;
    if (::stat(path.utf8_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::string();
    char text[160];
    std::snprintf(text, sizeof text, "%llu %llu %lld %lld.%09ld %lld.%09ld\n",
                  static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                  static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                  st.st_mtim.tv_nsec, static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec);
    return text;
}

// A write that has not reached the file itself yet: what the file holds
// is then not the whole dictionary.
bool logOrJournalBeside(const wxString& path) {
    return wxFileExists(path + "-wal") || wxFileExists(path + "-journal");
}

}  // namespace

bool dictionaryCheckedBefore(const wxString& path) {
    wxLogNull quiet;
    if (logOrJournalBeside(path)) return false;
    const std::string version = fileVersion(path);
    if (version.empty()) return false;
    wxFFile f(checkStampPath(path), "rb");
    char stamp[160] = {};
    const size_t n = f.IsOpened() ? f.Read(stamp, sizeof stamp - 1) : 0;
    return n == version.size() && version.compare(0, n, stamp, n) == 0;
}

void rememberDictionaryChecked(const wxString& path) {
    wxLogNull quiet;
    if (logOrJournalBeside(path)) return;
    const std::string version = fileVersion(path);
    if (version.empty()) return;
    writeFileAtomically(checkStampPath(path), version.data(), version.size());
}

bool dictionaryFileIsSound(const wxString& path) {
    if (!wxFileName::FileExists(path)) return false;
    Connection c(path, readingFlags(path));
    if (c.db) sqlite3_busy_timeout(c.db, 2000);
    return passesQuickCheck(c.db);
}

void removeWriteAheadLog(const wxString& path) {
    for (const char* side : {"-wal", "-shm"})
        if (wxFileExists(path + side)) wxRemoveFile(path + side);
}

bool copyDictionaryFile(const wxString& source, const wxString& target) {
    wxLogNull quiet;
    if (!wxFileName::FileExists(source)) return false;
    const bool copied = replaceFile(target, [&](const wxString& temp) {
        bool done = false;
        Connection from(source, readingFlags(source));
        Connection to(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (from.db && to.db) {
            // A writer that holds the file busy for a while is waited for.
            sqlite3_busy_timeout(from.db, 2000);
            if (sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main")) {
                const int stepped = sqlite3_backup_step(backup, -1);
                done = sqlite3_backup_finish(backup) == SQLITE_OK && stepped == SQLITE_DONE;
            }
            done = done && passesQuickCheck(to.db);
        }
        if (done) removeWriteAheadLog(target);
        return done;  // both connections close here, before the rename
    });
    if (!copied) return false;
    // To the nanosecond, so that a file changed within the same second as
    // its copy still counts as changed (see repairDamagedDictionaries()).
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(source.utf8_string(), error);
    if (!error) std::filesystem::last_write_time(target.utf8_string(), modified, error);
    return true;
}
