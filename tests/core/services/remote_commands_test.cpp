// Remote commands: the plain commands and their exact spelling, the
// prefixed commands with their arguments, the click-delay steps, commands
// that need a keyboard, and the drop of a command that arrives while
// another one runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/services/remote_commands.h"

namespace {

// Writes every call as one line, e.g. "resetWord 0" or "geometry 0 300 1024 468".
class RecordingTarget : public CommandTarget {
public:
    std::vector<std::string> calls;
    bool keyboard = true;
    int sx = 0, sy = 0, sw = 1024, sh = 768;
    // Runs inside hideKeyboard(), as a nested event loop would.
    std::function<void()> duringHide;

    void hideKeyboard() override {
        calls.push_back("hide");
        if (duringHide) duringHide();
    }
    void showKeyboard() override { calls.push_back("show"); }
    void showSettings() override { calls.push_back("settings"); }
    void resetWord(bool capital) override { calls.push_back("resetWord " + std::to_string(capital)); }
    void endWord(bool capital) override { calls.push_back("endWord " + std::to_string(capital)); }
    void backspaceInWord() override { calls.push_back("backspace"); }
    void closeKeyboard() override { calls.push_back("close"); }
    bool keyboardExists() const override { return keyboard; }
    void screenRect(int& x, int& y, int& w, int& h) const override {
        x = sx;
        y = sy;
        w = sw;
        h = sh;
    }
    void setKeyboardGeometry(int x, int y, int w, int h) override {
        calls.push_back("geometry " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) +
                        " " + std::to_string(h));
    }
    void setDictionaryLanguage(const wxString& code) override {
        calls.push_back("language " + code.ToStdString());
    }
    void setClickDelay(int ms) override { calls.push_back("clickDelay " + std::to_string(ms)); }
};

struct CommandCase {
    const char* command;
    std::vector<std::string> calls;  // empty: the command is ignored
};

class CommandTable : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandTable, RunsExactlyTheseCalls) {
    const CommandCase& c = GetParam();
    RecordingTarget t;
    EXPECT_EQ(processCommand(t, wxString::FromUTF8(c.command)), !c.calls.empty());
    EXPECT_EQ(t.calls, c.calls);
    EXPECT_FALSE(commandRunning());
}

INSTANTIATE_TEST_SUITE_P(
    PlainCommands, CommandTable,
    ::testing::Values(CommandCase{"hide", {"hide"}},
                      // "show" also forgets the word, as "wp_reset" does
                      CommandCase{"show", {"show", "resetWord 0"}}, CommandCase{"showsettings", {"settings"}},
                      CommandCase{"wp_reset", {"resetWord 0"}}, CommandCase{"wp_wordend", {"endWord 1"}},
                      CommandCase{"backspace", {"backspace"}}, CommandCase{"quit", {"close"}},
                      // exact comparison: case, blanks and extra text matter
                      CommandCase{"HIDE", {}}, CommandCase{"Show", {}}, CommandCase{"QUIT", {}},
                      CommandCase{"hide ", {}}, CommandCase{" show", {}}, CommandCase{"showsettingsx", {}},
                      CommandCase{"", {}}, CommandCase{"unknown", {}}));

INSTANTIATE_TEST_SUITE_P(
    PrefixedCommands, CommandTable,
    ::testing::Values(
        // the area below height n of a 1024 x 768 screen
        CommandCase{"y=300", {"geometry 0 300 1024 468"}}, CommandCase{"y=0", {"geometry 0 0 1024 768"}},
        // an argument that is no whole decimal number counts as 0
        CommandCase{"y=abc", {"geometry 0 0 1024 768"}}, CommandCase{"y=", {"geometry 0 0 1024 768"}},
        CommandCase{"y=12abc", {"geometry 0 0 1024 768"}},
        CommandCase{"y=99999999999999999999999", {"geometry 0 0 1024 768"}},
        // heights outside the screen are brought inside it
        CommandCase{"y=-40", {"geometry 0 0 1024 768"}}, CommandCase{"y=5000", {"geometry 0 767 1024 1"}},
        // the click delay takes the first step that is at least n
        CommandCase{"cd=120", {"clickDelay 250"}}, CommandCase{"cd=0", {"clickDelay 0"}},
        CommandCase{"cd=1", {"clickDelay 100"}}, CommandCase{"cd=100", {"clickDelay 100"}},
        CommandCase{"cd=501", {"clickDelay 750"}}, CommandCase{"cd=2999", {"clickDelay 3000"}},
        CommandCase{"cd=3000", {"clickDelay 3000"}}, CommandCase{"cd=x", {"clickDelay 0"}},
        CommandCase{"cd=-7", {"clickDelay 0"}},
        // above the last step nothing changes
        CommandCase{"cd=3001", {}}, CommandCase{"cd=5000", {}}, CommandCase{"wpl=de", {"language de"}},
        CommandCase{"wpl=sl", {"language sl"}},
        // a code becomes part of a dictionary file name: two small letters only
        CommandCase{"wpl=DE", {}}, CommandCase{"wpl=../x", {}}, CommandCase{"wpl=deu", {}},
        CommandCase{"wpl=", {}}, CommandCase{"wpl=d/", {}},
        // prefixes are case-sensitive too
        CommandCase{"Y=300", {}}, CommandCase{"CD=120", {}}, CommandCase{"WPL=de", {}}));

TEST(RemoteCommands, PlaceBelowUsesTheScreensOriginAndSize) {
    RecordingTarget t;
    t.sx = 100;
    t.sy = 50;
    t.sw = 1920;
    t.sh = 1080;
    ASSERT_TRUE(processCommand(t, "y=80"));
    EXPECT_EQ(t.calls, std::vector<std::string>{"geometry 100 130 1920 1000"});
}

TEST(RemoteCommands, PrefixedCommandsNeedAKeyboard) {
    for (const char* command : {"y=300", "wpl=de", "cd=120"}) {
        RecordingTarget t;
        t.keyboard = false;
        EXPECT_FALSE(processCommand(t, command)) << command;
        EXPECT_TRUE(t.calls.empty()) << command;
    }
    // plain commands do not ask
    RecordingTarget t;
    t.keyboard = false;
    EXPECT_TRUE(processCommand(t, "hide"));
    EXPECT_EQ(t.calls, std::vector<std::string>{"hide"});
}

TEST(RemoteCommands, ACommandArrivingWhileAnotherRunsIsDropped) {
    RecordingTarget t;
    bool nestedRan = true;
    bool runningInside = false;
    t.duringHide = [&] {
        runningInside = commandRunning();
        nestedRan = processCommand(t, "show");
    };
    EXPECT_TRUE(processCommand(t, "hide"));
    EXPECT_TRUE(runningInside);
    EXPECT_FALSE(nestedRan);
    EXPECT_EQ(t.calls, std::vector<std::string>{"hide"});
    // the flag is clear again: the next command runs
    EXPECT_FALSE(commandRunning());
    t.duringHide = nullptr;
    EXPECT_TRUE(processCommand(t, "quit"));
    EXPECT_EQ(t.calls.back(), "close");
}

TEST(RemoteCommands, ClickDelayStepsCoverTheirWholeRange) {
    const long steps[] = {0, 100, 250, 500, 750, 1000, 2000, 3000};
    long previous = -1;
    for (long step : steps) {
        // every n between two steps goes to the upper one
        EXPECT_EQ(clickDelayStepFor(previous + 1), step);
        EXPECT_EQ(clickDelayStepFor(step), step);
        previous = step;
    }
    EXPECT_EQ(clickDelayStepFor(3001), -1);
    EXPECT_EQ(clickDelayStepFor(-100), 0);
}

}  // namespace
