// The operating-system block of the diagnostics text.
#include <gtest/gtest.h>
#include <wx/tokenzr.h>

#include <vector>

#include "core/app/os_report.h"

namespace {

TEST(OsReport, SixLinesInTheirOrderAndFormat) {
    SystemFacts f;
    f.family = 8;
    f.major = 6;
    f.minor = 1;
    f.description = wxString::FromUTF8("Debian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64");
    // A non-ASCII name checks that UTF-8 text reaches the report unchanged.
    f.userName = wxString::FromUTF8("Zoë Müller");
    // 1048576 bytes make one MB, so this is 1536.5 MB plus 5000 bytes; 5000 / 1048576 is about
    // 0.0048, which the two-decimal output rounds away to give 1536.50.
    f.freeMemoryBytes = 1048576.0 * 1536.5 + 5000;
    f.hostName = "desk";
    f.homeDir = "/home/zoe";
    // Every line has the form "Label: value", in this order, and the last one ends with a newline
    // too.
    EXPECT_EQ(osReport(f),
              wxString::FromUTF8("OsVersion: 8 6 1\n"
                                 "OsDescription: Debian GNU/Linux 12 (bookworm), Linux 6.1.0 x86_64\n"
                                 "UserName: Zoë Müller\n"
                                 "Free Memory: 1536.50 MB\n"
                                 "HostName: desk\n"
                                 "HomeDir: /home/zoe\n"));
}

TEST(OsReport, TheRunningSystemFillsEveryLine) {
    // Without facts, osReport asks the running system, which in these tests is the recording
    // platform.
    const wxString report = osReport();
    ASSERT_TRUE(report.EndsWith("\n"));
    std::vector<wxString> lines;
    // wxTOKEN_RET_EMPTY keeps empty tokens, so a blank line inside the report would change the
    // count; only the empty token after the final newline is dropped.
    wxStringTokenizer tok(report, "\n", wxTOKEN_RET_EMPTY);
    while (tok.HasMoreTokens()) lines.push_back(tok.GetNextToken());
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    const char* starts[] = {
        "OsVersion: ", "OsDescription: ", "UserName: ", "Free Memory: ", "HostName: ", "HomeDir: "};
    ASSERT_EQ(lines.size(), 6u) << report;
    for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(lines[i].StartsWith(starts[i])) << lines[i];
    // The recording platform's values.
    EXPECT_EQ(lines[0], "OsVersion: " + wxString::Format("%d", int(osSystemFacts().family)) + " 6 1");
    EXPECT_EQ(lines[1], "OsDescription: Fake OS");
    EXPECT_EQ(lines[3], "Free Memory: 512.00 MB");
}

}  // namespace
