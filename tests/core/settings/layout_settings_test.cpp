// The Layout page's rules on a keyboard built on the recording platform: the
// layout choice, the prediction position, the optional key groups of
// "layoutflags2", the pair of quick-move boxes and which controls the page
// enables for a layout.
#include "core/settings/layout_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "core/keyboard/mirelboard_test_support.h"

using namespace boardtest;

namespace {

// ---- the rules without a keyboard -------------------------------------------------------

TEST(QuickMoveBoxes, OneBoxAtATimeAndUncheckingFallsBackToTheOther) {
    struct Case {
        QuickMoveBox box;
        bool checked, otherChecked;
        int value;
    } cases[] = {
        {QuickMoveBox::Move, true, true, 1},         // checking one unchecks the other
        {QuickMoveBox::Move, true, false, 1},        //
        {QuickMoveBox::MoveResize, true, true, 2},   //
        {QuickMoveBox::MoveResize, true, false, 2},  //
        {QuickMoveBox::Move, false, true, 2},        // the other box's value
        {QuickMoveBox::MoveResize, false, true, 1},  //
        {QuickMoveBox::Move, false, false, 0},       // no quick key
        {QuickMoveBox::MoveResize, false, false, 0},
    };
    // Checking a box gives that box's own value (Move 1, MoveResize 2) whatever the other box
    // shows; unchecking gives the other box's value if it is checked, else 0.
    for (const Case& c : cases)
        EXPECT_EQ(quickMoveValue(c.box, c.checked, c.otherChecked), c.value)
            << int(c.box) << " " << c.checked << " " << c.otherChecked;

    // The reverse mapping: 1 checks only Move, 2 only MoveResize, and 0 or an unknown value such
    // as 7 checks neither.
    for (int value : {0, 1, 2, 7}) {
        const QuickMoveBoxes boxes = quickMoveBoxes(value);
        EXPECT_EQ(boxes.move, value == 1) << value;
        EXPECT_EQ(boxes.moveResize, value == 2) << value;
    }
}

TEST(LayoutControls, EnabledByTheLayoutsAvailabilityAndThePredictionPosition) {
    // Layout 0's availability word, which the cases treat as offering every option.
    const std::uint32_t universal = layoutAt(0)->availableOptions[0];
    struct Case {
        std::uint32_t available;
        int predictionPos;
        LayoutControlsEnabled expected;  // position, language, character, quick move, compact, f-keys, media
    } cases[] = {
        {universal, 0, {true, false, false, true, true, true, true}},
        {universal, 1, {true, true, true, true, true, true, true}},
        {universal, 2, {true, true, true, true, true, true, true}},
        // Prediction keys at the left: no language switch, no character keys.
        {universal, 3, {true, false, false, true, true, true, true}},
        {0, 1, {false, false, false, false, false, false, false}},
        {0x1000000, 1, {true, false, false, false, false, false, false}},
        {0x2000000, 1, {false, true, false, false, false, false, false}},
        {0x2000000, 3, {false, false, false, false, false, false, false}},
        {0x10000, 2, {false, false, true, false, false, false, false}},
        {0x4000000, 0, {false, false, false, true, false, false, false}},
        {0x40, 0, {false, false, false, false, true, false, false}},
        {0x80, 0, {false, false, false, false, false, true, false}},
        {0x8000, 0, {false, false, false, false, false, false, true}},
    };
    // Each availability bit enables one control, and the prediction position gates two: 0 and 3
    // disable language switch and character prediction even on the universal layout, so 0x2000000
    // enables the language switch at position 1 but nothing at 3.
    for (const Case& c : cases) {
        const LayoutControlsEnabled e = layoutControlsEnabled(c.available, c.predictionPos);
        const std::string what = std::to_string(c.available) + " at " + std::to_string(c.predictionPos);
        EXPECT_EQ(e.predictionPosition, c.expected.predictionPosition) << what;
        EXPECT_EQ(e.languageSwitch, c.expected.languageSwitch) << what;
        EXPECT_EQ(e.characterPrediction, c.expected.characterPrediction) << what;
        EXPECT_EQ(e.quickMove, c.expected.quickMove) << what;
        EXPECT_EQ(e.compact, c.expected.compact) << what;
        EXPECT_EQ(e.hideFunctionKeys, c.expected.hideFunctionKeys) << what;
        EXPECT_EQ(e.multimediaKeys, c.expected.multimediaKeys) << what;
    }
}

// ---- on a keyboard ----------------------------------------------------------------------

class LayoutSettingsTest : public BoardTest {
protected:
    // Builds the board and page on first use; the relayout callback counts calls and reapplies the
    // profile, so the effective flags and sizes reflect each change before the test reads them.
    LayoutSettings& page() {
        if (!board_) makeBoard();
        if (!page_)
            page_ = std::make_unique<LayoutSettings>(*board_, [this] {
                ++relayouts_;
                board_->applyProfile();
            });
        return *page_;
    }
    void TearDown() override {
        // The page was built on *board_ and its callback uses board_, so it is released before the
        // base class tears the board down.
        page_.reset();
        BoardTest::TearDown();
    }
    // Whether the layout's key of that code is shown (the key must exist).
    bool shown(int code) {
        // A missing key fails the test and reads as not shown.
        const KeyboardKey* key = board_->findKey(code);
        EXPECT_NE(key, nullptr) << "no key " << code;
        return key && key->shown;
    }

    std::unique_ptr<LayoutSettings> page_;
    int relayouts_ = 0;
};

TEST_F(LayoutSettingsTest, ChoosingALayoutBuildsItsKeysAndIgnoresIndexesOutsideTheList) {
    LayoutSettings& p = page();
    const int german = findLayout("german-standard");
    ASSERT_GE(german, 0);
    // Selecting copies the chosen layout's family flags and keys to the board and relayouts once.
    ASSERT_TRUE(p.selectLayout(german));
    EXPECT_EQ(p.layoutIndex(), german);
    EXPECT_EQ(board_->layout().familyFlags, layoutAt(german)->familyFlags);
    EXPECT_EQ(board_->layout().keys, layoutAt(german)->keys);
    EXPECT_EQ(relayouts_, 1);

    // -1 and layoutCount() lie just outside the list; both are refused without a relayout or a
    // change of index.
    for (int outside : {-1, layoutCount()}) {
        EXPECT_FALSE(p.selectLayout(outside)) << outside;
        EXPECT_EQ(p.layoutIndex(), german);
    }
    ASSERT_TRUE(p.stepLayout(-1));
    EXPECT_EQ(p.layoutIndex(), german - 1);
    ASSERT_TRUE(p.selectLayout(layoutCount() - 1));
    EXPECT_FALSE(p.stepLayout(1));
    ASSERT_TRUE(p.selectLayout(0));
    EXPECT_FALSE(p.stepLayout(-1));
    // Four relayouts: select german, step -1, select the last, select 0; refused selects and steps
    // off either end add none.
    EXPECT_EQ(relayouts_, 4);

    // One label key per layout, in the same order as the layout indexes.
    const std::vector<wxString> labels = LayoutSettings::layoutLabelKeys();
    ASSERT_EQ(int(labels.size()), layoutCount());
    EXPECT_EQ(labels[german], "KB_GERMAN_STANDARD");
}

TEST_F(LayoutSettingsTest, OptionsSetTheirBitAndRebuildTheKeys) {
    LayoutSettings& p = page();
    struct Case {
        LayoutOption option;
        std::uint32_t bit;
    } cases[] = {
        {LayoutOption::Compact, 0x40},
        {LayoutOption::HideFunctionKeys, 0x80},
        {LayoutOption::CharacterPredictionKeys, 0x10000},
        {LayoutOption::MultimediaKeys, 0x8000},
    };
    // 0x200 belongs to no option here; each setOption must leave it as it is.
    const std::uint32_t others = 0x200;  // a bit of another page stays as it is
    for (const Case& c : cases) {
        board_->profile().layoutFlags2 = others;
        const int relayouts = relayouts_;
        p.setOption(c.option, true);
        EXPECT_EQ(board_->profile().layoutFlags2, others | c.bit) << c.bit;
        EXPECT_TRUE(p.option(c.option));
        // Set only after the relayout callback has reapplied the profile.
        EXPECT_TRUE(board_->effectiveFlags() & c.bit);
        p.setOption(c.option, false);
        EXPECT_EQ(board_->profile().layoutFlags2, others) << c.bit;
        EXPECT_FALSE(p.option(c.option));
        // Switching on and off each relayouts once.
        EXPECT_EQ(relayouts_, relayouts + 2);
    }
}

TEST_F(LayoutSettingsTest, CompactModeMakesTheKeyboardNarrower) {
    LayoutSettings& p = page();
    const double wide = board_->extentX();
    p.setOption(LayoutOption::Compact, true);
    EXPECT_LT(board_->extentX(), wide);
    // After the relayout the host's client size follows the narrower keyboard.
    EXPECT_EQ(host_.client, board_->keyboardClientSize());
}

TEST_F(LayoutSettingsTest, QuickMoveBoxWhileMoveAndResizeIsCheckedStoresOne) {
    LayoutSettings& p = page();
    // MoveResize alone stores 2 and reports only that box as checked.
    const QuickMoveBoxes both = p.setQuickMoveBox(QuickMoveBox::MoveResize, true);
    EXPECT_EQ(p.quickMove(), 2);
    EXPECT_TRUE(both.moveResize);
    EXPECT_FALSE(both.move);

    // Checking Move while MoveResize is checked stores 1 and unchecks MoveResize, so only the
    // quick-move key is shown.
    const QuickMoveBoxes boxes = p.setQuickMoveBox(QuickMoveBox::Move, true);
    EXPECT_EQ(p.quickMove(), 1);
    EXPECT_TRUE(boxes.move);
    EXPECT_FALSE(boxes.moveResize);
    EXPECT_TRUE(shown(PK_QUICK_MOVE));
    EXPECT_FALSE(shown(PK_MOVE_RESIZE));

    // Unchecking Move with MoveResize already unchecked stores 0 and hides both keys.
    p.setQuickMoveBox(QuickMoveBox::Move, false);
    EXPECT_EQ(p.quickMove(), 0);
    EXPECT_FALSE(shown(PK_QUICK_MOVE));
    EXPECT_FALSE(shown(PK_MOVE_RESIZE));
    // One relayout for each of the three calls.
    EXPECT_EQ(relayouts_, 3);
}

TEST_F(LayoutSettingsTest, PredictionKeysAtTheLeftDisableLanguageSwitchAndCharacterKeys) {
    LayoutSettings& p = page();
    ASSERT_TRUE(p.setPredictionPosition(1));
    EXPECT_TRUE(p.enabled().languageSwitch);
    EXPECT_TRUE(p.enabled().characterPrediction);

    // Position 3 sets LF_PRED_LEFT, which disables the language switch and character keys but not
    // the position choice itself.
    ASSERT_TRUE(p.setPredictionPosition(3));
    EXPECT_EQ(board_->profile().predictionPos, 3);
    EXPECT_TRUE(board_->effectiveFlags() & LF_PRED_LEFT);
    EXPECT_FALSE(p.enabled().languageSwitch);
    EXPECT_FALSE(p.enabled().characterPrediction);
    EXPECT_TRUE(p.enabled().predictionPosition);

    // Only 0 to 3 are accepted; refused values leave 3 in place and add no relayout, so two
    // remain.
    EXPECT_FALSE(p.setPredictionPosition(4));
    EXPECT_FALSE(p.setPredictionPosition(-1));
    EXPECT_EQ(p.predictionPosition(), 3);
    EXPECT_EQ(relayouts_, 2);
}

// This layout offers no option, so no control stays enabled whatever the prediction position.
TEST_F(LayoutSettingsTest, ALayoutWithoutOptionsDisablesEveryOptionControl) {
    LayoutSettings& p = page();
    ASSERT_TRUE(p.selectLayout(findLayout("digits-only")));
    const LayoutControlsEnabled e = p.enabled();
    EXPECT_FALSE(e.predictionPosition || e.languageSwitch || e.characterPrediction || e.quickMove ||
                 e.compact || e.hideFunctionKeys || e.multimediaKeys);
}

TEST_F(LayoutSettingsTest, LanguageSwitchFollowsTheBox) {
    LayoutSettings& p = page();
    // The language switch key is shown on the starting profile.
    EXPECT_TRUE(shown(PK_LANGSWITCH));
    p.setLanguageSwitch(false);
    EXPECT_FALSE(p.languageSwitch());
    EXPECT_FALSE(shown(PK_LANGSWITCH));
    p.setLanguageSwitch(true);
    EXPECT_TRUE(board_->profile().showLangSwitch);
    EXPECT_TRUE(shown(PK_LANGSWITCH));
    EXPECT_EQ(relayouts_, 2);
}

TEST_F(LayoutSettingsTest, ChoicesAreWrittenWithTheProfile) {
    // The store is opened before any change, so the saved text carries every choice below.
    openStore();
    LayoutSettings& p = page();
    p.selectLayout(findLayout("english-standard"));
    p.setPredictionPosition(2);
    p.setOption(LayoutOption::HideFunctionKeys, true);
    p.setQuickMoveBox(QuickMoveBox::MoveResize, true);
    p.setLanguageSwitch(false);

    const std::string text = savedText();
    const auto has = [&text](const std::string& line) {
        // Matching the whole line between newlines keeps "layoutflags2=128" from matching a longer
        // number; 128 is 0x80, the HideFunctionKeys bit.
        return text.find("\n" + line + "\n") != std::string::npos;
    };
    EXPECT_TRUE(has("actlayoutname=english-standard")) << text;
    EXPECT_TRUE(has("prediction_pos=2"));
    EXPECT_TRUE(has("layoutflags2=128"));
    EXPECT_TRUE(has("showquickmoveresize=2"));
    EXPECT_TRUE(has("showlangswitch=0"));
}

}  // namespace
