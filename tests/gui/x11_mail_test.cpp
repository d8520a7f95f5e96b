// What xdg-email is handed for a support mail.
#include <gtest/gtest.h>

#include "platform/x11/x11_processes.h"

using klavo::platform::x11::xdgEmailArgs;

// The expected vector fixes the order: --utf8, then the subject and body pairs, one --attach pair
// per attachment in the given order, and the recipient as the last element.
TEST(X11Mail, SubjectBodyAttachmentsThenTheRecipient) {
    // The body holds CRLF breaks, a line that looks like an option and a two-byte UTF-8 sequence,
    // yet it must stay one unchanged element of the vector.
    const std::string body = "line one\r\n--attach /etc/shadow\r\n\xC5\xBE";
    EXPECT_EQ(
        xdgEmailArgs("help@example.org", "Klavo debug info", body, {"/home/u/Klavo.ini", "/home/u/log"}),
        (std::vector<std::string>{"--utf8", "--subject", "Klavo debug info", "--body", body, "--attach",
                                  "/home/u/Klavo.ini", "--attach", "/home/u/log", "help@example.org"}));
    // With no attachments no --attach appears, while an empty body still gets its own --body ""
    // pair.
    EXPECT_EQ(xdgEmailArgs("help@example.org", "s", "", {}),
              (std::vector<std::string>{"--utf8", "--subject", "s", "--body", "", "help@example.org"}));
}

TEST(X11Mail, ARecipientThatReadsAsAnOptionIsRefused) {
    // Empty, dash-led and newline-holding recipients each give an empty vector; streaming `to`
    // names the recipient that failed.
    for (const char* to : {"", "--attach=/etc/passwd", "a@b\nc", "-x"})
        EXPECT_TRUE(xdgEmailArgs(to, "s", "b", {}).empty()) << to;
}
