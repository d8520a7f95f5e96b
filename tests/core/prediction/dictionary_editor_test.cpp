// The dictionary page's work on a real dictionary file: letter groups, word
// lists, deleting and correcting words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/prediction/dictionary_editor.h"
#include "core/prediction/word_prediction.h"
#include "prediction_test_support.h"

using namespace predtest;

namespace {

class DictionaryEditorTest : public ::testing::Test {
protected:
    // last_used 0 marks a shipped word the user never typed.
    void open(const std::vector<WordRow>& words, const std::vector<LinkRow>& links = {},
              const std::vector<std::string>& letterRows = {}) {
        editor.reset();
        prediction.reset();
        if (wxFileExists(folders.data("de"))) wxRemoveFile(folders.data("de"));
        writeDictionary(folders.data("de"), "de", words, links);
        if (!letterRows.empty()) {
            RawDb db(folders.data("de"), "de");
            for (const std::string& g : letterRows)
                db.exec("INSERT INTO info VALUES('letter', " + sq(g) + ")");
        }
        prediction = std::make_unique<WordPrediction>(PredictionLearning);
        ASSERT_TRUE(prediction->isOpen());
        editor = std::make_unique<DictionaryEditor>(*prediction);
    }
    std::vector<std::string> list(int group, bool onlyUsed = false, bool byUsage = false) {
        WordListOptions o;
        o.showOnlyUsed = onlyUsed;
        o.sortByUsage = byUsage;
        return utf8(editor->listWords(group, o));
    }
    long long count(const std::string& sql) {
        prediction.reset();
        editor.reset();
        return RawDb(folders.data("de"), "de").number(sql);
    }

    Folders folders;
    std::unique_ptr<WordPrediction> prediction;
    std::unique_ptr<DictionaryEditor> editor;
};

TEST_F(DictionaryEditorTest, BuiltInGroupsStartWithTheAtSign) {
    open({{1, "haus", 1, 5}});
    const std::vector<wxString> groups = editor->letterGroups();
    ASSERT_EQ(groups.size(), 27u);
    EXPECT_EQ(groups[0], "@");
    EXPECT_TRUE(groups[1].StartsWith("Aa"));
    EXPECT_EQ(groups[26].Left(2), "Zz");
    EXPECT_EQ(DictionaryEditor::smallestGroupCharacter(groups), wxUniChar('@'));
}

TEST_F(DictionaryEditorTest, TheDictionarysOwnGroupsReplaceTheBuiltInOnes) {
    open({{1, "haus", 1, 5}}, {}, {"Bb", "Aa'"});
    const std::vector<wxString> groups = editor->letterGroups();
    EXPECT_EQ(utf8(groups), (std::vector<std::string>{"@", "Aa'", "Bb"}));
    // A quote in a group is a character like any other.
    open({{1, "'tis", 1, 5}, {2, "apple", 1, 5}}, {}, {"Aa'"});
    EXPECT_EQ(list(1), (std::vector<std::string>{"'tis", "apple"}));
}

TEST_F(DictionaryEditorTest, GroupsListWordsByTheirFirstCharacter) {
    open({{1, "Zebra", 1, 5},
          {2, "apfel", 1, 5},
          {3, "\xc3\x84pfel", 1, 5},  // Äpfel
          {4, "Anton", 1, 5},
          {5, "7up", 1, 5},
          {6, " space", 1, 5},
          {7, "$hidden", 1, 5},
          {8, "[bracket", 1, 5},
          {9, "\xc3\xa9t\xc3\xa9", 1, 5}});  // été
    // "@": below the at sign (blank, digits, punctuation up to "?"); "[" is above.
    EXPECT_EQ(list(0), (std::vector<std::string>{" space", "7up"}));
    // A: every character of its group, ordered without regard to case.
    EXPECT_EQ(list(1), (std::vector<std::string>{"Anton", "apfel", "\xc3\x84pfel"}));
    EXPECT_EQ(list(5), (std::vector<std::string>{"\xc3\xa9t\xc3\xa9"}));
    EXPECT_EQ(list(26), (std::vector<std::string>{"Zebra"}));
    // No such group.
    EXPECT_TRUE(list(27).empty());
    EXPECT_TRUE(list(-1).empty());
}

TEST_F(DictionaryEditorTest, OnlyUsedWordsAndUsageOrder) {
    open({{1, "4x", 9, 5}, {2, "1a", 2, 7}, {3, "2b", 0, 0}, {4, "ab", 1, 0}, {5, "ac", 3, 9}});
    EXPECT_EQ(list(0, true), (std::vector<std::string>{"1a", "4x"}));
    EXPECT_EQ(list(0, false, true), (std::vector<std::string>{"2b", "1a", "4x"}));
    // Usage order is for the "@" group only.
    EXPECT_EQ(list(1, false, true), (std::vector<std::string>{"ab", "ac"}));
    EXPECT_EQ(list(1, true), (std::vector<std::string>{"ac"}));
}

TEST_F(DictionaryEditorTest, DeletingWordsTakesTheirLinksAlong) {
    open({{1, "eins", 1, 5}, {2, "zwei", 1, 5}, {3, "drei", 1, 5}, {4, "vier", 1, 5}},
         {{1, 2, 1, 1}, {2, 3, 1, 1}, {3, 4, 1, 1}, {4, 1, 1, 1}});
    EXPECT_EQ(editor->deleteWords({"eins", "drei", "gibt es nicht"}), 2);
    EXPECT_EQ(count("SELECT count(*) FROM words"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM links"), 0);
}

TEST_F(DictionaryEditorTest, CorrectingRenamesOrMerges) {
    open({{1, "haus", 5, 5}, {2, "garten", 1, 5}, {3, "tor", 1, 5}}, {{1, 2, 3, 1}, {3, 1, 1, 1}});
    // Haus is not there yet: a rename.
    EXPECT_TRUE(editor->correctWord("haus", "Haus"));
    EXPECT_EQ(count("SELECT id FROM words WHERE word='Haus'"), 1);

    open({{1, "haus", 5, 5}, {2, "garten", 1, 5}, {3, "tor", 1, 5}, {4, "Haus", 2, 5}},
         {{1, 2, 3, 1}, {3, 1, 1, 1}});
    // Haus exists: haus goes, its links now point to Haus, its counts are dropped.
    EXPECT_TRUE(editor->correctWord("haus", "Haus"));
    EXPECT_EQ(count("SELECT count(*) FROM words WHERE word='haus' COLLATE BINARY"), 0);
    EXPECT_EQ(count("SELECT usage_counter FROM words WHERE word='Haus' COLLATE BINARY"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM links WHERE left_id=4 AND right_id=2"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM links WHERE left_id=3 AND right_id=4"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM links WHERE left_id=1 OR right_id=1"), 0);
}

TEST_F(DictionaryEditorTest, NothingHappensForEmptyOrUnknownWordsOrAClosedDictionary) {
    open({{1, "it's", 1, 5}});
    EXPECT_FALSE(editor->correctWord("it's", ""));
    EXPECT_FALSE(editor->correctWord("unknown", "x"));
    // Quotes and percent signs are only text.
    EXPECT_TRUE(editor->correctWord("it's", "50% it''s"));
    EXPECT_EQ(list(0), (std::vector<std::string>{"50% it''s"}));

    WordPrediction off(PredictionOff);
    DictionaryEditor closed(off);
    EXPECT_TRUE(closed.listWords(1, WordListOptions()).empty());
    EXPECT_EQ(closed.deleteWords({"it's"}), 0);
    EXPECT_FALSE(closed.correctWord("50% it''s", "x"));
}

}  // namespace
