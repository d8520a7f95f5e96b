// Character prediction: the characters that follow the typed prefix, counted
// over the dictionary, the most frequent first.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/prediction/word_prediction.h"
#include "prediction_test_support.h"

using namespace predtest;

namespace {

// Sorts the UTF-8 bytes, so the tests compare which characters were proposed without depending on
// their order; the tests below use it only on ASCII results.
std::string sorted(const wxString& s) {
    std::string u(s.utf8_str());
    std::sort(u.begin(), u.end());
    return u;
}

TEST(CharPrediction, CountsTheCharacterAfterThePrefix) {
    Folders f;
    writeDictionary(f.data("de"), "de",
                    {{1, "haus", 1, 1}, {2, "Hand", 1, 1}, {3, "hat", 1, 1}, {4, "Hose", 1, 1}});
    // This is built after the dictionary is written, so it opens the file the test just created.
    WordPrediction wp(PredictionReadOnly);
    // haus, Hand and hat match (A to Z in any case), Hose does not.
    const wxString& chars = wp.getCharProposals("ha");
    // haus gives u, Hand gives n and hat gives t; sorted, that is "ntu".
    EXPECT_EQ(sorted(chars), "ntu");
    // No character was proposed by more than one word, so every count is 1.
    for (const auto& e : wp.charCounterList()) EXPECT_EQ(e.second, 1);
}

TEST(CharPrediction, MostFrequentFirstAndTheWordItselfLeftOut) {
    Folders f;
    writeDictionary(f.data("en"), "en",
                    {{1, "a", 1, 1},
                     {2, "ab", 1, 1},
                     {3, "Ac", 1, 1},
                     {4, "ack", 1, 1},
                     {5, "ACT", 1, 1},
                     {6, "b", 1, 1},
                     {7, "AD", 1, 1}});
    WordPrediction wp(PredictionReadOnly);
    // "a" itself contributes nothing; c three times, b and d once.
    const wxString chars = wp.getCharProposals("a");
    // Ac, ack and ACT add c three times, ab adds b and AD adds d; b does not start with the
    // prefix.
    ASSERT_EQ(chars.length(), 3u);
    EXPECT_EQ(chars[0], 'c');
    EXPECT_EQ(sorted(chars.Mid(1)), "bd");
    // The first entry of the counter list belongs to the first proposed character, c, with its
    // three words.
    EXPECT_EQ(wp.charCounterList().front().second, 3);
}

TEST(CharPrediction, CapitalsCountAsTheirSmallLetters) {
    Folders f;
    writeDictionary(f.data("de"), "de",
                    {{1, "h\xc3\xa4tte", 1, 1}, {2, "H\xc3\x84USER", 1, 1}, {3, "hier", 1, 1}});
    WordPrediction wp(PredictionReadOnly);
    const wxString chars = wp.getCharProposals("h");
    ASSERT_EQ(chars.length(), 2u);
    // hätte and HÄUSER both give ä after folding to small letters, so its count of 2 puts it
    // before i.
    EXPECT_EQ(chars[0], wxUniChar(0xE4));  // ä, counted twice
    EXPECT_EQ(chars[1], 'i');

    const CharProposalKey key = WordPrediction::charProposalKey(chars[0]);
    EXPECT_EQ(key.label, wxString::FromUTF8("\xc3\xa4"));
    EXPECT_EQ(key.shiftedLabel, wxString::FromUTF8("\xc3\x84"));
    EXPECT_TRUE(key.altGrLabel.empty());
    // The key code is the capital letter's code point, 0xC4 for Ä.
    EXPECT_EQ(key.keyCode, 0xC4);
}

TEST(CharPrediction, LettersBeyondLatin1KeepTheirIdentity) {
    Folders f;
    writeDictionary(f.data("pl"), "pl",
                    {{1,
                      "PA\xc5\x81"
                      "AC",
                      1, 1},
                     {2,
                      "pa\xc5\x82"
                      "ac",
                      1, 1}});
    WordPrediction wp(PredictionReadOnly);
    const wxString chars = wp.getCharProposals("pa");
    // PAŁAC and pałac merge into one proposal, because Ł folds to ł.
    ASSERT_EQ(chars.length(), 1u);
    EXPECT_EQ(chars[0], wxUniChar(0x142));  // ł, not the character one bit away
    EXPECT_EQ(WordPrediction::charProposalKey(chars[0]).shiftedLabel, wxString(wxUniChar(0x141)));
}

TEST(CharPrediction, EmptyPrefixUsesTheSuccessorsOfThePreviousWord) {
    Folders f;
    writeDictionary(
        f.data("en"), "en",
        {{1, "the", 1, 1}, {2, "house", 1, 1}, {3, "horse", 1, 1}, {4, "man", 1, 1}, {5, "cat", 1, 1}},
        {{1, 2, 3, 1}, {1, 3, 1, 1}, {1, 4, 1, 1}});
    WordPrediction wp(PredictionLearning);
    EXPECT_TRUE(wp.getCharProposals("").empty());  // no previous word
    wp.wordCompleted("the");
    const wxString chars = wp.getCharProposals("");
    // The successors of "the" are house, horse and man, so h is counted twice and m once; cat is
    // not linked and adds nothing.
    EXPECT_EQ(chars, "hm");
    wp.setMode(PredictionHidden);
    EXPECT_TRUE(wp.getCharProposals("").empty());
    // Hidden mode proposes nothing, whether or not a prefix is typed.
    EXPECT_TRUE(wp.getCharProposals("h").empty());
}

}  // namespace
