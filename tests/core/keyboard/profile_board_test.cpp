// The keyboard's profiles in a real configuration file: loading at start-up,
// saving with the global keys, switching, the conversion of older files, and
// the fixed logon-screen variant.
#include "mirelboard_test_support.h"
#include "support/ini_text.h"

#include "core/config/global_settings.h"
#include "core/config/sv_manager.h"

using namespace boardtest;

namespace {

// The value of key in group, "" when absent.
std::string valueOf(const std::string& text, const std::string& group, const std::string& key) {
    // Lines before any group header belong to the group named "", the file's top level; a header
    // line switches current to the text between '[' and ']'.
    std::string current;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line[0] == '[') {
            current = line.substr(1, line.find(']') - 1);
            continue;
        }
        // A key matches only as its whole name followed by '=', so a longer name that starts with
        // it is not taken; the first match in the group is returned.
        if (current == group && line.compare(0, key.size() + 1, key + "=") == 0)
            return line.substr(key.size() + 1);
    }
    return std::string();
}

class ProfileBoardTest : public BoardTest {
protected:
    void TearDown() override {
        // The global settings manager is cleared on every teardown because
        // OffScreenPositionIsNotSaved points it at a manager local to its loop, and a failing
        // assertion there leaves the loop before that loop clears it.
        setSvManager(nullptr);
        BoardTest::TearDown();
    }
};

TEST_F(ProfileBoardTest, FreshConfigurationWritesGlobalKeysThenProfileZero) {
    openStore();
    Mirelboard& b = makeBoard();
    EXPECT_EQ(b.activeProfile(), 0);
    // 1039 is both the default lock position and the placement the host receives.
    EXPECT_EQ(b.profile().lockPosition, 1039);
    EXPECT_DOUBLE_EQ(b.scaleX(), 38.0);
    EXPECT_EQ(b.activeLayoutIndex(), 0);
    EXPECT_EQ(b.styles().activeIndex(), 0);  // "titanium" is not among the built-in styles
    EXPECT_EQ(b.layers().visible, 131u);
    // A fresh keyboard is locked to the lower right corner.
    ASSERT_FALSE(host_.placements.empty());
    EXPECT_EQ(host_.placements.back(), 1039);

    const std::string text = savedText();
    std::vector<std::string> expected;
    // The keyOrder entries carry one leading character that the file text does not show, so Mid(1)
    // drops it; the top group must hold the global keys first and then profile 0's keys, each in
    // exactly this order.
    for (const wxString& k : GlobalKeyboardSettings::keyOrder()) expected.push_back(k.Mid(1).ToStdString());
    for (const wxString& k : profileKeyOrder()) expected.push_back(k.ToStdString());
    EXPECT_EQ(groupKeys(text, ""), expected);
    EXPECT_EQ(valueOf(text, "", "posx"), "100");
    EXPECT_EQ(valueOf(text, "", "lockposition"), "1039");
    EXPECT_EQ(valueOf(text, "", "actlayoutname"), "universal-standard");
    // The style name written is the first built-in style's, since the default name matches none
    // and the active index fell back to 0.
    EXPECT_EQ(valueOf(text, "", "actstyle_name"), b.styles().at(0).name.ToStdString());
    EXPECT_EQ(valueOf(text, "", "actlayer_mask_visible"), "131");
    // A fresh configuration writes no keys for profile 1.
    EXPECT_TRUE(groupKeys(text, "profile_1").empty());
}

TEST_F(ProfileBoardTest, ProfileOneLivesUnderItsOwnGroup) {
    // act_profile=1 at the top selects profile 1, whose values then come from [profile_1]; the
    // top-level scalex and style belong to profile 0 and are not used.
    writeIni(
        "act_profile=1\nscalex=30\nactstyle_name=green\n[profile_1]\nscalex=20\nactstyle_name=blue\n"
        "actlayoutname=english-standard\nlockposition=-1\nposx=40\nposy=50\n");
    openStore();
    Mirelboard& b = makeBoard();
    EXPECT_EQ(b.activeProfile(), 1);
    EXPECT_DOUBLE_EQ(b.scaleX(), 20.0);
    EXPECT_EQ(b.styles().active().name, "blue");
    EXPECT_EQ(b.activeLayoutIndex(), findLayout("english-standard"));
    EXPECT_FALSE(b.layout().automatic);
    EXPECT_EQ(b.profile().posX, 40);
    // The profile switch key shows the profile number counted from one.
    EXPECT_EQ(b.findKey(PK_PROFILE_SWITCH)->label, "2");

    // Saving writes the active profile's group: profile 1's scalex becomes 25, the top level keeps
    // profile 0's 30, and act_profile and profile 1's enabled flag are stored as well.
    b.setScale(25, 0, false);
    const std::string text = savedText();
    EXPECT_EQ(valueOf(text, "profile_1", "scalex"), "25");
    EXPECT_EQ(valueOf(text, "", "scalex"), "30");  // profile 0 untouched
    EXPECT_EQ(valueOf(text, "", "act_profile"), "1");
    EXPECT_EQ(valueOf(text, "profile_1", "enabled"), "1");
}

TEST_F(ProfileBoardTest, SwitchProfileWrapsOrClamps) {
    struct Case {
        const char* name;
        int start, number;
        bool wrap;
        int expected;
    };
    // With two profiles, numbers past either end wrap round when wrap is set and are held to 0 or
    // 1 otherwise: 2 wraps to 0 or is held at 1, -1 wraps to 1 or is held at 0.
    const Case cases[] = {
        {"next from 1 wraps to 0", 1, 2, true, 0},
        {"explicit 2 without wrap", 0, 2, false, 1},
        {"previous from 0 wraps to 1", 0, -1, true, 1},
        {"below 0 without wrap", 1, -1, false, 0},
        {"plain 1", 0, 1, false, 1},
        {"plain 0", 1, 0, true, 0},
    };
    writeIni("scalex=30\n[profile_1]\nscalex=20\n");
    openStore();
    Mirelboard& b = makeBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first puts the board on its start profile with false as the last argument,
        // then counts relayouts from that point.
        b.switchProfile(c.start, false, false, false);
        ASSERT_EQ(b.activeProfile(), c.start);
        const int relayouts = host_.relayouts;
        b.switchProfile(c.number, c.wrap, false, true);
        EXPECT_EQ(b.activeProfile(), c.expected);
        EXPECT_DOUBLE_EQ(b.scaleX(), c.expected == 0 ? 30.0 : 20.0);
        // True as the last argument gives exactly one relayout per switch.
        EXPECT_EQ(host_.relayouts, relayouts + 1);
    }
}

TEST_F(ProfileBoardTest, SwitchProfileSavesTheOldOneFirst) {
    writeIni("scalex=30\n[profile_1]\nscalex=20\n");
    openStore();
    Mirelboard& b = makeBoard();
    // 33 is set on profile 0 after loading, so the file still holds 30.
    b.setScale(33, 0, false);
    // With true as the third argument the 33 is kept, and returning to profile 0 shows 33 rather
    // than the file's 30.
    b.switchProfile(1, false, true, false);
    EXPECT_DOUBLE_EQ(b.scaleX(), 20.0);
    // False as the last argument leads to no relayout.
    EXPECT_EQ(host_.relayouts, 0);
    b.switchProfile(0, false, false, false);
    EXPECT_DOUBLE_EQ(b.scaleX(), 33.0);
}

TEST_F(ProfileBoardTest, OlderFilesAreConverted) {
    struct Case {
        const char* version;  // "" = key absent
        int layoutflags2, predictionPos;
        uint32_t flags;
        int pos;
    };
    // In these rows only the 01010000 files have layoutflags2 rewritten (0x440 to 0x2000, 0x8BF to
    // 0x80BF); files older than 01030215 have prediction_pos moved, 0 to 1, 1 to 2 and 2 to 0;
    // 01030215 and a file with no version keep both values.
    const Case cases[] = {
        {"01010000", 0x440, 2, 0x2000, 0}, {"01010000", 0x8BF, 0, 0x80BF, 1},
        {"01020100", 0x440, 2, 0x440, 0},  {"01030214", 0x440, 1, 0x440, 2},
        {"01030215", 0x440, 2, 0x440, 2},  {"", 0x440, 2, 0x440, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Board and store are dropped so each case builds a new board on a freshly written file.
        board_.reset();
        store_.reset();
        std::string ini;
        // An empty version string leaves the version2 line out entirely.
        if (*c.version) ini += std::string("version2=") + c.version + "\n";
        ini += "layoutflags2=" + std::to_string(c.layoutflags2) +
               "\nprediction_pos=" + std::to_string(c.predictionPos) + "\n";
        writeIni(ini);
        openStore();
        Mirelboard& b = makeBoard();
        EXPECT_EQ(b.profile().layoutFlags2, c.flags);
        EXPECT_EQ(b.profile().predictionPos, c.pos);
    }
}

TEST_F(ProfileBoardTest, OffScreenPositionIsNotSaved) {
    struct Case {
        const char* name;
        int x, y;
        bool allowOffscreen;
        const char* posx;
    };
    // x is where the host window stands when saving: inside is saved as is, half or far outside
    // keeps the stored 50, and allowing off-screen windows admits the half-outside 1700 but not
    // 5000.
    const Case cases[] = {
        {"inside", 200, 300, false, "200"},
        {"half outside", 1700, 300, false, "50"},
        {"minimised far away", -32000, -32000, false, "50"},
        {"half outside, allowed", 1700, 300, true, "1700"},
        {"far outside even when allowed", 5000, 300, true, "50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board_.reset();
        store_.reset();
        writeIni("posx=50\nposy=60\n");
        SVManager sv;
        sv.init(svTable(), "/", false);
        // The off-screen allowance comes from this settings manager, installed as the global one
        // before the store and board exist.
        sv.setBool(SV_ALLOW_WINDOW_OFFSCREEN, c.allowOffscreen, false);
        setSvManager(&sv);
        openStore();
        Mirelboard& b = makeBoard();
        // The host is moved after the board is made, so only the save decides what posx becomes.
        host_.x = c.x;
        host_.y = c.y;
        ASSERT_GT(host_.client.x, 300);  // the default keyboard is wide enough to stick out
        const std::string text = savedText();
        EXPECT_EQ(valueOf(text, "", "posx"), c.posx);
        // The profile in memory takes the same value as the file, so a refused position is
        // replaced there too.
        EXPECT_EQ(b.profile().posX, std::stoi(c.posx));
        // sv lives only in this loop body, so the global pointer is cleared before sv is
        // destroyed.
        setSvManager(nullptr);
    }
}

TEST_F(ProfileBoardTest, UnknownStyleAndLayoutNamesFallBackToTheFirst) {
    struct Case {
        const char* ini;
        int style;
        int layout;
    };
    // An unknown style name gives style 0, and style names compare case-sensitively, so Blue finds
    // none; an unknown layout name falls back to actlayout when that index exists (9) and to 0
    // when it does not (99).
    const Case cases[] = {
        {"actstyle_name=no-such-style\nactlayoutname=no-such-layout\n", 0, 0},
        {"actstyle_name=Blue\nactlayoutname=mediakeys\n", 0, 13},  // style names compare exactly
        {"actstyle_name=black\nactlayoutname=no-such-layout\nactlayout=99\n", 4, 0},
        {"actstyle_name=userdefined\nactlayoutname=no-such-layout\nactlayout=9\n", 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        board_.reset();
        store_.reset();
        writeIni(c.ini);
        openStore();
        Mirelboard& b = makeBoard();
        EXPECT_EQ(b.styles().activeIndex(), c.style);
        // The window background follows the chosen style, and the key table is the chosen
        // layout's.
        EXPECT_EQ(host_.background, b.styles().at(c.style).background);
        EXPECT_EQ(b.activeLayoutIndex(), c.layout);
        EXPECT_EQ(b.layout().keys, layoutAt(c.layout)->keys);
    }
}

TEST_F(ProfileBoardTest, ResizeLayerIsNeverRestored) {
    struct Case {
        const char* ini;
        uint32_t visible, active;
    };
    // The rows whose visible mask holds the 0x4000 bit, 24707 and 16384, come back as the default
    // 131 for both masks whatever their active mask; 8323 (0x2083) has no such bit and is kept
    // with its active mask 133.
    const Case cases[] = {
        {"actlayer_mask_visible=24707\nactlayer_mask_active=24576\n", 131, 131},  // 0x6083 / 0x6000
        {"actlayer_mask_visible=16384\nactlayer_mask_active=137\n", 131, 131},
        {"actlayer_mask_visible=137\nactlayer_mask_active=137\n", 137, 137},
        {"actlayer_mask_visible=8323\nactlayer_mask_active=133\n", 8323, 133},  // 0x2083: overlay only
        // Masks that show or let the user hit no whole page leave no key that
        // leads back: no key at all, the base layers only, nothing active.
        {"actlayer_mask_visible=0\nactlayer_mask_active=0\n", 131, 131},
        {"actlayer_mask_visible=129\nactlayer_mask_active=129\n", 131, 131},
        {"actlayer_mask_visible=137\nactlayer_mask_active=0\n", 131, 131},
        {"actlayer_mask_visible=0\nactlayer_mask_active=137\n", 131, 131},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        board_.reset();
        store_.reset();
        writeIni(c.ini);
        openStore();
        Mirelboard& b = makeBoard();
        EXPECT_EQ(b.layers().visible, c.visible);
        EXPECT_EQ(b.layers().active, c.active);
    }
}

TEST_F(ProfileBoardTest, LogonScreenVariant) {
    // The logon flag is set before the store is opened and the board made, so every read takes the
    // fixed variant.
    appState().onLogonScreen = true;
    writeIni(
        "version2=01010000\nscalex=44\nposx=-1\nactstyle_name=blue\nlayoutflags2=1088\nprediction_pos=2\n"
        "prediction_enabled=1\nlockposition=1034\n");
    openStore();
    std::vector<std::string> calls;
    Mirelboard& b = makeBoard(std::make_unique<RecordingHooks>(calls));
    EXPECT_DOUBLE_EQ(b.scaleX(), 44.0);
    EXPECT_EQ(b.profile().posX, -1);  // stored, so read
    // posY is derived from the screen height, 260 less than host_.screen.y.
    EXPECT_EQ(b.profile().posY, host_.screen.y - 260);
    EXPECT_EQ(b.profile().lockPosition, -1);
    EXPECT_EQ(b.profile().layoutFlags2, 64u);  // fixed, not converted
    EXPECT_EQ(b.profile().predictionPos, 0);
    EXPECT_FALSE(b.profile().predictionEnabled);
    EXPECT_EQ(b.activeLayoutIndex(), 0);
    EXPECT_EQ(b.styles().activeIndex(), 0);
    // The file's lockposition 1034 is replaced by -1, so no corner placement is sent to the host.
    EXPECT_TRUE(host_.placements.empty());   // not locked to a corner
    EXPECT_EQ(b.findKey(PK_LOGO), nullptr);  // compact mode has no logo
    // Although the file sets prediction_enabled=1, creation never shows the prediction keys.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "setPredictionShown(1)"), 0);
    // No settings to open and no closing by the user: those keys are not
    // shown, nor found under the pointer.
    for (int code : {PK_SETTINGS, PK_QUIT}) {
        SCOPED_TRACE(code);
        KeyboardKey* key = b.findKey(code);
        ASSERT_NE(key, nullptr);
        EXPECT_FALSE(key->visible);
        // The centre of the key's rectangle is probed, so a hidden key must also be skipped by
        // hit-testing, not only by painting.
        const wxPoint centre = key->rect.GetPosition() + key->rect.GetSize() / 2;
        EXPECT_NE(b.keyAt(centre.x, centre.y), key);
    }
    // The minimise key, where the layout has one, stays visible on the logon screen.
    EXPECT_TRUE(b.findKey(PK_MINIMIZE) == nullptr || b.findKey(PK_MINIMIZE)->visible);
}

TEST_F(ProfileBoardTest, WithoutAStoreNothingIsReadOrWritten) {
    Mirelboard& b = makeBoard();
    // No store was opened, so load, save and writing the configuration each report failure; the
    // board keeps its default scale and layout and still builds its keys.
    EXPECT_FALSE(b.LoadProfile());
    EXPECT_FALSE(b.SaveProfile());
    EXPECT_FALSE(b.WriteConfig(nullptr));
    EXPECT_DOUBLE_EQ(b.scaleX(), 38.0);
    EXPECT_EQ(b.activeLayoutIndex(), 0);
    EXPECT_GT(b.keyCount(), 100);
}

TEST_F(ProfileBoardTest, DictionaryRepairIsRecordedOnlyWhenItRan) {
    for (bool succeeds : {false, true}) {
        SCOPED_TRACE(succeeds);
        board_.reset();
        store_.reset();
        // The file is deleted so that no repair record from an earlier case exists, which makes
        // the repair run in both cases.
        if (wxFileExists(iniPath())) wxRemoveFile(iniPath());
        openStore();
        std::vector<std::string> calls;
        auto hooks = std::make_unique<RecordingHooks>(calls);
        hooks->repairSucceeds = succeeds;
        makeBoard(std::move(hooks));
        // Creation attempts the repair exactly once; the record is set to 1 only when it succeeds
        // and stays 0 otherwise.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "repairDictionary"), 1);
        EXPECT_EQ(readNumber(config(), "/v1110fix", 0), succeeds ? 1 : 0);
        // Marking it done reaches the disk at once.
        const std::string onDisk = wxFileExists(iniPath()) ? readFile(iniPath()) : std::string();
        EXPECT_EQ(onDisk.find("v1110fix=1") != std::string::npos, succeeds);
    }
    // Once recorded, the repair does not run again.
    board_.reset();
    std::vector<std::string> calls;
    makeBoard(std::make_unique<RecordingHooks>(calls));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "repairDictionary"), 0);
}

// The model calls none of its hooks while it is being constructed: the
// parts behind them are built after it.  start() runs the creation steps.
TEST_F(ProfileBoardTest, NoHookRunsBeforeStart) {
    writeIni("clickmode=1\n");
    openStore();
    std::vector<std::string> calls;
    // The board is built directly instead of through makeBoard, which also starts it, so the state
    // before start() can be checked.
    board_ = std::make_unique<Mirelboard>(host_, std::make_unique<RecordingHooks>(calls));
    EXPECT_EQ(calls, std::vector<std::string>{});
    EXPECT_FALSE(board_->started());
    EXPECT_EQ(board_->keyCount(), 0);
    // Settings are read in the constructor, while keys are built only by start().
    EXPECT_EQ(board_->globals().clickMode, 1);  // the settings are read already
    board_->start();
    EXPECT_TRUE(board_->started());
    EXPECT_GT(board_->keyCount(), 0);
    EXPECT_EQ(calls.front(), "loadClickSound");
    const size_t n = calls.size();
    board_->start();  // a second start changes nothing
    EXPECT_EQ(calls.size(), n);
}

TEST_F(ProfileBoardTest, CreationRunsItsStepsInOrder) {
    writeIni("clickmode=1\ndwelldelayms=650\nplaysound=1\n");
    openStore();
    std::vector<std::string> calls;
    Mirelboard& b = makeBoard(std::make_unique<RecordingHooks>(calls));
    // refillPredictionKeys runs both before and after setPredictionShown(1); the logon test, where
    // prediction is disabled, records no setPredictionShown(1).
    const std::vector<std::string> expected = {
        "loadClickSound",  "createWordServices",   "repairDictionary",      "proposalKeysToWordMode",
        "rebuildDeadKeys", "refillPredictionKeys", "setPredictionShown(1)", "refillPredictionKeys",
    };
    EXPECT_EQ(calls, expected);
    // Program-wide keys are read and the timings snapped to their lists.
    EXPECT_EQ(b.globals().clickMode, 1);
    // 650 is not one of the list values and is read as 700.
    EXPECT_EQ(b.globals().dwellDelayMs, 700);
    EXPECT_TRUE(b.globals().playSound);
    EXPECT_EQ(host_.background, b.styles().active().background);
    // The host receives the active style's background and the profile's transparency, 0 by
    // default.
    EXPECT_EQ(host_.transparencies.back(), 0);
    EXPECT_EQ(b.painter().pointSize(), b.labelPointSize());
    // The key repeat delay is taken from the platform's setting.
    EXPECT_EQ(b.repeatDelayMs(), fakePlatform().repeat.delayMs);
}

TEST_F(ProfileBoardTest, ApplyProfileRebuildsWithTheLoadedValues) {
    writeIni("[profile_1]\nscalex=20\ntransparency=30\nactlayoutname=digits-only\n");
    openStore();
    Mirelboard& b = makeBoard();
    // The switch asks for exactly one relayout; the loaded values reach the layout, painter and
    // window through applyProfile.
    b.switchProfile(1, false, true, true);
    EXPECT_EQ(host_.relayouts, 1);
    // What the window's relayout does with the model.
    b.applyProfile();
    EXPECT_EQ(b.activeLayoutIndex(), findLayout("digits-only"));
    EXPECT_EQ(host_.transparencies.back(), 30);
    EXPECT_EQ(b.painter().transparency(), 30);
    // The client width is the key scale times the layout's extent plus 4: with scalex 20 it is
    // int(20 * extentX) + 4.
    EXPECT_EQ(host_.client.x, int(20.0 * b.extentX()) + 4);
}

}  // namespace
