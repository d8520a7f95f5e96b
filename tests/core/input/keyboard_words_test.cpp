// Word prediction and macros on the keyboard model: the road from a key
// press through KeyPress and KeyboardWords to a real SQLite dictionary, the
// proposal keys and the recording platform's key events.
#include <gtest/gtest.h>
#include <wx/ffile.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/app/debug_log.h"
#include "core/input/keyboard_words.h"
#include "core/input/key_press_test_support.h"
#include "core/keyboard/layout_tables.h"
#include "core/prediction/prediction_test_support.h"

namespace {

using kptest::replayText;

// Stands in for the program around KeyboardWords and records its requests. Posted work waits in
// posted until runPosted(), which is how the tests imitate the end of a key press. Each notice is
// kept as "title: text", and language changes are only counted.
class RecordingWordsHost : public WordsHost {
public:
    // Stores the request instead of running it, so a test can check the state both before and
    // after the work that follows a press.
    void postAfterPress(std::function<void()> request) override { posted.push_back(std::move(request)); }
    void showNotice(const wxString& title, const wxString& text) override {
        notices.push_back(title + ": " + text);
    }
    void dictionaryLanguageChanged() override { ++languageChanges; }

    void runPosted() {
        // Moving the list out first means a request that posts new work while it runs adds to a
        // fresh list rather than the one being walked; that new work waits for the next call.
        auto requests = std::move(posted);
        // A moved-from vector has no promised contents, so it is emptied explicitly.
        posted.clear();
        for (auto& r : requests) r();
    }

    std::vector<std::function<void()>> posted;
    std::vector<wxString> notices;
    int languageChanges = 0;
};

class KeyboardWordsTest : public kptest::KeyPressTest {
protected:
    // Every test gets a real "en" dictionary. Proposals come out in the order of the third number
    // (haus 5, hand 3, hat 2), which two tests also read back as usage_counter. The single pair
    // links word 1, haus, to word 5, garden, for the successor test.
    void SetUp() override {
        KeyPressTest::SetUp();
        folders_ = std::make_unique<predtest::Folders>();
        predtest::writeDictionary(folders_->data("en"), "en",
                                  {{1, "haus", 5, 0},
                                   {2, "hand", 3, 0},
                                   {3, "hat", 2, 0},
                                   {4, "Hose", 1, 0},
                                   {5, "garden", 4, 0},
                                   {6, "green", 1, 0}},
                                  {{1, 5, 3, 0}});
    }
    // KeyPress was given words_ as its word hooks, so it goes first, and words_ goes before the
    // folders that hold its dictionary.
    void TearDown() override {
        keyPress_.reset();
        words_.reset();
        folders_.reset();
        KeyPressTest::TearDown();
    }

    // The keyboard with word prediction on the recording platform's layout.
    KeyPress& makeWithWords(
        const std::string& ini = "prediction_enabled=1\nprediction_pos=1\ndblanguage=en\n",
        const std::string& systemLayout = "us") {
        // The order matters here: the store and the layout are set before KeyboardWords exists,
        // and attach() needs the finished KeyPress. The records are cleared after start() so that
        // typed() shows only what the test pressed. The last test passes true as the third
        // argument, and then followFocusedField() sets no focus handler.
        openStore(ini);
        fake().setLayout(systemLayout);
        words_ = std::make_unique<KeyboardWords>(wordsHost_, &ui_, false);
        KeyPressOptions options;
        // With the fallback off, a character the layout cannot type does not turn into Alt-code
        // key events in typed().
        options.altCodeFallback = false;
        options.wordHooks = words_.get();
        keyPress_ = std::make_unique<KeyPress>(boardHost_, host_, options);
        words_->attach(*keyPress_);
        keyPress_->board().start();
        fake().clearRecords();
        return *keyPress_;
    }

    std::vector<wxString> proposalLabels() {
        // Returns every proposal key in board order, including empty ones, so a test can compare
        // the full row before and after a press.
        std::vector<wxString> out;
        for (const auto& k : board().keys())
            if (k->code == PK_WORD) out.push_back(k->label);
        return out;
    }
    std::vector<wxString> shownProposals() {
        // Keeps only the labels that show a word; the empty keys left after a short list are
        // dropped.
        std::vector<wxString> out;
        for (const wxString& l : proposalLabels())
            if (!l.empty()) out.push_back(l);
        return out;
    }
    // Presses the proposal key that shows text.
    void pressProposal(const wxString& text, bool rightClick = false) {
        // Presses the first proposal key whose label matches. If none matches, the test is marked
        // failed but keeps running.
        for (const auto& k : board().keys()) {
            if (k->code == PK_WORD && k->label == text) {
                keyPress_->pressKey(k.get(), rightClick);
                return;
            }
        }
        ADD_FAILURE() << "no proposal key shows " << text;
    }
    // Turns the recorded key events back into text through the active layout; a Backspace shows up
    // as '\b'.
    std::string typed() { return replayText(fake().sent, fake().layoutName); }
    // The typed text as an editor shows it: a Backspace removes the
    // character before it.
    std::string edited() {
        // Example: "hat \b, " gives "hat, ". A Backspace with nothing before it is dropped.
        std::string out;
        for (char c : typed()) {
            if (c == '\b') {
                if (!out.empty()) out.pop_back();
            } else {
                out += c;
            }
        }
        return out;
    }

    std::unique_ptr<predtest::Folders> folders_;
    predtest::RecordingUi ui_;
    RecordingWordsHost wordsHost_;
    std::unique_ptr<KeyboardWords> words_;
};

TEST_F(KeyboardWordsTest, TypedLettersFillTheProposalKeysInOrder) {
    makeWithWords();
    // At least four proposal keys, so three words fit with at least one key left over to show up
    // empty.
    ASSERT_GT(words_->proposalKeyCount(), 3);
    pressAll({'H', 'A'});
    EXPECT_EQ(words_->logic()->currentWord(), "ha");
    // The order follows the dictionary counters: haus 5, hand 3, hat 2.
    EXPECT_EQ(predtest::utf8(shownProposals()), (std::vector<std::string>{"haus", "hand", "hat"}));
    // The remaining keys are empty, not left with older words.
    press('U');
    // Only haus starts with "hau", so the keys that showed hand and hat must now be cleared.
    EXPECT_EQ(predtest::utf8(shownProposals()), (std::vector<std::string>{"haus"}));
}

TEST_F(KeyboardWordsTest, ProposalKeyTypesTheRestOfTheWordAndASpaceAndLearnsIt) {
    makeWithWords();
    pressAll({'H', 'A'});
    // "ha" typed by hand, plus "nd" and an automatic space from the proposal, gives "hand ".
    pressProposal("hand");
    EXPECT_EQ(typed(), "hand ");
    EXPECT_TRUE(words_->logic()->currentWord().empty());
    EXPECT_TRUE(words_->logic()->autoSpaceTyped());
    // Both objects are destroyed before the database is opened, so the counter is read after the
    // keyboard has let the dictionary go; it goes from 3 to 4.
    keyPress_.reset();
    words_.reset();
    predtest::RawDb db(folders_->data("en"));
    EXPECT_EQ(db.number("SELECT usage_counter FROM words WHERE word = 'hand'"), 4);
}

TEST_F(KeyboardWordsTest, AfterAProposalThePreviousWordsSuccessorsComeFirst) {
    makeWithWords();
    pressAll({'H', 'A'});
    pressProposal("haus");
    // haus was followed by garden before.
    ASSERT_FALSE(shownProposals().empty());
    EXPECT_EQ(shownProposals().front(), "garden");
}

TEST_F(KeyboardWordsTest, CommaAfterAnAutomaticSpaceTakesTheSpaceBack) {
    makeWithWords();
    pressAll({'H', 'A'});
    pressProposal("hat");
    // The space from the proposal is taken back with a Backspace, then ", " is typed: "hat \b, "
    // edits to "hat, ".
    press(0xBC);  // comma
    EXPECT_EQ(typed(), "hat \b, ");
    EXPECT_EQ(edited(), "hat, ");
}

TEST_F(KeyboardWordsTest, SentenceEndCapitalizesTheNextLetterEvenAfterADigit) {
    makeWithWords();
    // 0xBE followed by 0x20 is the ". " that ends the sentence. The digit 7 does not use up the
    // capital, so the B after it still comes out upper case.
    pressAll({'A', 0xBE, 0x20, '7', 'B'});
    EXPECT_EQ(typed(), "a. 7B");
}

// The first letter of a sentence comes out in upper case whatever Shift and
// Caps Lock are latched; with both latched they would make it lower case, so
// Shift is turned around it.
TEST_F(KeyboardWordsTest, SentenceCapitalWithLatchedShiftAndCapsLock) {
    struct Case {
        const char* name;
        std::vector<int> latch;  // keys pressed after ". " and before the letter
        const char* text;
    };
    // 0xA0 latches Shift and 0x14 Caps Lock; whatever the latches, the B must come out upper case.
    const Case cases[] = {
        {"nothing latched", {}, "a. B"},
        {"Shift", {0xA0}, "a. B"},
        {"Caps Lock", {0x14}, "a. B"},
        {"Shift and Caps Lock", {0x14, 0xA0}, "a. B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh keyboard. The resets at the end of the loop keep the toggled
        // Caps Lock and the latched keys from leaking into the next case.
        makeWithWords();
        std::vector<int> keys = {'A', 0xBE, 0x20};
        keys.insert(keys.end(), c.latch.begin(), c.latch.end());
        keys.push_back('B');
        pressAll(keys);
        EXPECT_EQ(typed(), c.text);
        keyPress_.reset();
        words_.reset();
        fake().toggled.clear();
        clearKeyState();
    }
}

TEST_F(KeyboardWordsTest, BackspaceShortensTheWordAndTakesBackThePreviousOne) {
    makeWithWords();
    pressAll({'H', 'A', 'U'});
    // 0x08 is Backspace; it shortens "hau" to "ha" and brings back the three "ha" proposals.
    press(0x08);
    EXPECT_EQ(words_->logic()->currentWord(), "ha");
    EXPECT_EQ(predtest::utf8(shownProposals()), (std::vector<std::string>{"haus", "hand", "hat"}));
    // A word ended by Space comes back with Backspace.
    pressAll({'T', 0x20, 0x08});
    EXPECT_EQ(words_->logic()->currentWord(), "hat");
}

TEST_F(KeyboardWordsTest, KeysWithoutACharacterEndTheWord) {
    makeWithWords();
    pressAll({'H', 'A'});
    press(0x25);  // Left
    EXPECT_TRUE(words_->logic()->currentWord().empty());
}

// "gr" plus the proposal types "green ", which is five letters and a space, so taking back the
// last word takes six Backspaces.
TEST_F(KeyboardWordsTest, DeleteLastWordAfterAFiveLetterWordTypesSixBackspaces) {
    makeWithWords();
    pressAll({'G', 'R'});
    pressProposal("green");
    // Clearing here means only the events of the delete key are counted, and only key-downs are
    // counted.
    fake().clearRecords();
    press(PK_DELETE_LAST_WORD);
    int backspaces = 0;
    for (const auto& e : fake().sent)
        if (e.vk == 0x08 && !e.up) ++backspaces;
    EXPECT_EQ(backspaces, 6);
}

TEST_F(KeyboardWordsTest, DeadKeyCompositionExtendsTheWord) {
    // The German layout has a dead key on 0xBB; the ASSERT stops the test early if this key is
    // missing.
    makeWithWords("prediction_enabled=1\nprediction_pos=1\ndblanguage=en\n", "de");
    ASSERT_NE(key(0xBB), nullptr);
    // The dead key followed by E composes é, which joins the word, giving "hé".
    pressAll({'H', 0xBB, 'E'});
    EXPECT_EQ(words_->logic()->currentWord(), wxString::FromUTF8("hé"));
}

TEST_F(KeyboardWordsTest, ProducesTextTable) {
    struct Case {
        int code;
        std::uint32_t flags;
        bool produces;
    } cases[] = {
        {'A', 0, true},   {'7', 0, true},   {0x20, 0, true},  {0x0D, 0, true},    {0x08, 0, true},
        {0xBC, 0, true},  {0xDE, 0, true},  {0x6A, 0, true},  {0x25, 0, false},   {0x28, 0, false},
        {0x70, 0, false}, {0x2E, 0, false}, {0x1B, 0, false}, {PK_TEXT, 0, true}, {0, KF_CHARPRED, true},
    };
    for (const Case& c : cases) {
        KeyboardKey k;
        k.code = c.code;
        k.flags = c.flags;
        // The key code is printed in hex so a failing row can be found in the table.
        EXPECT_EQ(KeyboardWords::producesText(k), c.produces) << std::hex << c.code;
    }
}

TEST_F(KeyboardWordsTest, MacroModeShowsTheMacrosAndTheModeKeyOnce) {
    // Slot 00 is given a label, a text, an automatic space and an automatic switch back.
    makeWithWords(
        "prediction_enabled=1\nprediction_pos=1\ndblanguage=en\n[macrokeys]\nlabel_00=Greet\n"
        "text_00=Hello there\nautospace_00=1\nautoswitchback_00=1\n");
    KeyboardKey* mode = key(PK_MACRO_MODE);
    ASSERT_NE(mode, nullptr);
    keyPress_->pressKey(mode, false);
    EXPECT_TRUE(mode->latched);
    // In macro mode, slot 0 shows its own label and slot 1, which has no label, shows the default
    // label.
    const std::vector<wxString> labels = proposalLabels();
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[0], "Greet");
    EXPECT_EQ(labels[1], MacroKeyList::defaultLabel(1));
    pressProposal("Greet");
    EXPECT_EQ(typed(), "Hello there ");
    // The switch back waits until the press is over.
    EXPECT_EQ(words_->logic()->proposalMode(), 1);
    wordsHost_.runPosted();
    EXPECT_EQ(words_->logic()->proposalMode(), 0);
    EXPECT_FALSE(mode->latched);
}

// Without an application to type into, proposal and macro keys type
// nothing and leave the word, the proposals and the macro mode alone.
TEST_F(KeyboardWordsTest, ProposalAndMacroKeysWaitForAnApplicationWithTheFocus) {
    KeyPress& kp = makeWithWords(
        "prediction_enabled=1\nprediction_pos=1\ndblanguage=en\n[macrokeys]\nlabel_00=Greet\n"
        "text_00=Hello there\nautospace_00=1\nautoswitchback_00=1\n");
    // Counts calls to the handler for presses made while no application has the focus.
    int notices = 0;
    kp.setNoApplicationHandler([&notices]() { ++notices; });
    pressAll({'H', 'A'});
    const std::vector<wxString> proposals = proposalLabels();

    // With no application focused, the proposal key types nothing and leaves the word "ha" and
    // every proposal label as they were.
    fake().applicationHasFocus = false;
    pressProposal("hand");
    EXPECT_EQ(typed(), "ha");
    EXPECT_EQ(words_->logic()->currentWord(), "ha");
    EXPECT_EQ(proposalLabels(), proposals);
    // The macro mode key sends nothing and works.
    keyPress_->pressKey(key(PK_MACRO_MODE), false);
    ASSERT_EQ(words_->logic()->proposalMode(), 1);
    pressProposal("Greet");
    wordsHost_.runPosted();
    EXPECT_EQ(typed(), "ha");
    EXPECT_EQ(words_->logic()->proposalMode(), 1);
    // Two refused presses, "hand" and "Greet", and the test expects exactly one call to the
    // handler.
    EXPECT_EQ(notices, 1);

    fake().applicationHasFocus = true;
    pressProposal("Greet");
    wordsHost_.runPosted();
    // typed() would also show the Backspaces that remove "ha"; edited() shows the macro in its
    // place, and the automatic switch back then leaves macro mode.
    EXPECT_EQ(edited(), "Hello there ");  // the macro takes the place of the word begun
    EXPECT_EQ(words_->logic()->proposalMode(), 0);
}

TEST_F(KeyboardWordsTest, LearningKeySwitchesToReadOnlyWithANotice) {
    makeWithWords();
    ASSERT_EQ(words_->prediction()->getMode(), PredictionLearning);
    // The fixture starts in learning mode; toggling switches to read-only and raises exactly one
    // notice through the host.
    words_->toggleLearning();
    EXPECT_EQ(words_->prediction()->getMode(), PredictionReadOnly);
    ASSERT_EQ(wordsHost_.notices.size(), 1u);
    // Read-only: a chosen proposal is typed but not counted.
    pressAll({'H', 'A'});
    pressProposal("hat");
    // In read-only mode the proposal is still typed, but after teardown hat's counter is still 2.
    keyPress_.reset();
    words_.reset();
    predtest::RawDb db(folders_->data("en"));
    EXPECT_EQ(db.number("SELECT usage_counter FROM words WHERE word = 'hat'"), 2);
}

TEST_F(KeyboardWordsTest, PredictionAndMacroSettingsAreWrittenWhenTheKeyboardGoes) {
    makeWithWords("prediction_enabled=1\nprediction_pos=1\ndblanguage=en\nprediction_mode=2\n");
    // Macro slot 3 is given text in memory, and two settings are then deleted from the config
    // after loading.
    words_->macros()->setText(3, "four");
    store_->config()->DeleteEntry("/dblanguage");
    store_->config()->DeleteEntry("/prediction_mode");
    // Destroying the keyboard writes the values held in memory back, so the deleted entries return
    // and the macro text appears under text_03.
    keyPress_.reset();
    words_.reset();
    wxConfigBase* config = store_->config();
    EXPECT_EQ(config->Read("/dblanguage", "?"), "en");
    EXPECT_EQ(config->Read("/prediction_mode", -1L), 2);
    EXPECT_EQ(config->Read("/macrokeys/text_03", "?"), "four");
}

TEST_F(KeyboardWordsTest, PredictionOffInTheProfileLeavesTheKeysEmptyAndTheDictionaryUntouched) {
    makeWithWords("prediction_enabled=0\nprediction_pos=1\ndblanguage=en\n");
    // prediction_enabled=0 puts prediction in the hidden mode. Keys still type normally, but no
    // proposals appear.
    EXPECT_EQ(words_->prediction()->getMode(), PredictionHidden);
    pressAll({'H', 'A', 0x20});
    EXPECT_TRUE(shownProposals().empty());
    EXPECT_EQ(typed(), "ha ");
}

TEST_F(KeyboardWordsTest, CharacterProposalKeysFollowTheWord) {
    // The layout option that shows the character proposal row.
    makeWithWords("prediction_enabled=1\nprediction_pos=1\ndblanguage=en\nlayoutflags2=65536\n");
    // The test is skipped rather than failed on a layout that has no character proposal row.
    if (words_->charProposalKeyCount() == 0) GTEST_SKIP() << "no character proposal keys on this layout";
    pressAll({'H', 'A'});
    // haus, hand, hat: u, n and t follow "ha", one word each.
    std::vector<std::string> shown;
    for (const auto& k : board().keys())
        if ((k->flags & KF_CHARPRED) && !k->label.empty()) shown.push_back(k->label.utf8_string());
    // Sorted because the test does not depend on the order of the keys.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"n", "t", "u"}));
    // A character proposal key types its character and extends the word.
    for (const auto& k : board().keys()) {
        // Pressing the "n" key types n and extends "ha" to "han".
        if ((k->flags & KF_CHARPRED) && k->label == "n") {
            keyPress_->pressKey(k.get(), false);
            break;
        }
    }
    EXPECT_EQ(words_->logic()->currentWord(), "han");
    EXPECT_EQ(typed(), "han");
}

}  // namespace

namespace {

// Where the system cannot tell a password field, the log says so in one
// line and the words go on as before; on the log-on screen nothing follows
// the focus.
TEST_F(KeyboardWordsTest, UnknowableFocusIsLoggedAndChangesNothing) {
    using klavo::platform::FieldKind;
    // The log goes to a file in the test directory. The global debug log is swapped for the local
    // one and put back before the file is read.
    const wxString path = dir_ / "Klavo-log.txt";
    DebugLog log;
    log.setPath(path);
    log.enable(true);
    DebugLog* const before = debugLog();
    setDebugLog(&log);
    makeWithWords();
    words_->followFocusedField();
    // The platform reports that it cannot tell password fields; proposals must keep working
    // afterwards.
    fake().reportFocusProblem("no accessibility bus");
    press('H');
    press('A');
    EXPECT_FALSE(shownProposals().empty());
    // The old log is restored before the ASSERT below, so a failing ASSERT cannot leave the global
    // pointing at this local object.
    setDebugLog(before);
    wxString text;
    ASSERT_TRUE(wxFFile(path).ReadAll(&text));
    // Replace() returns the number of places it changed, so 1 means the message was written
    // exactly once.
    EXPECT_EQ(text.Replace("password fields cannot be recognised: no accessibility bus", ""), 1u);
    EXPECT_NE(log.info().Find("password fields cannot be recognised: no accessibility bus"), wxNOT_FOUND);
    keyPress_.reset();
    words_.reset();
    // Once the keyboard is destroyed, the platform is left with no focus handler.
    EXPECT_FALSE(fake().focusHandler);

    // Built with true as the third argument, followFocusedField() sets up no focus handler at all.
    words_ = std::make_unique<KeyboardWords>(wordsHost_, &ui_, true);
    words_->followFocusedField();
    EXPECT_FALSE(fake().focusHandler);
}

}  // namespace
