// Dictionary files: languages, where a file is opened, the schema of a new
// file, the upgrades made while opening, the link repairs, and files that
// cannot be used.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/ffile.h>
#include <wx/file.h>

#include <cstring>
#include <future>
#include <fstream>
#include <sstream>

#include "core/config/config_store.h"
#include "core/prediction/word_prediction.h"
#include "prediction_test_support.h"

using namespace predtest;

namespace {

// Reads the whole file as raw bytes, so a test can compare a dictionary byte for byte before and
// after the code under test has touched it.
std::string readBytes(const wxString& path) {
    std::ifstream in(std::string(path.utf8_str()), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Binary mode and truncation, so the file holds exactly these bytes. An empty string makes an
// empty file, which is enough where only the file name matters.
void writeBytes(const wxString& path, const std::string& bytes) {
    std::ofstream out(std::string(path.utf8_str()), std::ios::binary);
    out << bytes;
}

// Returns -1 when stat fails, so a missing file cannot pass for an empty one.
long long fileSize(const wxString& path) {
    struct stat st {};
    return stat(path.utf8_str(), &st) == 0 ? st.st_size : -1;
}

// Compared as text against sqlite_master, so every space and comma must match what the code writes
// for a new file. The word column's USECASE collation is the one writeWithDuplicates replaces.
const std::string kWordsSql =
    "CREATE TABLE words (id INTEGER NOT NULL PRIMARY KEY,word TEXT NOT NULL UNIQUE COLLATE USECASE,score "
    "INTEGER "
    "NOT NULL DEFAULT 0,last_used INTEGER NOT NULL DEFAULT 0,usage_counter INTEGER NOT NULL DEFAULT 0)";
// The links table has no key, so the same (left_id, right_id) pair can be stored more than once,
// which the link repair tests rely on.
const std::string kLinksSql =
    "CREATE TABLE links (left_id INTEGER NOT NULL,right_id INTEGER NOT NULL,score INTEGER NOT NULL DEFAULT "
    "0,last_used INTEGER NOT NULL DEFAULT 0,usage_counter INTEGER NOT NULL DEFAULT 0)";
const std::string kInfoSql = "CREATE TABLE info (key TEXT NOT NULL,value TEXT NOT NULL)";

// Expected result: de and en from the program folder, then fr from the data folder. klavo-deu and
// klavo-d are skipped for their code length, other.db3 and the capitalised Klavo-it.db3 are
// skipped for their name, en in the data folder is not repeated, and the folder klavo-xx.db3 is
// skipped.
TEST(DictionaryFiles, LanguagesComeFromFileNamesInBothFolders) {
    Folders f;
    for (const char* name : {"klavo-de.db3", "klavo-deu.db3", "klavo-d.db3", "klavo-en.db3", "other.db3"})
        writeBytes(f.appDir + name, "");
    for (const char* name : {"klavo-en.db3", "klavo-fr.db3", "Klavo-it.db3"})
        writeBytes(f.dataDir + name, "");
    // A directory with a valid-looking name: it must not count as a language, because it is not a
    // file.
    wxFileName::Mkdir(f.dataDir + "klavo-xx.db3");  // a folder, not a file

    // Listing the languages needs no open dictionary, so off mode is enough here.
    WordPrediction wp(PredictionOff);
    std::vector<std::string> langs = utf8(wp.getAvailableLanguages());
    // Program folder first, each code once, only two-letter codes.
    ASSERT_EQ(langs.size(), 3u);
    // The order of the two program-folder codes is not fixed, so they are sorted before comparing.
    // Only fr's place after them is checked.
    std::vector<std::string> fromApp(langs.begin(), langs.begin() + 2);
    std::sort(fromApp.begin(), fromApp.end());
    EXPECT_EQ(fromApp, (std::vector<std::string>{"de", "en"}));
    EXPECT_EQ(langs[2], "fr");
}

// With no file anywhere the language code is empty, so the new file's name has an empty code. The
// user sees one message, and the info log notes the missing file.
TEST(DictionaryFiles, NoFileAnywhereCreatesAnEmptyDictionaryInTheDataFolder) {
    Folders f;
    RecordingUi ui;
    WordPrediction wp(PredictionLearning, &ui);
    EXPECT_TRUE(wp.getAvailableLanguages().empty());
    EXPECT_EQ(wp.getDictionaryLanguage(), "");
    ASSERT_TRUE(wp.isOpen());
    EXPECT_TRUE(wxFileName::FileExists(f.data("")));  // klavo-.db3
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "WORD_DB_EMPTY");
    EXPECT_EQ(ui.captions[0], "Klavo");
    EXPECT_TRUE(ui.hasInfo("database file not found: "));

    // Waits for the index work that runs beside the opening, so links_order_idx exists before the
    // schema is read.
    wp.waitForIndex();
    RawDb db(f.data(""));
    // The statements of a new file, exactly.
    auto schema = db.rows(
        "SELECT sql FROM sqlite_master WHERE sql NOT NULL AND name<>'links_order_idx' ORDER BY rowid");
    // rowid order in sqlite_master is creation order. links_order_idx is left out of the query
    // because the background work makes it; it is counted separately below.
    EXPECT_EQ(schema, (std::vector<std::string>{kWordsSql, "CREATE INDEX word_idx1 ON words (id)",
                                                "CREATE INDEX word_idx2 ON words (word)", kLinksSql,
                                                "CREATE INDEX links_idx ON links (left_id, right_id)",
                                                kInfoSql, "CREATE INDEX info_idx ON info (key)"}));
    // Besides them, the ordered index of the successor queries.
    EXPECT_EQ(db.number("SELECT count(*) FROM sqlite_master WHERE name='links_order_idx'"), 1);
    // collation_version is excluded because this test does not fix its value. Rows come back as
    // key|value, and the empty language value matches the empty code in the file name.
    auto info = db.rows("SELECT key, value FROM info WHERE key<>'collation_version' ORDER BY rowid");
    EXPECT_EQ(info, (std::vector<std::string>{"language|", "version|1", "collation|win32"}));
}

// On the first opening the shipped file is copied into the data folder, and learning then changes
// only that copy.
TEST(DictionaryFiles, ShippedFileIsCopiedOnceAndNeverReplacesTheUsersCopy) {
    Folders f;
    writeDictionary(f.app("de"), "de", {{1, "Haus", 0, 0, 500}, {2, "und", 0, 0, 900}});
    {
        RecordingUi ui;
        WordPrediction wp(PredictionLearning, &ui);
        EXPECT_EQ(wp.getDictionaryLanguage(), "de");
        EXPECT_TRUE(ui.messages.empty());
        // The info log records the copy step. No message box appears, because a shipped file was
        // found.
        EXPECT_TRUE(ui.hasInfo("copy database file: "));
        wp.learnWord("Garten");
    }
    // Learning changed only the copy.
    EXPECT_EQ(RawDb(f.app("de"), "de").number("SELECT count(*) FROM words"), 2);
    EXPECT_EQ(RawDb(f.data("de"), "de").number("SELECT count(*) FROM words"), 3);

    // A newer shipped file has no effect while the user's copy exists.
    wxRemoveFile(f.app("de"));
    writeDictionary(f.app("de"), "de", {{1, "Haus", 0, 0, 500}, {2, "und", 0, 0, 900}, {3, "neu", 0, 0, 1}});
    {
        WordPrediction wp(PredictionLearning);
        // "Garten" exists only in the user's copy and "neu" only in the new shipped file. Together
        // these two checks show that the copy was opened and not replaced.
        EXPECT_EQ(utf8(wp.getProposals("Ga", 5)), (std::vector<std::string>{"Garten"}));
        EXPECT_TRUE(wp.getProposals("ne", 5).empty());
    }
    EXPECT_EQ(RawDb(f.data("de"), "de").number("SELECT count(*) FROM words WHERE word='Garten'"), 1);
    // The copying leaves no file with the .part suffix beside the dictionary.
    EXPECT_FALSE(wxFileName::FileExists(f.data("de") + ".part"));
}

// In off mode nothing is opened or copied, every query is empty, and wordCompleted records no
// previous word.
TEST(DictionaryFiles, OffModeOpensNothing) {
    Folders f;
    writeDictionary(f.app("en"), "en", {{1, "house", 1, 1}});
    RecordingUi ui;
    WordPrediction wp(PredictionOff, &ui);
    EXPECT_FALSE(wp.isOpen());
    EXPECT_FALSE(wxFileName::FileExists(f.data("en")));
    EXPECT_TRUE(wp.getProposals("ho", 5).empty());
    EXPECT_TRUE(wp.getCharProposals("ho").empty());
    wp.wordCompleted("house");
    EXPECT_EQ(wp.takePreviousWord(), "");
    EXPECT_TRUE(ui.messages.empty());
}

// A file that is not a database gives one could-not-open message. Later learning calls do nothing,
// and the file's bytes stay exactly as written.
TEST(DictionaryFiles, NotADatabaseIsReportedAndLeftUntouched) {
    Folders f;
    const std::string junk = "This is a text file, not a dictionary.\n" + std::string(5000, 'x');
    writeBytes(f.data("en"), junk);
    RecordingUi ui;
    WordPrediction wp(PredictionLearning, &ui);
    EXPECT_FALSE(wp.isOpen());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "WORD_DB_COULD_NOT_OPEN");
    wp.learnWord("house");
    wp.wordCompleted("house");
    EXPECT_TRUE(wp.getProposals("ho", 5).empty());
    EXPECT_EQ(readBytes(f.data("en")), junk);
}

// The body runs through runUnprivileged because a root process could write despite the 0444 mode.
TEST(DictionaryFiles, ReadOnlyDictionaryProposesButLearnsNothing) {
    Folders f;
    writeDictionary(f.data("en"), "en", {{1, "house", 3, 100}, {2, "horse", 1, 50}});
    ASSERT_EQ(chmod(f.data("en").utf8_str(), 0444), 0);
    const std::string before = readBytes(f.data("en"));
    runUnprivileged([&] {
        RecordingUi ui;
        WordPrediction wp(PredictionLearning, &ui);
        ASSERT_TRUE(wp.isOpen());
        // The connection reports read-only, yet there is no message: proposing from the file still
        // works.
        EXPECT_TRUE(wp.database().readOnly());
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(utf8(wp.getProposals("ho", 5)), (std::vector<std::string>{"house", "horse"}));
        // The previous word still moves on in memory (getPreviousWord gives hotel), but nothing is
        // written.
        wp.wordCompleted("horse");
        wp.wordCompleted("hotel");
        wp.learnWord("house");
        EXPECT_EQ(wp.getPreviousWord(), "hotel");
        // hotel was not learned and no count changed, so the order stays house, horse.
        EXPECT_EQ(utf8(wp.getProposals("ho", 5)), (std::vector<std::string>{"house", "horse"}));
        // A nonzero autocommit means the failed writes left no transaction open.
        EXPECT_NE(sqlite3_get_autocommit(wp.database().handle()), 0);
    });
    EXPECT_EQ(readBytes(f.data("en")), before);
}

// With the data folder at 0555 the shipped file cannot be copied there. Opening fails with one
// message and leaves neither the target file nor a .part file.
TEST(DictionaryFiles, UnwritableDataFolderGivesTheMessageAndNoPartialCopy) {
    Folders f;
    writeDictionary(f.app("en"), "en", {{1, "house", 3, 100}});
    ASSERT_EQ(chmod(f.dataDir.utf8_str(), 0555), 0);
    runUnprivileged([&] {
        RecordingUi ui;
        WordPrediction wp(PredictionLearning, &ui);
        EXPECT_FALSE(wp.isOpen());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0], "WORD_DB_COULD_NOT_OPEN");
        EXPECT_TRUE(wp.getProposals("ho", 5).empty());
    });
    chmod(f.dataDir.utf8_str(), 0755);
    EXPECT_FALSE(wxFileName::FileExists(f.data("en")));
    EXPECT_FALSE(wxFileName::FileExists(f.data("en") + ".part"));
}

// Another process holds the file; waits on the pipe before letting it go.
class LockingProcess {
public:
    // Forks a child that opens the file with SQLite and runs lockStatement. The child reports '1'
    // or '0' over the ready pipe, then blocks on the release pipe. Each side closes the pipe ends
    // it does not use, so a read on the other end ends when the writer goes away.
    LockingProcess(const wxString& path, const char* lockStatement) {
        int ready[2], release[2];
        // If a pipe cannot be made, pid_ stays -1 and locked_ stays false, so the destructor does
        // nothing.
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            sqlite3* db = nullptr;
            // ok is true only if the open and the lock statement both succeed.
            int ok = sqlite3_open(path.utf8_str(), &db) == SQLITE_OK &&
                     sqlite3_exec(db, lockStatement, nullptr, nullptr, nullptr) == SQLITE_OK;
            char c = ok ? '1' : '0';
            if (write(ready[1], &c, 1) != 1) _exit(1);
            // read also returns 0 at end of file, so the parent closing its end without writing
            // lets the child go as well.
            if (read(release[0], &c, 1) < 0) _exit(1);
            // Ends the transaction that lockStatement began, so the lock is dropped before the
            // connection closes. Nothing was written in it.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            // _exit skips the exit handlers the child inherited from the test process through
            // fork.
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        releaseFd_ = release[1];
        char c = 0;
        // The parent blocks here until the child reports, so when the constructor returns the lock
        // is either held or known to have failed.
        locked_ = read(ready[0], &c, 1) == 1 && c == '1';
        close(ready[0]);
    }
    // Wakes the child and reaps it, so the lock is gone once the object is destroyed.
    ~LockingProcess() {
        if (pid_ > 0) {
            char c = 'x';
            if (write(releaseFd_, &c, 1) != 1) {}
            close(releaseFd_);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    bool locked() const { return locked_; }

private:
    pid_t pid_ = -1;
    int releaseFd_ = -1;
    bool locked_ = false;
};

TEST(DictionaryFiles, ExclusivelyLockedDictionaryIsReportedAndLeftUntouched) {
    Folders f;
    writeDictionary(f.data("en"), "en", {{1, "house", 3, 100}});
    const std::string before = readBytes(f.data("en"));
    RecordingUi ui;
    {
        // A write that has begun committing: readers are shut out.
        LockingProcess other(f.data("en"), "BEGIN EXCLUSIVE");
        // The checks below mean something only if the child really holds the lock.
        ASSERT_TRUE(other.locked());
        // Under an exclusive lock the opening fails with a message instead of waiting.
        WordPrediction wp(PredictionLearning, &ui);
        EXPECT_FALSE(wp.isOpen());
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0], "WORD_DB_COULD_NOT_OPEN");
        // Learning on a dictionary that did not open does nothing; the byte comparison below shows
        // no write reached the file.
        wp.learnWord("house");
    }
    EXPECT_EQ(readBytes(f.data("en")), before);
    // Once the other program lets go, the dictionary opens normally.
    WordPrediction wp(PredictionLearning, &ui);
    EXPECT_TRUE(wp.isOpen());
}

TEST(DictionaryFiles, WriteLockedDictionarySkipsLearningWithoutLeavingATransactionOpen) {
    Folders f;
    writeDictionary(f.data("en"), "en", {{1, "house", 3, 100}});
    RecordingUi ui;
    WordPrediction wp(PredictionLearning, &ui);
    ASSERT_TRUE(wp.isOpen());
    // The words are read on a thread of their own: a fork while that thread
    // holds one of SQLite's locks would leave the other process stuck on it.
    wp.waitForWordList();
    // Also waits for the index work, so nothing of this instance is touching the file when the
    // other process takes its lock.
    wp.waitForIndex();
    {
        // Another program is writing: reading still works, writing waits and fails.
        LockingProcess other(f.data("en"), "BEGIN IMMEDIATE");
        ASSERT_TRUE(other.locked());
        wp.learnWord("hotel");
        // hotel is missing from the proposals, so the failed learning kept nothing in memory
        // either.
        EXPECT_EQ(utf8(wp.getProposals("ho", 5)), (std::vector<std::string>{"house"}));
        // A transaction left open after the busy failure would keep blocking later learning;
        // autocommit shows none is left.
        EXPECT_NE(sqlite3_get_autocommit(wp.database().handle()), 0);
    }
    // Learning works again afterwards.
    wp.learnWord("hotel");
    EXPECT_EQ(RawDb(f.data("en")).number("SELECT count(*) FROM words WHERE word='hotel'"), 1);
    // A busy write is skipped without any message to the user.
    EXPECT_TRUE(ui.messages.empty());
}

// Word 1 is linked to words 2 to 300, with usage_counter i % 7 and last_used 2000 + i.
TEST(DictionaryFiles, OrderedIndexIsWrittenBesideTheOpeningAndLearningWaitsForIt) {
    Folders f;
    std::vector<WordRow> words;
    std::vector<LinkRow> links;
    for (int i = 1; i <= 300; ++i) words.push_back({i, "word" + std::to_string(i), i, 1000 + i});
    for (int i = 2; i <= 300; ++i) links.push_back({1, i, i % 7, 2000 + i});
    writeDictionary(f.data("en"), "en", words, links);

    // The work beside the opening waits until the test lets it go.
    std::promise<void> go;
    // The gate holds the work beside the opening until go is set. OpenGate's destructor clears the
    // gate even when an assertion returns early, so later tests are not held.
    WordPrediction::setWordReadingGate(go.get_future().share());
    struct OpenGate {
        ~OpenGate() { WordPrediction::setWordReadingGate({}); }
    } reset;
    RecordingUi ui;
    WordPrediction wp(PredictionLearning, &ui);
    ASSERT_TRUE(wp.isOpen());
    // Open, and proposing from the statements, without the index.
    EXPECT_EQ(RawDb(f.data("en")).number("SELECT count(*) FROM sqlite_master WHERE name='links_order_idx'"), 0);
    wp.setPreviousWord("word1");
    // The counts i % 7 reach their highest value, 6, at i = 300, 293 and 286. The ties are broken
    // by last_used 2000 + i, descending, which gives word300, word293, word286.
    EXPECT_EQ(utf8(wp.getProposals("", 3)), (std::vector<std::string>{"word300", "word293", "word286"}));

    go.set_value();
    // Learning waits for the index rather than for a lock.
    wp.wordCompleted("word300");
    wp.wordCompleted("brandnew");
    EXPECT_EQ(RawDb(f.data("en")).number("SELECT count(*) FROM sqlite_master WHERE name='links_order_idx'"), 1);
    // The count was 300 % 7 = 6 and is now 7.
    EXPECT_EQ(RawDb(f.data("en")).number("SELECT usage_counter FROM links WHERE left_id=1 AND right_id=300"),
              300 % 7 + 1);
    EXPECT_EQ(RawDb(f.data("en")).number("SELECT count(*) FROM words WHERE word='brandnew'"), 1);
    EXPECT_TRUE(ui.messages.empty());
}

// ---- six-column conversion ------------------------------------------------------

void writeOldFormat(const wxString& path, int fillerRows) {
    // Builds the old six-column format: a letter column, and no UNIQUE or USECASE on word, so
    // texts that are equal or differ only in case can coexist.
    RawDb db(path, "de");
    db.exec(
        "CREATE TABLE words (id INTEGER NOT NULL PRIMARY KEY,word TEXT NOT NULL,score INTEGER NOT NULL "
        "DEFAULT 0,last_used INTEGER NOT NULL DEFAULT 0,usage_counter INTEGER NOT NULL DEFAULT 0,letter "
        "TEXT)");
    db.exec(kLinksSql);
    db.exec(kInfoSql);
    db.exec("INSERT INTO info VALUES('language', 'de')");
    db.exec("INSERT INTO info VALUES('version', '1')");
    db.exec("BEGIN");
    const std::string pad(300, 'p');  // the old column carried data the new format drops
    // Rows 7 and 12 repeat "Haus" exactly, and row 3 differs only in case. The conversion keeps 3
    // and 7 and drops 12.
    db.exec("INSERT INTO words VALUES(7, 'Haus', 0, 1000, 4, '" + pad + "')");
    db.exec("INSERT INTO words VALUES(3, 'haus', 2, 900, 9, '" + pad + "')");
    db.exec("INSERT INTO words VALUES(12, 'Haus', 0, 800, 1, '" + pad + "')");              // later duplicate
    // Rows 20, 21 and 22 do not survive the conversion; only ids 3, 7 and 30 remain below 100.
    db.exec("INSERT INTO words VALUES(20, 'links\xe2\x86\x90', 0, 10, 1, '" + pad + "')");  // arrow word
    db.exec("INSERT INTO words VALUES(21, '\xe2\x86\x93', 0, 10, 1, '" + pad + "')");       // arrow only
    db.exec("INSERT INTO words VALUES(22, '', 0, 10, 1, '" + pad + "')");                   // empty
    db.exec("INSERT INTO words VALUES(30, 'it''s', 0, 5, 2, '" + pad + "')");
    for (int i = 0; i < fillerRows; ++i)
        db.exec("INSERT INTO words VALUES(" + std::to_string(100 + i) + ", 'wort" + std::to_string(i) +
                "', 0, " + std::to_string(i) + ", 1, '" + pad + "')");
    db.exec("INSERT INTO links VALUES(7, 3, 0, 1000, 5)");   // both survive
    db.exec("INSERT INTO links VALUES(3, 20, 0, 1000, 1)");  // to an arrow word
    db.exec("INSERT INTO links VALUES(12, 7, 0, 1000, 1)");  // from the later duplicate
    // Commits the BEGIN above, so all rows are written in one transaction.
    db.exec("END");
}

TEST(DictionaryFiles, SixColumnDictionaryIsConvertedOnce) {
    Folders f;
    writeOldFormat(f.data("de"), 400);
    const long long sizeBefore = fileSize(f.data("de"));
    RecordingUi ui;
    {
        WordPrediction wp(PredictionLearning, &ui);
        ASSERT_TRUE(wp.isOpen());
    }
    RawDb db(f.data("de"), "de");
    EXPECT_EQ(db.rows("SELECT * FROM words WHERE id<100 ORDER BY id"),
              (std::vector<std::string>{"3|haus|2|900|9", "7|Haus|0|1000|4", "30|it's|0|5|2"}));
    // 403 is the three kept words below id 100 plus the 400 filler rows.
    EXPECT_EQ(db.number("SELECT count(*) FROM words"), 403);
    // Filler row i = 150 has id 250. Its word, last_used and count are carried over unchanged.
    EXPECT_EQ(db.rows("SELECT * FROM words WHERE id=250"), (std::vector<std::string>{"250|wort150|0|150|1"}));
    // Links to vanished words are gone, the others kept.
    EXPECT_EQ(db.rows("SELECT * FROM links"), (std::vector<std::string>{"7|3|0|1000|5"}));
    // The converted table carries word_idx; the schema is the five-column one.
    EXPECT_EQ(db.number("SELECT count(*) FROM sqlite_master WHERE name='word_idx'"), 1);
    EXPECT_EQ(db.number("SELECT count(*) FROM sqlite_master WHERE name='tempwords'"), 0);
    // The file shrinks because the 300-byte letter values no longer take room.
    EXPECT_LT(fileSize(f.data("de")), sizeBefore);
    // Progress: title and text by key, the row count as maximum, every 16th row.
    EXPECT_EQ(ui.progressBegun, 1);
    EXPECT_EQ(ui.progressEnded, 1);
    EXPECT_EQ(ui.progressTitle, "KLAVO");
    EXPECT_EQ(ui.progressMessage, "WP_CONVERTDB");
    // 407 is the seven special rows plus the 400 filler rows of the old table.
    EXPECT_EQ(ui.progressMaximum, 407);
    ASSERT_FALSE(ui.progressValues.empty());
    EXPECT_EQ(ui.progressValues.front(), 0);
    // Row indexes run from 0 to 406, and the last multiple of 16 among them is 400.
    EXPECT_EQ(ui.progressValues.back(), 400);
    for (int v : ui.progressValues) EXPECT_EQ(v % 16, 0);

    // Opening again converts nothing.
    RecordingUi again;
    WordPrediction wp(PredictionLearning, &again);
    // No progress is begun, so the second opening found the file already converted.
    EXPECT_EQ(again.progressBegun, 0);
    EXPECT_EQ(utf8(wp.getProposals("ha", 5)), (std::vector<std::string>{"haus"}));
}

// Read-only mode still converts the words table, but it keeps all three links, including those to
// words that were dropped.
TEST(DictionaryFiles, ConversionOutsideLearningKeepsLinksToVanishedWords) {
    Folders f;
    writeOldFormat(f.data("de"), 0);
    { WordPrediction wp(PredictionReadOnly); }
    RawDb db(f.data("de"), "de");
    EXPECT_EQ(db.number("SELECT count(*) FROM links"), 3);
    EXPECT_EQ(db.number("SELECT count(*) FROM words"), 3);
}

// ---- the one-time collation step --------------------------------------------------

// Writes rows whose texts repeat exactly, as an index built under an older
// comparison could hold them: the file is written with a USECASE that never
// calls two texts equal.
int neverEqual(void*, int aLen, const void* a, int bLen, const void* b) {
    // Compares the common bytes first. On a tie the shorter-or-equal side is less, so two
    // identical texts give -1 and never 0. For example, "Haus" against "Haus" gives a memcmp of 0
    // and 4 <= 4, so the result is -1, and the UNIQUE index never sees a clash.
    const int r = std::memcmp(a, b, std::min(aLen, bLen));
    if (r != 0) return r;
    return aLen <= bLen ? -1 : 1;
}

// Registers this USECASE before the CREATE statements run, so the unique index on word accepts the
// repeated rows.
void writeWithDuplicates(const wxString& path, const char* language) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.utf8_str(), &db), SQLITE_OK);
    sqlite3_create_collation(db, "USECASE", SQLITE_UTF8, nullptr, neverEqual);
    const std::string lang = language;
    // Five rows: "Haus" twice (ids 1 and 3), "haus" twice (ids 2 and 5), and "Baum" once.
    const std::string sql =
        kWordsSql + ";" + "CREATE INDEX word_idx1 ON words (id);" +
        "CREATE INDEX word_idx2 ON words (word);" + kLinksSql + ";" + kInfoSql + ";" +
        "INSERT INTO info VALUES('language', '" + lang + "');" + "INSERT INTO info VALUES('version', '1');" +
        "INSERT INTO words VALUES(1, 'Haus', 0, 10, 3);" + "INSERT INTO words VALUES(2, 'haus', 0, 10, 2);" +
        "INSERT INTO words VALUES(3, 'Haus', 0, 20, 7);" + "INSERT INTO words VALUES(4, 'Baum', 0, 20, 1);" +
        "INSERT INTO words VALUES(5, 'haus', 0, 20, 1);";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(DictionaryFiles, CollationStepRemovesExactDuplicatesInGermanAndEnglishOnly) {
    struct Case {
        const char* language;
        std::vector<std::string> words;
    } cases[] = {
        {"de", {"Baum", "Haus", "haus"}},
        {"en", {"Baum", "Haus", "haus"}},
        {"fr", {"Baum", "Haus", "Haus", "haus", "haus"}},
    };
    for (const Case& c : cases) {
        Folders f;
        writeWithDuplicates(f.data(c.language), c.language);
        { WordPrediction wp(PredictionLearning); }
        RawDb db(f.data(c.language), c.language);
        // Which row of a repeated text stays depends on the order in which
        // SQLite returns the rows; each text stays exactly once.
        EXPECT_EQ(db.rows("SELECT word FROM words ORDER BY word COLLATE BINARY"), c.words) << c.language;
        EXPECT_EQ(db.rows("SELECT value FROM info WHERE key='collation'"),
                  (std::vector<std::string>{"win32"}))
            << c.language;
        if (std::string(c.language) != "fr") {
            // The index was rebuilt: it finds each word under the new order.
            EXPECT_EQ(db.number("SELECT count(*) FROM words WHERE word='haus'"), 1);
            // "ok" means the index agrees with the table under the collation the code registers.
            EXPECT_EQ(db.rows("PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
        }
    }
}

// ---- link repairs --------------------------------------------------------------------

TEST(DictionaryFiles, DuplicateLinkRepairKeepsTheLowestCount) {
    Folders f;
    std::vector<WordRow> words;
    for (int i = 1; i <= 9; ++i) words.push_back({i, "w" + std::to_string(i), 1, 1});
    writeDictionary(f.data("en"), "en", words,
                    {
                        {5, 7, 9, 300},  // the pair (5, 7) three times: the first rows of left_id 5
                        {5, 7, 2, 100},
                        {5, 7, 4, 200},
                        {5, 8, 1, 100},
                        {6, 7, 3, 500},  // same time as the kept row of (6, 7)
                        {6, 7, 1, 500},
                        {6, 9, 3, 0},  // never used: not examined
                        {6, 9, 1, 0},
                    });
    WordPrediction wp(PredictionLearning);
    // One row is kept for each used pair, the one with the lowest usage_counter. (5,7) has counts
    // 9, 2 and 4, so 2|100 stays; (6,7) keeps count 1. Both (6,9) rows stay because their
    // last_used is 0.
    wp.removeDuplicateLinks();
    RawDb db(f.data("en"));
    EXPECT_EQ(
        db.rows("SELECT left_id, right_id, usage_counter, last_used FROM links ORDER BY left_id, right_id, "
                "usage_counter"),
        (std::vector<std::string>{"5|7|2|100", "5|8|1|100", "6|7|1|500", "6|9|1|0", "6|9|3|0"}));
}

// The "/v1110fix" key gets 1 after the first call, even in read-only mode, where nothing changes.
// Later calls do nothing until the key goes back to 0. Of the links (1,2) with counts 5 and 1, the
// repair keeps count 1.
TEST(DictionaryFiles, LinkRepairRunsOncePerInstallationWhateverTheMode) {
    Folders f;
    writeDictionary(f.data("en"), "en", {{1, "a1", 1, 1}, {2, "a2", 1, 1}}, {{1, 2, 5, 10}, {1, 2, 1, 20}});
    ConfigStore store("Klavo", "Norvex", f.dataDir + "Klavo.ini");
    wxConfigBase* config = store.config();
    ASSERT_NE(config, nullptr);
    {
        // Read-only mode: the repair is skipped, yet marked as done.
        WordPrediction wp(PredictionReadOnly);
        wp.repairLinksOnce(config);
        EXPECT_EQ(readNumber(config, "/v1110fix", 0), 1);
    }
    EXPECT_EQ(RawDb(f.data("en")).number("SELECT count(*) FROM links"), 2);
    {
        WordPrediction wp(PredictionLearning);
        wp.repairLinksOnce(config);  // already done
    }
    EXPECT_EQ(RawDb(f.data("en")).number("SELECT count(*) FROM links"), 2);
    // Resetting the key lets the repair run once more.
    config->Write("/v1110fix", 0L);
    {
        WordPrediction wp(PredictionLearning);
        wp.repairLinksOnce(config);
    }
    EXPECT_EQ(RawDb(f.data("en")).rows("SELECT usage_counter FROM links"), (std::vector<std::string>{"1"}));
}

// The links to the missing ids 99 and 98 are removed only in learning mode; read-only mode leaves
// all three.
TEST(DictionaryFiles, OrphanLinksAreRemovedInLearningModeOnly) {
    Folders f;
    writeDictionary(f.data("en"), "en", {{1, "one", 1, 1}, {2, "two", 1, 1}},
                    {{1, 2, 1, 1}, {1, 99, 1, 1}, {98, 2, 1, 1}});
    {
        WordPrediction wp(PredictionReadOnly);
        wp.removeOrphanLinks();
    }
    EXPECT_EQ(RawDb(f.data("en")).number("SELECT count(*) FROM links"), 3);
    {
        WordPrediction wp(PredictionLearning);
        wp.removeOrphanLinks();
    }
    EXPECT_EQ(RawDb(f.data("en")).rows("SELECT left_id, right_id FROM links"),
              (std::vector<std::string>{"1|2"}));
}

// Opening logs the file's path and the number of rows in words and in links.
TEST(DictionaryFiles, InformationLinesCountWordsAndLinks) {
    Folders f;
    writeDictionary(f.data("en"), "en", {{1, "one", 1, 1}, {2, "two", 1, 1}}, {{1, 2, 1, 1}});
    RecordingUi ui;
    WordPrediction wp(PredictionLearning, &ui);
    EXPECT_TRUE(ui.hasInfo("database file: " + f.data("en")));
    EXPECT_TRUE(ui.hasInfo("words: 2"));
    EXPECT_TRUE(ui.hasInfo("links: 1"));
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
