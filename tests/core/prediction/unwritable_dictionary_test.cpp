// Learning into a dictionary that cannot take it: a full disk keeps the
// words in memory until they can be written, and says so once; a
// write-protected dictionary says once that nothing is learned; a database
// of another kind is neither opened nor changed, and the message names the
// file and the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/ffile.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/prediction/word_prediction.h"
#include "core/text/text_manager.h"
#include "prediction_test_support.h"
#include "support/scoped_texts.h"

using namespace predtest;

namespace {

// A connection that may not grow the file beyond its pages has a full
// disk, as far as SQLite (and so the program) can tell.
void limitPages(WordPrediction& wp, long long pages) {
    ASSERT_TRUE(wp.database().query("PRAGMA max_page_count=" + std::to_string(pages)).ok());
}

void fillTheDisk(WordPrediction& wp) {
    wp.waitForWordList();
    const long long pages = wp.database().queryNumber("PRAGMA page_count", 0);
    ASSERT_GT(pages, 0);
    limitPages(wp, pages);
}

void makeRoom(WordPrediction& wp) { limitPages(wp, 1 << 30); }

std::string word(int i) { return "fullword" + std::to_string(i) + "somewhatlonger"; }

// Words typed (each ended by a space) until the first could not be
// written, which the notice tells, and a few more.
std::vector<std::string> typeUntilFull(WordPrediction& wp, const RecordingUi& ui) {
    std::vector<std::string> typed;
    int after = -1;
    for (int i = 0; i < 3000 && after < 5; ++i) {
        typed.push_back(word(i));
        wp.wordCompleted(wxString::FromUTF8(typed.back().c_str()));
        if (after >= 0 || !ui.messages.empty()) ++after;
    }
    EXPECT_EQ(after, 5) << "no notice said that the disk is full";
    return typed;
}

bool infoContains(const RecordingUi& ui, const wxString& part) {
    for (const wxString& line : ui.infos)
        if (line.Contains(part)) return true;
    return false;
}

std::string readBytes(const wxString& path) {
    std::ifstream in(std::string(path.utf8_str()), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each typed word once in the file, and each linked to the word before it.
void expectAllLearned(const wxString& path, const std::vector<std::string>& typed) {
    RawDb db(path);
    for (size_t i = 0; i < typed.size(); ++i) {
        EXPECT_EQ(db.number("SELECT usage_counter FROM words WHERE word=" + sq(typed[i])), 1) << typed[i];
        if (i == 0) continue;
        EXPECT_EQ(db.number("SELECT count(*) FROM links JOIN words a ON a.id=left_id JOIN words b ON "
                            "b.id=right_id WHERE a.word=" +
                            sq(typed[i - 1]) + " AND b.word=" + sq(typed[i])),
                  1)
            << typed[i - 1] << " " << typed[i];
    }
}

// With the words in memory (the usual way) and with the plain statements.
class FullDisk : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        WordPrediction::setFastPaths(GetParam());
        writeDictionary(folders.data("en"), "en", {{1, "house", 3, 100}});
    }
    void TearDown() override { WordPrediction::setFastPaths(true); }
    Folders folders;
    RecordingUi ui;
};

TEST_P(FullDisk, WordsAreKeptAndWrittenWithTheNextWordOnceThereIsRoom) {
    std::vector<std::string> typed;
    {
        WordPrediction wp(PredictionLearning, &ui);
        fillTheDisk(wp);
        typed = typeUntilFull(wp, ui);
        // Told once, in a notice and in the log.
        EXPECT_EQ(ui.messages, std::vector<wxString>{"WORD_DB_DISK_FULL"});
        EXPECT_TRUE(
            ui.hasInfo("database: words cannot be written now, kept in memory: " + folders.data("en")));
        // What the file has so far: not all of them.
        EXPECT_LT(RawDb(folders.data("en")).number("SELECT count(*) FROM words WHERE word LIKE 'fullword%'"),
                  static_cast<long long>(typed.size()));

        makeRoom(wp);
        typed.push_back("afterwards");
        wp.wordCompleted("afterwards");
        EXPECT_TRUE(infoContains(ui, "words kept in memory written, 0 left"));
        EXPECT_EQ(RawDb(folders.data("en")).number("SELECT count(*) FROM words WHERE word LIKE 'fullword%'"),
                  static_cast<long long>(typed.size() - 1));
        // The words written late are proposed, after the words they followed.
        wp.setPreviousWord(wxString::FromUTF8(typed[typed.size() - 3].c_str()));
        EXPECT_EQ(utf8(wp.getProposals("", 5)), std::vector<std::string>{typed[typed.size() - 2]});
    }
    EXPECT_EQ(ui.messages.size(), 1u);
    expectAllLearned(folders.data("en"), typed);
}

TEST_P(FullDisk, WordsKeptInMemoryAreWrittenAtTheEnd) {
    std::vector<std::string> typed;
    {
        WordPrediction wp(PredictionLearning, &ui);
        fillTheDisk(wp);
        typed = typeUntilFull(wp, ui);
        makeRoom(wp);
    }
    expectAllLearned(folders.data("en"), typed);
    EXPECT_FALSE(infoContains(ui, "are lost"));
}

TEST_P(FullDisk, WordsThatCannotBeWrittenEvenAtTheEndAreLogged) {
    {
        WordPrediction wp(PredictionLearning, &ui);
        fillTheDisk(wp);
        typeUntilFull(wp, ui);
    }
    EXPECT_TRUE(infoContains(ui, "learned words could not be written and are lost: " + folders.data("en")));
}

TEST_P(FullDisk, TheNoticeNamesTheDictionaryInTheUsersLanguage) {
    ScopedTexts texts("de");
    WordPrediction wp(PredictionLearning, &ui);
    fillTheDisk(wp);
    typeUntilFull(wp, ui);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].StartsWith(wxString::FromUTF8("Der Datenträger mit dem Wörterbuch ") +
                                          folders.data("en") + " ist voll."))
        << ui.messages[0];
    makeRoom(wp);
}

INSTANTIATE_TEST_SUITE_P(Lookups, FullDisk, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "InMemory" : "Statements");
                         });

TEST(UnwritableDictionary, SaysOnceThatNothingIsLearned) {
    Folders f;
    writeDictionary(f.data("en"), "en", {{1, "house", 3, 100}});
    ASSERT_EQ(chmod(f.data("en").utf8_str(), 0444), 0);
    runUnprivileged([&] {
        ScopedTexts texts("en");
        RecordingUi ui;
        WordPrediction wp(PredictionLearning, &ui);
        ASSERT_TRUE(wp.isOpen());
        EXPECT_TRUE(ui.messages.empty());  // nothing to say before a word is to be learned
        wp.wordCompleted("hotel");
        wp.wordCompleted("horse");
        wp.learnWord("house");
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0], "The dictionary " + f.data("en") +
                                      " cannot be written. The words you type will not be learned in this "
                                      "session; allow writing to the file and restart Klavo to learn again.");
        EXPECT_TRUE(ui.hasInfo("database not writable, nothing is learned: " + f.data("en")));
        // Proposals go on as before.
        EXPECT_EQ(utf8(wp.getProposals("ho", 5)), std::vector<std::string>{"house"});
    });
}

// A database of another program in the dictionary's place (the start-up
// repair sets such files aside; this one came later, or in portable mode).
TEST(UnusableDictionaryFile, ADatabaseOfAnotherKindIsNeitherOpenedNorChanged) {
    Folders f;
    {
        RawDb other(f.data("en"));
        ASSERT_TRUE(other.exec("CREATE TABLE notes (text TEXT)"));
        ASSERT_TRUE(other.exec("INSERT INTO notes VALUES ('mine')"));
    }
    const std::string before = readBytes(f.data("en"));
    ScopedTexts texts("en");
    RecordingUi ui;
    {
        WordPrediction wp(PredictionLearning, &ui);
        EXPECT_FALSE(wp.isOpen());
        wp.wordCompleted("house");
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].StartsWith("The dictionary " + f.data("en") +
                                          " could not be opened (not a dictionary: no table words)."))
        << ui.messages[0];
    EXPECT_EQ(readBytes(f.data("en")), before);
}

TEST(UnusableDictionaryFile, TheMessageNamesTheFileAndSQLitesReason) {
    Folders f;
    wxFFile out(f.data("en"), "wb");
    ASSERT_TRUE(out.Write(std::string(5000, 'x').data(), 5000) == 5000);
    out.Close();
    ScopedTexts texts("en");
    RecordingUi ui;
    WordPrediction wp(PredictionLearning, &ui);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].StartsWith("The dictionary " + f.data("en") +
                                          " could not be opened (file is not a database)."))
        << ui.messages[0];
}

}  // namespace
