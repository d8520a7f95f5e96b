// Timing of word prediction on a large dictionary: 100 000 words and
// 500 000 links, generated.  A run of real text is typed key by key through
// the keyboard's word logic; every key refreshes the proposal keys and the
// character proposal keys, and every finished word is learned.
//
// The same run is made twice on two copies of the dictionary: with the
// plain SQL statements of the dictionary format (the reference) and with
// the fast look-ups (WordPrediction::fastPaths()), and the ratios printed.
//
//   bench_prediction [text file] [characters]
//
// Prints the median, the 90th and the 99th percentile of each operation.
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/app/app_state.h"
#include "core/app/data_files.h"
#include "core/prediction/collation.h"
#include "core/prediction/dictionary_builder.h"
#include "core/prediction/word_logic.h"
#include "core/prediction/word_prediction.h"

#include <sqlite3.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Series {
    explicit Series(const char* n) : name(n) {}
    const char* name;
    std::vector<double> ms;

    void add(Clock::time_point start) {
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    double at(double q) {
        if (ms.empty()) return 0;
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * q))];
    }
    void print() {
        if (ms.empty()) {
            std::printf("%-36s no samples\n", name);
            return;
        }
        std::printf("%-36s n=%6zu  median %8.3f  p90 %8.3f  p99 %8.3f  max %8.3f ms\n", name, ms.size(),
                    at(0.5), at(0.9), at(0.99), at(1.0));
    }
};

const char* kFallbackText =
    "The keyboard offers the words that usually follow the word you typed before, and the words that begin "
    "with the letters you typed so far. When you choose one of them, the rest of the word is typed for you "
    "and "
    "a space follows. Words you use often move to the front of the list, and pairs of words you use together "
    "are remembered. So the proposals adapt to the way you write: after a while the word you want is often "
    "offered before you typed more than one or two letters of it. ";

// A keyboard without output: the benchmark measures the prediction only.
class SilentKeyboard : public WordKeyboard {
public:
    WordModifiers modifiers() const override { return WordModifiers(); }
    void typeText(const wxString&) override {}
    void typeKey(int) override {}
    void sendKeyEvent(int, bool) override {}
    void releaseModifiers() override {}
    void relatchModifiers() override {}
    void releaseShift() override {}
    bool predictionShown() const override { return true; }
    bool charPredictionShown() const override { return true; }
    int proposalKeyCount() const override { return 6; }
    void setProposalTexts(const std::vector<wxString>& texts) override { shown += texts.size(); }
    int charProposalKeyCount() const override { return 8; }
    void setCharProposalKeys(const std::vector<CharProposalKey>& keys) override { shown += keys.size(); }
    std::vector<wxString> macroLabels() const override { return {}; }
    const MacroKey* macroRecord(int) const override { return nullptr; }
    void postAfterPress(std::function<void()>) override {}
    void showMacroModeKey(bool) override {}
    void setLanguageKeyLabel(const wxString&) override {}
    void dictionaryLanguageChanged() override {}
    void showNotice(const wxString&, const wxString&) override {}
    size_t shown = 0;
};

// Pseudo-words from syllables, to fill the dictionary beyond the text's words.
std::string pseudoWord(std::mt19937& rng) {
    static const char* syllables[] = {"ba", "be", "bi", "ca", "co", "da", "de", "di", "el", "en", "er",
                                      "fa", "ge", "ha", "he", "in", "is", "ka", "la", "le", "li", "ma",
                                      "me", "mo", "na", "ne", "no", "or", "pa", "pe", "ra", "re", "ri",
                                      "ro", "sa", "se", "si", "so", "ta", "te", "ti", "to", "un", "va",
                                      "ve", "wa", "we", "th", "st", "ng", "ck", "sh"};
    const int n = 2 + static_cast<int>(rng() % 4);
    std::string w;
    for (int i = 0; i < n; ++i) w += syllables[rng() % (sizeof syllables / sizeof *syllables)];
    return w;
}

bool generateDictionary(const wxString& path, const wxString& text, int wordCount, int linkCount) {
    // The text's own words first, so that typing it finds them.
    DictionaryBuilder builder("en");
    builder.addText(text);
    builder.finish(DictionaryBuilder::Options());
    std::set<std::string> seen;
    std::vector<std::string> words;
    for (const auto& w : builder.words()) {
        std::string s(w.first.utf8_str());
        if (seen.insert(s).second) words.push_back(s);
    }
    std::mt19937 rng(12345);
    while (static_cast<int>(words.size()) < wordCount) {
        std::string s = pseudoWord(rng);
        if (rng() % 3 == 0) s[0] = static_cast<char>(s[0] - 'a' + 'A');
        if (seen.insert(s).second) words.push_back(s);
    }
    words.resize(wordCount);

    const std::string locale = collationLocaleFor("en", "en_US");
    Collation useCase(locale, CollationUseCase), noCase(locale, CollationIgnoreCase);
    DictionaryDatabase db;
    if (!db.open(path) || !registerCollations(db.handle(), useCase, noCase)) return false;
    createMissingTables(db, "en");
    db.execute("INSERT INTO info VALUES('collation', 'win32')");
    db.executef("INSERT INTO info VALUES('collation_version', '%q')", collatorVersionText(locale));
    sqlite3* h = db.handle();
    db.execute("BEGIN");
    sqlite3_stmt* insWord = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO words VALUES(?, ?, ?, ?, ?)", -1, &insWord, nullptr);
    // Zipf-like use: the first words of the list are used most.
    for (int i = 0; i < wordCount; ++i) {
        sqlite3_bind_int(insWord, 1, i + 1);
        sqlite3_bind_text(insWord, 2, words[i].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insWord, 3, static_cast<int>(100000 / (i + 1)));
        sqlite3_bind_int(insWord, 4, (i % 5 == 0) ? 1700000000 + static_cast<int>(rng() % 10000000) : 0);
        sqlite3_bind_int(insWord, 5, (i % 5 == 0) ? static_cast<int>(5000 / (i + 1)) + 1 : 0);
        sqlite3_step(insWord);
        sqlite3_reset(insWord);
    }
    sqlite3_finalize(insWord);
    sqlite3_stmt* insLink = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO links VALUES(?, ?, ?, ?, ?)", -1, &insLink, nullptr);
    std::set<std::pair<int, int>> pairs;
    while (static_cast<int>(pairs.size()) < linkCount) {
        // Frequent words have many successors: the left word is drawn by
        // Zipf's law over the word ranks (the first word precedes about one
        // link in twelve).
        const double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
        const int left =
            std::min(wordCount, static_cast<int>(std::exp(u * std::log(static_cast<double>(wordCount)))));
        const int right = 1 + static_cast<int>(rng() % wordCount);
        if (!pairs.insert({left, right}).second) continue;
        sqlite3_bind_int(insLink, 1, left);
        sqlite3_bind_int(insLink, 2, right);
        sqlite3_bind_int(insLink, 3, static_cast<int>(rng() % 50));
        sqlite3_bind_int(insLink, 4, (rng() % 4 == 0) ? 1700000000 + static_cast<int>(rng() % 10000000) : 0);
        sqlite3_bind_int(insLink, 5, static_cast<int>(rng() % 20));
        sqlite3_step(insLink);
        sqlite3_reset(insLink);
    }
    sqlite3_finalize(insLink);
    return db.execute("END");
}

// Time spent per kind of statement (its first words), through SQLite's
// profile hook.
struct StatementProfile {
    struct Entry {
        double ms = 0;
        long count = 0;
        double worst = 0;
    };
    std::map<std::string, Entry> byKind;

    static int hook(unsigned, void* ctx, void* p, void* x) {
        auto* self = static_cast<StatementProfile*>(ctx);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
        std::string kind = sql ? sql : "";
        // Up to the first list or quoted text.
        const size_t cut = kind.find_first_of("('0123456789");
        kind = kind.substr(0, std::min<size_t>(cut == std::string::npos ? kind.size() : cut, 60));
        const double ms = static_cast<double>(*static_cast<sqlite3_int64*>(x)) / 1e6;
        Entry& e = self->byKind[kind];
        e.ms += ms;
        ++e.count;
        e.worst = std::max(e.worst, ms);
        return 0;
    }
    void print() const {
        std::printf("\nstatements (total ms, count, mean ms, worst ms):\n");
        for (const auto& e : byKind)
            std::printf("  %10.1f %7ld %8.3f %8.3f  %s\n", e.second.ms, e.second.count,
                        e.second.ms / e.second.count, e.second.worst, e.first.c_str());
    }
};

// One run of the text over the dictionary in folder.
struct Run {
    Series startCheck{"start-up check of the dictionary"};
    Series open{"open dictionary"};
    Series firstProposals{"open + first proposals"};
    Series wordList{"open + word list read"};
    Series refresh{"refresh per letter (words + chars)"};
    Series refreshWords{"refresh per letter (words only)"};
    Series wordEnd{"word end key (learn, context, refresh)"};
    Series completed{"wordCompleted (learn + context)"};
    Series learn{"learnWord"};
    Series betterFirst{"better switched on: first proposals"};
    StatementProfile profile;
    size_t shown = 0;

    void print() {
        startCheck.print();
        open.print();
        firstProposals.print();
        wordList.print();
        refresh.print();
        refreshWords.print();
        wordEnd.print();
        completed.print();
        learn.print();
    }
};

void typeText(const wxString& folder, const wxString& text, size_t typed, bool fast, Run& run, bool profile,
              bool better = false) {
    appState().appDir = folder;
    appState().dataDir = folder;
    WordPrediction::setFastPaths(fast);
    auto s = Clock::now();
    WordPrediction wp(PredictionLearning);
    run.open.add(s);
    // What the first key after a start finds: proposals before and after a
    // letter, while the words may still be read in the background.
    wp.getProposals("", 6);
    wp.getCharProposals("");
    wp.getProposals("t", 6);
    wp.getCharProposals("t");
    run.firstProposals.add(s);
    // The typing below is timed on the words in memory.
    wp.waitForWordList();
    run.wordList.add(s);
    if (better) {
        // Switched on after the opening, the first better proposals count
        // the words each word followed.
        wp.setBetterProposals(true);
        auto b = Clock::now();
        wp.getProposals("", 6);
        run.betterFirst.add(b);
    }
    SilentKeyboard kb;
    WordLogic logic(wp, kb);
    if (profile)
        sqlite3_trace_v2(wp.database().handle(), SQLITE_TRACE_PROFILE, &StatementProfile::hook, &run.profile);

    const wxString chars = text.Left(typed);
    for (wxUniChar c : chars) {
        if (c == '\r') continue;
        CharacterKey key;
        key.label = (c == '\n') ? wxString("\r") : wxString(c);
        key.code = (c == ' ') ? vk::Space : (c == '\n') ? vk::Return : 0;
        if (c >= 'a' && c <= 'z') key.code = static_cast<int>(c.GetValue()) - 'a' + 'A';
        const bool letter = wxIsalpha(c);
        const bool boundary = !logic.currentWord().empty() && (c == ' ' || c == '\n');
        auto k = Clock::now();
        logic.beforeCharacterKey(key);
        logic.afterCharacterKey(key);
        if (boundary) run.wordEnd.add(k);
        if (!letter) continue;

        // The refresh alone, on the state the key left: what a letter key
        // costs beside typing it.
        auto r = Clock::now();
        wp.getProposals(logic.currentWord(), 6);
        run.refreshWords.add(r);
        wp.getCharProposals(logic.currentWord());
        run.refresh.add(r);
    }

    // Learning on its own: words of the text, with and without context.
    const char* sample[] = {"house", "morning", "keyboard", "prediction", "the", "of", "quickly", "Klavo"};
    for (int i = 0; i < 400; ++i) {
        const wxString w = sample[i % 8];
        auto l = Clock::now();
        wp.learnWord(w);
        run.learn.add(l);
        auto m = Clock::now();
        wp.wordCompleted(sample[(i * 3) % 8]);
        run.completed.add(m);
    }
    if (profile) sqlite3_trace_v2(wp.database().handle(), 0, nullptr, nullptr);
    run.shown = kb.shown;
}

bool copyFile(const wxString& from, const wxString& to) { return wxCopyFile(from, to, true); }

}  // namespace

int main(int argc, char** argv) {
    wxInitializer init(argc, argv);
    if (!init.IsOk()) return 1;
    wxString text;
    wxString source = "built-in paragraph";
    const wxString textPath =
        argc > 1 ? wxString::FromUTF8(argv[1]) : wxString("/usr/share/dasher/training_english_GB.txt");
    {
        wxFFile f(textPath, "rb");
        if (f.IsOpened() && f.ReadAll(&text, wxConvUTF8) && !text.empty())
            source = textPath;
        else
            text.clear();
    }
    if (text.empty())
        for (int i = 0; i < 10; ++i) text += kFallbackText;
    const size_t typed = argc > 2 ? static_cast<size_t>(std::atol(argv[2])) : 1000;

    char tmpl[] = "/tmp/klavo-bench-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) return 1;
    const wxString root = wxString::FromUTF8(dir) + "/";
    const wxString plainDir = root + "plain/", fastDir = root + "fast/";
    wxFileName::Mkdir(plainDir);
    wxFileName::Mkdir(fastDir);
    setSystemLocaleOverride("en_US");

    std::printf("text: %s, %zu characters typed\n", static_cast<const char*>(source.utf8_str()),
                std::min(typed, text.length()));
    auto t0 = Clock::now();
    if (!generateDictionary(plainDir + "klavo-en.db3", text, 100000, 500000) ||
        !copyFile(plainDir + "klavo-en.db3", fastDir + "klavo-en.db3")) {
        std::fprintf(stderr, "could not generate the dictionary\n");
        return 1;
    }
    std::printf("dictionary generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - t0).count());

    Run plain, fast;
    typeText(plainDir, text, typed, false, plain, true);
    typeText(fastDir, text, typed, true, fast, true);
    // Opening again: the starts of later sessions.  Before each, the
    // start-up check of the data folder: at every start for the reference,
    // once per version of the file with the fast paths (the first start
    // checks it, the clean closes after keep it checked).
    for (int i = 0; i < 5; ++i) {
        Run again;
        if (wxFileExists(plainDir + "klavo-en.db3.checked")) wxRemoveFile(plainDir + "klavo-en.db3.checked");
        auto c = Clock::now();
        repairDamagedDictionaries(plainDir);
        plain.startCheck.add(c);
        typeText(plainDir, text, 0, false, again, false);
        c = Clock::now();
        repairDamagedDictionaries(fastDir);
        fast.startCheck.add(c);
        typeText(fastDir, text, 0, true, again, false);
        for (Series Run::*series : {&Run::open, &Run::firstProposals, &Run::wordList}) {
            (plain.*series).ms.push_back((again.*series).ms.front());
            (fast.*series).ms.push_back((again.*series).ms.back());
        }
    }
    // The same typing with the better proposals.
    Run plainBetter, fastBetter;
    typeText(plainDir, text, typed, false, plainBetter, false, true);
    typeText(fastDir, text, typed, true, fastBetter, false, true);
    WordPrediction::setFastPaths(true);

    std::printf("\n== plain statements (reference) ==\n");
    plain.profile.print();
    plain.print();
    std::printf("\n== fast look-ups ==\n");
    fast.profile.print();
    fast.print();
    std::printf("keys filled: plain %zu, fast %zu\n", plain.shown, fast.shown);

    std::printf("\n== plain / fast (median, p99) ==\n");
    Series* p[] = {&plain.startCheck, &plain.open,      &plain.firstProposals, &plain.wordList,
                   &plain.refresh,    &plain.refreshWords, &plain.wordEnd,   &plain.completed, &plain.learn};
    Series* f[] = {&fast.startCheck, &fast.open,      &fast.firstProposals, &fast.wordList,
                   &fast.refresh,    &fast.refreshWords, &fast.wordEnd,   &fast.completed, &fast.learn};
    for (int i = 0; i < 9; ++i) {
        const double fm = std::max(f[i]->at(0.5), 1e-6), f99 = std::max(f[i]->at(0.99), 1e-6);
        std::printf("%-36s %8.1fx  %8.1fx\n", p[i]->name, p[i]->at(0.5) / fm, p[i]->at(0.99) / f99);
    }

    std::printf("\n== better proposals: statements, words in memory, ratio (median, p99) ==\n");
    for (Series Run::*series : {&Run::betterFirst, &Run::refresh, &Run::refreshWords, &Run::wordEnd}) {
        (plainBetter.*series).print();
        (fastBetter.*series).print();
        Series& a = plainBetter.*series;
        Series& b = fastBetter.*series;
        std::printf("%-36s %8.1fx  %8.1fx\n", a.name, a.at(0.5) / std::max(b.at(0.5), 1e-6),
                    a.at(0.99) / std::max(b.at(0.99), 1e-6));
    }

    if (std::getenv("KLAVO_BENCH_KEEP"))
        std::printf("dictionaries kept in %s\n", static_cast<const char*>(root.utf8_str()));
    else
        wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    return 0;
}
