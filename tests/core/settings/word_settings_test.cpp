// The Word prediction and Text macros pages' rules on a whole running
// keyboard with a real dictionary: a changed selection or sorting fills the
// proposal keys at once, a word option holds from the next press on, an
// applied macro shows on its key at once and types its text, and what is
// refused changes nothing.
#include "core/settings/word_settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "core/access/access_clock.h"
#include "core/access/access_fakes.h"
#include "core/config/global_settings.h"
#include "core/input/key_press_test_support.h"
#include "core/input/keyboard_words.h"
#include "core/prediction/prediction_test_support.h"
#include "core/session/running_keyboard.h"
#include "support/scoped_texts.h"

namespace {

class ImmediateWordsHost : public WordsHost {
public:
    void postAfterPress(std::function<void()> request) override { request(); }
    void showNotice(const wxString&, const wxString& text) override { notices.push_back(text); }
    void dictionaryLanguageChanged() override {}
    std::vector<wxString> notices;
};

class WordSettingsOnKeyboard : public kptest::KeyPressTest {
protected:
    void SetUp() override {
        KeyPressTest::SetUp();
        folders_ = std::make_unique<predtest::Folders>();
        // Most used: haus, hand, hat.  Last used: hat, hand, haus.
        predtest::writeDictionary(folders_->data("en"), "en",
                                  {{1, "haus", 5, 100}, {2, "hand", 3, 200}, {3, "hat", 2, 300}}, {});
    }
    void TearDown() override {
        running_.reset();
        folders_.reset();
        KeyPressTest::TearDown();
    }

    RunningKeyboard& start(const std::string& ini = std::string()) {
        openStore("prediction_enabled=1\nprediction_pos=1\ndblanguage=en\n" + ini);
        fake().setLayout("us");
        running_ = std::make_unique<RunningKeyboard>(
            RunningKeyboardHosts{boardHost_, host_, wordsHost_, nullptr, window_, clock_});
        fake().clearRecords();
        return *running_;
    }
    KeyboardWords& words() { return running_->words(); }
    GlobalKeyboardSettings& globals() { return running_->board().globals(); }

    // The texts of the proposal keys that show one, in key order.
    std::vector<std::string> shownProposals() {
        std::vector<std::string> out;
        for (const auto& k : running_->board().keys())
            if (k->code == PK_WORD && !k->label.empty()) out.push_back(std::string(k->label.utf8_str()));
        return out;
    }
    void pressCode(int code) {
        KeyboardKey* k = running_->board().findKey(code);
        ASSERT_NE(k, nullptr) << "no key 0x" << std::hex << code;
        running_->keyPress().pressKey(k, false);
    }
    void pressProposal(const wxString& text) {
        for (const auto& k : running_->board().keys()) {
            if (k->code == PK_WORD && k->label == text) {
                running_->keyPress().pressKey(k.get(), false);
                return;
            }
        }
        ADD_FAILURE() << "no proposal key shows " << text;
    }
    std::string typed() { return kptest::replayText(fake().sent, fake().layoutName); }

    ScopedTexts texts_{"en"};
    std::unique_ptr<predtest::Folders> folders_;
    ImmediateWordsHost wordsHost_;
    FakeWindow window_;
    SteppedClock clock_;
    std::unique_ptr<RunningKeyboard> running_;
};

using Words = std::vector<std::string>;

TEST_F(WordSettingsOnKeyboard, SelectionAndSortingRefillTheProposalKeysAtOnce) {
    start();
    pressCode('H');
    pressCode('A');
    ASSERT_EQ(shownProposals(), (Words{"haus", "hand", "hat"}));
    const struct {
        int selection, sorting;
        int storedSelection, storedSorting;
        Words shown;
    } cases[] = {
        {2, 0, 2, 0, {"hat", "hand", "haus"}},  // last used
        {1, 0, 1, 0, {"haus", "hand", "hat"}},  // most used
        {1, 1, 1, 1, {"hand", "hat", "haus"}},  // then sorted alphabetically
        {9, 5, 3, 1, {"hand", "hat", "haus"}},  // out of range: the last entries
        {-4, -1, 0, 0, {"haus", "hand", "hat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.selection) + "/" + std::to_string(c.sorting));
        EXPECT_EQ(setProposalSelection(words(), c.selection), c.storedSelection);
        EXPECT_EQ(setProposalSorting(words(), c.sorting), c.storedSorting);
        EXPECT_EQ(proposalSelection(words()), c.storedSelection);
        EXPECT_EQ(proposalSorting(words()), c.storedSorting);
        // No key was pressed: the keys show the new order already.
        EXPECT_EQ(shownProposals(), c.shown);
    }
    // The word being typed is kept.
    EXPECT_EQ(words().logic()->currentWord(), "ha");

    // The prediction writes the choice to Klavo.ini.
    setProposalSelection(words(), 2);
    setProposalSorting(words(), 1);
    running_.reset();
    EXPECT_EQ(store_->config()->Read("/prediction_mode", -1L), 2);
    EXPECT_EQ(store_->config()->Read("/prediction_sort", -1L), 1);
}

// The better proposals fill the keys at once (before the first letter the
// most used words), switch back to the plain ones, and are written to
// Klavo.ini by the prediction.
TEST_F(WordSettingsOnKeyboard, BetterProposalsRefillTheKeysAndAreStored) {
    start();
    EXPECT_EQ(betterProposals(words()), 0);
    EXPECT_EQ(shownProposals(), (Words{}));
    const struct {
        bool on;
        Words shown;
    } cases[] = {{true, {"haus", "hand", "hat"}}, {false, {}}, {true, {"haus", "hand", "hat"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on);
        EXPECT_EQ(setBetterProposals(words(), c.on), c.on ? 1 : 0);
        EXPECT_EQ(betterProposals(words()), c.on ? 1 : 0);
        EXPECT_EQ(shownProposals(), c.shown);
    }
    running_.reset();
    EXPECT_EQ(store_->config()->Read("/prediction_better", -1L), 1);
    start("prediction_better=1\n");
    EXPECT_EQ(betterProposals(words()), 1);
}

TEST_F(WordSettingsOnKeyboard, WordOptionsHoldFromTheNextPress) {
    start();
    const struct {
        WordOption option;
        bool on;
        const char* keys;  // pressed before the proposal "hat" is chosen ('>' chooses it)
        const char* text;
    } cases[] = {
        {WordOption::AutoSpace, true, "HA>", "hat "},
        {WordOption::AutoSpace, false, "HA>", "hat"},
        {WordOption::AutoCapitalize, true, "H.A", "h.A"},
        {WordOption::AutoCapitalize, false, "H.A", "h.a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + (c.on ? " on" : " off"));
        setWordOption(globals(), c.option, c.on);
        EXPECT_EQ(wordOption(globals(), c.option), c.on);
        words().logic()->resetWord(false);
        fake().clearRecords();
        for (const char* k = c.keys; *k; ++k) {
            if (*k == '>')
                pressProposal("hat");
            else if (*k == '.')
                pressCode(vk::OemPeriod);
            else
                pressCode(*k);
        }
        EXPECT_EQ(typed(), c.text);
    }
}

TEST(WordSettings, RemovingTheSpaceBeforePunctuationNeedsTheSpace) {
    GlobalKeyboardSettings s;
    for (bool autoSpace : {true, false}) {
        setWordOption(s, WordOption::AutoSpace, autoSpace);
        EXPECT_EQ(wordOptionEnabled(s, WordOption::AutoSpaceRemove), autoSpace);
        for (WordOption other : {WordOption::AutoSpace, WordOption::AutoCapitalize, WordOption::ObeyCapitals})
            EXPECT_TRUE(wordOptionEnabled(s, other));
    }
}

TEST_F(WordSettingsOnKeyboard, AppliedMacroShowsAtOnceAndTypesItsText) {
    start();
    pressCode(PK_MACRO_MODE);
    ASSERT_EQ(shownProposals().at(0), "Text 1");
    MacroKey edit;
    edit.label = "Greet";
    edit.text = "Hello there";
    ASSERT_EQ(applyMacro(words(), 0, edit), MacroEditResult::Stored);
    // The key shows the new label without a press.
    EXPECT_EQ(shownProposals().at(0), "Greet");
    EXPECT_EQ(storedMacro(words(), 0).text, "Hello there");
    fake().clearRecords();
    pressProposal("Greet");
    EXPECT_EQ(typed(), "Hello there ");

    // Klavo.ini receives it when the keyboard writes its settings.
    running_.reset();
    EXPECT_EQ(store_->config()->Read("/macrokeys/label_00", "?"), "Greet");
    EXPECT_EQ(store_->config()->Read("/macrokeys/text_00", "?"), "Hello there");
}

TEST_F(WordSettingsOnKeyboard, RefusedMacroChangesNothing) {
    start("[macrokeys]\nlabel_04=Sig\ntext_04=Regards\n");
    pressCode(PK_MACRO_MODE);
    MacroKey edit;
    edit.label = "Huge";
    edit.text = wxString(wxUniChar('w'), 100000);
    EXPECT_EQ(applyMacro(words(), 4, edit), MacroEditResult::TextTooLong);
    EXPECT_EQ(applyMacro(words(), 10, edit), MacroEditResult::NoSuchMacro);
    EXPECT_EQ(shownProposals().at(4), "Sig");
    EXPECT_EQ(storedMacro(words(), 4).text, "Regards");
    running_.reset();
    EXPECT_EQ(store_->config()->Read("/macrokeys/text_04", "?"), "Regards");
}

TEST_F(WordSettingsOnKeyboard, TextFieldFocusForgetsTheWordBeingTyped) {
    start();
    pressCode('H');
    pressCode('A');
    ASSERT_FALSE(shownProposals().empty());
    forgetWordForTextField(words());
    EXPECT_EQ(words().logic()->currentWord(), "");
    EXPECT_TRUE(shownProposals().empty());
}

// The whole road: the platform reports the focused field, the keyboard's
// words follow it, and the page's choice decides.
TEST_F(WordSettingsOnKeyboard, PasswordFieldsFollowTheFocusAndTheChoice) {
    using klavo::platform::FieldKind;
    fake().fieldKind = FieldKind::Unknown;
    start();
    words().followFocusedField();
    ASSERT_TRUE(fake().focusHandler);
    const struct {
        FieldKind field;
        bool skip;
        const char* word;  // typed after "ha", then Space
        bool followed;
    } cases[] = {
        {FieldKind::Ordinary, true, "q", true},  {FieldKind::Secret, true, "w", false},
        {FieldKind::Unknown, true, "y", true},   {FieldKind::Secret, false, "k", true},
        {FieldKind::Ordinary, false, "j", true}, {FieldKind::Secret, true, "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("ha") + c.word);
        EXPECT_EQ(setPasswordFieldsSkipped(words(), c.skip), c.skip ? 1 : 0);
        fake().moveFocusTo(c.field);
        fake().clearRecords();
        pressCode('H');
        pressCode('A');
        EXPECT_EQ(!shownProposals().empty(), c.followed);
        pressCode(toupper(c.word[0]));
        pressCode(vk::Space);
        EXPECT_EQ(typed(), std::string("ha") + c.word + " ");
        predtest::RawDb db(folders_->data("en"), "en");
        EXPECT_EQ(db.number(std::string("SELECT count(*) FROM words WHERE word='ha") + c.word + "'"),
                  c.followed ? 1 : 0);
    }
    // Switching the choice on while the focus is in a password field
    // empties the proposal keys at once.
    setPasswordFieldsSkipped(words(), false);
    pressCode('H');
    ASSERT_FALSE(shownProposals().empty());
    setPasswordFieldsSkipped(words(), true);
    EXPECT_TRUE(shownProposals().empty());
    EXPECT_EQ(words().logic()->currentWord(), "");

    // The keyboard stops following the focus when it goes.
    running_.reset();
    EXPECT_FALSE(fake().focusHandler);
    fake().fieldKind = FieldKind::Unknown;
}

TEST_F(WordSettingsOnKeyboard, PasswordFieldChoiceIsStoredWithThePrediction) {
    const struct {
        const char* ini;
        int read;
        int set;
    } cases[] = {
        {"", 1, 0},  // on unless switched off
        {"prediction_skip_password_fields=0\n", 0, 1},
        {"prediction_skip_password_fields=1\n", 1, 0},
        {"prediction_skip_password_fields=yes\n", 1, 0},  // unreadable: the safe default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        start(c.ini);
        EXPECT_EQ(passwordFieldsSkipped(words()), c.read);
        EXPECT_EQ(setPasswordFieldsSkipped(words(), c.set == 1), c.set);
        running_.reset();
        EXPECT_EQ(store_->config()->Read("/prediction_skip_password_fields", -1L), c.set);
    }
}

}  // namespace
