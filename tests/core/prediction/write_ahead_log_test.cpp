// Learning writes through a write-ahead log: a key press never waits for
// the disk, a killed keyboard loses nothing it committed, and a dictionary
// closed normally is one file in rollback-journal mode again, as older
// readers of the format expect.
#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "core/app/dictionary_files.h"
#include "core/prediction/word_prediction.h"
#include "prediction_test_support.h"

using namespace predtest;

namespace {

// Bytes 18 and 19 of the file header: 1 for rollback journaling, 2 for a
// write-ahead log.
std::pair<int, int> headerVersions(const wxString& path) {
    wxFFile f(path, "rb");
    unsigned char header[20] = {};
    if (!f.IsOpened() || f.Read(header, sizeof header) != sizeof header) return {-1, -1};
    return {header[18], header[19]};
}

// A keyboard in a child process learns the words and is killed: no
// destructor, no checkpoint.
void learnAndGetKilled(const std::vector<wxString>& words) {
    std::fflush(stdout);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        WordPrediction wp(PredictionLearning);
        for (const wxString& w : words) wp.wordCompleted(w);
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
}

class WriteAheadLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeDictionary(folders.data("en"), "en", {{1, "house", 3, 100}, {2, "garden", 1, 50}});
    }
    Folders folders;
};

TEST_F(WriteAheadLogTest, LearningGoesToTheLogAndClosingFoldsItBack) {
    const wxString path = folders.data("en");
    {
        WordPrediction wp(PredictionLearning);
        ASSERT_TRUE(wp.isOpen());
        EXPECT_TRUE(wp.database().writeAheadLog());
        wp.wordCompleted("house");
        wp.wordCompleted("window");
        EXPECT_TRUE(wxFileExists(path + "-wal"));
        EXPECT_EQ(headerVersions(path), std::make_pair(2, 2));
    }
    EXPECT_FALSE(wxFileExists(path + "-wal"));
    EXPECT_FALSE(wxFileExists(path + "-shm"));
    EXPECT_EQ(headerVersions(path), std::make_pair(1, 1));
    RawDb db(path);
    EXPECT_EQ(db.rows("PRAGMA journal_mode"), std::vector<std::string>{"delete"});
    EXPECT_EQ(db.rows("SELECT word, usage_counter FROM words ORDER BY id"),
              (std::vector<std::string>{"house|4", "garden|1", "window|1"}));
    EXPECT_EQ(db.rows("SELECT left_id, right_id, usage_counter FROM links"),
              std::vector<std::string>{"1|3|1"});
}

TEST_F(WriteAheadLogTest, AKilledKeyboardLosesNoLearnedWord) {
    const wxString path = folders.data("en");
    learnAndGetKilled({"window", "house"});
    EXPECT_TRUE(wxFileExists(path + "-wal"));

    EXPECT_TRUE(dictionaryFileIsSound(path));
    {
        WordPrediction wp(PredictionLearning);
        EXPECT_EQ(utf8(wp.getProposals("win", 5)), std::vector<std::string>{"window"});
    }
    RawDb db(path);
    EXPECT_EQ(db.rows("SELECT word, usage_counter FROM words ORDER BY id"),
              (std::vector<std::string>{"house|4", "garden|1", "window|1"}));
    EXPECT_EQ(headerVersions(path), std::make_pair(1, 1));
}

TEST_F(WriteAheadLogTest, AReadOnlyFileIsReadWithItsRollbackJournal) {
    const wxString path = folders.data("en");
    chmod(path.utf8_str(), 0444);
    runUnprivileged([&] {
        WordPrediction wp(PredictionLearning);
        ASSERT_TRUE(wp.isOpen());
        EXPECT_FALSE(wp.database().writeAheadLog());
        EXPECT_EQ(utf8(wp.getProposals("ho", 5)), std::vector<std::string>{"house"});
    });
    EXPECT_FALSE(wxFileExists(path + "-wal"));
}

// The start-up check reads a dictionary once per version: a clean close of
// a version known sound records the version it leaves; a file not known
// sound, or one whose keyboard was killed, is checked at the next start.
TEST_F(WriteAheadLogTest, ACleanCloseOfACheckedDictionaryKeepsItChecked) {
    const wxString path = folders.data("en");
    rememberDictionaryChecked(path);
    {
        WordPrediction wp(PredictionLearning);
        wp.wordCompleted("window");
        EXPECT_FALSE(dictionaryCheckedBefore(path));  // the log is beside it
    }
    EXPECT_TRUE(dictionaryCheckedBefore(path));
    EXPECT_EQ(RawDb(path).number("SELECT count(*) FROM words WHERE word='window'"), 1);

    learnAndGetKilled({"door"});
    EXPECT_FALSE(dictionaryCheckedBefore(path));
    { WordPrediction wp(PredictionLearning); }
    EXPECT_FALSE(dictionaryCheckedBefore(path));
}

TEST_F(WriteAheadLogTest, AnUncheckedDictionaryIsNotRecordedAtClose) {
    const wxString path = folders.data("en");
    {
        WordPrediction wp(PredictionLearning);
        wp.wordCompleted("window");
    }
    EXPECT_FALSE(dictionaryCheckedBefore(path));
    EXPECT_FALSE(wxFileExists(path + ".checked"));
}

}  // namespace
