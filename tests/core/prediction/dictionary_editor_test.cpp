// The dictionary page's work on a real dictionary file: letter groups, word
// lists, deleting and correcting words.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <wx/fileconf.h>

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
        // The index written beside the opening holds the file's write lock
        // for a moment, which the locking tests below take themselves.
        prediction->waitForIndex();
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
    // Haus is not there yet: a rename that keeps the counts and links.
    EXPECT_EQ(editor->correctWord("haus", "Haus"), Correction::Renamed);
    EXPECT_EQ(count("SELECT usage_counter FROM words WHERE id=1 AND word='Haus' COLLATE BINARY"), 5);
    EXPECT_EQ(count("SELECT count(*) FROM links"), 2);
}

TEST_F(DictionaryEditorTest, MergingAddsTheCountsAndJoinsTheLinks) {
    // teh (typed 5 times, last at 5) into the (typed 2 times, last at 9).
    open({{1, "teh", 5, 5}, {2, "cat", 1, 5}, {3, "dog", 1, 5}, {4, "the", 2, 9}, {5, "see", 1, 5}},
         {{1, 2, 3, 4},    // teh cat: the cat exists too
          {4, 2, 4, 8},    // the cat
          {1, 3, 1, 1},    // teh dog: only teh has it
          {5, 1, 2, 6},    // see teh: only teh has it
          {5, 4, 1, 3}});  // see the
    EXPECT_EQ(editor->correctWord("teh", "the"), Correction::Merged);
    EXPECT_EQ(count("SELECT count(*) FROM words WHERE word='teh' COLLATE BINARY"), 0);
    EXPECT_EQ(count("SELECT usage_counter FROM words WHERE id=4"), 7);
    EXPECT_EQ(count("SELECT last_used FROM words WHERE id=4"), 9);
    // One link per pair, with the counts of both.
    EXPECT_EQ(count("SELECT count(*) FROM links"), 3);
    EXPECT_EQ(count("SELECT usage_counter*100+last_used FROM links WHERE left_id=4 AND right_id=2"), 708);
    EXPECT_EQ(count("SELECT usage_counter FROM links WHERE left_id=4 AND right_id=3"), 1);
    EXPECT_EQ(count("SELECT usage_counter*100+last_used FROM links WHERE left_id=5 AND right_id=4"), 306);
    EXPECT_EQ(count("SELECT count(*) FROM links WHERE left_id=1 OR right_id=1"), 0);
}

TEST_F(DictionaryEditorTest, NothingHappensForEmptyOrUnknownWordsOrAClosedDictionary) {
    open({{1, "it's", 1, 5}});
    EXPECT_EQ(editor->correctWord("it's", ""), Correction::Nothing);
    EXPECT_EQ(editor->correctWord("unknown", "x"), Correction::Nothing);
    // Quotes and percent signs are only text.
    EXPECT_EQ(editor->correctWord("it's", "50% it''s"), Correction::Renamed);
    EXPECT_EQ(list(0), (std::vector<std::string>{"50% it''s"}));

    WordPrediction off(PredictionOff);
    DictionaryEditor closed(off);
    EXPECT_TRUE(closed.listWords(1, WordListOptions()).empty());
    EXPECT_EQ(closed.deleteWords({"it's"}), 0);
    EXPECT_EQ(closed.correctWord("50% it''s", "x"), Correction::Nothing);
}

TEST_F(DictionaryEditorTest, ALockedDictionaryIsLeftAsItWas) {
    // Another program holds the file for writing, or for reading as well.
    for (const char* lock : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
        SCOPED_TRACE(lock);
        open({{1, "teh", 5, 5}, {2, "the", 2, 9}, {3, "cat", 1, 5}}, {{1, 3, 1, 1}, {2, 3, 1, 1}});
        {
            RawDb other(folders.data("de"), "de");
            ASSERT_TRUE(other.exec(lock));
            EXPECT_EQ(editor->deleteWords({"cat"}), -1);
            EXPECT_EQ(editor->correctWord("teh", "the"), Correction::Failed);
            EXPECT_EQ(editor->correctWord("teh", "ten"), Correction::Failed);
            other.exec("ROLLBACK");
        }
        // The connection is usable again and nothing was changed.
        EXPECT_EQ(list(20), (std::vector<std::string>{"teh", "the"}));
        EXPECT_EQ(count("SELECT count(*)*100+sum(usage_counter) FROM words"), 308);
        EXPECT_EQ(count("SELECT count(*) FROM links"), 2);
    }
}

TEST_F(DictionaryEditorTest, AWriteProtectedDictionaryIsLeftAsItWas) {
    open({{1, "teh", 5, 5}, {2, "the", 2, 9}});
    prediction.reset();
    editor.reset();
    ASSERT_EQ(chmod(folders.data("de").utf8_str(), 0444), 0);
    runUnprivileged([&] {
        WordPrediction readOnly(PredictionLearning);
        ASSERT_TRUE(readOnly.isOpen());
        DictionaryEditor e(readOnly);
        EXPECT_EQ(e.deleteWords({"the"}), -1);
        EXPECT_EQ(e.correctWord("teh", "the"), Correction::Failed);
        EXPECT_EQ(e.correctWord("teh", "ten"), Correction::Failed);
        EXPECT_EQ(utf8(e.listWords(20, WordListOptions())), (std::vector<std::string>{"teh", "the"}));
    });
    chmod(folders.data("de").utf8_str(), 0644);
    EXPECT_EQ(RawDb(folders.data("de"), "de").number("SELECT count(*) FROM words"), 2);
}

TEST(DictionaryPageOptions, ReadOnlyExactOnesAndWriteThemBack) {
    wxFileConfig config(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString, 0);
    DictionaryPageOptions o = DictionaryPageOptions::read(&config);
    EXPECT_TRUE(o.list.showOnlyUsed);
    EXPECT_FALSE(o.list.sortByUsage);
    EXPECT_TRUE(o.confirmDelete);

    config.Write("/dictionary_showonlyused", "2");
    config.Write("/dictionary_sortbyusage", 1);
    config.Write("/dictionary_confirmdelete", 0);
    o = DictionaryPageOptions::read(&config);
    EXPECT_FALSE(o.list.showOnlyUsed);
    EXPECT_TRUE(o.list.sortByUsage);
    EXPECT_FALSE(o.confirmDelete);

    o.list.showOnlyUsed = true;
    o.write(&config);
    EXPECT_EQ(config.Read("/dictionary_showonlyused", ""), "1");
    EXPECT_EQ(config.Read("/dictionary_sortbyusage", ""), "1");
    EXPECT_EQ(config.Read("/dictionary_confirmdelete", ""), "0");
    EXPECT_TRUE(DictionaryPageOptions::read(&config).list.showOnlyUsed);
}

}  // namespace
