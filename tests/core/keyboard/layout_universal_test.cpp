// The "universal-standard" table, checked record by record on a sample
// against the layout's published listing, and as a whole on its shape.
#include <gtest/gtest.h>

#include "core/keyboard/layout_tables.h"

#include <cmath>

namespace {

// One sampled record of the layout listing, with fields in the same order as the KeyTemplate
// members they are compared with; index says which record of kUniversalKeys it describes.
struct Expected {
    // Must stay below 385, since the table is indexed directly, without a bounds check.
    int index;
    // Option bits the record requires and option bits that exclude it; 0 means no condition.
    uint32_t requireMask, excludeMask;
    // Positive values are key codes, negative values are structure records (-31 opens a group and
    // -32 closes one, as the walker tests use them), and 0 is the end marker sampled at index 384.
    int32_t code;
    // 0 where the record carries no scan code.
    uint32_t scanCode;
    // Plain, Shift and AltGr labels; E stands where the listing has none.
    const wchar_t* label;
    const wchar_t* labelShift;
    const wchar_t* labelAltGr;
    // N stands where the record names no text.
    const wchar_t* textId;
    // A layer value with bit 15 set, such as 0x8001, keeps the low bits as the layer number.
    uint32_t flags, layer;
    // -1 stands for a position or size the listing leaves unset.
    float x, y, w, h;
    // -1 on group and structure records, which RecordShapeRules checks for the group markers.
    int32_t scanGroup;
};

// Empty label shared by most samples, so the table rows stay short.
const wchar_t* E = L"";
// The text id placed where a record has none; RecordShapeRules requires every textId to be
// non-null.
const wchar_t* N = L"TM_EMPTY";

// index, req, not, code, scan, labels, text id, flags, layer, x, y, w, h, group
const Expected kSamples[] = {
    {0, 0x400, 0, -31, 0, E, E, E, N, 0, 0, -1, -1, -1, -1, -1},
    {1, 0, 0, 0x401, 0, E, E, E, N, 0x20, 0, -1, -1, 2.8f, -1, 0},
    {5, 0, 0, 0x401, 0, E, E, E, N, 0x20, 0, -1, -1, 2.8f, -1, 0},
    {6, 0, 0, 0x415, 0, L"x", L"x", L"x", L"KB_WORDPREDICTION_MODE", 0x5040, 0, -1, -1, 1, -1, 0},
    {9, 0, 0, 0x402, 0, E, E, E, N, 0x40, 0, -1, -1, 3.4f, 2, -1},
    {10, 0, 0, -7, 0, E, E, E, N, 0, 0, 0, 2.2f, -1, -1, -1},
    {18, 0x8000000, 0, 0x410, 0, L"⇐ Wort", L"⇐ Wort", L"⇐ Wort", L"KB_DELETE_LAST_WORD", 0x40, 0, -1, -1,
     2.8f, -1, 1},
    {19, 0, 0, 0x414, 0, L"M", L"M", L"M", L"KB_MACROKEYSMODE_MODE", 0x1040, 0, -1, -1, 1, -1, 1},
    {23, 0, 0, 0x412, 0, E, E, E, N, 0x280, 0, -1, -1, -1, -1, 2},
    {36, 0, 0, 0x412, 0, E, E, E, N, 0x280, 0, -1, -1, -1, -1, 2},
    {45, 0, 0, -1, 0, E, E, E, N, 0, 0, 0.2f, 0, -1, -1, 3},
    {47, 0, 0, 0x1B, 0x1, L"ESC", L"ESC", L"ESC", N, 0, 0, -1, -1, -1, -1, 3},
    {53, 0, 0x20, -1, 0, E, E, E, N, 0, 0, 0.5f, 0, -1, -1, -1},
    {63, 0, 0, 0x7A, 0x57, L"F11", L"F11", L"F11", N, 0, 0, -1, -1, -1, -1, 3},
    {68, 0, 0, -6, 0, E, E, E, N, 0, 0, -1, -1, -1, 1.24f, -1},
    {75, 0, 0, 0xDC, 0x29, L"^", L"°", E, N, 0x200, 0, -1, -1, 1, -1, 4},
    {78, 0, 0, 0x33, 0x4, L"3", L"§", E, N, 0x200, 0, -1, -1, -1, -1, 4},
    {86, 0, 0, 0xDB, 0xC, L"ß", L"?", L"\\", N, 0x200, 0, -1, -1, -1, -1, 4},
    {87, 0, 0, 0xDD, 0xD, L"´", L"`", E, N, 0x200, 0, -1, -1, -1, -1, 4},
    {88, 0, 0x40, 0x8, 0xE, L"⇐ Back", L"⇐ Back", L"⇐ Back", L"KB_BACKSPACE", 0, 0, -1, -1, 2, -1, 4},
    {89, 0x40, 0, 0x2E, 0, L"Entf", L"Entf", L"Entf", N, 0, 0, -1, -1, -1, -1, 4},
    {91, 0, 0, -8, 0, L"x", L"y", E, N, 0, 0, -1, -1, -1, -1, -1},
    {99, 0, 0x20, 0x9, 0xF, L"↹ Tab", L"↹ Tab", L"↹ Tab", N, 0, 0, -1, -1, 1.5f, -1, 5},
    {111, 0, 0, 0x5A, 0x15, L"z", L"Z", E, N, 0x200, 0, -1, -1, -1, -1, 5},
    {117, 0, 0, 0xBB, 0x1B, L"+", L"*", L"~", N, 0x200, 0, -1, -1, -1, -1, 5},
    {118, 0, 0x20, 0xBF, 0x2B, L"#", L"'", E, N, 0x200, 0, -1, -1, 1.5f, -1, 5},
    {127, 0, 0x20, 0x14, 0x3A, L"⇩ Caps", L"⇩ Caps", L"⇩ Caps", N, 0x1010, 0, -1, -1, 1.75f, -1, 6},
    {132, 0x20, 0, 0xA0, 0, L"⇧", L"⇧", L"⇧", N, 0x1, 0, -1, -1, 2, -1, 6},
    {144, 0, 0, 0xDE, 0x28, L"ä", L"Ä", E, N, 0x200, 0, -1, -1, -1, -1, 6},
    {145, 0, 0x20, 0xD, 0, L"Ret ↲", L"Ret ↲", L"Ret ↲", N, 0, 0, -1, -1, 2.25f, -1, 6},
    {153, 0, 0x20000000, -31, 0, E, E, E, N, 0, 0, -1, -1, -1, -1, -1},
    {154, 0, 0x20, 0xA0, 0, L"⇧", L"⇧", L"⇧", N, 0x1, 0, -1, -1, 1.25f, -1, 7},
    // The Return key that replaces the left Shift (option 0x20000000).
    {158, 0, 0x20, 0x0D, 0, L"Ret ↲", L"Ret ↲", L"Ret ↲", N, 0, 0, -1, -1, 1.25f, -1, 7},
    {159, 0x20, 0, 0x0D, 0, L"Ret ↲", L"Ret ↲", L"Ret ↲", N, 0, 0, -1, -1, 2, -1, 7},
    {161, 0, 0, 0xE2, 0x56, L"<", L">", L"|", N, 0x200, 0, -1, -1, -1, -1, 7},
    {168, 0, 0, 0x4D, 0x32, L"m", L"M", L"µ", N, 0x200, 0, -1, -1, -1, -1, 7},
    {173, 0, 0x20, 0xA1, 0, L"⇧ Shift", L"⇧ Shift", L"⇧ Shift", N, 0x1, 0, -1, -1, 2.75f, -1, 7},
    {179, 0, 0, 0x26, 0, L"↑", L"↑", L"↑", N, 0, 0, -1, -1, -1, -1, 7},
    {186, 0, 0, 0x414, 0, L"M", L"M", L"M", N, 0x1040, 0, -1, -1, 1.5f, -1, 8},
    {191, 0, 0x20000, 0x5B, 0, L"\u00FF", L"\u00FF", L"\u00FF", N, 0x2008, 0, -1, -1, -1, -1, 8},
    {192, 0x20000, 0, -1, 0, E, E, E, N, 0, 0, 1, 0, -1, -1, 8},
    {195, 0, 0x20, 0x20, 0x39, E, E, E, N, 0, 0, -1, -1, 7, -1, 8},
    {197, 0, 0, 0xA5, 0, L"AltGr", L"AltGr", L"AltGr", N, 0x6, 0, -1, -1, 1.5f, -1, 8},
    {198, 0, 0x20000, 0x5D, 0, L"3", L"3", L"3", N, 0x2000, 0, -1, -1, -1, -1, 8},
    {203, 0, 0x20, 0x20, 0, E, E, E, N, 0, 0, -1, -1, 5.5f, -1, 8},
    {210, 0, 0, 0x28, 0, L"↓", L"↓", L"↓", N, 0, 0, -1, -1, -1, -1, 8},
    {219, 0, 0, 0xAD, 0, L"X", L"X", L"X", L"KB_MM_MUTE", 0x4000, 0, -1, -1, 1.5f, -1, 9},
    {220, 0, 0, 0xAE, 0, L"↶", L"↶", L"↶", L"KB_MM_VOLDOWN", 0, 0, -1, -1, -1, -1, 9},
    {233, 0, 0, 0xB4, 0, L"+", L"+", L"+", L"KB_MM_LAUNCHMAIL", 0x2000, 0, -1, -1, -1, -1, 9},
    {234, 0, 0, 0xB5, 0, L"\u00AF", L"\u00AF", L"\u00AF", L"KB_MM_MEDIASELECT", 0x4000, 0, -1, -1, -1, -1, 9},
    {236, 0, 0, -6, 0, E, E, E, N, 0, 0, -1, -1, -1, 1, -1},
    {238, 0, 0, -13, 0, E, E, E, N, 0, 0, 0, 1.4f, -1, -1, -1},
    {246, 0, 0, -1, 0, E, E, E, N, 0, 0, 0.4f, 0, -1, -1, -1},
    {256, 0, 0, 0x414, 0, L"M", L"M", L"M", N, 0x1040, 0, -1, -1, 1, -1, 1},
    {278, 0, 0, -5, 0, L"x", E, E, N, 0, 0, 0.2f, 0, -1, -1, -1},
    {279, 0, 0, 0x2C, 0, L"Prt", L"Prt", L"Prt", N, 0, 0, -1, -1, 1.13333f, -1, 3},
    {285, 0, 0, 0x418, 0, L"Rfid", L"Rfid", L"Rfid", L"KB_TB_RFID", 0x40, 0, -1, -1, 1.13333f, -1, 3},
    {289, 0, 0, -5, 0, L"x", E, E, N, 0, 0x8001, 0.2f, 1.2f, -1, -1, -1},
    {290, 0, 0, 0x410, 0, L"⇐ Wort", L"⇐ Wort", L"⇐ Wort", L"KB_DELETE_LAST_WORD", 0x40, 0x8001, -1, -1, 3.4f,
     -1, 4},
    {294, 0, 0, 0x21, 0, L"Bild↑", L"Bild↑", L"Bild↑", N, 0, 0x8001, -1, -1, 1.13333f, -1, 5},
    {301, 0, 0, 0x44E, 0, L"^C", L"^C", L"^C", L"KB_COPY", 0x40, 0x8001, -1, -1, 1.13333f, -1, 7},
    {304, 0, 0, -1, 0, E, E, E, N, 0, 0x8001, 1.13333f, 0, -1, -1, -1},
    {308, 0, 0, 0x44F, 0, L"^V", L"^V", L"^V", L"KB_PASTE", 0x40, 0x8001, -1, -1, 1.13333f, -1, 7},
    {315, 0, 0, 0x407, 0, L"Verschieben", L"Verschieben", L"Verschieben", L"KB_MOVE_KEYBOARD", 0x40, 0x8002,
     -1, -1, 3.4f, -1, 4},
    {316, 0, 0, -13, 0, E, E, E, N, 0, 0x8002, 0, 2, -1, -1, -1},
    {317, 0, 0, 0x40A, 0, L"\u00EB", L"\u00EB", L"\u00EB", L"KB_MOVE_UL", 0x2040, 0x8002, -1, -1, 1.13333f,
     -1, 6},
    {323, 0, 0, 0x40F, 0, L"\u00EE", L"\u00EE", L"\u00EE", L"KB_MOVE_BR", 0x2040, 0x8002, -1, -1, 1.13333f,
     -1, 7},
    {325, 0, 0, 0x90, 0, L"Num", L"Num", L"Num", N, 0, 0x8003, -1, -1, 0.85f, -1, 4},
    {329, 0, 0, -13, 0, E, E, E, N, 0, 0x8002, 0, 1, -1, -1, -1},
    {333, 0, 0, 0x6B, 0, L"+", L"+", L"+", N, 0, 0x8003, -1, -1, 0.85f, 2, 5},
    {342, 0, 0, 0xD, 0, L"Ent", L"Ent", L"Ent", N, 0x400, 0x8003, -1, -1, 0.85f, 2, 7},
    {344, 0, 0, 0x60, 0, L"0", L"0", L"0", N, 0, 0x8003, -1, -1, 1.7f, -1, 8},
    {345, 0, 0, 0x6E, 0, L",", L",", L",", N, 0, 0x8003, -1, -1, 0.85f, -1, 8},
    {349, 0, 0, -3, 0, L"x", E, E, N, 0, 0x7, 0.2f, 0, -1, -1, -1},
    {352, 0, 0, -3, 0, L"x", E, E, N, 0, 0x7, 3.8f, 0, -1, -1, -1},
    {355, 0, 0, 0x406, 0, L"r", L"r", L"r", L"KB_QUIT", 0x4040, 0x7, -1, -1, 1, -1, 10},
    {357, 0, 0, 0x405, 0, L"0", L"0", L"0", L"KB_MINIMIZE", 0x4040, 0x7, -1, -1, 1, -1, 10},
    {359, 0, 0, 0x413, 0, E, E, E, L"KB_PROFILE_SWITCH", 0x40, 0x7, -1, -1, 1, -1, 10},
    {361, 0, 0x40, 0x404, 0, L"q", L"q", L"q", L"KB_TOGGLE_PAGE", 0x4040, 0x7, -1, -1, 1, -1, 10},
    {362, 0, 0x3000, -31, 0, E, E, E, N, 0, 0, -1, -1, -1, -1, -1},
    {364, 0, 0, 0x408, 0, L"\u00EB", L"\u00EB", L"\u00EB", L"KB_MOVE_KEYBOARD", 0x4040, 0x7, -1, -1, 1, -1,
     10},
    {365, 0, 0, -13, 0, E, E, E, N, 0, 0x7, -1, 0, -1, -1, -1},
    {366, 0, 0, 0x41C, 0, L"\u00E5\u00E4", L"\u00E5\u00E4", L"\u00E5\u00E4", L"KB_MOVE_RESIZE_KEYBOARD",
     0x2040, 0x7, -1, -1, 1, -1, 10},
    {370, 0, 0, -13, 0, E, E, E, N, 0, 0x7, 0, 1.2f, -1, -1, -1},
    {375, 0, 0x3000, 0x411, 0, E, E, E, L"KB_LANGSWITCH", 0x40, 0x7, -1, -1, 1, -1, 10},
    {377, 0, 0, 0x400, 0, L"@", L"@", L"@", L"KB_SETTINGS", 0x4040, 0x7, -1, -1, 1, -1, 10},
    {380, 0, 0, 0x409, 0, L"\u00EB", L"\u00EB", L"\u00EB", L"KB_MOVE_KEYBOARD", 0x4040, 0x7, -1, -1, -1, 1.5f,
     10},
    {382, 0x40000000, 0, 0x405, 0, L"0", L"0", L"0", L"KB_MINIMIZE", 0x4040, 0x7, -1, -1, -1, 1.5f, 10},
    {383, 0, 0, -32, 0, E, E, E, N, 0, 0, -1, -1, -1, -1, -1},
    {384, 0, 0, 0, 0, E, E, E, N, 0, 0, -1, -1, -1, -1, -1},
};

// Absolute tolerance rather than ==, so that table values such as 1.13333f match the literals here
// whatever rounding their source went through.
bool sameFloat(float a, float b) { return std::fabs(a - b) < 1e-5f; }

}  // namespace

// Checks the table's size and its key count against the listing.
TEST(LayoutUniversalTest, HasTheListedNumberOfRecords) {
    // Indices 0 to 384 give 385 records, the last being the code-0 end marker, so tableLength
    // counts the end marker too.
    EXPECT_EQ(385, tableLength(kUniversalKeys));
    // Array size and length agree, so nothing follows the end marker in this table, unlike the
    // digits table in the walker tests.
    EXPECT_EQ(385, kUniversalKeysSize);
    // Only part of the 385 records count as keys; 242 is the listing's figure for what
    // tableKeyCount counts.
    EXPECT_EQ(242, tableKeyCount(kUniversalKeys));
}

// Each sample is compared field by field, so one wrong record reports every field that differs
// rather than stopping at the first.
TEST(LayoutUniversalTest, SampledRecordsMatchTheListing) {
    for (const Expected& e : kSamples) {
        // Tags every failure below with the record index, since all samples run in one loop.
        SCOPED_TRACE(testing::Message() << "record " << e.index);
        const KeyTemplate& r = kUniversalKeys[e.index];
        // Not part of Expected: every record in this table carries layout mask 0x10, which
        // RecordShapeRules checks on the whole table.
        EXPECT_EQ(0x10u, r.layoutMask);
        EXPECT_EQ(e.requireMask, r.requireMask);
        EXPECT_EQ(e.excludeMask, r.excludeMask);
        EXPECT_EQ(e.code, r.code);
        EXPECT_EQ(e.scanCode, r.scanCode);
        // Wrapping both sides in wxString compares the text, not the pointers; E and N match table
        // strings only by content.
        EXPECT_EQ(wxString(e.label), wxString(r.label));
        EXPECT_EQ(wxString(e.labelShift), wxString(r.labelShift));
        EXPECT_EQ(wxString(e.labelAltGr), wxString(r.labelAltGr));
        EXPECT_EQ(wxString(e.textId), wxString(r.textId));
        EXPECT_EQ(e.flags, r.flags);
        EXPECT_EQ(e.layer, r.layer);
        // Coordinates go through sameFloat, and the actual value is streamed on failure because
        // the expected one is in the sample row.
        EXPECT_TRUE(sameFloat(e.x, r.x)) << r.x;
        EXPECT_TRUE(sameFloat(e.y, r.y)) << r.y;
        EXPECT_TRUE(sameFloat(e.w, r.width)) << r.width;
        EXPECT_TRUE(sameFloat(e.h, r.height)) << r.height;
        EXPECT_EQ(e.scanGroup, r.scanGroup);
    }
}

// Runs of identical records in the listing: every member equals the first.
TEST(LayoutUniversalTest, MergedRunsAreIdentical) {
    // Each pair is an inclusive first and last index; e.g. {23, 36} is the run that contains both
    // sampled records 23 and 36.
    const int runs[][2] = {{1, 5},     {13, 16},   {23, 36},   {43, 44},   {71, 72},   {94, 95},
                           {122, 123}, {149, 150}, {215, 216}, {239, 243}, {250, 253}, {260, 273}};
    for (const auto& run : runs) {
        // Starts one past the first member, which serves as the reference for the rest of the run.
        for (int i = run[0] + 1; i <= run[1]; ++i) {
            SCOPED_TRACE(i);
            // Only code, flags, scan group and width are compared within a run.
            EXPECT_EQ(kUniversalKeys[run[0]].code, kUniversalKeys[i].code);
            EXPECT_EQ(kUniversalKeys[run[0]].flags, kUniversalKeys[i].flags);
            EXPECT_EQ(kUniversalKeys[run[0]].scanGroup, kUniversalKeys[i].scanGroup);
            EXPECT_TRUE(sameFloat(kUniversalKeys[run[0]].width, kUniversalKeys[i].width));
        }
    }
}

// Every typing key with labels from the foreground layout carries a scan code
// (the character prediction keys carry the flag too but get their labels
// from the prediction); group records have scan group -1.
TEST(LayoutUniversalTest, RecordShapeRules) {
    // Counts the records whose labels come from the foreground layout, excluding character
    // prediction keys.
    int autoLabel = 0;
    // Walks by code rather than by kUniversalKeysSize, so it relies on the code-0 end marker; the
    // marker itself is not checked.
    for (int i = 0; kUniversalKeys[i].code != 0; ++i) {
        const KeyTemplate& r = kUniversalKeys[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(0x10u, r.layoutMask);
        // PK_CHAR keys carry KF_AUTO_LABEL as well but have no scan code, so they are left out of
        // both the count and the check.
        if ((r.flags & KF_AUTO_LABEL) && r.code != PK_CHAR) {
            ++autoLabel;
            EXPECT_NE(0u, r.scanCode);
        }
        // Both group markers must have scan group -1, matching the -31 and -32 samples above.
        if (r.code == SC_GROUP_BEGIN || r.code == SC_GROUP_END) EXPECT_EQ(-1, r.scanGroup);
        // The walker and builder read textId on every record, so N is used instead of a null
        // pointer.
        EXPECT_NE(nullptr, r.textId);
    }
    // 13 in the number row, 13 + 1 in the row below, 11 and 11 in the next two.
    EXPECT_EQ(13 + 14 + 11 + 11, autoLabel);
}
