/*
 * Wraps a wxSQLite3 connection, recording errors in lastError_ and lastErrorCode_ rather than
 * letting exceptions escape. ResultTable holds a whole query result as text. CachedStatement
 * borrows a prepared statement owned by the database's cache and resets it when it goes out of
 * scope. close finalizes every cached statement before the connection closes, so no
 * CachedStatement may be used after close or reopen. WAL mode is switched on by request and
 * switched back off on close.
 */
#include "core/prediction/dictionary_database.h"

#include <sqlite3.h>
#include <wx/filename.h>

#include <algorithm>

namespace {
const wxString emptyText;
}

const wxString& ResultTable::text(int row, int column) const {
    // Out-of-range cells return a reference to a static empty string, so the returned reference
    // stays valid.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_) return emptyText;
    return rows_[row][column];
}

long ResultTable::number(int row, int column) const {
    long v = 0;
    // Text that is not a whole number, such as "12abc" or an empty cell, gives 0.
    if (!text(row, column).ToLong(&v)) return 0;
    return v;
}

DictionaryDatabase::DictionaryDatabase() = default;

DictionaryDatabase::~DictionaryDatabase() { close(); }

bool DictionaryDatabase::open(const wxString& path) {
    // Any earlier connection is closed first, so a failed open leaves the object closed.
    close();
    auto db = std::make_unique<RawSQLite3Database>();
    try {
        db->Open(path);
        db->SetBusyTimeout(busyTimeoutMs);
    } catch (const wxSQLite3Exception& e) {
        lastError_ = e.GetMessage();
        lastErrorCode_ = e.GetErrorCode();
        // The half-opened connection is closed and any exception from that is ignored, so the
        // error from the open is what gets reported.
        try {
            db->Close();
        } catch (const wxSQLite3Exception&) {}
        return false;
    }
    db_ = std::move(db);
    lastError_.clear();
    lastErrorCode_ = 0;
    return true;
}

CachedStatement::~CachedStatement() {
    if (st_) {
        // The statement is only reset, not finalized: the cache still owns it, and the next user
        // of cached() gets it with no bindings.
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
}

CachedStatement& CachedStatement::bind(int index, int value) {
    // A failed bind sets ok_ to false, and step then refuses to run the statement.
    if (st_ && sqlite3_bind_int(st_, index, value) != SQLITE_OK) ok_ = false;
    return *this;
}

CachedStatement& CachedStatement::bind(int index, const std::string& utf8) {
    if (st_ && sqlite3_bind_text(st_, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) !=
                   SQLITE_OK)
        ok_ = false;
    return *this;
}

bool CachedStatement::step() {
    if (!st_ || !ok_) {
        ok_ = false;
        return false;
    }
    // SQLITE_DONE returns false without touching ok_, so the end of the rows and an error can be
    // told apart through ok_.
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) ok_ = false;
    return false;
}

bool CachedStatement::run() {
    // For statements that return no rows; ok_ reports whether any bind or the step failed.
    step();
    return ok_;
}

int CachedStatement::integer(int column) const { return st_ ? sqlite3_column_int(st_, column) : 0; }

long long CachedStatement::integer64(int column) const { return st_ ? sqlite3_column_int64(st_, column) : 0; }

std::string CachedStatement::text(int column) const {
    if (!st_) return std::string();
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
    // The length comes from sqlite3_column_bytes, called after sqlite3_column_text, so text
    // holding NUL bytes is copied whole.
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(st_, column))) : std::string();
}

CachedStatement DictionaryDatabase::cached(const char* sql) {
    sqlite3* h = handle();
    if (!h) return CachedStatement(nullptr);
    // Returns the statement already prepared for this sql instead of preparing a new one; two
    // CachedStatements held at once for the same sql share one statement.
    for (const auto& c : cached_)
        if (c.first == sql) return CachedStatement(c.second);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(h, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        lastError_ = wxString::FromUTF8(sqlite3_errmsg(h));
        lastErrorCode_ = sqlite3_errcode(h);
        // st may be null here, and sqlite3_finalize accepts null.
        sqlite3_finalize(st);
        return CachedStatement(nullptr);
    }
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused for a long
    // time.
    cached_.emplace_back(sql, st);
    return CachedStatement(st);
}

void DictionaryDatabase::finalizeCached() {
    for (auto& c : cached_) sqlite3_finalize(c.second);
    cached_.clear();
}

namespace {
// The first column of the first row of a pragma as text.
std::string pragmaText(sqlite3* h, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        if (t) value = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(st);
    return value;
}
}  // namespace

bool DictionaryDatabase::useWriteAheadLog() {
    sqlite3* h = handle();
    if (!h || sqlite3_db_readonly(h, "main") == 1) return false;
    // SQLite returns the journal mode actually in effect, so any answer other than "wal" means WAL
    // could not be turned on.
    if (pragmaText(h, "PRAGMA journal_mode=WAL") != "wal") return false;
    sqlite3_exec(h, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    return true;
}

bool DictionaryDatabase::writeAheadLog() {
    sqlite3* h = handle();
    return h && pragmaText(h, "PRAGMA journal_mode") == "wal";
}

void DictionaryDatabase::sizeCacheFor(const wxString& path, long long maxBytes) {
    sqlite3* h = handle();
    if (!h) return;
    const wxULongLong size = wxFileName::GetSize(path);
    if (size == wxInvalidSize) return;
    // For example, a 40 MiB file with a 100 MiB limit wants 52,428,800 bytes, giving
    // "cache_size=-51200"; a negative size is read by SQLite as KiB.
    const long long wanted = std::min<long long>(static_cast<long long>(size.GetValue()) * 5 / 4, maxBytes);
    const long long kib = std::max<long long>(wanted / 1024, 2000);  // SQLite's default is 2000 KiB
    const std::string sql = "PRAGMA cache_size=-" + std::to_string(kib);
    sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr);
}

void DictionaryDatabase::close() {
    if (!db_) return;
    // Cached statements are finalized first, so none outlives the connection.
    finalizeCached();
    if (sqlite3* h = db_->rawHandle()) {
        // A write-ahead log is folded back and the file returned to rollback
        // journaling.  When another connection still reads the file this
        // fails harmlessly: SQLite folds the log back when the last
        // connection closes.
        if (sqlite3_get_autocommit(h) && pragmaText(h, "PRAGMA journal_mode") == "wal") {
            sqlite3_exec(h, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
            pragmaText(h, "PRAGMA journal_mode=DELETE");
        }
    }
    try {
        db_->Close();
    } catch (const wxSQLite3Exception& e) {
        lastError_ = e.GetMessage();
    }
    // db_ is released even if Close threw; the error stays in lastError_.
    db_.reset();
}

bool DictionaryDatabase::isOpen() const { return db_ && db_->IsOpen(); }

sqlite3* DictionaryDatabase::handle() const { return isOpen() ? db_->rawHandle() : nullptr; }

bool DictionaryDatabase::readOnly() {
    sqlite3* h = handle();
    return h && sqlite3_db_readonly(h, "main") == 1;
}

ResultTable DictionaryDatabase::query(const std::string& sql) {
    ResultTable result;
    if (!isOpen()) {
        lastError_ = "no open database";
        lastErrorCode_ = SQLITE_MISUSE;
        return result;
    }
    try {
        // GetTable reads every row into memory, and each cell is copied as a string.
        wxSQLite3Table table = db_->GetTable(sql.c_str());
        const int rows = table.GetRowCount();
        const int cols = table.GetColumnCount();
        result.columns_ = cols;
        result.rows_.resize(rows);
        for (int r = 0; r < rows; ++r) {
            table.SetRow(r);
            auto& row = result.rows_[r];
            row.reserve(cols);
            for (int c = 0; c < cols; ++c) row.push_back(table.GetAsString(c));
        }
        result.ok_ = true;
        lastError_.clear();
        lastErrorCode_ = 0;
    } catch (const wxSQLite3Exception& e) {
        // On failure, the result is empty, with columns_ at 0 and ok_ left unset.
        result.rows_.clear();
        result.columns_ = 0;
        lastError_ = e.GetMessage();
        lastErrorCode_ = e.GetErrorCode();
    }
    return result;
}

bool DictionaryDatabase::execute(const std::string& sql) {
    if (!isOpen()) {
        lastError_ = "no open database";
        lastErrorCode_ = SQLITE_MISUSE;
        return false;
    }
    try {
        db_->ExecuteUpdate(sql.c_str());
        lastError_.clear();
        lastErrorCode_ = 0;
        return true;
    } catch (const wxSQLite3Exception& e) {
        lastError_ = e.GetMessage();
        lastErrorCode_ = e.GetErrorCode();
        return false;
    }
}

long DictionaryDatabase::queryNumber(const std::string& sql, long defaultValue) {
    ResultTable t = query(sql);
    // The default is used only when there is no row or column; a cell that is not a number still
    // gives 0.
    if (t.rowCount() < 1 || t.columnCount() < 1) return defaultValue;
    return t.number(0, 0);
}

wxString DictionaryDatabase::queryText(const std::string& sql, const wxString& defaultValue) {
    ResultTable t = query(sql);
    if (t.rowCount() < 1 || t.columnCount() < 1) return defaultValue;
    return t.text(0, 0);
}

bool DictionaryDatabase::tableExists(const wxString& name) {
    // The name goes in through %q, so quotes in it cannot end the SQL string.
    return queryNumber(sqlFormat("SELECT count(name) FROM sqlite_master WHERE ((type='%s') and (name='%q'))",
                                 "table", name),
                       0) > 0;
}

long long DictionaryDatabase::lastInsertRowId() const {
    sqlite3* h = handle();
    // Returns 0 when no connection is open.
    return h ? sqlite3_last_insert_rowid(h) : 0;
}

int DictionaryDatabase::changes() const {
    sqlite3* h = handle();
    return h ? sqlite3_changes(h) : 0;
}
