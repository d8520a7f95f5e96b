// The keyboard's word logic, driven through a fake keyboard that keeps the
// text a target application would have received.
#include <gtest/gtest.h>

#include "core/prediction/word_logic.h"
#include "prediction_test_support.h"
#include "word_logic_fakes.h"

using namespace predtest;
using namespace wordtest;

namespace {

// ---- choosing a proposal for haus / Haus -------------------------------------------

struct HausCase {
    const char* name;
    const char* typed;
    const char* chosen;
    bool capsLock;
    bool shift;
    bool obeyCapital;
    const char* text;       // what the target holds afterwards
    int backspaces;         // Backspaces typed by the proposal
    const char* typedText;  // the text typed by the proposal
};

class HausTest : public WordLogicTest, public ::testing::WithParamInterface<HausCase> {};

TEST_P(HausTest, ChoosingAProposal) {
    const HausCase& c = GetParam();
    open("de", {{1, "haus", 5, 100}, {2, "Haus", 2, 100}});
    logic->options().obeyCapitalMacroKey = c.obeyCapital;
    type(c.typed);
    kb.mods.capsLock = c.capsLock;
    kb.mods.shift = c.shift;
    kb.events.clear();
    logic->proposalKeyPressed(c.chosen, false);
    EXPECT_EQ(text(), c.text);
    EXPECT_EQ(kb.count("key:8"), c.backspaces);
    EXPECT_EQ(kb.count(std::string("text:") + c.typedText), 1);
    EXPECT_EQ(kb.count("release"), c.backspaces ? 1 : 0);
    EXPECT_EQ(kb.count("shift-up"), c.shift ? 1 : 0);
    EXPECT_EQ(current(), "");
    EXPECT_TRUE(logic->autoSpaceTyped());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HausTest,
    ::testing::Values(
        // The typed capital stays: only the rest is typed.
        HausCase{"KeepsTypedCapital", "Ha", "haus", false, false, true, "Haus ", 0, "us"},
        // A capitalised proposal replaces a small typed prefix.
        HausCase{"CapitalOverrides", "ha", "Haus", false, false, true, "Haus ", 2, "Haus"},
        HausCase{"CapitalOverrideOff", "ha", "Haus", false, false, false, "haus ", 0, "us"},
        // Caps Lock makes the whole word capital.
        HausCase{"CapsLock", "ha", "haus", true, false, true, "HAUS ", 2, "HAUS"},
        // Shift capitalises the first letter, then is released.
        HausCase{"Shift", "ha", "haus", false, true, false, "Haus ", 2, "Haus"},
        // Caps Lock and Shift together change nothing.
        HausCase{"CapsAndShift", "ha", "haus", true, true, true, "haus ", 0, "us"}),
    [](const ::testing::TestParamInfo<HausCase>& i) { return std::string(i.param.name); });

TEST_F(WordLogicTest, ProposalsForHaIgnoreTheCaseDuplicate) {
    open("de", {{1, "haus", 5, 100}, {2, "Haus", 2, 100}});
    prediction->setSelectionMode(SelectionFrequency);
    type("Ha");
    EXPECT_EQ(utf8(kb.proposals), (Words{"haus"}));
}

// ---- sentence ends -----------------------------------------------------------------------

// A full stop, question or exclamation mark, or Return begins a sentence for
// the better proposals: its first words come first, not what followed the
// last word; a comma, a semicolon or a space does not.
TEST_F(WordLogicTest, SentenceEndKeysBeginASentenceForTheBetterProposals) {
    open("en", {});
    prediction->setBetterProposals(true);
    for (const char* w : {"once", "upon", "stop"}) prediction->wordCompleted(w);
    prediction->sentenceEnded();
    for (const char* w : {"once", "more", "stop", "zebra", "stop", "zebra", "stop", "zebra"})
        prediction->wordCompleted(w);
    prediction->sentenceEnded();
    prediction->setMode(PredictionReadOnly);
    struct Case {
        const char* after;  // typed after "stop"
        bool returnKey;
        const char* first;
    } cases[] = {{".", false, "once"}, {"!", false, "once"}, {"?", false, "once"}, {"", true, "once"},
                 {",", false, "zebra"}, {";", false, "zebra"}, {" ", false, "zebra"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.returnKey ? "Return" : c.after);
        type(" stop");
        type(c.after);
        if (c.returnKey) returnKey();
        ASSERT_FALSE(kb.proposals.empty());
        EXPECT_EQ(std::string(kb.proposals[0].utf8_str()), c.first);
    }
}

// ---- automatic space and learning ------------------------------------------------------

TEST_F(WordLogicTest, AutoSpaceLearnsAtOnceAndLinksToThePreviousWord) {
    open("en", {{1, "good", 1, 1}, {2, "morning", 1, 1}});
    type("good ");
    logic->proposalKeyPressed("morning", false);
    EXPECT_EQ(text(), "good morning ");
    RawDb d = db();
    EXPECT_EQ(d.rows("SELECT word, usage_counter FROM words ORDER BY id"), (Words{"good|2", "morning|2"}));
    EXPECT_EQ(d.rows("SELECT left_id, right_id, usage_counter FROM links"), (Words{"1|2|1"}));
    // The chosen word is the context of the next proposals.
    EXPECT_EQ(prediction->getPreviousWord(), "morning");
}

TEST_F(WordLogicTest, WithoutAutoSpaceTheWordStaysOpenUntilItEnds) {
    open("en", {{1, "good", 1, 1}, {2, "morning", 1, 1}});
    logic->options().autoSpace = false;
    type("good mor");
    logic->proposalKeyPressed("morning", false);
    EXPECT_EQ(text(), "good morning");
    EXPECT_EQ(current(), "morning");
    EXPECT_EQ(db().number("SELECT usage_counter FROM words WHERE id=2"), 1);
    type(",");
    EXPECT_EQ(text(), "good morning,");
    EXPECT_EQ(db().number("SELECT usage_counter FROM words WHERE id=2"), 2);
    EXPECT_EQ(db().rows("SELECT left_id, right_id FROM links"), (Words{"1|2"}));
}

TEST_F(WordLogicTest, RightClickWithoutAutoSpaceEndsTheWordButDoesNotLearnIt) {
    open("en", {{1, "good", 1, 1}, {2, "morning", 1, 1}});
    logic->options().autoSpace = false;
    type("mo");
    logic->proposalKeyPressed("morning", true);
    EXPECT_EQ(text(), "morning\n");
    EXPECT_EQ(db().number("SELECT usage_counter FROM words WHERE id=2"), 1);
    EXPECT_EQ(prediction->getPreviousWord(), "morning");
    EXPECT_FALSE(logic->autoSpaceTyped());  // a Return is no automatic space

    // Without "macro_right_click_return" a Space ends it; with
    // "macro_right_click_capitalize" the first letter is a capital.
    logic->options().rightClickReturn = false;
    logic->options().rightClickCapitalize = true;
    logic->proposalKeyPressed("good", true);
    EXPECT_EQ(text(), "morning\nGood ");
    EXPECT_EQ(prediction->getPreviousWord(), "good");
}

TEST_F(WordLogicTest, PunctuationAfterAnAutomaticSpaceReplacesIt) {
    struct Case {
        const char* after;
        const char* text;
    } cases[] = {
        {",", "word, "},
        {".", "word. "},
        {"(.", "word (."},  // the parenthesis ends the automatic-space state
        {"x", "word x"},
    };
    for (const Case& c : cases) {
        kb.text.clear();
        if (!logic) open("en", {{1, "word", 1, 1}});
        logic->proposalKeyPressed("word", false);
        type(c.after);
        EXPECT_EQ(text(), c.text) << c.after;
        logic->resetWord(false);
    }
}

TEST_F(WordLogicTest, NoAutoSpaceRemovalWhenSwitchedOff) {
    open("en", {{1, "word", 1, 1}});
    logic->options().autoSpaceRemove = false;
    logic->proposalKeyPressed("word", false);
    type(",");
    EXPECT_EQ(text(), "word ,");
}

// ---- capitals at the start of a sentence ----------------------------------------------

TEST_F(WordLogicTest, SentenceEndCapitalisesTheNextLetterEvenAfterADigit) {
    open("en", {{1, "apples", 1, 1}});
    type("end. 3 apples");
    EXPECT_EQ(text(), "end. 3 Apples");
    type("? ok");
    EXPECT_EQ(text(), "end. 3 Apples? Ok");
    // A proposal typed at the start of a sentence gets the capital too.
    type(": ");
    logic->proposalKeyPressed("apples", false);
    EXPECT_EQ(text(), "end. 3 Apples? Ok: Apples ");
    // A comma is no sentence end.
    type(",x");
    EXPECT_EQ(text(), "end. 3 Apples? Ok: Apples, x");
}

TEST_F(WordLogicTest, NoCapitalsWhenAutoCapitalizeIsOff) {
    open("en", {{1, "apples", 1, 1}});
    logic->options().autoCapitalize = false;
    type("end. apples");
    EXPECT_EQ(text(), "end. apples");
}

// ---- words with dots and at signs ------------------------------------------------------

TEST_F(WordLogicTest, WebAndMailAddressesStayOneWord) {
    open("en", {{1, "seed", 1, 1}});
    type("www.example.com ");
    type("me@mail.example.org, ");
    type("end.next ");
    RawDb d = db();
    EXPECT_EQ(d.rows("SELECT word FROM words WHERE id>1 ORDER BY id"),
              (Words{"www.example.com", "me@mail.example.org", "end", "next"}));
    EXPECT_FALSE(logic->urlMode());
}

TEST_F(WordLogicTest, AltGrQTurnsOnUrlMode) {
    open("de", {{1, "seed", 1, 1}});
    type("name");
    kb.mods.ctrl = kb.mods.alt = true;
    CharacterKey at;
    at.label = "@";
    at.code = 'Q';
    press(at);
    kb.mods.ctrl = kb.mods.alt = false;
    type("host.de ");
    EXPECT_EQ(db().number("SELECT count(*) FROM words WHERE word='name@host.de'"), 1);
}

// ---- keys that do not extend the word --------------------------------------------------

TEST_F(WordLogicTest, KeysThatDoNotExtendTheWord) {
    open("fr", {{1, "seed", 1, 1}});
    type("ab");
    kb.mods.ctrl = true;
    pressChar('c');  // Ctrl+C
    kb.mods.ctrl = false;
    EXPECT_EQ(current(), "ab");

    kb.mods.win = true;
    pressChar('d');
    kb.mods.win = false;
    EXPECT_EQ(current(), "ab");

    CharacterKey dead;
    dead.label = "^";
    dead.deadKey = true;
    press(dead);
    EXPECT_EQ(current(), "ab");
    CharacterKey e;
    e.label = "e";
    e.code = 'E';
    e.composed = wxString::FromUTF8("\xc3\xaa");
    press(e);
    EXPECT_EQ(current(), "ab\xc3\xaa");

    CharacterKey left;
    left.code = vk::Left;
    left.producesText = false;
    press(left);
    EXPECT_EQ(current(), "");

    type("xy");
    CharacterKey esc;
    esc.label = wxString(wxUniChar(27));
    esc.code = vk::Escape;
    press(esc);
    EXPECT_EQ(current(), "");
}

TEST_F(WordLogicTest, ReturnAndTabEndTheWord) {
    open("en", {{1, "seed", 1, 1}});
    type("alpha");
    returnKey();
    EXPECT_EQ(prediction->getPreviousWord(), "alpha");
    type("beta");
    CharacterKey tab;
    tab.label = "\t";
    tab.code = vk::Tab;
    press(tab);
    EXPECT_EQ(prediction->getPreviousWord(), "beta");
    EXPECT_EQ(db().rows("SELECT left_id, right_id FROM links"), (Words{"2|3"}));
}

// ---- Backspace and delete last word ----------------------------------------------------

TEST_F(WordLogicTest, BackspaceAfterASpaceReopensThePreviousWord) {
    open("en", {{1, "hello", 3, 1}, {2, "hellos", 1, 1}, {3, "help", 1, 1}});
    type("hello ");
    EXPECT_EQ(current(), "");
    backspace();
    EXPECT_EQ(text(), "hello");
    EXPECT_EQ(current(), "hello");
    EXPECT_EQ(utf8(kb.proposals), (Words{"hellos"}));
    EXPECT_EQ(prediction->getPreviousWord(), "");
    backspace();
    EXPECT_EQ(current(), "hell");
    EXPECT_EQ(utf8(kb.proposals), (Words{"hello", "hellos"}));
}

TEST_F(WordLogicTest, DeleteLastWord) {
    open("en", {{1, "seed", 1, 1}});
    type("say hello ");
    kb.events.clear();
    logic->deleteLastWord();
    EXPECT_EQ(kb.count("key:8"), 6);  // five letters and the space
    EXPECT_EQ(text(), "say ");
    // A word being typed: its letters only.
    type("wor");
    kb.events.clear();
    logic->deleteLastWord();
    EXPECT_EQ(kb.count("key:8"), 3);
    EXPECT_EQ(text(), "say ");
    // Nothing known: nothing typed.
    kb.events.clear();
    logic->deleteLastWord();
    EXPECT_TRUE(kb.events.empty());
}

TEST_F(WordLogicTest, AlternativeDeleteLastWordSelectsAndDeletes) {
    open("en", {{1, "seed", 1, 1}});
    logic->options().alternativeDeleteWord = true;
    type("word");
    kb.events.clear();
    logic->deleteLastWord();
    EXPECT_EQ(kb.events, (Words{"down:162", "down:37", "up:37", "down:160", "down:39", "up:39", "up:160",
                                "up:162", "down:46", "up:46"}));
    EXPECT_EQ(current(), "");
}

// ---- languages, learning key, refresh ---------------------------------------------------

TEST_F(WordLogicTest, QuickLanguageSwitchClearsTheContext) {
    writeDictionary(folders.data("de"), "de", {{1, "gut", 1, 1}, {2, "Tag", 1, 1}}, {{1, 2, 1, 1}});
    open("en", {{1, "good", 1, 1}, {2, "day", 1, 1}}, {{1, 2, 1, 1}});
    type("good ");
    EXPECT_EQ(utf8(kb.proposals), (Words{"day"}));
    // The default list holds only the current language: nothing to switch
    // to, and the key says so instead of reloading the same dictionary.
    ASSERT_EQ(utf8(prediction->getFastSwitchLanguages()), (Words{"en"}));
    logic->quickLanguageSwitch();
    EXPECT_EQ(kb.notices, (std::vector<wxString>{"DICTIONARY/WP_NO_FASTSWITCH"}));
    EXPECT_EQ(kb.languageChanges, 0);
    EXPECT_EQ(utf8(kb.proposals), (Words{"day"}));
    prediction->setFastSwitchLanguage(0, true);
    prediction->setFastSwitchLanguage(1, true);
    logic->quickLanguageSwitch();
    EXPECT_EQ(prediction->getDictionaryLanguage(), "de");
    EXPECT_EQ(kb.languageLabel, "DE");
    EXPECT_EQ(kb.languageChanges, 1);
    EXPECT_EQ(kb.notices.size(), 1u);
    EXPECT_TRUE(kb.proposals.empty());
    EXPECT_EQ(prediction->getPreviousWord(), "");
}

TEST_F(WordLogicTest, LearningKeyTogglesAndNotifies) {
    open("en", {{1, "seed", 1, 1}});
    logic->toggleLearning();
    EXPECT_EQ(prediction->getMode(), PredictionReadOnly);
    logic->toggleLearning();
    EXPECT_EQ(prediction->getMode(), PredictionLearning);
    EXPECT_EQ(kb.notices, (std::vector<wxString>{"DICTIONARY/WP_NOWREADONLY", "DICTIONARY/WP_NOWREADWRITE"}));
    logic->options().notifyOnModeChange = false;
    prediction->setMode(PredictionHidden);
    logic->toggleLearning();
    EXPECT_EQ(prediction->getMode(), PredictionHidden);
    EXPECT_EQ(kb.notices.size(), 2u);
}

TEST_F(WordLogicTest, ProposalKeysAndCharacterKeysAreFilled) {
    open("en",
         {{1, "hand", 4, 1}, {2, "hat", 3, 1}, {3, "have", 2, 1}, {4, "help", 1, 1}, {5, "hold", 1, 1}});
    kb.proposalKeys = 2;
    kb.charShown = true;
    kb.charKeys = 2;
    type("h");
    EXPECT_EQ(utf8(kb.proposals), (Words{"hand", "hat"}));
    // a three times, e and o once: the surplus is dropped.
    ASSERT_EQ(kb.charKeysSet.size(), 2u);
    EXPECT_EQ(kb.charKeysSet[0].label, "a");
    EXPECT_EQ(kb.charKeysSet[0].shiftedLabel, "A");
    EXPECT_EQ(kb.charKeysSet[0].keyCode, 'A');
    // Fewer characters than keys: the others stay empty.
    kb.charKeys = 5;
    type("a");
    EXPECT_EQ(kb.charKeysSet.size(), 3u);  // n, t, v

    // Macro mode shows the macro labels; the mode key follows.
    kb.macros = {"Macro one", "Macro two", "Macro three"};
    logic->setProposalMode(1);
    EXPECT_TRUE(kb.macroKeyPressed);
    EXPECT_EQ(utf8(kb.proposals), (Words{"Macro one", "Macro two"}));
    logic->setProposalMode(0);
    EXPECT_FALSE(kb.macroKeyPressed);

    // Prediction not shown in the profile: the keys are left alone.
    kb.shown = false;
    kb.proposals = {"untouched"};
    type("n");
    EXPECT_EQ(utf8(kb.proposals), (Words{"untouched"}));
}

TEST_F(WordLogicTest, ResetAndEndWord) {
    open("en", {{1, "seed", 1, 1}});
    type("alpha ");
    type("bet");
    logic->endWord(true);
    EXPECT_EQ(prediction->getPreviousWord(), "bet");
    EXPECT_TRUE(logic->capitalizeNext());
    EXPECT_EQ(db().number("SELECT count(*) FROM words WHERE word='bet'"), 1);
    type("gam");
    logic->resetWord(false);
    EXPECT_EQ(current(), "");
    EXPECT_EQ(prediction->getPreviousWord(), "");
    EXPECT_FALSE(logic->capitalizeNext());
    EXPECT_EQ(db().number("SELECT count(*) FROM words WHERE word='Gam' OR word='gam'"), 0);
}

TEST_F(WordLogicTest, TypingIntoTheKeyboardsOwnWindowIsNoWord) {
    open("en", {{1, "house", 3, 100}, {2, "horse", 1, 50}});
    type("ho");
    EXPECT_FALSE(kb.proposals.empty());
    // A text field of the settings window takes the focus.
    logic->setTypingIntoOwnWindow(true);
    EXPECT_TRUE(kb.proposals.empty());
    type("teh. hou");
    EXPECT_EQ(current(), "");
    EXPECT_FALSE(logic->capitalizeNext());
    EXPECT_TRUE(kb.proposals.empty());
    // Nothing typed there is learned, even once the field loses the focus.
    logic->setTypingIntoOwnWindow(false);
    type("ho");
    EXPECT_EQ(utf8(kb.proposals), (Words{"house", "horse"}));
    type("use ");
    EXPECT_EQ(db().number("SELECT count(*) FROM words"), 2);
    EXPECT_EQ(db().number("SELECT usage_counter FROM words WHERE word='house'"), 4);
}

}  // namespace
