#include "core/prediction/better_proposals.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_set>

#include "core/prediction/word_lookup.h"
#include "core/prediction/word_rules.h"

// After wxsqlite3.h, whose enumerations reuse some of SQLite's macro names.
#include <sqlite3.h>

namespace {

#define COUNTS "ifnull(sum(usage_counter), 0), count(*)"

// How many candidates each query brings beyond the keys to fill.
constexpr int kExtraCandidates = 30;

wxString lowerKey(const wxString& word) {
    wxString r;
    r.reserve(word.length());
    for (wxUniChar c : word) r += toLowerSimple(c);
    return r;
}

struct Candidate {
    wxString word;
    long uses = 0;    // words.usage_counter
    long pair = 0;    // use after the previous word
    long triple = 0;  // use after the two words before
    long quad = 0;    // use after the three words before
    long score = 0;   // words.score, the static weight of shipped words
};

// Total use of a context, and how many different words followed it.
struct ContextCount {
    double total = 0;
    double kinds = 0;
};

template <typename... Ids>
ContextCount contextCount(DictionaryDatabase& db, const char* sql, Ids... ids) {
    ResultTable t = db.queryf(sql, ids...);
    ContextCount c;
    if (t.rowCount() > 0) {
        c.total = static_cast<double>(t.number(0, 0));
        c.kinds = static_cast<double>(t.number(0, 1));
    }
    return c;
}

// Absolute discounting: the seen count less the discount, plus the weight
// kept back, spread by the lower-order probability.
double blend(double seen, const ContextCount& context, double lower) {
    if (context.total <= 0) return lower;
    const double d = BetterProposals::kDiscount;
    return std::max(seen - d, 0.0) / context.total + d * context.kinds / context.total * lower;
}

}  // namespace

struct BetterProposals::Gathered {
    std::map<long, Candidate> candidates;  // by id
    ContextCount pairs;
    ContextCount triples;
    ContextCount quads;
};

void BetterProposals::setEnabled(bool on) {
    enabled_ = on;
    // Counts learned meanwhile were not followed.
    forgetCounts();
    recent_.clear();
    recentCounts_.clear();
    clearContext();
}

void BetterProposals::dictionaryEdited() { forgetCounts(); }

void BetterProposals::forgetCounts(bool followedToo) {
    allUses_ = -1;
    if (followedToo) {
        followed_ = FollowedCounts();
        followedOf_ = nullptr;
    }
    pairRows_.valid = false;
    tripleRows_.valid = false;
    quadRows_.valid = false;
    mostUsedOf_ = nullptr;
    usedSince_.clear();
}

void BetterProposals::forgetWord() {
    haveShown_ = false;
    shownPrefix_.clear();
    shown_.clear();
    passedOver_.clear();
}

void BetterProposals::wordEnded(int id) {
    beforeFirstId_ = firstId_;
    firstId_ = previousId_;
    previousId_ = id;
    forgetWord();
}

void BetterProposals::sentenceEnded() {
    beforeFirstId_ = kSentenceStart;
    firstId_ = kSentenceStart;
    previousId_ = kSentenceStart;
    forgetWord();
}

void BetterProposals::clearContext() {
    beforeFirstId_ = -1;
    firstId_ = -1;
    previousId_ = -1;
    forgetWord();
}

bool BetterProposals::prepare(DictionaryDatabase& db) {
    if (!db.isOpen()) return false;
    if (prepared_ == db.handle()) return tripleTable_;
    prepared_ = db.handle();
    // Another dictionary: its own total and its own words (the words each
    // word followed are kept by the connection they were counted for).
    forgetCounts(false);
    recent_.clear();
    recentCounts_.clear();
    tripleTable_ =
        db.execute(
            "CREATE TABLE IF NOT EXISTS triples (first_id INTEGER NOT NULL,left_id INTEGER NOT NULL,right_id "
            "INTEGER NOT NULL,usage_counter INTEGER NOT NULL DEFAULT 0,last_used INTEGER NOT NULL DEFAULT "
            "0)") &&
        db.execute("CREATE UNIQUE INDEX IF NOT EXISTS triples_idx ON triples (first_id, left_id, right_id)") &&
        db.execute(
            "CREATE TABLE IF NOT EXISTS quadruples (first_id INTEGER NOT NULL,second_id INTEGER NOT NULL,left_id "
            "INTEGER NOT NULL,right_id INTEGER NOT NULL,usage_counter INTEGER NOT NULL DEFAULT 0,last_used INTEGER "
            "NOT NULL DEFAULT 0)") &&
        db.execute(
            "CREATE UNIQUE INDEX IF NOT EXISTS quadruples_idx ON quadruples (first_id, second_id, left_id, "
            "right_id)");
    return tripleTable_;
}

void BetterProposals::removeDeletedWords(DictionaryDatabase& db) {
    if (followed_.deletedWords.empty() || followedOf_ != db.handle() || !prepare(db)) return;
    // A word deleted in the dictionary editor leaves its rows behind, and a
    // new word could get its id again.
    wxString ids;
    for (long id : followed_.deletedWords) {
        if (!ids.empty()) ids += ",";
        ids += wxString::Format("%ld", id);
    }
    const bool removed =
        db.executef("DELETE FROM triples WHERE first_id IN (%s) OR left_id IN (%s) OR right_id IN (%s)", ids, ids,
                    ids) &&
        db.executef(
            "DELETE FROM quadruples WHERE first_id IN (%s) OR second_id IN (%s) OR left_id IN (%s) OR right_id IN "
            "(%s)",
            ids, ids, ids, ids);
    if (removed) followed_.deletedWords.clear();
}

FollowedCounts countFollowedWords(sqlite3* connection) {
    FollowedCounts counts;
    if (!connection) return counts;
    // The links in use that end in each word, and how often they were used:
    // summed here, which is quicker than SQLite's grouping by an unindexed
    // column.
    std::unordered_map<long, std::pair<long, long>> pairs;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(connection, "SELECT right_id, usage_counter FROM links WHERE usage_counter>0", -1, &st,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto& p = pairs[static_cast<long>(sqlite3_column_int64(st, 0))];
            ++p.first;
            p.second += static_cast<long>(sqlite3_column_int64(st, 1));
        }
    }
    sqlite3_finalize(st);
    st = nullptr;
    // A use of a word after no word (learned without a previous word, or
    // counted by other means) is one more word it followed.
    if (sqlite3_prepare_v2(connection, "SELECT id, usage_counter FROM words WHERE usage_counter>0", -1, &st,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const long id = static_cast<long>(sqlite3_column_int64(st, 0));
            auto it = pairs.find(id);
            const long kinds = it == pairs.end() ? 0 : it->second.first;
            const long paired = it == pairs.end() ? 0 : it->second.second;
            const long n = kinds + std::max(0L, static_cast<long>(sqlite3_column_int64(st, 1)) - paired);
            if (n <= 0) continue;
            counts.byWord[id] = static_cast<int>(n);
            counts.total += static_cast<double>(n);
        }
    }
    sqlite3_finalize(st);

    // The ids of the context tables that are no word of the dictionary (but
    // the sentence start): read here, where nothing waits for them, and
    // removed by the connection that writes.
    std::unordered_set<long> ids;
    if (sqlite3_prepare_v2(connection, "SELECT id FROM words", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) ids.insert(static_cast<long>(sqlite3_column_int64(st, 0)));
    sqlite3_finalize(st);
    std::set<long> deleted;
    for (const char* sql : {"SELECT first_id, left_id, right_id FROM triples",
                            "SELECT first_id, second_id, left_id, right_id FROM quadruples"}) {
        st = nullptr;
        // Not there before the mode was first used.
        if (sqlite3_prepare_v2(connection, sql, -1, &st, nullptr) == SQLITE_OK) {
            const int columns = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < columns; ++c) {
                    const long id = static_cast<long>(sqlite3_column_int64(st, c));
                    if (id != BetterProposals::kSentenceStart && !ids.count(id)) deleted.insert(id);
                }
            }
        }
        sqlite3_finalize(st);
    }
    counts.deletedWords.assign(deleted.begin(), deleted.end());
    return counts;
}

void BetterProposals::takeFollowed(sqlite3* connection, FollowedCounts counts) {
    followed_ = std::move(counts);
    followedOf_ = connection;
    followedPending_ = false;
}

void BetterProposals::learned(DictionaryDatabase& db, int id, int now, int pairedWith) {
    if (!enabled_ || id == -1) return;
    if (allUses_ >= 0) ++allUses_;
    if (followedOf_ && followedOf_ == db.handle()) {
        // A first use of the pair, or a use after no word.
        bool another = pairedWith == -1;
        if (!another) {
            CachedStatement st = db.cached("SELECT usage_counter FROM links WHERE left_id=?1 AND right_id=?2");
            st.bind(1, pairedWith).bind(2, id);
            another = st.step() && st.integer(0) == 1;
        }
        if (another) {
            ++followed_.byWord[id];
            ++followed_.total;
        }
    }
    recent_.push_back(id);
    ++recentCounts_[id];
    if (recent_.size() > kRecentWords) {
        auto it = recentCounts_.find(recent_.front());
        if (it != recentCounts_.end() && --it->second == 0) recentCounts_.erase(it);
        recent_.pop_front();
    }
    // The words of the context change.
    pairRows_.valid = false;
    tripleRows_.valid = false;
    quadRows_.valid = false;
    if (mostUsedOf_) {
        usedSince_.push_back(id);
        // Long without proposals before a first letter: listed afresh.
        if (usedSince_.size() > kRecentWords) {
            mostUsedOf_ = nullptr;
            usedSince_.clear();
        }
    }
    if (previousId_ == -1 || firstId_ == -1 || !prepare(db)) return;
    removeDeletedWords(db);
    CachedStatement st = db.cached(
        "INSERT INTO triples VALUES(?1, ?2, ?3, 1, ?4) ON CONFLICT(first_id, left_id, right_id) DO UPDATE SET "
        "usage_counter=usage_counter+1, last_used=excluded.last_used");
    st.bind(1, firstId_).bind(2, previousId_).bind(3, id).bind(4, now).run();
    if (!fourWords()) return;
    CachedStatement q = db.cached(
        "INSERT INTO quadruples VALUES(?1, ?2, ?3, ?4, 1, ?5) ON CONFLICT(first_id, second_id, left_id, right_id) "
        "DO UPDATE SET usage_counter=usage_counter+1, last_used=excluded.last_used");
    q.bind(1, beforeFirstId_).bind(2, firstId_).bind(3, previousId_).bind(4, id).bind(5, now).run();
}

BetterProposals::ContextRows& BetterProposals::contextRows(DictionaryDatabase& db, const PredictionLookups& l,
                                                          ContextRows& cache, int first, int left, int before) {
    if (cache.valid && cache.before == before && cache.first == first && cache.left == left) return cache;
    ContextRows r;
    r.valid = true;
    r.before = before;
    r.first = first;
    r.left = left;
    if (first == -1 && l.current && l.current->previousId == left) {
        // The successors that the plain proposals read for the same word.
        for (const SuccessorLink& link : l.current->links) r.rows.push_back({link.right, link.usage, link.lastUsed});
    } else {
        CachedStatement st =
            first == -1    ? db.cached("SELECT right_id, usage_counter, last_used FROM links WHERE left_id=?1")
            : before == -1 ? db.cached(
                                 "SELECT right_id, usage_counter, last_used FROM triples WHERE left_id=?1 AND "
                                 "first_id=?2")
                           : db.cached(
                                 "SELECT right_id, usage_counter, last_used FROM quadruples WHERE left_id=?1 AND "
                                 "second_id=?2 AND first_id=?3");
        st.bind(1, left);
        if (first != -1) st.bind(2, first);
        if (before != -1) st.bind(3, before);
        while (st.step()) r.rows.push_back({st.integer(0), st.integer(1), st.integer(2)});
    }
    for (const ContextRow& row : r.rows) {
        r.usageByRight[row.right] = row.usage;
        r.total += row.usage;
    }
    cache = std::move(r);
    return cache;
}

void BetterProposals::gatherByLookups(DictionaryDatabase& db, const PredictionLookups& l, const wxString& prefix,
                                      int limit, bool triples, Gathered& g) {
    const WordLookup& words = l.words;
    const std::string folded = words.folder().fold(prefix);
    auto continues = [&](const WordEntry& e) {
        return e.folded.size() > folded.size() && e.folded.compare(0, folded.size(), folded) == 0;
    };
    auto take = [&](const WordEntry& e) -> Candidate& {
        Candidate& c = g.candidates[e.id];
        if (c.word.empty()) {
            c.word = wxString::FromUTF8(e.word.data(), e.word.size());
            c.uses = e.usage;
            c.score = e.score;
        }
        return c;
    };

    // The most used words that continue the prefix.
    auto usedMore = [](const WordEntry* a, const WordEntry* b) {
        if (a->usage != b->usage) return a->usage > b->usage;
        if (a->lastUsed != b->lastUsed) return a->lastUsed > b->lastUsed;
        if (a->score != b->score) return a->score > b->score;
        return a->id < b->id;
    };
    auto mostUsed = [&](const std::string& from, size_t n) {
        std::vector<const WordEntry*> top;  // a heap, the least used on top
        top.reserve(n + 1);
        words.forEachCompletion(from, [&](const WordEntry& e) {
            if (top.size() == n && !usedMore(&e, top.front())) return;
            top.push_back(&e);
            std::push_heap(top.begin(), top.end(), usedMore);
            if (top.size() > n) {
                std::pop_heap(top.begin(), top.end(), usedMore);
                top.pop_back();
            }
        });
        std::sort(top.begin(), top.end(), usedMore);
        return top;
    };
    const size_t want = static_cast<size_t>(limit);
    if (!folded.empty()) {
        for (const WordEntry* e : mostUsed(folded, want)) take(*e);
    } else {
        // Before the first letter the range is every word: the list of the
        // most used is kept instead, with the words learned since merged in.
        const size_t listed = mostUsed_.size();
        if (mostUsedOf_ == &l && listed >= want) {
            std::vector<const WordEntry*> list;
            for (int id : mostUsed_)
                if (const WordEntry* e = words.byId(id)) list.push_back(e);
            for (int id : usedSince_) {
                const WordEntry* e = words.byId(id);
                if (e && std::find(list.begin(), list.end(), e) == list.end()) list.push_back(e);
            }
            std::sort(list.begin(), list.end(), usedMore);
            mostUsed_.clear();
            for (const WordEntry* e : list) mostUsed_.push_back(e->id);
            // The first `listed` of all words are among them.
            mostUsed_.resize(std::min(mostUsed_.size(), listed));
        } else {
            mostUsed_.clear();
            for (const WordEntry* e : mostUsed(folded, want)) mostUsed_.push_back(e->id);
            mostUsedOf_ = &l;
        }
        usedSince_.clear();
        for (size_t i = 0; i < mostUsed_.size() && i < want; ++i) take(*words.byId(mostUsed_[i]));
    }
    // Words of the recent ones that continue the prefix.
    for (const auto& [id, n] : recentCounts_) {
        const WordEntry* e = words.byId(static_cast<int>(id));
        if (e && continues(*e)) take(*e);
    }

    const bool start = previousId_ == kSentenceStart;
    if (previousId_ == -1 || (start && !triples)) return;
    // The words used most after a context that continue the prefix.
    auto addContext = [&](ContextRows& rows, ContextCount& count) {
        count.total = rows.total;
        count.kinds = static_cast<double>(rows.rows.size());
        // The rows that continue the prefix, from those of a shorter one.
        const bool narrower = rows.narrowed && folded.size() >= rows.narrowedPrefix.size() &&
                              folded.compare(0, rows.narrowedPrefix.size(), rows.narrowedPrefix) == 0;
        std::vector<std::int32_t> matching;
        auto test = [&](std::int32_t i) {
            const WordEntry* e = words.byId(rows.rows[static_cast<size_t>(i)].right);
            if (e && continues(*e)) matching.push_back(i);
        };
        if (narrower) {
            for (std::int32_t i : rows.narrowedRows) test(i);
        } else {
            for (size_t i = 0; i < rows.rows.size(); ++i) test(static_cast<std::int32_t>(i));
        }
        rows.narrowed = true;
        rows.narrowedPrefix = folded;
        rows.narrowedRows = matching;
        std::vector<ContextRow> found;
        found.reserve(matching.size());
        for (std::int32_t i : matching) found.push_back(rows.rows[static_cast<size_t>(i)]);
        // Used more, then lately, then the lower id.
        auto before = [](const ContextRow& a, const ContextRow& b) {
            if (a.usage != b.usage) return a.usage > b.usage;
            if (a.lastUsed != b.lastUsed) return a.lastUsed > b.lastUsed;
            return a.right < b.right;
        };
        const size_t n = std::min(found.size(), static_cast<size_t>(limit));
        std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(n), found.end(), before);
        for (size_t i = 0; i < n; ++i) take(*words.byId(found[i].right));
    };
    // After a sentence end the sentences' first words are the pairs.
    ContextRows& pairs = start ? contextRows(db, l, pairRows_, kSentenceStart, kSentenceStart)
                                     : contextRows(db, l, pairRows_, -1, previousId_);
    addContext(pairs, g.pairs);
    const bool third = triples && firstId_ != -1 && !start;
    if (third) addContext(contextRows(db, l, tripleRows_, firstId_, previousId_), g.triples);
    const bool fourth = third && fourWords();
    if (fourth) addContext(contextRows(db, l, quadRows_, firstId_, previousId_, beforeFirstId_), g.quads);
    // Every candidate gets its counts after the contexts.
    auto usage = [](const ContextRows& rows, long id) {
        auto it = rows.usageByRight.find(static_cast<int>(id));
        return it == rows.usageByRight.end() ? 0 : it->second;
    };
    for (auto& [id, c] : g.candidates) {
        c.pair = usage(pairs, id);
        if (third) c.triple = usage(tripleRows_, id);
        if (fourth) c.quad = usage(quadRows_, id);
    }
}

void BetterProposals::gatherByStatements(DictionaryDatabase& db, const wxString& prefix,
                                         const wxString& pattern, int limit, bool triples, Gathered& g) {
    std::map<long, Candidate>& candidates = g.candidates;
    ContextCount& pairs = g.pairs;
    ContextCount& tripleCount = g.triples;
    // The typed word itself is no proposal.
    const wxString filter =
        prefix.empty() ? wxString()
                       : wxString("AND word LIKE '%q%%' ESCAPE '\\' AND word NOT LIKE '%q' ESCAPE '\\' ");

    auto add = [&](const ResultTable& t, long Candidate::*field) {
        for (int r = 0; r < t.rowCount(); ++r) {
            Candidate& c = candidates[t.number(r, 0)];
            c.word = t.text(r, 1);
            c.uses = t.number(r, 2);
            c.score = t.number(r, 3);
            if (field) c.*field = t.number(r, 4);
        }
    };
    auto query = [&](const wxString& head, const wxString& tail, auto... ids) {
        const wxString sql = head + filter + tail;
        const wxCharBuffer s = sql.utf8_str();
        return prefix.empty() ? db.queryf(s.data(), ids..., limit)
                              : db.queryf(s.data(), ids..., pattern, pattern, limit);
    };

    add(query("SELECT id, word, usage_counter, score, 0 FROM words WHERE 1 ",
              "ORDER BY usage_counter DESC, last_used DESC, score DESC LIMIT %d"),
        nullptr);
    // Words of the recent ones that continue the prefix.
    wxString recentIds;
    for (const auto& [id, n] : recentCounts_) {
        if (candidates.count(id)) continue;
        if (!recentIds.empty()) recentIds += ",";
        recentIds += wxString::Format("%ld", id);
    }
    if (!recentIds.empty()) {
        const std::string sql = "SELECT id, word, usage_counter, score, 0 FROM words WHERE id IN (%s) " +
                                std::string(filter.utf8_str()) + "LIMIT %d";
        add(prefix.empty() ? db.queryf(sql.c_str(), recentIds, limit)
                           : db.queryf(sql.c_str(), recentIds, pattern, pattern, limit),
            nullptr);
    }

    const bool start = previousId_ == kSentenceStart;
    if (previousId_ == -1 || (start && !triples)) return;
    // The words used most after the triples' context (first, left), into
    // field, and the context's counts.
    auto fromTriples = [&](int first, int left, long Candidate::*field) {
        add(query("SELECT words.id, words.word, words.usage_counter, words.score, triples.usage_counter FROM "
                  "words,triples WHERE triples.first_id=%d AND triples.left_id=%d AND triples.right_id=words.id ",
                  "ORDER BY triples.usage_counter DESC, triples.last_used DESC LIMIT %d", first, left),
            field);
        return contextCount(db, "SELECT " COUNTS " FROM triples WHERE first_id=%d AND left_id=%d", first, left);
    };
    // After a sentence end the sentences' first words are the pairs.
    if (start) {
        pairs = fromTriples(kSentenceStart, kSentenceStart, &Candidate::pair);
    } else {
        add(query("SELECT words.id, words.word, words.usage_counter, words.score, links.usage_counter FROM "
                  "words,links WHERE links.left_id=%d AND links.right_id=words.id ",
                  "ORDER BY links.usage_counter DESC, links.last_used DESC LIMIT %d", previousId_),
            &Candidate::pair);
        pairs = contextCount(db, "SELECT " COUNTS " FROM links WHERE left_id=%d", previousId_);
    }
    const bool third = triples && firstId_ != -1 && !start;
    if (third) tripleCount = fromTriples(firstId_, previousId_, &Candidate::triple);
    const bool fourth = third && fourWords();
    if (fourth) {
        add(query("SELECT words.id, words.word, words.usage_counter, words.score, quadruples.usage_counter FROM "
                  "words,quadruples WHERE quadruples.first_id=%d AND quadruples.second_id=%d AND "
                  "quadruples.left_id=%d AND quadruples.right_id=words.id ",
                  "ORDER BY quadruples.usage_counter DESC, quadruples.last_used DESC LIMIT %d", beforeFirstId_,
                  firstId_, previousId_),
            &Candidate::quad);
        g.quads = contextCount(db,
                               "SELECT " COUNTS " FROM quadruples WHERE first_id=%d AND second_id=%d AND "
                               "left_id=%d",
                               beforeFirstId_, firstId_, previousId_);
    }

    // A candidate found by one query only has its other counts looked up.
    wxString ids;
    for (const auto& [id, c] : candidates) {
        if (!ids.empty()) ids += ",";
        ids += wxString::Format("%ld", id);
    }
    auto setFrom = [&](const ResultTable& t, long Candidate::*field) {
        for (int r = 0; r < t.rowCount(); ++r) candidates[t.number(r, 0)].*field = t.number(r, 1);
    };
    const char* tripleCounts =
        "SELECT right_id, usage_counter FROM triples WHERE first_id=%d AND left_id=%d AND right_id IN (%s)";
    setFrom(start ? db.queryf(tripleCounts, kSentenceStart, kSentenceStart, ids)
                  : db.queryf("SELECT right_id, usage_counter FROM links WHERE left_id=%d AND right_id IN (%s)",
                              previousId_, ids),
            &Candidate::pair);
    if (third) setFrom(db.queryf(tripleCounts, firstId_, previousId_, ids), &Candidate::triple);
    if (fourth)
        setFrom(db.queryf("SELECT right_id, usage_counter FROM quadruples WHERE first_id=%d AND second_id=%d AND "
                          "left_id=%d AND right_id IN (%s)",
                          beforeFirstId_, firstId_, previousId_, ids),
                &Candidate::quad);
}

void BetterProposals::propose(DictionaryDatabase& db, const PredictionLookups* lookups, const wxString& prefix,
                              const wxString& pattern, int count, std::vector<wxString>& out) {
    out.clear();
    if (!enabled_ || !db.isOpen() || count <= 0) return;
    const bool triples = prepare(db);

    // What was shown for a shorter beginning of this word was passed over;
    // a prefix that does not continue the last one starts afresh.
    if (haveShown_ && prefix != shownPrefix_) {
        if (prefix.length() > shownPrefix_.length() && prefix.StartsWith(shownPrefix_)) {
            for (const wxString& w : shown_) passedOver_.insert(lowerKey(w));
        } else {
            passedOver_.clear();
        }
    }

    const int limit = count + static_cast<int>(passedOver_.size()) + kExtraCandidates;
    Gathered g;
    if (lookups && lookups->words.loaded())
        gatherByLookups(db, *lookups, prefix, limit, triples, g);
    else
        gatherByStatements(db, prefix, pattern, limit, triples, g);
    const std::map<long, Candidate>& candidates = g.candidates;
    const ContextCount& pairs = g.pairs;
    const ContextCount& tripleCount = g.triples;

    if (allUses_ < 0) allUses_ = db.queryNumber("SELECT ifnull(sum(usage_counter), 0) FROM words", 0);
    const double allUses = std::max(1.0, static_cast<double>(allUses_));
    // Counted once per connection, on the thread that reads the words when
    // the mode was on at the opening; until they come, use alone counts.
    if (followedOf_ != db.handle() && !followedPending_) takeFollowed(db.handle(), countFollowedWords(db.handle()));
    removeDeletedWords(db);
    const bool followed = followedOf_ == db.handle() && followed_.total > 0;
    // Recent use: each of the latest words by how lately it came, the
    // latest the most.
    std::map<long, double> recentWeight;
    double recentTotal = 0;
    double age = 0;
    for (auto it = recent_.rbegin(); it != recent_.rend(); ++it, age += 1) {
        const double w = std::exp(-age / kRecentDecay);
        recentWeight[*it] += w;
        recentTotal += w;
    }
    struct Ranked {
        double p;
        const Candidate* c;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(candidates.size());
    for (const auto& [id, c] : candidates) {
        double p1 = static_cast<double>(c.uses) / allUses;
        if (followed) {
            auto f = followed_.byWord.find(id);
            const double share = f == followed_.byWord.end() ? 0.0 : f->second / followed_.total;
            p1 = (1 - kFollowedWeight) * p1 + kFollowedWeight * share;
        }
        const double p2 = blend(static_cast<double>(c.pair), pairs, p1);
        const double p3 = blend(static_cast<double>(c.triple), tripleCount, p2);
        double p = blend(static_cast<double>(c.quad), g.quads, p3);
        if (recentTotal > 0) {
            auto it = recentWeight.find(id);
            const double r = it == recentWeight.end() ? 0.0 : it->second / recentTotal;
            p = (1 - kRecentWeight) * p + kRecentWeight * r;
        }
        ranked.push_back({p, &c});
    }
    // Most probable first; shipped words never used by their static weight;
    // then by the word, so that the order never depends on the queries.
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.p != b.p) return a.p > b.p;
        if (a.c->score != b.c->score) return a.c->score > b.c->score;
        return a.c->word < b.c->word;
    });

    std::set<wxString> taken;
    for (const Ranked& r : ranked) {
        if (static_cast<int>(out.size()) >= count) break;
        const wxString key = lowerKey(r.c->word);
        // One spelling of a word, and none the user passed over.
        if (passedOver_.count(key) || !taken.insert(key).second) continue;
        out.push_back(r.c->word);
    }

    haveShown_ = true;
    shownPrefix_ = prefix;
    shown_ = out;
}
