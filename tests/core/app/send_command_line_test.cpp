// "--send COMMAND" on the command line: only as the first argument, with
// exactly one command, which is taken as it is.
#include <gtest/gtest.h>

#include "core/app/command_line.h"

namespace {

struct SendCase {
    std::vector<const char*> args;
    bool send, valid;
    const char* text;
};

class SendCommandLine : public ::testing::TestWithParam<SendCase> {};

TEST_P(SendCommandLine, Parses) {
    const SendCase& c = GetParam();
    std::vector<wxString> args{"/usr/bin/klavo"};
    for (const char* a : c.args) args.push_back(wxString::FromUTF8(a));
    const CommandLine cl = parseCommandLine(args);
    EXPECT_EQ(cl.send, c.send);
    EXPECT_EQ(cl.sendValid, c.valid);
    EXPECT_EQ(cl.sendText, wxString::FromUTF8(c.text));
    // a command is never read as a window position
    EXPECT_FALSE(c.send && (cl.hasX || cl.hasY));
}

INSTANTIATE_TEST_SUITE_P(Table, SendCommandLine,
                         ::testing::Values(SendCase{{"--send", "show"}, true, true, "show"},
                                           SendCase{{"--send", "y=300"}, true, true, "y=300"},
                                           SendCase{{"--send", "x=5 y=6"}, true, true, "x=5 y=6"},
                                           SendCase{{"--send", ""}, true, true, ""},
                                           SendCase{{"--send", "wpl=sl"}, true, true, "wpl=sl"},
                                           // a command is one argument
                                           SendCase{{"--send"}, true, false, ""},
                                           SendCase{{"--send", "show", "hide"}, true, false, "show"},
                                           // only as the first argument, spelled exactly
                                           SendCase{{"-debug", "--send", "show"}, false, false, ""},
                                           SendCase{{"--Send", "show"}, false, false, ""},
                                           SendCase{{"-send", "show"}, false, false, ""}));

}  // namespace
