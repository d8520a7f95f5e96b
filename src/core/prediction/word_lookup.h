// The words of the open dictionary in memory, ordered by their case-folded
// spelling, for the look-ups that run on every key press: the words that
// continue a typed prefix, and the words spelled like another one but for
// their case.  It is a view of the `words` table kept in step with learning;
// the table stays the only thing written.
//
// SQLite's LIKE folds the letters A to Z only and cannot use the word index
// (its collation is not LIKE's), so a prefix search through it reads the
// whole table.  Here a prefix is a range of the ordered view, and case is
// folded for every letter as the dictionary's language folds it (ICU full
// case folding; Turkish and Azerbaijani keep their dotted and dotless i
// apart), so "Ü" finds "über" and "GRÖ" finds "größe".
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class DictionaryDatabase;
struct FollowedCounts;
struct UCaseMap;
struct sqlite3;

// Case folding of a dictionary language, UTF-8 in and out.
class CaseFolder {
public:
    explicit CaseFolder(const wxString& language = wxString());
    ~CaseFolder();
    CaseFolder(const CaseFolder&) = delete;
    CaseFolder& operator=(const CaseFolder&) = delete;

    std::string fold(const char* utf8, int length) const;
    std::string fold(const std::string& utf8) const {
        return fold(utf8.data(), static_cast<int>(utf8.size()));
    }
    std::string fold(const wxString& text) const;

private:
    UCaseMap* map_ = nullptr;
    bool turkic_ = false;
};

struct WordEntry {
    int id = 0;
    int score = 0;
    int lastUsed = 0;
    int usage = 0;
    std::string word;    // UTF-8, as stored
    std::string folded;  // UTF-8, case-folded
};

class WordLookup {
public:
    explicit WordLookup(const wxString& language);

    // Reads every word of the table; false (and empty) when the table could
    // not be read.  The connection may be one of another thread.
    bool load(DictionaryDatabase& db);
    bool load(sqlite3* connection);
    bool loaded() const { return loaded_; }
    size_t size() const { return order_.size(); }

    const CaseFolder& folder() const { return folder_; }

    // The entry of an id, or null.
    const WordEntry* byId(int id) const;

    // Calls f(entry) for every word whose folded spelling begins with
    // foldedPrefix and is longer than it (the prefix itself, in any case,
    // is no completion), in the order of the folded spellings.
    template <class F>
    void forEachCompletion(const std::string& foldedPrefix, F&& f) const {
        for (size_t i = lowerBound(foldedPrefix); i < order_.size(); ++i) {
            const WordEntry& e = entries_[order_[i]];
            if (e.folded.compare(0, foldedPrefix.size(), foldedPrefix) != 0) break;
            if (e.folded.size() > foldedPrefix.size()) f(e);
        }
    }
    // How many words forEachCompletion would visit at most (the length of
    // the prefix's range, the prefix's own spellings included).
    size_t rangeSize(const std::string& foldedPrefix) const;

    // The words whose folded spelling equals folded, lowest id first.
    std::vector<const WordEntry*> sameFolded(const std::string& folded) const;

    // Learning: a new word, or new counts of a known one.
    void add(int id, const std::string& word, int score, int lastUsed, int usage);
    void used(int id, int lastUsed);

private:
    size_t lowerBound(const std::string& folded) const;
    bool less(std::int32_t a, std::int32_t b) const;
    const std::int32_t* indexOf(int id) const;
    void setIndex(int id, std::int32_t index);

    CaseFolder folder_;
    std::vector<WordEntry> entries_;
    std::vector<std::int32_t> order_;  // indexes of entries_ by (folded, id)
    // Index of entries_ by id: a table while the ids are dense (as SQLite
    // gives them), a hash map beyond.
    std::vector<std::int32_t> denseIds_;
    std::unordered_map<int, std::int32_t> sparseIds_;
    bool loaded_ = false;
};

// One row of `links` of the previous word.
struct SuccessorLink {
    long long rowid = 0;
    int right = 0;
    int usage = 0;
    int lastUsed = 0;
    int score = 0;
};

// The links of one previous word in memory.
struct SuccessorData {
    int previousId = -1;
    int secondId = -1;
    // The links whose left word is the previous word, in table order.
    std::vector<SuccessorLink> links;
    // Index of `links` by right id.
    std::unordered_map<int, std::vector<std::int32_t>> linksByRight;
    // The right ids of the links of the previous word and of its second
    // spelling: what the word proposals leave to the successors.
    std::unordered_set<int> successors;
};

// What the word prediction keeps in memory for its look-ups.
struct PredictionLookups {
    explicit PredictionLookups(const wxString& language)
        : words(language), current(std::make_shared<SuccessorData>()) {}

    WordLookup words;
    // The words each word followed, counted beside the words for the better
    // proposals when they were on at the opening (handed over to them).
    std::shared_ptr<FollowedCounts> followed;
    // The successors of the previous word (empty without one), and those of
    // the last previous words, most recent first: frequent words, whose
    // links are many, come back often.
    std::shared_ptr<SuccessorData> current;
    std::vector<std::shared_ptr<SuccessorData>> recent;
    static constexpr size_t kRecent = 8;

    // The next-character counts of the last prefix whose words were
    // scanned, for the character proposals of the same prefix.
    bool countsValid = false;
    wxString countsPrefix;
    std::vector<std::pair<std::uint32_t, int>> counts;
};
