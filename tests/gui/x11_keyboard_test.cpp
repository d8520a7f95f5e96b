// The X11 backend's keyboard against a real X server: look-ups per keymap,
// keys typed into a real client, the global observer, swallowed keys, layout
// notifications and the release of held keys.
#include <gtest/gtest.h>

#include "core/input/keystroke_output.h"

#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/crash_report.h"
#include "platform/platform.h"
#include "platform/x11/x11_platform.h"
#include "x11_test_support.h"

using namespace klavo::platform;
namespace xt = klavo::x11test;

namespace {

constexpr int kShift = 0x10, kLShift = 0xA0, kRMenu = 0xA5, kCapital = 0x14, kNumLock = 0x90;
constexpr int kF11 = 0x7A, kReturn = 0x0D, kNumpad7 = 0x67;

class X11KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xt::haveDisplay()) GTEST_SKIP() << "needs an X display";
        // Held for the whole test: the server keeps its keymap while a client
        // is connected.
        hold_ = XOpenDisplay(nullptr);
        ASSERT_NE(hold_, nullptr);
        ASSERT_TRUE(xt::setKeymap("us"));
        unlockAll();
    }
    void TearDown() override {
        platform_.reset();
        if (hold_) {
            unlockAll();
            xt::setKeymap("us");
            XCloseDisplay(hold_);
        }
    }
    Platform& plat() {
        if (!platform_) platform_ = createX11Platform();
        return *platform_;
    }
    void useKeymap(const std::string& args) {
        ASSERT_TRUE(xt::setKeymap(args));
        if (platform_) platform_->pumpEvents();
    }
    void unlockAll() {
        XkbLockModifiers(hold_, XkbUseCoreKbd, 0xFF, 0);
        XkbLockGroup(hold_, XkbUseCoreKbd, 0);
        XSync(hold_, False);
    }
    bool serverKeyDown(KeySym sym) {
        KeyCode kc = XKeysymToKeycode(hold_, sym);
        char keys[32];
        XQueryKeymap(hold_, keys);
        return kc && (keys[kc / 8] & (1 << (kc % 8)));
    }
    void tap(int vk, int scan = 0, unsigned flags = 0) {
        ASSERT_TRUE(plat().keys().sendKey(vk, scan, false, flags));
        ASSERT_TRUE(plat().keys().sendKey(vk, scan, true, flags));
    }

    Display* hold_ = nullptr;
    std::unique_ptr<Platform> platform_;
};

// ---- look-ups -----------------------------------------------------------------

struct LookupCase {
    const char* keymap;
    const char* name;
    std::uint32_t id;
    int vkOfScan15;  // the key right of T
    int scanOfVkY;
    KeyScan at;         // '@'
    KeyScan euro;       // U+20AC
    bool acuteKeyDead;  // the key left of Backspace
};

class X11LookupTest : public X11KeyboardTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(X11LookupTest, AnswersFollowTheServersKeymap) {
    const LookupCase& c = GetParam();
    useKeymap(c.keymap);
    Platform& p = plat();
    EXPECT_EQ(p.keymap().currentLayoutName(), c.name);
    EXPECT_EQ(p.keymap().currentLayoutId(), c.id);
    EXPECT_EQ(p.keymap().scanToVk(0x15), c.vkOfScan15);
    EXPECT_EQ(p.keymap().vkToScan(0x59), c.scanOfVkY);
    EXPECT_EQ(p.keymap().charToKey(u'y'), 0x59);
    EXPECT_EQ(p.keymap().charToKey(u'Z'), 0x15A);
    EXPECT_EQ(p.keymap().charToKey(u'@'), c.at);
    EXPECT_EQ(p.keymap().charToKey(u'\u20AC'), c.euro);
    EXPECT_EQ(p.keymap().charToKey(u'\u00E9'), -1);
    EXPECT_EQ(p.keymap().isDeadKey(0xBB, 0), c.acuteKeyDead);
    // Left/right distinguishing scan codes, the generic codes map to the left key.
    EXPECT_EQ(p.keymap().scanToVk(0x2A), 0xA0);
    EXPECT_EQ(p.keymap().scanToVk(0x36), 0xA1);
    EXPECT_EQ(p.keymap().scanToVk(0xE01D), 0xA3);
    EXPECT_EQ(p.keymap().scanToVk(0xE048), 0x26);
    EXPECT_EQ(p.keymap().vkToScan(kShift), 0x2A);
    EXPECT_EQ(p.keymap().vkToScan(0x25), 0x4B);
}

INSTANTIATE_TEST_SUITE_P(
    Keymaps, X11LookupTest,
    ::testing::Values(LookupCase{"us", "us", 0x04090409u, 0x59, 0x15, 0x132, -1, false},
                      LookupCase{"de", "de", 0x04070407u, 0x5A, 0x2C, 0x651, 0x645, true}),
    [](const ::testing::TestParamInfo<LookupCase>& i) { return std::string(i.param.keymap); });

TEST_F(X11KeyboardTest, KeyToTextKeepsAPendingDeadKey) {
    useKeymap("de");
    Platform& p = plat();
    KeyState none;
    KeyText acute = p.keymap().keyToText(0xBB, 0, none);
    EXPECT_TRUE(acute.dead);
    EXPECT_EQ(acute.text, u"\u00B4");
    EXPECT_EQ(p.keymap().keyToText(0x45, 0, none).text, u"\u00E9");
    // Twice the dead key: its character once; a key that does not compose
    // follows the accent.
    p.keymap().keyToText(0xBB, 0, none);
    EXPECT_EQ(p.keymap().keyToText(0xBB, 0, none).text, u"\u00B4");
    p.keymap().keyToText(0xC0, 0, none);
    EXPECT_EQ(p.keymap().keyToText(0x58, 0, none).text, u"^x");
    // Modifier keys leave it pending; clearDeadKeyState drops it.
    p.keymap().keyToText(0xBB, 0, none);
    EXPECT_TRUE(p.keymap().keyToText(0xA0, 0, none).text.empty());
    p.keymap().clearDeadKeyState();
    EXPECT_EQ(p.keymap().keyToText(0x45, 0, none).text, u"e");
    KeyState altGr;
    altGr.keys[0x11] = altGr.keys[0x12] = 0x80;
    EXPECT_EQ(p.keymap().keyToText(0x51, 0, altGr).text, u"@");
    KeyState caps;
    caps.keys[kCapital] = 0x01;
    EXPECT_EQ(p.keymap().keyToText(0xBA, 0, caps).text, u"\u00D6");
}

// ---- typing into a real client ------------------------------------------------------

class X11TypingTest;

struct TypingCase {
    const char* name;
    const char* keymap;
    std::function<void(X11TypingTest&, Platform&)> type;
    std::u32string expected;
};

class X11TypingTest : public X11KeyboardTest, public ::testing::WithParamInterface<TypingCase> {
public:
    void tapKey(int vk, int scan = 0, unsigned flags = 0) { tap(vk, scan, flags); }
    Display* holder() { return hold_; }
};

const TypingCase kTypingCases[] = {
    {"LettersAndShift", "us",
     [](X11TypingTest& t, Platform& p) {
         t.tapKey(0x41);
         p.keys().sendKey(kShift, 0x2A, false, 0);
         t.tapKey(0x42);
         p.keys().sendKey(kShift, 0x2A, true, 0);
     },
     U"aB"},
    {"ScanCodeOnlyOnGerman", "de",
     [](X11TypingTest& t, Platform&) {
         t.tapKey(0, 0x15);
         t.tapKey(0, 0x2C);
     },
     U"zy"},
    {"AltGrQOnGerman", "de",
     [](X11TypingTest& t, Platform& p) {
         p.keys().sendKey(kRMenu, 0x38, false, KEY_EXTENDED);
         t.tapKey(0x51);
         p.keys().sendKey(kRMenu, 0x38, true, KEY_EXTENDED);
     },
     U"@"},
    {"DeadAcuteThenE", "de",
     [](X11TypingTest& t, Platform&) {
         t.tapKey(0xBB);
         t.tapKey(0x45);
     },
     U"\u00E9"},
    {"LookedUpKeysTypeTheirCharacters", "de",
     [](X11TypingTest& t, Platform& p) {
         for (char16_t ch : std::u16string(u"z\u00F6@")) {
             KeyScan k = p.keymap().charToKey(ch);
             bool altGr = (k & 0x600) == 0x600, shift = (k & 0x100) != 0;
             if (altGr) p.keys().sendKey(kRMenu, 0x38, false, KEY_EXTENDED);
             if (shift) p.keys().sendKey(kShift, 0x2A, false, 0);
             t.tapKey(k & 0xFF);
             if (shift) p.keys().sendKey(kShift, 0x2A, true, 0);
             if (altGr) p.keys().sendKey(kRMenu, 0x38, true, KEY_EXTENDED);
         }
     },
     U"z\u00F6@"},
    {"UnmappedEuroOnUs", "us",
     [](X11TypingTest&, Platform& p) {
         EXPECT_TRUE(p.keys().typeUnmappedChar(U'\u20AC'));
         EXPECT_TRUE(p.keys().typeUnmappedChar(U'x'));
         EXPECT_TRUE(p.keys().typeUnmappedChar(U'\u20AC'));
         EXPECT_TRUE(p.keys().typeUnmappedChar(U'\U0001F600'));
     },
     U"\u20ACx\u20AC\U0001F600"},
    {"EuroThroughOutputWithAltGrLatched", "us",
     [](X11TypingTest&, Platform& p) {
         // The keyboard holds right Alt for a latched AltGr; a character the
         // keymap lacks must still arrive, and AltGr stays latched after it.
         ModifierState state;
         KeystrokeOutput out(state, &p);
         out.settings().altCodeFallback = false;
         out.sendKeyEvent(kRMenu, false, 0, true);
         state.altGr = true;
         EXPECT_TRUE(out.typeChar(U'\u20AC'));
         EXPECT_TRUE(state.altGr);
         out.sendKeyEvent(kRMenu, true, 0, true);
         state.altGr = false;
         EXPECT_TRUE(out.typeChar(U'e'));
     },
     U"\u20ACe"},
    {"UnmappedLetterIgnoresCapsLock", "us",
     [](X11TypingTest& t, Platform& p) {
         Display* d = t.holder();
         XkbLockModifiers(d, XkbUseCoreKbd, LockMask, LockMask);
         XSync(d, False);
         EXPECT_TRUE(p.keys().typeUnmappedChar(U'\u00E4'));
         EXPECT_TRUE(p.keymap().keyToggled(kCapital));
     },
     U"\u00E4"},
    {"KeypadDigitWithNumLockOff", "us",
     [](X11TypingTest& t, Platform& p) {
         EXPECT_FALSE(p.keymap().keyToggled(kNumLock));
         t.tapKey(kNumpad7);
         EXPECT_FALSE(p.keymap().keyToggled(kNumLock));
     },
     U"7"},
};

TEST_P(X11TypingTest, ClientReceivesTheText) {
    const TypingCase& c = GetParam();
    useKeymap(c.keymap);
    xt::KeyTarget target;
    Platform& p = plat();
    c.type(*this, p);
    EXPECT_EQ(xt::utf8(target.text()), xt::utf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, X11TypingTest, ::testing::ValuesIn(kTypingCases),
                         [](const ::testing::TestParamInfo<TypingCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(X11KeyboardTest, ExtendedReturnIsTheKeypadEnter) {
    xt::KeyTarget target;
    tap(kReturn, 0x1C, KEY_EXTENDED);
    tap(kReturn, 0x1C, 0);
    std::vector<KeySym> keys = target.presses();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], static_cast<KeySym>(XK_KP_Enter));
    EXPECT_EQ(keys[1], static_cast<KeySym>(XK_Return));
}

TEST_F(X11KeyboardTest, ToggleAndDownStatesComeFromTheServer) {
    Platform& p = plat();
    EXPECT_FALSE(p.keymap().keyToggled(kCapital));
    tap(kCapital);
    EXPECT_TRUE(p.keymap().keyToggled(kCapital));
    tap(kCapital);
    EXPECT_FALSE(p.keymap().keyToggled(kCapital));

    ASSERT_TRUE(p.keys().sendKey(kLShift, 0, false, 0));
    EXPECT_TRUE(p.keys().asyncKeyDown(kShift));
    EXPECT_TRUE(p.keys().asyncKeyDown(kLShift));
    EXPECT_FALSE(p.keys().asyncKeyDown(0xA1));
    ASSERT_TRUE(p.keys().sendKey(kLShift, 0, true, 0));
    EXPECT_FALSE(p.keys().asyncKeyDown(kShift));

    XkbSetAutoRepeatRate(hold_, XkbUseCoreKbd, 300, 40);
    XSync(hold_, False);
    RepeatSettings r = p.keys().repeatSettings();
    EXPECT_EQ(r.delayMs, 300);
    EXPECT_EQ(r.intervalMs, 40);
    XkbSetAutoRepeatRate(hold_, XkbUseCoreKbd, 660, 40);
}

// ---- held keys ------------------------------------------------------------------------

TEST_F(X11KeyboardTest, DestroyingTheBackendReleasesHeldKeys) {
    Platform& p = plat();
    ASSERT_TRUE(p.keys().sendKey(kShift, 0x2A, false, 0));
    ASSERT_TRUE(p.keys().sendKey(kRMenu, 0x38, false, KEY_EXTENDED));
    ASSERT_TRUE(p.keys().sendKey(0x41, 0, false, 0));
    EXPECT_TRUE(serverKeyDown(XK_Shift_L));
    EXPECT_TRUE(serverKeyDown(XK_a));
    platform_.reset();
    XSync(hold_, False);
    EXPECT_FALSE(serverKeyDown(XK_Shift_L));
    EXPECT_FALSE(serverKeyDown(XK_Alt_R));
    EXPECT_FALSE(serverKeyDown(XK_a));
}

class X11EmergencyTest : public X11KeyboardTest, public ::testing::WithParamInterface<int> {};

TEST_P(X11EmergencyTest, SignalReleasesHeldKeys) {
    int sig = GetParam();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::unique_ptr<Platform> p = createX11Platform();
        if (!p->keys().installEmergencyRelease()) _exit(3);
        if (!p->keys().sendKey(kShift, 0x2A, false, 0)) _exit(4);
        if (!p->keys().sendKey(0x43, 0, false, 0)) _exit(5);
        raise(sig);
        _exit(6);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), sig);
    XSync(hold_, False);
    EXPECT_FALSE(serverKeyDown(XK_Shift_L));
    EXPECT_FALSE(serverKeyDown(XK_c));
}

INSTANTIATE_TEST_SUITE_P(Signals, X11EmergencyTest, ::testing::Values(SIGTERM, SIGSEGV, SIGABRT),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == SIGTERM   ? std::string("Term")
                                    : i.param == SIGSEGV ? std::string("Segv")
                                                         : std::string("Abort");
                         });

TEST_F(X11KeyboardTest, CrashReporterCleanUpReleasesHeldKeys) {
    char dir[] = "/tmp/klavo-crash-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::unique_ptr<Platform> p = createX11Platform();
        if (!p->keys().installEmergencyRelease()) _exit(3);
        // A crash reporter installed afterwards takes the signals over; its
        // clean-up hook still gets the keys up.
        CrashReportSettings s;
        s.reportDir = std::string(dir) + "/";
        s.subject = "test";
        if (!installCrashReporter(s)) _exit(4);
        setCrashCleanup(&releaseHeldKeysFromSignal);
        if (!p->keys().sendKey(kShift, 0x2A, false, 0)) _exit(5);
        raise(SIGSEGV);
        _exit(6);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit status " << WEXITSTATUS(status);
    XSync(hold_, False);
    EXPECT_FALSE(serverKeyDown(XK_Shift_L));
    xt::runCommand(std::string("rm -rf ") + dir);
}

// ---- observer ----------------------------------------------------------------------------

TEST_F(X11KeyboardTest, ObserverTellsPhysicalFromInjectedKeys) {
    Platform& p = plat();
    std::vector<ObservedKey> seen;
    KeyboardObserver& obs = p.input().keyboardObserver();
    ASSERT_TRUE(obs.start([&](const ObservedKey& k) { seen.push_back(k); }));
    EXPECT_TRUE(obs.running());

    ASSERT_TRUE(xt::runCommand("xdotool key b"));
    p.pumpEvents();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].vk, 0x42);
    EXPECT_FALSE(seen[0].up);
    EXPECT_FALSE(seen[0].injected);
    EXPECT_TRUE(seen[1].up);
    EXPECT_FALSE(seen[1].injected);
    seen.clear();

    // Our own event is reported before sendKey returns, without a pump.
    ASSERT_TRUE(p.keys().sendKey(kLShift, 0x2A, false, 0));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].vk, kLShift);
    EXPECT_EQ(seen[0].scan, 0x2A);
    EXPECT_TRUE(seen[0].injected);
    EXPECT_TRUE(obs.isKeyDown(kLShift));
    ASSERT_TRUE(p.keys().sendKey(kLShift, 0x2A, true, 0));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].up);
    EXPECT_TRUE(seen[1].injected);
    EXPECT_FALSE(obs.isKeyDown(kLShift));

    // A physical key held down shows in the table.
    ASSERT_TRUE(xt::runCommand("xdotool keydown Control_L"));
    p.pumpEvents();
    EXPECT_TRUE(obs.isKeyDown(0xA2));
    ASSERT_TRUE(xt::runCommand("xdotool keyup Control_L"));
    p.pumpEvents();
    EXPECT_FALSE(obs.isKeyDown(0xA2));

    obs.stop();
    EXPECT_FALSE(obs.running());
    seen.clear();
    ASSERT_TRUE(xt::runCommand("xdotool key b"));
    p.pumpEvents();
    EXPECT_TRUE(seen.empty());
}

TEST_F(X11KeyboardTest, ObserverSeedsTheTableWithKeysAlreadyDown) {
    ASSERT_TRUE(xt::runCommand("xdotool keydown Shift_R"));
    Platform& p = plat();
    ASSERT_TRUE(p.input().keyboardObserver().start([](const ObservedKey&) {}));
    EXPECT_TRUE(p.input().keyboardObserver().isKeyDown(0xA1));
    ASSERT_TRUE(xt::runCommand("xdotool keyup Shift_R"));
    p.pumpEvents();
    EXPECT_FALSE(p.input().keyboardObserver().isKeyDown(0xA1));
}

TEST_F(X11KeyboardTest, SwallowedKeyNeverReachesTheClient) {
    xt::KeyTarget target;
    Platform& p = plat();
    std::vector<ObservedKey> seen;
    KeyboardObserver& obs = p.input().keyboardObserver();
    ASSERT_TRUE(obs.start([&](const ObservedKey& k) { seen.push_back(k); }));
    ASSERT_TRUE(obs.setSwallowedKeys({kF11}));

    // Physical F11, also with Caps Lock and Num Lock on: reported, not delivered.
    ASSERT_TRUE(xt::runCommand("xdotool key F11"));
    XkbLockModifiers(hold_, XkbUseCoreKbd, LockMask | Mod2Mask, LockMask | Mod2Mask);
    XSync(hold_, False);
    ASSERT_TRUE(xt::runCommand("xdotool key F11"));
    unlockAll();
    p.pumpEvents();
    EXPECT_TRUE(target.presses().empty());
    ASSERT_EQ(seen.size(), 4u);
    for (const ObservedKey& k : seen) {
        EXPECT_EQ(k.vk, kF11);
        EXPECT_FALSE(k.injected);
    }
    seen.clear();

    // The keyboard's own F11 goes through.
    target.focus();
    tap(kF11);
    std::vector<KeySym> keys = target.presses();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], static_cast<KeySym>(XK_F11));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].injected);

    // ... and the grab is back afterwards.
    ASSERT_TRUE(xt::runCommand("xdotool key F11"));
    p.pumpEvents();
    EXPECT_TRUE(target.presses().empty());

    // Given back when no longer wanted.
    ASSERT_TRUE(obs.setSwallowedKeys({}));
    target.focus();
    ASSERT_TRUE(xt::runCommand("xdotool key F11"));
    EXPECT_EQ(target.presses().size(), 1u);
}

TEST_F(X11KeyboardTest, SwallowedKeyFollowsAKeymapChange) {
    xt::KeyTarget target;
    Platform& p = plat();
    ASSERT_TRUE(p.input().keyboardObserver().start([](const ObservedKey&) {}));
    // 0x5A is "z", which moves on a German keymap.
    ASSERT_TRUE(p.input().keyboardObserver().setSwallowedKeys({0x5A}));
    ASSERT_TRUE(xt::runCommand("xdotool key z"));
    p.pumpEvents();
    EXPECT_TRUE(target.presses().empty());
    useKeymap("de");
    target.focus();
    // The us "z" position is now "y" and is no longer taken; the German "z" is.
    ASSERT_TRUE(xt::runCommand("xdotool key y"));
    ASSERT_TRUE(xt::runCommand("xdotool key z"));
    p.pumpEvents();
    std::vector<KeySym> keys = target.presses();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], static_cast<KeySym>(XK_y));
}

// ---- delivery through the main loop ----------------------------------------------------

// Runs the GLib main context (the GUI main loop) until done() or ms pass.
bool runMainLoopUntil(const std::function<bool()>& done, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < until) {
        while (g_main_context_iteration(nullptr, FALSE)) {}
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST_F(X11KeyboardTest, EventsArriveThroughTheMainLoop) {
    Platform& p = plat();
    std::vector<ObservedKey> seen;
    int layoutChanges = 0;
    p.keymap().setLayoutChangeHandler([&] { ++layoutChanges; });
    ASSERT_TRUE(p.input().keyboardObserver().start([&](const ObservedKey& k) { seen.push_back(k); }));
    ASSERT_TRUE(xt::runCommand("xdotool key b"));
    EXPECT_TRUE(runMainLoopUntil([&] { return seen.size() == 2; }, 3000));
    ASSERT_TRUE(xt::setKeymap("de"));
    EXPECT_TRUE(runMainLoopUntil([&] { return layoutChanges == 1; }, 3000));
    // Events read ahead by a query are not left waiting for the next one.
    seen.clear();
    ASSERT_TRUE(xt::runCommand("xdotool key b"));
    EXPECT_EQ(p.keymap().currentLayoutName(), "de");
    EXPECT_TRUE(runMainLoopUntil([&] { return seen.size() == 2; }, 3000));
}

// Key codes that carry a keysym of the scratch keys, straight from the server.
int keycodesWith(Display* d, KeySym sym) {
    int lo = 0, hi = 0, per = 0, n = 0;
    XDisplayKeycodes(d, &lo, &hi);
    KeySym* map = XGetKeyboardMapping(d, lo, hi - lo + 1, &per);
    for (int i = 0; i < (hi - lo + 1) * per; ++i)
        if (map[i] == sym) ++n;
    XFree(map);
    return n;
}

TEST_F(X11KeyboardTest, ScratchKeysAreGivenBack) {
    xt::KeyTarget target;
    Platform& p = plat();
    ASSERT_TRUE(p.keys().typeUnmappedChar(U'\u20AC'));
    EXPECT_GT(keycodesWith(hold_, XK_EuroSign), 0);
    // The client looks the key up while the scratch key still carries it (a
    // client that reads its events only after the key is given back would
    // see nothing, which is why the key is kept for a while).
    EXPECT_EQ(xt::utf8(target.text()), xt::utf8(U"\u20AC"));
    // After a quiet spell, from the main loop.
    EXPECT_TRUE(runMainLoopUntil([&] { return keycodesWith(hold_, XK_EuroSign) == 0; }, 4000));
    // And at the latest when the backend goes away.
    ASSERT_TRUE(p.keys().typeUnmappedChar(U'\u2603'));
    EXPECT_GT(keycodesWith(hold_, 0x1002603), 0);
    EXPECT_EQ(xt::utf8(target.text()), xt::utf8(U"\u2603"));
    platform_.reset();
    EXPECT_EQ(keycodesWith(hold_, 0x1002603), 0);
}

// An application that reads its events a little late translates each key
// with the keymap of the moment it reads it.  More different characters than
// there are scratch codes, in quick succession: each one must still be the
// keysym of its code when the application gets to it.
TEST_F(X11KeyboardTest, ScratchKeysKeepTheirSymbolUntilALateReaderHasSeenThem) {
    xt::KeyTarget target;
    Platform& p = plat();
    const std::u32string text =
        U"\u03B1\u03B2\u03B3\u03B4\u03B5\u03B6\u03B7\u03B8\u03B9\u03BA\u03BB\u03BC"
        U"\u03BD\u03BE\u03BF\u03C0\u03C1\u03C3\u03C4\u03C5\u03C6\u03C7\u03C8\u03C9"
        U"\u2713\u2717\u2190\u2192";
    // The reader: every 20 ms, the keysym that each key press's code has
    // on the server at that moment.
    std::atomic<bool> done{false};
    std::u32string seen;
    std::thread reader([&] {
        Display* d = target.display();
        for (bool last = false; !last;) {
            last = done;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            XSync(d, False);
            while (XPending(d)) {
                XEvent ev;
                XNextEvent(d, &ev);
                if (ev.type != KeyPress) continue;
                int per = 0;
                KeySym* syms = XGetKeyboardMapping(d, ev.xkey.keycode, 1, &per);
                if (syms && per > 0) seen += xkb_keysym_to_utf32(static_cast<xkb_keysym_t>(syms[0]));
                if (syms) XFree(syms);
            }
        }
    });
    bool typed = true;
    for (int round = 0; round < 2; ++round)
        for (char32_t c : text) typed = p.keys().typeUnmappedChar(c) && typed;
    done = true;
    reader.join();
    EXPECT_TRUE(typed);
    EXPECT_EQ(xt::utf8(seen), xt::utf8(text + text));
}

// ---- layout ---------------------------------------------------------------------------------

TEST_F(X11KeyboardTest, LockStateChangesAreReported) {
    Platform& p = plat();
    int calls = 0;
    p.keymap().setLockStateChangeHandler([&] { ++calls; });
    p.pumpEvents();
    calls = 0;
    XkbLockModifiers(hold_, XkbUseCoreKbd, LockMask, LockMask);
    XSync(hold_, False);
    p.pumpEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(p.keymap().keyToggled(kCapital));
    XkbLockModifiers(hold_, XkbUseCoreKbd, LockMask, 0);
    XSync(hold_, False);
    p.pumpEvents();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(p.keymap().keyToggled(kCapital));

    // Our own Caps Lock key is reported like any other.
    tap(kCapital);
    p.pumpEvents();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(p.keymap().keyToggled(kCapital));

    // Another group is no lock change.
    useKeymap("-layout us,de");
    calls = 0;
    XkbLockGroup(hold_, XkbUseCoreKbd, 1);
    XSync(hold_, False);
    p.pumpEvents();
    EXPECT_EQ(calls, 0);
    p.keymap().setLockStateChangeHandler(nullptr);
}

TEST_F(X11KeyboardTest, LayoutChangesAreReported) {
    Platform& p = plat();
    int calls = 0;
    p.keymap().setLayoutChangeHandler([&] { ++calls; });
    useKeymap("de");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p.keymap().currentLayoutName(), "de");
    EXPECT_EQ(p.keymap().scanToVk(0x15), 0x5A);

    // Two groups: switching the group is a layout change.
    useKeymap("-layout us,de");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(p.keymap().currentLayoutName(), "us");
    XkbLockGroup(hold_, XkbUseCoreKbd, 1);
    XSync(hold_, False);
    p.pumpEvents();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(p.keymap().currentLayoutName(), "de");
    EXPECT_EQ(p.keymap().currentLayoutId(), 0x04070407u);
    EXPECT_EQ(p.keymap().scanToVk(0x15), 0x5A);
    EXPECT_EQ(p.keymap().charToKey(u'@'), 0x651);

    // A variant gets an identifier of its own.
    XkbLockGroup(hold_, XkbUseCoreKbd, 0);
    XSync(hold_, False);
    useKeymap("-layout de -variant nodeadkeys");
    EXPECT_EQ(p.keymap().currentLayoutName(), "de");
    EXPECT_NE(p.keymap().currentLayoutId(), 0x04070407u);
    EXPECT_EQ(p.keymap().currentLayoutId() & 0xFFFF, 0x0407u);
    EXPECT_FALSE(p.keymap().isDeadKey(0xBB, 0));

    // Typing a character with a scratch key is no layout change.
    int before = calls;
    EXPECT_TRUE(p.keys().typeUnmappedChar(U'\u2603'));
    p.pumpEvents();
    EXPECT_EQ(calls, before);
}

}  // namespace
