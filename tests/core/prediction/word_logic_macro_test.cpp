// Pressing a proposal key that shows a text macro, with the macros read from
// a real configuration file and a dictionary in a temporary data folder.
#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "core/macros/macro_key_list.h"
#include "core/prediction/word_logic.h"
#include "prediction_test_support.h"
#include "support/scoped_env.h"
#include "support/scoped_texts.h"
#include "word_logic_fakes.h"

using namespace predtest;
using namespace wordtest;

namespace {

class MacroPressTest : public WordLogicTest {
protected:
    // The English texts, a configuration in the data folder, a dictionary,
    // the macro list read from the configuration, ten proposal keys showing
    // the macros, and a fixed moment (Tuesday, 31 December 2024, 23:59:58).
    void start(const std::vector<WordRow>& words = {{1, "good", 1, 1}},
               const std::vector<LinkRow>& links = {}) {
        store = std::make_unique<ConfigStore>("Klavo", "Norvex", folders.dataDir + "Klavo.ini");
        open("en", words, links);
        macros = std::make_unique<MacroKeyList>();
        kb.macroList = macros.get();
        kb.proposalKeys = 10;
        logic->setClock([] { return wxDateTime(31, wxDateTime::Dec, 2024, 23, 59, 58); });
        logic->setProposalMode(1);
    }

    // Ends everything start() made and removes its files, for the next case
    // of a table.
    void finish() {
        kb.logic = nullptr;
        logic.reset();
        macros.reset();
        store.reset();
        prediction.reset();
        wxRemoveFile(folders.data("en"));
        wxRemoveFile(folders.dataDir + "Klavo.ini");
        kb = FakeKeyboard();
    }

    void setMacro(int i, const char* label, const char* text, bool autospace = true,
                  bool autoswitchback = false) {
        macros->setLabel(i, wxString::FromUTF8(label));
        macros->setText(i, wxString::FromUTF8(text));
        macros->getRecord(i)->autospace = autospace;
        macros->getRecord(i)->autoswitchback = autoswitchback;
        logic->updateProposalKeys();
    }

    // Presses proposal key k with the text it shows.
    void pressMacro(int k, bool rightClick = false) {
        const wxString shown = k < static_cast<int>(kb.proposals.size()) ? kb.proposals[k] : wxString();
        kb.events.clear();
        logic->proposalKeyPressed(shown, rightClick, k);
    }

    // Events of the last press that typed a text.
    std::vector<std::string> typedTexts() const {
        std::vector<std::string> r;
        for (const auto& e : kb.events)
            if (e.rfind("text:", 0) == 0) r.push_back(e.substr(5));
        return r;
    }

    std::string previous() const { return std::string(prediction->getPreviousWord().utf8_str()); }

    ScopedTexts texts{"en"};
    std::unique_ptr<ConfigStore> store;
    std::unique_ptr<MacroKeyList> macros;
};

TEST_F(MacroPressTest, FreshConfigurationShowsTextOneToTenEachTypingOnlyTheSpace) {
    start();
    EXPECT_EQ(utf8(kb.proposals), (Words{"Text 1", "Text 2", "Text 3", "Text 4", "Text 5", "Text 6", "Text 7",
                                         "Text 8", "Text 9", "Text 10"}));
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        kb.text.clear();
        pressMacro(k);
        EXPECT_EQ(text(), " ");
        EXPECT_TRUE(typedTexts().empty());
        EXPECT_TRUE(logic->autoSpaceTyped());
        // An empty text holds no blank: the label is the previous word.
        EXPECT_EQ(previous(), "Text " + std::to_string(k + 1));
        EXPECT_EQ(logic->proposalMode(), 1);
    }
}

TEST_F(MacroPressTest, LineBreaksAreTypedAsCarriageReturns) {
    struct Case {
        const char* text;
        const char* typed;
    } cases[] = {
        {"Dear Sir,\nthank you", "Dear Sir,\rthank you"},
        {"one\r\ntwo", "one\rtwo"},  // a CR LF pair is one line break
        {"\n\nend\n", "\r\rend\r"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        setMacro(2, "Letter", c.text);
        kb.text.clear();
        pressMacro(2);
        EXPECT_EQ(typedTexts(), (Words{c.typed}));
        EXPECT_EQ(kb.count("key:32"), 1);
    }
}

TEST_F(MacroPressTest, DateOnceAndYearTwice) {
    ScopedEnv lcAll("LC_ALL", "C");
    start();
    setMacro(0, "Stamp", "#date# #datetime %Y# #datetime %Y#");
    pressMacro(0);
    EXPECT_EQ(text(), "12/31/24 2024 2024 ");
}

// A dictionary in which the macro's label and its text lead to different
// next words.
const std::vector<WordRow> kSigWords = {
    {1, "Sig", 1, 1}, {2, "later", 1, 1}, {3, "Regards", 1, 1}, {4, "soon", 1, 1}};
const std::vector<LinkRow> kSigLinks = {{1, 2, 1, 1}, {3, 4, 1, 1}};

TEST_F(MacroPressTest, OneWordMacroIsThePreviousWordUnderItsLabelAndIsNeverLearned) {
    start(kSigWords, kSigLinks);
    setMacro(0, "Sig", "Regards");
    pressMacro(0);
    EXPECT_EQ(text(), "Regards ");
    EXPECT_EQ(previous(), "Sig");
    logic->setProposalMode(0);
    EXPECT_EQ(utf8(kb.proposals), (Words{"later"}));
    // Neither the label nor the text was counted or linked.
    RawDb d = db();
    EXPECT_EQ(d.rows("SELECT word, usage_counter FROM words ORDER BY id"),
              (Words{"Sig|1", "later|1", "Regards|1", "soon|1"}));
    EXPECT_EQ(d.number("SELECT count(*) FROM links"), 2);
}

TEST_F(MacroPressTest, AutoSwitchBackShowsWordsAgainOnceThePressIsHandled) {
    for (bool switchBack : {true, false}) {
        SCOPED_TRACE(switchBack);
        start(kSigWords, kSigLinks);
        setMacro(0, "Sig", "Regards", true, switchBack);
        pressMacro(0);
        // Nothing changes inside the press itself.
        EXPECT_EQ(logic->proposalMode(), 1);
        EXPECT_TRUE(kb.macroKeyPressed);
        EXPECT_EQ(kb.posted.size(), switchBack ? 1u : 0u);
        kb.runPosted();
        EXPECT_EQ(logic->proposalMode(), switchBack ? 0 : 1);
        EXPECT_EQ(kb.macroKeyPressed, !switchBack);
        EXPECT_EQ(utf8(kb.proposals)[0], switchBack ? "later" : "Sig");
        finish();
    }
}

TEST_F(MacroPressTest, SwitchBackAfterTheWordLogicEndedDoesNothing) {
    start();
    setMacro(0, "Bye", "bye", true, true);
    pressMacro(0);
    ASSERT_EQ(kb.posted.size(), 1u);
    kb.logic = nullptr;
    logic.reset();
    const int refreshes = kb.refreshes;
    kb.runPosted();
    EXPECT_TRUE(kb.macroKeyPressed);
    EXPECT_EQ(kb.refreshes, refreshes);
}

// The ending: the macro's own autospace replaces "/autospace"; a text with
// blanks never becomes the previous word.
TEST_F(MacroPressTest, EndingWithAndWithoutSpace) {
    struct Case {
        const char* name;
        const char* macroText;
        bool autospace;
        bool rightClick;
        const char* text;      // what the target holds
        const char* previous;  // the previous word afterwards
        const char* current;   // currentWord afterwards
        bool autoSpaceTyped;
    } cases[] = {
        // Blanks and no space after it: the previous word is cleared.
        {"BlanksNoSpace", "see you", false, false, "good see you", "", "", false},
        // Blanks and the space: the previous word stays.
        {"BlanksSpace", "see you", true, false, "good see you ", "good", "", true},
        // A right click ends it with Return even without autospace.
        {"BlanksRightClick", "see you", false, true, "good see you\n", "good", "", false},
        // One word without the space stays open as the current word.
        {"WordNoSpace", "soon", false, false, "good soon", "good", "soon", false},
        {"WordSpace", "soon", true, false, "good soon ", "Later", "", true},
        {"WordRightClick", "soon", true, true, "good soon\n", "Later", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        type("good ");
        ASSERT_EQ(previous(), "good");
        setMacro(4, "Later", c.macroText, c.autospace);
        pressMacro(4, c.rightClick);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(previous(), c.previous);
        EXPECT_EQ(current(), c.current);
        EXPECT_EQ(logic->autoSpaceTyped(), c.autoSpaceTyped);
        EXPECT_EQ(utf8(kb.proposals)[4], "Later");  // the keys still show the macros
        finish();
    }
}

TEST_F(MacroPressTest, OneWordWithoutSpaceJoinsOrCompletesTheTypedWord) {
    struct Case {
        const char* typed;
        const char* current;
        const char* typedByMacro;
    } cases[] = {
        {"ab", "abxyz", "xyz"},  // not a prefix: all typed, appended
        {"xy", "xyz", "z"},      // a prefix: the rest typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        start();
        type(c.typed);
        setMacro(0, "X", "xyz", false);
        pressMacro(0);
        EXPECT_EQ(typedTexts(), (Words{c.typedByMacro}));
        EXPECT_EQ(current(), c.current);
        finish();
    }
}

TEST_F(MacroPressTest, CapitalsFromCapsLockShiftAndRightClick) {
    struct Case {
        const char* name;
        const char* typed;
        bool capsLock;
        bool shift;
        bool obeysCaps;  // "macrokey_obeys_caps"
        bool rightClick;
        const char* text;
        int backspaces;
    } cases[] = {
        {"CapsLock", "", true, false, true, false, "HELLO WORLD ", 0},
        {"CapsLockNotObeyed", "", true, false, false, false, "hello world ", 0},
        {"Shift", "", false, true, true, false, "Hello world ", 0},
        {"TypedPrefix", "he", false, false, true, false, "hello world ", 0},
        // The capitalised text replaces the small typed prefix.
        {"CapsLockAfterPrefix", "he", true, false, true, false, "HELLO WORLD ", 2},
        {"RightClick", "", false, false, true, true, "Hello world\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        logic->options().macroKeyObeysCaps = c.obeysCaps;
        logic->options().rightClickCapitalize = true;
        type(c.typed);
        kb.mods.capsLock = c.capsLock;
        kb.mods.shift = c.shift;
        setMacro(1, "Hi", "hello world");
        pressMacro(1, c.rightClick);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(kb.count("key:8"), c.backspaces);
        EXPECT_EQ(kb.count("shift-up"), c.shift ? 1 : 0);
        finish();
    }
}

TEST_F(MacroPressTest, SixProposalKeysOfferMacrosOneToSixOnly) {
    start();
    const char* words[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
    for (int i = 0; i < 10; ++i) macros->setText(i, words[i]);
    kb.proposalKeys = 6;
    logic->updateProposalKeys();
    EXPECT_EQ(utf8(kb.proposals), (Words{"Text 1", "Text 2", "Text 3", "Text 4", "Text 5", "Text 6"}));
    pressMacro(5);
    EXPECT_EQ(text(), "six ");
    // A seventh key does not exist: nothing is typed for its position.
    kb.events.clear();
    logic->proposalKeyPressed("Text 7", false, 6);
    EXPECT_TRUE(kb.events.empty());
    EXPECT_EQ(text(), "six ");
}

TEST_F(MacroPressTest, PressesThatTypeNothing) {
    struct Case {
        const char* shown;
        int index;
    } cases[] = {
        {"", 0},         // an empty key
        {"Text 1", -1},  // a caller that names no key
        {"Text 1", 10},  // beyond the ten macros
        {"Text 1", 1000},
    };
    start();
    kb.proposalKeys = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        kb.events.clear();
        logic->proposalKeyPressed(c.shown, false, c.index);
        EXPECT_TRUE(kb.events.empty());
        EXPECT_TRUE(kb.posted.empty());
    }
    EXPECT_EQ(text(), "");
}

TEST_F(MacroPressTest, MacroModeKeyToggles) {
    start(kSigWords, kSigLinks);
    logic->setProposalMode(0);
    type("la");
    EXPECT_EQ(utf8(kb.proposals), (Words{"later"}));
    logic->toggleMacroMode();
    EXPECT_EQ(logic->proposalMode(), 1);
    EXPECT_TRUE(kb.macroKeyPressed);
    EXPECT_EQ(utf8(kb.proposals).size(), 10u);
    EXPECT_EQ(utf8(kb.proposals)[0], "Text 1");
    logic->toggleMacroMode();
    EXPECT_EQ(logic->proposalMode(), 0);
    EXPECT_FALSE(kb.macroKeyPressed);
    EXPECT_EQ(utf8(kb.proposals), (Words{"later"}));
}

}  // namespace

namespace {

// A text too long to type in a few seconds (stored so in Klavo.ini) is not
// typed at all: the keyboard would not answer until it was done.  The user
// is told why; the text stays for the settings page.  At the limit it is
// typed whole.
TEST_F(MacroPressTest, TextOverTheLimitIsNotTypedButExplained) {
    const struct {
        size_t length;
        bool typed;
    } cases[] = {
        {MacroKeyList::kMaxTextLength, true}, {MacroKeyList::kMaxTextLength + 1, false}, {100000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        start();
        const wxString longText(wxUniChar('a'), c.length);
        setMacro(3, "Long", "");
        macros->setText(3, longText);
        kb.notices.clear();
        pressMacro(3);
        if (c.typed) {
            EXPECT_EQ(text(), std::string(longText.utf8_str()) + " ");
            EXPECT_TRUE(kb.notices.empty());
        } else {
            EXPECT_EQ(text(), "");
            ASSERT_EQ(kb.notices.size(), 1u);
            EXPECT_NE(kb.notices[0].Find(wxString::Format("%zu", c.length)), wxNOT_FOUND) << kb.notices[0];
            EXPECT_EQ(macros->getText(3), longText);
            EXPECT_EQ(logic->proposalMode(), 1);
        }
        finish();
    }
}

}  // namespace
