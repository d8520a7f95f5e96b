// The Click mode page's rules: the click mode's range, the dwell and
// scanning time lists with their "-" and "+" steps and the entry shown for a
// stored time, the click sound items and the sound file dialog's folder; and
// on the whole running keyboard, that each change is in effect at once.
#include "core/settings/clickmode_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/access/access_clock.h"
#include "core/access/access_fakes.h"
#include "core/access/access_modes.h"
#include "core/config/config_store.h"
#include "core/config/global_settings.h"
#include "core/input/key_press_test_support.h"
#include "core/input/keyboard_words.h"
#include "core/resources/embedded.h"
#include "core/session/running_keyboard.h"
#include "support/scoped_texts.h"
#include "support/temp_dir.h"

namespace {

// Only Dwell is named as such; every other value prints as "ScanStep". It is used only in failure
// messages.
std::string nameOf(ClickTiming timing) { return timing == ClickTiming::Dwell ? "Dwell" : "ScanStep"; }

// ---- click mode ---------------------------------------------------------------------

TEST(ClickModeSettings, ClickModeIsKeptWithinItsFourModes) {
    // The requested mode is clamped into 0..3: -5 stores 0, 99 stores 3. Starting from 2 shows
    // that out-of-range requests overwrite the old value instead of being ignored.
    const struct {
        int requested, stored;
    } cases[] = {{-5, 0}, {-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {99, 3}};
    for (const auto& c : cases) {
        GlobalKeyboardSettings s;
        s.clickMode = 2;
        EXPECT_EQ(setClickMode(s, c.requested), c.stored) << c.requested;
        EXPECT_EQ(s.clickMode, c.stored) << c.requested;
    }
}

// ---- item texts ---------------------------------------------------------------------

struct ItemCase {
    // The text language loaded through ScopedTexts for this case.
    const char* language;
    ClickTiming timing;
    int index;
    // The expected item; dwell times have two decimals, scanning steps one.
    const char* text;
};

TEST(ClickModeSettings, TimingItemsShowSecondsWithTheTranslatedUnit) {
    const ItemCase cases[] = {
        {"en", ClickTiming::Dwell, 0, "0.10 sec"},   {"en", ClickTiming::Dwell, 1, "0.15 sec"},
        {"en", ClickTiming::Dwell, 12, "1.50 sec"},  {"en", ClickTiming::Dwell, 19, "5.00 sec"},
        {"en", ClickTiming::ScanStep, 0, "0.3 sec"}, {"en", ClickTiming::ScanStep, 5, "1.0 sec"},
        {"en", ClickTiming::ScanStep, 6, "1.2 sec"}, {"en", ClickTiming::ScanStep, 10, "2.0 sec"},
        {"de", ClickTiming::Dwell, 0, "0.10 Sek."},  {"de", ClickTiming::ScanStep, 10, "2.0 Sek."},
    };
    // A ScopedTexts is opened per case, so "en" and "de" cases can share one loop.
    for (const ItemCase& c : cases) {
        ScopedTexts texts(c.language);
        const std::vector<wxString> items = clickTimingItems(c.timing);
        ASSERT_EQ(static_cast<int>(items.size()), clickTimingCount(c.timing));
        ASSERT_LT(c.index, static_cast<int>(items.size()));
        EXPECT_EQ(items[c.index], c.text) << c.language << " " << nameOf(c.timing) << " " << c.index;
    }
}

// Dwell has 20 entries and scanning 11. The pairwise check below catches rounding that would make
// two times print alike.
TEST(ClickModeSettings, TimingListsHaveOneItemPerTime) {
    EXPECT_EQ(clickTimingCount(ClickTiming::Dwell), 20);
    EXPECT_EQ(clickTimingCount(ClickTiming::ScanStep), 11);
    ScopedTexts texts("en");
    for (ClickTiming timing : {ClickTiming::Dwell, ClickTiming::ScanStep}) {
        // No two items read the same, so every time can be told apart.
        const std::vector<wxString> items = clickTimingItems(timing);
        for (size_t i = 1; i < items.size(); ++i)
            for (size_t j = 0; j < i; ++j) EXPECT_NE(items[i], items[j]) << nameOf(timing);
    }
}

TEST(ClickModeSettings, SoundItemsAreTheExternalFileAndTheFourClicks) {
    {
        ScopedTexts texts("en");
        EXPECT_EQ(clickSoundItems(),
                  (std::vector<wxString>{"External", "Click 1", "Click 2", "Click 3", "Click 4"}));
    }
    {
        ScopedTexts texts("de");
        EXPECT_EQ(clickSoundItems(),
                  (std::vector<wxString>{"Extern", "Klick 1", "Klick 2", "Klick 3", "Klick 4"}));
    }
}

// A translation file of the user's may put the number elsewhere or lack it;
// the list is built either way.
TEST(ClickModeSettings, SoundItemsFollowTheUsersTranslation) {
    // The pattern's "%d" becomes the item's number, so item 3 of "%d. Klick" reads "3. Klick". A
    // pattern without "%d" is used unchanged, and "%s" is not filled in.
    const struct {
        const char* pattern;
        const char* third;
    } cases[] = {
        {"Click %d", "Click 3"}, {"%d. Klick", "3. Klick"}, {"Sound", "Sound"}, {"Sound %s", "Sound %s"}};
    for (const auto& c : cases) {
        TempDir program;
        program.mkdir("translations");
        ASSERT_TRUE(writeFile(
            program / "translations/Klavo_xx.txt",
            std::string("MISC_CLICKOUND_EXTERNAL=File\nMISC_CLICKOUND_INTERNAL=") + c.pattern + "\n"));
        // Built-in translation files are switched off and the system locale is fixed. Only the
        // file written above can supply the two texts.
        TextManager::Options options;
        options.systemLocale = [] { return wxString("en_US"); };
        options.useBuiltInFiles = false;
        TextManager tm("xx", program.path(), options);
        TextManager* previous = textManager();
        // The previous manager is restored before any assertion, because an ASSERT returns early
        // and would leave a pointer to the local tm.
        setTextManager(&tm);
        const std::vector<wxString> items = clickSoundItems();
        setTextManager(previous);
        ASSERT_EQ(items.size(), 5u) << c.pattern;
        EXPECT_EQ(items[0], "File");
        EXPECT_EQ(items[3], c.third) << c.pattern;
    }
}

// ---- choosing a time ----------------------------------------------------------------

struct IndexCase {
    // Which of the two lists is being set.
    ClickTiming timing;
    int requested;
    // The requested index clamped into the list, for example Dwell 20 becomes 19.
    int index;  // stored position
    // The time at that position, stored together with the index.
    int ms;     // stored time
};

// Out-of-range requests land on the nearest end: Dwell 20 gives 19 and 5000 ms, ScanStep -3 gives
// 0 and 300 ms. The other list's time stays unchanged.
TEST(ClickModeSettings, ChosenEntryIsStoredWithItsTimeWithinTheList) {
    const IndexCase cases[] = {
        {ClickTiming::Dwell, -1, 0, 100},      {ClickTiming::Dwell, 0, 0, 100},
        {ClickTiming::Dwell, 12, 12, 1500},    {ClickTiming::Dwell, 19, 19, 5000},
        {ClickTiming::Dwell, 20, 19, 5000},    {ClickTiming::ScanStep, -3, 0, 300},
        {ClickTiming::ScanStep, 0, 0, 300},    {ClickTiming::ScanStep, 7, 7, 1400},
        {ClickTiming::ScanStep, 10, 10, 2000}, {ClickTiming::ScanStep, 11, 10, 2000},
    };
    for (const IndexCase& c : cases) {
        GlobalKeyboardSettings s;
        const GlobalKeyboardSettings before = s;
        EXPECT_EQ(setClickTimingIndex(s, c.timing, c.requested), c.index);
        const bool dwell = c.timing == ClickTiming::Dwell;
        const std::string what = nameOf(c.timing) + " " + std::to_string(c.requested);
        EXPECT_EQ(dwell ? s.dwellDelayIndex : s.scanAutoDelayIndex, c.index) << what;
        EXPECT_EQ(dwell ? s.dwellDelayMs : s.scanAutoDelayMs, c.ms) << what;
        // The other list is left alone.
        EXPECT_EQ(dwell ? s.scanAutoDelayMs : s.dwellDelayMs,
                  dwell ? before.scanAutoDelayMs : before.dwellDelayMs)
            << what;
        EXPECT_EQ(shownClickTimingIndex(s, c.timing), c.index) << what;
    }
}

// A step starts from the stored time, with the stored index optionally overwritten so that the two
// disagree.
struct StepCase {
    ClickTiming timing;
    int storedMs;
    int storedIndex;  // -1: the position that belongs to storedMs
    int step;
    int index;
    int ms;
};

TEST(ClickModeSettings, MinusAndPlusMoveOneEntryAndStopAtTheEnds) {
    const StepCase cases[] = {
        // "-" on 0.10 sec stays, "+" on 5.00 sec stays.
        {ClickTiming::Dwell, 100, -1, -1, 0, 100},
        {ClickTiming::Dwell, 5000, -1, +1, 19, 5000},
        {ClickTiming::Dwell, 100, -1, +1, 1, 150},
        {ClickTiming::Dwell, 1500, -1, -1, 11, 1000},
        {ClickTiming::Dwell, 1000, -1, +1, 12, 1500},
        {ClickTiming::ScanStep, 300, -1, -1, 0, 300},
        {ClickTiming::ScanStep, 2000, -1, +1, 10, 2000},
        {ClickTiming::ScanStep, 1000, -1, +1, 6, 1200},
        {ClickTiming::ScanStep, 500, -1, -1, 0, 300},
        // A stored position that disagrees with the time: the step starts
        // from the entry of the time in use.
        {ClickTiming::Dwell, 2000, 0, +1, 14, 2500},
        {ClickTiming::ScanStep, 300, 10, +1, 1, 500},
    };
    for (const StepCase& c : cases) {
        GlobalKeyboardSettings s;
        const bool dwell = c.timing == ClickTiming::Dwell;
        (dwell ? s.dwellDelayMs : s.scanAutoDelayMs) = c.storedMs;
        s.snapTimings();
        if (c.storedIndex >= 0) (dwell ? s.dwellDelayIndex : s.scanAutoDelayIndex) = c.storedIndex;
        const std::string what =
            nameOf(c.timing) + " " + std::to_string(c.storedMs) + " " + std::to_string(c.step);
        // In the disagreeing Dwell case, 2000 ms is entry 13 (see
        // PositionThatDisagreesWithTheTimeIsNotShown). So "+1" gives 14 and 2500 ms, whatever
        // index 0 claims. Likewise, scan 300 ms is entry 0, so "+1" gives 1 and 500 ms.
        EXPECT_EQ(stepClickTiming(s, c.timing, c.step), c.index) << what;
        EXPECT_EQ(dwell ? s.dwellDelayIndex : s.scanAutoDelayIndex, c.index) << what;
        EXPECT_EQ(dwell ? s.dwellDelayMs : s.scanAutoDelayMs, c.ms) << what;
    }
}

// ---- the entry shown for a stored time ----------------------------------------------

struct ShownCase {
    const char* ini;
    int dwellIndex;
    int scanIndex;
};

// The page shows the entry of the time the keyboard uses.
TEST(ClickModeSettings, StoredTimeShowsAsTheEntryItIsUsedAs) {
    // Dwell 1200 ms lies between 1000 ms (11) and 1500 ms (12), so it shows as 12. Scan 1100 ms
    // lies between 1000 ms (5) and 1200 ms (6), so it shows as 6. Negative or unreadable values
    // fall back to the defaults at 8 and 5.
    const ShownCase cases[] = {
        {"", 8, 5},                                               // defaults: 700 ms, 1000 ms
        {"dwelldelayms=1500\nscanautodelayms=300\n", 12, 0},      // list entries
        {"dwelldelayms=1200\nscanautodelayms=1100\n", 12, 6},     // between entries: the next longer one
        {"dwelldelayms=20\nscanautodelayms=1\n", 0, 0},           // below the list
        {"dwelldelayms=99999\nscanautodelayms=99999\n", 19, 10},  // beyond the list
        {"dwelldelayms=-4\nscanautodelayms=-1\n", 8, 5},          // negative: the default
        {"dwelldelayms=abc\n", 8, 5},                             // unreadable: the default
    };
    for (const ShownCase& c : cases) {
        TempDir dir;
        ASSERT_TRUE(writeFile(dir / "Klavo.ini", c.ini));
        ConfigStore store("Klavo", "Norvex", dir / "Klavo.ini");
        GlobalKeyboardSettings s;
        // read() is expected to replace each stored time by the entry it shows. The two checks on
        // the list below depend on that.
        s.read(store.config());
        EXPECT_EQ(shownClickTimingIndex(s, ClickTiming::Dwell), c.dwellIndex) << c.ini;
        EXPECT_EQ(shownClickTimingIndex(s, ClickTiming::ScanStep), c.scanIndex) << c.ini;
        // The shown entry is the time in use.
        EXPECT_EQ(dwellDelayList()[c.dwellIndex], s.dwellDelayMs) << c.ini;
        EXPECT_EQ(scanAutoDelayList()[c.scanIndex], s.scanAutoDelayMs) << c.ini;
    }
}

TEST(ClickModeSettings, PositionThatDisagreesWithTheTimeIsNotShown) {
    // The index is ignored and the time decides: 2000 ms shows 13 even with index 0, and -1 ms
    // shows the default position 8. The scan fields disagree too (2000 ms, index 0) and show 10.
    const struct { int ms, index, shown; } cases[] = {{2000, 0, 13}, {100, 19, 0}, {1200, 3, 12}, {-1, 0, 8}};
    for (const auto& c : cases) {
        GlobalKeyboardSettings s;
        s.dwellDelayMs = c.ms;
        s.dwellDelayIndex = c.index;
        s.scanAutoDelayMs = 2000;
        s.scanAutoDelayIndex = 0;
        EXPECT_EQ(shownClickTimingIndex(s, ClickTiming::Dwell), c.shown) << c.ms;
        EXPECT_EQ(shownClickTimingIndex(s, ClickTiming::ScanStep), 10);
        // Showing changes nothing.
        EXPECT_EQ(s.dwellDelayMs, c.ms);
        EXPECT_EQ(s.dwellDelayIndex, c.index);
    }
}

// ---- click sound values ---------------------------------------------------------------

TEST(ClickModeSettings, SoundItemOfTheStoredMode) {
    // Modes 0 to 4 map to the item of the same number; anything else gives -1, meaning no item.
    const struct { int mode, item; } cases[] = {{0, 0}, {1, 1}, {4, 4}, {5, -1}, {-1, -1}, {100, -1}};
    for (const auto& c : cases) {
        GlobalKeyboardSettings s;
        s.clickSoundMode = c.mode;
        EXPECT_EQ(shownClickSoundItem(s), c.item) << c.mode;
    }
}

TEST(ClickModeSettings, ChosenFileBecomesTheExternalSoundAndLeavesTheClickMode) {
    // This covers each of the four click modes, to show that choosing a file only switches the
    // sound to external (0) and never touches the click mode.
    for (int clickMode = 0; clickMode <= 3; ++clickMode) {
        GlobalKeyboardSettings s;
        s.clickMode = clickMode;
        s.clickSoundMode = 3;
        s.clickSoundPathname = "/old/sound.wav";
        useSoundFile(s, "/home/user/sounds/tick.wav");
        EXPECT_EQ(s.clickSoundMode, 0);
        EXPECT_EQ(s.clickSoundPathname, "/home/user/sounds/tick.wav");
        EXPECT_EQ(s.clickMode, clickMode);
        EXPECT_EQ(shownClickSoundItem(s), 0);
    }
}

TEST(ClickModeSettings, SoundDialogStartsInTheFolderOfTheCurrentSound) {
    // The sound folder's name contains a space. The fallback is used whenever no absolute path
    // with an existing folder is given.
    TempDir dir;
    const wxString sounds = dir.mkdir("my sounds");
    ASSERT_TRUE(writeFile(sounds + "tick.wav", "RIFF"));
    const wxString fallback = dir.mkdir("data");
    const struct {
        const char* name;
        wxString soundPath;
        wxString folder;
    } cases[] = {
        {"file there", sounds + "tick.wav", sounds},
        {"file gone, folder there", sounds + "gone.wav", sounds},
        {"folder gone", dir / "nowhere/tick.wav", fallback},
        {"no sound chosen", "", fallback},
        {"relative path", "tick.wav", fallback},
    };
    // A missing file still counts, as long as its folder exists.
    for (const auto& c : cases) EXPECT_EQ(soundDialogFolder(c.soundPath, fallback), c.folder) << c.name;
}

// ---- on the running keyboard ----------------------------------------------------------

class NullWordsHost : public WordsHost {
public:
    // The request runs at once, so word updates after a press happen synchronously inside the
    // test.
    void postAfterPress(std::function<void()> request) override { request(); }
    void showNotice(const wxString&, const wxString&) override {}
    void dictionaryLanguageChanged() override {}
};

class ClickModeOnKeyboard : public kptest::KeyPressTest {
protected:
    // The data folder points at the test's temporary folder, so the running keyboard writes only
    // there.
    void SetUp() override {
        KeyPressTest::SetUp();
        // The word services keep their files in the data folder.
        appState().dataDir = dir_.path();
    }
    void TearDown() override {
        running_.reset();
        KeyPressTest::TearDown();
    }

    RunningKeyboard& start(const std::string& ini) {
        // Prediction is forced off, so no dictionary is needed. The UI host is nullptr.
        // clearRecords drops what construction sent, so each test sees only its own output.
        openStore("prediction_enabled=0\n" + ini);
        running_ = std::make_unique<RunningKeyboard>(
            RunningKeyboardHosts{boardHost_, host_, wordsHost_, nullptr, window_, clock_});
        fake().clearRecords();
        return *running_;
    }
    // Returns a reference to the first visible key with this code. If none exists, it records a
    // failure and returns an empty KeyRef, which the access modes do not map to any key.
    KeyRef keyWithCode(int code) {
        const auto& keys = running_->board().keys();
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i]->code == code && keys[i]->visible) return running_->access().keyRef(int(i));
        ADD_FAILURE() << "no key " << code;
        return KeyRef{};
    }
    GlobalKeyboardSettings& globals() { return running_->board().globals(); }
    // This is the text the fake platform records for a played built-in sound: the size of resource
    // "click1" to "click4" in the form "<data:N>".
    static std::string clickRecord(int n) {
        const klavo::resources::Blob blob = klavo::resources::find(("click" + std::to_string(n)).c_str());
        return "<data:" + std::to_string(blob.size) + ">";
    }

    NullWordsHost wordsHost_;
    FakeWindow window_;
    SteppedClock clock_;
    std::unique_ptr<RunningKeyboard> running_;
};

TEST_F(ClickModeOnKeyboard, ClickModeTakesEffectAtOnce) {
    const struct {
        int requested, mode;
        bool dwellTimer, scanTimer;
    } cases[] = {{1, 1, true, false},  {2, 2, false, true},  {3, 3, false, false},
                 {0, 0, false, false}, {7, 3, false, false}, {-1, 0, false, false}};
    RunningKeyboard& rk = start("clickmode=0\n");
    for (const auto& c : cases) {
        applyClickMode(rk, c.requested);
        EXPECT_EQ(globals().clickMode, c.mode) << c.requested;
        EXPECT_EQ(rk.access().dwellTimerExists(), c.dwellTimer) << c.requested;
        EXPECT_EQ(rk.access().scanTimerExists(), c.scanTimer) << c.requested;
        EXPECT_EQ(rk.board().painter().dwellMode(), c.mode == 1) << c.requested;
    }
}

TEST_F(ClickModeOnKeyboard, NewDwellTimeIsUsedByTheNextDwell) {
    RunningKeyboard& rk = start("clickmode=1\ndwelldelayms=2000\n");
    // "-" down to the shortest time, as the page's button does.
    for (int i = 0; i < 25; ++i) stepClickTiming(globals(), ClickTiming::Dwell, -1);
    ASSERT_EQ(globals().dwellDelayMs, 100);
    const KeyRef h = keyWithCode('H');
    rk.access().onPointerEnter(h, false);
    clock_.advance(300);
    EXPECT_EQ(kptest::replayText(fake().sent, "us"), "h");

    // And back up: the next dwell waits the longer time.
    rk.access().onPointerLeave(h);
    fake().clearRecords();
    // Index 12 is 1500 ms. After 1400 ms nothing is typed; after another 300 ms (1700 in total)
    // the key is typed.
    setClickTimingIndex(globals(), ClickTiming::Dwell, 12);  // 1.50 sec
    rk.access().onPointerEnter(h, false);
    clock_.advance(1400);
    EXPECT_TRUE(fake().sent.empty());
    clock_.advance(300);
    EXPECT_EQ(kptest::replayText(fake().sent, "us"), "h");
}

TEST_F(ClickModeOnKeyboard, NewScanningStepIsUsedWhenScanningStarts) {
    RunningKeyboard& rk = start("clickmode=2\nscanautodelayms=1000\n");
    setClickTimingIndex(globals(), ClickTiming::ScanStep, 0);  // 0.3 sec
    rk.access().switchEvent(SwitchEvent::Select);
    EXPECT_EQ(rk.access().scanInterval(), 300);
    // The first step runs twice the chosen 300 ms. Once it has passed (600 ms later), the timer
    // settles at 300 ms.
    EXPECT_EQ(clock_.timerInterval(ScanTimerId), 600);  // the first step lasts twice as long
    EXPECT_EQ(rk.access().activeScanGroup(), 0);
    clock_.advance(600);
    EXPECT_EQ(clock_.timerInterval(ScanTimerId), 300);
}

TEST_F(ClickModeOnKeyboard, BuiltInSoundItemsPlayTheFourClicksInOrder) {
    // With playsound=0, keys make no sound, yet playClickSound must still play the selected item.
    RunningKeyboard& rk = start("playsound=0\nclicksoundmode=1\n");
    for (int item = 1; item <= 4; ++item) {
        fake().clearRecords();
        EXPECT_TRUE(applyClickSound(rk, item));
        EXPECT_EQ(globals().clickSoundMode, item);
        EXPECT_EQ(rk.keyPress().clickSound().mode(), item);
        // "Test" plays the sound even while keys play none.
        EXPECT_TRUE(playClickSound(rk));
        EXPECT_EQ(fake().soundsPlayed, std::vector<std::string>{clickRecord(item)}) << item;
    }
}

TEST_F(ClickModeOnKeyboard, ChosenFileIsLoadedAndDwellModeStays) {
    RunningKeyboard& rk = start("clickmode=1\nclicksoundmode=2\n");
    const klavo::resources::Blob blob = klavo::resources::find("click4");
    const wxString path = dir_ / "my tick.wav";
    // The built-in click4 data is copied into a file whose name contains a space, so it loads as a
    // real sound.
    ASSERT_TRUE(writeFile(path, std::string(reinterpret_cast<const char*>(blob.data), blob.size)));
    EXPECT_TRUE(applySoundFile(rk, path));
    EXPECT_EQ(globals().clickMode, 1);
    EXPECT_TRUE(rk.access().dwellTimerExists());
    EXPECT_EQ(globals().clickSoundMode, 0);
    EXPECT_EQ(globals().clickSoundPathname, path);
    EXPECT_EQ(shownClickSoundItem(globals()), 0);
    EXPECT_TRUE(playClickSound(rk));
    EXPECT_EQ(fake().soundsPlayed, std::vector<std::string>{path.ToStdString()});
}

TEST_F(ClickModeOnKeyboard, WithoutASoundNothingPlays) {
    // Item 0 (external) with no file stored is still recorded as mode 0 but reports false, and
    // nothing can be played.
    RunningKeyboard& rk = start("clicksoundmode=3\n");
    // The external item without a file, and a file that is gone.
    EXPECT_FALSE(applyClickSound(rk, 0));
    EXPECT_EQ(globals().clickSoundMode, 0);
    EXPECT_FALSE(playClickSound(rk));
    EXPECT_FALSE(applySoundFile(rk, dir_ / "gone.wav"));
    EXPECT_FALSE(playClickSound(rk));
    EXPECT_TRUE(fake().soundsPlayed.empty());
}

TEST_F(ClickModeOnKeyboard, SoundItemOutsideTheListChangesNothing) {
    RunningKeyboard& rk = start("clicksoundmode=3\n");
    // Items -1 and 5 lie outside the five-item list. They return false and leave both the stored
    // mode and the click sound's mode at 3.
    for (int item : {-1, 5}) {
        EXPECT_FALSE(applyClickSound(rk, item));
        EXPECT_EQ(globals().clickSoundMode, 3);
        EXPECT_EQ(rk.keyPress().clickSound().mode(), 3);
    }
}

}  // namespace
