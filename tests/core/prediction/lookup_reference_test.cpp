// The look-ups of the word prediction (the words in memory, the prepared
// statements) against the statements of the dictionary format, run as
// written on a second connection to the same file: the starter
// dictionaries of the build and a generated one of 100 000 words, over a
// table of prefixes and previous words, before and after learning.
//
// The one allowed difference is case folding: the look-ups fold every
// letter as the language does, LIKE folds A to Z only.  Words that match
// one way and not the other are computed here with ICU, and may only add
// to or remove from the rows what they explain.
#include <gtest/gtest.h>
#include <unicode/unistr.h>
#include <wx/filefn.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "core/prediction/word_prediction.h"
#include "prediction_test_support.h"

using namespace predtest;

namespace {

// ---- the statements of the dictionary format --------------------------------------

const char* const kSuccessorOrder[] = {
    "links.usage_counter DESC, links.last_used DESC, links.score DESC",
    "links.usage_counter DESC, links.last_used DESC, links.score DESC",
    "links.last_used DESC, links.usage_counter DESC, links.score DESC",
    "word, links.usage_counter DESC, links.last_used DESC, links.score DESC",
};
const char* const kWordOrder[] = {
    "usage_counter DESC, last_used DESC, score DESC",
    "usage_counter DESC, last_used DESC, score DESC",
    "last_used DESC, usage_counter DESC, score DESC",
    "word, usage_counter DESC, last_used DESC, score DESC",
};

// A typed text as a LIKE pattern of itself: "%", "_" and "\" escaped (a
// typed "_" is an underscore, not any character).
std::string likeText(const std::string& s) {
    // Each "%", "_" or "\" gets a backslash in front, which the ESCAPE '\' of every statement
    // below turns back into the plain character; e.g. "a_" becomes "a\_", which matches only words
    // starting with "a_" and not "ab".
    std::string r;
    for (char c : s) {
        if (c == '%' || c == '_' || c == '\\') r += '\\';
        r += c;
    }
    return r;
}

// All five strings go to sqlite3_mprintf whether the format uses them or not, and the ones it does
// not use are ignored; %q doubles single quotes and %s inserts text as it is, so ids and limits
// come in as decimal strings. Five is the limit, and a null result (out of memory) becomes an
// empty string.
std::string fmt(const char* format, const std::string& a = {}, const std::string& b = {},
                const std::string& c = {}, const std::string& d = {}, const std::string& e = {}) {
    char* s = sqlite3_mprintf(format, a.c_str(), b.c_str(), c.c_str(), d.c_str(), e.c_str());
    std::string r = s ? s : "";
    sqlite3_free(s);
    return r;
}

// RawDb::rows joins a row's columns with "|", so this is the text before the first "|"; a
// one-column row has none, so find gives npos and substr returns the whole row.
std::string firstColumn(const std::string& row) { return row.substr(0, row.find('|')); }

// -1 means no word. successorIds holds right_id values separated by commas and is placed in "IN
// (...)". When it is empty the list is "IN ()", which SQLite accepts and which matches no row.
struct Context {
    int previousId = -1;
    int secondId = -1;
    std::string successorIds;
};

// Holds a second connection to the program's file and builds the statements' results from it
// alone; compare() puts them next to the program's look-ups.
struct Reference {
    explicit Reference(const wxString& path, const wxString& language) : db(path, language) {}

    // The previous word's id comes first from an exact "=" match under the word column's
    // collation. Then a LIKE match that skips that id either supplies the id, if "=" found none,
    // or a second id. Finally the successors of both ids are listed.
    Context context(const std::string& previous) {
        Context c;
        // With no previous word both ids stay -1 and the successor list stays empty, so
        // proposals() uses the word-only statement.
        if (previous.empty()) return c;
        auto exact = db.rows(fmt("SELECT id FROM words WHERE word='%q'", previous));
        // The word column is UNIQUE, so "=" gives zero rows or one.
        if (exact.size() == 1) c.previousId = std::stoi(exact[0]);
        // With no exact id this is "id<>-1", which excludes nothing. Only the first row SQLite
        // returns is used, so of several words that differ only in ASCII case, one is kept.
        auto similar = db.rows(fmt("SELECT id,word FROM words WHERE word LIKE '%q' ESCAPE '\\' AND id<>%s",
                                   likeText(previous), std::to_string(c.previousId)));
        if (!similar.empty()) {
            const int id = std::stoi(firstColumn(similar[0]));
            if (c.previousId == -1)
                c.previousId = id;
            else
                c.secondId = id;
        }
        // Links of either id are collected, score ascending and then usage_counter descending. An
        // id reached from both words, or from repeated links, is listed more than once.
        for (const std::string& r :
             db.rows(fmt("SELECT right_id FROM links WHERE left_id=%s OR left_id=%s ORDER BY score, "
                         "usage_counter DESC",
                         std::to_string(c.previousId), std::to_string(c.secondId)))) {
            // A comma goes before every id except the first.
            if (!c.successorIds.empty()) c.successorIds += ",";
            c.successorIds += r;
        }
        return c;
    }

    // The result has two parts. First come successors of previousId that complete the prefix, in
    // the mode's order. Then, if there is a prefix and fewer than n are listed, other completing
    // words fill up to n, each skipped when equalsNoCase holds for it and a word already in the
    // list.
    std::vector<std::string> proposals(const std::string& prefix, int n, const Context& c,
                                       const std::string& previous, int selection) {
        std::vector<std::string> out;
        const std::string p = likeText(prefix);
        // The join keeps only links whose left_id is previousId, so secondId adds ids to the IN
        // list but none of its links can match.
        if (c.previousId != -1 && !previous.empty()) {
            // Without a prefix there is no LIKE; with one, "NOT LIKE p" drops the typed word
            // itself. The LIMIT of the prefix branch is appended after fmt because that call
            // already uses all five arguments.
            const std::string sql =
                prefix.empty()
                    ? fmt("SELECT words.word,words.score FROM words,links WHERE words.id IN (%s) AND "
                          "links.left_id=%s AND links.right_id=words.id ORDER BY %s LIMIT %s",
                          c.successorIds, std::to_string(c.previousId), kSuccessorOrder[selection],
                          std::to_string(n))
                    : fmt("SELECT words.word,words.score FROM words,links WHERE words.id IN (%s) AND "
                          "links.left_id=%s AND links.right_id=words.id AND word LIKE '%q%%' ESCAPE '\\' AND "
                          "word NOT LIKE '%q' ESCAPE '\\' ORDER BY %s",
                          c.successorIds, std::to_string(c.previousId), p, p, kSuccessorOrder[selection]) +
                          " LIMIT " + std::to_string(n);
            // Only the word is kept; the score column is read but dropped.
            for (const std::string& r : db.rows(sql)) out.push_back(firstColumn(r));
        }
        // An empty prefix gives the successors alone, possibly fewer than n.
        if (static_cast<int>(out.size()) < n && !prefix.empty()) {
            // At most 20 rows are read, whatever n is; words that are already successors are
            // excluded by id.
            for (const std::string& w :
                 db.rows(fmt("SELECT word FROM words WHERE word LIKE '%q%%' ESCAPE '\\' "
                             "AND word NOT LIKE '%q' ESCAPE '\\' AND id NOT IN (%s) "
                             "ORDER BY %s LIMIT 20",
                             p, p, c.successorIds, kWordOrder[selection]))) {
                // Stops as soon as n words are listed, so later rows are not looked at.
                if (static_cast<int>(out.size()) >= n) break;
                const wxString ww = wxString::FromUTF8(w.c_str());
                if (std::none_of(out.begin(), out.end(), [&](const std::string& o) {
                        return equalsNoCase(wxString::FromUTF8(o.c_str()), ww);
                    }))
                    out.push_back(w);
            }
        }
        return out;
    }

    // The words whose next character is counted.
    std::vector<std::string> charWords(const std::string& prefix, const Context& c, int selection) {
        // With a prefix, the context is ignored: every word that completes the prefix under LIKE
        // counts, in no particular order and with no limit.
        if (!prefix.empty()) {
            const std::string p = likeText(prefix);
            return db.rows(
                fmt("SELECT word FROM words WHERE word LIKE '%q%%' ESCAPE '\\' AND word NOT LIKE '%q' ESCAPE "
                    "'\\'",
                    p, p));
        }
        // Without a prefix, only a known previous word supplies words, namely its successors;
        // otherwise there are none.
        if (c.previousId == -1) return {};
        return db.rows(
            fmt("SELECT words.word FROM words,links WHERE words.id IN (%s) AND links.left_id=%s AND "
                "links.right_id=words.id ORDER BY %s",
                c.successorIds, std::to_string(c.previousId), kSuccessorOrder[selection]));
    }

    // This connection is opened with the collations of the same language as the program's.
    RawDb db;
};

// ---- what case folding changes ------------------------------------------------------

std::string icuFold(const std::string& s) {
    // Full folding, so one letter can fold to two; the folded word can be longer than the
    // original, and comparisons below use byte lengths of the folded text.
    std::string out;
    icu::UnicodeString::fromUTF8(s).foldCase().toUTF8String(out);
    return out;
}

// Only A to Z changes. The bytes of multi-byte UTF-8 letters are all 0x80 or above and pass
// unchanged, just as they do through LIKE's folding.
std::string asciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The folded word must be strictly longer than the folded prefix: a word equal to the prefix after
// folding is the typed word, which NOT LIKE leaves out. Example: "Gr" against "gr" gives equal
// lengths, so false; "Gra" gives true.
bool foldCompletes(const std::string& word, const std::string& prefix) {
    const std::string w = icuFold(word), p = icuFold(prefix);
    return w.size() > p.size() && w.compare(0, p.size(), p) == 0;
}

// Counts of the next characters as the program counts them.
std::map<wxUniChar::value_type, int> countNext(const std::vector<std::string>& words, size_t pos) {
    // pos is the prefix length in wxString characters. A word no longer than pos adds nothing; the
    // character at pos is lowered with toLowerSimple before counting, so small and capital forms
    // share one count.
    std::map<wxUniChar::value_type, int> counts;
    for (const std::string& w : words) {
        const wxString ww = wxString::FromUTF8(w.c_str());
        if (ww.length() > pos) ++counts[toLowerSimple(ww[pos]).GetValue()];
    }
    return counts;
}

// Removes only exact byte-for-byte matches.
std::vector<std::string> without(const std::vector<std::string>& rows, const std::set<std::string>& drop) {
    std::vector<std::string> r;
    for (const auto& w : rows)
        if (!drop.count(w)) r.push_back(w);
    return r;
}

// Without the words of drop nor those spelled like one of them but for case
// (a proposal list keeps only the first of such words).
std::vector<std::string> withoutSpellings(const std::vector<std::string>& rows,
                                          const std::set<std::string>& drop) {
    // Compared after folding, so dropping "Ba" also drops "BA" and "ba".
    std::set<std::string> folded;
    for (const auto& w : drop) folded.insert(icuFold(w));
    std::vector<std::string> r;
    for (const auto& w : rows)
        if (!folded.count(icuFold(w))) r.push_back(w);
    return r;
}

// An empty a is a prefix of any b, and two equal lists are prefixes of each other.
bool isPrefixOf(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return a.size() <= b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// ---- the dictionaries ---------------------------------------------------------------

// A generated dictionary: syllable words in lower case, capitalised and in
// capitals, German letters, apostrophes, "_" and "%", with Zipf-like counts
// and many ties.
void generate(const wxString& path, int wordCount, int linkCount) {
    // Some entries are multi-byte UTF-8, and "_", "%" and "'s" bring LIKE wildcards and an
    // apostrophe into the words.
    static const char* syllables[] = {"ba",       "be", "ha", "he",       "st", "ra",       "\xc3\xa4",
                                      "\xc3\xbc", "u",  "ss", "\xc3\x9f", "gr", "\xc3\xb6", "it",
                                      "'s",       "_",  "%",  "an",       "de", "re"};
    // The fixed seed gives the same dictionary on every run.
    std::mt19937 rng(777);
    std::vector<WordRow> words;
    std::set<std::string> seen;
    // Loops until wordCount distinct spellings are collected; repeats are drawn again.
    while (static_cast<int>(words.size()) < wordCount) {
        std::string w;
        // One to four syllables per word.
        const int n = 1 + static_cast<int>(rng() % 4);
        for (int i = 0; i < n; ++i) w += syllables[rng() % (sizeof syllables / sizeof *syllables)];
        // Shape 0 (one in six) gives capitals, shape 1 capitalises the first letter, and the other
        // four shapes leave the word as built.
        const int shape = static_cast<int>(rng() % 6);
        wxString ww = wxString::FromUTF8(w.c_str());
        if (shape == 0) ww = ww.Upper();
        if (shape == 1) ww = ww.Left(1).Upper() + ww.Mid(1);
        // Converted back to UTF-8 after wxString changed the case.
        w = std::string(ww.utf8_str());
        // Only byte-equal repeats are skipped, so "ba" and "BA" can both be kept as words that
        // differ only in case.
        if (!seen.insert(w).second) continue;
        // Ids run from 1 in insertion order and also act as the rank.
        const int rank = static_cast<int>(words.size()) + 1;
        // The WordRow fields are id, word, usage, lastUsed and score. Usage is 0 to 3, times 5 for
        // the first 1999 ranks (rank 10 with a draw of 3 gives 15). lastUsed is 0, 1000 or 2000
        // and score is 0 to 49, so ties are frequent. A braced list evaluates its rng() calls left
        // to right, keeping this deterministic.
        words.push_back({rank, w, static_cast<int>(rng() % 4) * (rank < 2000 ? 5 : 1),
                         static_cast<int>(rng() % 3) * 1000, static_cast<int>(rng() % 50)});
    }
    std::vector<LinkRow> links;
    for (int i = 0; i < linkCount; ++i) {
        // u is uniform in [0,1), so left = exp(u·ln wordCount) is spread evenly over the
        // logarithm. For 100 000 words, u 0 gives 1 and u 0.5 gives about 316, so small ids get
        // most links; the clamp keeps left within 1 to wordCount.
        const double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
        const int left =
            std::max(1, std::min(wordCount, static_cast<int>(std::exp(u * std::log(1.0 * wordCount)))));
        // right is uniform over all ids. Usage is 0 to 2, lastUsed 0 or 50 and score 0 to 4. The
        // same left and right pair can be drawn twice.
        links.push_back({left, 1 + static_cast<int>(rng() % wordCount), static_cast<int>(rng() % 3),
                         static_cast<int>(rng() % 2) * 50, static_cast<int>(rng() % 5)});
    }
    // Written by a connection of the language, collation marker included.
    writeDictionary(path, "de", words, links);
    // A new connection, opened after writeDictionary has closed its own, adds the
    // collation_version row to info.
    RawDb db(path, "de");
    db.exec("INSERT INTO info VALUES('collation_version', " +
            sq(collatorVersionText(collationLocaleFor("de", "en_US"))) + ")");
}

// name is "generated" for the dictionary built here; any other name copies the built starter file
// of language.
struct Dictionary {
    const char* name;
    const char* language;
};

class LookupReferenceTest : public ::testing::TestWithParam<Dictionary> {
protected:
    // The dictionary file has to be at folders.data(language) before wp is constructed. GTEST_SKIP
    // in SetUp returns at once, and the test body does not run.
    void SetUp() override {
        const Dictionary d = GetParam();
        language = d.language;
        path = folders.data(language);
        const wxString name = d.name;
        if (name == "generated") {
            // 100 000 words and 200 000 links.
            generate(path, 100000, 200000);
        } else {
            const wxString built = wxString(KLAVO_BINARY_DIR) + "/klavo-" + language + ".db3";
            if (!wxFileExists(built)) GTEST_SKIP() << "no starter dictionary " << built;
            ASSERT_TRUE(wxCopyFile(built, path));
        }
        // The test requires WordPrediction::fastPaths() to be true before any look-up is compared.
        ASSERT_TRUE(WordPrediction::fastPaths());
        wp = std::make_unique<WordPrediction>(PredictionLearning);
        wp->waitForWordList();  // the look-ups are what is tested
        ASSERT_TRUE(wp->isOpen());
        // Each call returns now plus 3 and stores it, so clock values always rise.
        wp->setClock([this] { return now += 3; });
        // The reference connection is opened last, on the file wp already has open.
        ref = std::make_unique<Reference>(path, language);
    }

    // The words of the dictionary on which LIKE and case folding disagree
    // for prefix.
    std::set<std::string> disagreeing(const std::string& prefix) {
        // Results are cached per prefix; compare() clears the cache because learning changes the
        // words.
        auto cached = disagreeingCache.find(prefix);
        if (cached != disagreeingCache.end()) return cached->second;
        std::set<std::string> r;
        if (!prefix.empty()) {
            // A word is in the set when exactly one of two tests holds: completing the prefix
            // after A-to-Z lowering (what LIKE sees) or after full folding. Example: prefix "Ü"
            // and word "über" give like false and fold true, so "über" is in the set. An empty
            // prefix gives an empty set.
            const std::string lower = asciiLower(prefix), folded = icuFold(prefix);
            for (size_t i = 0; i < allWords.size(); ++i) {
                const std::string& w = allWords[i];
                const bool like =
                    lowerWords[i].size() > lower.size() && lowerWords[i].compare(0, lower.size(), lower) == 0;
                const bool fold = foldedWords[i].size() > folded.size() &&
                                  foldedWords[i].compare(0, folded.size(), folded) == 0;
                if (like != fold) r.insert(w);
            }
        }
        // Stores the set and returns a copy.
        return disagreeingCache[prefix] = r;
    }

    void compare(const std::string& stage, const std::vector<std::string>& previousWords,
                 const std::vector<std::string>& prefixes) {
        // The words are read again on each call, so words learned in between are included;
        // allWords, lowerWords and foldedWords share indexes.
        allWords = ref->db.rows("SELECT word FROM words");
        lowerWords.clear();
        foldedWords.clear();
        for (const std::string& w : allWords) {
            lowerWords.push_back(asciiLower(w));
            foldedWords.push_back(icuFold(w));
        }
        disagreeingCache.clear();
        // Mode 1 is left out; its orders in both tables are the same as mode 0's.
        for (int selection : {0, 2, 3}) {
            wp->setSelectionMode(selection);
            for (const std::string& previous : previousWords) {
                const wxString prev = wxString::FromUTF8(previous.c_str());
                if (previous.empty())
                    wp->resetContext();
                else
                    wp->setPreviousWord(prev);
                const Context c = ref->context(previous);
                // Another spelling but for case beyond A to Z may stand in.
                const bool contextDiffers = wp->getPreviousWordId() != c.previousId;
                if (!contextDiffers) {
                    // Successor lists are compared as text only when both sides chose the same
                    // previous word.
                    EXPECT_EQ(std::string(wp->getSuccessorIds().utf8_str()), c.successorIds) << previous;
                }
                for (const std::string& prefix : prefixes) {
                    const wxString p = wxString::FromUTF8(prefix.c_str());
                    const std::string what = stage + ", mode " + std::to_string(selection) + ", after '" +
                                             previous + "', prefix '" + prefix + "'";
                    const std::set<std::string> differ = disagreeing(prefix);
                    for (int n : {3, 10}) {
                        const std::vector<std::string> expected =
                            ref->proposals(prefix, n, c, previous, selection);
                        const std::vector<std::string> actual = utf8(wp->getProposals(p, n));
                        // Exact equality is required only when no word disagrees for this prefix
                        // and the contexts match.
                        if (differ.empty() && !contextDiffers) {
                            EXPECT_EQ(actual, expected) << what << ", n " << n;
                        } else {
                            // Otherwise both lists lose the disagreeing words and all their case
                            // spellings, and one list must then start the other: a dropped word
                            // can free a place among the first n. Example: n 3, expected [a,b,c]
                            // and actual [a,x,b] with x disagreeing gives [a,b], which starts
                            // [a,b,c].
                            const auto a = withoutSpellings(actual, differ),
                                       e = withoutSpellings(expected, differ);
                            EXPECT_TRUE(isPrefixOf(a, e) || isPrefixOf(e, a)) << what << ", n " << n;
                            // With a prefix and the same context, every proposal must complete the
                            // prefix under full folding.
                            for (const auto& w : actual)
                                EXPECT_TRUE(contextDiffers || prefix.empty() || foldCompletes(w, prefix))
                                    << what << ": " << w;
                        }
                    }
                    // Character counts: those of the statement's words, with
                    // the words case folding adds or removes.
                    wp->getCharProposals(p);
                    // The counts come from charCounterList after getCharProposals, keyed by
                    // character value.
                    std::map<wxUniChar::value_type, int> actual;
                    for (const auto& e : wp->charCounterList()) actual[e.first.GetValue()] = e.second;
                    std::vector<std::string> words = ref->charWords(prefix, c, selection);
                    // With no prefix and a different context the reference's words belong to
                    // another previous word, so the counts are not compared; with a prefix,
                    // charWords ignores the context.
                    if (!contextDiffers || !prefix.empty()) {
                        // This is the LIKE rows minus the disagreeing words, plus the disagreeing
                        // words that full folding accepts, so the counts cover exactly the words
                        // case folding matches.
                        std::vector<std::string> folded = without(words, differ);
                        for (const std::string& w : differ)
                            if (foldCompletes(w, prefix)) folded.push_back(w);
                        EXPECT_EQ(actual, countNext(folded, p.length())) << what << ", characters";
                    }
                }
            }
        }
    }

    Folders folders;
    wxString language, path;
    // Starting value of the clock installed in SetUp.
    long now = 1800000000;
    std::unique_ptr<WordPrediction> wp;
    std::unique_ptr<Reference> ref;
    // Three parallel vectors: each word, its A-to-Z lowering and its full fold, filled by
    // compare().
    std::vector<std::string> allWords, lowerWords, foldedWords;
    // Maps a prefix to its disagreeing words, filled by disagreeing().
    std::map<std::string, std::set<std::string>> disagreeingCache;
};

// Small and capital forms of each prefix, letters beyond A to Z, "ß" against "ss", and the LIKE
// wildcards "_" and "%" on their own and inside text, which checks likeText's escaping.
const std::vector<std::string> kPrefixes = {"",
                                            "a",
                                            "A",
                                            "d",
                                            "D",
                                            "h",
                                            "Ha",
                                            "HA",
                                            "st",
                                            "St",
                                            "s",
                                            "b",
                                            "ba",
                                            "BA",
                                            "Ba",
                                            "re",
                                            "u",
                                            "U",
                                            "\xc3\xbc" /*ü*/,
                                            "\xc3\x9c" /*Ü*/,
                                            "\xc3\xa4" /*ä*/,
                                            "\xc3\x84" /*Ä*/,
                                            "\xc3\x9f" /*ß*/,
                                            "ss",
                                            "SS",
                                            "gr",
                                            "GR",
                                            "GR\xc3\x96" /*GRÖ*/,
                                            "gr\xc3\xb6",
                                            "it'",
                                            "It'",
                                            "_",
                                            "%",
                                            "a_",
                                            "50%",
                                            "x",
                                            "the",
                                            "der",
                                            "und",
                                            "and",
                                            "zzzz"};

// Runs every prefix against every previous word, first on the file as written and then after
// learning.
TEST_P(LookupReferenceTest, SameRowsAsTheStatements) {
    // Previous words: none, the most used words, one in capitals.
    std::vector<std::string> previous = {""};
    // The three words with the highest score, ties broken by usage and then id; previous[1] is the
    // top word.
    for (const std::string& w :
         ref->db.rows("SELECT word FROM words ORDER BY score DESC, usage_counter DESC, id LIMIT 3"))
        previous.push_back(w);
    // The top word in capitals comes last, so a previous word the dictionary holds only in another
    // case is also looked up.
    previous.push_back(std::string(wxString::FromUTF8(previous[1].c_str()).Upper().utf8_str()));
    // compare() runs before any learning.
    compare("as written", previous, kPrefixes);

    // Learning: known and new words, after context; the rows stay the same.
    const std::vector<std::string> learned = {previous[1],
                                              "Neuwort",
                                              "neuwort",
                                              previous[2],
                                              "\xc3\xbc"
                                              "ber",
                                              "Stra\xc3\x9f"
                                              "e",
                                              previous[1],
                                              "bazooka",
                                              "Bazooka"};
    // Learned one after another; the repeats of previous[1] and the case pairs raise counts and
    // add words differing only in case.
    for (const std::string& w : learned) wp->wordCompleted(wxString::FromUTF8(w.c_str()));
    // "n" and "N" reach the new "Neuwort" spellings, and the last prefix is the first character of
    // the top word.
    compare("after learning", previous,
            {"", "n", "N", "b", "Ba", "st", "\xc3\x9c",
             std::string(wxString::FromUTF8(previous[1].c_str()).Left(1).utf8_str())});
}

// Three instances: the English starter, the German starter and the generated German dictionary.
INSTANTIATE_TEST_SUITE_P(Dictionaries, LookupReferenceTest,
                         ::testing::Values(Dictionary{"starter", "en"}, Dictionary{"starter", "de"},
                                           Dictionary{"generated", "de"}),
                         [](const auto& info) {
                             // Test names such as "generated_de", built from name and language.
                             return std::string(info.param.name) + "_" + info.param.language;
                         });

// ---- case folded for every letter -----------------------------------------------------

class CaseFoldingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // WordRow fields are id, word, usage and lastUsed, with score left at 0; for example
        // "über" has id 1, usage 9 and lastUsed 100. The single link goes from 5 (Übung) to 1
        // (über) with usage 3 and lastUsed 10.
        writeDictionary(folders.data("de"), "de",
                        {{1,
                          "\xc3\xbc"
                          "ber",
                          9, 100},  // über
                         {2,
                          "gr\xc3\xb6\xc3\x9f"
                          "e",
                          7, 90},  // größe
                         {3,
                          "Gr\xc3\xb6\xc3\x9f"
                          "en",
                          3, 80},  // Größen
                         {4, "uber", 5, 70},
                         {5,
                          "\xc3\x9c"
                          "bung",
                          4, 60},  // Übung
                         {6,
                          "\xc3\xa4"
                          "rger",
                          2, 50},  // ärger
                         {7,
                          "\xc3\x84"
                          "RGER",
                          1, 40}},  // ÄRGER
                        {{5, 1, 3, 10}});
        // Constructed after the file is written into the data folder installed by folders.
        wp = std::make_unique<WordPrediction>(PredictionLearning);
        wp->waitForWordList();  // the look-ups are what is tested
    }
    // Up to 10 proposals, as UTF-8.
    std::vector<std::string> proposals(const char* prefix) {
        return utf8(wp->getProposals(wxString::FromUTF8(prefix), 10));
    }
    Folders folders;
    std::unique_ptr<WordPrediction> wp;
};

TEST_F(CaseFoldingTest, CapitalsBeyondAToZFindTheirSmallWords) {
    // Each case gives a prefix, the expected proposals in order, and the text getCharProposals
    // should return.
    struct Case {
        const char* prefix;
        std::vector<std::string> words;
        const char* characters;
    };
    const Case cases[] = {
        {"\xc3\x9c",
         {"\xc3\xbc"
          "ber",
          "\xc3\x9c"
          "bung"},
         "b"},  // Ü: über, Übung
        {"\xc3\xbc",
         {"\xc3\xbc"
          "ber",
          "\xc3\x9c"
          "bung"},
         "b"},  // ü
        {"GR\xc3\x96",
         {"gr\xc3\xb6\xc3\x9f"
          "e",
          "Gr\xc3\xb6\xc3\x9f"
          "en"},
         "\xc3\x9f"},  // GRÖ: größe
        {"gr\xc3\xb6\xc3\x9f"
         "e",
         {"Gr\xc3\xb6\xc3\x9f"
          "en"},
         "n"},                 // the word itself is no proposal
        {"u", {"uber"}, "b"},  // ü is no u
        {"\xc3\x84"
         "R",
         {"\xc3\xa4"
          "rger"},
         "g"},  // ÄR: ÄRGER is ärger but for case
    };
    // Every case checks both the word proposals and the character proposals for the same prefix.
    for (const Case& c : cases) {
        EXPECT_EQ(proposals(c.prefix), c.words) << c.prefix;
        EXPECT_EQ(std::string(wp->getCharProposals(wxString::FromUTF8(c.prefix)).utf8_str()), c.characters)
            << c.prefix;
    }
}

TEST_F(CaseFoldingTest, APreviousWordInCapitalsFindsItsSuccessors) {
    // No row is spelled in capitals, so the id has to come from case folding beyond A to Z.
    wp->setPreviousWord(
        wxString::FromUTF8("\xc3\x9c"
                           "BUNG"));  // ÜBUNG
    // 5 is the id of "Übung" in SetUp.
    EXPECT_EQ(wp->getPreviousWordId(), 5);
    // With an empty prefix, only the successors of id 5 are proposed, and the one link leads to
    // "über".
    EXPECT_EQ(proposals(""), std::vector<std::string>{"\xc3\xbc"
                                                      "ber"});
}

TEST_F(CaseFoldingTest, LearnedWordsAreFoundAtOnceAndEditsAreSeen) {
    // Learns a word that is not in the dictionary.
    wp->wordCompleted(
        wxString::FromUTF8("\xc3\x9c"
                           "berall"));  // Überall, new
    // A small-letter prefix has to find the newly learned capitalised word straight after
    // wordCompleted.
    EXPECT_EQ(proposals("\xc3\xbc"
                        "bera"),
              std::vector<std::string>{"\xc3\x9c"
                                       "berall"});
    // Deletes "über" (id 1) behind the look-ups' back, through the program's own database.
    wp->database().execute("DELETE FROM words WHERE id=1");
    // dictionaryEdited is called between the edit and the next look-up.
    wp->dictionaryEdited();
    // The deleted word is no longer proposed; the remaining "Üb" words come in the order shown.
    EXPECT_EQ(proposals("\xc3\x9c"
                        "b"),
              (std::vector<std::string>{"\xc3\x9c"
                                        "bung",
                                        "\xc3\x9c"
                                        "berall"}));
}

}  // namespace
