// Proposals, learning, the context and the languages of WordPrediction, on
// real dictionary files.
#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "core/prediction/word_prediction.h"
#include "prediction_test_support.h"

using namespace predtest;

namespace {

using Words = std::vector<std::string>;

// A stepping clock: every learned word gets a later time.
struct StepClock {
    // Each call adds 10 before it returns, so the first learned word is stamped 1000010, the next
    // 1000020, and so on; a time seen in a row therefore shows which learn wrote it.
    long now = 1000000;
    long operator()() { return now += 10; }
};

// The third value of each word is its usage counter: haus 5, Haus 2, Hand 1.
TEST(Proposals, CaseVariantsOfOneWordAreProposedOnce) {
    Folders f;
    writeDictionary(f.data("de"), "de", {{1, "haus", 5, 100}, {2, "Haus", 2, 200}, {3, "Hand", 1, 50}});
    WordPrediction wp(PredictionLearning);
    wp.setSelectionMode(SelectionFrequency);
    // With one slot, the two capitalisations of haus compete as one word, and the lower-case form
    // with usage 5 beats Haus with 2.
    EXPECT_EQ(utf8(wp.getProposals("Ha", 1)), (Words{"haus"}));
    // Five slots hold Hand as well, but Haus still does not appear beside haus.
    EXPECT_EQ(utf8(wp.getProposals("Ha", 5)), (Words{"haus", "Hand"}));
    // The typed word itself (in any capitalisation of A to Z) is no proposal.
    EXPECT_EQ(utf8(wp.getProposals("HAUS", 5)), (Words{}));
    // Without a prefix and without a previous word: nothing.
    EXPECT_TRUE(wp.getProposals("", 5).empty());
}

// "_" and "%" in a typed word are letters like any other, and so is the
// backslash the statements escape them with.
TEST(Proposals, WildcardCharactersInTheTypedWordMatchOnlyThemselves) {
    // Each wildcard word has a plain twin (a_b/axb, 100%/1000, c\d/cxd) with a higher usage, so a
    // prefix that acted as a pattern would pull the twin to the top.
    Folders f;
    writeDictionary(f.data("en"), "en",
                    {{1, "a_b", 1, 10},
                     {2, "axb", 9, 10},
                     {3, "a_bc", 2, 10},
                     {4, "100%", 3, 10},
                     {5, "1000", 8, 10},
                     {6, "100%x", 4, 10},
                     {7, "c\\d", 5, 10},
                     {8, "cxd", 7, 10},
                     {9, "c\\de", 6, 10}},
                    {{1, 4, 1, 10}, {2, 5, 1, 10}});
    struct Case {
        const char* prefix;
        Words words;
        std::string chars;
    } cases[] = {
        {"a_", {"a_bc", "a_b"}, "b"},
        {"a_b", {"a_bc"}, "c"},
        {"100%", {"100%x"}, "x"},
        {"10", {"1000", "100%x", "100%"}, "0"},
        {"c\\", {"c\\de", "c\\d"}, "d"},
        {"%", {}, ""},
        {"_", {}, ""},
    };
    // Both look-up paths must give the same answers.
    for (bool fast : {true, false}) {
        // The fast-path switch is set on the class, not the instance, so it applies to every
        // WordPrediction built afterwards.
        WordPrediction::setFastPaths(fast);
        WordPrediction wp(PredictionReadOnly);
        wp.setSelectionMode(SelectionFrequency);
        for (const Case& c : cases) {
            // Trace for "10": 1000 (usage 8), 100%x (4), then 100% (3); all three continue with
            // '0', so the character proposal is just "0".
            EXPECT_EQ(utf8(wp.getProposals(wxString::FromUTF8(c.prefix), 10)), c.words)
                << c.prefix << " " << fast;
            EXPECT_EQ(wp.getCharProposals(wxString::FromUTF8(c.prefix)).utf8_string(), c.chars) << c.prefix;
        }
        // The previous word is looked up as itself: "a_b" is not "axb".
        wp.setPreviousWord("a_b");
        // The link 1 -> 4 makes "4" the only successor of a_b.
        EXPECT_EQ(wp.getPreviousWordId(), 1);
        EXPECT_EQ(wp.getSuccessorIds(), "4");
        // As a pattern "a%" would match a_b or axb; -1 means no word was found.
        wp.setPreviousWord("a%");
        EXPECT_EQ(wp.getPreviousWordId(), -1);
    }
    // Restored to true so that later tests in the same process do not inherit the plain path.
    WordPrediction::setFastPaths(true);
}

// Rows are id, word, usage, one value that decides SelectionLastUsed (team 900 beats tear 50), and
// one that puts teach (90) before Teal (70) when usage is zero. The typed word "tea" itself is
// never proposed.
TEST(Proposals, SelectionAndSortModesOrderTheWords) {
    Folders f;
    writeDictionary(f.data("en"), "en",
                    {{1, "tea", 3, 100, 0},
                     {2, "team", 1, 900, 0},
                     {3, "tear", 3, 50, 0},
                     {4, "Teal", 0, 0, 70},
                     {5, "teach", 0, 0, 90}});
    struct Case {
        int selection;
        int sort;
        Words expected;
    } cases[] = {
        {SelectionIntelligent, 0, {"tear", "team", "teach", "Teal"}},
        {SelectionFrequency, 0, {"tear", "team", "teach", "Teal"}},
        {SelectionLastUsed, 0, {"team", "tear", "teach", "Teal"}},
        {SelectionAlphabetical, 0, {"teach", "Teal", "team", "tear"}},
        // Alphabetical sorting of the result: by code units, capitals first.
        {SelectionLastUsed, 1, {"Teal", "teach", "team", "tear"}},
    };
    // One instance is reused; each case only changes the two modes before querying.
    WordPrediction wp(PredictionReadOnly);
    for (const Case& c : cases) {
        wp.setSelectionMode(c.selection);
        wp.setSortMode(c.sort);
        EXPECT_EQ(utf8(wp.getProposals("tea", 10)), c.expected) << c.selection << "/" << c.sort;
    }
}

// The pair the -> horse is used 4 times and the -> house once, which orders the successors "3,2".
TEST(Proposals, SuccessorsComeFirstAndTheGeneralQueryFillsUp) {
    Folders f;
    writeDictionary(f.data("en"), "en",
                    {{1, "the", 50, 10},
                     {2, "house", 2, 10},
                     {3, "horse", 1, 10},
                     {4, "hotel", 9, 10},
                     {5, "home", 8, 10},
                     {6, "hour", 7, 10}},
                    {{1, 3, 4, 10}, {1, 2, 1, 10}});
    // Learning mode is used, but nothing here completes a word, so the dictionary is only read.
    WordPrediction wp(PredictionLearning);
    wp.setPreviousWord("the");
    EXPECT_EQ(wp.getPreviousWordId(), 1);
    EXPECT_EQ(wp.getSuccessorIds(), "3,2");
    // N = 3 with two successors: one more word from the general query.
    EXPECT_EQ(utf8(wp.getProposals("ho", 3)), (Words{"horse", "house", "hotel"}));
    // Without a prefix: the successors only.
    EXPECT_EQ(utf8(wp.getProposals("", 3)), (Words{"horse", "house"}));
    // count <= 0: the default of ten.
    EXPECT_EQ(wp.getProposals("ho", 0).size(), 5u);
}

// The word list here is short, so the counts show the query shape rather than any paging.
TEST(Proposals, ARefreshCostsAtMostTwoQueries) {
    Folders f;
    writeDictionary(f.data("en"), "en", {{1, "the", 50, 10}, {2, "house", 2, 10}, {3, "horse", 1, 10}},
                    {{1, 3, 4, 10}});
    // The plain statements: the successor query and the general one.
    WordPrediction::setFastPaths(false);
    {
        // The plain path is used by this instance because setFastPaths(false) was called before it
        // was built.
        WordPrediction wp(PredictionLearning);
        wp.setPreviousWord("the");
        // Created after setPreviousWord, so only the statements of the following getProposals
        // calls are counted.
        StatementTrace trace(wp.database().handle());
        EXPECT_EQ(utf8(wp.getProposals("h", 2)), (Words{"horse", "house"}));
        EXPECT_EQ(trace.statements.size(), 2u);
        trace.statements.clear();
        // With one slot, the successor horse already fills the list and the general query is
        // skipped.
        wp.getProposals("h", 1);  // the successor fills the list
        EXPECT_EQ(trace.statements.size(), 1u);
    }
    // The fast look-ups answer from memory, without a statement, once the
    // words are read.
    WordPrediction::setFastPaths(true);
    // A fresh instance is built so that it picks up the fast setting.
    WordPrediction wp(PredictionLearning);
    // The zero count below holds only once the word list is in memory, hence the wait before
    // tracing.
    wp.waitForWordList();
    wp.setPreviousWord("the");
    StatementTrace trace(wp.database().handle());
    EXPECT_EQ(utf8(wp.getProposals("h", 2)), (Words{"horse", "house"}));
    wp.getCharProposals("h");
    // Neither the proposals nor the character proposals reach the database.
    EXPECT_EQ(trace.statements.size(), 0u);
}

// Essen -> gehen is used once and essen -> kochen twice.
TEST(Proposals, SecondCapitalisationOfThePreviousWordAddsItsSuccessors) {
    Folders f;
    writeDictionary(f.data("de"), "de",
                    {{1, "Essen", 1, 1}, {2, "essen", 1, 1}, {3, "gehen", 1, 1}, {4, "kochen", 1, 1}},
                    {{1, 3, 1, 1}, {2, 4, 2, 1}});
    WordPrediction wp(PredictionLearning);
    // The exact form is matched: essen, not Essen.
    wp.setPreviousWord("essen");
    EXPECT_EQ(wp.getPreviousWordId(), 2);
    // The successors of both capitalisations are listed, ordered by link usage: kochen (2) before
    // gehen (1).
    EXPECT_EQ(wp.getSuccessorIds(), "4,3");
    // Only the successors of the exact word are proposed.
    EXPECT_EQ(utf8(wp.getProposals("", 5)), (Words{"kochen"}));
    // The general query leaves out every listed successor.
    EXPECT_EQ(utf8(wp.getProposals("g", 5)), (Words{}));
}

// The dictionary starts with good at usage 1.
TEST(Learning, LearnWordCountsWordsAndPairsInOneTransaction) {
    Folders f;
    writeDictionary(f.data("en"), "en", {{1, "good", 1, 5}});
    WordPrediction wp(PredictionLearning);
    StepClock clock;
    // std::ref hands over the clock itself, so its advancing count is shared with the test.
    wp.setClock(std::ref(clock));
    // This completion raises good to usage 2 and stamps it 1000010; it also makes good the
    // previous word that the pair below links from.
    wp.wordCompleted("good");
    EXPECT_EQ(wp.getPreviousWordId(), 1);
    {
        StatementTrace trace(wp.database().handle());
        // The first learn of morning stamps 1000020; the second, below, stamps 1000030.
        wp.learnWord("morning");
        ASSERT_GE(trace.statements.size(), 2u);
        EXPECT_EQ(trace.statements.front(), "BEGIN;");
        EXPECT_EQ(trace.statements.back(), "END;");
        // The bound leaves room for the word update or insert and the pair update or insert.
        EXPECT_LE(trace.statements.size(), 6u);  // at most four between BEGIN and END
    }
    wp.learnWord("morning");
    RawDb db(f.data("en"));
    // Score is 0 for both; good keeps the time of its own completion, and morning has the time of
    // the second learn.
    EXPECT_EQ(db.rows("SELECT word, score, usage_counter, last_used FROM words ORDER BY id"),
              (Words{"good|0|2|1000010", "morning|0|2|1000030"}));
    // The pair good -> morning was learned twice and carries the time of the last learn.
    EXPECT_EQ(db.rows("SELECT * FROM links"), (Words{"1|2|0|1000030|2"}));
    // learnWord leaves the context alone.
    EXPECT_EQ(wp.getPreviousWord(), "good");
}

// Only the seed word is there at first, so any row with id above 1 is a learned word.
TEST(Learning, WordsThatAreNeverLearned) {
    Folders f;
    writeDictionary(f.data("en"), "en", {{1, "seed", 1, 1}});
    WordPrediction wp(PredictionLearning);
    // These have no letters, or a run of four or more of one character (aaaa, zzzzz, hmmmmm, and
    // the four dots of xx....).
    for (const char* w : {"...", "--", "-.-", "!/", " ", "aaaa", "zzzzz", "xx....", "hmmmmm"})
        wp.learnWord(wxString::FromUTF8(w));
    // Three of one character (aaa, zzz, www) is still learned, as are the one-letter words English
    // allows.
    for (const char* w : {"aaa", "zzz", "I", "a", "www"}) wp.learnWord(wxString::FromUTF8(w));
    RawDb db(f.data("en"));
    EXPECT_EQ(db.rows("SELECT word FROM words WHERE id>1 ORDER BY id"),
              (Words{"aaa", "zzz", "I", "a", "www"}));
}

// The test calls the class directly, with no instance and no dictionary.
TEST(Learning, LearnableWordsDependOnTheLanguage) {
    struct Case {
        const char* language;
        const char* word;
        bool learnable;
    } cases[] = {
        {"en", "a", true},         {"en", "I", true},  {"en", "A", true},  {"en", "i", true},
        {"en", "x", false},        {"de", "a", false}, {"de", "I", false}, {"de", "ja", true},
        {"fr", "x", true},         {"fr", "y", true},  {"it", "e", true},  {"en", "", false},
        {"de", "\xc3\xa4h", true},
    };
    // The check is case-blind for English a and I, rejects every one-letter word in German, and
    // accepts "äh" as a two-letter word.
    for (const Case& c : cases)
        EXPECT_EQ(WordPrediction::isLearnableWord(wxString::FromUTF8(c.word), c.language), c.learnable)
            << c.language << " " << c.word;
}

TEST(Learning, OneLetterWordsAreCountedOnlyWhereLearnable) {
    struct Case {
        const char* language;
        Words learned;
    } cases[] = {{"en", {"a", "I"}}, {"de", {}}, {"fr", {"a", "I", "x"}}};
    for (const Case& c : cases) {
        // A fresh folder per case, so each language is the only dictionary found.
        Folders f;
        writeDictionary(f.data(c.language), c.language, {{1, "seed", 1, 1}});
        WordPrediction wp(PredictionLearning);
        // The only dictionary present is the one chosen, which makes the learn rules of that
        // language apply.
        ASSERT_EQ(wp.getDictionaryLanguage(), c.language);
        for (const char* w : {"a", "I", "x"}) wp.learnWord(w);
        EXPECT_EQ(RawDb(f.data(c.language), c.language).rows("SELECT word FROM words WHERE id>1 ORDER BY id"),
                  c.learned)
            << c.language;
    }
}

// The words carry quote and percent characters.
TEST(Learning, QuotesAndPercentSignsAreStoredAndFoundExactly) {
    Folders f;
    writeDictionary(f.data("en"), "en", {{1, "seed", 1, 1}});
    WordPrediction wp(PredictionLearning);
    // Each word must come back byte for byte, and the table must survive.
    const char* tricky[] = {"it's", "50%", "'; DROP TABLE words; --", "100%%", "a'b'c", "%q", "%s%d"};
    // The second completion of each word counts it again and links it to itself.
    for (const char* w : tricky) {
        wp.wordCompleted(w);
        wp.wordCompleted(w);
    }
    RawDb db(f.data("en"));
    for (const char* w : tricky)
        EXPECT_EQ(db.rows("SELECT usage_counter FROM words WHERE word=" + sq(w)), (Words{"2"})) << w;
    // Seven tricky words plus the seed.
    EXPECT_EQ(db.number("SELECT count(*) FROM words"), 8);
    // Each word linked to itself (second use) and to the next word.
    EXPECT_EQ(db.number("SELECT count(*) FROM links"), 13);
    EXPECT_EQ(utf8(wp.getProposals("it", 5)), (Words{"it's"}));
    EXPECT_EQ(utf8(wp.getProposals("a'", 5)), (Words{"a'b'c"}));
}

// The starting dictionary holds house alone.
TEST(Learning, ModesDecideWhatHappens) {
    Folders f;
    writeDictionary(f.data("en"), "en", {{1, "house", 1, 1}});
    // Read-only: the completed word becomes the context but is not stored, so only house is
    // proposed for "ho".
    WordPrediction wp(PredictionReadOnly);
    wp.wordCompleted("hotel");
    EXPECT_EQ(wp.getPreviousWord(), "hotel");
    EXPECT_EQ(utf8(wp.getProposals("ho", 5)), (Words{"house"}));
    wp.setMode(PredictionHidden);
    // Hidden mode also yields no proposals and no character proposals.
    EXPECT_EQ(wp.getPreviousWord(), "");  // a mode change clears the context
    EXPECT_TRUE(wp.getProposals("ho", 5).empty());
    EXPECT_TRUE(wp.getCharProposals("ho").empty());
    wp.setMode(PredictionLearning);
    // Only now is hotel written, making two words.
    wp.wordCompleted("hotel");
    EXPECT_EQ(RawDb(f.data("en")).number("SELECT count(*) FROM words"), 2);
}

// A single pair, good -> day, is stored.
TEST(Context, TakingThePreviousWordClearsIt) {
    Folders f;
    writeDictionary(f.data("en"), "en", {{1, "good", 1, 1}, {2, "day", 1, 1}}, {{1, 2, 1, 1}});
    WordPrediction wp(PredictionLearning);
    wp.setPreviousWord("good");
    EXPECT_EQ(wp.getSuccessorIds(), "2");
    // Taking returns the word and clears the id and the successors with it.
    EXPECT_EQ(wp.takePreviousWord(), "good");
    EXPECT_EQ(wp.getPreviousWordId(), -1);
    EXPECT_EQ(wp.getSuccessorIds(), "");
    // A second take finds nothing, and with neither a prefix nor a context there are no proposals.
    EXPECT_EQ(wp.takePreviousWord(), "");
    EXPECT_TRUE(wp.getProposals("", 5).empty());
}

// Both dictionaries hold day and dog with the same usages, but their first words differ.
TEST(Context, ALanguageSwitchClearsTheContext) {
    Folders f;
    writeDictionary(f.data("en"), "en", {{1, "good", 1, 1}, {2, "day", 1, 1}, {3, "dog", 9, 1}},
                    {{1, 2, 1, 1}});
    writeDictionary(f.data("de"), "de", {{1, "gut", 1, 1}, {2, "day", 1, 1}, {3, "dog", 9, 1}},
                    {{1, 2, 1, 1}});
    WordPrediction wp(PredictionLearning);
    wp.setDictionaryLanguage("en");
    wp.wordCompleted("good");
    // day leads because it is the successor of good, even though dog's usage is 9.
    EXPECT_EQ(utf8(wp.getProposals("d", 5)), (Words{"day", "dog"}));
    wp.setDictionaryLanguage("de");
    EXPECT_EQ(wp.getPreviousWord(), "");
    EXPECT_EQ(wp.getSuccessorIds(), "");
    // German has no context, so the usage decides: dog (9) before day (1).
    EXPECT_EQ(utf8(wp.getProposals("d", 5)), (Words{"dog", "day"}));
}

// Only French and German dictionaries exist, in the app folder.
TEST(Languages, ChoiceFallsBackToTheSystemLanguageThenTheFirst) {
    Folders f;
    writeDictionary(f.app("fr"), "fr", {{1, "maison", 1, 1}});
    writeDictionary(f.app("de"), "de", {{1, "Haus", 1, 1}});
    // The system locale de_CH gives its language de.
    setSystemLocaleOverride("de_CH");
    WordPrediction wp(PredictionReadOnly);
    EXPECT_EQ(wp.getDictionaryLanguage(), "de");  // nothing stored: the system's language
    // The collation keeps the full locale, region included.
    EXPECT_EQ(wp.collationLocale(), "de_CH");
    // An unknown code falls back to the system's language.
    wp.setDictionaryLanguage("xx");
    EXPECT_EQ(wp.getDictionaryLanguage(), "de");
    setSystemLocaleOverride("it_IT");
    // Italian has no dictionary either, so the first available language is taken.
    wp.setDictionaryLanguage("xx");
    EXPECT_EQ(wp.getDictionaryLanguage(), wp.getAvailableLanguages().front());
    // By index, wrapping around at both ends.
    const int n = static_cast<int>(wp.getAvailableLanguages().size());
    ASSERT_EQ(n, 2);
    // With n = 2, index -1 wraps to 1.
    wp.setDictionaryLanguageByIndex(-1);
    EXPECT_EQ(wp.getLanguageIndex(), 1);
    EXPECT_EQ(wp.getDictionaryLanguage(), wp.getAvailableLanguages()[1]);
    // Index 2 wraps to 0.
    wp.setDictionaryLanguageByIndex(2);
    EXPECT_EQ(wp.getLanguageIndex(), 0);
    EXPECT_EQ(wp.getDictionaryLanguage(), wp.getAvailableLanguages()[0]);
}

// Three dictionaries exist, and the settings are written before the instance reads them.
TEST(Languages, QuickSwitchListAndConfiguration) {
    Folders f;
    for (const char* code : {"de", "en", "fr"}) writeDictionary(f.data(code), code, {{1, "w1", 1, 1}});
    // The ini file lives in the test's own data folder.
    const wxString ini = f.dataDir + "Klavo.ini";
    {
        ConfigStore store("Klavo", "Norvex", ini);
        // The numeric form is read as German.
        store.config()->Write("/dblanguage", "1");  // stored by older versions: German
        store.config()->Write("/prediction_mode", 2L);
        store.config()->Write("/prediction_sort", 1L);
        // Extra spaces are dropped and the written order fr, de is kept.
        store.config()->Write("/fastswitchlanguages", " fr  de ");
        WordPrediction wp(PredictionLearning);
        EXPECT_EQ(wp.getDictionaryLanguage(), "de");
        EXPECT_EQ(wp.getSelectionMode(), 2);
        EXPECT_EQ(wp.getSortMode(), 1);
        EXPECT_EQ(utf8(wp.getFastSwitchLanguages()), (Words{"fr", "de"}));
        EXPECT_TRUE(wp.isFastSwitchLanguage());
        EXPECT_FALSE(wp.isFastSwitchLanguage("en"));

        // From de, the last entry, the switch goes back to the first entry.
        wp.nextFastSwitchLanguage();
        EXPECT_EQ(wp.getDictionaryLanguage(), "fr");  // de is the last entry: back to the first
        wp.nextFastSwitchLanguage();
        EXPECT_EQ(wp.getDictionaryLanguage(), "de");

        // Adding English sorts the list.
        int en = -1;
        for (size_t i = 0; i < wp.getAvailableLanguages().size(); ++i)
            if (wp.getAvailableLanguages()[i] == "en") en = static_cast<int>(i);
        // The flag takes an index into the available languages, so English's index is searched for
        // first.
        wp.setFastSwitchLanguage(en, true);
        EXPECT_EQ(utf8(wp.getFastSwitchLanguages()), (Words{"de", "en", "fr"}));
        wp.setFastSwitchLanguage(99, false);  // outside the list: nothing
        EXPECT_EQ(wp.getFastSwitchLanguages().size(), 3u);
        // In the sorted list de en fr, the entry after de is en.
        wp.nextFastSwitchLanguage();
        EXPECT_EQ(wp.getDictionaryLanguage(), "en");
        ASSERT_TRUE(wp.writeNow());
        // The language is written back as a code, not as the old number.
        EXPECT_EQ(readText(store.config(), "/dblanguage", ""), "en");
        // The quick switch list is written joined by single spaces.
        EXPECT_EQ(readText(store.config(), "/fastswitchlanguages", ""), "de en fr");
        EXPECT_EQ(readNumber(store.config(), "/prediction_mode", -1), 2);
        EXPECT_EQ(readNumber(store.config(), "/prediction_sort", -1), 1);
    }
}

// A fresh folder per case and PredictionOff are used.
TEST(Languages, DefaultQuickSwitchListIsTheSystemLanguageAndEnglish) {
    struct Case {
        const char* system;
        Words expected;
    } cases[] = {{"de_DE", {"de", "en"}}, {"en_GB", {"en"}}};
    for (const Case& c : cases) {
        Folders f;
        setSystemLocaleOverride(c.system);
        WordPrediction wp(PredictionOff);
        EXPECT_EQ(utf8(wp.getFastSwitchLanguages()), c.expected) << c.system;
    }
}

// The list names it, but only an English dictionary is written.
TEST(Languages, QuickSwitchToAVanishedDictionaryFallsBack) {
    Folders f;
    writeDictionary(f.data("en"), "en", {{1, "w1", 1, 1}});
    ConfigStore store("Klavo", "Norvex", f.dataDir + "Klavo.ini");
    store.config()->Write("/fastswitchlanguages", "en it");
    store.config()->Write("/dblanguage", "en");
    WordPrediction wp(PredictionLearning);
    // Switching to a language without a dictionary leaves the current language in place.
    wp.nextFastSwitchLanguage();  // "it" has no dictionary
    EXPECT_EQ(wp.getDictionaryLanguage(), "en");
}

}  // namespace
