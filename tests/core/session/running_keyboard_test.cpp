// The whole running keyboard on the recording platform: the model, the
// output, the word services with a real dictionary and the access modes,
// built by their one owner, and a key press from the pointer to the keys the
// platform received.
#include <gtest/gtest.h>

#include "core/access/access_fakes.h"
#include "core/access/access_modes.h"
#include "core/input/key_press_test_support.h"
#include "core/input/keyboard_words.h"
#include "core/prediction/prediction_test_support.h"
#include "core/session/running_keyboard.h"

namespace {

class NullWordsHost : public WordsHost {
public:
    void postAfterPress(std::function<void()> request) override { request(); }
    void showNotice(const wxString&, const wxString&) override {}
    void dictionaryLanguageChanged() override {}
};

class RunningKeyboardTest : public kptest::KeyPressTest {
protected:
    void SetUp() override {
        KeyPressTest::SetUp();
        folders_ = std::make_unique<predtest::Folders>();
        predtest::writeDictionary(folders_->data("en"), "en",
                                  {{1, "haus", 5, 0}, {2, "hand", 3, 0}, {3, "hat", 2, 0}}, {});
    }
    void TearDown() override {
        running_.reset();
        folders_.reset();
        KeyPressTest::TearDown();
    }

    RunningKeyboard& start(const std::string& ini) {
        openStore(ini);
        fake().setLayout("us");
        RunningKeyboardOptions options;
        options.altCodeFallback = false;
        running_ = std::make_unique<RunningKeyboard>(
            RunningKeyboardHosts{boardHost_, host_, wordsHost_, &ui_, window_, clock_}, options);
        fake().clearRecords();
        return *running_;
    }
    int indexOf(int code) {
        const auto& keys = running_->board().keys();
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i]->code == code) return int(i);
        return -1;
    }
    void click(int index) {
        const KeyRef ref = running_->access().keyRef(index);
        running_->access().onPointerDown(ref);
        running_->access().onPointerUp(ref, false);
    }
    std::vector<wxString> shownProposals() {
        std::vector<wxString> out;
        for (const auto& k : running_->board().keys())
            if (k->code == PK_WORD && !k->label.empty()) out.push_back(k->label);
        return out;
    }

    std::unique_ptr<predtest::Folders> folders_;
    predtest::RecordingUi ui_;
    NullWordsHost wordsHost_;
    FakeWindow window_;
    SteppedClock clock_;
    std::unique_ptr<RunningKeyboard> running_;
};

TEST_F(RunningKeyboardTest, EveryPartExistsBeforeItIsCalled) {
    RunningKeyboard& rk = start("prediction_enabled=1\nprediction_pos=1\ndblanguage=en\n");
    // No hook of the model reached a part that was not built yet.
    EXPECT_EQ(rk.keyPress().hooksCalledEarly(), std::vector<std::string>{});
    EXPECT_TRUE(rk.board().started());
    EXPECT_GT(rk.board().keyCount(), 0);
    // The hooks did run once everything existed: the word services were
    // created with the dictionary open, and the language key shows its
    // language.
    ASSERT_NE(rk.words().prediction(), nullptr);
    ASSERT_NE(rk.words().logic(), nullptr);
    EXPECT_TRUE(rk.words().prediction()->isOpen());
    const KeyboardKey* language = rk.board().findKey(PK_LANGSWITCH);
    if (language && language->visible) {
        EXPECT_EQ(language->label, "EN");
    }
    // Nothing typed yet: the proposal keys are there, and empty.
    EXPECT_GT(std::count_if(rk.board().keys().begin(), rk.board().keys().end(),
                            [](const auto& k) { return k->code == PK_WORD; }),
              0);
    EXPECT_EQ(shownProposals(), std::vector<wxString>{});
}

TEST_F(RunningKeyboardTest, APointerClickTypesThroughTheWholeChain) {
    start("prediction_enabled=1\nprediction_pos=1\ndblanguage=en\n");
    click(indexOf('H'));
    click(indexOf('A'));
    EXPECT_EQ(kptest::replayText(fake().sent, "us"), "ha");
    // The proposals follow the typed letters.
    EXPECT_EQ(shownProposals(), (std::vector<wxString>{"haus", "hand", "hat"}));
    click(indexOf('U'));
    EXPECT_EQ(shownProposals(), (std::vector<wxString>{"haus"}));
}

TEST_F(RunningKeyboardTest, ARebuildHandsTheNewKeysToTheAccessModes) {
    RunningKeyboard& rk = start("prediction_enabled=1\nprediction_pos=1\ndblanguage=en\n");
    const int h = indexOf('H');
    const KeyRef before = rk.access().keyRef(h);
    const std::uint64_t generation = rk.board().keyGeneration();
    rk.rebuild();
    EXPECT_GT(rk.board().keyGeneration(), generation);
    // A reference from before the rebuild names no key any more ...
    rk.access().onPointerDown(before);
    rk.access().onPointerUp(before, false);
    EXPECT_TRUE(fake().sent.empty());
    // ... and the new keys type, with the proposals filled again.
    click(indexOf('H'));
    EXPECT_EQ(kptest::replayText(fake().sent, "us"), "h");
    EXPECT_EQ(shownProposals(), (std::vector<wxString>{"haus", "hand", "hat"}));
    EXPECT_EQ(rk.keyPress().hooksCalledEarly(), std::vector<std::string>{});
}

}  // namespace

namespace {

// Only dwell mode paints the hovered key's progress; the painter follows
// the click mode from the start and whenever it changes.
TEST_F(RunningKeyboardTest, DwellProgressIsShownInDwellModeOnly) {
    RunningKeyboard& rk = start("clickmode=1\ndwelldelayms=1000\n");
    EXPECT_TRUE(rk.board().painter().dwellMode());
    // Half the dwell time on a key: its progress is half way.
    const int h = indexOf('H');
    rk.access().onPointerEnter(rk.access().keyRef(h), false);
    clock_.advance(500);
    const KeyboardKey& key = *rk.board().keys()[h];
    EXPECT_GT(key.dwellProgress, 0);
    EXPECT_LT(key.dwellProgress, 256);
    rk.access().onPointerLeave(rk.access().keyRef(h));

    rk.board().globals().clickMode = 0;
    rk.clickModeChanged();
    EXPECT_FALSE(rk.board().painter().dwellMode());
}

}  // namespace
