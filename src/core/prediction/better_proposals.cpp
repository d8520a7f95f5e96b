#include "core/prediction/better_proposals.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/prediction/word_rules.h"

namespace {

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
    long score = 0;   // words.score, the static weight of shipped words
};

// Total use and number of different successors of a context.
struct ContextCount {
    double total = 0;
    double kinds = 0;
};

ContextCount contextCount(DictionaryDatabase& db, const char* sql, int a, int b = -1) {
    ResultTable t = b == -1 ? db.queryf(sql, a) : db.queryf(sql, a, b);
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

void BetterProposals::setEnabled(bool on) {
    enabled_ = on;
    // Counts learned meanwhile were not followed.
    allUses_ = -1;
    recent_.clear();
    recentCounts_.clear();
    clearContext();
}

void BetterProposals::forgetWord() {
    haveShown_ = false;
    shownPrefix_.clear();
    shown_.clear();
    passedOver_.clear();
}

void BetterProposals::wordEnded(int id) {
    firstId_ = previousId_;
    previousId_ = id;
    forgetWord();
}

void BetterProposals::clearContext() {
    firstId_ = -1;
    previousId_ = -1;
    forgetWord();
}

bool BetterProposals::prepare(DictionaryDatabase& db) {
    if (!db.isOpen()) return false;
    if (prepared_ == db.handle()) return tripleTable_;
    prepared_ = db.handle();
    // Another dictionary: its own total and its own words.
    allUses_ = -1;
    recent_.clear();
    recentCounts_.clear();
    tripleTable_ =
        db.execute(
            "CREATE TABLE IF NOT EXISTS triples (first_id INTEGER NOT NULL,left_id INTEGER NOT NULL,right_id "
            "INTEGER NOT NULL,usage_counter INTEGER NOT NULL DEFAULT 0,last_used INTEGER NOT NULL DEFAULT "
            "0)") &&
        db.execute("CREATE UNIQUE INDEX IF NOT EXISTS triples_idx ON triples (first_id, left_id, right_id)");
    // A word deleted in the dictionary editor leaves its triples behind; a
    // new word could get its id again.
    if (tripleTable_)
        db.execute(
            "DELETE FROM triples WHERE first_id NOT IN (SELECT id FROM words) OR left_id NOT IN (SELECT id "
            "FROM "
            "words) OR right_id NOT IN (SELECT id FROM words)");
    return tripleTable_;
}

void BetterProposals::learned(DictionaryDatabase& db, int id, int now) {
    if (!enabled_ || id == -1) return;
    if (allUses_ >= 0) ++allUses_;
    recent_.push_back(id);
    ++recentCounts_[id];
    if (recent_.size() > kRecentWords) {
        auto it = recentCounts_.find(recent_.front());
        if (it != recentCounts_.end() && --it->second == 0) recentCounts_.erase(it);
        recent_.pop_front();
    }
    if (previousId_ == -1 || firstId_ == -1 || !prepare(db)) return;
    db.executef(
        "INSERT INTO triples VALUES(%d, %d, %d, 1, %d) ON CONFLICT(first_id, left_id, right_id) DO UPDATE "
        "SET "
        "usage_counter=usage_counter+1, last_used=excluded.last_used",
        firstId_, previousId_, id, now);
}

void BetterProposals::propose(DictionaryDatabase& db, const wxString& prefix, const wxString& pattern,
                              int count, std::vector<wxString>& out) {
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
    // The typed word itself is no proposal.
    const wxString filter =
        prefix.empty() ? wxString()
                       : wxString("AND word LIKE '%q%%' ESCAPE '\\' AND word NOT LIKE '%q' ESCAPE '\\' ");

    std::map<long, Candidate> candidates;  // by id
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

    ContextCount pairs, tripleCount;
    if (previousId_ != -1) {
        pairs = contextCount(db, "SELECT ifnull(sum(usage_counter), 0), count(*) FROM links WHERE left_id=%d",
                             previousId_);
        add(query("SELECT words.id, words.word, words.usage_counter, words.score, links.usage_counter FROM "
                  "words,links WHERE links.left_id=%d AND links.right_id=words.id ",
                  "ORDER BY links.usage_counter DESC, links.last_used DESC LIMIT %d", previousId_),
            &Candidate::pair);
        if (triples && firstId_ != -1) {
            tripleCount = contextCount(db,
                                       "SELECT ifnull(sum(usage_counter), 0), count(*) FROM triples WHERE "
                                       "first_id=%d AND left_id=%d",
                                       firstId_, previousId_);
            add(query("SELECT words.id, words.word, words.usage_counter, words.score, "
                      "triples.usage_counter "
                      "FROM "
                      "words,triples WHERE triples.first_id=%d AND triples.left_id=%d AND "
                      "triples.right_id=words.id ",
                      "ORDER BY triples.usage_counter DESC, triples.last_used DESC LIMIT %d", firstId_,
                      previousId_),
                &Candidate::triple);
        }
        // A candidate found by one query only has its other counts looked up.
        wxString ids;
        for (const auto& [id, c] : candidates) {
            if (!ids.empty()) ids += ",";
            ids += wxString::Format("%ld", id);
        }
        ResultTable t =
            db.queryf("SELECT right_id, usage_counter FROM links WHERE left_id=%d AND right_id IN (%s)",
                      previousId_, ids);
        for (int r = 0; r < t.rowCount(); ++r) candidates[t.number(r, 0)].pair = t.number(r, 1);
        if (triples && firstId_ != -1) {
            t = db.queryf(
                "SELECT right_id, usage_counter FROM triples WHERE first_id=%d AND left_id=%d AND "
                "right_id "
                "IN (%s)",
                firstId_, previousId_, ids);
            for (int r = 0; r < t.rowCount(); ++r) candidates[t.number(r, 0)].triple = t.number(r, 1);
        }
    }

    if (allUses_ < 0) allUses_ = db.queryNumber("SELECT ifnull(sum(usage_counter), 0) FROM words", 0);
    const double allUses = std::max(1.0, static_cast<double>(allUses_));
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
        const double p1 = static_cast<double>(c.uses) / allUses;
        const double p2 = blend(static_cast<double>(c.pair), pairs, p1);
        double p = blend(static_cast<double>(c.triple), tripleCount, p2);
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
