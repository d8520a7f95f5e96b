// The settings archive on real files: a backup of the data folder, and
// restoring archives made by it or written by hand.
#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/app/settings_archive.h"
#include "support/temp_dir.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Name and contents of every entry of an archive, in archive order.
Entries readArchive(const wxString& path) {
    // Reads each entry in 4096-byte chunks until LastRead reports 0, and names entries in Unix
    // form so that folder parts use '/'.
    Entries out;
    wxFileInputStream file(path);
    wxZipInputStream zip(file);
    // The unique_ptr owns each entry from GetNextEntry and deletes it on reset; the loop ends when
    // GetNextEntry returns null.
    for (std::unique_ptr<wxZipEntry> e(zip.GetNextEntry()); e; e.reset(zip.GetNextEntry())) {
        std::string bytes;
        char buf[4096];
        while (true) {
            zip.Read(buf, sizeof buf);
            if (zip.LastRead() == 0) break;
            bytes.append(buf, zip.LastRead());
        }
        out.emplace_back(e->GetName(wxPATH_UNIX).utf8_string(), bytes);
    }
    return out;
}

// An archive written by hand, entries as given (names may hold folders).
void writeArchive(const wxString& path, const Entries& entries) {
    wxFileOutputStream file(path);
    wxZipOutputStream zip(file);
    for (const auto& [name, bytes] : entries) {
        // Names go in exactly as given, so tests can store "../" and absolute names that a backup
        // would never write.
        zip.PutNextEntry(wxString::FromUTF8(name));
        zip.Write(bytes.data(), bytes.size());
    }
    // Close writes the zip's central directory, without which the archive would not read back.
    zip.Close();
}

class SettingsArchive : public ::testing::Test {
protected:
    void SetUp() override {
        // The sibling "other" folder shows whether a restore writes outside the data folder.
        data_ = tmp_.mkdir("data");
        other_ = tmp_.mkdir("other");
    }
    // Joining by plain concatenation relies on data_ ending with a separator.
    wxString data(const wxString& name) const { return data_ + name; }

    TempDir tmp_;
    wxString data_, other_;
};

TEST_F(SettingsArchive, BackupHoldsTheDictionariesThenTheSettingsWithTheirTimes) {
    ASSERT_TRUE(writeFile(data("Klavo.ini"), "language=en\n"));
    ASSERT_TRUE(writeFile(data("klavo-en.db3"), std::string(40000, 'e')));
    // Only the .ini and .db3 files are expected in the backup; these two must be left out.
    ASSERT_TRUE(writeFile(data("notes.txt"), "not a data file"));
    ASSERT_TRUE(writeFile(data("Klavo.ini.broken"), "old"));
    // A fixed modification time on the dictionary lets the entry's zip time be compared below.
    const wxDateTime when(1, wxDateTime::Mar, 2024, 10, 30, 20);
    wxFileName(data("klavo-en.db3")).SetTimes(nullptr, &when, nullptr);

    const wxString archive = tmp_ / "Klavo-settings.zip";
    ASSERT_TRUE(backupToArchive(data_, archive));
    const Entries entries = readArchive(archive);
    ASSERT_EQ(entries.size(), 2u);
    // Dictionaries come before the settings file; 40000 bytes exceed the 4096-byte read buffer, so
    // the content check also covers the chunked read.
    EXPECT_EQ(entries[0].first, "klavo-en.db3");
    EXPECT_EQ(entries[0].second, std::string(40000, 'e'));
    EXPECT_EQ(entries[1].first, "Klavo.ini");
    EXPECT_EQ(entries[1].second, "language=en\n");
    // No ".part" file may remain beside the archive after a successful backup.
    EXPECT_FALSE(wxFileExists(archive + ".part"));

    wxFileInputStream file(archive);
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> first(zip.GetNextEntry());
    ASSERT_TRUE(first);
    // Zip keeps times to two seconds.
    EXPECT_LE(std::abs((first->GetDateTime() - when).GetSeconds().ToLong()), 2);
}

TEST_F(SettingsArchive, RestoringABackupReplacesSameNamesAndLeavesOtherDictionaries) {
    ASSERT_TRUE(writeFile(data("Klavo.ini"), "language=de\n"));
    ASSERT_TRUE(writeFile(data("klavo-de.db3"), "saved german"));
    const wxString archive = tmp_ / "backup.zip";
    ASSERT_TRUE(backupToArchive(data_, archive));

    // Later the folder changed.
    ASSERT_TRUE(writeFile(data("Klavo.ini"), "language=en\n"));
    ASSERT_TRUE(writeFile(data("klavo-de.db3"), "newer german"));
    ASSERT_TRUE(writeFile(data("klavo-fr.db3"), "french"));

    // Two files come back: the saved settings and German dictionary replace the newer ones, while
    // the French dictionary, absent from the archive, stays.
    EXPECT_EQ(restoreFromArchive(data_, archive), 2);
    EXPECT_EQ(readFile(data("Klavo.ini")), "language=de\n");
    EXPECT_EQ(readFile(data("klavo-de.db3")), "saved german");
    EXPECT_EQ(readFile(data("klavo-fr.db3")), "french");
}

TEST_F(SettingsArchive, RestoreTakesOnlyPlainNamesOfTheRoot) {
    const wxString archive = tmp_ / "hand.zip";
    writeArchive(archive, {{"Klavo.ini", "language=sl\n"},
                           {"sub/klavo-en.db3", "in a folder"},
                           {"../other/escaped.txt", "outside"},
                           {"..\\other\\escaped2.txt", "outside"},
                           {"/tmp/absolute.txt", "absolute"},
                           {"extra.txt", "an extra file"}});
    // Of six entries only the two plain root names count: folder names, ".." with either separator
    // and absolute paths are skipped, and nothing appears in sub, other or /tmp.
    EXPECT_EQ(restoreFromArchive(data_, archive), 2);
    EXPECT_EQ(readFile(data("Klavo.ini")), "language=sl\n");
    EXPECT_EQ(readFile(data("extra.txt")), "an extra file");
    EXPECT_FALSE(wxFileExists(data("klavo-en.db3")));
    EXPECT_FALSE(wxDirExists(data("sub")));
    EXPECT_FALSE(wxFileExists(other_ + "escaped.txt"));
    EXPECT_FALSE(wxFileExists(other_ + "escaped2.txt"));
    EXPECT_FALSE(wxFileExists("/tmp/absolute.txt"));
}

TEST_F(SettingsArchive, AnExtraFileNeverReplacesAFileOfTheFolder) {
    // In portable use the data folder is the program's folder: an archive
    // must not replace what is not a data file there.
    ASSERT_TRUE(writeFile(data("klavo"), "the program"));
    const wxString archive = tmp_ / "hand.zip";
    writeArchive(archive, {{"klavo", "something else"}, {"Klavo.ini", "language=en\n"}});
    // klavo already stands in the folder and is not a data file, so its entry is skipped and only
    // Klavo.ini counts.
    EXPECT_EQ(restoreFromArchive(data_, archive), 1);
    EXPECT_EQ(readFile(data("klavo")), "the program");
    EXPECT_EQ(readFile(data("Klavo.ini")), "language=en\n");
}

TEST_F(SettingsArchive, MissingEmptyOrDamagedArchivesChangeNothing) {
    ASSERT_TRUE(writeFile(data("Klavo.ini"), "language=en\n"));
    // An empty path, a missing file and 5000 bytes that are no zip all restore zero files.
    EXPECT_EQ(restoreFromArchive(data_, ""), 0);
    EXPECT_EQ(restoreFromArchive(data_, tmp_ / "missing.zip"), 0);
    ASSERT_TRUE(writeFile(tmp_ / "garbage.zip", std::string(5000, 'x')));
    EXPECT_EQ(restoreFromArchive(data_, tmp_ / "garbage.zip"), 0);

    // An archive cut short in the middle of its only entry.
    const wxString whole = tmp_ / "whole.zip";
    std::string big;
    // The varied digits give a long entry, so cutting the archive in half ends inside its data.
    for (int i = 0; i < 20000; ++i) big += std::to_string(i * 7919 % 10007);
    writeArchive(whole, {{"Klavo.ini", big}});
    const std::string bytes = readFile(whole);
    ASSERT_TRUE(writeFile(tmp_ / "cut.zip", bytes.substr(0, bytes.size() / 2)));
    // The count is not checked here; what matters is that Klavo.ini keeps its old text and no
    // ".part" file is left.
    restoreFromArchive(data_, tmp_ / "cut.zip");

    EXPECT_EQ(readFile(data("Klavo.ini")), "language=en\n");
    EXPECT_FALSE(wxFileExists(data("Klavo.ini.part")));
}

TEST_F(SettingsArchive, AFailedBackupWritesNothingAndKeepsTheOlderArchive) {
    ASSERT_TRUE(writeFile(data("Klavo.ini"), "language=en\n"));
    // An empty target and a target inside a missing folder both fail without creating a file.
    EXPECT_FALSE(backupToArchive(data_, ""));
    EXPECT_FALSE(backupToArchive(data_, tmp_ / "no-such-folder/backup.zip"));
    EXPECT_FALSE(wxFileExists(tmp_ / "no-such-folder/backup.zip"));

    // The new archive cannot take the place of what stands at the path.
    const wxString folderThere = tmp_.mkdir("taken.zip");
    EXPECT_FALSE(backupToArchive(data_, tmp_ / "taken.zip"));
    EXPECT_TRUE(wxDirExists(folderThere));
    EXPECT_FALSE(wxFileExists(tmp_ / "taken.zip.part"));

    // A data file that cannot be read leaves the older archive as it was.
    const wxString archive = tmp_ / "backup.zip";
    ASSERT_TRUE(writeFile(archive, "older archive"));
    ASSERT_TRUE(writeFile(data("klavo-en.db3"), "dictionary"));
    // Root can read a file with mode 0, so the unreadable-file case cannot be made there and the
    // test ends early.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    // Mode 0 makes the dictionary unreadable, so the backup must fail and leave the older archive
    // untouched.
    ASSERT_EQ(chmod(data("klavo-en.db3").utf8_str(), 0), 0);
    EXPECT_FALSE(backupToArchive(data_, archive));
    EXPECT_EQ(readFile(archive), "older archive");
    EXPECT_FALSE(wxFileExists(archive + ".part"));
}

}  // namespace
