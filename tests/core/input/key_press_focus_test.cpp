// Presses while no application has the keyboard focus: nothing is sent and
// nothing of the press happens, the keyboard window is told once (and again
// only after keys reached an application since), the fact is logged, and
// the program keys that send nothing keep working.
#include "key_press_test_support.h"

#include <wx/ffile.h>

#include "core/app/debug_log.h"
#include "core/input/output_test_support.h"

using namespace kptest;

namespace {

// Virtual-key codes for letters A and B, left Shift, left Ctrl, right Alt (used as AltGr) and Caps
// Lock.
constexpr int A = 0x41, B = 0x42;
constexpr int kShift = 0xA0, kCtrl = 0xA2, kAltGr = 0xA5, kCaps = 0x14;

// Mixes keys that would send input or change latch state with program keys that act only on the
// window, pages or word prediction. Both sides of the focus rule can then be pressed from one
// keyboard.
std::vector<KeyTemplate> focusTable() {
    return {
        keyOf(A, 0, L"a", L"A"),
        keyOf(B, 0, L"b", L"B"),
        keyOf(kShift, KF_SHIFT, L"Shift"),
        keyOf(kCtrl, KF_CTRL, L"Ctrl"),
        keyOf(kAltGr, KF_ALTGR, L"AltGr"),
        keyOf(kCaps, KF_CAPSLOCK, L"Caps"),
        keyOf(PK_TEXT, 0, L"abc"),
        keyOf(PK_CHAR, KF_CHARPRED, L"e"),
        keyOf(PK_WORD, KF_WORD, L"hello"),
        keyOf(PK_COPY, KF_PROGRAM, L"Copy"),
        keyOf(PK_PASTE, KF_PROGRAM, L"Paste"),
        keyOf(PK_DELETE_LAST_WORD, KF_PROGRAM, L"DelWord"),
        keyOf(PK_SETTINGS, KF_PROGRAM, L"Settings"),
        keyOf(PK_MINIMIZE, KF_PROGRAM, L"Min"),
        keyOf(PK_QUIT, KF_PROGRAM, L"Quit"),
        keyOf(PK_MOVE, KF_PROGRAM, L"Move"),
        keyOf(PK_MOVE_UL, KF_PROGRAM, L"UL"),
        keyOf(PK_TOGGLE_PAGE, KF_PROGRAM, L"Page"),
        keyOf(PK_LANGSWITCH, KF_PROGRAM, L"Lang"),
        keyOf(PK_MACRO_MODE, KF_PROGRAM | KF_TOGGLE, L"Macros"),
        keyOf(PK_LEARN_MODE, KF_PROGRAM, L"Learn"),
        keyOf(PK_PROFILE_SWITCH, KF_PROGRAM, L"Profile"),
    };
}

class FocusTest : public KeyPressTest {
protected:
    void SetUp() override {
        KeyPressTest::SetUp();
        // With no quit warning, the quit key closes at once, so its only host record is
        // closeKeyboard.
        appState().quitWarn = false;
        // The host's native handle is its own address, so the focus query can be checked against
        // that exact pointer.
        boardHost_.native = &boardHost_;  // any handle the platform can be asked about
        openStore();
        KeyPress& kp = makeOnTable(focusTable());
        // Recording word steps show that held-back proposals and deletes never reach word
        // prediction, while the program keys that should reach it still do.
        kp.setWordSteps(&words_);
        // Counts each notice to the keyboard window that no application has the focus.
        kp.setNoApplicationHandler([this]() { ++notices_; });
    }
    // Only changes what the fake platform answers when asked about the focus.
    void setFocus(bool onApplication) { fake().applicationHasFocus = onApplication; }
    // Replays every key sent so far through the "us" layout, so the result is cumulative.
    std::string typed() { return replayText(fake().sent, "us"); }

    RecordingWordSteps words_;
    int notices_ = 0;
};

// ---- held back ----------------------------------------------------------------------

struct HeldBackCase {
    const char* name;
    int code;
};

// Each key whose press would send input, run a word step or change modifier state.
const HeldBackCase kHeldBack[] = {
    {"Letter", A},
    {"Shift", kShift},
    {"Ctrl", kCtrl},
    {"AltGr", kAltGr},
    {"CapsLock", kCaps},
    {"TextKey", PK_TEXT},
    {"CharacterProposal", PK_CHAR},
    {"WordProposal", PK_WORD},
    {"Copy", PK_COPY},
    {"Paste", PK_PASTE},
    {"DeleteLastWord", PK_DELETE_LAST_WORD},
};

class HeldBackTest : public FocusTest, public ::testing::WithParamInterface<HeldBackCase> {};

TEST_P(HeldBackTest, PressSendsNothingChangesNothingAndTellsTheWindow) {
    setFocus(false);
    // Captured before the press so any latch change caused by the held-back key would show up as a
    // difference.
    const int bitsBefore = keyPress_->modifierBits();
    press(GetParam().code);
    EXPECT_TRUE(fake().sent.empty());
    EXPECT_TRUE(words_.calls.empty());  // no word step, no proposal typed
    EXPECT_EQ(keyPress_->modifierBits(), bitsBefore);
    // The latch display is checked for every modifier, not just the one pressed, since a held-back
    // letter could otherwise clear a shown latch.
    for (int code : {kShift, kCtrl, kAltGr, kCaps}) EXPECT_FALSE(shownLatched(code)) << std::hex << code;
    EXPECT_FALSE(board().modifiers().altGr);
    EXPECT_EQ(notices_, 1);
    // Exactly one focus query per held-back press.
    ASSERT_EQ(fake().focusQueries.size(), 1u);
    // The question names the keyboard's own window.
    EXPECT_EQ(fake().focusQueries[0], static_cast<void*>(&boardHost_));
}

// The case name becomes the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Keys, HeldBackTest, ::testing::ValuesIn(kHeldBack),
                         [](const ::testing::TestParamInfo<HeldBackCase>& info) { return info.param.name; });

// ---- once ---------------------------------------------------------------------------

TEST_F(FocusTest, NoticeComesOnceAndAgainOnlyAfterKeysReachedAnApplication) {
    // notices and typed are running totals across all steps, not per step.
    struct Step {
        bool focus;
        int code;
        int notices;        // told so far
        const char* typed;  // received so far
    };
    // A and B without focus give one notice in total. Shift is held back without a second notice.
    // PK_SETTINGS neither asks nor notifies. Typing "a" with focus re-arms the notice, so the next
    // lost-focus press gives a second one and a further press stays at two.
    const Step steps[] = {
        {false, A, 1, ""},      {false, B, 1, ""},            // still missing: not told again
        {false, kShift, 1, ""}, {false, PK_SETTINGS, 1, ""},  // sends nothing, asks nothing
        {true, A, 1, "a"},                                    // keys reach an application again
        {true, B, 1, "ab"},     {false, A, 2, "ab"},          // lost again: told again
        {false, A, 2, "ab"},
    };
    int n = 0;
    for (const Step& s : steps) {
        // Tags failures with the step's index.
        SCOPED_TRACE(n++);
        setFocus(s.focus);
        press(s.code);
        EXPECT_EQ(notices_, s.notices);
        EXPECT_EQ(typed(), s.typed);
    }
}

TEST_F(FocusTest, EveryHeldBackKeyIsLogged) {
    const wxString path = dir_ / "Klavo-log.txt";
    DebugLog log;
    log.setPath(path);
    // The log is written only when enabled.
    log.enable(true);
    DebugLog* const before = debugLog();
    setDebugLog(&log);
    setFocus(false);
    press(A);
    press(B);
    setFocus(true);
    press(A);
    // The previous global log is restored before the local one goes out of scope, so nothing is
    // left pointing at it.
    setDebugLog(before);
    wxString text;
    ASSERT_TRUE(wxFFile(path).ReadAll(&text));
    // Each held-back key is logged with its code in hex.
    EXPECT_NE(text.Find("no application has the keyboard focus, key 0x41 held back"), wxNOT_FOUND);
    EXPECT_NE(text.Find("no application has the keyboard focus, key 0x42 held back"), wxNOT_FOUND);
    // Replace returns how many occurrences it replaced. Exactly two shows the A pressed with focus
    // logged nothing held back.
    EXPECT_EQ(text.Replace("held back", ""), 2u);
}

// ---- modifiers ----------------------------------------------------------------------

TEST_F(FocusTest, LatchedShiftStaysLatchedWhileKeysAreHeldBackAndActsOnTheNextTypedKey) {
    press(kShift);
    // Shift is latched while an application has the focus.
    ASSERT_EQ(keyPress_->modifierBits(), MOD_SHIFT);
    const size_t sentBefore = fake().sent.size();
    setFocus(false);
    press(A);
    press(kShift);  // a second press would unlatch it: held back too
    EXPECT_EQ(fake().sent.size(), sentBefore);
    EXPECT_EQ(keyPress_->modifierBits(), MOD_SHIFT);
    EXPECT_TRUE(shownLatched(kShift));
    // With focus back, the still-latched Shift shifts the next letter and is then released.
    setFocus(true);
    press(A);
    EXPECT_EQ(typed(), "A");
    EXPECT_EQ(keyPress_->modifierBits(), 0);
    EXPECT_FALSE(shownLatched(kShift));
}

// ---- program keys -------------------------------------------------------------------

TEST_F(FocusTest, ProgramKeysThatSendNothingWorkWithoutAsking) {
    setFocus(false);
    const std::uint32_t pageBefore = board().layers().active;
    // PK_MOVE is pressed twice, picking the window up and then dropping it. PK_QUIT closes without
    // asking because the fixture turned quitWarn off.
    for (int code : {PK_SETTINGS, PK_MINIMIZE, PK_MOVE, PK_MOVE, PK_MOVE_UL, PK_TOGGLE_PAGE, PK_LANGSWITCH,
                     PK_MACRO_MODE, PK_LEARN_MODE, PK_QUIT})
        press(code);
    EXPECT_EQ(host_.calls,
              (std::vector<std::string>{"toggleSettings", "minimize", "setMoveMode 1", "setMoveMode 0",
                                        "moveToPosition 1034 1", "closeKeyboard"}));
    // The language, macro and learn keys reach word prediction under these recorded names.
    EXPECT_EQ(words_.calls,
              (std::vector<std::string>{"quickLanguageSwitch", "toggleProposalMode", "toggleLearning"}));
    // The position key still stores itself as the lock position without focus.
    EXPECT_EQ(board().profile().lockPosition, PK_MOVE_UL);
    EXPECT_NE(board().layers().active, pageBefore);
    const int profileBefore = board().activeProfile();
    press(PK_PROFILE_SWITCH);
    EXPECT_NE(board().activeProfile(), profileBefore);
    // None of these presses sent input, asked about the focus or notified the window.
    EXPECT_TRUE(fake().sent.empty());
    EXPECT_TRUE(fake().focusQueries.empty());
    EXPECT_EQ(notices_, 0);
}

// ---- game mode ----------------------------------------------------------------------

TEST_F(FocusTest, GameKeyUpFollowsItsDown) {
    board().profile().gameMode = true;
    KeyboardKey& a = *key(A);
    // Down held back: its up is held back too, though the focus is back.
    setFocus(false);
    keyPress_->sendGameKey(a, false);
    setFocus(true);
    keyPress_->sendGameKey(a, true);
    EXPECT_TRUE(fake().sent.empty());
    // The single notice comes from the held-back down.
    EXPECT_EQ(notices_, 1);
    // Down sent: its up goes too, though the focus is gone meanwhile.
    keyPress_->sendGameKey(a, false);
    setFocus(false);
    keyPress_->sendGameKey(a, true);
    ASSERT_EQ(fake().sent.size(), 2u);
    EXPECT_FALSE(fake().sent[0].up);
    EXPECT_TRUE(fake().sent[1].up);
}

}  // namespace
