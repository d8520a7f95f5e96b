// The fast forms of the look-ups that run on every key press: proposals,
// character proposals, learning and the successors of the previous word,
// answered from the words in memory (word_lookup.h) and statements prepared
// once per connection.  They give the rows of the plain statements in the
// same order, with one deliberate difference: case is folded for every
// letter as the dictionary's language folds it, where SQLite's LIKE folds A
// to Z only.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "core/prediction/word_lookup.h"
#include "core/prediction/word_prediction.h"
#include "core/prediction/word_rules.h"

// After wxsqlite3.h, whose enumerations reuse some of SQLite's macro names.
#include <sqlite3.h>

namespace {

// Proposal order of one row: negative when a comes before b, by the counts
// of the selection mode (all descending).
int compareCounts(int selectionMode, int usageA, int lastA, int scoreA, int usageB, int lastB, int scoreB) {
    auto desc = [](int x, int y) { return x > y ? -1 : (x < y ? 1 : 0); };
    int c;
    if (selectionMode == SelectionLastUsed) {
        if ((c = desc(lastA, lastB)) != 0) return c;
        if ((c = desc(usageA, usageB)) != 0) return c;
    } else {
        if ((c = desc(usageA, usageB)) != 0) return c;
        if ((c = desc(lastA, lastB)) != 0) return c;
    }
    return desc(scoreA, scoreB);
}

// The code point at index pos (counted in code points) of a UTF-8 text.
bool codePointAt(const std::string& s, size_t pos, std::uint32_t& cp) {
    size_t i = 0;
    for (size_t n = 0; i < s.size() && n < pos; ++n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        i += c < 0x80 ? 1 : (c < 0xE0 ? 2 : (c < 0xF0 ? 3 : 4));
    }
    if (i >= s.size()) return false;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c < 0xE0 ? 1 : (c < 0xF0 ? 2 : 3));
    cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra && i + k < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return true;
}

// Makes the successors of previousId (and of its second spelling) current:
// from the recent ones, or read from the links table.
void loadSuccessors(DictionaryDatabase& db, PredictionLookups& l, int previousId, int secondId) {
    if (previousId == -1) {
        l.current = std::make_shared<SuccessorData>();
        return;
    }
    for (auto it = l.recent.begin(); it != l.recent.end(); ++it) {
        if ((*it)->previousId != previousId || (*it)->secondId != secondId) continue;
        l.current = *it;
        l.recent.erase(it);
        l.recent.insert(l.recent.begin(), l.current);
        return;
    }
    auto d = std::make_shared<SuccessorData>();
    d->previousId = previousId;
    d->secondId = secondId;
    CachedStatement st = db.cached(
        "SELECT rowid, left_id, right_id, usage_counter, last_used, score FROM links WHERE left_id=?1 OR "
        "left_id=?2");
    st.bind(1, previousId).bind(2, secondId);
    while (st.step()) {
        const int right = st.integer(2);
        d->successors.insert(right);
        if (st.integer(1) != previousId) continue;
        d->linksByRight[right].push_back(static_cast<std::int32_t>(d->links.size()));
        d->links.push_back({st.integer64(0), right, st.integer(3), st.integer(4), st.integer(5)});
    }
    l.current = d;
    l.recent.insert(l.recent.begin(), d);
    if (l.recent.size() > PredictionLookups::kRecent) l.recent.pop_back();
}

std::string utf8(const wxString& s) {
    const wxScopedCharBuffer b = s.utf8_str();
    return std::string(b.data(), b.length());
}

}  // namespace

bool WordPrediction::lookupsReady(bool wait) {
    if (!fastPaths()) return false;
    if (pendingLookups_.valid()) {
        // Until the words are read, look-ups go to the statements instead of
        // waiting; what writes waits, since the words were read from a
        // snapshot that its changes would leave behind.
        if (!wait && pendingLookups_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        lookups_ = pendingLookups_.get();
        // The better proposals take the words each word followed, counted
        // from the same snapshot: nothing learned since.
        if (lookups_ && lookups_->followed) {
            better_.takeFollowed(db_.handle(), std::move(*lookups_->followed));
            lookups_->followed.reset();
        } else {
            better_.setFollowedPending(false);
        }
        // A previous word that the statements looked up meanwhile is looked
        // up again, as the look-ups find it.
        if (lookups_ && lookups_->words.loaded() && !previousWord_.empty()) {
            previousWordId_ = -1;
            secondId_ = -1;
            lookupSuccessors();
        }
    }
    return lookups_ && lookups_->words.loaded();
}

void WordPrediction::openLookups() {
    closeLookups();
    if (!fastPaths() || !db_.isOpen() || mode_ == PredictionOff) return;
    // Reading and ordering every word takes longer than opening the file:
    // it is done on a read-only connection of its own, beside the start of
    // the keyboard.  Nothing writes words before the result is taken over:
    // learning and the dictionary editor wait for it.
    const std::string path(dbPath_.utf8_str());
    const wxString language = language_.Clone();
    std::shared_future<void> gate = wordReadingGate();
    const bool countFollowed = better_.enabled();
    better_.setFollowedPending(countFollowed);
    pendingLookups_ = std::async(
        std::launch::async, [path, language, gate, countFollowed]() -> std::unique_ptr<PredictionLookups> {
            if (gate.valid()) gate.wait();
            sqlite3* h = nullptr;
            std::unique_ptr<PredictionLookups> lookups;
            if (sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
                // The schema names the word collation; a plain read of the
                // table never compares, so any order stands in for it.
                sqlite3_collation_needed(h, nullptr, [](void*, sqlite3* db, int encoding, const char* name) {
                    sqlite3_create_collation(
                        db, name, encoding, nullptr, [](void*, int n1, const void* a, int n2, const void* b) {
                            const int c = std::memcmp(a, b, static_cast<size_t>(std::min(n1, n2)));
                            return c != 0 ? c : n1 - n2;
                        });
                });
                sqlite3_busy_timeout(h, DictionaryDatabase::busyTimeoutMs);
                lookups = std::make_unique<PredictionLookups>(language);
                if (!lookups->words.load(h))
                    lookups.reset();
                else if (countFollowed)
                    lookups->followed = std::make_shared<FollowedCounts>(countFollowedWords(h));
            }
            sqlite3_close(h);
            return lookups;
        });
}

void WordPrediction::closeLookups() {
    if (pendingLookups_.valid()) pendingLookups_.get();
    lookups_.reset();
    // What was counted for this connection goes with it.
    better_.setFollowedPending(false);
    better_.dictionaryEdited();
}

void WordPrediction::resetLookupContext() {
    if (lookups_) lookups_->current = std::make_shared<SuccessorData>();
}

void WordPrediction::dictionaryEdited() {
    better_.dictionaryEdited();
    if (!lookupsReady(true)) return;
    PredictionLookups& l = *lookups_;
    l.countsValid = false;
    if (!l.words.load(db_)) {
        lookups_.reset();
        return;
    }
    // The successors of the same previous word, as the table now has them.
    l.recent.clear();
    loadSuccessors(db_, l, previousWordId_, secondId_);
    successorIdsStale_ = previousWordId_ != -1;
}

bool WordPrediction::lookupSuccessors() {
    if (!lookupsReady()) return false;
    PredictionLookups& l = *lookups_;
    const std::string word = utf8(previousWord_);
    {
        // Exactly one word of this spelling (under the word collation).
        CachedStatement st = db_.cached("SELECT id FROM words WHERE word=?1");
        st.bind(1, word);
        int rows = 0, id = -1;
        while (st.step())
            if (rows++ == 0) id = st.integer(0);
        if (rows == 1) previousWordId_ = id;
    }
    // Words spelled the same but for their case: the one with the lowest id.
    for (const WordEntry* e : l.words.sameFolded(l.words.folder().fold(word))) {
        if (e->id == previousWordId_) continue;
        if (previousWordId_ == -1)
            previousWordId_ = e->id;
        else
            secondId_ = e->id;
        break;
    }
    loadSuccessors(db_, l, previousWordId_, secondId_);
    successorIdsStale_ = true;
    return true;
}

bool WordPrediction::lookupProposals(const wxString& prefix, int n) {
    if (!lookupsReady()) return false;
    PredictionLookups& l = *lookups_;
    const std::string folded = l.words.folder().fold(prefix);

    if (previousWordId_ != -1 && !previousWord_.empty()) {
        // The links of the previous word whose word continues the prefix,
        // from whichever side is shorter: the links, or the prefix's words.
        std::vector<std::int32_t> picked;
        if (prefix.empty()) {
            for (size_t i = 0; i < l.current->links.size(); ++i)
                if (l.words.byId(l.current->links[i].right)) picked.push_back(static_cast<std::int32_t>(i));
        } else if (l.words.rangeSize(folded) < l.current->links.size()) {
            l.words.forEachCompletion(folded, [&](const WordEntry& e) {
                auto it = l.current->linksByRight.find(e.id);
                if (it != l.current->linksByRight.end())
                    picked.insert(picked.end(), it->second.begin(), it->second.end());
            });
        } else {
            for (size_t i = 0; i < l.current->links.size(); ++i) {
                const WordEntry* e = l.words.byId(l.current->links[i].right);
                if (e && e->folded.size() > folded.size() && e->folded.compare(0, folded.size(), folded) == 0)
                    picked.push_back(static_cast<std::int32_t>(i));
            }
        }
        const int mode = selectionMode_;
        auto before = [&](std::int32_t a, std::int32_t b) {
            const SuccessorLink& x = l.current->links[a];
            const SuccessorLink& y = l.current->links[b];
            if (mode == SelectionAlphabetical) {
                const std::string& wx = l.words.byId(x.right)->word;
                const std::string& wy = l.words.byId(y.right)->word;
                const int c = compareWords(useCase_, wx.data(), static_cast<int>(wx.size()), wy.data(),
                                           static_cast<int>(wy.size()));
                if (c != 0) return c < 0;
            }
            const int c = compareCounts(mode, x.usage, x.lastUsed, x.score, y.usage, y.lastUsed, y.score);
            if (c != 0) return c < 0;
            return x.right != y.right ? x.right < y.right : x.rowid < y.rowid;
        };
        const size_t take = std::min(picked.size(), static_cast<size_t>(n));
        std::partial_sort(picked.begin(), picked.begin() + static_cast<std::ptrdiff_t>(take), picked.end(),
                          before);
        for (size_t i = 0; i < take; ++i)
            proposals_.push_back(
                wxString::FromUTF8(l.words.byId(l.current->links[picked[i]].right)->word.c_str()));
    }

    if (prefix.empty()) return true;

    // One pass over the words of the prefix: the next characters for the
    // character proposals, and the candidates of the word proposals.
    const bool wantWords = static_cast<int>(proposals_.size()) < n;
    const size_t pos = prefix.length();
    std::unordered_map<std::uint32_t, int> counts;
    std::vector<const WordEntry*> candidates;
    l.words.forEachCompletion(folded, [&](const WordEntry& e) {
        std::uint32_t cp;
        if (codePointAt(e.word, pos, cp)) ++counts[toLowerSimple(wxUniChar(cp)).GetValue()];
        if (wantWords && !l.current->successors.count(e.id)) candidates.push_back(&e);
    });
    l.counts.assign(counts.begin(), counts.end());
    l.countsPrefix = prefix;
    l.countsValid = true;
    if (!wantWords) return true;

    const int mode = selectionMode_;
    auto before = [&](const WordEntry* a, const WordEntry* b) {
        if (mode == SelectionAlphabetical) {
            const int c = compareWords(useCase_, a->word.data(), static_cast<int>(a->word.size()),
                                       b->word.data(), static_cast<int>(b->word.size()));
            if (c != 0) return c < 0;
        }
        const int c = compareCounts(mode, a->usage, a->lastUsed, a->score, b->usage, b->lastUsed, b->score);
        return c != 0 ? c < 0 : a->id < b->id;
    };
    const size_t take = std::min<size_t>(candidates.size(), 20);
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(take),
                      candidates.end(), before);
    for (size_t i = 0; i < take && static_cast<int>(proposals_.size()) < n; ++i) {
        const wxString w = wxString::FromUTF8(candidates[i]->word.c_str());
        const bool known = std::any_of(proposals_.begin(), proposals_.end(),
                                       [&](const wxString& p) { return equalsNoCase(p, w); });
        if (!known) proposals_.push_back(w);
    }
    return true;
}

bool WordPrediction::lookupCharProposals(const wxString& prefix) {
    if (!lookupsReady()) return false;
    PredictionLookups& l = *lookups_;
    if (!prefix.empty()) {
        if (l.countsValid && l.countsPrefix == prefix) return true;
        const size_t pos = prefix.length();
        std::unordered_map<std::uint32_t, int> counts;
        l.words.forEachCompletion(l.words.folder().fold(prefix), [&](const WordEntry& e) {
            std::uint32_t cp;
            if (codePointAt(e.word, pos, cp)) ++counts[toLowerSimple(wxUniChar(cp)).GetValue()];
        });
        l.counts.assign(counts.begin(), counts.end());
        l.countsPrefix = prefix;
        l.countsValid = true;
        return true;
    }
    // The first letters of the words that followed the previous word.
    std::unordered_map<std::uint32_t, int> counts;
    if (previousWordId_ != -1) {
        for (const SuccessorLink& link : l.current->links) {
            const WordEntry* e = l.words.byId(link.right);
            std::uint32_t cp;
            if (e && codePointAt(e->word, 0, cp)) ++counts[toLowerSimple(wxUniChar(cp)).GetValue()];
        }
    }
    l.counts.assign(counts.begin(), counts.end());
    l.countsValid = false;
    return true;
}

bool WordPrediction::lookupLearn(const wxString& word, int now, int previousId, bool withBetter) {
    if (!lookupsReady(true)) return false;
    PredictionLookups& l = *lookups_;
    const std::string text = utf8(word);
    // Every statement's failure is noted; the first one tells why the word
    // was not written.
    auto note = [&](bool ok) {
        if (!ok) noteStoreFailure();
        return ok;
    };

    note(db_.cached("BEGIN;").run());
    int id = -1;
    bool inserted = false, updated = false, linkUpdated = false, linkInserted = false;
    long long linkRow = 0;
    {
        CachedStatement st = db_.cached("SELECT id FROM words WHERE word=?1");
        st.bind(1, text);
        if (st.step()) id = st.integer(0);
        note(st.ok());
    }
    if (id == -1) {
        if (addsWord(word)) {
            CachedStatement st = db_.cached("INSERT INTO words VALUES(NULL, ?1, 0, ?2, 1)");
            if (note(st.bind(1, text).bind(2, now).run())) {
                id = static_cast<int>(db_.lastInsertRowId());
                inserted = true;
            }
        }
    } else {
        CachedStatement st =
            db_.cached("UPDATE words SET usage_counter=(usage_counter+1), last_used=?1 WHERE id=?2");
        updated = note(st.bind(1, now).bind(2, id).run());
    }
    if (previousId != -1 && id != -1) {
        bool changedNone = false;
        {
            CachedStatement st = db_.cached(
                "UPDATE links SET usage_counter=(usage_counter+1), last_used=?1 WHERE left_id=?2 AND "
                "right_id=?3");
            linkUpdated = note(st.bind(1, now).bind(2, previousId).bind(3, id).run());
            changedNone = linkUpdated && db_.changes() == 0;
        }
        if (changedNone) {
            linkUpdated = false;
            CachedStatement st = db_.cached("INSERT INTO links VALUES(?1, ?2, 0, ?3, 1)");
            linkInserted = note(st.bind(1, previousId).bind(2, id).bind(3, now).run());
            if (linkInserted) linkRow = db_.lastInsertRowId();
        }
    }
    // The better proposals' word triples go into the same transaction.
    if (withBetter && better_.enabled())
        better_.learned(db_, id, now, linkUpdated || linkInserted ? previousId : -1);
    if (storeFailure_.code != 0 || !note(db_.cached("END;").run())) {
        // Not committed (locked, or the disk refuses): rolled back, and the
        // words in memory stay as the file has them.
        if (db_.handle() && !sqlite3_get_autocommit(db_.handle())) db_.cached("ROLLBACK;").run();
        return true;
    }

    if (inserted)
        l.words.add(id, text, 0, now, 1);
    else if (updated)
        l.words.used(id, now);
    if (inserted || updated) l.countsValid = false;
    if (linkUpdated || linkInserted) {
        // Successors read before for this word, or for a word whose second
        // spelling it is, are read again when they come back.
        const int left = previousId;
        l.recent.erase(std::remove_if(l.recent.begin(), l.recent.end(),
                                      [&](const std::shared_ptr<SuccessorData>& d) {
                                          // A new link joins the successors at their next reading,
                                          // not those of the context that is current now.
                                          return (d != l.current || linkInserted) &&
                                                 (d->previousId == left || d->secondId == left);
                                      }),
                       l.recent.end());
    }
    // The successors in use are those of the previous word; a word kept in
    // memory and written late may have followed another one.
    if (l.current->previousId != previousId) return true;
    if (linkUpdated) {
        auto it = l.current->linksByRight.find(id);
        if (it != l.current->linksByRight.end())
            for (std::int32_t i : it->second) {
                ++l.current->links[i].usage;
                l.current->links[i].lastUsed = now;
            }
    } else if (linkInserted && l.current->successors.count(id)) {
        // A link to a word that already followed the second spelling: the
        // successor statements take it from now on.
        l.current->linksByRight[id].push_back(static_cast<std::int32_t>(l.current->links.size()));
        l.current->links.push_back({linkRow, id, 1, now, 0});
    }
    return true;
}
