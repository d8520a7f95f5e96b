#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/filename.h>

#include "core/app/data_files.h"
#include "support/temp_dir.h"

namespace {

std::string bytes(size_t n, char c = 'x') { return std::string(n, c); }

void setAge(const wxString& path, int secondsAgo) {
    wxDateTime t = wxDateTime::Now() - wxTimeSpan::Seconds(secondsAgo);
    wxFileName(path).SetTimes(nullptr, &t, nullptr);
}

}  // namespace

// How a data file and its backup meet, and what the repair (date test
// skipped) or the shutdown backup (date test on) makes of them.
struct CopyCase {
    const char* name;
    const char* file;
    long sourceSize;      // -1: no source file
    long targetSize;      // -1: no target file
    int sourceAge, targetAge;  // seconds ago
    bool skipDateTest;
    bool expectCopied;
};

class CopyRules : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyRules, CopiesOnlyWhenTheRulesSaySo) {
    const CopyCase& c = GetParam();
    TempDir t;
    wxString src = t.mkdir("src"), dst = t.mkdir("dst");
    if (c.sourceSize >= 0) {
        ASSERT_TRUE(writeFile(src + c.file, bytes(c.sourceSize, 's')));
        setAge(src + c.file, c.sourceAge);
    }
    if (c.targetSize >= 0) {
        ASSERT_TRUE(writeFile(dst + c.file, bytes(c.targetSize, 't')));
        setAge(dst + c.file, c.targetAge);
    }
    copyMatchingFiles(dataFileRules(), src, dst, c.skipDateTest, false);
    std::string after = readFile(dst + c.file);
    if (c.expectCopied) {
        EXPECT_EQ(after, bytes(c.sourceSize, 's')) << c.name;
    } else if (c.targetSize >= 0) {
        EXPECT_EQ(after, bytes(c.targetSize, 't')) << c.name;
    } else {
        EXPECT_FALSE(wxFileExists(dst + c.file)) << c.name;
    }
    EXPECT_FALSE(wxFileExists(dst + c.file + ".part")) << c.name;
    // A copy never removes the source.
    if (c.sourceSize >= 0) EXPECT_TRUE(wxFileExists(src + c.file)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CopyRules,
    ::testing::Values(
        CopyCase{"small dictionary repaired from a larger backup", "klavo-de.db3", 30001, 29999, 100, 10, true, true},
        CopyCase{"healthy dictionary kept though the backup is larger", "klavo-de.db3", 40000, 30000, 10, 100, true, false},
        CopyCase{"small backup does not replace a small dictionary", "klavo-de.db3", 30000, 29999, 10, 100, true, false},
        CopyCase{"missing dictionary copied", "klavo-en.db3", 30001, -1, 10, 0, true, true},
        CopyCase{"missing configuration copied", "Klavo.ini", 20, -1, 10, 0, true, true},
        CopyCase{"empty configuration replaced", "Klavo.ini", 20, 0, 100, 10, true, true},
        CopyCase{"configuration with content kept", "Klavo.ini", 20, 5, 10, 100, true, false},
        CopyCase{"newer file copied by the date test", "Klavo.ini", 20, 5, 10, 100, false, true},
        CopyCase{"older file not copied by the date test", "Klavo.ini", 20, 5, 100, 10, false, false},
        CopyCase{"other files are not data files", "notes.txt", 50000, -1, 10, 0, false, false}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return "case" + std::to_string(info.index); });

TEST(CopyMatchingFiles, SameFolderOrMissingSourceDoesNothing) {
    TempDir t;
    wxString d = t.mkdir("data");
    ASSERT_TRUE(writeFile(d + "Klavo.ini", ""));
    copyMatchingFiles(dataFileRules(), d, d, true, true);
    EXPECT_TRUE(wxFileExists(d + "Klavo.ini"));
    copyMatchingFiles(dataFileRules(), t / "nowhere/", t / "created/", true, false);
    EXPECT_FALSE(wxDirExists(t / "created"));
}

TEST(CopyMatchingFiles, CreatesTheTargetWithItsParents) {
    TempDir t;
    wxString src = t.mkdir("src");
    ASSERT_TRUE(writeFile(src + "Klavo.ini", "[UI]\nmainx=1\n"));
    copyMatchingFiles(defaultFileRules(), src, t / "a/b/c/", true, false);
    EXPECT_EQ(readFile(t / "a/b/c/Klavo.ini"), "[UI]\nmainx=1\n");
}

TEST(CopyMatchingFiles, MoveDeletesTheSource) {
    TempDir t;
    wxString src = t.mkdir("old/Klavo"), dst = t.mkdir("data");
    ASSERT_TRUE(writeFile(src + "Klavo.ini", "old"));
    ASSERT_TRUE(writeFile(dst + "Klavo.ini", "current"));
    copyMatchingFiles(dataFileRules(), src, dst, true, true);
    EXPECT_EQ(readFile(dst + "Klavo.ini"), "old");
    EXPECT_FALSE(wxFileExists(src + "Klavo.ini"));
}

// A shared folder that cannot be cleaned up must not overwrite the user's
// files again at every start.  Needs a user that the folder's permissions
// bind: as root the check runs in a child that drops to "nobody".
TEST(CopyMatchingFiles, MoveFromReadOnlyFolderKeepsExistingTarget) {
    TempDir t;
    wxString src = t.mkdir("old/Klavo"), dst = t.mkdir("data");
    ASSERT_TRUE(writeFile(src + "Klavo.ini", "stale"));
    ASSERT_TRUE(writeFile(dst + "Klavo.ini", "current"));
    ASSERT_TRUE(writeFile(dst + "klavo-de.db3", bytes(40000)));
    ASSERT_EQ(chmod(src.c_str(), 0555), 0);
    chmod(t.path().c_str(), 0777);
    chmod((t / "old").c_str(), 0777);
    chmod(dst.c_str(), 0777);
    chmod((dst + "Klavo.ini").c_str(), 0666);
    if (geteuid() == 0) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
            copyMatchingFiles(dataFileRules(), src, dst, true, true);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
        copyMatchingFiles(dataFileRules(), src, dst, true, true);
    }
    EXPECT_EQ(readFile(dst + "Klavo.ini"), "current");
    EXPECT_TRUE(wxFileExists(src + "Klavo.ini"));
}

// isPortable run as a user that the folder's permissions bind.
static bool portableAsUnprivileged(const wxString& appDir) {
    if (geteuid() != 0) return isPortable(appDir);
    pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        _exit(isPortable(appDir) ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(Portable, MarkerThatCanBeWrittenCounts) {
    TempDir t;
    wxString app = t.mkdir("app");
    EXPECT_FALSE(isPortable(app));
    ASSERT_TRUE(writeFile(app + "Klavo-portable", "old content"));
    EXPECT_TRUE(isPortable(app));
    // The first four bytes now hold the time of this start; the rest stays.
    std::string content = readFile(app + "Klavo-portable");
    ASSERT_EQ(content.size(), 11u);
    EXPECT_NE(content.substr(0, 4), "old ");
    EXPECT_EQ(content.substr(4), "content");
}

TEST(Portable, MarkerInReadOnlyFolderDoesNotCount) {
    TempDir t;
    wxString app = t.mkdir("app");
    ASSERT_TRUE(writeFile(app + "Klavo-portable", ""));
    chmod(t.path().c_str(), 0755);
    ASSERT_EQ(chmod((app + "Klavo-portable").c_str(), 0444), 0);
    ASSERT_EQ(chmod(app.c_str(), 0555), 0);
    EXPECT_FALSE(portableAsUnprivileged(app));
}

TEST(DataFolder, OrdinaryUserMigratesRepairsAndSeeds) {
    TempDir t;
    wxString app = t.mkdir("app"), user = t.mkdir("user"), common = t.mkdir("common");
    wxString shared = t.mkdir("etc/Klavo"), backup = t.mkdir("user/backup");
    ASSERT_TRUE(writeFile(shared + "klavo-fr.db3", bytes(30001, 'f')));
    ASSERT_TRUE(writeFile(user + "klavo-de.db3", bytes(29999, 'd')));
    ASSERT_TRUE(writeFile(backup + "klavo-de.db3", bytes(30001, 'b')));
    ASSERT_TRUE(writeFile(app + "Klavo.ini", "shipped=1\n"));
    DataFolderChoice c = chooseDataFolder(app, user, false, common, t / "etc");
    EXPECT_EQ(c.dataDir, user);
    EXPECT_FALSE(c.portable);
    EXPECT_TRUE(c.writeBackups);
    EXPECT_EQ(readFile(user + "klavo-fr.db3"), bytes(30001, 'f'));
    EXPECT_FALSE(wxFileExists(shared + "klavo-fr.db3"));
    EXPECT_EQ(readFile(user + "klavo-de.db3"), bytes(30001, 'b'));
    EXPECT_EQ(readFile(user + "Klavo.ini"), "shipped=1\n");
}

TEST(DataFolder, PortableModeTouchesNothingElse) {
    TempDir t;
    wxString app = t.mkdir("app"), user = t.mkdir("user"), shared = t.mkdir("etc/Klavo");
    ASSERT_TRUE(writeFile(app + "Klavo-portable", ""));
    ASSERT_TRUE(writeFile(shared + "Klavo.ini", "shared"));
    ASSERT_TRUE(writeFile(app + "Klavo.ini", "portable"));
    DataFolderChoice c = chooseDataFolder(app, user, false, t / "common", t / "etc");
    EXPECT_EQ(c.dataDir, app);
    EXPECT_TRUE(c.portable);
    EXPECT_FALSE(c.writeBackups);
    EXPECT_TRUE(wxFileExists(shared + "Klavo.ini"));
    EXPECT_FALSE(wxFileExists(user + "Klavo.ini"));
}

TEST(DataFolder, LogonScreenUsesTheCommonFolder) {
    TempDir t;
    wxString app = t.mkdir("app"), user = t.mkdir("user");
    ASSERT_TRUE(writeFile(app + "Klavo.ini", "shipped"));
    DataFolderChoice c = chooseDataFolder(app, user, true, t / "common", t / "etc");
    EXPECT_EQ(c.dataDir, t / "common/");
    EXPECT_FALSE(wxFileExists(user + "Klavo.ini"));
}

TEST(DataFolder, BackupCopiesNewerFilesOnly) {
    TempDir t;
    wxString d = t.mkdir("data");
    ASSERT_TRUE(writeFile(d + "Klavo.ini", "v1"));
    ASSERT_TRUE(writeFile(d + "klavo-en.db3", bytes(30001)));
    backupDataFiles(d);
    EXPECT_EQ(readFile(d + "backup/Klavo.ini"), "v1");
    EXPECT_EQ(readFile(d + "backup/klavo-en.db3").size(), 30001u);
    // An older data file (restored by hand, say) does not replace the backup.
    ASSERT_TRUE(writeFile(d + "Klavo.ini", "v0"));
    setAge(d + "Klavo.ini", 3600);
    backupDataFiles(d);
    EXPECT_EQ(readFile(d + "backup/Klavo.ini"), "v1");
}
