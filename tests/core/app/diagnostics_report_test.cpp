// The diagnostics report leaving the program: the UTF-8 file, the body of
// the post and the post itself against a server on 127.0.0.1, and the files
// a support mail carries.
#include "core/app/diagnostics_report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/http_sink.h"
#include "support/temp_dir.h"

namespace {

// "Zürich", "Ljubljana – čšž", a CJK word and an emoji beyond the BMP.
const wxString kReport = wxString::FromUTF8(
    "UserName: J\xC3\xBCrgen \xC5\xA0kof\r\nHomeDir: /home/\xC4\x8D\xC5\xA1\xC5\xBE\r\n"
    "words: 12\r\n\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 & = + %20\r\n");
// kReportUtf8 holds the same bytes kReport was built from, so the saved file, the post body and
// the body the server receives are all compared against it byte for byte; its "&", "=", "+" and
// "%20" would come out changed if anything were URL-encoded.
const std::string kReportUtf8 =
    "UserName: J\xC3\xBCrgen \xC5\xA0kof\r\nHomeDir: /home/\xC4\x8D\xC5\xA1\xC5\xBE\r\n"
    "words: 12\r\n\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 & = + %20\r\n";

}  // namespace

// The saved file must equal the bytes exactly, so nothing may come before them. The second save
// checks that a shorter text replaces the whole file and that the folder ends with just one file.
TEST(DiagnosticsReport, SavedAsUtf8WithoutByteOrderMark) {
    TempDir t;
    const wxString path = t / "Klavo-debug.txt";
    ASSERT_TRUE(saveReportUtf8(path, kReport));
    EXPECT_EQ(readFile(path), kReportUtf8);
    // A second save replaces the file, a shorter text leaves nothing behind.
    ASSERT_TRUE(saveReportUtf8(path, "short"));
    EXPECT_EQ(readFile(path), "short");
    wxArrayString files;
    wxDir::GetAllFiles(t.path(), &files);
    EXPECT_EQ(files.size(), 1u) << "no temporary file is left";
}

TEST(DiagnosticsReport, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    TempDir t;
    wxString why;
    // The parent folder does not exist, so the save must fail, give a non-empty reason through
    // why, and leave no file anywhere in the temporary folder.
    EXPECT_FALSE(saveReportUtf8(t / "missing/Klavo-debug.txt", kReport, &why));
    EXPECT_FALSE(why.empty());
    wxArrayString files;
    wxDir::GetAllFiles(t.path(), &files);
    EXPECT_TRUE(files.empty());
}

TEST(DiagnosticsReport, AFolderWithoutWritePermissionKeepsItsFile) {
    // The 0500 mode below does not stop root from writing, so for root the save would succeed and
    // the test would prove nothing.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempDir t;
    const wxString folder = t.mkdir("locked");
    ASSERT_TRUE(writeFile(folder + "Klavo-debug.txt", "earlier report"));
    // Mode 0500 takes write permission away from the folder, so no file can be created in it. The
    // mode goes back to 0700 after the failed save.
    chmod(folder.c_str(), 0500);
    wxString why;
    EXPECT_FALSE(saveReportUtf8(folder + "Klavo-debug.txt", kReport, &why));
    EXPECT_FALSE(why.empty());
    chmod(folder.c_str(), 0700);
    // The failed save must leave the earlier file exactly as it was.
    EXPECT_EQ(readFile(folder + "Klavo-debug.txt"), "earlier report");
}

TEST(DiagnosticsReport, PostBodyIsTheReportAsUtf8NotUrlEncoded) {
    EXPECT_EQ(debugPostBody(kReport), "msg=" + kReportUtf8);
    // An empty report still gives the "msg=" prefix and nothing after it.
    EXPECT_EQ(debugPostBody(wxString()), "msg=");
}

TEST(DiagnosticsReport, PostReachesTheServerWithTheExactBody) {
    HttpSink server;
    const HttpPostResult r =
        httpPost(server.url("/php/debuginfo.php"), debugPostBody(kReport), kDebugPostContentType, 10);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    // rfind with position 0 can only match at offset 0, so this checks that the head starts with
    // the request line.
    EXPECT_EQ(server.head().rfind("POST /php/debuginfo.php HTTP/1.1\r\n", 0), 0u) << server.head();
    EXPECT_NE(server.head().find("\r\nContent-Type: text/plain; charset=UTF-8"), std::string::npos);
    EXPECT_EQ(server.body(), "msg=" + kReportUtf8);
}

TEST(DiagnosticsReport, PostFailuresAreReportedNotThrown) {
    {
        HttpSink server(500);
        const HttpPostResult r = httpPost(server.url("/x"), "msg=a", kDebugPostContentType, 10);
        // A 500 answer counts as sent and keeps its status, yet ok() is false, so ok() depends on
        // the status and not only on reaching the server.
        EXPECT_TRUE(r.sent);
        EXPECT_EQ(r.status, 500);
        EXPECT_FALSE(r.ok());
    }
    // Nobody listens on the port of a server that is gone.
    std::string closed;
    {
        HttpSink gone;
        closed = gone.url("/x");
        httpPost(closed, "", kDebugPostContentType, 10);  // its one request
    }
    // Once the sink has gone out of scope, nothing listens on its port. The post fails before
    // anything is sent: sent stays false and error says why.
    const HttpPostResult refused = httpPost(closed, "msg=a", kDebugPostContentType, 10);
    EXPECT_FALSE(refused.sent);
    EXPECT_FALSE(refused.error.empty());
}

TEST(DiagnosticsReport, OnlyHttpAndHttpsAddressesAreUsed) {
    // None of these has an http or https scheme; the empty string and a host without a scheme are
    // included. Each must be refused unsent, with an error.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "127.0.0.1/x", "gopher://x"}) {
        const HttpPostResult r = httpPost(url, "msg=a", kDebugPostContentType, 2);
        EXPECT_FALSE(r.sent) << url;
        EXPECT_FALSE(r.error.empty()) << url;
    }
}

TEST(DiagnosticsReport, MailCarriesTheConfigurationAndTheLogWhereTheyExist) {
    TempDir t;
    // Neither file exists yet, so there are no attachments, even though a log path is given.
    EXPECT_TRUE(debugMailAttachments(t.path(), t / "Klavo-log.txt").empty());
    ASSERT_TRUE(writeFile(t / "Klavo.ini", "[x]\n"));
    // An empty log path adds nothing. When both files exist, the configuration comes first and the
    // log second.
    EXPECT_EQ(debugMailAttachments(t.path(), wxString()),
              std::vector<std::string>{(t / "Klavo.ini").utf8_string()});
    ASSERT_TRUE(writeFile(t / "Klavo-log.txt", "log\n"));
    EXPECT_EQ(
        debugMailAttachments(t.path(), t / "Klavo-log.txt"),
        (std::vector<std::string>{(t / "Klavo.ini").utf8_string(), (t / "Klavo-log.txt").utf8_string()}));
}
