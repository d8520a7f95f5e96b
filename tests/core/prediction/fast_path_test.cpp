// The faster forms of the dictionary work (the ordered link index and the
// character counting in SQL) give exactly what the plain statements give:
// two copies of one dictionary, one opened with and one without them, answer
// every question the same, also after learning.
#include <gtest/gtest.h>
#include <wx/tokenzr.h>

#include <cstring>
#include <future>
#include <random>
#include <set>

#include "core/prediction/word_prediction.h"
#include "prediction_test_support.h"

using namespace predtest;

namespace {

// Each call adds 7 to a fixed start. With one clock per instance, both instances see identical
// timestamps, so learning writes equal last_used values.
struct StepClock {
    long now = 2000000;
    long operator()() { return now += 7; }
};

// A multiset ignores the order of the ids but still counts repeats. A token that does not parse
// adds 0, since v starts at 0.
std::multiset<long> idSet(const wxString& ids) {
    std::multiset<long> r;
    wxStringTokenizer tok(ids, ",");
    while (tok.HasMoreTokens()) {
        long v = 0;
        tok.GetNextToken().ToLong(&v);
        r.insert(v);
    }
    return r;
}

// Builds one random dictionary in two copies. plain opens the first with the fast paths off from
// the normal data folder; fast opens the second with them on from a separate folder.
class FastPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixed seed gives the same words and links on every run.
        std::mt19937 rng(4242);
        // The stems mix cases, UTF-8 umlauts, a quote and the LIKE wildcards % and _, so the fast
        // character counting is tested on all of them.
        const char* stems[] = {"haus",
                               "Haus",
                               "hand",
                               "Hand",
                               "hat",
                               "h\xc3\xa4t",
                               "H\xc3\xa4",
                               "ab",
                               "Ab",
                               "zu",
                               "tr",
                               "\xc3\xbc"
                               "ber",
                               "se",
                               "50%",
                               "a_b",
                               "it's"};
        std::vector<WordRow> words;
        std::set<std::string> seen;
        int id = 1;
        // Each word is a stem plus 0 to 3 letters from a to f. Repeated texts are skipped, so
        // there are 1500 distinct words.
        while (words.size() < 1500) {
            std::string w = stems[rng() % (sizeof stems / sizeof *stems)];
            const int extra = static_cast<int>(rng() % 4);
            for (int i = 0; i < extra; ++i) w += static_cast<char>('a' + rng() % 6);
            if (!seen.insert(w).second) continue;
            // Few distinct values, so that many rows tie in every order.
            words.push_back({id++, w, static_cast<int>(rng() % 4), static_cast<int>(rng() % 3) * 100,
                             static_cast<int>(rng() % 3)});
        }
        std::vector<LinkRow> links;
        for (int i = 0; i < 20000; ++i) {
            // Left ids fall in 1 to 40, so those words get many successors and many repeated
            // pairs.
            const int left = 1 + static_cast<int>(std::min<unsigned>(rng() % 1500, rng() % 1500) % 40);
            const int right = 1 + static_cast<int>(rng() % 1500);
            links.push_back({left, right, static_cast<int>(rng() % 3), static_cast<int>(rng() % 2) * 50,
                             static_cast<int>(rng() % 2)});
        }
        for (const auto& w : words) wordTexts.push_back(wxString::FromUTF8(w.word.c_str()));
        writeDictionary(folders.data("de"), "de", words, links);
        // The copy is made before either instance opens, so both start from identical bytes.
        wxCopyFile(folders.data("de"), folders.root + "/fast.db3");

        // The flag belongs to WordPrediction as a whole, so it is set before each construction and
        // again before each question in same().
        WordPrediction::setFastPaths(false);
        plain = std::make_unique<WordPrediction>(PredictionLearning);
        fastDir = folders.root + "/fastdata/";
        wxFileName::Mkdir(fastDir);
        wxRenameFile(folders.root + "/fast.db3", fastDir + "klavo-de.db3");
        // The data folder points at fastDir only while fast opens, then goes back.
        appState().dataDir = fastDir;
        WordPrediction::setFastPaths(true);
        fast = std::make_unique<WordPrediction>(PredictionLearning);
        // Waits for the words and the index, so fast answers through its faster forms.
        fast->waitForWordList();
        fast->waitForIndex();
        appState().dataDir = folders.dataDir;
        plain->setClock(std::ref(plainClock));
        fast->setClock(std::ref(fastClock));
    }
    // Leaves the shared flag on for the tests that follow.
    void TearDown() override { WordPrediction::setFastPaths(true); }

    template <class F>
    void same(F&& question, const std::string& what) {
        WordPrediction::setFastPaths(false);
        const auto expected = question(*plain);
        WordPrediction::setFastPaths(true);
        const auto actual = question(*fast);
        EXPECT_EQ(actual, expected) << what;
    }

    void compareEverything(const std::string& stage) {
        // wordTexts[0] to [39] carry the ids 1 to 40, which have links. wordTexts[700] has none,
        // and "HAUS" cannot occur, because the added letters are lower case.
        std::vector<wxString> previous = {
            "",    wordTexts[0], wordTexts[1], wordTexts[5], wordTexts[17], wordTexts[39], wordTexts[700],
            "HAUS"};
        std::vector<wxString> prefixes = {"",   "h",    "H", "ha", "Ha",  "h\xc3\xa4", "\xc3\xbc", "a",
                                          "ab", "haus", "z", "50", "50%", "a_",        "it'",      "x"};
        // Covers 4 selection modes times 2 sort modes.
        for (int selection = 0; selection < 4; ++selection) {
            for (int sort = 0; sort < 2; ++sort) {
                plain->setSelectionMode(selection);
                fast->setSelectionMode(selection);
                plain->setSortMode(sort);
                fast->setSortMode(sort);
                for (const wxString& prev : previous) {
                    plain->setPreviousWord(prev);
                    fast->setPreviousWord(prev);
                    // The same successors; their order in the list means nothing.
                    ASSERT_EQ(idSet(fast->getSuccessorIds()), idSet(plain->getSuccessorIds()));
                    for (const wxString& prefix : prefixes) {
                        const std::string what = stage + " mode " + std::to_string(selection) + "/" +
                                                 std::to_string(sort) + " after '" +
                                                 std::string(prev.utf8_str()) + "' prefix '" +
                                                 std::string(prefix.utf8_str()) + "'";
                        for (int n : {3, 6, 10})
                            same([&](WordPrediction& wp) { return utf8(wp.getProposals(prefix, n)); },
                                 what + " n " + std::to_string(n));
                        same(
                            [&](WordPrediction& wp) {
                                return std::string(wp.getCharProposals(prefix).utf8_str());
                            },
                            what + " characters");
                    }
                }
            }
        }
    }

    Folders folders;
    wxString fastDir;
    std::vector<wxString> wordTexts;
    StepClock plainClock, fastClock;
    std::unique_ptr<WordPrediction> plain, fast;
};

TEST_F(FastPathTest, SameProposalsAndCharactersAsThePlainStatements) {
    // Only the fast copy has the ordered index.
    EXPECT_EQ(RawDb(fastDir + "klavo-de.db3", "de")
                  .number("SELECT count(*) FROM sqlite_master WHERE name='links_order_idx'"),
              1);
    EXPECT_EQ(RawDb(folders.data("de"), "de")
                  .number("SELECT count(*) FROM sqlite_master WHERE name='links_order_idx'"),
              0);
    // The successor queries of the fast copy read that index.
    bool usesIndex = false;
    // EXPLAIN QUERY PLAN names the index a statement would use. The statement is shaped like a
    // successor query.
    for (const std::string& step : RawDb(fastDir + "klavo-de.db3", "de")
                                       .rows("EXPLAIN QUERY PLAN SELECT words.word,words.score FROM "
                                             "words,links WHERE words.id IN (7,10,13) AND "
                                             "links.left_id=1 AND links.right_id=words.id ORDER BY "
                                             "links.usage_counter DESC, links.last_used DESC, "
                                             "links.score DESC LIMIT 6"))
        usesIndex = usesIndex || step.find("links_order_idx") != std::string::npos;
    EXPECT_TRUE(usesIndex);

    compareEverything("as written");

    // Learning changes both copies alike.
    for (int i = 0; i < 60; ++i) {
        // (i * 37) % 50 visits the first 50 words in a scattered order, adding links and raising
        // counts in both copies alike.
        const wxString& w = wordTexts[(i * 37) % 50];
        plain->wordCompleted(w);
        fast->wordCompleted(w);
    }
    compareEverything("after learning");
}

// A key pressed while the words are still being read is answered by the
// statements instead of waiting for them; the previous word found then
// still counts once the look-ups take over.
TEST_F(FastPathTest, TheStatementsAnswerUntilTheWordsAreRead) {
    // While the gate is closed, fast is reopened and its words are not read yet.
    std::promise<void> reading;
    WordPrediction::setWordReadingGate(reading.get_future().share());
    fast.reset();
    appState().dataDir = fastDir;
    fast = std::make_unique<WordPrediction>(PredictionLearning);
    appState().dataDir = folders.dataDir;
    WordPrediction::setWordReadingGate({});
    LikeCounter likes;
    // Counts the statements that use LIKE, which shows whether answers come from SQL.
    sqlite3_trace_v2(fast->database().handle(), SQLITE_TRACE_STMT, &LikeCounter::hook, &likes);

    const std::vector<wxString> prefixes = {"", "h", "ha", "\xc3\xbc", "z"};
    auto compare = [&](const std::string& stage) {
        for (const wxString& prefix : prefixes) {
            const std::string what = stage + " prefix '" + std::string(prefix.utf8_str()) + "'";
            same([&](WordPrediction& wp) { return utf8(wp.getProposals(prefix, 6)); }, what);
            same([&](WordPrediction& wp) { return std::string(wp.getCharProposals(prefix).utf8_str()); },
                 what + " characters");
        }
    };
    plain->setPreviousWord(wordTexts[0]);
    fast->setPreviousWord(wordTexts[0]);
    compare("while the words are read");
    // Before the words are read, fast answers through the LIKE statements.
    EXPECT_GT(likes.count, 0);

    reading.set_value();
    fast->dictionaryEdited();  // waits for the words
    likes.count = 0;
    compare("once they are read");
    // No LIKE statements run once the words are read: the answers come from the look-ups.
    EXPECT_EQ(likes.count, 0);

    // Learning goes on from the same context.
    plain->wordCompleted(wordTexts[3]);
    fast->wordCompleted(wordTexts[3]);
    compare("after learning");
    // Removes the hook before likes goes out of scope.
    sqlite3_trace_v2(fast->database().handle(), 0, nullptr, nullptr);
}

}  // namespace
