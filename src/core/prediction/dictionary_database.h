// The database layer of the dictionaries: one SQLite connection through
// wxSQLite3 that never throws.  A failing statement yields no rows and keeps
// its error text; callers that care look at ok()/lastError().
//
// Statements are built with SQLite's printf dialect (wxSQLite3StatementBuffer):
// "%q" inserts a text with every single quote doubled (the statement puts it
// inside single quotes), "%d" an integer, "%s" a text unchanged (only for
// lists of numbers and fixed ORDER BY clauses), "%%" one percent sign.
// wxString arguments are converted to UTF-8 by sqlFormat().
#pragma once

#include <wx/string.h>
#include <wx/wxsqlite3.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The complete result of a statement as texts.
class ResultTable {
public:
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // 0 when there are no rows.
    int columnCount() const { return rows_.empty() ? 0 : columns_; }
    bool ok() const { return ok_; }

    // The text of a cell; empty for NULL or a cell outside the table.
    const wxString& text(int row, int column) const;
    // A cell read as a decimal number; 0 when it is not a number.
    long number(int row, int column) const;

private:
    friend class DictionaryDatabase;
    std::vector<std::vector<wxString>> rows_;
    int columns_ = 0;
    bool ok_ = false;
};

namespace sqlfmt {
inline int hold(int v) { return v; }
inline int hold(long v) { return static_cast<int>(v); }
inline std::string hold(const wxString& s) { return std::string(s.utf8_str()); }
inline std::string hold(const std::string& s) { return s; }
inline std::string hold(const char* s) { return s ? s : ""; }
inline int pass(int v) { return v; }
inline const char* pass(const std::string& s) { return s.c_str(); }
}  // namespace sqlfmt

// Formats a statement with sqlite3_mprintf semantics.  Texts (wxString,
// std::string, const char*) become UTF-8 "%q"/"%s" arguments, integers "%d".
template <class... A>
std::string sqlFormat(const char* format, const A&... args) {
    auto held = std::make_tuple(sqlfmt::hold(args)...);
    return std::apply(
        [format](const auto&... h) {
            wxSQLite3StatementBuffer buffer;
            const char* s = buffer.Format(format, sqlfmt::pass(h)...);
            return std::string(s ? s : "");
        },
        held);
}

// wxSQLite3Database with access to the raw connection (for collations that
// compare the UTF-8 bytes directly, and for change counts).
class RawSQLite3Database : public wxSQLite3Database {
public:
    sqlite3* rawHandle() { return static_cast<sqlite3*>(GetDatabaseHandle()); }
};

// A statement of the connection's cache, bound and stepped in place; it is
// reset (its bindings cleared) when this goes out of scope.  A statement
// that could not be prepared steps to nothing.
class CachedStatement {
public:
    explicit CachedStatement(sqlite3_stmt* statement) : st_(statement) {}
    ~CachedStatement();
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;
    CachedStatement(CachedStatement&& o) noexcept : st_(o.st_) { o.st_ = nullptr; }

    bool valid() const { return st_ != nullptr; }
    CachedStatement& bind(int index, int value);
    CachedStatement& bind(int index, const std::string& utf8);
    // Next row: true while there is one.  After the last row (or an error)
    // false; ok() tells which.
    bool step();
    // Runs a statement that returns no rows; true when it worked.
    bool run();
    bool ok() const { return ok_; }
    int integer(int column) const;
    long long integer64(int column) const;
    std::string text(int column) const;

private:
    sqlite3_stmt* st_ = nullptr;
    bool ok_ = true;
};

class DictionaryDatabase {
public:
    DictionaryDatabase();
    ~DictionaryDatabase();
    DictionaryDatabase(const DictionaryDatabase&) = delete;
    DictionaryDatabase& operator=(const DictionaryDatabase&) = delete;

    // Opens (creating when missing) the file.  False when SQLite could not
    // open it; the object then stays closed.
    bool open(const wxString& path);
    void close();
    bool isOpen() const;
    // The raw connection (for collations); null when closed.
    sqlite3* handle() const;
    // True when the connection can only read (write-protected file).
    bool readOnly();

    // Runs one statement and returns all its rows.
    ResultTable query(const std::string& sql);
    template <class... A>
    ResultTable queryf(const char* format, const A&... args) {
        return query(sqlFormat(format, args...));
    }
    // Runs one statement (or several separated by ";"); true when it worked.
    bool execute(const std::string& sql);
    template <class... A>
    bool executef(const char* format, const A&... args) {
        return execute(sqlFormat(format, args...));
    }
    // First column of the first row as a number / text, or the default.
    long queryNumber(const std::string& sql, long defaultValue);
    wxString queryText(const std::string& sql, const wxString& defaultValue);
    // "SELECT count(name) FROM sqlite_master WHERE ((type='table') and (name='%s'))"
    bool tableExists(const wxString& name);

    // The statement of sql prepared once per connection and handed out
    // reset, ready to be bound.  sql is a constant (cached by its address):
    // typed text is only ever bound, never part of it.
    CachedStatement cached(const char* sql);

    // Write-ahead logging with synchronous=NORMAL: a commit appends to the
    // -wal file without waiting for the disk, and a killed process loses
    // nothing committed.  close() folds the log back into the file and
    // returns it to rollback journaling, so a closed dictionary is one file
    // in the format older readers know.  False when the connection could not
    // switch (a read-only file); it then keeps its rollback journal.
    bool useWriteAheadLog();
    // Whether the connection writes through a write-ahead log.
    bool writeAheadLog();
    // Sizes the page cache for the file at path: its size plus a quarter,
    // at least SQLite's default and at most maxBytes.
    void sizeCacheFor(const wxString& path, long long maxBytes = 64ll << 20);

    long long lastInsertRowId() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

    // Error of the last failing statement (cleared by a successful one).
    const wxString& lastError() const { return lastError_; }
    // SQLite primary result code of the last statement (0 after success).
    int lastErrorCode() const { return lastErrorCode_; }

    // How long a statement waits for a lock held by another connection.
    static constexpr int busyTimeoutMs = 1000;

private:
    void finalizeCached();

    std::unique_ptr<RawSQLite3Database> db_;
    std::vector<std::pair<const char*, sqlite3_stmt*>> cached_;
    wxString lastError_;
    int lastErrorCode_ = 0;
};
