/*
 * Table-driven tests of parseCommandLine, which takes the full argument vector with the program
 * path first. The switches -restart, -debug and -crash are recognized only as the first argument
 * after the path and must match case exactly, while x= and y= positions may appear anywhere. hasX
 * and hasY record whether a valid number was found, and -install-update counts only directly after
 * a leading -restart.
 */
#include <gtest/gtest.h>

#include "core/app/command_line.h"

// An expected x or y of -1 means "no position", and the test derives hasX/hasY from that, so -1
// cannot be tested as a real coordinate.
struct ArgsCase {
    std::vector<const char*> args;
    bool restart, debug, crash;
    long x, y;
};

class CommandLineTable : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(CommandLineTable, Parses) {
    const ArgsCase& c = GetParam();
    // Element 0 stands for the program path and is never parsed as an option.
    std::vector<wxString> args{"/usr/bin/klavo"};
    for (const char* a : c.args) args.push_back(a);
    CommandLine cl = parseCommandLine(args);
    EXPECT_EQ(cl.restart, c.restart);
    EXPECT_EQ(cl.debug, c.debug);
    EXPECT_EQ(cl.crash, c.crash);
    EXPECT_EQ(cl.x, c.x);
    EXPECT_EQ(cl.y, c.y);
    EXPECT_EQ(cl.hasX, c.x != -1);
    EXPECT_EQ(cl.hasY, c.y != -1);
}

// The last rows show that negative values are accepted, while an empty value, text, and "1e3" all
// leave the coordinate unset.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineTable,
                         ::testing::Values(ArgsCase{{}, false, false, false, -1, -1},
                                           ArgsCase{{"-restart"}, true, false, false, -1, -1},
                                           ArgsCase{{"-debug"}, false, true, false, -1, -1},
                                           ArgsCase{{"-crash"}, false, false, true, -1, -1},
                                           // switches count only as the first argument
                                           ArgsCase{{"x=5", "-debug"}, false, false, false, 5, -1},
                                           ArgsCase{{"a", "b", "-debug"}, false, false, false, -1, -1},
                                           ArgsCase{{"-Restart"}, false, false, false, -1, -1},
                                           // positions anywhere after the program path
                                           ArgsCase{
                                               {"-restart", "y=300", "x=100"}, true, false, false, 100, 300},
                                           ArgsCase{{"x=-20"}, false, false, false, -20, -1},
                                           ArgsCase{{"x=", "y=abc", "x=1e3"}, false, false, false, -1, -1}));

TEST(CommandLineTest, InstallUpdateOnlyRightAfterRestart) {
    struct Case {
        std::vector<const char*> args;
        bool install;
    } cases[] = {
        {{"-restart", "-install-update"}, true},
        {{"-restart", "-install-update", "x=3"}, true},
        {{"-install-update"}, false},
        {{"-debug", "-install-update"}, false},
        {{"-restart", "x=3", "-install-update"}, false},
        {{"-restart"}, false},
    };
    for (const Case& c : cases) {
        std::vector<wxString> args{"/usr/bin/klavo"};
        for (const char* a : c.args) args.push_back(a);
        // The argument count in the failure message helps identify which case failed.
        EXPECT_EQ(parseCommandLine(args).installUpdate, c.install) << args.size();
    }
}
