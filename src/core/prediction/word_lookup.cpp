/*
 * Keeps the dictionary's words in memory, sorted by their case-folded UTF-8 spelling, so that
 * prefix and same-spelling look-ups are binary searches rather than table scans. CaseFolder folds
 * text with an ICU case map chosen by language, with an ASCII shortcut and an A-to-Z fallback.
 * WordLookup::load reads the whole words table, folds each word, builds the id index and sorts
 * order_ by (folded, id). After that, add and used keep entries_, order_ and the id index in step
 * with learning; add does nothing until a load has succeeded.
 */
#include "core/prediction/word_lookup.h"

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>

#include <algorithm>

#include "core/prediction/dictionary_database.h"

// After wxsqlite3.h, whose enumerations reuse some of SQLite's macro names.
#include <sqlite3.h>

// ---- CaseFolder ------------------------------------------------------------------

CaseFolder::CaseFolder(const wxString& language) {
    const wxString code = language.Lower();
    // Turkish and Azerbaijani ask ICU to keep dotted and dotless i apart; every other language,
    // the empty one included, uses default folding.
    const uint32_t options =
        (code == "tr" || code == "az") ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
    UErrorCode status = U_ZERO_ERROR;
    map_ = ucasemap_open(std::string(code.utf8_str()).c_str(), options, &status);
    // On failure no map is kept, and fold then lowers only the letters A to Z.
    if (U_FAILURE(status)) {
        if (map_) ucasemap_close(map_);
        map_ = nullptr;
    }
}

CaseFolder::~CaseFolder() {
    if (map_) ucasemap_close(map_);
}

std::string CaseFolder::fold(const char* utf8, int length) const {
    if (length <= 0) return std::string();
    // Letters A to Z fold to a to z in every language but Turkish and
    // Azerbaijani (I); other ASCII characters stay.
    bool ascii = true;
    // The shortcut holds only while every byte is below 0x80; one multibyte character sends the
    // whole text through ICU.
    for (int i = 0; i < length && ascii; ++i)
        ascii = static_cast<unsigned char>(utf8[i]) < 0x80 && (!turkic_ || (utf8[i] != 'I'));
    if (ascii) {
        std::string out(utf8, static_cast<size_t>(length));
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    // Full folding can lengthen text (ß becomes ss), so the first attempt allows eight extra
    // bytes. A larger need comes back as U_BUFFER_OVERFLOW_ERROR together with the required length
    // n, and the fold is repeated into exactly n bytes.
    std::string out(static_cast<size_t>(length) + 8, '\0');
    if (map_) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t n =
            ucasemap_utf8FoldCase(map_, &out[0], static_cast<int32_t>(out.size()), utf8, length, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<size_t>(n), '\0');
            status = U_ZERO_ERROR;
            n = ucasemap_utf8FoldCase(map_, &out[0], static_cast<int32_t>(out.size()), utf8, length, &status);
        }
        if (U_SUCCESS(status)) {
            // ICU reports the folded length; the unused padding is cut off.
            out.resize(static_cast<size_t>(n));
            return out;
        }
    }
    // Without ICU's case map: A to Z at least.
    out.assign(utf8, static_cast<size_t>(length));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string CaseFolder::fold(const wxString& text) const {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return fold(utf8.data(), static_cast<int>(utf8.length()));
}

// ---- WordLookup ------------------------------------------------------------------

WordLookup::WordLookup(const wxString& language) : folder_(language) {}

bool WordLookup::less(std::int32_t a, std::int32_t b) const {
    const WordEntry& x = entries_[a];
    const WordEntry& y = entries_[b];
    // Equal folded spellings are ordered by id, which makes the order total. For example, "Über"
    // with id 7 and "über" with id 3 fold alike, so id 3 comes first. sameFolded relies on this
    // order.
    const int c = x.folded.compare(y.folded);
    return c != 0 ? c < 0 : x.id < y.id;
}

namespace {
// The first eight bytes of a text as a number that orders as the bytes do
// (a shorter text first: folded words hold no zero byte).
std::uint64_t leadingKey(const std::string& s) {
    std::uint64_t key = 0;
    // Missing bytes count as zero. "ab" gives 0x6162000000000000, which is below
    // 0x6162630000000000 for "abc", just as "ab" sorts before "abc".
    for (size_t i = 0; i < 8; ++i) key = (key << 8) | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
    return key;
}
}  // namespace

const std::int32_t* WordLookup::indexOf(int id) const {
    // An id inside the dense table is looked up only there, where a slot of -1 means unknown;
    // other ids use the hash map. setIndex places ids by the same rule.
    if (id >= 0 && static_cast<size_t>(id) < denseIds_.size()) {
        const std::int32_t& i = denseIds_[static_cast<size_t>(id)];
        return i >= 0 ? &i : nullptr;
    }
    auto it = sparseIds_.find(id);
    return it == sparseIds_.end() ? nullptr : &it->second;
}

void WordLookup::setIndex(int id, std::int32_t index) {
    if (id >= 0 && static_cast<size_t>(id) < denseIds_.size())
        denseIds_[static_cast<size_t>(id)] = index;
    else
        sparseIds_[id] = index;
}

bool WordLookup::load(DictionaryDatabase& db) { return load(db.handle()); }

bool WordLookup::load(sqlite3* h) {
    // Everything is cleared first, so a failed load leaves an empty view with loaded_ false.
    entries_.clear();
    order_.clear();
    denseIds_.clear();
    sparseIds_.clear();
    loaded_ = false;
    if (!h) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT id, word, score, last_used, usage_counter FROM words", -1, &st,
                           nullptr) != SQLITE_OK)
        return false;
    int rc;
    // maxId decides whether the dense table is used: only when the largest id is at most twice the
    // row count plus 1024. Its size leaves spare slots for learned ids. For example, 10000 rows
    // with a largest id of 10200 give 10200 + 2500 + 1024 = 13724 slots.
    int maxId = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        WordEntry e;
        e.id = sqlite3_column_int(st, 0);
        const char* w = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const int n = sqlite3_column_bytes(st, 1);
        if (w) e.word.assign(w, static_cast<size_t>(n));
        e.score = sqlite3_column_int(st, 2);
        e.lastUsed = sqlite3_column_int(st, 3);
        e.usage = sqlite3_column_int(st, 4);
        e.folded = folder_.fold(e.word);
        maxId = std::max(maxId, e.id);
        entries_.push_back(std::move(e));
    }
    sqlite3_finalize(st);
    // A step result other than SQLITE_DONE (an error partway through) discards the rows read so
    // far.
    if (rc != SQLITE_DONE) {
        entries_.clear();
        return false;
    }
    // Ids as SQLite assigns them are dense; room is left for learning.
    if (static_cast<size_t>(maxId) <= entries_.size() * 2 + 1024)
        denseIds_.assign(static_cast<size_t>(maxId) + entries_.size() / 4 + 1024, -1);
    // Sorting on the 64-bit key of the first eight folded bytes settles most comparisons with one
    // integer compare. Only equal keys fall back to less(). Because the key orders as the bytes
    // do, the result equals sorting by less() alone.
    struct Keyed {
        std::uint64_t key;
        std::int32_t index;
    };
    std::vector<Keyed> keyed(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        keyed[i] = {leadingKey(entries_[i].folded), static_cast<std::int32_t>(i)};
        // Runs after denseIds_ has been sized, so compact ids land in the table.
        setIndex(entries_[i].id, static_cast<std::int32_t>(i));
    }
    std::sort(keyed.begin(), keyed.end(), [this](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : less(a.index, b.index);
    });
    order_.resize(keyed.size());
    for (size_t i = 0; i < keyed.size(); ++i) order_[i] = keyed[i].index;
    loaded_ = true;
    return true;
}

const WordEntry* WordLookup::byId(int id) const {
    const std::int32_t* i = indexOf(id);
    return i ? &entries_[static_cast<size_t>(*i)] : nullptr;
}

size_t WordLookup::lowerBound(const std::string& folded) const {
    // This compares only the folded spellings. The result is the first entry not below the key,
    // which is the start of a prefix's range.
    auto it =
        std::lower_bound(order_.begin(), order_.end(), folded,
                         [this](std::int32_t i, const std::string& key) { return entries_[i].folded < key; });
    return static_cast<size_t>(it - order_.begin());
}

size_t WordLookup::rangeSize(const std::string& foldedPrefix) const {
    const size_t first = lowerBound(foldedPrefix);
    // Entries that begin with the prefix are contiguous from first onward, which is the partition
    // that partition_point needs.
    auto it = std::partition_point(
        order_.begin() + static_cast<std::ptrdiff_t>(first), order_.end(), [&](std::int32_t i) {
            return entries_[i].folded.compare(0, foldedPrefix.size(), foldedPrefix) == 0;
        });
    return static_cast<size_t>(it - order_.begin()) - first;
}

std::vector<const WordEntry*> WordLookup::sameFolded(const std::string& folded) const {
    std::vector<const WordEntry*> out;
    for (size_t i = lowerBound(folded); i < order_.size() && entries_[order_[i]].folded == folded; ++i)
        out.push_back(&entries_[order_[i]]);
    return out;
}

void WordLookup::add(int id, const std::string& word, int score, int lastUsed, int usage) {
    // Nothing is added before a load or for an id already indexed, so an id never appears twice.
    if (!loaded_ || indexOf(id)) return;
    WordEntry e;
    e.id = id;
    e.word = word;
    e.score = score;
    e.lastUsed = lastUsed;
    e.usage = usage;
    e.folded = folder_.fold(word);
    entries_.push_back(std::move(e));
    const auto index = static_cast<std::int32_t>(entries_.size() - 1);
    setIndex(id, index);
    // upper_bound with less() puts the new entry after every entry that orders before it, keeping
    // order_ sorted. The insert shifts the later indexes.
    order_.insert(std::upper_bound(order_.begin(), order_.end(), index,
                                   [this](std::int32_t a, std::int32_t b) { return less(a, b); }),
                  index);
}

void WordLookup::used(int id, int lastUsed) {
    const std::int32_t* i = indexOf(id);
    if (!i) return;
    WordEntry& e = entries_[static_cast<size_t>(*i)];
    // Only the counts change; the folded spelling does not, so order_ stays valid.
    ++e.usage;
    e.lastUsed = lastUsed;
}
