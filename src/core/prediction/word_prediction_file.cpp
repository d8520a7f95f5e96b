// The dictionary file of word prediction: finding the languages, opening
// (and first copying) the file, bringing an older file up to date, and the
// one-time repairs of its links.
#include "core/prediction/word_prediction.h"

#include "core/app/dictionary_files.h"

#include <sqlite3.h>
#include <unicode/uchar.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <ctime>
#include <unordered_set>

#include "core/app/app_state.h"
#include "core/config/config_store.h"
#include "core/prediction/dictionary_builder.h"
#include "core/prediction/dictionary_ui.h"
#include "core/prediction/word_rules.h"
#include "core/text/text_manager.h"

namespace {

bool contains(const std::vector<wxString>& list, const wxString& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

bool hasArrow(const wxString& word) {
    for (wxUniChar c : word) {
        const auto v = c.GetValue();
        if (v >= 0x2190 && v <= 0x2193) return true;
    }
    return false;
}

// Copies src to dst through a temporary file, so that dst either does not
// exist or is complete.  A file that exists at dst is never replaced.
bool copyComplete(const wxString& src, const wxString& dst) {
    wxLogNull quiet;  // a failure is reported by the caller, not by a log window
    if (wxFileName::FileExists(dst)) return false;
    return replaceFile(dst, [&](const wxString& tmp) { return wxCopyFile(src, tmp, true); });
}

}  // namespace

// ---- the dictionary file ------------------------------------------------------------

void WordPrediction::scanDictionaryLanguages() {
    availableLanguages_.clear();
    const wxString prefix = "klavo-";
    const wxString suffix = ".db3";
    for (const wxString& folder : {appState().appDir, appState().dataDir}) {
        if (folder.empty() || !wxDir::Exists(folder)) continue;
        wxDir dir(folder);
        if (!dir.IsOpened()) continue;
        wxString name;
        bool more = dir.GetFirst(&name, "klavo-*.db3", wxDIR_FILES);
        while (more) {
            if (name.length() == prefix.length() + 2 + suffix.length() && name.StartsWith(prefix) &&
                name.EndsWith(suffix)) {
                const wxString code = name.Mid(prefix.length(), 2);
                if (!contains(availableLanguages_, code)) availableLanguages_.push_back(code);
            }
            more = dir.GetNext(&name);
        }
    }
}

void WordPrediction::closeDatabase() {
    waitForIndex();
    // The last chance for words kept in memory: after this they are gone.
    if (!pendingWords_.empty() && db_.isOpen() && !savePendingWords())
        info(wxString::Format("database: %d learned words could not be written and are lost: %s",
                              static_cast<int>(pendingWords_.size()), dbPath_));
    pendingWords_.clear();
    closeLookups();
    const bool wasOpen = db_.isOpen();
    db_.close();
    // What this connection wrote to a version known sound, folded back at
    // a clean close, needs no check at the next start.
    if (wasOpen && checkedBefore_) rememberDictionaryChecked(dbPath_);
    checkedBefore_ = false;
}

bool WordPrediction::openDatabase() {
    closeDatabase();
    if (mode_ == PredictionOff) return true;

    const wxString name = "klavo-" + language_ + ".db3";
    dbPath_ = appState().dataDir + name;
    if (!wxFileName::FileExists(dbPath_)) {
        info(wxString::Format("database file not found: %s", dbPath_));
        const wxString shipped = appState().appDir + name;
        if (shipped != dbPath_ && wxFileName::FileExists(shipped)) {
            info(wxString::Format("copy database file: %s -> %s", shipped, dbPath_));
            copyComplete(shipped, dbPath_);
        }
    }
    info(wxString::Format("database file: %s", dbPath_));

    checkedBefore_ = dictionaryCheckedBefore(dbPath_);
    // SQLite's own words, without the code the database layer puts first.
    const auto sqliteReason = [this] {
        const wxString error = db_.lastError();
        const int at = error.Find("]: ");
        return at == wxNOT_FOUND ? error : error.Mid(at + 3);
    };
    bool opened = db_.open(dbPath_);
    wxString why = opened ? wxString() : sqliteReason();
    if (opened) {
        registerCollations(db_.handle(), useCase_, noCase_);
        // SQLite opens lazily: a file that is no database, or one that
        // another program holds locked, only fails at the first statement.
        // Such a file, and a database of another kind, are reported like
        // one that cannot be opened and are left untouched.
        if (!db_.query("SELECT count(*) FROM sqlite_master").ok()) {
            why = sqliteReason();
        } else {
            const wxString problem = dictionarySchemaProblem(db_.handle());
            if (!problem.empty()) why = tr("WORD_DB_REASON_NOT_DICTIONARY") + ": " + problem;
        }
        if (!why.empty()) {
            info(wxString::Format("database error: %s", why));
            closeDatabase();
            opened = false;
        }
    }
    if (!opened) {
        tell(fillIn(tr("WORD_DB_COULD_NOT_OPEN"), {dbPath_, why}));
        return false;
    }
    // Learning appends to a write-ahead log instead of waiting for the disk
    // at every word; the page cache holds the whole file where it is small
    // enough.
    db_.useWriteAheadLog();
    db_.sizeCacheFor(dbPath_);
    if (prepareDatabase() < 1) tell(tr("WORD_DB_EMPTY"));
    openLookups();
    return true;
}

int WordPrediction::prepareDatabase() {
    if (!db_.isOpen()) return -1;
    createMissingTables(db_, language_);

    ResultTable first = db_.query("SELECT * FROM words WHERE id>-1 LIMIT 1");
    if (first.columnCount() == 6) convertSixColumnWords();

    collationStep();

    if (fastPaths()) buildOrderIndexInBackground();
    const long words = db_.queryNumber("SELECT count(*) FROM words", 0);
    info(wxString::Format("words: %d", static_cast<int>(words)));
    const long links = db_.queryNumber("SELECT count(*) FROM links", 0);
    info(wxString::Format("links: %d", static_cast<int>(links)));
    return static_cast<int>(words);
}

namespace {

// Ordered, covering index of each word's successors: the successor queries
// then read the links of the previous word in proposal order and stop after
// the rows they need, instead of sorting all of them.
const char* const kCreateOrderIndex =
    "CREATE INDEX IF NOT EXISTS links_order_idx ON links (left_id, usage_counter DESC, last_used DESC, "
    "score DESC, right_id)";

}  // namespace

void WordPrediction::buildOrderIndexInBackground() {
    waitForIndex();
    if (db_.queryNumber("SELECT count(*) FROM sqlite_master WHERE type='index' AND name='links_order_idx'", 0) >
        0)
        return;
    // Sorting the links of a large dictionary takes longer than everything
    // else that opening does (half a second for 500 000 links).  With the
    // write-ahead log this connection goes on reading while another one
    // writes the index; the statements sort until it is there.  Without the
    // log a writer would block every read, and the index is built here.
    if (db_.readOnly()) return;
    if (!db_.writeAheadLog()) {
        if (!db_.execute(kCreateOrderIndex)) info(wxString::Format("links index: %s", db_.lastError()));
        return;
    }
    const std::string path(dbPath_.utf8_str());
    std::shared_future<void> gate = wordReadingGate();
    pendingIndex_ = std::async(std::launch::async, [path, gate]() -> std::string {
        if (gate.valid()) gate.wait();
        sqlite3* h = nullptr;
        std::string error;
        // The index orders numbers only: the words' collation is not needed.
        if (sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(h, DictionaryDatabase::busyTimeoutMs);
            if (sqlite3_exec(h, kCreateOrderIndex, nullptr, nullptr, nullptr) != SQLITE_OK)
                error = sqlite3_errmsg(h);
        } else {
            error = h ? sqlite3_errmsg(h) : "out of memory";
        }
        sqlite3_close(h);
        return error;
    });
}

void WordPrediction::waitForIndex() {
    if (!pendingIndex_.valid()) return;
    const std::string error = pendingIndex_.get();
    // Without the index the statements sort the links: slower, not wrong.
    if (!error.empty()) info(wxString::Format("links index: %s", wxString::FromUTF8(error.c_str())));
}

bool WordPrediction::convertSixColumnWords() {
    db_.execute("DROP TABLE tempwords");
    if (!db_.execute(dictschema::kCreateTempWords)) return false;
    db_.execute("BEGIN");
    ResultTable rows = db_.query("SELECT id, word, score, last_used, usage_counter FROM words ORDER BY word");
    bool failed = !rows.ok();

    if (!failed) {
        if (ui_) ui_->beginProgress(tr("KLAVO"), tr("WP_CONVERTDB"), rows.rowCount());
        for (int i = 0; i < rows.rowCount(); ++i) {
            const wxString& word = rows.text(i, 1);
            if (!word.empty() && !hasArrow(word)) {
                // A word equal under USECASE to one copied before breaks the
                // UNIQUE constraint and is dropped; any other failure (disk
                // full, lock) stops the conversion and keeps the old table.
                if (!db_.executef("INSERT INTO tempwords VALUES(%d, '%q', %d, %d, %d)",
                                  static_cast<int>(rows.number(i, 0)), word,
                                  static_cast<int>(rows.number(i, 2)), static_cast<int>(rows.number(i, 3)),
                                  static_cast<int>(rows.number(i, 4))) &&
                    db_.lastErrorCode() != SQLITE_CONSTRAINT) {
                    failed = true;
                    break;
                }
            }
            if (i % 16 == 0 && ui_) ui_->updateProgress(i);
        }
        if (ui_) ui_->endProgress();
    }
    if (!failed) {
        db_.execute("CREATE INDEX word_idx ON tempwords (word)");
        failed = !db_.execute("DROP TABLE words") || !db_.execute("ALTER TABLE tempwords RENAME TO words");
    }
    if (failed) {
        info(wxString::Format("database conversion failed: %s", db_.lastError()));
        db_.execute("ROLLBACK");
        db_.execute("DROP TABLE tempwords");
        return false;
    }
    if (!db_.execute("END")) {
        info(wxString::Format("database conversion failed: %s", db_.lastError()));
        db_.execute("ROLLBACK");
        db_.execute("DROP TABLE tempwords");
        return false;
    }
    removeOrphanLinks();
    db_.execute("VACUUM");
    return true;
}

void WordPrediction::collationStep() {
    ResultTable marker = db_.query("SELECT value FROM info WHERE key='collation'");
    if (!marker.ok()) return;  // unreadable: try again next time rather than mark it done
    const wxString value = marker.rowCount() > 0 ? marker.text(0, 0) : wxString();
    if (value.empty()) {
        if (language_ == "de" || language_ == "en") {
            ResultTable rows = db_.query("SELECT id, word FROM words");
            if (!rows.ok()) return;
            bool ok = true;
            std::unordered_set<wxString, wxStringHash, wxStringEqual> seen;
            for (int r = 0; r < rows.rowCount(); ++r) {
                if (!seen.insert(rows.text(r, 1)).second)
                    ok = db_.executef("DELETE FROM words WHERE id=%d", static_cast<int>(rows.number(r, 0))) &&
                         ok;
            }
            // Deleting needs the index in the order of the current
            // comparison; an index built under another order can make both
            // the deletes and REINDEX fail.  The table is then rebuilt.
            ok = ok && db_.execute("REINDEX words");
            if (!ok && !rebuildWordIndex()) return;
        }
        db_.execute("INSERT INTO info VALUES('collation', 'win32')");
    }

    // The word index is ordered by ICU's rules for the locale.  When the
    // collator's version differs from the one that built the index (another
    // ICU release), the index is rebuilt so that look-ups stay exact.
    const std::string version = collatorVersionText(collationLocale_);
    if (version.empty()) return;
    ResultTable stored = db_.query("SELECT value FROM info WHERE key='collation_version'");
    if (!stored.ok()) return;
    const wxString current = wxString::FromUTF8(version.c_str());
    if (stored.rowCount() > 0 && stored.text(0, 0) == current) return;
    if (stored.rowCount() > 0 && !db_.execute("REINDEX words") && !rebuildWordIndex()) return;
    db_.execute("DELETE FROM info WHERE key='collation_version'");
    db_.executef("INSERT INTO info VALUES('collation_version', '%q')", current);
}

bool WordPrediction::rebuildWordIndex() {
    // Copies the rows in the order of their ids into a fresh table; of words
    // that are equal under USECASE the one with the lowest id stays.  Every
    // step runs in one transaction, so a failure leaves the file as it was.
    db_.execute("DROP TABLE tempwords");
    if (!db_.execute("BEGIN")) return false;
    const bool ok =
        db_.execute(dictschema::kCreateTempWords) &&
        db_.execute(
            "INSERT OR IGNORE INTO tempwords SELECT id, word, score, last_used, usage_counter FROM words NOT "
            "INDEXED ORDER BY id") &&
        db_.execute("DROP TABLE words") && db_.execute("ALTER TABLE tempwords RENAME TO words") &&
        db_.execute(dictschema::kCreateWordIndex1) && db_.execute(dictschema::kCreateWordIndex2);
    if (!ok) {
        info(wxString::Format("word index rebuild failed: %s", db_.lastError()));
        db_.execute("ROLLBACK");
        return false;
    }
    if (!db_.execute("END")) {
        db_.execute("ROLLBACK");
        return false;
    }
    return true;
}

void WordPrediction::removeOrphanLinks() {
    waitForIndex();
    if (mode_ != PredictionLearning || !db_.isOpen()) return;
    db_.execute("BEGIN");
    db_.execute(
        "DELETE FROM links WHERE left_id IN (SELECT left_id FROM links LEFT JOIN words ON "
        "links.left_id=words.id "
        "WHERE words.id ISNULL)");
    db_.execute(
        "DELETE FROM links WHERE right_id IN (SELECT right_id FROM links LEFT JOIN words ON "
        "links.right_id=words.id WHERE words.id ISNULL)");
    endTransaction();
}

void WordPrediction::removeDuplicateLinks() {
    waitForIndex();
    if (mode_ != PredictionLearning || !db_.isOpen()) return;
    db_.execute("BEGIN");
    // Rows are deleted by their rowid: deleting by (left_id, right_id,
    // last_used) would also remove the kept first row of a pair whenever a
    // later duplicate carries the same time.
    ResultTable rows = db_.query(
        "SELECT rowid, left_id, right_id FROM links WHERE last_used>0 ORDER BY left_id, right_id, "
        "usage_counter");
    std::vector<std::string> deletes;
    long prevLeft = 0, prevRight = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const long left = rows.number(r, 1);
        const long right = rows.number(r, 2);
        if (r > 0 && left == prevLeft && right == prevRight)
            deletes.push_back(
                sqlFormat("DELETE FROM links WHERE rowid=%d", static_cast<int>(rows.number(r, 0))));
        prevLeft = left;
        prevRight = right;
    }
    for (const std::string& sql : deletes) db_.execute(sql);
    endTransaction();
}

void WordPrediction::repairLinksOnce(wxConfigBase* config) {
    if (!config) return;
    if (readNumber(config, "/v1110fix", 0) != 0) return;
    removeDuplicateLinks();
    config->Write("/v1110fix", 1L);
}
