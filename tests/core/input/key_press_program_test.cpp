// Program keys: the window actions they ask of the keyboard window, pages
// and move-and-resize mode, the screen positions and the lock position, the
// profile key, copy and paste, deleting the last word, and the word keys.
#include "key_press_test_support.h"

#include "core/input/output_test_support.h"

using namespace kptest;
using outtest::dn;
using outtest::up;

namespace {

// Virtual-key codes for the letter A and left Shift.
constexpr int A = 0x41;
constexpr int kShift = 0xA0;

// Every program key with a function, a typing key on the navigation page
// (layer 1) and one on the keypad page (layer 3).  The keyboard adds the
// move overlay, the resize handles and the finish key itself.
std::vector<KeyTemplate> programTable() {
    // Every program key is placed on layer 7 with label "p". Bit 7 (value 128) is set in each page
    // mask used below (131, 133, 137), so these keys stay visible across page changes.
    std::vector<KeyTemplate> t;
    for (int code :
         {PK_SETTINGS,    PK_LOGO,           PK_TOGGLE_PAGE,  PK_MINIMIZE,        PK_QUIT,
          PK_MOVE,        PK_QUICK_MOVE,     PK_MOVE_COMPACT, PK_MOVE_UL,         PK_MOVE_UC,
          PK_MOVE_UR,     PK_MOVE_BL,        PK_MOVE_BC,      PK_MOVE_BR,         PK_DELETE_LAST_WORD,
          PK_LANGSWITCH,  PK_PROFILE_SWITCH, PK_MACRO_MODE,   PK_LEARN_MODE,      PK_TB_RFID,
          PK_MOVE_RESIZE, PK_COPY,           PK_PASTE,        PK_PAGE_NAVIGATION, PK_PAGE_KEYPAD,
          PK_PAGE_MOVE})
        t.push_back(keyOf(code, KF_PROGRAM, L"p", nullptr, L"", 7));
    // A word-proposal key with an empty label. Tests give it a label when a proposal is needed.
    t.push_back(keyOf(PK_WORD, KF_WORD, L""));
    t.push_back(keyOf(A, 0, L"a", L"A"));
    t.push_back(keyOf(kShift, KF_SHIFT, L"Shift"));
    t.push_back(keyOf(0x24, 0, L"Home", nullptr, L"", 1));
    t.push_back(keyOf(0x67, 0, L"7", nullptr, L"", 3));
    return t;
}

// ---- window actions ---------------------------------------------------------------

struct HostCase {
    // Presses are made in order on one keyboard. calls is the host's full record, in order, after
    // all of them.
    const char* name;
    std::vector<int> presses;
    bool quitWarn;
    // What the host answers to askYesNo.
    bool answerYes;
    std::vector<std::string> calls;
};

// Keys missing from programTable (the move overlay, resize handles, finish) are added by the
// keyboard itself. A quit answered "no" asks but does not close. The move key first ends resizing
// with "setResizeMode 0 0", and finish adds "refreshSettingsPages 1". The logo and RFID keys leave
// no host call.
const HostCase kHostCases[] = {
    {"Settings", {PK_SETTINGS}, true, true, {"toggleSettings"}},
    {"Minimize", {PK_MINIMIZE}, true, true, {"minimize"}},
    {"QuitWithoutQuestion", {PK_QUIT}, false, true, {"closeKeyboard"}},
    {"QuitAnsweredYes", {PK_QUIT}, true, true, {"askYesNo APP_QUIT", "closeKeyboard"}},
    {"QuitAnsweredNo", {PK_QUIT}, true, false, {"askYesNo APP_QUIT"}},
    {"MoveKeyPicksUpAndDrops", {PK_MOVE, PK_MOVE}, true, true, {"setMoveMode 1", "setMoveMode 0"}},
    {"QuickMoveKey", {PK_QUICK_MOVE}, true, true, {"setMoveMode 1"}},
    {"CompactMoveKey", {PK_MOVE_COMPACT}, true, true, {"setMoveMode 1"}},
    {"MoveOverlay", {PK_MOVE_OVERLAY}, true, true, {"setMoveMode 1"}},
    {"AnyMoveKeyDrops", {PK_MOVE, PK_MOVE_OVERLAY}, true, true, {"setMoveMode 1", "setMoveMode 0"}},
    {"ResizeUpperLeft", {PK_RESIZE_UL}, true, true, {"setResizeMode 1 5"}},
    {"ResizeUpperRight", {PK_RESIZE_UR}, true, true, {"setResizeMode 1 9"}},
    {"ResizeBottomLeft", {PK_RESIZE_BL}, true, true, {"setResizeMode 1 6"}},
    {"ResizeBottomRightTwice",
     {PK_RESIZE_BR, PK_RESIZE_BR},
     true,
     true,
     {"setResizeMode 1 10", "setResizeMode 0 0"}},
    {"MoveKeyEndsResizing",
     {PK_RESIZE_UL, PK_MOVE},
     true,
     true,
     {"setResizeMode 1 5", "setResizeMode 0 0", "setMoveMode 1"}},
    {"PositionUpperLeft", {PK_MOVE_UL}, true, true, {"moveToPosition 1034 1"}},
    {"PositionBottomRight", {PK_MOVE_BR}, true, true, {"moveToPosition 1039 1"}},
    {"FinishEndsResizing",
     {PK_MOVE_RESIZE, PK_RESIZE_UR, PK_RESIZE_FINISH},
     true,
     true,
     {"setResizeMode 1 9", "setResizeMode 0 0", "refreshSettingsPages 1"}},
    {"LogoAndMedicalKeysDoNothing", {PK_LOGO, PK_TB_RFID}, true, true, {}},
};

class HostActionTest : public KeyPressTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(HostActionTest, ProgramKeyReachesTheWindow) {
    const HostCase& c = GetParam();
    // Set before makeOnTable so the keyboard is built with these answers in place.
    appState().quitWarn = c.quitWarn;
    host_.answerYes = c.answerYes;
    makeOnTable(programTable());
    pressAll(c.presses);
    EXPECT_EQ(host_.calls, c.calls);
    // Window actions type nothing.
    EXPECT_TRUE(fake().sent.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, HostActionTest, ::testing::ValuesIn(kHostCases),
                         [](const ::testing::TestParamInfo<HostCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(KeyPressTest, OnTheLogonScreenTheQuitKeyNeitherAsksNorCloses) {
    appState().onLogonScreen = true;
    makeOnTable(programTable());
    for (bool warn : {true, false}) {
        appState().quitWarn = warn;
        // Pressed once with the quit warning on and once with it off. Neither produces a host
        // call.
        press(PK_QUIT);
    }
    EXPECT_TRUE(host_.calls.empty());
    appState().onLogonScreen = false;
}

TEST_F(KeyPressTest, PositionKeyLocksTheWindowThereAndLosesItsHover) {
    makeOnTable(programTable());
    // -1 is the value dropping the window leaves, meaning no lock.
    board().profile().lockPosition = -1;
    KeyboardKey* k = key(PK_MOVE_UR);
    k->hover = true;
    // Hover is set and dirty cleared so the checks show the press removed the hover and asked for
    // a redraw.
    k->dirty = false;
    press(PK_MOVE_UR);
    // The lock position is the code of the position key pressed.
    EXPECT_EQ(board().profile().lockPosition, PK_MOVE_UR);
    EXPECT_FALSE(k->hover);
    EXPECT_TRUE(k->dirty);
}

TEST_F(KeyPressTest, DroppingTheWindowFreesItFromItsLockPosition) {
    makeOnTable(programTable());
    board().profile().lockPosition = PK_MOVE_BC;
    press(PK_MOVE);
    // The first press picks the window up. Only the second, which drops it, sets the lock to -1.
    EXPECT_EQ(board().profile().lockPosition, PK_MOVE_BC);  // still locked while it follows the pointer
    press(PK_MOVE);
    EXPECT_EQ(board().profile().lockPosition, -1);
}

// ---- pages -------------------------------------------------------------------------------

struct PageCase {
    const char* name;
    // Written into both the active and the visible mask before the press.
    std::uint32_t activeBefore;
    int code;
    std::uint32_t masksAfter;
};

// Toggling cycles 131 to 137 to 133 and back to 131. From the move-and-resize mask, or a mask
// outside the cycle such as 0x3, toggling lands on 131. The page keys jump straight to their mask.
const PageCase kPageCases[] = {
    {"ToggleNavigationToKeypad", 131, PK_TOGGLE_PAGE, 137},
    {"ToggleKeypadToMovePage", 137, PK_TOGGLE_PAGE, 133},
    {"ToggleMovePageToNavigation", 133, PK_TOGGLE_PAGE, 131},
    {"ToggleFromMoveResizeMode", LAYER_MASK_MOVE_RESIZE, PK_TOGGLE_PAGE, 131},
    {"ToggleFromAnOddMask", 0x3, PK_TOGGLE_PAGE, 131},
    {"SelectNavigation", 137, PK_PAGE_NAVIGATION, 131},
    {"SelectKeypad", 131, PK_PAGE_KEYPAD, 137},
    {"SelectMovePage", 131, PK_PAGE_MOVE, 133},
};

class PageTest : public KeyPressTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageTest, BothMasksShowThePageAndItsKeys) {
    const PageCase& c = GetParam();
    makeOnTable(programTable());
    board().layers().visible = board().layers().active = c.activeBefore;
    // Brings each key's visible flag in line with the starting mask before the press.
    board().applyLayerVisibility();
    // The page change must ask the window to repaint at least once more.
    const int refreshes = boardHost_.refreshes;
    press(c.code);
    EXPECT_EQ(board().layers().active, c.masksAfter);
    EXPECT_EQ(board().layers().visible, c.masksAfter);
    // Home is on layer 1 and keypad 7 on layer 3. For example, 131 has bit 1 set and bit 3 clear,
    // so Home shows and 7 is hidden. 137 is the reverse, and 133 shows neither.
    EXPECT_EQ(key(0x24)->visible, (c.masksAfter & (1u << 1)) != 0);
    EXPECT_EQ(key(0x67)->visible, (c.masksAfter & (1u << 3)) != 0);
    EXPECT_GT(boardHost_.refreshes, refreshes);
}

INSTANTIATE_TEST_SUITE_P(Keys, PageTest, ::testing::ValuesIn(kPageCases),
                         [](const ::testing::TestParamInfo<PageCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(KeyPressTest, MoveAndResizeModeShowsOnlyOverlayAndHandlesAndComesBack) {
    KeyPress& kp = makeOnTable(programTable());
    // The keypad page (137) is the one expected to come back after finishing.
    board().layers().visible = board().layers().active = 137;
    board().applyLayerVisibility();
    press(PK_MOVE_RESIZE);
    EXPECT_TRUE(kp.moveResizeMode());
    // Only the overlay and handles are active, while the old page stays drawn beneath.
    EXPECT_EQ(board().layers().active, LAYER_MASK_MOVE_RESIZE);
    EXPECT_EQ(board().layers().visible, 137u | LAYER_MASK_MOVE_RESIZE);
    EXPECT_TRUE(key(PK_RESIZE_UL)->visible);
    EXPECT_TRUE(key(PK_RESIZE_FINISH)->visible);

    // A second start must not make the move-and-resize layers the ones to
    // come back to.
    press(PK_MOVE_RESIZE);
    // Finish restores both masks to the saved page, hides the handles and asks only for
    // "refreshSettingsPages 1", since no handle was pressed.
    press(PK_RESIZE_FINISH);
    EXPECT_FALSE(kp.moveResizeMode());
    EXPECT_EQ(board().layers().active, 137u);
    EXPECT_EQ(board().layers().visible, 137u);
    EXPECT_FALSE(key(PK_RESIZE_UL)->visible);
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"refreshSettingsPages 1"}));
}

TEST_F(KeyPressTest, PageKeyEndsMoveAndResizeMode) {
    KeyPress& kp = makeOnTable(programTable());
    press(PK_MOVE_RESIZE);
    press(PK_TOGGLE_PAGE);
    EXPECT_FALSE(kp.moveResizeMode());
    // Toggling out of move-and-resize mode lands on 131, as in the ToggleFromMoveResizeMode case.
    EXPECT_EQ(board().layers().active, 131u);
    // A finish key pressed later (by a switch, say) leaves the page alone.
    press(PK_RESIZE_FINISH);
    EXPECT_EQ(board().layers().active, 131u);
    EXPECT_EQ(board().layers().visible, 131u);
}

// ---- keys that type --------------------------------------------------------------------

TEST_F(KeyPressTest, CopyAndPasteSendCtrlShortcuts) {
    makeOnTable(programTable());
    press(PK_COPY);
    press(PK_PASTE);
    // Left Ctrl down, C (scan 0x2E) down and up, left Ctrl up. Paste does the same with V (scan
    // 0x2F).
    const std::vector<SentKey> expected{outtest::kLCtrlDn, dn(0x43, 0x2E), up(0x43, 0x2E), outtest::kLCtrlUp,
                                        outtest::kLCtrlDn, dn(0x56, 0x2F), up(0x56, 0x2F), outtest::kLCtrlUp};
    EXPECT_EQ(fake().sent, expected);
}

TEST_F(KeyPressTest, CopyLiftsLatchedShiftAndLeavesItLatched) {
    makeOnTable(programTable());
    press(kShift);
    // Drops the Shift press so the replay holds only the copy.
    fake().clearRecords();
    press(PK_COPY);
    // Replaying gives the Ctrl+C control character alone, so Shift was not held during the
    // shortcut.
    EXPECT_EQ(replayText(fake().sent, "us"), "\x03");
    // Shift is still latched afterwards, waiting for the next typed key.
    EXPECT_TRUE(board().modifiers().shift);
    EXPECT_TRUE(shownLatched(kShift));
}

struct DeleteCase {
    const char* name;
    // alternative is the alternativeDeleteWord global. wordSteps says whether word prediction is
    // attached.
    bool alternative;
    bool wordSteps;
    bool sendsSequence;
    bool asksWordSteps;
};

// Without word prediction, the alternative setting sends Ctrl+Left, Ctrl+Shift+Right and Delete.
// With it off, nothing is sent at all. With word prediction, deleteLastWord runs and the keyboard
// sends nothing in either setting.
const DeleteCase kDeleteCases[] = {
    {"AlternativeWithoutWordPrediction", true, false, true, false},
    {"BackspacesWithoutWordPredictionKnowNoWord", false, false, false, false},
    {"WordPredictionDeletesByBackspace", false, true, false, true},
    {"WordPredictionDeletesBySequence", true, true, false, true},
};

class DeleteWordTest : public KeyPressTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteWordTest, TheMethodOfTheSettingRuns) {
    const DeleteCase& c = GetParam();
    KeyPress& kp = makeOnTable(programTable());
    RecordingWordSteps words;
    // Without word steps the recorder stays detached, so it must end with no calls.
    if (c.wordSteps) kp.setWordSteps(&words);
    board().globals().alternativeDeleteWord = c.alternative;
    press(PK_DELETE_LAST_WORD);
    std::vector<SentKey> sequence;
    if (c.sendsSequence) {
        sequence = {outtest::kLCtrlDn,
                    dn(0x25, 0x4B, outtest::EXT),
                    up(0x25, 0x4B, outtest::EXT),
                    dn(0xA0, 0x2A),
                    dn(0x27, 0x4D, outtest::EXT),
                    up(0x27, 0x4D, outtest::EXT),
                    up(0xA0, 0x2A),
                    outtest::kLCtrlUp,
                    dn(0x2E, 0x53, outtest::EXT),
                    up(0x2E, 0x53, outtest::EXT)};
    }
    EXPECT_EQ(fake().sent, sequence);
    EXPECT_EQ(words.calls,
              c.asksWordSteps ? std::vector<std::string>{"deleteLastWord"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Keys, DeleteWordTest, ::testing::ValuesIn(kDeleteCases),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- word prediction keys ------------------------------------------------------------

TEST_F(KeyPressTest, WordKeysGoToWordPrediction) {
    KeyPress& kp = makeOnTable(programTable());
    RecordingWordSteps words;
    kp.setWordSteps(&words);
    pressAll({PK_LANGSWITCH, PK_MACRO_MODE, PK_LEARN_MODE});
    KeyboardKey* proposal = key(PK_WORD);
    // Both labels are set, since either may be what the press reads.
    proposal->label = proposal->labelShift = "Haus";
    press(PK_WORD);
    // The second argument marks the right-button press, recorded with "right".
    press(PK_WORD, true);
    proposal->label = proposal->labelShift = "";
    // With an empty label the proposal key makes no call.
    press(PK_WORD);
    EXPECT_EQ(words.calls,
              (std::vector<std::string>{"quickLanguageSwitch", "toggleProposalMode", "toggleLearning",
                                        "proposal Haus", "proposal Haus right"}));
    EXPECT_TRUE(fake().sent.empty());
    EXPECT_TRUE(host_.calls.empty());
}

TEST_F(KeyPressTest, WordKeysWithoutWordPredictionDoNothing) {
    makeOnTable(programTable());
    KeyboardKey* proposal = key(PK_WORD);
    proposal->label = "Haus";
    // Without word steps, none of these keys sends input or reaches the window.
    pressAll({PK_LANGSWITCH, PK_MACRO_MODE, PK_LEARN_MODE, PK_WORD});
    EXPECT_TRUE(fake().sent.empty());
    EXPECT_TRUE(host_.calls.empty());
}

// ---- profiles ----------------------------------------------------------------------------

TEST_F(KeyPressTest, ProfileKeySavesThisProfileLoadsTheOtherAndAsksForARebuild) {
    // Profile 1 is stored with game mode on and lockposition 1034, which the later check shows is
    // PK_MOVE_UL's code.
    openStore("[profile_1]\ngame_mode=1\nlockposition=1034\n");
    KeyPress& kp = makeOnTable(programTable());
    ASSERT_EQ(board().activeProfile(), 0);
    // Set in memory only. The switch must save it before loading profile 1.
    board().profile().lockPosition = PK_MOVE_UC;
    const int relayouts = boardHost_.relayouts;

    press(PK_PROFILE_SWITCH);
    EXPECT_EQ(board().activeProfile(), 1);
    // Exactly one relayout request per switch.
    EXPECT_EQ(boardHost_.relayouts, relayouts + 1);
    EXPECT_TRUE(board().profile().gameMode);
    EXPECT_EQ(board().profile().lockPosition, PK_MOVE_UL);
    // Profile 0 is kept in the root group.
    EXPECT_EQ(store_->config()->ReadLong("/lockposition", 0), long(PK_MOVE_UC));

    // The next press sends with the new profile's game mode.
    press(A);
    // The output's game mode is updated from the new profile by the next press.
    EXPECT_TRUE(kp.output().settings().gameMode);

    press(PK_PROFILE_SWITCH);
    EXPECT_EQ(board().activeProfile(), 0);
    // Switching back reloads profile 0 with the lock position saved from memory.
    EXPECT_EQ(board().profile().lockPosition, PK_MOVE_UC);
}

}  // namespace
