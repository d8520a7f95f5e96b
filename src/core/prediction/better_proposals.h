// The "better proposals" of word prediction ("/prediction_better", off by
// default): another choice and order of the proposals, over the same
// dictionary.
//
// - Each candidate word gets a probability from its own use, the use of the
//   pair it forms with the previous word, of the triple it forms with the
//   two words before and of the quadruple with the three words before,
//   blended by absolute discounting: a pair or a triple seen once counts for
//   little against a word used a thousand times,
//   and the free keys are filled with frequent words where the words that
//   followed the previous word run out (also before the first letter).
//   A word's own use is blended with how many different words it followed:
//   "Francisco" is frequent but follows "San" only, and is no good guess
//   after any other word.
// - After a sentence end (".", "!", "?" or a new line) the context is the
//   start of a sentence: the words that began sentences, and then the
//   second words after the first, learned into "triples" as well, and the
//   third words after the first two into "quadruples".
// - Words shown for the current word and passed over (the user typed another
//   letter instead) are not offered again while the word grows; Backspace or
//   a new word forgets them.
// - Words used lately (the last kRecentWords learned in this session) weigh
//   more, the latest the most: what a text is about comes back in it.
// - Words of one character are learned as well (WordPrediction::addsWord),
//   so that "g" is proposed after "500" and is the context of the next word.
// - Word triples and quadruples are learned into the tables "triples" and
//   "quadruples" of the dictionary file, created when the mode is first
//   used.  Older versions of the program do not look at them; their rows of
//   deleted words are found when the followed words are counted (beside the
//   word list, or at the first proposals) and then removed.
//
// The object is owned by WordPrediction, which calls it only while the mode
// is on: it learns triples and quadruples inside WordPrediction's learning
// transaction and follows the context through wordEnded and clearContext.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/prediction/dictionary_database.h"

struct sqlite3;
struct PredictionLookups;

// For each word, how many different words it followed (the links in use
// that it ends, and each use after no word), and their sum; and the ids
// that rows of "triples" and "quadruples" name though "words" no longer has
// them (deleted in the dictionary editor, perhaps of an older version).
struct FollowedCounts {
    std::unordered_map<long, int> byWord;
    double total = 0;
    std::vector<long> deletedWords;
};
// Counts them from a connection to a dictionary (of any thread; it only
// reads).
FollowedCounts countFollowedWords(sqlite3* connection);

class BetterProposals {
public:
    bool enabled() const { return enabled_; }
    // Switching forgets the context and the passed-over words.
    void setEnabled(bool on);
    // The dictionary editor changed words or counts: what was counted or
    // read from them is read again.
    void dictionaryEdited();

    // A word ended and became the context: its id in words, -1 when it is not
    // in the dictionary.  The word before it becomes the first of the triple.
    void wordEnded(int id);
    // A sentence ended: the next word is a sentence's first word, and the
    // start of a sentence is its context.
    void sentenceEnded();
    void clearContext();
    int previousId() const { return previousId_; }
    int firstId() const { return firstId_; }

    // The word with this id was used after the context (inside the learning
    // transaction): the triple of the two context words and it is counted.
    // pairedWith: the word whose link to it was counted with it, -1 when
    // none was.
    void learned(DictionaryDatabase& db, int id, int now, int pairedWith);

    // At most count words for the typed prefix (pattern: the prefix escaped
    // for LIKE ... ESCAPE '\'), best first, into out.  With the words in
    // memory (lookups, null until they are read) the candidates come from
    // them, the successors of the previous word read for the plain
    // proposals and the triples of the context read once; without, from
    // statements over the tables.  Both find the same candidates, but for
    // case, which the words in memory fold for every letter.
    void propose(DictionaryDatabase& db, const PredictionLookups* lookups, const wxString& prefix,
                 const wxString& pattern, int count, std::vector<wxString>& out);

    // How many different words the word with this id followed, as counted
    // for the proposals (-1 before they were first counted).
    int followed(long id) const {
        if (!followedOf_) return -1;
        auto it = followed_.byWord.find(id);
        return it == followed_.byWord.end() ? 0 : it->second;
    }
    // The counts are being made on another connection (pending) and will be
    // handed over with takeFollowed, counted for this connection.
    void setFollowedPending(bool pending) { followedPending_ = pending; }
    void takeFollowed(sqlite3* connection, FollowedCounts counts);

    // The words the user passed over for the current word, in lower case.
    const std::set<wxString>& passedOver() const { return passedOver_; }

    // The weight kept back from every seen pair or triple count for the
    // words that were not seen after the context.
    static constexpr double kDiscount = 0.75;
    // How many of the latest words count as recent, the share of the
    // probability that their recent use decides, and how fast a use counts
    // less as other words follow it (by e^(-words after it / kRecentDecay):
    // half after about 21 words).  Tuned with bench/klavo-ksr.
    static constexpr size_t kRecentWords = 300;
    static constexpr double kRecentWeight = 0.15;
    static constexpr double kRecentDecay = 30.0;
    // The share of a word's lowest-order probability that comes from the
    // number of different words it followed, the rest from its use.
    static constexpr double kFollowedWeight = 0.5;
    // The context id of a sentence start in "triples": (start, start, w) is
    // w as a sentence's first word, (start, v, w) w after its first word v.
    // Word ids are never 0.
    static constexpr int kSentenceStart = 0;

private:
    // Creates the context tables on a connection first used; false when
    // they cannot be had.
    bool prepare(DictionaryDatabase& db);
    // Removes the context rows of the deleted words that were found when
    // the followed words were counted for this connection.
    void removeDeletedWords(DictionaryDatabase& db);
    void forgetWord();
    // Drops what was counted or read from the dictionary.
    void forgetCounts(bool followedToo = true);

    // The candidates of one proposal and the counts of their contexts.
    struct Gathered;
    void gatherByStatements(DictionaryDatabase& db, const wxString& prefix, const wxString& pattern, int limit,
                            bool triples, Gathered& g);
    void gatherByLookups(DictionaryDatabase& db, const PredictionLookups& l, const wxString& prefix, int limit,
                         bool triples, Gathered& g);

    // The words that followed one context, in memory while it lasts: the
    // pairs of the previous word (or the sentence starts), and the triples
    // of the two words before.  Learning makes them stale.
    struct ContextRow {
        int right = 0;
        int usage = 0;
        int lastUsed = 0;
    };
    struct ContextRows {
        bool valid = false;
        int before = -1;
        int first = -1;
        int left = -1;
        std::vector<ContextRow> rows;
        std::unordered_map<int, int> usageByRight;
        double total = 0;
        // The rows whose words continue the last prefix asked for (folded):
        // a longer prefix only narrows them.
        bool narrowed = false;
        std::string narrowedPrefix;
        std::vector<std::int32_t> narrowedRows;
    };
    // The rows after the context (before, first, left) in cache, read
    // unless they are there: the links of left when first is -1, else the
    // triples, or the quadruples when before is not -1.
    ContextRows& contextRows(DictionaryDatabase& db, const PredictionLookups& l, ContextRows& cache, int first,
                             int left, int before = -1);
    ContextRows pairRows_;
    ContextRows tripleRows_;
    ContextRows quadRows_;
    // The most used words of all, best first, for the proposals before the
    // first letter, and the words learned since they were listed: a learned
    // word only moves up, so the list stays exact when they are merged in.
    std::vector<int> mostUsed_;
    std::vector<int> usedSince_;
    const PredictionLookups* mostUsedOf_ = nullptr;

    bool enabled_ = false;
    sqlite3* prepared_ = nullptr;
    bool tripleTable_ = false;
    int previousId_ = -1;
    int firstId_ = -1;
    int beforeFirstId_ = -1;
    // The three words before are a context of their own ("quadruples"):
    // not at a sentence's first two words, which the triples hold whole.
    bool fourWords() const { return beforeFirstId_ != -1 && firstId_ != -1 && firstId_ != kSentenceStart; }

    // What the last proposals were for, to know what the user passed over.
    bool haveShown_ = false;
    wxString shownPrefix_;
    std::vector<wxString> shown_;
    std::set<wxString> passedOver_;

    // Total use of all words of the dictionary, -1 until it was counted.
    long allUses_ = -1;
    // The words each word followed, kept in step with learning, and the
    // connection they were counted for (null until they were).
    FollowedCounts followed_;
    sqlite3* followedOf_ = nullptr;
    bool followedPending_ = false;
    std::deque<long> recent_;
    std::map<long, int> recentCounts_;
};
