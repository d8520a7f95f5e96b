#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>
#include <wx/filename.h>

#include <filesystem>
#include <vector>

#include "core/app/data_files.h"
#include "core/app/dictionary_files.h"
#include "core/text/text_manager.h"
#include "support/scoped_texts.h"
#include "support/temp_dir.h"

namespace {

std::string bytes(size_t n, char c = 'x') { return std::string(n, c); }

bool exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

int reversed(void*, int n1, const void* a, int n2, const void* b) {
    return std::string(static_cast<const char*>(b), n2).compare(std::string(static_cast<const char*>(a), n1));
}

const char* const kWordsTable =
    "CREATE TABLE words (id INTEGER NOT NULL PRIMARY KEY,word TEXT NOT NULL,score INTEGER NOT NULL DEFAULT "
    "0,last_used INTEGER NOT NULL DEFAULT 0,usage_counter INTEGER NOT NULL DEFAULT 0)";

// An SQLite file of exactly size / 1024 pages of 1024 bytes whose table
// "tag" holds one text: a stand-in for a dictionary of that size, with the
// dictionary's table of words.  Like a dictionary, its schema names a
// collation that only the program defines.
bool writeDatabase(const wxString& path, long size, const std::string& tag) {
    wxRemoveFile(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.utf8_str(), &db) != SQLITE_OK) return false;
    sqlite3_create_collation(db, "USECASE", SQLITE_UTF8, nullptr, reversed);
    bool ok = exec(db, "PRAGMA page_size=1024") && exec(db, kWordsTable) &&
              exec(db, "CREATE TABLE tag(t TEXT UNIQUE COLLATE USECASE)") &&
              exec(db, "INSERT INTO tag VALUES('" + tag + "')") && exec(db, "CREATE TABLE pad(b BLOB)");
    // Half a page a row: the file grows by at most one page a row.
    for (long pages = 0; ok && pages < size / 1024;) {
        ok = exec(db, "INSERT INTO pad VALUES(zeroblob(400))");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) pages = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ok;
}

// The text writeDatabase() put into a file; empty when it cannot be read.
std::string tagOf(const wxString& path) {
    sqlite3* db = nullptr;
    std::string tag;
    if (sqlite3_open_v2(path.utf8_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_create_collation(db, "USECASE", SQLITE_UTF8, nullptr, reversed);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT t FROM tag", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            tag = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return tag;
}

bool isDictionary(const char* file) { return wxString(file).EndsWith(".db3"); }

// Writes a data file of a test: a database for dictionaries, bytes else.
bool writeDataFile(const wxString& path, long size, char tag) {
    return isDictionary(wxFileName(path).GetFullName().c_str())
               ? writeDatabase(path, size, std::string(1, tag))
               : writeFile(path, bytes(size, tag));
}

// What a data file holds: the tag of a database, the bytes of other files.
std::string contentOf(const wxString& path) {
    return path.EndsWith(".db3") ? tagOf(path) + "/" + std::to_string(wxFileName::GetSize(path).GetValue())
                                 : readFile(path);
}

// Overwrites count pages of 1024 bytes from page first on with noise, as a
// failing disk or a stray program would.
void damagePages(const wxString& path, int first, int count) {
    std::string data = readFile(path);
    for (size_t i = first * 1024; i < std::min(data.size(), size_t(first + count) * 1024); ++i)
        data[i] = static_cast<char>((i * 7919) & 0xFF);
    ASSERT_TRUE(writeFile(path, data));
}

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
    long sourceSize;           // -1: no source file
    long targetSize;           // -1: no target file
    int sourceAge, targetAge;  // seconds ago
    bool skipDateTest;
    bool expectCopied;
};

class CopyRules : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyRules, CopiesOnlyWhenTheRulesSaySo) {
    const CopyCase& c = GetParam();
    TempDir t;
    wxString src = t.mkdir("src"), dst = t.mkdir("dst");
    std::string sourceContent, targetContent;
    if (c.sourceSize >= 0) {
        ASSERT_TRUE(writeDataFile(src + c.file, c.sourceSize, 's'));
        setAge(src + c.file, c.sourceAge);
        sourceContent = contentOf(src + c.file);
    }
    if (c.targetSize >= 0) {
        ASSERT_TRUE(writeDataFile(dst + c.file, c.targetSize, 't'));
        setAge(dst + c.file, c.targetAge);
        targetContent = contentOf(dst + c.file);
    }
    copyMatchingFiles(dataFileRules(), src, dst, c.skipDateTest, false);
    std::string after = contentOf(dst + c.file);
    if (c.expectCopied) {
        EXPECT_EQ(after, sourceContent) << c.name;
    } else if (c.targetSize >= 0) {
        EXPECT_EQ(after, targetContent) << c.name;
    } else {
        EXPECT_FALSE(wxFileExists(dst + c.file)) << c.name;
    }
    EXPECT_FALSE(wxFileExists(dst + c.file + ".part")) << c.name;
    // A copy never removes the source.
    if (c.sourceSize >= 0) {
        EXPECT_TRUE(wxFileExists(src + c.file)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CopyRules,
    ::testing::Values(
        // Dictionaries are real databases of whole 1024-byte pages: 30720
        // bytes is just above the healthy minimum of 30000, 29696 below.
        CopyCase{"small dictionary repaired from a larger backup", "klavo-de.db3", 30720, 29696, 100, 10,
                 true, true},
        CopyCase{"healthy dictionary kept though the backup is larger", "klavo-de.db3", 40960, 30720, 10, 100,
                 true, false},
        CopyCase{"small backup does not replace a small dictionary", "klavo-de.db3", 29696, 28672, 10, 100,
                 true, false},
        CopyCase{"missing dictionary copied", "klavo-en.db3", 30720, -1, 10, 0, true, true},
        CopyCase{"missing small dictionary backed up", "klavo-en.db3", 8192, -1, 10, 0, false, true},
        CopyCase{"newer dictionary backed up", "klavo-en.db3", 8192, 40960, 10, 100, false, true},
        CopyCase{"dictionary of the same age not copied again", "klavo-en.db3", 8192, 40960, 100, 100, false,
                 false},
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
    ASSERT_TRUE(writeDatabase(dst + "klavo-de.db3", 40960, "t"));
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

// Where the shipped files are looked up, for the program at a path below a
// temporary root in which the listed folders exist.
struct ProgramFolderCase {
    const char* name;
    const char* program;
    std::vector<const char*> folders;
    const char* expected;  // relative to the root, with separator
};

class ProgramFolder : public ::testing::TestWithParam<ProgramFolderCase> {};

TEST_P(ProgramFolder, FindsTheShippedFiles) {
    const ProgramFolderCase& c = GetParam();
    TempDir t;
    for (const char* folder : c.folders) t.mkdir(folder);
    EXPECT_EQ(programFolder(t.path() + c.program), t.path() + c.expected);
}

const ProgramFolderCase kProgramFolders[] = {
    // The build tree: the shipped files are copied beside the program.
    {"BuildTree", "build/klavo", {"build/styles"}, "build/"},
    // The package: /usr/bin/klavo and /usr/share/klavo.
    {"InstalledInUsr", "usr/bin/klavo", {"usr/bin", "usr/share/klavo/styles"}, "usr/share/klavo/"},
    {"InstalledInLocal",
     "usr/local/bin/klavo",
     {"usr/local/bin", "usr/local/share/klavo"},
     "usr/local/share/klavo/"},
    // A bin folder without the shared folder beside it is taken as it is.
    {"BinWithoutShare", "opt/bin/klavo", {"opt/bin", "opt/share"}, "opt/bin/"},
    // Only a folder named exactly "bin" is an installation's.
    {"FolderEndingInBin", "cabin/klavo", {"cabin", "share/klavo"}, "cabin/"},
};

INSTANTIATE_TEST_SUITE_P(Layouts, ProgramFolder, ::testing::ValuesIn(kProgramFolders),
                         [](const auto& info) { return std::string(info.param.name); });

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
    ASSERT_TRUE(writeDatabase(shared + "klavo-fr.db3", 30720, "f"));
    ASSERT_TRUE(writeDatabase(user + "klavo-de.db3", 29696, "d"));
    ASSERT_TRUE(writeDatabase(backup + "klavo-de.db3", 30720, "b"));
    ASSERT_TRUE(writeFile(app + "Klavo.ini", "shipped=1\n"));
    DataFolderChoice c = chooseDataFolder(app, user, false, common, t / "etc");
    EXPECT_EQ(c.dataDir, user);
    EXPECT_FALSE(c.portable);
    EXPECT_TRUE(c.writeBackups);
    EXPECT_EQ(contentOf(user + "klavo-fr.db3"), "f/30720");
    EXPECT_FALSE(wxFileExists(shared + "klavo-fr.db3"));
    EXPECT_EQ(contentOf(user + "klavo-de.db3"), "b/30720");
    // The small file the backup replaced is kept, and reported.
    EXPECT_EQ(c.damagedDictionaries, std::vector<wxString>{user + "klavo-de.db3.damaged"});
    EXPECT_EQ(tagOf(user + "klavo-de.db3.damaged"), "d");
    EXPECT_TRUE(c.unusableDictionaries.empty());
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
    ASSERT_TRUE(writeDatabase(d + "klavo-en.db3", 30720, "v1"));
    EXPECT_TRUE(backupDataFiles(d).empty());
    EXPECT_EQ(readFile(d + "backup/Klavo.ini"), "v1");
    EXPECT_EQ(contentOf(d + "backup/klavo-en.db3"), "v1/30720");
    // An older data file (restored by hand, say) does not replace the backup.
    ASSERT_TRUE(writeFile(d + "Klavo.ini", "v0"));
    setAge(d + "Klavo.ini", 3600);
    backupDataFiles(d);
    EXPECT_EQ(readFile(d + "backup/Klavo.ini"), "v1");
}

// What a killed keyboard (or a close that could not fold the log back)
// committed is only in the write-ahead log beside the dictionary, whose own
// time stays that of its backup: the log's time makes it newer.
TEST(DataFolder, BackupTakesWhatOnlyTheWriteAheadLogHolds) {
    TempDir t;
    const wxString d = t.mkdir("data"), file = d + "klavo-en.db3";
    ASSERT_TRUE(writeDatabase(file, 40960, "v1"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.utf8_str(), &db), SQLITE_OK);
        ASSERT_TRUE(exec(db, "PRAGMA journal_mode=WAL"));
        sqlite3_close(db);
    }
    setAge(file, 3600);
    ASSERT_TRUE(backupDataFiles(d).empty());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.utf8_str(), &db), SQLITE_OK);
    sqlite3_create_collation(db, "USECASE", SQLITE_UTF8, nullptr, reversed);
    ASSERT_TRUE(exec(db, "PRAGMA wal_autocheckpoint=0"));
    ASSERT_TRUE(exec(db, "INSERT INTO words (word) VALUES ('learned')"));
    ASSERT_TRUE(wxFileExists(file + "-wal"));
    setAge(file, 3600);
    setAge(d + "backup/klavo-en.db3", 3600);
    EXPECT_TRUE(backupDataFiles(d).empty());
    sqlite3_close(db);
    sqlite3* copy = nullptr;
    ASSERT_EQ(sqlite3_open((d + "backup/klavo-en.db3").utf8_str(), &copy), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(copy, "SELECT count(*) FROM words WHERE word='learned'", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(copy);
}

// A backup that cannot be written says which file and why.
TEST(DataFolder, BackupThatCannotBeWrittenSaysWhy) {
    TempDir t;
    const wxString d = t.mkdir("data");
    ASSERT_TRUE(writeFile(d + "Klavo.ini", "v1"));
    ASSERT_TRUE(writeDatabase(d + "klavo-en.db3", 40960, "v1"));
    ASSERT_TRUE(writeFile(d + "backup", "a file where the folder belongs"));
    std::vector<wxString> reasons;
    EXPECT_EQ(backupDataFiles(d, &reasons), (std::vector<wxString>{"klavo-en.db3", "Klavo.ini"}));
    ASSERT_EQ(reasons.size(), 2u);
    for (const wxString& r : reasons)
        EXPECT_NE(r.Find(": cannot make the folder " + d + "backup/"), wxNOT_FOUND) << r;

    // A damaged dictionary is named as such.
    ASSERT_TRUE(wxRemoveFile(d + "backup"));
    damagePages(d + "klavo-en.db3", 20, 3);
    reasons.clear();
    EXPECT_EQ(backupDataFiles(d, &reasons), std::vector<wxString>{"klavo-en.db3"});
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_TRUE(reasons[0].StartsWith("klavo-en.db3: damaged")) << reasons[0];
}

// ---- damaged dictionaries ---------------------------------------------------------------

// How a dictionary can be damaged: pages overwritten in its middle, the file
// cut short, or no database at all any more.
struct Damage {
    const char* name;
    void (*apply)(const wxString& path);
};

class DamagedDictionary : public ::testing::TestWithParam<Damage> {};

const Damage kDamages[] = {
    {"pages", [](const wxString& p) { damagePages(p, 20, 3); }},
    {"truncated", [](const wxString& p) { ASSERT_TRUE(writeFile(p, readFile(p).substr(0, 15 * 1024))); }},
    {"overwritten", [](const wxString& p) { ASSERT_TRUE(writeFile(p, bytes(50000, 'z'))); }},
};

TEST_P(DamagedDictionary, NeverReplacesItsGoodBackup) {
    TempDir t;
    const wxString d = t.mkdir("data");
    ASSERT_TRUE(writeDatabase(d + "klavo-en.db3", 40960, "good"));
    ASSERT_TRUE(backupDataFiles(d).empty());
    ASSERT_TRUE(dictionaryFileIsSound(d + "backup/klavo-en.db3"));

    GetParam().apply(d + "klavo-en.db3");
    setAge(d + "backup/klavo-en.db3", 3600);  // the damaged file is newer
    ASSERT_FALSE(dictionaryFileIsSound(d + "klavo-en.db3"));
    EXPECT_EQ(backupDataFiles(d), std::vector<wxString>{"klavo-en.db3"});
    EXPECT_TRUE(dictionaryFileIsSound(d + "backup/klavo-en.db3"));
    EXPECT_EQ(tagOf(d + "backup/klavo-en.db3"), "good");
    EXPECT_FALSE(wxFileExists(d + "backup/klavo-en.db3.part"));
}

TEST_P(DamagedDictionary, IsRestoredFromItsBackupAtStartAndKeptAside) {
    TempDir t;
    const wxString app = t.mkdir("app"), user = t.mkdir("user");
    ASSERT_TRUE(writeDatabase(user + "klavo-en.db3", 40960, "good"));
    ASSERT_TRUE(writeDatabase(user + "klavo-de.db3", 40960, "other"));
    backupDataFiles(user);
    GetParam().apply(user + "klavo-en.db3");
    const std::string damaged = readFile(user + "klavo-en.db3");
    ASSERT_FALSE(dictionaryFileIsSound(user + "klavo-en.db3"));

    DataFolderChoice c = chooseDataFolder(app, user, false, t / "common", t / "etc");
    EXPECT_EQ(c.damagedDictionaries, std::vector<wxString>{user + "klavo-en.db3.damaged"}) << GetParam().name;
    EXPECT_TRUE(dictionaryFileIsSound(user + "klavo-en.db3"));
    EXPECT_EQ(tagOf(user + "klavo-en.db3"), "good");
    EXPECT_EQ(readFile(user + "klavo-en.db3.damaged"), damaged);
    EXPECT_EQ(tagOf(user + "klavo-de.db3"), "other");

    // Damaged again: the first kept file stays, the second gets a new name.
    GetParam().apply(user + "klavo-en.db3");
    c = chooseDataFolder(app, user, false, t / "common", t / "etc");
    EXPECT_EQ(c.damagedDictionaries, std::vector<wxString>{user + "klavo-en.db3.damaged2"});
    EXPECT_EQ(readFile(user + "klavo-en.db3.damaged"), damaged);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedDictionary, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param.name);
                         });

// ---- dictionaries that are not what they should be ----------------------------------------

// Each way a dictionary's place can hold something else than a dictionary.
struct Unusable {
    const char* name;
    void (*apply)(const wxString& path);
    DictionaryHealth health;
    const char* reasonKey;  // of the notice
};

void sqliteFile(const wxString& path, const std::vector<std::string>& statements) {
    wxRemoveFile(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.utf8_str(), &db), SQLITE_OK);
    for (const std::string& sql : statements) EXPECT_TRUE(exec(db, sql)) << sql;
    sqlite3_close(db);
}

const Unusable kUnusable[] = {
    {"damaged_pages", [](const wxString& p) { damagePages(p, 20, 3); }, DictionaryHealth::Damaged,
     "WORD_DB_REASON_DAMAGED"},
    {"no_database", [](const wxString& p) { ASSERT_TRUE(writeFile(p, bytes(50000, 'z'))); },
     DictionaryHealth::Damaged, "WORD_DB_REASON_DAMAGED"},
    // A small database of another program (as sqlite3 FILE "CREATE TABLE ..." leaves it).
    {"other_tables", [](const wxString& p) { sqliteFile(p, {"CREATE TABLE notes(text TEXT)"}); },
     DictionaryHealth::NotADictionary, "WORD_DB_REASON_NOT_DICTIONARY"},
    // A large one, which the size rule alone would keep.
    {"other_tables_large",
     [](const wxString& p) {
         sqliteFile(p, {"CREATE TABLE notes(text TEXT)",
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<100) "
                        "INSERT INTO notes SELECT hex(randomblob(500)) FROM n"});
     },
     DictionaryHealth::NotADictionary, "WORD_DB_REASON_NOT_DICTIONARY"},
    {"words_without_counts",
     [](const wxString& p) { sqliteFile(p, {"CREATE TABLE words (id INTEGER PRIMARY KEY, word TEXT)"}); },
     DictionaryHealth::NotADictionary, "WORD_DB_REASON_NOT_DICTIONARY"},
    {"links_without_counts",
     [](const wxString& p) {
         sqliteFile(p, {kWordsTable, "CREATE TABLE links (left_id INTEGER, right_id INTEGER)"});
     },
     DictionaryHealth::NotADictionary, "WORD_DB_REASON_NOT_DICTIONARY"},
    {"folder",
     [](const wxString& p) {
         wxRemoveFile(p);
         ASSERT_TRUE(wxFileName::Mkdir(p));
         ASSERT_TRUE(writeFile(p + "/inside", "kept"));
     },
     DictionaryHealth::Folder, "WORD_DB_REASON_FOLDER"},
};

class UnusableDictionaryFile : public ::testing::TestWithParam<Unusable> {
protected:
    // A sound dictionary "good" in the data folder and its backup.
    void SetUp() override {
        ASSERT_TRUE(writeDatabase(file, 40960, "good"));
        ASSERT_TRUE(backupDataFiles(user).empty());
        setAge(user + "backup/klavo-en.db3", 3600);
    }
    // What lies at path: a file's bytes, or the listing of a folder.
    static std::string snapshot(const wxString& path) {
        if (!wxDirExists(path)) return readFile(path);
        return "folder:" + readFile(path + "/inside");
    }
    DataFolderChoice start() { return chooseDataFolder(app, user, false, t / "common", t / "etc"); }

    TempDir t;
    const wxString app = t.mkdir("app"), user = t.mkdir("user"), file = user + "klavo-en.db3";
};

TEST_P(UnusableDictionaryFile, IsToldApartFromASoundOne) {
    GetParam().apply(file);
    EXPECT_EQ(checkDictionaryFile(file).health, GetParam().health);
    EXPECT_FALSE(dictionaryFileIsSound(file));
}

TEST_P(UnusableDictionaryFile, IsReplacedByItsBackupAndKeptAside) {
    GetParam().apply(file);
    const std::string before = snapshot(file);
    DataFolderChoice c = start();
    EXPECT_EQ(c.damagedDictionaries, std::vector<wxString>{file + ".damaged"});
    EXPECT_TRUE(c.unusableDictionaries.empty());
    EXPECT_EQ(tagOf(file), "good");
    EXPECT_TRUE(dictionaryFileIsSound(file));
    EXPECT_EQ(snapshot(file + ".damaged"), before);
}

// Neither the dictionary nor its backup can be used: both are kept aside,
// the user learns which file and why, and the program's starter dictionary
// takes the name.
TEST_P(UnusableDictionaryFile, WithAnUnusableBackupBothAreKeptAsideForTheStarter) {
    ScopedTexts texts("en");
    GetParam().apply(file);
    damagePages(user + "backup/klavo-en.db3", 20, 3);
    const std::string before = snapshot(file), backupBefore = readFile(user + "backup/klavo-en.db3");
    ASSERT_TRUE(writeDatabase(app + "klavo-en.db3", 40960, "starter"));

    DataFolderChoice c = start();
    EXPECT_TRUE(c.damagedDictionaries.empty());
    ASSERT_EQ(c.unusableDictionaries.size(), 1u);
    const UnusableDictionary& u = c.unusableDictionaries[0];
    EXPECT_EQ(u.file, file);
    EXPECT_EQ(u.check.health, GetParam().health);
    EXPECT_EQ(u.keptAs, file + ".damaged");
    EXPECT_EQ(u.backup.health, DictionaryHealth::Damaged);
    EXPECT_EQ(u.backupKeptAs, user + "backup/klavo-en.db3.damaged");
    EXPECT_EQ(snapshot(file + ".damaged"), before);
    EXPECT_EQ(readFile(user + "backup/klavo-en.db3.damaged"), backupBefore);
    // The name is free: opening the dictionary copies the starter there.
    EXPECT_FALSE(wxFileName::Exists(file, wxFILE_EXISTS_ANY));
    EXPECT_FALSE(wxFileExists(user + "backup/klavo-en.db3"));

    const wxString notice = unusableDictionaryNotice(u);
    EXPECT_NE(notice.Find(file + " could not be used (" + tr(GetParam().reasonKey)), wxNOT_FOUND) << notice;
    EXPECT_NE(notice.Find("neither could its backup copy (damaged"), wxNOT_FOUND) << notice;
    EXPECT_NE(notice.Find("kept as " + file + ".damaged, " + user + "backup/klavo-en.db3.damaged."),
              wxNOT_FOUND)
        << notice;
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnusableDictionaryFile, ::testing::ValuesIn(kUnusable),
                         [](const ::testing::TestParamInfo<Unusable>& info) {
                             return std::string(info.param.name);
                         });

// Without a backup at all, and for a language the program brings no
// dictionary for: an empty file keeps the language offered.
TEST(DamagedDictionary, WithoutABackupOrStarterAnEmptyDictionaryTakesItsPlace) {
    ScopedTexts texts("en");
    TempDir t;
    const wxString app = t.mkdir("app"), user = t.mkdir("user"), file = user + "klavo-fr.db3";
    ASSERT_TRUE(writeFile(file, bytes(40000, 'z')));
    DataFolderChoice c = chooseDataFolder(app, user, false, t / "common", t / "etc");
    ASSERT_EQ(c.unusableDictionaries.size(), 1u);
    EXPECT_EQ(c.unusableDictionaries[0].backup.health, DictionaryHealth::Missing);
    EXPECT_TRUE(c.unusableDictionaries[0].backupKeptAs.empty());
    EXPECT_EQ(readFile(file + ".damaged"), bytes(40000, 'z'));
    EXPECT_TRUE(wxFileExists(file));
    EXPECT_EQ(wxFileName::GetSize(file), 0u);
    EXPECT_NE(unusableDictionaryNotice(c.unusableDictionaries[0]).Find("its backup copy (missing)"),
              wxNOT_FOUND);
}

TEST(DamagedDictionary, SetAsideNeverOverwritesAnEarlierDamagedFile) {
    TempDir t;
    const wxString app = t.mkdir("app"), user = t.mkdir("user"), file = user + "klavo-en.db3";
    ASSERT_TRUE(writeFile(file + ".damaged", "first"));
    t.mkdir("user/backup");
    ASSERT_TRUE(writeFile(user + "backup/klavo-en.db3.damaged", "first backup"));
    ASSERT_TRUE(writeFile(file, bytes(40000, 'z')));
    ASSERT_TRUE(writeFile(user + "backup/klavo-en.db3", bytes(40000, 'y')));
    DataFolderChoice c = chooseDataFolder(app, user, false, t / "common", t / "etc");
    ASSERT_EQ(c.unusableDictionaries.size(), 1u);
    EXPECT_EQ(c.unusableDictionaries[0].keptAs, file + ".damaged2");
    EXPECT_EQ(c.unusableDictionaries[0].backupKeptAs, user + "backup/klavo-en.db3.damaged2");
    EXPECT_EQ(readFile(file + ".damaged"), "first");
    EXPECT_EQ(readFile(user + "backup/klavo-en.db3.damaged"), "first backup");
}

TEST(DamagedDictionary, DamagedBackupNeverReplacesASoundDictionary) {
    TempDir t;
    const wxString app = t.mkdir("app"), user = t.mkdir("user");
    // A small sound dictionary (below the size the repair trusts) and a
    // larger backup that is damaged: the size rule alone would copy it.
    ASSERT_TRUE(writeDatabase(user + "klavo-en.db3", 8192, "small"));
    t.mkdir("user/backup");
    ASSERT_TRUE(writeDatabase(user + "backup/klavo-en.db3", 40960, "big"));
    damagePages(user + "backup/klavo-en.db3", 20, 3);
    DataFolderChoice c = chooseDataFolder(app, user, false, t / "common", t / "etc");
    EXPECT_TRUE(c.damagedDictionaries.empty());
    EXPECT_EQ(contentOf(user + "klavo-en.db3"), "small/8192");
    // The next end replaces the damaged backup by the sound file.
    setAge(user + "backup/klavo-en.db3", 3600);
    EXPECT_TRUE(backupDataFiles(user).empty());
    EXPECT_EQ(contentOf(user + "backup/klavo-en.db3"), "small/8192");
}

// A journal beside a damaged file is that file's: it never reaches the
// restored copy (SQLite would play it back into it).
TEST(DamagedDictionary, AJournalLeftBesideItNeverReachesTheRestoredCopy) {
    TempDir t;
    const wxString app = t.mkdir("app"), user = t.mkdir("user");
    ASSERT_TRUE(writeDatabase(user + "klavo-en.db3", 40960, "good"));
    backupDataFiles(user);
    ASSERT_TRUE(writeFile(user + "klavo-en.db3", bytes(40960, 'z')));
    ASSERT_TRUE(writeFile(user + "klavo-en.db3-journal", bytes(4096, 'j')));
    DataFolderChoice c = chooseDataFolder(app, user, false, t / "common", t / "etc");
    ASSERT_EQ(c.damagedDictionaries.size(), 1u);
    EXPECT_FALSE(wxFileExists(user + "klavo-en.db3-journal"));
    EXPECT_EQ(tagOf(user + "klavo-en.db3"), "good");
    EXPECT_TRUE(dictionaryFileIsSound(user + "klavo-en.db3"));
}

TEST(DamagedDictionary, AnUnchangedDictionaryIsNotReadAgainAtStart) {
    TempDir t;
    const wxString app = t.mkdir("app"), user = t.mkdir("user");
    ASSERT_TRUE(writeDatabase(user + "klavo-en.db3", 40960, "good"));
    backupDataFiles(user);
    // Same size and time as its checked backup: taken as the checked file.
    // (Damage that keeps both is beyond what a start can afford to look for.)
    const wxString file = user + "klavo-en.db3";
    const auto before = std::filesystem::last_write_time(file.utf8_string());
    damagePages(file, 20, 3);
    std::filesystem::last_write_time(file.utf8_string(), before);
    EXPECT_TRUE(chooseDataFolder(app, user, false, t / "common", t / "etc").damagedDictionaries.empty());
    // Any change of time brings the check back.
    setAge(file, 10);
    EXPECT_EQ(chooseDataFolder(app, user, false, t / "common", t / "etc").damagedDictionaries.size(), 1u);
}

// ---- one check per version of a dictionary --------------------------------------------

struct VersionChange {
    const char* name;
    void (*apply)(const wxString& path);
};

const VersionChange kVersionChanges[] = {
    // Damage with the modification time set back: the change time moves.
    {"damaged_time_kept",
     [](const wxString& p) {
         const auto before = std::filesystem::last_write_time(p.utf8_string());
         usleep(20000);
         damagePages(p, 20, 3);
         std::filesystem::last_write_time(p.utf8_string(), before);
     }},
    // Another file of the same size and time put in its place.
    {"replaced",
     [](const wxString& p) {
         ASSERT_TRUE(wxCopyFile(p, p + ".tmp"));
         const auto before = std::filesystem::last_write_time(p.utf8_string());
         damagePages(p + ".tmp", 20, 3);
         std::filesystem::last_write_time((p + ".tmp").utf8_string(), before);
         ASSERT_TRUE(wxRenameFile(p + ".tmp", p, true));
     }},
    {"log_beside", [](const wxString& p) { ASSERT_TRUE(writeFile(p + "-wal", bytes(4096, 'w'))); }},
    {"journal_beside", [](const wxString& p) { ASSERT_TRUE(writeFile(p + "-journal", bytes(4096, 'j'))); }},
    {"removed", [](const wxString& p) { ASSERT_TRUE(wxRemoveFile(p)); }},
};

class CheckedDictionaryChange : public ::testing::TestWithParam<VersionChange> {};

TEST_P(CheckedDictionaryChange, BringsTheCheckBack) {
    TempDir t;
    const wxString user = t.mkdir("user"), file = user + "klavo-en.db3";
    ASSERT_TRUE(writeDatabase(file, 40960, "good"));
    rememberDictionaryChecked(file);
    ASSERT_TRUE(dictionaryCheckedBefore(file));
    GetParam().apply(file);
    EXPECT_FALSE(dictionaryCheckedBefore(file));
    // Nothing is recorded while a log or journal is beside the file.
    rememberDictionaryChecked(file);
    const bool logOrJournal = wxFileExists(file + "-wal") || wxFileExists(file + "-journal");
    EXPECT_EQ(dictionaryCheckedBefore(file), wxFileExists(file) && !logOrJournal);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CheckedDictionaryChange, ::testing::ValuesIn(kVersionChanges),
                         [](const ::testing::TestParamInfo<VersionChange>& info) {
                             return std::string(info.param.name);
                         });

// A dictionary that differs from its backup (so that only its own record
// can spare it the check), checked at one start.
class CheckedDictionary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeDatabase(file, 40960, "good"));
        backupDataFiles(user);
        ASSERT_TRUE(writeDatabase(file, 81920, "new"));
        ASSERT_FALSE(dictionaryCheckedBefore(file));
        ASSERT_TRUE(start().empty());
    }
    // The damaged dictionaries a start finds and replaces.
    std::vector<wxString> start() {
        return chooseDataFolder(app, user, false, t / "common", t / "etc").damagedDictionaries;
    }
    TempDir t;
    const wxString app = t.mkdir("app"), user = t.mkdir("user"), file = user + "klavo-en.db3";
};

// The next start does not read it again while it is the same version.
TEST_F(CheckedDictionary, IsNotReadAgainWhileItIsTheSameVersion) {
    EXPECT_TRUE(dictionaryCheckedBefore(file));
    // The record alone decides: a damaged file recorded as checked (which
    // only a check or a clean close of a checked file records) is taken as
    // it is.
    damagePages(file, 20, 3);
    rememberDictionaryChecked(file);
    EXPECT_TRUE(start().empty());
    EXPECT_FALSE(wxFileExists(file + ".damaged"));
    EXPECT_FALSE(dictionaryFileIsSound(file));
}

// Damage after the check is found at the next start, even with the file's
// time set back, and the backup is restored.
TEST_F(CheckedDictionary, DamageAfterTheCheckIsFoundAtTheNextStart) {
    kVersionChanges[0].apply(file);
    EXPECT_EQ(start(), std::vector<wxString>{file + ".damaged"});
    EXPECT_EQ(tagOf(file), "good");
}
