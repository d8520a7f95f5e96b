/*
 * Checks the repairs made to settings written by older versions: which stored version strings need
 * the layout-flags and prediction-position repairs, how each repair rewrites its value, where the
 * stored version comes from, and the one-time dictionary repair flag. Versions are compared as
 * text, so a short string sorts before a long one with the same start, and "1" sorts after every
 * "01…" string. The stored-key tests open a ConfigStore on an ini file in a TempDir and read that
 * file back to see what reached the disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "config_test_support.h"
#include "core/config/config_migration.h"
#include "core/config/config_store.h"

// ---- which versions need which repair ------------------------------------------------

struct VersionCase {
    const char* stored;
    bool layoutFlags2;
    bool predictionPos;
};

class StoredVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(StoredVersion, DecidesTheRepairsByTextComparison) {
    const VersionCase& c = GetParam();
    EXPECT_EQ(needsLayoutFlags2Migration(c.stored), c.layoutFlags2);
    EXPECT_EQ(needsPredictionPosMigration(c.stored), c.predictionPos);

    // The input 0x441 is 0x400, 0x40 and 0x1; when the repair applies it becomes 0x2001, as 0x400
    // moves to 0x2000, 0x40 is dropped and 0x1 stays, and position 0 becomes 1.
    const ProfileValues migrated = migrateProfileValues(c.stored, {0x400 | 0x40 | 0x1, 0});
    EXPECT_EQ(migrated.layoutFlags2, c.layoutFlags2 ? 0x2001u : 0x441u);
    EXPECT_EQ(migrated.predictionPos, c.predictionPos ? 1 : 0);
}

// The layout repair is needed below "01020100" and the prediction repair below "01030215"; "0102"
// and "" sort lower and need both, while "1" sorts higher and needs neither.
INSTANTIATE_TEST_SUITE_P(
    Versions, StoredVersion,
    ::testing::Values(VersionCase{"01000000", true, true}, VersionCase{"01020099", true, true},
                      VersionCase{"01020100", false, true}, VersionCase{"01030214", false, true},
                      VersionCase{"01030215", false, false}, VersionCase{"01050803", false, false},
                      VersionCase{"0102", true, true}, VersionCase{"", true, true},
                      VersionCase{"1", false, false}));

TEST(LayoutFlags2Migration, KeepsTheLowBitsAndMovesTwo) {
    const struct {
        std::uint32_t before, after;
    } cases[] = {
        {0x0, 0x0},      {0x3F, 0x3F},    {0x3BF, 0x3BF},  {0x40, 0x0},
        {0x400, 0x2000}, {0x800, 0x8000}, {0xC00, 0xA000}, {0xFFFF, 0xA3BF},
        {0x2000, 0x0},   {0x8000, 0x0},   {0x180, 0x180},  {0xFFFFFFFF, 0xA3BF},
    };
    for (const auto& c : cases) EXPECT_EQ(migrateLayoutFlags2(c.before), c.after) << std::hex << c.before;
}

TEST(PredictionPosMigration, RenumbersTheFirstThree) {
    // Only 0, 1 and 2 change, as 0→1, 1→2 and 2→0; negative and larger values stay as they are.
    const int cases[][2] = {{0, 1}, {1, 2}, {2, 0}, {3, 3}, {-1, -1}, {17, 17}};
    for (const auto& c : cases) EXPECT_EQ(migratePredictionPos(c[0]), c[1]) << c[0];
}

// ---- stored keys ---------------------------------------------------------------------

TEST(StoredVersion2, IsReadFromTheFileOrIsTheRunningVersion) {
    TempDir dir;
    // A file holding version2 gives back that value; a file without it gives the running version
    // passed in.
    writeFile(dir / "old.ini", "version=1.2.0.0\nversion2=01020000\n");
    ConfigStore old("Klavo", "Norvex", dir / "old.ini");
    EXPECT_EQ(storedVersion2(old.config(), "01050803"), "01020000");
    ConfigStore fresh("Klavo", "Norvex", dir / "new.ini");
    EXPECT_EQ(storedVersion2(fresh.config(), "01050803"), "01050803");
}

TEST(DictionaryRepair, RunsOnceAndIsRecordedOnDiskAtOnce) {
    const struct {
        const char* file;
        bool pending;
    } cases[] = {{"", true},
                 {"v1110fix=0\n", true},
                 {"v1110fix=abc\n", true},
                 {"v1110fix=1\n", false},
                 {"v1110fix=2\n", false}};
    for (const auto& c : cases) {
        TempDir dir;
        const wxString path = dir / "Klavo.ini";
        writeFile(path, c.file);
        ConfigStore store("Klavo", "Norvex", path);
        EXPECT_EQ(dictionaryRepairPending(store.config()), c.pending) << "'" << c.file << "'";
    }

    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    ConfigStore store("Klavo", "Norvex", path);
    ASSERT_TRUE(dictionaryRepairPending(store.config()));
    EXPECT_TRUE(markDictionaryRepaired(store.config()));
    EXPECT_FALSE(dictionaryRepairPending(store.config()));
    // The line must be on disk while the store is still open, so marking writes through at once.
    EXPECT_TRUE(hasLine(readFile(path), "v1110fix=1")) << "written before the store is closed";

    // A null config is never pending, and marking it fails.
    EXPECT_FALSE(dictionaryRepairPending(nullptr));
    EXPECT_FALSE(markDictionaryRepaired(nullptr));
}
