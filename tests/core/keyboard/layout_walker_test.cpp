// Record selection while walking a key table: masks, nested groups, layers,
// end markers, and the real tables' special cases.
#include <gtest/gtest.h>

#include "core/keyboard/layout_walker.h"

#include <algorithm>
#include <vector>

namespace {

// A record with only the fields the walker looks at.
KeyTemplate rec(int32_t code, uint32_t req = 0, uint32_t exc = 0, uint32_t layer = 0, uint32_t mask = 0x10) {
    // Fields follow KeyTemplate order: layout mask, require, exclude, code, scan code, three
    // labels, text id, flags, layer, then x, y, width, height and scan group; only the masks, code
    // and layer vary between tests.
    return KeyTemplate{mask, req, exc, code, 0, L"", L"", L"", L"TM_EMPTY", 0, layer, -1, -1, -1, -1, -1};
}

// Linear search; the walked index lists here are short.
bool contains(const std::vector<int>& v, int i) { return std::find(v.begin(), v.end(), i) != v.end(); }

// One selection scenario: the table must end with a code-0 record, and expected lists the yielded
// indices in the order they are yielded.
struct WalkCase {
    const char* name;
    std::vector<KeyTemplate> table;
    uint32_t flags;
    std::vector<int> expected;  // indices yielded
};

// Built fresh on each call, because the tables are vectors of records.
std::vector<WalkCase> walkCases() {
    // Two option bits outside the layout mask 0x10, so a case can turn each one on or off
    // separately.
    const uint32_t A = 0x100, B = 0x200;
    return {
        {"plain keys and structure records", {rec(0x41), rec(-13), rec(0x42), rec(0)}, 0x10, {0, 1, 2}},
        {"layout mask must meet the flags", {rec(0x41, 0, 0, 0, 0x01), rec(0x42), rec(0)}, 0x10, {1}},
        {"require mask", {rec(0x41, A), rec(0x42, B), rec(0)}, 0x10 | A, {0}},
        {"exclude mask", {rec(0x41, 0, A), rec(0x42, 0, B), rec(0)}, 0x10 | A, {1}},
        {"passing group markers are not yielded",
         {rec(-31, A), rec(0x41), rec(-32), rec(0x42), rec(0)},
         0x10 | A,
         {1, 3}},
        {"failing group is skipped whole",
         {rec(-31, A), rec(0x41), rec(-13), rec(-32), rec(0x42), rec(0)},
         0x10,
         {4}},
        {"failing group inside a failing group: resume after the outer end",
         {rec(-31, A), rec(0x41), rec(-31, B), rec(0x42), rec(-32), rec(0x43), rec(-32), rec(0x44), rec(0)},
         0x10,
         {7}},
        {"failing group inside a passing group: resume inside the outer group",
         {rec(-31, A), rec(0x41), rec(-31, B), rec(0x42), rec(-32), rec(0x43), rec(-32), rec(0x44), rec(0)},
         0x10 | A,
         {1, 5, 7}},
        {"passing group inside a failing group goes with it",
         {rec(-31, A), rec(-31, 0, A), rec(0x41), rec(-32), rec(-32), rec(0x44), rec(0)},
         0x10 | B,
         {5}},
        {"unclosed failing group stops at the end marker",
         {rec(0x41), rec(-31, A), rec(0x42), rec(0), rec(0x43), rec(0)},
         0x10,
         {0}},
        {"layer 8 and more is ignored, with bit 15 it is kept",
         {rec(0x41, 0, 0, 8), rec(0x42, 0, 0, 0x8008), rec(0x43, 0, 0, 7), rec(0x44, 0, 0, 14), rec(0)},
         0x10,
         {1, 2}},
        {"an end marker ends the walk even when its masks fail",
         {rec(0x41), KeyTemplate{0x01, A, 0, 0, 0, L"", L"", L"", L"", 0, 0, -1, -1, -1, -1, -1}, rec(0x42),
          rec(0)},
         0x10,
         {0}},
        {"no-effect structure codes are yielded for the builder to ignore",
         {rec(-10), rec(-20), rec(0)},
         0x10,
         {0, 1}},
    };
}

}  // namespace

// The whole index vector is compared, so wrong order, an extra index and a dropped index all fail.
TEST(LayoutWalkerTest, SelectionRules) {
    for (const WalkCase& c : walkCases()) {
        SCOPED_TRACE(c.name);
        // Passes the vector's raw storage; the walk stops only at an end marker, which is why
        // every case table ends with rec(0).
        EXPECT_EQ(c.expected, walkLayout(c.table.data(), c.flags));
    }
}

TEST(LayoutWalkerTest, ExposesRecordFields) {
    // Layer 0x8003 has bit 15 set, so the key's layer is 3 while its frame is layer 0's; the
    // structure record on layer 7 has frame 7.
    const KeyTemplate table[] = {rec(0x41, 0, 0, 0x8003), rec(-5, 0, 0, 7), rec(0)};
    LayoutWalker w(table, 0x10);
    ASSERT_TRUE(w.next());
    EXPECT_EQ(0, w.index());
    EXPECT_TRUE(w.isKey());
    // Bit 15 is stripped from layer(): 0x8003 gives 3, while frameLayer() reports 0 for such a
    // record.
    EXPECT_EQ(3, w.layer());
    EXPECT_EQ(0, w.frameLayer());
    ASSERT_TRUE(w.next());
    EXPECT_TRUE(w.isStructure());
    EXPECT_EQ(SC_ORIGIN_NAMED_SHIFTED, w.code());
    EXPECT_EQ(7, w.layer());
    EXPECT_EQ(7, w.frameLayer());
    // After the end marker, next() keeps returning false rather than stepping past it.
    EXPECT_FALSE(w.next());
    EXPECT_FALSE(w.next());  // stays at the end
    // A null table yields no record at all.
    LayoutWalker none(nullptr, 0x10);
    EXPECT_FALSE(none.next());
}

// The digits table keeps records after its end marker, key records among them; no combination of
// options and prediction position may reach them.
TEST(LayoutWalkerTest, RecordsAfterTheDigitsEndMarkerAreNeverUsed) {
    // tableLength counts the end marker, so the marker sits at end - 1 and the leftover records
    // start at end.
    const int end = tableLength(kDigitsKeys);
    ASSERT_GT(kDigitsKeysSize, end) << "the digits table holds records after its end marker";
    bool keyAfterEnd = false;
    // Codes of 1 and above are keys; structure codes are negative.
    for (int i = end; i < kDigitsKeysSize; ++i) keyAfterEnd = keyAfterEnd || kDigitsKeys[i].code >= 1;
    EXPECT_TRUE(keyAfterEnd);
    // Three layout families, four option sets (0xFFFFFFFF turns on every bit) and all four
    // prediction positions, 48 walks in all.
    for (uint32_t family : {0x01u, 0x40001u, 0xC0001u}) {
        for (uint32_t options : {0u, 0x200000u, 0x10000000u, 0xFFFFFFFFu}) {
            for (int pos = 0; pos < 4; ++pos) {
                std::vector<int> used = walkLayout(kDigitsKeys, effectiveFlags(options, family, pos));
                ASSERT_FALSE(used.empty());
                // The last yielded index is below the marker's index, so neither the marker nor
                // anything after it is ever yielded.
                EXPECT_LT(used.back(), end - 1);
            }
        }
    }
}

// With prediction_pos 0 the bit 0x2000 is set: the records that require a
// prediction position vanish, and so do the ones that exclude 0x2000.
TEST(LayoutWalkerTest, NoPredictionPositionDropsPredictionRecords) {
    // Position 0 means no prediction row at all and position 1 is the top row, as the cases below
    // use them.
    const std::vector<int> none = walkLayout(kUniversalKeys, effectiveFlags(0, 0x10, 0));
    const std::vector<int> top = walkLayout(kUniversalKeys, effectiveFlags(0, 0x10, 1));
    for (int i : {1, 6, 19}) {  // top prediction row
        EXPECT_FALSE(contains(none, i)) << i;
        EXPECT_TRUE(contains(top, i)) << i;
    }
    // These records exclude 0x3000 and position 0 sets 0x2000, so they drop out; at position 1
    // they come back.
    for (int i : {363, 364, 366, 375}) {  // "not 0x3000": quick-move group and language key
        EXPECT_FALSE(contains(none, i)) << i;
        EXPECT_TRUE(contains(top, i)) << i;
    }
    for (int i : {371, 373})  // "req 0x3000" group: only without top / bottom prediction
        EXPECT_TRUE(contains(none, i)) << i;
    // At position 0, none of the five tables yields a PK_WORD key; each table's layout mask is
    // taken from its first record.
    for (const KeyTemplate* t : {kUniversalKeys, kUniversalAbcKeys, kGermanKeys, kEnglishKeys, kTabletKeys}) {
        for (int i : walkLayout(t, effectiveFlags(0, t[0].layoutMask, 0))) EXPECT_NE(PK_WORD, t[i].code) << i;
    }
}

// One option setting of the universal table: records that must be walked and records that must
// not.
struct UniversalCase {
    const char* name;
    // Option bits passed to effectiveFlags together with the family and the prediction position.
    uint32_t layoutflags2;
    uint32_t family;
    int predictionPos;
    std::vector<int> present;
    std::vector<int> absent;
};

// The "present" and "absent" lists are checked against the same walk, so a case also confirms that
// one record variant replaces another.
TEST(LayoutWalkerTest, UniversalOptionCases) {
    const UniversalCase cases[] = {
        {"standard: function row, Tab, Caps, logo, Windows key",
         0,
         0x10,
         1,
         {47, 49, 99, 127, 9, 191, 198, 279},
         {68, 100, 128, 192, 285, 301, 308, 382}},
        {"block mode uses the wide variants",
         0,
         0x30,
         1,
         {100, 128, 146, 190, 196},
         {99, 127, 145, 189, 195}},
        {"compact mode", 0x40, 0x10, 1, {89, 90, 177, 179, 203, 208, 349}, {9, 88, 173, 195, 279, 352, 361}},
        {"hidden function keys", 0x80, 0x10, 1, {68}, {47, 49, 64}},
        {"Shift instead of Caps Lock", 0x100, 0x10, 1, {131}, {127}},
        {"Backspace instead of Tab", 0x200, 0x10, 1, {103}, {99}},
        {"left prediction", 0, 0x10, 3, {43, 71, 94, 122, 149, 183, 185, 371}, {1, 239, 364}},
        {"bottom prediction", 0, 0x10, 2, {239, 244, 247, 250}, {1, 43}},
        {"multimedia row", 0x8000, 0x10, 1, {213, 219, 234}, {}},
        {"character prediction row on top", 0x10000, 0x10, 1, {22, 23, 36}, {259, 260}},
        {"character prediction row at the bottom", 0x10000, 0x10, 2, {259, 260, 273}, {22, 23}},
        {"kiosk", 0x20000, 0x10, 1, {192, 199, 380}, {191, 198, 355, 377, 382}},
        {"kiosk with minimize key", 0x40020000, 0x10, 1, {380, 382}, {355}},
        {"medical tablet keys", 0x200000, 0x10, 1, {284, 285, 287}, {278, 279}},
        {"copy and paste", 0x800000, 0x10, 1, {301, 308}, {304}},
        {"delete-last-word key", 0x8000000, 0x10, 1, {18}, {17}},
        {"Return instead of left Shift", 0x20000000, 0x10, 1, {158}, {154}},
    };
    for (const UniversalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only kUniversalKeys is walked; family 0x30 is the block mode case and 0x10 the standard
        // one.
        const std::vector<int> used =
            walkLayout(kUniversalKeys, effectiveFlags(c.layoutflags2, c.family, c.predictionPos));
        // A missing record and an unwanted one are reported with their index, so one case can
        // report several failures.
        for (int i : c.present) EXPECT_TRUE(contains(used, i)) << "record " << i;
        for (int i : c.absent) EXPECT_FALSE(contains(used, i)) << "record " << i;
    }
}
