// Typing into a password field: the keys are typed as always, but nothing
// is learned, proposed or kept as context while the prediction skips
// password fields; leaving the field starts afresh.
#include <gtest/gtest.h>

#include <string>

#include "core/prediction/word_logic_fakes.h"

namespace {

using namespace wordtest;

class PasswordFieldTest : public WordLogicTest {
protected:
    void SetUp() override {
        open("en", {{1, "house", 3, 100}, {2, "horse", 1, 50}}, {{1, 2, 1, 50}});
        kb.charShown = true;
        kb.charKeys = 3;
    }
    int wordCount(const std::string& word) {
        return db().number("SELECT count(*) FROM words WHERE word='" + word + "'");
    }
};

TEST_F(PasswordFieldTest, LearnedAndProposedOnlyOutsideSkippedPasswordFields) {
    const struct {
        bool secret;  // the focused field is a password field
        bool skip;    // the setting: skip password fields
        bool followed;
    } cases[] = {
        {false, true, true},
        {false, false, true},
        {true, true, false},
        {true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.secret ? "password field" : "ordinary field") +
                     (c.skip ? ", skipped" : ", not skipped"));
        logic->setFocusInPasswordField(false);
        logic->resetWord(false);
        kb.text.clear();
        prediction->setSkipPasswordFields(c.skip);
        logic->passwordFieldRuleChanged();
        logic->setFocusInPasswordField(c.secret);

        type("ho");
        EXPECT_EQ(!kb.proposals.empty(), c.followed);
        EXPECT_EQ(!kb.charKeysSet.empty(), c.followed);
        type("use zqxj zqxj ");
        // Every key reached the application, without a sentence capital or
        // anything else added.
        EXPECT_EQ(text(), "house zqxj zqxj ");
        EXPECT_EQ(wordCount("zqxj"), c.followed ? 1 : 0);
        // No pair was learned either: house -> zqxj.
        EXPECT_EQ(db().number("SELECT count(*) FROM links WHERE left_id=1 AND right_id<>2"),
                  c.followed ? 1 : 0);
        EXPECT_EQ(prediction->getPreviousWord(), c.followed ? "zqxj" : "");
        db().exec("DELETE FROM links WHERE right_id IN (SELECT id FROM words WHERE word='zqxj')");
        db().exec("DELETE FROM words WHERE word='zqxj'");
        db().exec("UPDATE words SET usage_counter=3 WHERE word='house'");
    }
}

TEST_F(PasswordFieldTest, NothingOfTheFieldIsKeptAfterLeavingIt) {
    // A word left open in the field before is not completed by the password.
    type("hou");
    logic->setFocusInPasswordField(true);
    EXPECT_EQ(current(), "");
    EXPECT_TRUE(kb.proposals.empty());
    type("se. ab");
    backspace();
    // Typed as is: no capital after the dot, and Backspace typed.
    EXPECT_EQ(text(), "house. a");
    EXPECT_FALSE(logic->capitalizeNext());
    EXPECT_EQ(current(), "");
    EXPECT_EQ(prediction->getPreviousWord(), "");

    // Back in an ordinary field: a fresh word, the proposals of the
    // dictionary, nothing of the password as context.
    logic->setFocusInPasswordField(false);
    EXPECT_EQ(current(), "");
    EXPECT_EQ(prediction->getPreviousWord(), "");
    type("ho");
    EXPECT_EQ(utf8(kb.proposals), (Words{"house", "horse"}));
    EXPECT_EQ(db().number("SELECT count(*) FROM words"), 2);
    EXPECT_EQ(db().number("SELECT usage_counter FROM words WHERE word='house'"), 3);
}

TEST_F(PasswordFieldTest, MacroKeysStillWorkButAreNoContext) {
    kb.macros = {"Regards"};
    MacroKeyList macros;
    MacroKey m = MacroKeyList::clearedRecord(0);
    m.label = "Sig";
    m.text = "Regards";
    m.autospace = true;
    ASSERT_EQ(macros.setRecord(0, m), MacroEditResult::Stored);
    kb.macroList = &macros;
    logic->setFocusInPasswordField(true);
    logic->setProposalMode(1);
    EXPECT_EQ(utf8(kb.proposals).front(), "Sig");
    logic->proposalKeyPressed("Sig", false, 0);
    EXPECT_EQ(text(), "Regards ");
    EXPECT_EQ(prediction->getPreviousWord(), "");
    // A word proposal pressed on its way from before the field changed
    // types nothing and learns nothing.
    logic->setProposalMode(0);
    logic->proposalKeyPressed("house", false, 0);
    EXPECT_EQ(text(), "Regards ");
    EXPECT_EQ(db().number("SELECT usage_counter FROM words WHERE word='house'"), 3);
}

}  // namespace
