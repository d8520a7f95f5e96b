#include "core/app/dictionary_files.h"

#include "core/config/config_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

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

// SQLite's words for the last error of a connection.
wxString errorText(sqlite3* db) { return db ? wxString::FromUTF8(sqlite3_errmsg(db)) : wxString(); }

// A failing statement of the check: a file that is no database, or whose
// pages or schema are broken, is damaged; a lock, missing rights or a
// failing disk say nothing about the file itself.
DictionaryHealth healthOfError(int code) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_READONLY: return DictionaryHealth::Unreadable;
    default: return DictionaryHealth::Damaged;
    }
}

// The quick check's single row "ok"; anything else (a list of problems, an
// error such as "file is not a database") counts as damaged, or as
// unreadable when SQLite could not read the file at all.
DictionaryCheck quickCheck(sqlite3* db) {
    if (!db) return {DictionaryHealth::Unreadable, wxString()};
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return {healthOfError(sqlite3_extended_errcode(db)), errorText(db)};
    }
    DictionaryCheck result{DictionaryHealth::Sound, wxString()};
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        const std::string first = text ? reinterpret_cast<const char*>(text) : "";
        if (first != "ok" || sqlite3_step(statement) != SQLITE_DONE)
            result = {DictionaryHealth::Damaged, wxString::FromUTF8(first.c_str())};
    } else {
        result = {healthOfError(sqlite3_extended_errcode(db)), errorText(db)};
    }
    sqlite3_finalize(statement);
    return result;
}

// The lower-case names of a query's first column.
std::set<std::string> namesOf(sqlite3* db, const std::string& sql) {
    std::set<std::string> names;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(statement, 0);
            std::string name = t ? reinterpret_cast<const char*>(t) : "";
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            names.insert(name);
        }
    }
    sqlite3_finalize(statement);
    return names;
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

wxString dictionarySchemaProblem(sqlite3* db) {
    if (!db) return "no database";
    const std::set<std::string> tables =
        namesOf(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%'");
    if (tables.empty()) return wxString();  // new: the program creates the tables
    if (!tables.count("words")) return "no table words";
    static const struct {
        const char* table;
        std::vector<const char*> columns;
    } kNeeded[] = {
        {"words", {"id", "word", "score", "last_used", "usage_counter"}},
        {"links", {"left_id", "right_id", "score", "last_used", "usage_counter"}},
        {"info", {"key", "value"}},
    };
    for (const auto& needed : kNeeded) {
        if (!tables.count(needed.table)) continue;  // created by the program
        const std::set<std::string> columns =
            namesOf(db, std::string("SELECT name FROM pragma_table_info('") + needed.table + "')");
        for (const char* column : needed.columns)
            if (!columns.count(column))
                return wxString::Format("table %s without column %s", needed.table, column);
    }
    return wxString();
}

DictionaryCheck checkDictionaryFile(const wxString& path) {
    wxLogNull quiet;
    struct stat st;
    if (::stat(path.utf8_str(), &st) != 0) {
        // A symbolic link to nothing is something in the way, not nothing.
        if (::lstat(path.utf8_str(), &st) == 0) return {DictionaryHealth::Folder, "a link to nothing"};
        if (errno == ENOENT) return {DictionaryHealth::Missing, wxString()};
        return {DictionaryHealth::Unreadable, wxString::FromUTF8(std::strerror(errno))};
    }
    if (S_ISDIR(st.st_mode)) return {DictionaryHealth::Folder, "a folder"};
    if (!S_ISREG(st.st_mode)) return {DictionaryHealth::Folder, "not a file"};
    Connection c(path, readingFlags(path));
    if (!c.db) return {DictionaryHealth::Unreadable, wxString::FromUTF8(std::strerror(errno))};
    sqlite3_busy_timeout(c.db, 2000);
    DictionaryCheck result = quickCheck(c.db);
    if (result.health != DictionaryHealth::Sound) return result;
    const wxString problem = dictionarySchemaProblem(c.db);
    if (!problem.empty()) return {DictionaryHealth::NotADictionary, problem};
    return result;
}

bool dictionaryFileIsSound(const wxString& path) {
    return checkDictionaryFile(path).health == DictionaryHealth::Sound;
}

void removeWriteAheadLog(const wxString& path) {
    for (const char* side : {"-wal", "-shm"})
        if (wxFileExists(path + side)) wxRemoveFile(path + side);
}

bool copyDictionaryFile(const wxString& source, const wxString& target, wxString* detail) {
    wxLogNull quiet;
    wxString why;
    if (!wxFileName::FileExists(source)) {
        if (detail) *detail = "no such file";
        return false;
    }
    const bool copied = replaceFile(
        target,
        [&](const wxString& temp) {
            bool done = false;
            Connection from(source, readingFlags(source));
            Connection to(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            if (!from.db || !to.db) {
                why = wxString::FromUTF8(std::strerror(errno));
                return false;
            }
            // A writer that holds the file busy for a while is waited for.
            sqlite3_busy_timeout(from.db, 2000);
            if (sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main")) {
                const int stepped = sqlite3_backup_step(backup, -1);
                done = sqlite3_backup_finish(backup) == SQLITE_OK && stepped == SQLITE_DONE;
                // The copy's error names what failed: reading the source
                // (damaged, locked) or writing the copy (a full disk).
                if (!done) why = errorText(to.db);
            } else {
                why = errorText(to.db);
            }
            if (done) {
                const DictionaryCheck check = quickCheck(to.db);
                const wxString problem = check.health == DictionaryHealth::Sound
                                             ? dictionarySchemaProblem(to.db)
                                             : "damaged: " + check.detail;
                done = problem.empty();
                if (!done) why = problem;
            }
            if (done) removeWriteAheadLog(target);
            return done;  // both connections close here, before the rename
        },
        &why);
    if (!copied) {
        if (detail) *detail = why;
        return false;
    }
    // To the nanosecond, so that a file changed within the same second as
    // its copy still counts as changed (see repairDamagedDictionaries()).
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(source.utf8_string(), error);
    if (!error) std::filesystem::last_write_time(target.utf8_string(), modified, error);
    return true;
}
