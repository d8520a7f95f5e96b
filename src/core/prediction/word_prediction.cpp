/*
 * Chooses and ranks word and next-character proposals from the open dictionary, learns typed words
 * and their pairs into the words and links tables, and keeps the context of the previous word. The
 * proposal, character-count, successor and learning paths first try the in-memory look-ups and
 * fall back to SQL when those decline. wordCompleted and setPreviousWord set previousWord_ and
 * recompute its ids and successors, which getProposals and getCharProposals then use; resetContext
 * clears them. Words that cannot be written are kept in pendingWords_ and written before the next
 * learned word. Settings are read from the configuration when the object is constructed and
 * written back by WriteConfig.
 */
#include "core/prediction/word_prediction.h"

#include <sqlite3.h>
#include <unicode/uchar.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <unordered_set>

#include "core/app/app_state.h"
#include "core/config/config_store.h"
#include "core/prediction/dictionary_builder.h"
#include "core/prediction/dictionary_ui.h"
#include "core/prediction/word_lookup.h"
#include "core/prediction/word_rules.h"
#include "core/text/text_manager.h"

namespace {

const char* const kCaption = "Klavo";

struct SelectionOrder {
    const char* successors;
    const char* words;
};

// Rows are indexed by the selection mode 0 to 3. Modes 0 and 1 are identical, 2 puts recency
// first, and 3 sorts alphabetically with usage breaking ties. The successor orders qualify columns
// with links. because their query joins words, which has columns of the same names.
const SelectionOrder kOrders[] = {
    {"links.usage_counter DESC, links.last_used DESC, links.score DESC",
     "usage_counter DESC, last_used DESC, score DESC"},
    {"links.usage_counter DESC, links.last_used DESC, links.score DESC",
     "usage_counter DESC, last_used DESC, score DESC"},
    {"links.last_used DESC, links.usage_counter DESC, links.score DESC",
     "last_used DESC, usage_counter DESC, score DESC"},
    {"word, links.usage_counter DESC, links.last_used DESC, links.score DESC",
     "word, usage_counter DESC, last_used DESC, score DESC"},
};

// A LIKE pattern that matches text itself: its "%", "_" and backslash are
// escaped for the statements' ESCAPE clause (a typed "_" must not stand for
// any character, nor "%" for any text).
wxString likeLiteral(const wxString& text) {
    // For example, "50%_a" becomes "50\%\_a", so the pattern matches those characters literally.
    wxString out;
    out.reserve(text.length());
    for (const wxUniChar c : text) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Any other value becomes 0, so kOrders is never indexed outside its four rows.
int clampSelection(long m) { return (m >= 0 && m <= 3) ? static_cast<int>(m) : 0; }

bool contains(const std::vector<wxString>& list, const wxString& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

// ---- construction and configuration -----------------------------------------

WordPrediction::WordPrediction(int mode, DictionaryUi* ui) : ui_(ui), mode_(mode) {
    clock_ = &WordPrediction::localTimeNow;
    scanDictionaryLanguages();

    wxString storedLanguage;
    wxString fast;
    ConfigStore* cs = ConfigStore::current();
    wxConfigBase* config = cs ? cs->config() : nullptr;
    if (config) {
        selectionMode_ = clampSelection(readNumber(config, "/prediction_mode", 0));
        const long sort = readNumber(config, "/prediction_sort", 0);
        // Every sort value other than 1 becomes 0.
        sortMode_ = (sort == 1) ? 1 : 0;
        better_.setEnabled(readNumber(config, "/prediction_better", 0) == 1);
        storedLanguage = readText(config, "/dblanguage", wxString());
        // The stored values "0" and "1" are mapped to the codes "en" and "de".
        if (storedLanguage == "0")
            storedLanguage = "en";
        else if (storedLanguage == "1")
            storedLanguage = "de";
        fast = readText(config, "/fastswitchlanguages", wxString());
        skipPasswordFields_ = readNumber(config, "/prediction_skip_password_fields", 1) != 0;
    }
    // Codes are separated by spaces; wxTOKEN_STRTOK skips the empty tokens between repeated
    // spaces.
    wxStringTokenizer tok(fast, " ", wxTOKEN_STRTOK);
    while (tok.HasMoreTokens()) {
        const wxString part = tok.GetNextToken();
        if (!part.empty()) fastSwitchLanguages_.push_back(part);
    }
    // With none configured, the list is the system UI language, plus English when that language is
    // not English.
    if (fastSwitchLanguages_.empty()) {
        const wxString ui = systemUiLanguage();
        fastSwitchLanguages_.push_back(ui);
        if (ui != "en") fastSwitchLanguages_.push_back("en");
    }
    // setDictionaryLanguage falls back to another language when the stored one has no dictionary.
    setDictionaryLanguage(storedLanguage);
}

WordPrediction::~WordPrediction() {
    // The windows that would show a notice are going too.
    quiet_ = true;
    closeDatabase();
}

bool WordPrediction::WriteConfig(wxConfigBase* config) {
    if (!config) return false;
    wxString fast;
    for (const wxString& l : fastSwitchLanguages_) {
        if (!fast.empty()) fast += " ";
        fast += l;
    }
    // Every key is written even after a failed write, because each Write runs before "&& ok"; the
    // result is false if any write failed.
    bool ok = config->Write("/prediction_mode", static_cast<long>(selectionMode_));
    ok = config->Write("/prediction_sort", static_cast<long>(sortMode_)) && ok;
    ok = config->Write("/prediction_better", better_.enabled() ? 1L : 0L) && ok;
    ok = config->Write("/dblanguage", language_) && ok;
    ok = config->Write("/fastswitchlanguages", fast) && ok;
    ok = config->Write("/prediction_skip_password_fields", skipPasswordFields_ ? 1L : 0L) && ok;
    return ok;
}

long WordPrediction::localTimeNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // The local broken-down time is read back by timegm as if it were UTC, giving local wall-clock
    // seconds. For example, 12:00 in UTC+2 yields 7200 more than time(). The value is cut to 32
    // bits.
    localtime_r(&t, &local);
    return static_cast<long>(static_cast<std::int32_t>(timegm(&local)));
}

const char* WordPrediction::successorOrder(int selectionMode) {
    return kOrders[clampSelection(selectionMode)].successors;
}
const char* WordPrediction::wordOrder(int selectionMode) {
    return kOrders[clampSelection(selectionMode)].words;
}

namespace {
bool g_fastPaths = true;
}

std::shared_future<void>& WordPrediction::wordReadingGate() {
    // A function-local static: one gate is shared by every WordPrediction.
    static std::shared_future<void> gate;
    return gate;
}

bool WordPrediction::fastPaths() { return g_fastPaths; }
void WordPrediction::setFastPaths(bool on) { g_fastPaths = on; }
void WordPrediction::setWordReadingGate(std::shared_future<void> gate) { wordReadingGate() = std::move(gate); }

void WordPrediction::info(const wxString& line) {
    if (ui_) ui_->addInfo(line);
}

// ---- modes ---------------------------------------------------------------------

void WordPrediction::setMode(int mode) {
    // Setting the same mode keeps the context; a change clears it.
    if (mode == mode_) return;
    mode_ = mode;
    resetContext();
}

void WordPrediction::setSelectionMode(int m) { selectionMode_ = clampSelection(m); }
void WordPrediction::setSortMode(int m) { sortMode_ = (m == 1) ? 1 : 0; }

void WordPrediction::setBetterProposals(bool on) {
    if (on == better_.enabled()) return;
    better_.setEnabled(on);
    resetContext();
}

// ---- proposals -------------------------------------------------------------------

const std::vector<wxString>& WordPrediction::getProposals(const wxString& prefix, int count) {
    // proposals_ is a member, so the returned reference holds until the next call.
    proposals_.clear();
    if (!dictionaryReady()) return proposals_;
    // A count of zero or less means the default number of proposals.
    const int n = count <= 0 ? defaultProposalCount_ : count;
    if (better_.enabled()) {
        better_.propose(db_, lookupsReady(false) ? lookups_.get() : nullptr, prefix, likeLiteral(prefix), n,
                        proposals_);
        if (sortMode_ == 1) std::stable_sort(proposals_.begin(), proposals_.end(), lessUtf16);
        return proposals_;
    }
    if (lookupProposals(prefix, n)) {
        if (sortMode_ == 1) std::stable_sort(proposals_.begin(), proposals_.end(), lessUtf16);
        return proposals_;
    }
    const wxString pattern = likeLiteral(prefix);

    // First pass: words linked from the previous word, which needs an id. An empty prefix takes
    // every successor. Otherwise it takes those beginning with the prefix, while the NOT LIKE
    // without a wildcard drops the prefix itself, with A to Z in any case.
    if (previousWordId_ != -1 && !previousWord_.empty()) {
        ResultTable t =
            prefix.empty()
                ? db_.queryf(
                      "SELECT words.word,words.score FROM words,links WHERE words.id IN (%s) AND "
                      "links.left_id=%d AND links.right_id=words.id ORDER BY %s LIMIT %d",
                      getSuccessorIds(), previousWordId_, successorOrder(selectionMode_), n)
                : db_.queryf(
                      "SELECT words.word,words.score FROM words,links WHERE words.id IN (%s) AND "
                      "links.left_id=%d AND links.right_id=words.id AND word LIKE '%q%%' ESCAPE '\\' AND "
                      "word NOT LIKE '%q' ESCAPE '\\' ORDER BY %s LIMIT %d",
                      getSuccessorIds(), previousWordId_, pattern, pattern, successorOrder(selectionMode_), n);
        for (int r = 0; r < t.rowCount(); ++r) proposals_.push_back(t.text(r, 0));
    }

    // The remaining slots are filled from non-successor words that begin with the prefix, reading
    // at most 20 rows. A word equal, ignoring case, to one already proposed is skipped. An empty
    // prefix adds nothing here.
    if (static_cast<int>(proposals_.size()) < n && !prefix.empty()) {
        ResultTable t = db_.queryf(
            "SELECT word FROM words WHERE word LIKE '%q%%' ESCAPE '\\' AND word NOT LIKE '%q' ESCAPE '\\' "
            "AND id "
            "NOT IN (%s) ORDER BY %s LIMIT 20",
            pattern, pattern, getSuccessorIds(), wordOrder(selectionMode_));
        for (int r = 0; r < t.rowCount() && static_cast<int>(proposals_.size()) < n; ++r) {
            const wxString& w = t.text(r, 0);
            const bool known = std::any_of(proposals_.begin(), proposals_.end(),
                                           [&](const wxString& p) { return equalsNoCase(p, w); });
            if (!known) proposals_.push_back(w);
        }
    }

    // Sort mode 1 replaces the ranking with alphabetical order; stable_sort keeps the rank order
    // among equal texts.
    if (sortMode_ == 1) std::stable_sort(proposals_.begin(), proposals_.end(), lessUtf16);
    return proposals_;
}

const wxString& WordPrediction::getCharProposals(const wxString& prefix) {
    charProposals_.clear();
    if (!dictionaryReady()) return charProposals_;
    charCounts_.clear();
    charCounterList_.clear();

    const size_t pos = prefix.length();
    const wxString pattern = likeLiteral(prefix);
    // Counts are keyed by the lower-cased character, so "A" and "a" add to one count.
    auto count = [this](wxUniChar ch, int n) {
        const wxUniChar::value_type c = toLowerSimple(ch).GetValue();
        charCounts_[c] += n;
    };
    if (lookupCharProposals(prefix)) {
        for (const auto& e : lookups_->counts) charCounts_[e.first] += e.second;
    } else {
        ResultTable t;
        // The SQL fallback reads words beginning with the prefix, or with an empty prefix the
        // successors of the previous word; with neither, no rows are read and the result is empty.
        if (!prefix.empty())
            t = db_.queryf(
                "SELECT word FROM words WHERE word LIKE '%q%%' ESCAPE '\\' AND word NOT LIKE '%q' ESCAPE "
                "'\\'",
                pattern, pattern);
        else if (previousWordId_ != -1)
            t = db_.queryf(
                "SELECT words.word FROM words,links WHERE words.id IN (%s) AND links.left_id=%d AND "
                "links.right_id=words.id ORDER BY %s",
                getSuccessorIds(), previousWordId_, successorOrder(selectionMode_));
        for (int r = 0; r < t.rowCount(); ++r) {
            const wxString& w = t.text(r, 0);
            // The character at the prefix's length is the next character: for prefix "th", "the"
            // counts "e". Words no longer than the prefix count nothing.
            if (w.length() > pos) count(w[pos], 1);
        }
    }

    // Highest count first; equal counts in the order of the characters.
    for (const auto& e : charCounts_) charCounterList_.emplace_back(wxUniChar(e.first), e.second);
    // For example, counts e:5, a:3 and o:3 give "eao": highest first, with ties in code point
    // order.
    std::sort(charCounterList_.begin(), charCounterList_.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second > b.second;
        return a.first.GetValue() < b.first.GetValue();
    });
    for (const auto& e : charCounterList_) charProposals_ += e.first;
    return charProposals_;
}

CharProposalKey WordPrediction::charProposalKey(wxUniChar ch) {
    CharProposalKey k;
    k.label = wxString(ch);
    // The label is the character as given; the shifted label and the key code come from its upper
    // case.
    const wxUniChar upper = toUpperSimple(ch);
    k.shiftedLabel = wxString(upper);
    k.keyCode = static_cast<int>(upper.GetValue());
    return k;
}

// ---- learning ----------------------------------------------------------------------

bool WordPrediction::isLearnableWord(const wxString& word, const wxString& language) {
    return ::isLearnableWord(word, language);
}

bool WordPrediction::isLearnableWord(const wxString& word) const { return isLearnableWord(word, language_); }

bool WordPrediction::addsWord(const wxString& word) const {
    // Besides learnable words, single characters are added only while the better proposals are on.
    return isLearnableWord(word) || (better_.enabled() && word.length() == 1);
}

void WordPrediction::endTransaction() {
    // sqlite3_get_autocommit returns zero while a transaction is still open.
    if (db_.execute("END;")) return;
    // A transaction that cannot be committed (the file is locked or became
    // unwritable) is rolled back rather than left open, where it would
    // swallow every later change.
    if (db_.handle() && !sqlite3_get_autocommit(db_.handle())) db_.execute("ROLLBACK;");
}

void WordPrediction::learnWord(const wxString& word) {
    // Words are learned only in learning mode, with an open database and a non-empty word.
    if (mode_ != PredictionLearning || !db_.isOpen() || word.empty()) return;
    if (!passesLearningFilter(word)) return;
    const int now = static_cast<int>(clock_ ? clock_() : localTimeNow());
    if (db_.readOnly()) {
        tellNotWritable("read-only");
        return;
    }
    // Words kept from before go first, so that each follows the word it
    // followed when it was typed.
    if (!pendingWords_.empty()) {
        // If the kept words cannot all be written, this word joins them. joining suppresses a
        // second "kept in memory" line.
        if (!savePendingWords()) {
            wordNotStored(word, now, true);
            return;
        }
        // The word before this one was among them: now it has an id.
        if (previousWordId_ == -1 && !previousWord_.empty()) updateSuccessors();
    }
    // A non-zero failure code is classified by wordNotStored into kept, not writable or lost.
    if (storeWord(word, now, previousWordId_, true) != 0) wordNotStored(word, now, false);
}

void WordPrediction::noteStoreFailure() {
    // storeWord resets storeFailure_, so this keeps the first failed statement of one store.
    if (storeFailure_.code != 0) return;  // the first failure tells why
    sqlite3* h = db_.handle();
    storeFailure_.code = h ? sqlite3_extended_errcode(h) : SQLITE_MISUSE;
    // A failure whose error code still reads SQLITE_OK is recorded as SQLITE_ERROR, so a zero code
    // always means success.
    if (storeFailure_.code == SQLITE_OK) storeFailure_.code = SQLITE_ERROR;
    storeFailure_.text = h ? wxString::FromUTF8(sqlite3_errmsg(h)) : wxString("no open database");
    storeFailure_.systemError = h ? sqlite3_system_errno(h) : 0;
}

int WordPrediction::storeWord(const wxString& word, int now, int previousId, bool withBetter) {
    waitForIndex();
    storeFailure_ = StoreFailure();
    // When lookupLearn returns true it has done the whole store, and its failure code is the
    // result.
    if (lookupLearn(word, now, previousId, withBetter)) return storeFailure_.code;
    auto note = [&](bool ok) {
        if (!ok) noteStoreFailure();
        return ok;
    };

    // note records a failed statement but the following ones still run; only a store with no
    // failure is committed.
    note(db_.execute("BEGIN;"));
    ResultTable found = db_.queryf("SELECT id FROM words WHERE word='%q'", word);
    note(found.ok());
    int id = found.rowCount() > 0 ? static_cast<int>(found.number(0, 0)) : -1;
    if (id == -1) {
        // An unknown word is inserted only if addsWord accepts it; otherwise id stays -1 and no
        // link is stored.
        if (addsWord(word) && note(db_.executef("INSERT INTO words VALUES(NULL, '%q', 0, %d, 1)", word, now)))
            id = static_cast<int>(db_.lastInsertRowId());
    } else {
        note(db_.executef("UPDATE words SET usage_counter=(usage_counter+1), last_used=%d WHERE id=%d", now,
                          id));
    }
    if (previousId != -1 && id != -1) {
        const bool updated = note(db_.executef(
            "UPDATE links SET usage_counter=(usage_counter+1), last_used=%d WHERE left_id=%d AND "
            "right_id=%d",
            now, previousId, id));
        // UPDATE on a missing pair changes no row, which is why changes() == 0 leads to inserting
        // the link.
        if (updated && db_.changes() == 0)
            note(db_.executef("INSERT INTO links VALUES(%d, %d, 0, %d, 1)", previousId, id, now));
    }
    // Words written late from pendingWords_ pass withBetter false and skip this.
    if (withBetter && better_.enabled()) better_.learned(db_, id, now, previousId);
    if (storeFailure_.code == 0 && note(db_.execute("END;"))) return 0;
    // Not committed: rolled back rather than left open, where the
    // transaction would swallow every later change.
    if (db_.handle() && !sqlite3_get_autocommit(db_.handle())) db_.execute("ROLLBACK;");
    return storeFailure_.code;
}

namespace {

// How many learned words are kept in memory at most while they cannot be
// written: days of typing, a few megabytes.
constexpr size_t kMaxPendingWords = 100000;

// What becomes of a word that could not be written.
enum class Unwritten { Kept, NotWritable, Lost };

Unwritten unwrittenFor(int failure) {
    // The mask takes the primary result code out of an extended one, for example
    // SQLITE_IOERR_WRITE becomes SQLITE_IOERR.
    switch (failure & 0xff) {
    case SQLITE_FULL:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    // Full, busy, locked, I/O and memory errors may pass, so the word is kept. Read-only,
    // cannot-open, permission and authorization errors mean nothing can be written. Any other code
    // loses the word.
    case SQLITE_NOMEM: return Unwritten::Kept;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: return Unwritten::NotWritable;
    default: return Unwritten::Lost;
    }
}

}  // namespace

void WordPrediction::wordNotStored(const wxString& word, int now, bool joining) {
    const StoreFailure failure = storeFailure_;
    switch (unwrittenFor(failure.code)) {
    case Unwritten::NotWritable: tellNotWritable(failure.text); return;
    case Unwritten::Lost: info(wxString::Format("word not learned: %s", failure.text)); return;
    case Unwritten::Kept: break;
    }
    // Above the limit, later words are dropped, and the info line about this is written once.
    if (pendingWords_.size() >= kMaxPendingWords) {
        if (firstTime("pending-limit"))
            info(wxString::Format("database: %d words kept in memory, later ones are not learned",
                                  static_cast<int>(kMaxPendingWords)));
        return;
    }
    // The previous word's id and text are kept so that savePendingWords can link the word once
    // that word exists.
    pendingWords_.push_back({word, now, previousWordId_, previousWord_});
    if (!joining)
        info(wxString::Format("database: words cannot be written now, kept in memory: %s (%s)", dbPath_,
                              failure.text));
    // Another program's lock passes by itself; a full or failing disk needs
    // the user.
    const int code = failure.code & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return;
    // A shared-memory index that cannot grow is a full disk too.
    if (code == SQLITE_FULL || failure.systemError == ENOSPC) {
        // firstTime keys make each of these messages appear once.
        if (firstTime("disk-full")) tell(fillIn(tr("WORD_DB_DISK_FULL"), {dbPath_}));
    } else if (firstTime("not-saved")) {
        tell(fillIn(tr("WORD_DB_NOT_SAVED"), {dbPath_, failure.text}));
    }
}

bool WordPrediction::savePendingWords() {
    if (pendingWords_.empty()) return true;
    if (!db_.isOpen()) return false;
    size_t done = 0, written = 0;
    // Words are written in typing order. A failure that keeps words stops the loop, leaving that
    // word and all later ones; other failures are reported and the word is dropped.
    while (done < pendingWords_.size()) {
        const PendingWord& p = pendingWords_[done];
        int previousId = p.previousId;
        // A word that followed a word kept in memory too: that one is
        // written by now.
        if (previousId == -1 && !p.previousWord.empty()) {
            // An id of -1 with a previous word means that word was pending too; it was written
            // earlier in this loop, so it is found by its exact spelling.
            ResultTable found = db_.queryf("SELECT id FROM words WHERE word='%q'", p.previousWord);
            if (found.rowCount() > 0) previousId = static_cast<int>(found.number(0, 0));
        }
        // The better proposals' triples follow the words as they are typed
        // now; of words written late only the words and pairs are kept.
        if (storeWord(p.word, p.time, previousId, false) == 0) {
            ++written;
        } else {
            const Unwritten what = unwrittenFor(storeFailure_.code);
            if (what == Unwritten::Kept) break;  // this one and the later ones wait
            if (what == Unwritten::NotWritable)
                tellNotWritable(storeFailure_.text);
            else
                info(wxString::Format("word not learned: %s", storeFailure_.text));
        }
        ++done;
    }
    // The first done words are removed: those written and those given up.
    pendingWords_.erase(pendingWords_.begin(), pendingWords_.begin() + static_cast<std::ptrdiff_t>(done));
    if (written > 0)
        info(wxString::Format("database: %d words kept in memory written, %d left", static_cast<int>(written),
                              static_cast<int>(pendingWords_.size())));
    // True only when every kept word has been written.
    return pendingWords_.empty();
}

void WordPrediction::tell(const wxString& text) {
    if (ui_ && !quiet_) ui_->showMessage(text, kCaption);
}

void WordPrediction::tellNotWritable(const wxString& why) {
    // The notice appears once; later calls return without telling.
    if (!firstTime("not-writable")) return;
    info(wxString::Format("database not writable, nothing is learned: %s (%s)", dbPath_, why));
    tell(fillIn(tr("WORD_DB_NOT_WRITABLE"), {dbPath_}));
}

// ---- context -----------------------------------------------------------------------

void WordPrediction::updateSuccessors() {
    if (!dictionaryReady()) return;
    // The context is cleared before the look-up, so a declined look-up builds it from nothing.
    previousWordId_ = -1;
    secondId_ = -1;
    successorIds_.clear();
    successorIdsStale_ = false;
    if (lookupSuccessors()) return;
    int secondId = -1;

    ResultTable exact = db_.queryf("SELECT id FROM words WHERE word='%q'", previousWord_);
    // The exact id is taken only when exactly one row has that spelling.
    if (exact.rowCount() == 1) previousWordId_ = static_cast<int>(exact.number(0, 0));

    // LIKE without wildcards matches the spelling with A to Z in any case, excluding the exact id.
    // Its first row becomes the previous word when there was no exact match, or the second
    // spelling otherwise. For example, "The" with only "the" stored gives "the"'s id.
    ResultTable similar = db_.queryf("SELECT id,word FROM words WHERE word LIKE '%q' ESCAPE '\\' AND id<>%d",
                                     likeLiteral(previousWord_), previousWordId_);
    if (similar.rowCount() > 0) {
        const int id = static_cast<int>(similar.number(0, 0));
        if (previousWordId_ == -1)
            previousWordId_ = id;
        else
            secondId = id;
    }

    // Successors of both spellings are joined into the comma-separated id list that the proposal
    // queries put into IN (...).
    ResultTable succ = db_.queryf(
        "SELECT right_id FROM links WHERE left_id=%d OR left_id=%d ORDER BY score, usage_counter DESC",
        previousWordId_, secondId);
    for (int r = 0; r < succ.rowCount(); ++r) {
        if (r > 0) successorIds_ += ",";
        successorIds_ += wxString::Format("%ld", succ.number(r, 0));
    }
    secondId_ = secondId;
}

const wxString& WordPrediction::getSuccessorIds() const {
    // The list is rebuilt from links only when successorIdsStale_ is set.
    if (successorIdsStale_) {
        // Kept as a set in memory; the list is only written out when asked.
        successorIdsStale_ = false;
        successorIds_.clear();
        ResultTable succ = const_cast<DictionaryDatabase&>(db_).queryf(
            "SELECT right_id FROM links WHERE left_id=%d OR left_id=%d ORDER BY score, usage_counter DESC",
            previousWordId_, secondId_);
        for (int r = 0; r < succ.rowCount(); ++r) {
            if (r > 0) successorIds_ += ",";
            successorIds_ += wxString::Format("%ld", succ.number(r, 0));
        }
    }
    return successorIds_;
}

void WordPrediction::setPreviousWord(const wxString& word) {
    // Ignored while prediction is off or no database is open; in that case the previous word stays
    // unchanged.
    if (mode_ == PredictionOff || !db_.isOpen()) return;
    previousWord_ = word;
    updateSuccessors();
    if (better_.enabled()) better_.wordEnded(previousWordId_);
}

void WordPrediction::wordCompleted(const wxString& word) {
    if (mode_ == PredictionOff || !db_.isOpen()) return;
    // The word is learned before previousWord_ changes, so its link is stored from the word typed
    // before it.
    learnWord(word);
    previousWord_ = word;
    updateSuccessors();
    if (better_.enabled()) better_.wordEnded(previousWordId_);
}

wxString WordPrediction::takePreviousWord() {
    if (mode_ == PredictionOff || !db_.isOpen()) return wxString();
    // The word is copied before resetContext clears previousWord_.
    wxString w = previousWord_;
    resetContext();
    return w;
}

void WordPrediction::sentenceEnded() {
    if (better_.enabled()) better_.sentenceEnded();
}

void WordPrediction::resetContext() {
    previousWord_.clear();
    successorIds_.clear();
    previousWordId_ = -1;
    secondId_ = -1;
    successorIdsStale_ = false;
    resetLookupContext();
    better_.clearContext();
}

// ---- languages ---------------------------------------------------------------------

void WordPrediction::setDictionaryLanguage(const wxString& code) {
    wxString chosen;
    // The fallback order is the requested code, then the system UI language, then the first
    // available language; with no dictionaries at all the language is empty and languageIndex_
    // stays -1.
    if (contains(availableLanguages_, code)) {
        chosen = code;
    } else {
        const wxString ui = systemUiLanguage();
        if (contains(availableLanguages_, ui))
            chosen = ui;
        else if (!availableLanguages_.empty())
            chosen = availableLanguages_.front();
    }
    language_ = chosen;
    languageIndex_ = -1;
    if (!chosen.empty()) {
        auto it = std::find(availableLanguages_.begin(), availableLanguages_.end(), chosen);
        languageIndex_ = static_cast<int>(it - availableLanguages_.begin());
    }
    collationLocale_ = collationLocaleFor(language_);
    useCase_.setLocale(collationLocale_);
    noCase_.setLocale(collationLocale_);
    // The context is cleared after the database changes, so ids of the old dictionary are not used
    // in the new one.
    openDatabase();
    resetContext();
}

void WordPrediction::setDictionaryLanguageByIndex(int index) {
    const int n = static_cast<int>(availableLanguages_.size());
    if (n == 0) return;
    // The index wraps around: -1 picks the last language and n picks the first.
    if (index < 0)
        index = n - 1;
    else if (index >= n)
        index = 0;
    setDictionaryLanguage(availableLanguages_[index]);
    languageIndex_ = index;
}

void WordPrediction::nextFastSwitchLanguage() {
    if (fastSwitchLanguages_.empty()) return;
    auto it = std::find(fastSwitchLanguages_.begin(), fastSwitchLanguages_.end(), language_);
    wxString next;
    // A current language that is last in the list or absent from it moves to the first one. For
    // example, the list "de en fr" with "fr" current switches to "de".
    if (it == fastSwitchLanguages_.end() || it + 1 == fastSwitchLanguages_.end())
        next = fastSwitchLanguages_.front();
    else
        next = *(it + 1);
    setDictionaryLanguage(next);
}

bool WordPrediction::isFastSwitchLanguage(const wxString& code) const {
    return contains(fastSwitchLanguages_, code.empty() ? language_ : code);
}

void WordPrediction::setFastSwitchLanguage(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(availableLanguages_.size())) return;
    const wxString& code = availableLanguages_[index];
    auto it = std::find(fastSwitchLanguages_.begin(), fastSwitchLanguages_.end(), code);
    bool changed = false;
    if (on && it == fastSwitchLanguages_.end()) {
        fastSwitchLanguages_.push_back(code);
        changed = true;
    } else if (!on && it != fastSwitchLanguages_.end()) {
        fastSwitchLanguages_.erase(it);
        changed = true;
    }
    // The list stays alphabetical after a change, and nextFastSwitchLanguage cycles in that order.
    if (changed) std::sort(fastSwitchLanguages_.begin(), fastSwitchLanguages_.end());
}
