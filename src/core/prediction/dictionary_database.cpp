#include "core/prediction/dictionary_database.h"

#include <sqlite3.h>

namespace {
const wxString emptyText;
}

const wxString& ResultTable::text(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_) return emptyText;
    return rows_[row][column];
}

long ResultTable::number(int row, int column) const {
    long v = 0;
    if (!text(row, column).ToLong(&v)) return 0;
    return v;
}

DictionaryDatabase::DictionaryDatabase() = default;

DictionaryDatabase::~DictionaryDatabase() { close(); }

bool DictionaryDatabase::open(const wxString& path) {
    close();
    auto db = std::make_unique<RawSQLite3Database>();
    try {
        db->Open(path);
        db->SetBusyTimeout(busyTimeoutMs);
    } catch (const wxSQLite3Exception& e) {
        lastError_ = e.GetMessage();
        lastErrorCode_ = e.GetErrorCode();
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

void DictionaryDatabase::close() {
    if (!db_) return;
    try {
        db_->Close();
    } catch (const wxSQLite3Exception& e) {
        lastError_ = e.GetMessage();
    }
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
    if (t.rowCount() < 1 || t.columnCount() < 1) return defaultValue;
    return t.number(0, 0);
}

wxString DictionaryDatabase::queryText(const std::string& sql, const wxString& defaultValue) {
    ResultTable t = query(sql);
    if (t.rowCount() < 1 || t.columnCount() < 1) return defaultValue;
    return t.text(0, 0);
}

bool DictionaryDatabase::tableExists(const wxString& name) {
    return queryNumber(sqlFormat("SELECT count(name) FROM sqlite_master WHERE ((type='%s') and (name='%q'))",
                                 "table", name),
                       0) > 0;
}

long long DictionaryDatabase::lastInsertRowId() const {
    sqlite3* h = handle();
    return h ? sqlite3_last_insert_rowid(h) : 0;
}

int DictionaryDatabase::changes() const {
    sqlite3* h = handle();
    return h ? sqlite3_changes(h) : 0;
}
