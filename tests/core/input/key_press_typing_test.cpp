// Typing keys and modifier keys: what the target application receives, the
// one-shot release of latched modifiers, the navigation keys that keep Shift
// and Ctrl latched, Caps Lock, and the latched look of the keys.
#include "key_press_test_support.h"

#include "core/input/output_test_support.h"

using namespace kptest;
using outtest::dn;
using outtest::up;

namespace {

constexpr int A = 0x41, C = 0x43, E = 0x45, Q = 0x51;
constexpr int kShift = 0xA0, kCtrl = 0xA2, kAlt = 0xA4, kAltGr = 0xA5, kCaps = 0x14;
constexpr int kLeft = 0x25, kEnd = 0x23;

struct LayoutCase {
    const char* layout;  // built-in layout
    const char* system;  // layout of the recording platform
};

struct TypingCase {
    const char* name;
    std::vector<int> presses;
    const char* text;  // what the target receives
    int bitsAfter;     // modifier bits after the last press
};

const LayoutCase kLayouts[] = {
    {"universal-standard", "us"},  // Automatic: keys typed by their virtual key
    {"english-standard", "us"},    // fixed labels typed as characters
    {"german-standard", "de"},
};

const TypingCase kTyping[] = {
    {"PlainKey", {A}, "a", 0},
    {"ShiftThenKeyIsOneShot", {kShift, A, A}, "Aa", 0},
    {"ShiftPressedTwiceUnlatches", {kShift, kShift, A}, "a", 0},
    {"ShiftSurvivesArrows", {kShift, kLeft, kLeft, kLeft}, "", MOD_SHIFT},
    {"CtrlAndShiftSurviveEnd", {kCtrl, kShift, kEnd}, "", MOD_SHIFT | MOD_CTRL},
    {"NextLetterReleasesCtrlAndShift",
     {kCtrl, kShift, kEnd, A, A},
     "\x01"
     "a",
     0},
    {"CtrlThenC", {kCtrl, C}, "\x03", 0},
    {"CapsLockTurnsOn", {kCaps, A, A}, "AA", 0x10},
    {"CapsLockTwiceIsOff", {kCaps, kCaps, A}, "a", 0},
    {"ShiftInvertsCapsLock", {kCaps, kShift, A, A}, "aA", 0x10},
    {"AltIsOneShot", {kAlt, A}, "a", 0},
};

class TypingTest : public KeyPressTest,
                   public ::testing::WithParamInterface<std::tuple<LayoutCase, TypingCase>> {};

TEST_P(TypingTest, TargetReceivesTextAndModifiersEndAsExpected) {
    const LayoutCase& l = std::get<0>(GetParam());
    const TypingCase& c = std::get<1>(GetParam());
    KeyPress& kp = makeOnLayout(l.layout, l.system);
    pressAll(c.presses);
    EXPECT_EQ(replayText(fake().sent, l.system), c.text);
    EXPECT_EQ(kp.modifierBits(), c.bitsAfter);
    // The Shift and Ctrl keys show exactly the latched state.
    EXPECT_EQ(shownLatched(kShift), (c.bitsAfter & MOD_SHIFT) != 0);
    EXPECT_EQ(shownLatched(kCtrl), (c.bitsAfter & MOD_CTRL) != 0);
    EXPECT_EQ(shownLatched(kCaps), (c.bitsAfter & 0x10) != 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TypingTest,
                         ::testing::Combine(::testing::ValuesIn(kLayouts), ::testing::ValuesIn(kTyping)),
                         [](const ::testing::TestParamInfo<TypingTest::ParamType>& info) {
                             wxString layout(std::get<0>(info.param).layout);
                             layout.Replace("-", "_");
                             return layout.ToStdString() + "_" + std::get<1>(info.param).name;
                         });

// ---- the events themselves ----------------------------------------------------------

TEST_F(KeyPressTest, ShiftThenLetterSendsShiftAroundTheLetterOnly) {
    makeOnLayout("universal-standard", "us");
    pressAll({kShift, A});
    EXPECT_EQ(fake().sent,
              (std::vector<SentKey>{outtest::kShiftDn, dn(A, 0x1E), up(A, 0x1E), outtest::kShiftUp}));
    EXPECT_FALSE(board().modifiers().shift);
}

TEST_F(KeyPressTest, ArrowsWithLatchedShiftSendNoShiftRelease) {
    makeOnLayout("universal-standard", "us");
    pressAll({kShift, kLeft, kLeft, kLeft});
    std::vector<SentKey> expected{outtest::kShiftDn};
    for (int i = 0; i < 3; ++i) {
        expected.push_back(dn(kLeft, 0x4B, outtest::EXT));
        expected.push_back(up(kLeft, 0x4B, outtest::EXT));
    }
    EXPECT_EQ(fake().sent, expected);
    EXPECT_TRUE(shownLatched(kShift));
}

TEST_F(KeyPressTest, LatchedCtrlIsReleasedByTheKeyItWentDownWith) {
    makeOnLayout("universal-standard", "us");
    pressAll({kCtrl, C});
    EXPECT_EQ(fake().sent,
              (std::vector<SentKey>{outtest::kLCtrlDn, dn(C, 0x2E), up(C, 0x2E), outtest::kLCtrlUp}));
    EXPECT_FALSE(board().modifiers().ctrl);
}

TEST_F(KeyPressTest, AltGrThenQOnGermanTypesAtAndReleasesAltGr) {
    makeOnLayout("german-standard", "de");
    press(kAltGr);
    EXPECT_TRUE(board().modifiers().altGr);
    EXPECT_TRUE(shownLatched(kAltGr));
    press(Q);
    EXPECT_EQ(replayText(fake().sent, "de"), "@");
    EXPECT_EQ(fake().sent,
              (std::vector<SentKey>{outtest::kRAltDn, dn(Q, 0x10), up(Q, 0x10), outtest::kRAltUp}));
    EXPECT_FALSE(board().modifiers().altGr);
    EXPECT_FALSE(shownLatched(kAltGr));
}

TEST_F(KeyPressTest, WindowsKeyIsReleasedOnBothSidesAfterTheNextKey) {
    makeOnTable({keyOf(0x5B, KF_WIN, L"Win"), keyOf(E, 0, L"e", L"E")});
    press(0x5B);
    EXPECT_TRUE(board().modifiers().win);
    EXPECT_TRUE(shownLatched(0x5B));
    press(E);
    const std::vector<SentKey> expected{dn(0x5B, 0x5B, outtest::EXT), dn(E, 0x12), up(E, 0x12),
                                        up(0x5B, 0x5B, outtest::EXT), up(0x5C, 0x5C, outtest::EXT)};
    EXPECT_EQ(fake().sent, expected);
    EXPECT_FALSE(board().modifiers().win);
    EXPECT_FALSE(shownLatched(0x5B));
}

TEST_F(KeyPressTest, CapsLockKeySendsItsCodeAndShowsTheToggleState) {
    makeOnLayout("german-standard", "de");
    press(kCaps);
    EXPECT_EQ(fake().sent, (std::vector<SentKey>{dn(kCaps, 0x3A), up(kCaps, 0x3A)}));
    EXPECT_TRUE(board().modifiers().capsLock);
    // The German Caps Lock key is also a toggle key: it must not flip back.
    EXPECT_TRUE(shownLatched(kCaps));
    press(kCaps);
    EXPECT_FALSE(board().modifiers().capsLock);
    EXPECT_FALSE(shownLatched(kCaps));
}

TEST_F(KeyPressTest, AllKeysAreRedrawnWhenTheModifierStateChangesOnly) {
    makeOnLayout("universal-standard", "us");
    for (const auto& k : board().keys()) k->dirty = false;
    const int refreshesBefore = boardHost_.refreshes;
    press(A);
    EXPECT_EQ(boardHost_.refreshes, refreshesBefore);
    press(kShift);
    EXPECT_EQ(boardHost_.refreshes, refreshesBefore + 1);
    for (const auto& k : board().keys()) EXPECT_TRUE(k->dirty) << "key 0x" << std::hex << k->code;
    press(A);  // releases Shift: the labels change back
    EXPECT_EQ(boardHost_.refreshes, refreshesBefore + 2);
}

TEST_F(KeyPressTest, ModifiersReleasedElsewhereAreUnlatchedWithoutAKeyEvent) {
    makeOnLayout("german-standard", "de");
    pressAll({kShift, kCtrl, kAltGr});
    ASSERT_TRUE(board().modifiers().shift && board().modifiers().ctrl && board().modifiers().altGr);
    // The platform's key guard let them go while the keyboard did not
    // answer: the key state has them up.
    clearKeyState();
    fake().clearRecords();
    EXPECT_TRUE(keyPress_->modifiersReleasedElsewhere());
    EXPECT_TRUE(fake().sent.empty()) << "nothing is pressed again, nothing released twice";
    EXPECT_FALSE(board().modifiers().shift || board().modifiers().ctrl || board().modifiers().altGr);
    for (int code : {kShift, kCtrl, kAltGr}) EXPECT_FALSE(shownLatched(code)) << std::hex << code;
    EXPECT_FALSE(keyPress_->modifiersReleasedElsewhere()) << "nothing changed the second time";
    // The next letter is typed plain, with no stray modifier event around it.
    press(Q);
    EXPECT_EQ(fake().sent, (std::vector<SentKey>{dn(Q, 0x10), up(Q, 0x10)}));
}

TEST_F(KeyPressTest, AShiftTheUserHoldsStaysWhenTheKeyboardsKeysWereReleased) {
    makeOnTable({keyOf(0x5B, KF_WIN, L"Win"), keyOf(kShift, KF_SHIFT, L"Shift"), keyOf(E, 0, L"e", L"E")});
    pressAll({0x5B, kShift});
    clearKeyState();
    fake().observer.down[kShift] = true;  // held on the real keyboard
    EXPECT_TRUE(keyPress_->modifiersReleasedElsewhere());
    EXPECT_TRUE(board().modifiers().shift);
    EXPECT_TRUE(shownLatched(kShift));
    EXPECT_FALSE(board().modifiers().win);
    EXPECT_FALSE(shownLatched(0x5B));
}

// ---- the kinds of typing keys ----------------------------------------------------------

TEST_F(KeyPressTest, TextKeyTypesItsWholeLabel) {
    makeOnTable({keyOf(PK_TEXT, 0, L".com")});
    press(PK_TEXT);
    EXPECT_EQ(replayText(fake().sent, "us"), ".com");
}

TEST_F(KeyPressTest, KeyWithExtendedFlagIsSentExtended) {
    makeOnTable({keyOf(0x0D, KF_EXTENDED, L"Ent")});
    press(0x0D);
    EXPECT_EQ(fake().sent,
              (std::vector<SentKey>{dn(0x0D, 0x1C, outtest::EXT), up(0x0D, 0x1C, outtest::EXT)}));
}

TEST_F(KeyPressTest, FixedLabelIsTypedWhateverTheSystemLayout) {
    // A German key on a US system: the character, not the US key of that code.
    makeOnTable({keyOf(0xDB, KF_AUTO_LABEL, L"\u00DF", L"?")});
    press(0xDB);
    EXPECT_EQ(fake().unmappedTyped, (std::vector<char32_t>{U'\u00DF'}));
    fake().clearRecords();
    fake().setLayout("de");
    press(0xDB);
    EXPECT_EQ(replayText(fake().sent, "de"), "\u00DF");
}

TEST_F(KeyPressTest, CharacterProposalKeyTypesItsCharacterInTheShownCase) {
    makeOnTable({keyOf(PK_CHAR, KF_CHARPRED | KF_AUTO_LABEL, L"\u00E4", L"\u00C4"),
                 keyOf(kShift, KF_SHIFT, L"Shift")});
    fake().setLayout("de");
    KeyboardKey* charKey = key(PK_CHAR);
    charKey->code = 0xC4;  // as proposal filling sets it: the character with bit 0x20 cleared
    keyPress_->pressKey(charKey, false);
    press(kShift);
    keyPress_->pressKey(charKey, false);
    EXPECT_EQ(replayText(fake().sent, "de"), "\u00E4\u00C4");
    EXPECT_FALSE(board().modifiers().shift);
}

TEST_F(KeyPressTest, EmptyCharacterProposalKeyDoesNothing) {
    KeyPress& kp =
        makeOnTable({keyOf(PK_CHAR, KF_CHARPRED | KF_AUTO_LABEL, L""), keyOf(kShift, KF_SHIFT, L"Shift")});
    RecordingWordSteps words;
    kp.setWordSteps(&words);
    press(kShift);
    fake().clearRecords();
    press(PK_CHAR);
    EXPECT_TRUE(fake().sent.empty());
    EXPECT_TRUE(words.calls.empty());
    EXPECT_TRUE(board().modifiers().shift);
}

TEST_F(KeyPressTest, WordStepsRunAroundTypingAndBeforeTheRelease) {
    KeyPress& kp = makeOnTable({keyOf(A, 0, L"a", L"A"), keyOf(kShift, KF_SHIFT, L"Shift")});
    struct CountingSteps : RecordingWordSteps {
        std::vector<size_t> sentAt;
        void beforeTyping(const KeyboardKey& k, const wxString& l) override {
            RecordingWordSteps::beforeTyping(k, l);
            sentAt.push_back(fakePlatform().sent.size());
        }
        void afterTyping(const KeyboardKey& k, const wxString& l) override {
            RecordingWordSteps::afterTyping(k, l);
            sentAt.push_back(fakePlatform().sent.size());
        }
    } words;
    kp.setWordSteps(&words);
    pressAll({kShift, A});
    // Shift went down before; the letter between; Shift goes up after.
    EXPECT_EQ(words.calls, (std::vector<std::string>{"before A", "after A"}));
    EXPECT_EQ(words.sentAt, (std::vector<size_t>{1, 3}));
    EXPECT_EQ(fake().sent.size(), 4u);
    // Modifier keys run no word steps.
    EXPECT_EQ(words.calls.size(), 2u);
}

TEST_F(KeyPressTest, ToggleKeyFlipsItsLook) {
    makeOnTable({keyOf(0x90, KF_TOGGLE, L"Num")});
    press(0x90);
    EXPECT_TRUE(shownLatched(0x90));
    press(0x90);
    EXPECT_FALSE(shownLatched(0x90));
}

}  // namespace

// A character the system's keymap lacks, behind a latched AltGr: the
// German layout's € on a US keymap goes through the platform's way of
// typing unmapped characters, and AltGr is released afterwards.
TEST_F(KeyPressTest, AltGrThenEOnGermanLayoutWithUsKeymapTypesEuro) {
    makeOnLayout("german-standard", "us");
    press(kAltGr);
    fake().clearRecords();
    press(0x45);
    EXPECT_EQ(fake().unmappedTyped, std::vector<char32_t>{U'\u20AC'});
    EXPECT_FALSE(shownLatched(kAltGr));
}
