// The word prediction engine: the dictionary of the current language (one
// SQLite file per language), the dictionary languages and the quick-switch
// list, the context (the previous word and the words that followed it), and
// the proposals and learning built on them.
//
// Dictionary files are named "klavo-" + two-letter code + ".db3".  They are
// looked for in the program folder (shipped starter dictionaries) and in the
// data folder; the connection is always opened on the copy in the data
// folder, which is made from the program folder's file only when the data
// folder has none, so a newer shipped file never replaces what a user learned.
#pragma once

#include <wx/string.h>

#include <functional>
#include <future>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/config/config_store.h"
#include "core/prediction/better_proposals.h"
#include "core/prediction/collation.h"
#include "core/prediction/dictionary_database.h"
#include "core/prediction/word_rules.h"

class DictionaryUi;
struct PredictionLookups;

enum PredictionMode {
    PredictionOff = 0,       // dictionary never opened (logon screen)
    PredictionHidden = 1,    // open, no proposals, no learning
    PredictionReadOnly = 2,  // proposals, no learning
    PredictionLearning = 3,  // proposals and learning
};

// Choice and order of proposals ("/prediction_mode").
enum PredictionSelectionMode {
    SelectionIntelligent = 0,
    SelectionFrequency = 1,
    SelectionLastUsed = 2,
    SelectionAlphabetical = 3,
};

// What one character proposal key shows for a proposed character.
struct CharProposalKey {
    wxString label;         // the proposed character
    wxString shiftedLabel;  // its capital
    wxString altGrLabel;    // always empty
    int keyCode = 0;        // the capital's code
};

class WordPrediction : public ConfigWriter {
public:
    // mode: PredictionOff on the logon screen, else PredictionLearning when the
    // profile enables prediction, else PredictionHidden.  ui may be null (no
    // messages, no progress display).  Reads its configuration keys from the
    // current store, scans the dictionary languages and opens the dictionary
    // of the stored language.
    explicit WordPrediction(int mode, DictionaryUi* ui = nullptr);
    ~WordPrediction() override;

    // "/prediction_mode", "/prediction_sort", "/prediction_better", "/dblanguage",
    // "/fastswitchlanguages", "/prediction_skip_password_fields".
    bool WriteConfig(wxConfigBase* config) override;

    // ---- modes ------------------------------------------------------------
    int getMode() const { return mode_; }
    // A change resets the context; the open dictionary stays as it is.
    void setMode(int mode);
    int getSelectionMode() const { return selectionMode_; }
    void setSelectionMode(int m);
    int getSortMode() const { return sortMode_; }
    void setSortMode(int m);
    int getDefaultProposalCount() const { return defaultProposalCount_; }
    // Whether words typed into a password field are neither learned nor
    // proposed ("/prediction_skip_password_fields", on by default).  The
    // word logic asks; the engine only keeps and stores the choice.
    bool skipsPasswordFields() const { return skipPasswordFields_; }
    void setSkipPasswordFields(bool on) { skipPasswordFields_ = on; }
    // The better proposals ("/prediction_better", off by default; see
    // better_proposals.h).  Switching forgets the context.
    bool betterProposals() const { return better_.enabled(); }
    void setBetterProposals(bool on);
    const BetterProposals& better() const { return better_; }

    // ---- proposals and learning ------------------------------------------
    // Words completing prefix (or following the previous word when prefix is
    // empty), at most count of them (count <= 0: the default count).
    const std::vector<wxString>& getProposals(const wxString& prefix, int count);
    // The characters that follow prefix in the dictionary, most frequent
    // first, in lower case.
    const wxString& getCharProposals(const wxString& prefix);
    // Counts the word and its pair with the previous word (one transaction).
    // A word that cannot be written (a full disk, another program holding
    // the dictionary) is kept in memory and written, in order, before the
    // next word and at the latest when the dictionary closes; the user is
    // told once when the disk is full or the dictionary cannot be written.
    void learnWord(const wxString& word);
    // Whether a word not yet in the dictionary may be added.
    bool isLearnableWord(const wxString& word) const;
    static bool isLearnableWord(const wxString& word, const wxString& language);
    // Whether learning adds a word not yet in the dictionary: a learnable
    // one, or with the better proposals any one-character word ("2", "g"),
    // which then is proposed and is a context for the word after it.
    bool addsWord(const wxString& word) const;

    // ---- context ----------------------------------------------------------
    void wordCompleted(const wxString& word);
    void setPreviousWord(const wxString& word);
    wxString takePreviousWord();
    void resetContext();
    // A sentence ended (after its last word): the better proposals take the
    // start of a sentence as the next word's context.  The plain proposals
    // keep the last word as theirs.
    void sentenceEnded();
    const wxString& getPreviousWord() const { return previousWord_; }
    int getPreviousWordId() const { return previousWordId_; }
    // The ids of the words that followed the previous word, joined by ",".
    const wxString& getSuccessorIds() const;

    // ---- languages --------------------------------------------------------
    void setDictionaryLanguage(const wxString& code);
    void setDictionaryLanguageByIndex(int index);
    const wxString& getDictionaryLanguage() const { return language_; }
    int getLanguageIndex() const { return languageIndex_; }
    const std::vector<wxString>& getAvailableLanguages() const { return availableLanguages_; }
    const std::vector<wxString>& getFastSwitchLanguages() const { return fastSwitchLanguages_; }
    void nextFastSwitchLanguage();
    bool isFastSwitchLanguage(const wxString& code = wxString()) const;
    void setFastSwitchLanguage(int index, bool on);

    // ---- the dictionary file ---------------------------------------------
    void scanDictionaryLanguages();
    bool openDatabase();
    // Number of words, or -1 without an open connection.
    int prepareDatabase();
    void removeOrphanLinks();
    void removeDuplicateLinks();
    // The once-per-installation link repair: when "/v1110fix" is 0 it runs
    // removeDuplicateLinks and stores "/v1110fix" = 1 (whatever the mode).
    void repairLinksOnce(wxConfigBase* config);

    // To be called after the dictionary's tables were changed through
    // database() (the dictionary editor): the in-memory view of the words
    // and the successors of the previous word are read again.
    void dictionaryEdited();
    // Waits until the words that opening reads in the background are read
    // and in use (look-ups until then run the plain statements).
    void waitForWordList() { lookupsReady(true); }
    // Waits until the ordered index of the successors, which opening builds
    // in the background where the file lacks it, is written.  Everything
    // that writes to the file waits for it first.
    void waitForIndex();

    bool isOpen() const { return db_.isOpen(); }
    // The open connection, for the dictionary editor (after the index).
    DictionaryDatabase& database() {
        waitForIndex();
        return db_;
    }
    // Path of the data-folder file of the current language.
    const wxString& databasePath() const { return dbPath_; }
    const std::string& collationLocale() const { return collationLocale_; }

    // The word counts of the last getCharProposals, highest first.
    const std::vector<std::pair<wxUniChar, int>>& charCounterList() const { return charCounterList_; }
    // The values a character proposal key takes for a proposed character.
    static CharProposalKey charProposalKey(wxUniChar ch);

    void setUi(DictionaryUi* ui) { ui_ = ui; }
    // Source of "now" for last_used (local wall-clock seconds since 1970);
    // tests install a stepping clock.
    void setClock(std::function<long()> clock) { clock_ = std::move(clock); }
    static long localTimeNow();

    // The faster forms of the dictionary work (on by default): the words
    // in memory ordered by their case-folded spelling (word_lookup.h), the
    // successors of the previous word kept between key presses, statements
    // prepared once per connection, word and character proposals from one
    // pass over the candidates, and an ordered index of the links of each
    // word.  Off, every look-up runs the plain SQL statements of the
    // dictionary format (LIKE folds A to Z only); tests and the benchmark
    // switch them off to compare.  A dictionary opened with them off is
    // served by the plain statements until it is opened again.
    static bool fastPaths();
    static void setFastPaths(bool on);
    // The words of a dictionary opened after this call are read once the
    // gate is ready (an invalid future: at once).  Tests hold the reading
    // to see the look-ups before and after the words are there.
    static void setWordReadingGate(std::shared_future<void> gate);

    // Orders of the proposal queries for a selection mode: successors (on
    // links) and other words.
    static const char* successorOrder(int selectionMode);
    static const char* wordOrder(int selectionMode);

private:
    void updateSuccessors();
    // The fast forms (word_prediction_lookup.cpp); each returns false when
    // the plain statements must answer instead.
    bool lookupsReady(bool wait = false);
    static std::shared_future<void>& wordReadingGate();
    void openLookups();
    void closeLookups();
    // Closes the dictionary, and records its new version as checked when the
    // version it opened was (dictionary_files.h).
    void closeDatabase();
    bool lookupProposals(const wxString& prefix, int n);
    bool lookupCharProposals(const wxString& prefix);
    // Writes the learned words kept in memory, oldest first; true when none
    // is left.
    bool savePendingWords();
    // Writes one learned word, its pair with previousId and (withBetter) its
    // triples in one transaction: 0 when it is in the file (or was not to
    // be added), else SQLite's error code of what failed (storeFailure_).
    int storeWord(const wxString& word, int now, int previousId, bool withBetter);
    // storeWord with the words in memory; false when they are not there.
    bool lookupLearn(const wxString& word, int now, int previousId, bool withBetter);
    // Records the connection's error as the failure of storeWord, unless an
    // earlier statement of it failed already.
    void noteStoreFailure();
    // After storeWord failed: keeps the word for later, or says why it is
    // not learned.  joining: words kept before failed again, and this one
    // joins them.
    void wordNotStored(const wxString& word, int now, bool joining);
    // The dictionary cannot be written: says so once.
    void tellNotWritable(const wxString& why);
    // A notice to the user (none while the keyboard closes).
    void tell(const wxString& text);
    bool lookupSuccessors();
    void resetLookupContext();
    bool dictionaryReady() const { return mode_ >= PredictionReadOnly && db_.isOpen(); }
    void endTransaction();
    bool convertSixColumnWords();
    void collationStep();
    bool rebuildWordIndex();
    void info(const wxString& line);

    // The collations are registered on the connection by address: they are
    // declared first so that they outlive it.
    std::string collationLocale_;
    Collation useCase_{std::string(), CollationUseCase};
    Collation noCase_{std::string(), CollationIgnoreCase};
    DictionaryDatabase db_;
    DictionaryUi* ui_ = nullptr;
    std::function<long()> clock_;

    int mode_ = PredictionOff;
    int defaultProposalCount_ = 10;
    int selectionMode_ = 0;
    int sortMode_ = 0;
    bool skipPasswordFields_ = true;
    BetterProposals better_;
    wxString language_;
    int languageIndex_ = -1;
    int previousWordId_ = -1;
    mutable wxString successorIds_;
    mutable bool successorIdsStale_ = false;
    int secondId_ = -1;
    // Read on a thread of their own while the dictionary opens; the first
    // look-up after they are ready takes them over (learning and the
    // dictionary editor wait for them).
    mutable std::unique_ptr<PredictionLookups> lookups_;
    mutable std::future<std::unique_ptr<PredictionLookups>> pendingLookups_;
    // The ordered successor index being built on a connection of its own;
    // its result is what went wrong, empty when it was written.
    std::future<std::string> pendingIndex_;
    void buildOrderIndexInBackground();
    wxString previousWord_;
    wxString dbPath_;
    bool checkedBefore_ = false;

    // A learned word not written yet, with what it followed: the id of the
    // previous word, or -1 and its spelling when that was not written yet
    // either (it is looked up when the word is written).
    struct PendingWord {
        wxString word;
        int time;
        int previousId;
        wxString previousWord;
    };
    std::vector<PendingWord> pendingWords_;
    struct StoreFailure {
        int code = 0;         // SQLite's extended error code
        wxString text;        // and its words
        int systemError = 0;  // errno of the failing system call
    };
    StoreFailure storeFailure_;
    bool quiet_ = false;
    // What the user was told in this session ("kind path"): each once.
    std::set<wxString> told_;
    bool firstTime(const wxString& kind) { return told_.insert(kind + " " + dbPath_).second; }

    std::unordered_map<wxUniChar::value_type, int> charCounts_;
    std::vector<std::pair<wxUniChar, int>> charCounterList_;
    wxString charProposals_;
    std::vector<wxString> proposals_;

    std::vector<wxString> availableLanguages_;
    std::vector<wxString> fastSwitchLanguages_;
};
