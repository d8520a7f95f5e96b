// The better proposals of WordPrediction ("/prediction_better"): each rule on
// a small dictionary, and the plain proposals left as they are when the mode
// is off.
#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <future>
#include <memory>

#include "core/config/config_store.h"
#include "core/prediction/word_prediction.h"
#include "prediction_test_support.h"

using namespace predtest;

namespace {

using Words = std::vector<std::string>;

struct StepClock {
    long now = 1000000;
    long operator()() { return now += 10; }
};

std::unique_ptr<WordPrediction> better(const wxString& language, bool on = true) {
    auto wp = std::make_unique<WordPrediction>(PredictionLearning);
    wp->setClock(StepClock());
    wp->setDictionaryLanguage(language);
    wp->setBetterProposals(on);
    return wp;
}

// The words learned one after the other; "." ends a sentence.
void learnAll(WordPrediction& wp, const Words& words) {
    for (const std::string& w : words) {
        if (w == ".")
            wp.sentenceEnded();
        else
            wp.wordCompleted(wxString::FromUTF8(w));
    }
}

// Where the words that followed the previous word run out, and before the
// first letter of a sentence, the free keys show the most used words.
TEST(BetterProposals, FreeKeysAreFilledWithFrequentWords) {
    Folders f;
    writeDictionary(
        f.data("en"), "en",
        {{1, "the", 100, 10}, {2, "of", 50, 10}, {3, "and", 40, 10}, {4, "cat", 5, 10}, {5, "sat", 3, 10}},
        {{4, 5, 2, 10}});
    struct Case {
        const char* previous;
        Words plain;
        Words better;
    } cases[] = {
        {"", {}, {"the", "of", "and"}},
        {"cat", {"sat"}, {"sat", "the", "of"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previous);
        auto wp = better("en", false);
        for (bool on : {false, true}) {
            wp->setBetterProposals(on);
            if (*c.previous) wp->setPreviousWord(c.previous);
            EXPECT_EQ(utf8(wp->getProposals("", 3)), on ? c.better : c.plain);
        }
    }
}

// A word used very often comes before words seen once each after the
// previous word, when many different words followed it; a successor seen
// often still comes first.
TEST(BetterProposals, FrequentWordsOutrankRareSuccessors) {
    Folders f;
    std::vector<WordRow> words = {{1, "of", 50, 10}, {2, "the", 100, 10}, {3, "course", 1, 10}};
    std::vector<LinkRow> links = {{1, 3, 6, 10}};
    for (int i = 0; i < 8; ++i) {
        words.push_back({10 + i, "rare" + std::to_string(i), 1, 10});
        links.push_back({1, 10 + i, 1, 10});
    }
    writeDictionary(f.data("en"), "en", words, links);
    auto wp = better("en", false);
    wp->setPreviousWord("of");
    const Words plain = utf8(wp->getProposals("", 3));
    EXPECT_EQ(plain[0], "course");
    EXPECT_EQ(plain[1].substr(0, 4), "rare");
    wp->setBetterProposals(true);
    wp->setPreviousWord("of");
    EXPECT_EQ(utf8(wp->getProposals("", 2)), (Words{"course", "the"}));
}

// Words shown for the word being typed and passed over are not offered again
// while it grows; a shorter prefix (Backspace) or a new word brings them back.
TEST(BetterProposals, PassedOverWordsAreNotOfferedAgain) {
    Folders f;
    writeDictionary(f.data("en"), "en",
                    {{1, "the", 100, 10},
                     {2, "them", 50, 10},
                     {3, "then", 40, 10},
                     {4, "there", 30, 10},
                     {5, "these", 20, 10},
                     {6, "thin", 10, 10}});
    auto wp = better("en");
    struct Step {
        const char* prefix;
        Words shown;
    } steps[] = {
        {"t", {"the", "them"}},    {"t", {"the", "them"}},  // the same keys filled again: nothing passed over
        {"th", {"then", "there"}}, {"the", {"these"}},      // the typed word itself is never proposed
        {"th", {"the", "them"}},   {"thi", {"thin"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.prefix);
        EXPECT_EQ(utf8(wp->getProposals(s.prefix, 2)), s.shown);
    }
    EXPECT_EQ(wp->better().passedOver().size(), 2u);
    wp->setPreviousWord("thin");
    EXPECT_TRUE(wp->better().passedOver().empty());
    EXPECT_EQ(utf8(wp->getProposals("t", 2)), (Words{"the", "them"}));
}

// The two words before count: what followed them comes first, although the
// previous word alone was followed more often by another word.  The triples
// are learned into the dictionary file.
TEST(BetterProposals, TheTwoWordsBeforeChooseTheProposal) {
    Folders f;
    writeDictionary(f.data("en"), "en", {});
    {
        auto wp = better("en");
        learnAll(*wp, {"in", "the", "end", "in", "the", "end", "at", "the", "start", "at", "the", "start",
                       "at", "the", "start", "by", "the", "start"});
        for (bool on : {true, false}) {
            SCOPED_TRACE(on);
            wp->setBetterProposals(on);
            wp->setPreviousWord("in");
            wp->setPreviousWord("the");
            EXPECT_EQ(utf8(wp->getProposals("", 1)), (Words{on ? "end" : "start"}));
        }
    }
    RawDb db(f.data("en"));
    EXPECT_EQ(
        db.rows("SELECT a.word, b.word, c.word, t.usage_counter FROM triples t, words a, words b, words c "
                "WHERE a.id=t.first_id AND b.id=t.left_id AND c.id=t.right_id AND b.word='the' ORDER BY "
                "a.word"),
        (std::vector<std::string>{"at|the|start|3", "by|the|start|1", "in|the|end|2"}));
}

// With three words before seen together, they choose the proposal over
// what the last two words were followed by more often; the sentence's start
// is one of the three for its third word.
TEST(BetterProposals, TheThreeWordsBeforeChooseTheProposal) {
    Folders f;
    writeDictionary(f.data("en"), "en", {});
    {
        auto wp = better("en");
        learnAll(*wp, {".", "go", "to", "bed", ".", "go", "to", "bed", ".", "walk", "to", "work", ".",
                       "we", "walk", "to", "work", ".", "you", "walk", "to", "work", ".", "i", "walk", "to",
                       "bed", ".", "i", "walk", "to", "bed", "."});
        struct Case {
            bool on;
            Words context;
            const char* first;
        } cases[] = {{true, {"i", "walk", "to"}, "bed"},  {true, {"we", "walk", "to"}, "work"},
                     {true, {".", "go", "to"}, "bed"},    {true, {"he", "walk", "to"}, "work"},
                     {false, {"i", "walk", "to"}, "bed"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.on << c.context.front());
            wp->setBetterProposals(c.on);
            for (const std::string& w : c.context) {
                if (w == ".")
                    wp->sentenceEnded();
                else
                    wp->setPreviousWord(wxString::FromUTF8(w));
            }
            EXPECT_EQ(utf8(wp->getProposals("", 1)), (Words{c.first}));
        }
    }
    EXPECT_EQ(RawDb(f.data("en")).rows(
                  "SELECT ifnull(a.word, q.first_id), b.word, c.word, d.word, q.usage_counter FROM quadruples q "
                  "LEFT JOIN words a ON a.id=q.first_id, words b, words c, words d WHERE b.id=q.second_id AND "
                  "c.id=q.left_id AND d.id=q.right_id AND c.word='to' ORDER BY 1, 2, 4"),
              (std::vector<std::string>{"0|go|to|bed|2", "0|walk|to|work|1", "i|walk|to|bed|2",
                                        "we|walk|to|work|1", "you|walk|to|work|1"}));
}

// With the mode on, a word of one character is learned in every language
// ("g" after a number in German, which learns no such word otherwise): it is
// proposed, and the word after it has it as its context.
TEST(BetterProposals, OneCharacterWordsAreLearnedAndAreAContext) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        Folders f;
        writeDictionary(f.data("de"), "de", {});
        auto wp = better("de", on);
        learnAll(*wp, {"500", "g", "mehl", ".", "200", "g", "zucker", ".", "100", "g", "mehl", ".", "500"});
        EXPECT_EQ(utf8(wp->getProposals("", 1)), on ? Words{"g"} : Words{});
        learnAll(*wp, {"g"});
        EXPECT_EQ(utf8(wp->getProposals("", 1)), on ? Words{"mehl"} : Words{});
        EXPECT_EQ(RawDb(f.data("de")).rows("SELECT word, usage_counter FROM words WHERE length(word)=1"),
                  on ? std::vector<std::string>{"g|4"} : std::vector<std::string>{});
    }
}

// Of two words used as often, the one used more lately comes first: recent
// use counts, the latest the most.
TEST(BetterProposals, TheWordUsedLatelyComesFirst) {
    Folders f;
    writeDictionary(f.data("en"), "en", {{1, "alpha", 5, 10}, {2, "alps", 5, 10}});
    auto wp = better("en");
    learnAll(*wp, {"alpha", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
                   "eleven", "twelve", "alps", "thirteen", "fourteen"});
    EXPECT_EQ(utf8(wp->getProposals("al", 2)), (Words{"alps", "alpha"}));
    learnAll(*wp, {"alpha"});
    EXPECT_EQ(utf8(wp->getProposals("al", 2)), (Words{"alpha", "alps"}));
}

// After a sentence end the words that began sentences come first, not those
// that followed the last word inside sentences; the plain proposals keep the
// last word as their context.  The starts are rows of "triples" with the id
// 0 for the start, kept when the dictionary is opened again.
TEST(BetterProposals, ASentenceStartIsItsOwnContext) {
    Folders f;
    writeDictionary(f.data("en"), "en", {});
    {
        auto wp = better("en");
        learnAll(*wp, {".", "once", "upon", "stop", ".", "once", "more", "stop", ".", "we",   "stop",
                       "zebra", "stop", "zebra", "stop", "zebra", "here", "."});
        struct Case {
            bool on;
            bool sentenceEnd;
            const char* first;
        } cases[] = {{true, true, "once"}, {true, false, "zebra"}, {false, true, "zebra"}, {false, false, "zebra"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.on << c.sentenceEnd);
            wp->setBetterProposals(c.on);
            wp->setPreviousWord("stop");
            if (c.sentenceEnd) wp->sentenceEnded();
            EXPECT_EQ(utf8(wp->getProposals("", 1)), (Words{c.first}));
        }
    }
    const char* starts =
        "SELECT t.first_id, ifnull(b.word, t.left_id), c.word, t.usage_counter FROM triples t LEFT JOIN words b "
        "ON b.id=t.left_id, words c WHERE c.id=t.right_id AND t.first_id=0 ORDER BY 2, 3";
    const std::vector<std::string> expected = {"0|0|once|2", "0|0|we|1", "0|once|more|1", "0|once|upon|1",
                                               "0|we|stop|1"};
    EXPECT_EQ(RawDb(f.data("en")).rows(starts), expected);
    {
        auto wp = better("en");
        wp->getProposals("o", 3);
    }
    EXPECT_EQ(RawDb(f.data("en")).rows(starts), expected);
}

// A word's use counts for less when it always followed the same word: after
// another context, a word that followed many different words comes first,
// though used less often.
TEST(BetterProposals, AWordThatFollowedOneWordOnlyComesAfterOnesThatFollowedMany) {
    Folders f;
    writeDictionary(f.data("en"), "en", {});
    {
        auto wp = better("en");
        learnAll(*wp, {"san", "francisco", "san", "francisco", "san", "francisco", "san", "francisco", "san",
                       "francisco", "san", "francisco", "ann", "franklin", "bob", "franklin", "cid", "franklin",
                       "don", "franklin"});
    }
    // A new session: nothing recent.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        auto wp = better("en", on);
        EXPECT_EQ(utf8(wp->getProposals("fra", 2)),
                  on ? (Words{"franklin", "francisco"}) : (Words{"francisco", "franklin"}));
    }
    // The counts follow learning: a pair used again adds nothing, a new pair
    // or a use after no word adds one, as counting them afresh finds.
    std::vector<int> kept;
    {
        auto wp = better("en");
        wp->getProposals("", 1);
        learnAll(*wp, {"san", "francisco", "eve", "francisco", "ann", "franklin"});
        wp->resetContext();
        learnAll(*wp, {"francisco", "ann"});
        for (const char* w : {"francisco", "franklin", "san", "eve", "ann"})
            kept.push_back(wp->better().followed(RawDb(f.data("en")).number(
                std::string("SELECT id FROM words WHERE word='") + w + "'")));
    }
    auto wp = better("en");
    wp->getProposals("", 1);
    std::vector<int> afresh;
    for (const char* w : {"francisco", "franklin", "san", "eve", "ann"})
        afresh.push_back(
            wp->better().followed(RawDb(f.data("en")).number(std::string("SELECT id FROM words WHERE word='") +
                                                             w + "'")));
    // francisco: after san and eve, and once after no word; san: after
    // francisco, and twice after no word.
    EXPECT_EQ(kept, (std::vector<int>{3, 4, 3, 1, 1}));
    EXPECT_EQ(afresh, kept);
}

// With the mode on at the opening, the words each word followed are counted
// on the thread that reads the word list, not at the first key press; with
// the mode switched on later, at its first proposals.
TEST(BetterProposals, TheWordsFollowedAreCountedBesideTheWordList) {
    Folders f;
    writeDictionary(f.data("en"), "en", {});
    {
        auto wp = better("en");
        learnAll(*wp, {"san", "francisco", "san", "francisco", "san", "francisco", "san", "francisco", "ann",
                       "franklin", "bob", "franklin", "cid", "franklin"});
    }
    const long franklin = RawDb(f.data("en")).number("SELECT id FROM words WHERE word='franklin'");
    {
        ConfigStore store("Klavo", "Norvex", f.dataDir + "Klavo.ini");
        store.config()->Write("/prediction_better", 1L);
        std::promise<void> reading;
        WordPrediction::setWordReadingGate(reading.get_future().share());
        auto wp = std::make_unique<WordPrediction>(PredictionLearning);
        WordPrediction::setWordReadingGate({});
        ASSERT_TRUE(wp->betterProposals());
        EXPECT_EQ(utf8(wp->getProposals("fra", 2)), (Words{"francisco", "franklin"}));
        EXPECT_EQ(wp->better().followed(franklin), -1);
        reading.set_value();
        wp->waitForWordList();
        EXPECT_EQ(utf8(wp->getProposals("fra", 2)), (Words{"franklin", "francisco"}));
        EXPECT_EQ(wp->better().followed(franklin), 3);
    }
    auto wp = better("en", false);
    wp->waitForWordList();
    wp->setBetterProposals(true);
    EXPECT_EQ(wp->better().followed(franklin), -1);
    wp->getProposals("fra", 2);
    EXPECT_EQ(wp->better().followed(franklin), 3);
}

// With the words in memory the better proposals are those of the statements
// over the tables, step by step through contexts, sentence starts, passed
// over words and recent use, and without a single LIKE statement.
TEST(BetterProposals, WordsInMemoryGiveTheProposalsOfTheStatements) {
    const Words text = {".",    "the",  "cat", "sat", "on",   "the", "mat",  ".",    "the", "dog",  "sat",
                        "on",   "the",  "cat", ".",   "then", "the", "cat",  "ran",  "to",  "the",  "mat",
                        "and",  "the",  "dog", "ran", "to",   "them", ".",   "they", "sat", "there", "."};
    struct Ask {
        Words context;
        const char* typed;
    } asks[] = {{{"."}, "th"},        {{"the"}, "ca"},  {{"on", "the"}, "ma"}, {{"."}, ""},
                {{"the", "cat"}, "s"}, {{"sat"}, "ton"}, {{"."}, "ther"},      {{"the", "dog"}, ""},
                {{"sat", "on", "the"}, "c"}, {{"ran", "to", "the"}, ""},
                // Words far down the list before the first letter climb it.
                {{"word59", "word59", "word59", "word59"}, ""}, {{"word58", "word58", "word58", "word58"}, ""},
                {{"new", "new", "new", "new", "new", "new", "new"}, ""}};
    std::vector<std::vector<Words>> got(2);
    int likes = -1;
    for (bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory);
        WordPrediction::setFastPaths(inMemory);
        Folders f;
        // More words than the proposals before the first letter list.
        std::vector<WordRow> rows = {{1, "there", 4, 10}, {2, "these", 2, 10}, {3, "tone", 1, 10}};
        for (int i = 0; i < 60; ++i) rows.push_back({10 + i, "word" + std::to_string(i), 1 + i % 3, 10});
        writeDictionary(f.data("en"), "en", rows);
        auto wp = better("en");
        wp->waitForWordList();
        learnAll(*wp, text);
        LikeCounter counter;
        sqlite3_trace_v2(wp->database().handle(), SQLITE_TRACE_STMT, &LikeCounter::hook, &counter);
        for (const Ask& a : asks) {
            learnAll(*wp, a.context);
            const wxString typed(a.typed);
            for (size_t n = 0; n <= typed.length(); ++n) got[inMemory].push_back(utf8(wp->getProposals(typed.Left(n), 4)));
        }
        sqlite3_trace_v2(wp->database().handle(), 0, nullptr, nullptr);
        if (inMemory) likes = counter.count;
    }
    WordPrediction::setFastPaths(true);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(likes, 0);
}

// The tables of triples and quadruples exist only once the mode was used;
// rows of words deleted meanwhile are removed when the dictionary is opened
// again: found beside the word list when the mode is on at the opening, at
// its first proposals when it is switched on later.
TEST(BetterProposals, ContextTablesAreMadeWhenUsedAndLoseRowsOfDeletedWords) {
    for (bool onAtOpening : {true, false}) {
        SCOPED_TRACE(onAtOpening);
        Folders f;
        writeDictionary(f.data("en"), "en",
                        {{1, "a1", 1, 10}, {2, "b2", 1, 10}, {3, "c3", 1, 10}, {4, "d4", 1, 10}});
        {
            auto wp = better("en", false);
            learnAll(*wp, {"a1", "b2", "c3", "d4"});
        }
        EXPECT_EQ(RawDb(f.data("en")).number(
                      "SELECT count(*) FROM sqlite_master WHERE name IN ('triples', 'quadruples')"),
                  0);
        {
            auto wp = better("en");
            learnAll(*wp, {"a1", "b2", "c3", "d4"});
        }
        {
            RawDb db(f.data("en"));
            EXPECT_EQ(db.number("SELECT count(*) FROM triples"), 2);
            EXPECT_EQ(db.number("SELECT count(*) FROM quadruples"), 1);
            db.exec("DELETE FROM words WHERE word='d4'");
        }
        {
            ConfigStore store("Klavo", "Norvex", f.dataDir + "Klavo.ini");
            store.config()->Write("/prediction_better", onAtOpening ? 1L : 0L);
            auto wp = std::make_unique<WordPrediction>(PredictionLearning);
            wp->waitForWordList();
            // Counted beside the word list, or not yet.
            EXPECT_EQ(wp->better().followed(1), onAtOpening ? 3 : -1);
            wp->setBetterProposals(true);
            wp->getProposals("a", 3);
        }
        RawDb db(f.data("en"));
        EXPECT_EQ(db.rows("SELECT first_id, left_id, right_id FROM triples"), (std::vector<std::string>{"1|2|3"}));
        EXPECT_EQ(db.number("SELECT count(*) FROM quadruples"), 0);
    }
}

// Learning with the mode on changes words and links exactly as without it,
// and switched off the proposals are the plain ones again.
TEST(BetterProposals, PlainProposalsAndLearningStayTheSame) {
    const Words text = {"the", "cat", "sat", "on",   "the", "mat", ".",  "and", "the", "cat",  "ran", "to",
                        "the", "mat", ".",   "then", "the", "dog", "sat", "on",  "them", "the", "cat", "sat",
                        "there"};
    struct Ask {
        const char* previous;
        const char* prefix;
    } asks[] = {{"", ""}, {"", "t"}, {"the", ""}, {"the", "c"}, {"sat", "o"}, {"on", "th"}, {"cat", ""}};
    std::vector<std::vector<std::string>> dumps;
    std::vector<std::vector<Words>> proposals;
    for (bool on : {false, true}) {
        Folders f;
        writeDictionary(f.data("en"), "en", {{1, "there", 4, 10}, {2, "these", 2, 10}});
        {
            auto wp = better("en", on);
            learnAll(*wp, text);
            wp->setBetterProposals(false);
            std::vector<Words> got;
            for (const Ask& a : asks) {
                wp->resetContext();
                if (*a.previous) wp->setPreviousWord(a.previous);
                got.push_back(utf8(wp->getProposals(a.prefix, 3)));
                wp->getCharProposals(a.prefix);
            }
            proposals.push_back(got);
        }
        RawDb db(f.data("en"));
        std::vector<std::string> dump =
            db.rows("SELECT id, word, score, last_used, usage_counter FROM words");
        for (const std::string& row : db.rows("SELECT * FROM links ORDER BY left_id, right_id"))
            dump.push_back(row);
        dumps.push_back(dump);
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_EQ(proposals[0], proposals[1]);
}

// "/prediction_better": off unless stored as exactly 1, written back with
// the other keys of the prediction.
TEST(BetterProposals, StoredInTheConfiguration) {
    struct Case {
        const char* stored;
        bool on;
    } cases[] = {{nullptr, false}, {"1", true}, {"0", false}, {"2", false}, {"yes", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        Folders f;
        writeDictionary(f.data("en"), "en", {{1, "w1", 1, 1}});
        ConfigStore store("Klavo", "Norvex", f.dataDir + "Klavo.ini");
        if (c.stored) store.config()->Write("/prediction_better", c.stored);
        WordPrediction wp(PredictionLearning);
        EXPECT_EQ(wp.betterProposals(), c.on);
        wp.setBetterProposals(!c.on);
        ASSERT_TRUE(wp.writeNow());
        EXPECT_EQ(readNumber(store.config(), "/prediction_better", -1), c.on ? 0 : 1);
    }
}

}  // namespace
