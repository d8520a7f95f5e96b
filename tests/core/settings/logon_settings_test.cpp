// The Misc page's log-on screen switch: how the greeter's file is read, how
// the helper edits it, and what the switch does and answers.
#include "core/settings/logon_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/fake/fake_platform.h"
#include "platform/platform.h"
#include "support/scoped_texts.h"
#include "support/temp_dir.h"

namespace {

klavo::platform::FakePlatform& fake() {
    return dynamic_cast<klavo::platform::FakePlatform&>(klavo::platform::get());
}

// The helper script from the source tree; the helper tests run it as a real process.
const std::string kHelper = std::string(KLAVO_SOURCE_DIR) + "/tools/klavo-greeter-keyboard";

// ---- reading the greeter's file --------------------------------------------------------

struct ReadCase {
    const char* text;
    const char* command;
};

class GreeterCommandTest : public ::testing::TestWithParam<ReadCase> {};

// Expected reader rules: key and value trimmed of spaces and a trailing CR; commented lines and
// keys that only begin with "keyboard" ignored; entries outside a [greeter] section, including
// those before any section, ignored; the last entry wins even across repeated sections, so a later
// empty value gives "".
TEST_P(GreeterCommandTest, LastKeyboardEntryOfTheGreeterSection) {
    EXPECT_EQ(greeterKeyboardCommand(wxString::FromUTF8(GetParam().text)), GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GreeterCommandTest,
    ::testing::Values(ReadCase{"", ""}, ReadCase{"[greeter]\nkeyboard=/usr/bin/klavo\n", "/usr/bin/klavo"},
                      ReadCase{"[greeter]\n  keyboard = onboard --xid \r\n", "onboard --xid"},
                      ReadCase{"[greeter]\n#keyboard=/usr/bin/klavo\n", ""},
                      ReadCase{"[greeter]\nkeyboard-position=50%,center -0;50% 25%\n", ""},
                      ReadCase{"[other]\nkeyboard=/usr/bin/klavo\n", ""},
                      ReadCase{"keyboard=/usr/bin/klavo\n[greeter]\n", ""},
                      ReadCase{"[greeter]\nkeyboard=a\n[x]\n[greeter]\nkeyboard=b\n", "b"},
                      ReadCase{"[greeter]\nkeyboard=a\nkeyboard=\n", ""}));

TEST(GreeterCommand, StartsTheProgramWhenItsFirstWordIsTheProgramPath) {
    // The command's first word must equal the program path exactly: a bare name, a longer path or
    // another first word gives false, and so do two empty strings.
    EXPECT_TRUE(commandStartsProgram("/usr/bin/klavo", "/usr/bin/klavo"));
    EXPECT_TRUE(commandStartsProgram("/usr/bin/klavo -debug", "/usr/bin/klavo"));
    EXPECT_FALSE(commandStartsProgram("klavo", "/usr/bin/klavo"));
    EXPECT_FALSE(commandStartsProgram("/usr/bin/klavo2", "/usr/bin/klavo"));
    EXPECT_FALSE(commandStartsProgram("onboard /usr/bin/klavo", "/usr/bin/klavo"));
    EXPECT_FALSE(commandStartsProgram("", ""));
}

// ---- the helper's editing rules --------------------------------------------------------

struct EditCase {
    const char* name;
    const char* before;  // null: no file
    const char* mode;
    const char* after;  // with PROGRAM for the program's path; null: no file
};

class GreeterHelperTest : public ::testing::TestWithParam<EditCase> {
protected:
    // An executable file at the program path, because the helper refuses paths that name no such
    // file; the conf path is left unwritten for cases that start without a file.
    void SetUp() override {
        program_ = (dir_ / "bin/klavo").ToStdString();
        dir_.mkdir("bin");
        ASSERT_TRUE(writeFile(program_, "#!/bin/sh\n"));
        ASSERT_EQ(chmod(program_.c_str(), 0755), 0);
        conf_ = (dir_ / "lightdm-gtk-greeter.conf").ToStdString();
    }
    // Runs the helper as the page's pkexec would, on the test's file.
    int runHelper(const std::string& mode, const std::string& program) {
        const std::string command =
            "KLAVO_GREETER_CONF='" + conf_ + "' '" + kHelper + "' " + mode + " '" + program + "' 2>/dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string withProgram(std::string text) const {
        // Replaces every "PROGRAM", whose length is 7, with the program's path.
        for (std::size_t at; (at = text.find("PROGRAM")) != std::string::npos;) text.replace(at, 7, program_);
        return text;
    }
    TempDir dir_;
    std::string program_, conf_;
};

TEST_P(GreeterHelperTest, EditsOnlyTheKeyboardEntryOfTheGreeterSection) {
    const EditCase& c = GetParam();
    if (c.before) ASSERT_TRUE(writeFile(conf_, withProgram(c.before)));
    ASSERT_EQ(runHelper(c.mode, program_), 0);
    // A null "after" means the file must not exist: "off" on a missing file creates none.
    if (!c.after) {
        EXPECT_FALSE(wxFileExists(conf_));
        return;
    }
    const std::string after = readFile(conf_);
    EXPECT_EQ(after, withProgram(c.after));
    // What the program reads agrees with what the helper wrote.
    EXPECT_EQ(commandStartsProgram(greeterKeyboardCommand(wxString::FromUTF8(after)), program_),
              std::string(c.mode) == "on");
    // Nothing is left beside the file.
    wxArrayString files;
    // Only the conf file matches the pattern, so no temporary or backup copy is left behind.
    EXPECT_EQ(wxDir::GetAllFiles(dir_.path(), &files, "lightdm-gtk-greeter.conf*"), 1u);
}

// Expected helper edits: "on" appends a [greeter] section after a blank line if none exists, puts
// the entry first in the section, replaces another program's entry as "keyboard=path" and leaves
// other sections and comments alone; "off" empties only an entry naming exactly this program, so a
// longer path stays; a second "on" changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, GreeterHelperTest,
    ::testing::Values(
        EditCase{"NoFile", nullptr, "on", "[greeter]\nkeyboard=PROGRAM\n"},
        EditCase{"NoFileOff", nullptr, "off", nullptr},
        EditCase{"NoSection", "# theme\n[other]\nx=1\n", "on",
                 "# theme\n[other]\nx=1\n\n[greeter]\nkeyboard=PROGRAM\n"},
        EditCase{"SectionWithoutEntry", "[greeter]\n#keyboard=\ntheme-name=Adwaita\n[x]\ny=2\n", "on",
                 "[greeter]\nkeyboard=PROGRAM\n#keyboard=\ntheme-name=Adwaita\n[x]\ny=2\n"},
        EditCase{"OtherKeyboardReplaced",
                 "[greeter]\n# comment\nkeyboard = onboard\nkeyboard-position=50%,center\n", "on",
                 "[greeter]\n# comment\nkeyboard=PROGRAM\nkeyboard-position=50%,center\n"},
        EditCase{"EntryOfAnotherSectionKept", "[other]\nkeyboard=onboard\n[greeter]\nkeyboard=\n", "on",
                 "[other]\nkeyboard=onboard\n[greeter]\nkeyboard=PROGRAM\n"},
        EditCase{"OffEmptiesOurEntry", "# c\n[greeter]\nkeyboard=PROGRAM\nfont-name=Sans 11\n", "off",
                 "# c\n[greeter]\nkeyboard=\nfont-name=Sans 11\n"},
        EditCase{"OffLeavesAnotherKeyboard", "[greeter]\nkeyboard=onboard\n", "off",
                 "[greeter]\nkeyboard=onboard\n"},
        EditCase{"OffLeavesALongerPath", "[greeter]\nkeyboard=PROGRAM2\n", "off",
                 "[greeter]\nkeyboard=PROGRAM2\n"},
        EditCase{"OnTwice", "[greeter]\nkeyboard=PROGRAM\n", "on", "[greeter]\nkeyboard=PROGRAM\n"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// A relative name, a missing file, a directory, a path with an argument and a path with a newline
// each give exit status 2, as does the unknown mode "toggle"; the file keeps its bytes.
TEST_F(GreeterHelperTest, RefusesBadArgumentsAndChangesNothing) {
    ASSERT_TRUE(writeFile(conf_, "[greeter]\nkeyboard=onboard\n"));
    for (const std::string& program :
         {std::string("klavo"), std::string("/nonexistent/klavo"), dir_.path().ToStdString() + "bin",
          program_ + " -x", std::string("/bin/sh\nkeyboard=/tmp/x")})
        EXPECT_EQ(runHelper("on", program), 2) << program;
    EXPECT_EQ(runHelper("toggle", program_), 2);
    EXPECT_EQ(readFile(conf_), "[greeter]\nkeyboard=onboard\n");
}

TEST_F(GreeterHelperTest, KeepsTheFilesMode) {
    ASSERT_TRUE(writeFile(conf_, "[greeter]\n"));
    ASSERT_EQ(chmod(conf_.c_str(), 0640), 0);
    ASSERT_EQ(runHelper("on", program_), 0);
    struct stat st;
    ASSERT_EQ(stat(conf_.c_str(), &st), 0);
    // Only the permission bits are compared; 0640 must survive the edit.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// ---- the switch ------------------------------------------------------------------------

class LogonSwitchTest : public ::testing::Test {
protected:
    // Status 0 means the helper succeeded; the fake helper sits beside the program, where the
    // switch looks for it, and the greeter file is not written until a test calls greeterNames.
    void SetUp() override {
        fake().clearRecords();
        fake().runAndWaitResult = 0;
        fake().greeterPresent = true;
        program_ = dir_ / "klavo";
        helper_ = dir_ / "klavo-greeter-keyboard";
        for (const wxString& file : {program_, helper_}) {
            ASSERT_TRUE(writeFile(file, "#!/bin/sh\n"));
            ASSERT_EQ(chmod(file.c_str(), 0755), 0);
        }
        fake().greeterConfig = (dir_ / "greeter.conf").ToStdString();
    }
    // The fake is shared, so its greeter file path goes back to the fixed path after each test.
    void TearDown() override { fake().greeterConfig = "/tmp/klavo-fake-greeter.conf"; }
    void greeterNames(const wxString& command) {
        ASSERT_TRUE(
            writeFile(dir_ / "greeter.conf", ("[greeter]\nkeyboard=" + command + "\n").ToStdString()));
    }
    ScopedTexts texts_{"en"};
    TempDir dir_;
    wxString program_, helper_;
};

TEST_F(LogonSwitchTest, ShownWhereTheGreeterIsInstalledButNotOnTheLogonScreen) {
    // The argument tells whether the program runs on the log-on screen; the switch is hidden there
    // and wherever no greeter is present.
    EXPECT_TRUE(LogonKeyboardSwitch::shown(false));
    EXPECT_FALSE(LogonKeyboardSwitch::shown(true));
    fake().greeterPresent = false;
    EXPECT_FALSE(LogonKeyboardSwitch::shown(false));
}

TEST_F(LogonSwitchTest, ReadsTheGreeterFileEachTime) {
    // No file reads as off; the file is read again on each isOn call, and "program -debug" counts
    // as on because its first word is the program.
    LogonKeyboardSwitch sw(program_);
    EXPECT_FALSE(sw.isOn());  // no file
    greeterNames(program_ + " -debug");
    EXPECT_TRUE(sw.isOn());
    greeterNames("onboard");
    EXPECT_FALSE(sw.isOn());
}

TEST_F(LogonSwitchTest, RunsTheHelperThroughPkexecWithoutAShell) {
    LogonKeyboardSwitch sw(program_);
    // The fake runs nothing, so the file is written as the helper would leave it; set reads it
    // back after the helper returns.
    greeterNames(program_);  // as the helper would have written it
    int waits = 0;
    // The wait callback runs once per run, and a null callback is accepted below.
    EXPECT_EQ(sw.set(true, [&] { ++waits; }), LogonSwitchResult::Done);
    EXPECT_EQ(waits, 1);
    ASSERT_EQ(fake().ran.size(), 1u);
    EXPECT_EQ(fake().ran[0].first, "pkexec");
    const std::vector<std::string> args{helper_.ToStdString(), "on", program_.ToStdString()};
    // pkexec gets the helper, the mode and the program as separate arguments, with no shell
    // command line.
    EXPECT_EQ(fake().ran[0].second, args);
    // An empty entry, so reading back after "off" agrees.
    greeterNames("");
    EXPECT_EQ(sw.set(false, nullptr), LogonSwitchResult::Done);
    EXPECT_EQ(fake().ran[1].second[1], "off");
}

TEST_F(LogonSwitchTest, WhatEachAnswerMeans) {
    struct Case {
        int status;
        bool fileChanged;
        LogonSwitchResult result;
        const char* messageStart;
    };
    // Status 0 counts only if the file then names the program; 126 and 127 are Refused,
    // kProgramNotStarted is NoPkexec, and other codes, a killed helper or an unchanged file are
    // Failed. Done expects an empty prefix, which any message starts with.
    const Case cases[] = {
        {0, true, LogonSwitchResult::Done, ""},
        {126, false, LogonSwitchResult::Refused, "The log-on screen was not changed: changing it needs"},
        {127, false, LogonSwitchResult::Refused, "The log-on screen was not changed: changing it needs"},
        {klavo::platform::Processes::kProgramNotStarted, false, LogonSwitchResult::NoPkexec,
         "The log-on screen was not changed: the program that asks"},
        {1, false, LogonSwitchResult::Failed, "The log-on screen could not be changed."},
        {klavo::platform::Processes::kProgramKilled, false, LogonSwitchResult::Failed,
         "The log-on screen could not be changed."},
        // The helper said yes but the file does not name us.
        {0, false, LogonSwitchResult::Failed, "The log-on screen could not be changed."},
    };
    for (const Case& c : cases) {
        greeterNames(c.fileChanged ? program_ : wxString("onboard"));
        fake().runAndWaitResult = c.status;
        const LogonSwitchResult result = LogonKeyboardSwitch(program_).set(true, nullptr);
        EXPECT_EQ(result, c.result) << c.status;
        EXPECT_TRUE(logonSwitchMessage(result).StartsWith(c.messageStart)) << logonSwitchMessage(result);
    }
}

TEST_F(LogonSwitchTest, WithoutTheHelperNothingRuns) {
    wxRemoveFile(helper_);
    // Without the helper, set answers Failed before pkexec is asked to run anything.
    EXPECT_EQ(LogonKeyboardSwitch(program_).set(true, nullptr), LogonSwitchResult::Failed);
    EXPECT_TRUE(fake().ran.empty());
}

TEST(GreeterHelperPath, BesideTheProgramOrInLibexec) {
    TempDir t;
    const wxString bin = t.mkdir("usr/bin"), libexec = t.mkdir("usr/libexec/klavo");
    // No helper in either place gives an empty path; one in libexec/klavo is found; one beside the
    // program is preferred over it.
    EXPECT_EQ(greeterHelperPath(bin + "klavo"), "");
    ASSERT_TRUE(writeFile(libexec + "klavo-greeter-keyboard", "#!/bin/sh\n"));
    ASSERT_EQ(chmod((libexec + "klavo-greeter-keyboard").c_str(), 0755), 0);
    EXPECT_EQ(greeterHelperPath(bin + "klavo"), libexec + "klavo-greeter-keyboard");
    ASSERT_TRUE(writeFile(bin + "klavo-greeter-keyboard", "#!/bin/sh\n"));
    ASSERT_EQ(chmod((bin + "klavo-greeter-keyboard").c_str(), 0755), 0);
    EXPECT_EQ(greeterHelperPath(bin + "klavo"), bin + "klavo-greeter-keyboard");
}

}  // namespace
