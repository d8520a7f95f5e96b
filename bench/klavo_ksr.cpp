// Keystroke savings of word prediction: how many key presses the proposal
// keys save a user who types a test text.
//
//   klavo-ksr --lang LANG --train FILE --test FILE --n N --max-words M
//             [--mode standard|better] [--db PATH] [--plain]
//
// A fresh dictionary of LANG learns the training text as the keyboard learns
// typed words: each word is completed by a Space (WordPrediction's
// wordCompleted, as the word logic calls it).  Then the test text (at most M
// words) is replayed through the keyboard's word logic with N proposal keys
// and the character proposal keys shown, by a user who, before each letter
// (and before the first), looks at the proposals and presses the wanted word
// as soon as one shows it (one key press types the rest and a space), and
// otherwise types the next letter; a word never shown costs its letters and
// a Space.  The keyboard's default settings stay as they are: learning on,
// a space after a chosen proposal, and so the test text is learned as it is
// typed, in both modes.  Lines are sentences: each ends as if its full stop
// was typed after the last word (the keyboard's sentence end, which the
// better proposals follow; the plain ones keep the last word as context).
// The full stop is not counted: the texts keep no punctuation.
//
// --mode better switches the "better proposals" of the prediction on (for the
// training as well); standard, the default, leaves them off.  --db PATH keeps the
// trained dictionary in PATH, or, when PATH exists, uses it instead of
// learning the training text (the file itself is never changed).  --plain
// types the test text with the plain SQL statements of the dictionary
// format instead of the in-memory look-ups (slow: the reference that the
// look-ups must equal).
//
// The last line printed:
//   ksr=NN.NN keystrokes=K chars=C words=W refresh_p50_ms=... refresh_p99_ms=...
//   learn_p50_ms=... learn_p99_ms=...
// with ksr = 100 * (1 - K / C) and C the sum of (letters + 1) over the
// words; refresh is the work of one key press on the proposal and character
// proposal keys, learn that of one word ended (learning and context).
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/app/app_state.h"
#include "core/prediction/collation.h"
#include "core/prediction/word_logic.h"
#include "core/prediction/word_prediction.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(v.size() * p));
    return v[i];
}

// The keyboard as the word logic sees it, without output: it keeps what the
// proposal keys show.  While `shown` is off the keys are not filled, so a
// key press can be timed apart from the refresh that follows it.
class SimulatedKeyboard : public WordKeyboard {
public:
    explicit SimulatedKeyboard(int keys) : keys_(keys) {}
    WordModifiers modifiers() const override { return WordModifiers(); }
    void typeText(const wxString&) override {}
    void typeKey(int) override {}
    void sendKeyEvent(int, bool) override {}
    void releaseModifiers() override {}
    void relatchModifiers() override {}
    void releaseShift() override {}
    bool predictionShown() const override { return shown; }
    bool charPredictionShown() const override { return true; }
    int proposalKeyCount() const override { return keys_; }
    void setProposalTexts(const std::vector<wxString>& texts) override { proposals = texts; }
    int charProposalKeyCount() const override { return 8; }
    void setCharProposalKeys(const std::vector<CharProposalKey>&) override {}
    std::vector<wxString> macroLabels() const override { return {}; }
    const MacroKey* macroRecord(int) const override { return nullptr; }
    void postAfterPress(std::function<void()>) override {}
    void showMacroModeKey(bool) override {}
    void setLanguageKeyLabel(const wxString&) override {}
    void dictionaryLanguageChanged() override {}
    void showNotice(const wxString&, const wxString&) override {}

    bool shown = true;
    std::vector<wxString> proposals;

private:
    int keys_;
};

struct Options {
    wxString language;
    wxString train;
    wxString test;
    int n = 5;
    long maxWords = 5000;
    bool better = false;
    bool plain = false;
    wxString db;
};

void usage() {
    std::fprintf(stderr,
                 "usage: klavo-ksr --lang LANG --train FILE --test FILE --n N --max-words M "
                 "[--mode standard|better] [--db PATH] [--plain]\n");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--plain") {
            o.plain = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        if (a == "--lang")
            o.language = wxString::FromUTF8(v);
        else if (a == "--train")
            o.train = wxString::FromUTF8(v);
        else if (a == "--test")
            o.test = wxString::FromUTF8(v);
        else if (a == "--n")
            o.n = std::atoi(v);
        else if (a == "--max-words")
            o.maxWords = std::atol(v);
        else if (a == "--mode" && (std::strcmp(v, "standard") == 0 || std::strcmp(v, "better") == 0))
            o.better = std::strcmp(v, "better") == 0;
        else if (a == "--db")
            o.db = wxString::FromUTF8(v);
        else
            return false;
    }
    // A dictionary language is two letters (the middle of its file name).
    return o.language.length() == 2 && !o.test.empty() && (!o.train.empty() || !o.db.empty()) && o.n > 0 &&
           o.maxWords > 0;
}

// The lines of a UTF-8 text file, each split at blanks into words.
bool readSentences(const wxString& path, std::vector<std::vector<wxString>>& sentences) {
    wxFFile f(path, "rb");
    wxString text;
    if (!f.IsOpened() || !f.ReadAll(&text, wxConvUTF8)) return false;
    wxStringTokenizer lines(text, "\r\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        std::vector<wxString> words;
        wxStringTokenizer tok(lines.GetNextToken(), " \t", wxTOKEN_STRTOK);
        while (tok.HasMoreTokens()) words.push_back(tok.GetNextToken());
        if (!words.empty()) sentences.push_back(std::move(words));
    }
    return true;
}

// One letter key of the keyboard.
CharacterKey letterKey(wxUniChar c) {
    CharacterKey key;
    key.label = wxString(c);
    if (c >= 'a' && c <= 'z') key.code = static_cast<int>(c.GetValue()) - 'a' + 'A';
    return key;
}

CharacterKey spaceKey() {
    CharacterKey key;
    key.label = " ";
    key.code = vk::Space;
    return key;
}

// A stepping clock, so that two runs learn the same times.
long g_now = 1700000000;

std::unique_ptr<WordPrediction> openPrediction(const Options& o) {
    auto wp = std::make_unique<WordPrediction>(PredictionLearning);
    wp->setClock([] { return ++g_now; });
    wp->setDictionaryLanguage(o.language);
    // A kept dictionary goes on from its latest time.
    g_now = std::max(g_now, wp->database().queryNumber("SELECT max(last_used) FROM words", 0));
    wp->setBetterProposals(o.better);
    return wp;
}

}  // namespace

int main(int argc, char** argv) {
    wxInitializer init(argc, argv);
    if (!init.IsOk()) return 1;
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    std::vector<std::vector<wxString>> training, test;
    if (!o.train.empty() && !readSentences(o.train, training)) {
        std::fprintf(stderr, "klavo-ksr: cannot read %s\n", static_cast<const char*>(o.train.utf8_str()));
        return 1;
    }
    if (!readSentences(o.test, test)) {
        std::fprintf(stderr, "klavo-ksr: cannot read %s\n", static_cast<const char*>(o.test.utf8_str()));
        return 1;
    }

    char tmpl[] = "/tmp/klavo-ksr-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) return 1;
    const wxString folder = wxString::FromUTF8(dir) + "/";
    appState().appDir = folder;
    appState().dataDir = folder;
    const wxString dictionary = folder + "klavo-" + o.language + ".db3";

    const bool reuse = !o.db.empty() && wxFileExists(o.db);
    if (reuse ? !wxCopyFile(o.db, dictionary) : !wxFFile(dictionary, "wb").Close()) {
        std::fprintf(stderr, "klavo-ksr: cannot prepare the dictionary in %s\n", dir);
        return 1;
    }

    std::vector<double> refresh, learn;
    if (!reuse) {
        auto t0 = Clock::now();
        long words = 0;
        auto wp = openPrediction(o);
        if (!wp->isOpen()) {
            std::fprintf(stderr, "klavo-ksr: cannot open the dictionary\n");
            return 1;
        }
        // Learning the training text is preparation, not what is measured: it
        // need not wait for the disk after every word.
        wp->database().execute("PRAGMA synchronous=OFF");
        wp->database().execute("PRAGMA journal_mode=MEMORY");
        for (const auto& sentence : training) {
            for (const wxString& w : sentence) {
                wp->wordCompleted(w);
                if (++words % 50000 == 0)
                    std::fprintf(stderr, "%ld words learned, %.0f s\n", words,
                                 std::chrono::duration<double>(Clock::now() - t0).count());
            }
            wp->sentenceEnded();
        }
        wp.reset();
        std::printf("learned %ld training words in %.1f s\n", words,
                    std::chrono::duration<double>(Clock::now() - t0).count());
        if (!o.db.empty() && !wxCopyFile(dictionary, o.db))
            std::fprintf(stderr, "klavo-ksr: could not keep the dictionary in %s\n",
                         static_cast<const char*>(o.db.utf8_str()));
    }

    // The test text is typed on the words in memory, or on the plain
    // statements of the dictionary format with --plain.
    if (o.plain) WordPrediction::setFastPaths(false);
    auto wp = openPrediction(o);
    wp->waitForWordList();
    SimulatedKeyboard keyboard(o.n);
    WordLogic logic(*wp, keyboard);
    logic.updateProposalKeys();

    long keystrokes = 0, chars = 0, words = 0, chosen = 0;
    for (const auto& sentence : test) {
        for (const wxString& w : sentence) {
            if (words >= o.maxWords) break;
            ++words;
            chars += static_cast<long>(w.length()) + 1;
            bool taken = false;
            for (size_t typed = 0;; ++typed) {
                const auto& shown = keyboard.proposals;
                if (std::find(shown.begin(), shown.end(), w) != shown.end()) {
                    // One press types the rest of the word and a space.
                    ++keystrokes;
                    ++chosen;
                    keyboard.shown = false;
                    auto t = Clock::now();
                    logic.proposalKeyPressed(w, false);
                    learn.push_back(msSince(t));
                    keyboard.shown = true;
                    t = Clock::now();
                    logic.updateProposalKeys();
                    refresh.push_back(msSince(t));
                    taken = true;
                    break;
                }
                if (typed == w.length()) break;
                ++keystrokes;
                const CharacterKey key = letterKey(w[typed]);
                logic.beforeCharacterKey(key);
                auto t = Clock::now();
                logic.afterCharacterKey(key);
                refresh.push_back(msSince(t));
            }
            if (!taken) {
                ++keystrokes;
                keyboard.shown = false;
                auto t = Clock::now();
                logic.beforeCharacterKey(spaceKey());
                logic.afterCharacterKey(spaceKey());
                learn.push_back(msSince(t));
                keyboard.shown = true;
                t = Clock::now();
                logic.updateProposalKeys();
                refresh.push_back(msSince(t));
            }
        }
        if (words >= o.maxWords) break;
        // The line's sentence ends: its full stop is typed after the last
        // word's space, and is not counted (the text keeps no punctuation).
        keyboard.shown = false;
        logic.beforeCharacterKey(letterKey('.'));
        logic.afterCharacterKey(letterKey('.'));
        keyboard.shown = true;
        logic.updateProposalKeys();
    }
    wp.reset();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);

    const double ksr = chars > 0 ? 100.0 * (1.0 - static_cast<double>(keystrokes) / chars) : 0.0;
    std::printf("mode=%s%s n=%d words chosen from the proposals: %ld of %ld\n",
                o.better ? "better" : "standard",
                o.plain ? " (plain statements)" : "",
                o.n, chosen, words);
    std::printf(
        "ksr=%.2f keystrokes=%ld chars=%ld words=%ld refresh_p50_ms=%.3f refresh_p99_ms=%.3f "
        "learn_p50_ms=%.3f learn_p99_ms=%.3f\n",
        ksr, keystrokes, chars, words, percentile(refresh, 0.5), percentile(refresh, 0.99),
        percentile(learn, 0.5), percentile(learn, 0.99));
    return 0;
}
