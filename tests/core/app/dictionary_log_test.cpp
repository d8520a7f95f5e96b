// Dictionaries written through a write-ahead log: what a killed program
// committed is only in the "-wal" file beside the dictionary until the next
// connection folds it back.  Copies (backups, the settings archive) must
// read it through SQLite, and a file put in the dictionary's place must not
// inherit the log of the file it replaces.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/filefn.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>

#include "core/app/dictionary_files.h"
#include "core/app/settings_archive.h"
#include "support/temp_dir.h"

namespace {

// The single text of a query, or "" (also when the file cannot be read).
std::string textOf(const wxString& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(path.utf8_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
            sqlite3_column_text(st, 0))
            value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

void exec(sqlite3* db, const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// A dictionary holding word, written in rollback mode and closed.
void writeClosed(const wxString& path, const std::string& word) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.utf8_str(), &db), SQLITE_OK);
    exec(db,
         "CREATE TABLE words (id INTEGER PRIMARY KEY, word TEXT, score INTEGER DEFAULT 0, last_used INTEGER "
         "DEFAULT 0, usage_counter INTEGER DEFAULT 0)");
    for (int i = 0; i < 200; ++i)
        exec(db, "INSERT INTO words (word) VALUES ('filler " + std::to_string(i) + "')");
    exec(db, "INSERT INTO words (word) VALUES ('" + word + "')");
    sqlite3_close(db);
}

// Learns word into the dictionary at path through a write-ahead log, and
// is killed before it closes the file: the word is committed, in the log.
void learnAndDie(const wxString& path, const std::string& word) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(path.utf8_str(), &db) != SQLITE_OK) _exit(2);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        const std::string sql = "UPDATE words SET word='" + word + "' WHERE id=201";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) _exit(3);
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(wxFileExists(path + "-wal"));
}

const char* const kLast = "SELECT word FROM words WHERE id=201";

class DictionaryLog : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = tmp_.mkdir("data");
        other_ = tmp_.mkdir("other");
    }
    TempDir tmp_;
    wxString data_, other_;
};

TEST_F(DictionaryLog, CopiesAndArchivesHoldWhatOnlyTheLogHeld) {
    const wxString dict = data_ + "klavo-en.db3";
    writeClosed(dict, "before");
    learnAndDie(dict, "learned");

    // A plain copy of the file alone would still say "before".
    ASSERT_TRUE(copyDictionaryFile(dict, other_ + "klavo-en.db3"));
    EXPECT_EQ(textOf(other_ + "klavo-en.db3", kLast), "learned");

    const wxString archive = tmp_ / "settings.zip";
    ASSERT_TRUE(backupToArchive(data_, archive));
    const wxString restored = tmp_.mkdir("restored");
    EXPECT_EQ(restoreFromArchive(restored, archive), 1);
    EXPECT_EQ(textOf(restored + "klavo-en.db3", kLast), "learned");
    EXPECT_FALSE(wxFileExists(tmp_ / "settings.zip.part.db")) << "the snapshot is removed";
}

TEST_F(DictionaryLog, AFilePutInPlaceOfADictionaryDoesNotTakeItsLog) {
    // The archive and the backup copy hold "archived"; the data folder's
    // dictionary has a log of a killed session.
    writeClosed(other_ + "klavo-en.db3", "archived");
    const wxString archive = tmp_ / "settings.zip";
    ASSERT_TRUE(backupToArchive(other_, archive));

    for (const bool fromArchive : {true, false}) {
        SCOPED_TRACE(fromArchive ? "restore from the archive" : "copy of a backup");
        const wxString dict = data_ + "klavo-en.db3";
        wxRemoveFile(dict);
        writeClosed(dict, "stale");
        learnAndDie(dict, "stale learned");
        if (fromArchive)
            ASSERT_EQ(restoreFromArchive(data_, archive), 1);
        else
            ASSERT_TRUE(copyDictionaryFile(other_ + "klavo-en.db3", dict));
        EXPECT_FALSE(wxFileExists(dict + "-wal"));
        EXPECT_EQ(textOf(dict, kLast), "archived");
        EXPECT_TRUE(dictionaryFileIsSound(dict));
    }
}

}  // namespace
