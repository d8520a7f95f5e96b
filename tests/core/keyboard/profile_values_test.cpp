// Reading and writing the values of one profile in a real configuration file.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/config/config_store.h"
#include "core/keyboard/layout_tables.h"
#include "core/keyboard/profile.h"
#include "support/ini_text.h"
#include "support/temp_dir.h"

namespace {

// The profile keys in their written order, leaving out posx and posy when the position is not
// written.
std::vector<std::string> expectedOrder(bool withPosition) {
    std::vector<std::string> keys;
    for (const wxString& k : profileKeyOrder())
        if (withPosition || (k != "posx" && k != "posy")) keys.push_back(k.ToStdString());
    return keys;
}

class ProfileValuesTest : public ::testing::Test {
protected:
    wxString path() const { return dir_ / "Klavo.ini"; }
    // Text is written to the file only when it is non-empty, so open() with no text reads whatever
    // file is already there; each call builds a new store on the path.
    wxConfigBase* open(const std::string& text = std::string()) {
        if (!text.empty()) {
            EXPECT_TRUE(writeFile(path(), text));
        }
        store_ = std::make_unique<ConfigStore>("Klavo", "Norvex", path());
        return store_->config();
    }
    // The flush must succeed; the result is the text on disk.
    std::string flushed() {
        EXPECT_TRUE(store_->flush());
        return readFile(path());
    }
    TempDir dir_;
    std::unique_ptr<ConfigStore> store_;
};

// Every field is checked against a literal, not against a default-constructed profile, so a change
// to KeyboardProfile's own defaults shows up here too.
void expectDefaults(const KeyboardProfile& p) {
    const KeyboardProfile d;
    EXPECT_EQ(p.posX, -1);
    EXPECT_EQ(p.posY, -1);
    EXPECT_EQ(p.lockPosition, 1039);
    EXPECT_DOUBLE_EQ(p.scaleX, 38.0);
    EXPECT_DOUBLE_EQ(p.scaleRatio, 0.6);
    EXPECT_DOUBLE_EQ(p.spacingX, 0.04);
    EXPECT_DOUBLE_EQ(p.spacingRatio, 1.0);
    EXPECT_DOUBLE_EQ(p.fontSize, 0.6);
    EXPECT_DOUBLE_EQ(p.borderWidth, 0.0);
    EXPECT_EQ(p.transparency, 0);
    EXPECT_EQ(p.keyRounding, 40);
    EXPECT_EQ(p.styleName, "titanium");
    EXPECT_EQ(p.layoutName, "universal-standard");
    EXPECT_EQ(p.layoutIndex, 0);
    EXPECT_EQ(p.layoutFlags2, 0u);
    EXPECT_EQ(p.visibleMask, 131u);
    EXPECT_EQ(p.activeMask, 131u);
    EXPECT_TRUE(p.showLangSwitch);
    EXPECT_EQ(p.showQuickMoveResize, 1);
    EXPECT_EQ(p.predictionPos, 1);
    EXPECT_TRUE(p.predictionEnabled);
    EXPECT_FALSE(p.gameMode);
    EXPECT_FALSE(p.hideControlKeys);
    EXPECT_FALSE(p.hideWindowsKeys);
    EXPECT_FALSE(p.hideAltKeys);
}

TEST_F(ProfileValuesTest, AbsentKeysTakeTheirDefaults) {
    wxConfigBase* config = open();
    for (int profile : {0, 1}) {
        SCOPED_TRACE(profile);
        // Reading leaves the config's path at the root, so no profile group stays selected for
        // later callers.
        expectDefaults(readKeyboardProfile(config, profile, false, 768));
        EXPECT_EQ(config->GetPath(), "");
    }
    // A null config yields the defaults.
    expectDefaults(readKeyboardProfile(nullptr, 0, false, 768));
}

TEST_F(ProfileValuesTest, PathsOfTheProfiles) {
    EXPECT_EQ(profilePath(0), "/");
    // Profile 0 is the file's top level; every other profile N lives under /profile_N/.
    EXPECT_EQ(profilePath(1), "/profile_1/");
    EXPECT_EQ(profilePath(7), "/profile_7/");
}

TEST_F(ProfileValuesTest, KeysAreWrittenInTheirOrderUnderTheProfilePath) {
    wxConfigBase* config = open();
    // The last argument decides whether posx and posy are written: profile 0 gets them, profile 1
    // does not.
    ASSERT_TRUE(writeKeyboardProfile(config, 0, KeyboardProfile(), true));
    ASSERT_TRUE(writeKeyboardProfile(config, 1, KeyboardProfile(), false));
    EXPECT_EQ(config->GetPath(), "");
    const std::string text = flushed();
    EXPECT_EQ(groupKeys(text, ""), expectedOrder(true));
    EXPECT_EQ(groupKeys(text, "profile_1"), expectedOrder(false));
    // Writing a profile also stores an enabled=1 flag.
    EXPECT_NE(text.find("enabled=1"), std::string::npos);
}

TEST_F(ProfileValuesTest, ValuesSurviveWritingAndReading) {
    KeyboardProfile p;
    p.posX = 12;
    p.posY = -40;
    p.lockPosition = -1;
    p.scaleX = 27.25;
    p.scaleRatio = 0.875;
    p.spacingX = 0.125;
    p.spacingRatio = 0.5;
    p.fontSize = 0.45;
    p.borderWidth = 0.0625;
    p.transparency = 30;
    p.keyRounding = 100;
    p.styleName = "blue";
    p.layoutName = "english-standard";
    p.layoutFlags2 = 0x800040;
    p.visibleMask = 137;
    p.activeMask = 137;
    p.showLangSwitch = false;
    p.showQuickMoveResize = 2;
    p.predictionPos = 3;
    p.predictionEnabled = false;
    p.gameMode = true;
    p.hideControlKeys = true;
    p.hideWindowsKeys = true;
    p.hideAltKeys = true;
    wxConfigBase* config = open();
    // The profile is written as profile 1 with its position, flushed, and the store dropped, so
    // the values are read back from disk and not from memory.
    ASSERT_TRUE(writeKeyboardProfile(config, 1, p, true));
    flushed();
    store_.reset();
    config = open();

    const KeyboardProfile r = readKeyboardProfile(config, 1, false, 768);
    EXPECT_EQ(r.posX, 12);
    EXPECT_EQ(r.posY, -40);
    EXPECT_EQ(r.lockPosition, -1);
    EXPECT_DOUBLE_EQ(r.scaleX, 27.25);
    EXPECT_DOUBLE_EQ(r.scaleRatio, 0.875);
    EXPECT_DOUBLE_EQ(r.spacingX, 0.125);
    EXPECT_DOUBLE_EQ(r.spacingRatio, 0.5);
    EXPECT_DOUBLE_EQ(r.fontSize, 0.45);
    EXPECT_DOUBLE_EQ(r.borderWidth, 0.0625);
    EXPECT_EQ(r.transparency, 30);
    EXPECT_EQ(r.keyRounding, 100);
    EXPECT_EQ(r.styleName, "blue");
    EXPECT_EQ(r.layoutName, "english-standard");
    // The layout index is recomputed from the stored name on reading.
    EXPECT_EQ(r.layoutIndex, findLayout("english-standard"));
    EXPECT_EQ(r.layoutFlags2, 0x800040u);
    EXPECT_EQ(r.visibleMask, 137u);
    EXPECT_EQ(r.activeMask, 137u);
    EXPECT_FALSE(r.showLangSwitch);
    EXPECT_EQ(r.showQuickMoveResize, 2);
    EXPECT_EQ(r.predictionPos, 3);
    EXPECT_FALSE(r.predictionEnabled);
    EXPECT_TRUE(r.gameMode);
    EXPECT_TRUE(r.hideControlKeys);
    EXPECT_TRUE(r.hideWindowsKeys);
    EXPECT_TRUE(r.hideAltKeys);
    // Profile 0 was not touched.
    expectDefaults(readKeyboardProfile(config, 0, false, 768));
}

TEST_F(ProfileValuesTest, PositionIsLeftAloneWhenNotWritten) {
    wxConfigBase* config = open("posx=50\nposy=60\n");
    KeyboardProfile p;
    p.posX = 3000;
    p.posY = 4000;
    // Not writing the position leaves the file's 50 and 60 in place, though the profile in memory
    // holds 3000 and 4000.
    ASSERT_TRUE(writeKeyboardProfile(config, 0, p, false));
    const KeyboardProfile r = readKeyboardProfile(config, 0, false, 768);
    EXPECT_EQ(r.posX, 50);
    EXPECT_EQ(r.posY, 60);
}

TEST_F(ProfileValuesTest, StoredValuesAreCheckedWhenRead) {
    struct Case {
        const char* ini;
        double scalex, ratio, spacing, spacingRatio;
        bool langSwitch, prediction, gameMode;
    };
    // scalex has a floor of 12 (5 and 11.99 both give 12) and text that is no number keeps 38; a
    // scale or spacing ratio of 0 or below takes its default rather than a floor, while spacing_x
    // below 0 is raised to 0; showlangswitch=2 reads as false.
    const Case cases[] = {
        {"scalex=5\n", 12.0, 0.6, 0.04, 1.0, true, true, false},
        {"scalex=abc\n", 38.0, 0.6, 0.04, 1.0, true, true, false},
        {"scalex=11.99\nscale_ratio=0\nspacing_ratio=-2\n", 12.0, 0.6, 0.04, 1.0, true, true, false},
        {"spacing_x=-0.5\nscale_ratio=1.25\n", 38.0, 1.25, 0.0, 1.0, true, true, false},
        {"showlangswitch=2\nprediction_enabled=0\ngame_mode=1\n", 38.0, 0.6, 0.04, 1.0, false, false, true},
        // Text that is no number keeps the default; "01" is the number 1.
        {"showlangswitch=yes\nprediction_enabled=true\ngame_mode=01\n", 38.0, 0.6, 0.04, 1.0, true, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        store_.reset();
        wxConfigBase* config = open(c.ini);
        const KeyboardProfile p = readKeyboardProfile(config, 0, false, 768);
        EXPECT_DOUBLE_EQ(p.scaleX, c.scalex);
        EXPECT_DOUBLE_EQ(p.scaleRatio, c.ratio);
        EXPECT_DOUBLE_EQ(p.spacingX, c.spacing);
        EXPECT_DOUBLE_EQ(p.spacingRatio, c.spacingRatio);
        EXPECT_EQ(p.showLangSwitch, c.langSwitch);
        EXPECT_EQ(p.predictionEnabled, c.prediction);
        EXPECT_EQ(p.gameMode, c.gameMode);
    }
}

// Size values far out of range or no finite numbers: the keyboard must not
// compute keys of absurd sizes from them (or overflow while it does).
TEST_F(ProfileValuesTest, SizeValuesAreBounded) {
    struct Case {
        const char* ini;
        double scalex, ratio, spacing, spacingRatio, font, border;
        int transparency, rounding;
    };
    // Finite values past a limit are clamped to it (1e300 to 1024, 100000 to 90, -5 to 0);
    // non-finite values are not all treated alike: scalex=inf is capped at 1024 and spacing_x=nan
    // and borderwidth=-inf give 0, while the two ratios and the font size take their defaults.
    const Case cases[] = {
        {"scalex=1e300\nscale_ratio=1e9\nspacing_x=7\nspacing_ratio=500\nfont_size=40\nborderwidth=9\n"
         "transparency=100000\nkeyrounding=-5\n",
         1024.0, 1.5, 0.32, 1.5, 0.75, 0.25, 90, 0},
        {"scalex=inf\nscale_ratio=nan\nspacing_x=nan\nspacing_ratio=inf\nfont_size=nan\nborderwidth=-inf\n",
         1024.0, 0.6, 0.0, 1.0, 0.6, 0.0, 0, 40},
        {"font_size=-1\nborderwidth=-0.5\ntransparency=-3\nkeyrounding=101\n", 38.0, 0.6, 0.04, 1.0, 0.0, 0.0,
         0, 100},
        {"scalex=128\nscale_ratio=1.5\nspacing_x=0.3\nfont_size=0.75\nborderwidth=0.1\ntransparency=90\n",
         128.0, 1.5, 0.3, 1.0, 0.75, 0.1, 90, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        store_.reset();
        const KeyboardProfile p = readKeyboardProfile(open(c.ini), 0, false, 768);
        EXPECT_DOUBLE_EQ(p.scaleX, c.scalex);
        EXPECT_DOUBLE_EQ(p.scaleRatio, c.ratio);
        EXPECT_DOUBLE_EQ(p.spacingX, c.spacing);
        EXPECT_DOUBLE_EQ(p.spacingRatio, c.spacingRatio);
        EXPECT_DOUBLE_EQ(p.fontSize, c.font);
        EXPECT_DOUBLE_EQ(p.borderWidth, c.border);
        EXPECT_EQ(p.transparency, c.transparency);
        EXPECT_EQ(p.keyRounding, c.rounding);
    }
}

// Every value a settings page steps comes back from Klavo.ini within what
// that page can make, so that no stored value leaves the keyboard unusable
// and out of reach of the page's buttons (a size ratio of 10 made a column
// of keys that took some 170 presses of "-" to undo).  The limits are the
// page's own (profilestep); a value the page cannot make at all takes its
// default.
TEST_F(ProfileValuesTest, StoredValuesComeBackWithinWhatTheSettingsPagesMake) {
    struct Case {
        const char* key;
        const char* stored;
        double loaded;
    };
    // A value at or below zero where the page cannot make zero takes the default (scale_ratio 0
    // and -2 give 0.6), a positive value below the range is raised to its floor (0.3 gives 0.5),
    // and one above it is lowered to its ceiling.
    const Case cases[] = {
        // Visual page: size ratio, 0.5 to 1.5.
        {"scale_ratio", "10", 1.5},
        {"scale_ratio", "1.55", 1.5},
        {"scale_ratio", "1.5", 1.5},
        {"scale_ratio", "0.875", 0.875},
        {"scale_ratio", "0.5", 0.5},
        {"scale_ratio", "0.3", 0.5},
        {"scale_ratio", "0", 0.6},
        {"scale_ratio", "-2", 0.6},
        // Key margin: "+" while below 0.3 reaches 0.32 at most.
        {"spacing_x", "0.45", 0.32},
        {"spacing_x", "0.32", 0.32},
        {"spacing_x", "0.31", 0.31},
        {"spacing_x", "0", 0.0},
        {"spacing_x", "-0.5", 0.0},
        // Vertical margin ratio: the page sets 1.0; a key keeps a face.
        {"spacing_ratio", "10", 1.5},
        {"spacing_ratio", "1.5", 1.5},
        {"spacing_ratio", "0.5", 0.5},
        {"spacing_ratio", "0", 1.0},
        // Font size: "+" while below 0.7 reaches 0.75 at most; 0 is a page value.
        {"font_size", "1", 0.75},
        {"font_size", "0.74", 0.74},
        {"font_size", "0", 0.0},
        {"font_size", "-1", 0.0},
        // Outline width, which no page changes: the key keeps a face.
        {"borderwidth", "1", 0.25},
        {"borderwidth", "0.1", 0.1},
        {"borderwidth", "-0.5", 0.0},
        {"transparency", "95", 90},
        {"transparency", "50", 50},
        {"transparency", "-3", 0},
        {"keyrounding", "101", 100},
        {"keyrounding", "-5", 0},
        // Key size: at least 12; a size preset is one step from any value.
        {"scalex", "5", 12.0},
        {"scalex", "200", 200.0},
        {"scalex", "1e300", 1024.0},
        // Layout page: the four positions of the prediction keys, the quick-move
        // boxes' three values.
        {"prediction_pos", "3", 3},
        {"prediction_pos", "0", 0},
        {"prediction_pos", "4", 1},
        {"prediction_pos", "-1", 1},
        {"showquickmoveresize", "2", 2},
        {"showquickmoveresize", "0", 0},
        {"showquickmoveresize", "3", 1},
        // The screen-position keys lock the window (0x40A..0x40F), dragging
        // frees it (-1).
        {"lockposition", "1034", 1034},
        {"lockposition", "-1", -1},
        {"lockposition", "5", 1039},
        {"lockposition", "1040", 1039},
    };
    // Maps each stored key to the field it loads into, as a double so one comparison serves every
    // case; at() throws for a key not in the map.
    const std::map<std::string, std::function<double(const KeyboardProfile&)>> loaded = {
        {"scale_ratio", [](const KeyboardProfile& p) { return p.scaleRatio; }},
        {"spacing_x", [](const KeyboardProfile& p) { return p.spacingX; }},
        {"spacing_ratio", [](const KeyboardProfile& p) { return p.spacingRatio; }},
        {"font_size", [](const KeyboardProfile& p) { return p.fontSize; }},
        {"borderwidth", [](const KeyboardProfile& p) { return p.borderWidth; }},
        {"transparency", [](const KeyboardProfile& p) { return double(p.transparency); }},
        {"keyrounding", [](const KeyboardProfile& p) { return double(p.keyRounding); }},
        {"scalex", [](const KeyboardProfile& p) { return p.scaleX; }},
        {"prediction_pos", [](const KeyboardProfile& p) { return double(p.predictionPos); }},
        {"showquickmoveresize", [](const KeyboardProfile& p) { return double(p.showQuickMoveResize); }},
        {"lockposition", [](const KeyboardProfile& p) { return double(p.lockPosition); }},
    };
    for (const Case& c : cases) {
        const std::string line = std::string(c.key) + "=" + c.stored;
        SCOPED_TRACE(line);
        for (int profile : {0, 1}) {
            store_.reset();
            // Each value is checked at the top level as profile 0 and under [profile_1] as profile
            // 1, so the same limits hold on both paths.
            const std::string ini = profile == 0 ? line + "\n" : "[profile_1]\n" + line + "\n";
            const KeyboardProfile p = readKeyboardProfile(open(ini), profile, false, 768);
            EXPECT_DOUBLE_EQ(loaded.at(c.key)(p), c.loaded) << "profile " << profile;
        }
    }
}

TEST_F(ProfileValuesTest, LayoutNameWinsOverTheOldIndex) {
    struct Case {
        const char* ini;
        int index;
    };
    // A known stored name decides (german-standard gives 5 over actlayout=2); otherwise actlayout
    // is used when it is a valid index and 0 when it is not (99, -3); names compare
    // case-sensitively.
    const Case cases[] = {
        {"actlayoutname=german-standard\nactlayout=2\n", 5},
        {"actlayoutname=no-such-layout\nactlayout=7\n", 7},
        {"actlayoutname=no-such-layout\nactlayout=99\n", 0},
        {"actlayoutname=no-such-layout\nactlayout=-3\n", 0},
        {"actlayoutname=German-Standard\nactlayout=1\n", 1},  // names compare exactly
        {"actlayoutname=german-kioskmode\nactlayout=4\n", 4},
        {"actlayout=8\n", 8},  // a file of an older version
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        store_.reset();
        // open() writes nothing for empty text, so the previous case's file is deleted first;
        // otherwise the empty row would read that file.
        if (wxFileExists(path())) wxRemoveFile(path());
        wxConfigBase* config = open(c.ini);
        EXPECT_EQ(readKeyboardProfile(config, 0, false, 768).layoutIndex, c.index);
    }
}

TEST_F(ProfileValuesTest, LogonScreenUsesAFixedVariant) {
    wxConfigBase* config = open(
        "scalex=10\nscale_ratio=0.8\nfont_size=0.5\ntransparency=50\nkeyrounding=0\nactstyle_name=blue\n"
        "actlayoutname=english-standard\nlayoutflags2=256\nprediction_pos=2\nprediction_enabled=1\n"
        "showlangswitch=1\nshowquickmoveresize=2\ngame_mode=1\nlockposition=1034\nactlayer_mask_visible="
        "137\n");
    // With a screen height of 900 and no stored position, posX is 32 and posY 900 - 260 = 640;
    // scalex 10 is raised to the usual floor of 12, the other sizes are read, and style, layout,
    // layers, flags, transparency, rounding and the options take fixed values.
    const KeyboardProfile p = readKeyboardProfile(config, 0, true, 900);
    EXPECT_EQ(p.posX, 32);
    EXPECT_EQ(p.posY, 900 - 260);
    EXPECT_DOUBLE_EQ(p.scaleX, 12.0);
    EXPECT_DOUBLE_EQ(p.scaleRatio, 0.8);  // sizes are read as usual
    EXPECT_DOUBLE_EQ(p.fontSize, 0.5);
    EXPECT_EQ(p.lockPosition, -1);
    EXPECT_EQ(p.layoutIndex, 0);
    EXPECT_EQ(p.layoutFlags2, 64u);
    EXPECT_EQ(p.visibleMask, 131u);
    EXPECT_EQ(p.activeMask, 131u);
    EXPECT_EQ(p.transparency, 0);
    EXPECT_EQ(p.keyRounding, 40);
    EXPECT_EQ(p.styleName, "titanium");
    EXPECT_FALSE(p.showLangSwitch);
    EXPECT_EQ(p.showQuickMoveResize, 1);
    EXPECT_EQ(p.predictionPos, 0);
    EXPECT_FALSE(p.predictionEnabled);
    EXPECT_FALSE(p.gameMode);

    store_.reset();
    // Deleted for the same reason as in the layout-name test, so the new file holds only a stored
    // position and scale.
    if (wxFileExists(path())) wxRemoveFile(path());
    config = open("posx=5\nposy=6\nscalex=40\n");
    const KeyboardProfile q = readKeyboardProfile(config, 0, true, 900);
    // A stored position and scale win over the logon defaults.
    EXPECT_EQ(q.posX, 5);
    EXPECT_EQ(q.posY, 6);
    EXPECT_DOUBLE_EQ(q.scaleX, 40.0);
}

}  // namespace
