// The starter dictionary builder: what it counts as words and pairs, the file
// it writes, and that the program uses such a file as shipped.
#include <gtest/gtest.h>
#include <wx/ffile.h>

#include <map>

#include "core/prediction/dictionary_builder.h"
#include "core/prediction/word_prediction.h"
#include "prediction_test_support.h"

using namespace predtest;

namespace {

using Counts = std::map<std::string, int>;

Counts wordCounts(const DictionaryBuilder& b) {
    Counts c;
    for (const auto& w : b.words()) c[std::string(w.first.utf8_str())] = w.second;
    return c;
}

Counts pairCounts(const DictionaryBuilder& b) {
    Counts c;
    for (const auto& p : b.pairs())
        c[std::string(p.first.first.utf8_str()) + " " + std::string(p.first.second.utf8_str())] = p.second;
    return c;
}

DictionaryBuilder::Options allPairs() {
    DictionaryBuilder::Options o;
    o.minPairCount = 1;
    return o;
}

TEST(DictionaryBuilder, SplitsWordsAsTheKeyboardDoes) {
    struct Case {
        const char* language;
        const char* text;
        Counts words;
        Counts pairs;
    } cases[] = {
        // Sentence capitals go back to the usual small form; names stay.
        {"en",
         "The cat saw the dog. The dog saw Anna.",
         {{"the", 3}, {"cat", 1}, {"saw", 2}, {"dog", 2}, {"Anna", 1}},
         {{"the cat", 1}, {"cat saw", 1}, {"saw the", 1}, {"the dog", 2}, {"dog saw", 1}, {"saw Anna", 1}}},
        // Quotes and dashes around words go; apostrophes and hyphens inside
        // stay; a typographic apostrophe becomes the typed one.
        {"en",
         "\"don't\" -- it\xe2\x80\x99s well-known (really)",
         {{"don't", 1}, {"it's", 1}, {"well-known", 1}, {"really", 1}},
         {{"it's well-known", 1}}},
        // Numbers, symbols and addresses are no words and break pairs.
        {"en",
         "call 555 now or mail me@example.org or see www.example.org today",
         {{"call", 1}, {"now", 1}, {"or", 2}, {"mail", 1}, {"see", 1}, {"today", 1}},
         {{"now or", 1}, {"or mail", 1}, {"or see", 1}}},
        // One-letter words follow the learning rules of the language.
        {"en", "I saw a x", {{"I", 1}, {"saw", 1}, {"a", 1}}, {{"I saw", 1}, {"saw a", 1}}},
        {"de",
         "Das Haus und das Auto. Haus a b",
         {{"das", 2}, {"Haus", 2}, {"und", 1}, {"Auto", 1}},
         {{"das Haus", 1}, {"Haus und", 1}, {"und das", 1}, {"das Auto", 1}}},
        // Separators of the keyboard split words; no pairs across them or lines.
        {"en", "yes/no; either\nor", {{"yes", 1}, {"no", 1}, {"either", 1}, {"or", 1}}, {}},
        // Four equal letters in a row are never learned.
        {"en", "hmmmm ok ok", {{"ok", 2}}, {{"ok ok", 1}}},
    };
    for (const Case& c : cases) {
        DictionaryBuilder b(c.language);
        b.addText(wxString::FromUTF8(c.text));
        b.finish(allPairs());
        EXPECT_EQ(wordCounts(b), c.words) << c.text;
        EXPECT_EQ(pairCounts(b), c.pairs) << c.text;
    }
}

TEST(DictionaryBuilder, LimitsLeaveOutRareWordsAndPairs) {
    DictionaryBuilder b("en");
    b.addText("red car red car red bus blue bus");
    DictionaryBuilder::Options o;
    o.minWordCount = 2;
    o.minPairCount = 2;
    b.finish(o);
    EXPECT_EQ(wordCounts(b), (Counts{{"red", 3}, {"car", 2}, {"bus", 2}}));
    EXPECT_EQ(pairCounts(b), (Counts{{"red car", 2}, {"car red", 2}}));
    o.maxWords = 1;
    b.finish(o);
    EXPECT_EQ(wordCounts(b), (Counts{{"red", 3}}));
    EXPECT_TRUE(b.pairs().empty());
}

TEST(DictionaryBuilder, WrittenFileIsAShippedDictionary) {
    Folders f;
    DictionaryBuilder b("en");
    b.addText("the house and the horse. the house is old. the hotel. the house. the horse");
    wxString error;
    ASSERT_TRUE(b.write(f.app("en"), allPairs(), &error)) << error;
    EXPECT_FALSE(wxFileName::FileExists(f.app("en") + ".part"));

    {
        RawDb db(f.app("en"));
        EXPECT_EQ(db.rows("SELECT word, score, last_used, usage_counter FROM words ORDER BY id"),
                  (std::vector<std::string>{"the|6|0|0", "house|3|0|0", "horse|2|0|0", "and|1|0|0",
                                            "hotel|1|0|0", "is|1|0|0", "old|1|0|0"}));
        EXPECT_EQ(
            db.rows("SELECT w1.word, w2.word, l.score, l.last_used, l.usage_counter FROM links l, words w1, "
                    "words w2 WHERE w1.id=l.left_id AND w2.id=l.right_id AND w1.word='the' ORDER BY "
                    "l.right_id"),
            (std::vector<std::string>{"the|house|3|0|0", "the|horse|2|0|0", "the|hotel|1|0|0"}));
        EXPECT_EQ(
            db.rows(
                "SELECT value FROM info WHERE key IN ('language', 'version', 'collation') ORDER BY rowid"),
            (std::vector<std::string>{"en", "1", "win32"}));
        EXPECT_EQ(db.rows("PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
    }

    // The program copies it on first use, proposes by score and ranks what
    // the user uses above it.
    RecordingUi ui;
    WordPrediction wp(PredictionLearning, &ui);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(utf8(wp.getProposals("ho", 5)), (std::vector<std::string>{"house", "horse", "hotel"}));
    wp.setPreviousWord("the");
    EXPECT_EQ(utf8(wp.getProposals("", 5)), (std::vector<std::string>{"house", "horse", "hotel"}));
    wp.learnWord("hotel");
    EXPECT_EQ(utf8(wp.getProposals("", 5)), (std::vector<std::string>{"hotel", "house", "horse"}));
    EXPECT_EQ(utf8(wp.getProposals("ho", 5)), (std::vector<std::string>{"hotel", "house", "horse"}));
    // The shipped file itself is unchanged.
    EXPECT_EQ(RawDb(f.app("en")).number("SELECT usage_counter FROM words WHERE word='hotel'"), 0);
}

TEST(DictionaryBuilder, AFailedWriteKeepsTheOldFile) {
    Folders f;
    writeDictionary(f.app("en"), "en", {{1, "kept", 1, 1}});
    DictionaryBuilder b("en");
    b.addText("new words");
    wxString error;
    EXPECT_FALSE(b.write(f.root + "/missing-folder/klavo-en.db3", DictionaryBuilder::Options(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(RawDb(f.app("en")).number("SELECT count(*) FROM words"), 1);
}

TEST(DictionaryBuilder, RealCorpusGivesUsefulProposals) {
    const wxString corpus = "/usr/share/dasher/training_english_GB.txt";
    if (!wxFileName::FileExists(corpus)) GTEST_SKIP() << "dasher-data is not installed";
    Folders f;
    wxFFile file(corpus, "rb");
    wxString text;
    ASSERT_TRUE(file.ReadAll(&text, wxConvUTF8));
    DictionaryBuilder b("en");
    b.addText(text);
    ASSERT_TRUE(b.write(f.app("en"), DictionaryBuilder::Options()));
    WordPrediction wp(PredictionLearning);
    EXPECT_EQ(wp.getProposals("th", 3).front(), "the");
    wp.setPreviousWord("of");
    EXPECT_EQ(wp.getProposals("", 3).front(), "the");
}

}  // namespace
