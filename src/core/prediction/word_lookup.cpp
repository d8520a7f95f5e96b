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
    const uint32_t options =
        (code == "tr" || code == "az") ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
    UErrorCode status = U_ZERO_ERROR;
    map_ = ucasemap_open(std::string(code.utf8_str()).c_str(), options, &status);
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
    const int c = x.folded.compare(y.folded);
    return c != 0 ? c < 0 : x.id < y.id;
}

bool WordLookup::load(DictionaryDatabase& db) {
    entries_.clear();
    order_.clear();
    byId_.clear();
    loaded_ = false;
    sqlite3* h = db.handle();
    if (!h) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT id, word, score, last_used, usage_counter FROM words", -1, &st,
                           nullptr) != SQLITE_OK)
        return false;
    int rc;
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
        entries_.push_back(std::move(e));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        entries_.clear();
        return false;
    }
    order_.resize(entries_.size());
    byId_.reserve(entries_.size() * 2);
    for (size_t i = 0; i < entries_.size(); ++i) {
        order_[i] = static_cast<std::int32_t>(i);
        byId_[entries_[i].id] = static_cast<std::int32_t>(i);
    }
    std::sort(order_.begin(), order_.end(), [this](std::int32_t a, std::int32_t b) { return less(a, b); });
    loaded_ = true;
    return true;
}

const WordEntry* WordLookup::byId(int id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &entries_[it->second];
}

size_t WordLookup::lowerBound(const std::string& folded) const {
    auto it =
        std::lower_bound(order_.begin(), order_.end(), folded,
                         [this](std::int32_t i, const std::string& key) { return entries_[i].folded < key; });
    return static_cast<size_t>(it - order_.begin());
}

size_t WordLookup::rangeSize(const std::string& foldedPrefix) const {
    const size_t first = lowerBound(foldedPrefix);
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
    if (!loaded_ || byId_.count(id)) return;
    WordEntry e;
    e.id = id;
    e.word = word;
    e.score = score;
    e.lastUsed = lastUsed;
    e.usage = usage;
    e.folded = folder_.fold(word);
    entries_.push_back(std::move(e));
    const auto index = static_cast<std::int32_t>(entries_.size() - 1);
    byId_[id] = index;
    order_.insert(std::upper_bound(order_.begin(), order_.end(), index,
                                   [this](std::int32_t a, std::int32_t b) { return less(a, b); }),
                  index);
}

void WordLookup::used(int id, int lastUsed) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    WordEntry& e = entries_[it->second];
    ++e.usage;
    e.lastUsed = lastUsed;
}
