// The layout list, the tables' shape and counts, option availability, the
// effective flags and the page masks.
#include <gtest/gtest.h>

#include "core/keyboard/layout_walker.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

// One expected row of the layout list: its position, id, label key, key table, family flags and
// the two availability words, in the order `layoutAt` must return them.
struct ListCase {
    int index;
    const wchar_t* id;
    const wchar_t* labelKey;
    const KeyTemplate* keys;
    uint32_t familyFlags;
    uint32_t available0, available1;
};

// All 14 entries in list order. Several share one key table and differ only in family flags:
// entries 0 and 3 both use `kUniversalKeys` with 0x10 and 0x30, and entries 9 to 11 all use
// `kDigitsKeys`.
const ListCase kList[] = {
    {0, L"universal-standard", L"KB_UNIVERSAL_STANDARD", kUniversalKeys, 0x10, 0x07A180C0, 0},
    {1, L"universal-tablet-de", L"KB_UNIVERSAL_TABLET_DE", kTabletKeys, 0x10, 0x05000000, 0},
    {2, L"universal-abc", L"KB_UNIVERSAL_ABC", kUniversalAbcKeys, 0x10, 0x078180C0, 0},
    {3, L"universal-blockmode", L"KB_UNIVERSAL_BLOCK", kUniversalKeys, 0x30, 0x078180C0, 0},
    {4, L"universal-blockmode-abc", L"KB_UNIVERSAL_BLOCK_ABC", kUniversalAbcKeys, 0x30, 0x078180C0, 0},
    {5, L"german-standard", L"KB_GERMAN_STANDARD", kGermanKeys, 0x01, 0x072180C0, 0},
    {6, L"german-blockmode", L"KB_GERMAN_BLOCK", kGermanKeys, 0x21, 0x070180C0, 0},
    {7, L"english-standard", L"KB_ENGLISH_STANDARD", kEnglishKeys, 0x02, 0x070180C0, 0},
    {8, L"english-blockmode", L"KB_ENGLISH_BLOCK", kEnglishKeys, 0x22, 0x070180C0, 0},
    {9, L"digits-only", L"KB_DIGITS", kDigitsKeys, 0x01, 0, 0},
    {10, L"digits-controlkeys", L"KB_DIGITS_CONTROLKEYS", kDigitsKeys, 0x40001, 0, 0},
    {11, L"digits-controlkeys-plus", L"KB_DIGITS_CONTROLKEYS_PLUS", kDigitsKeys, 0xC0001, 0, 0},
    {12, L"macrokeys", L"KB_MACROKEYS", kMacroKeys, 0x01, 0, 0},
    {13, L"mediakeys", L"KB_MEDIAKEYS", kMediaKeys, 0x400000, 0, 0x40000000},
};

// The shape each key table must have. `size` is the array's element count, while `records` and
// `keyRecords` are what `tableLength` and `tableKeyCount` must return.
struct TableInfo {
    const char* name;
    const KeyTemplate* keys;
    int size;
    uint32_t family;  // layoutMask of every record
    int records;      // up to and including the end marker
    int keyRecords;
};

// One row per key table. The digits table is the only one whose array size is not checked against
// its record count.
const TableInfo kTables[] = {
    {"universal", kUniversalKeys, kUniversalKeysSize, 0x10, 385, 242},
    {"universal alphabetic", kUniversalAbcKeys, kUniversalAbcKeysSize, 0x10, 376, 238},
    {"German", kGermanKeys, kGermanKeysSize, 0x01, 377, 240},
    {"English", kEnglishKeys, kEnglishKeysSize, 0x02, 358, 234},
    {"tablet", kTabletKeys, kTabletKeysSize, 0x10, 146, 118},
    {"digits", kDigitsKeys, kDigitsKeysSize, 0x01, 46, 28},
    {"macro", kMacroKeys, kMacroKeysSize, 0x01, 18, 13},
    {"media", kMediaKeys, kMediaKeysSize, 0x400000, 19, 15},
};

// Every code at or above 0x400 that any table may use. A record with such a code fails the
// well-formed test unless the code is in this set.
const std::set<int> kProgramKeys = {0x400, 0x401, 0x402, 0x404, 0x405, 0x406, 0x407, 0x408,
                                    0x409, 0x40A, 0x40B, 0x40C, 0x40D, 0x40E, 0x40F, 0x410,
                                    0x411, 0x412, 0x413, 0x414, 0x415, 0x418, 0x419, 0x41A,
                                    0x41C, 0x44E, 0x44F, 0x452, 0x453, 0x454, 0x455};

}  // namespace

// Entry 14 of `layoutList` is an end marker with id "end-of-list" and null keys. `layoutAt`
// refuses it just as it refuses -1. Every real entry starts with `layoutOptions` at 0.
TEST(LayoutListTest, EntriesInOrder) {
    ASSERT_EQ(14, layoutCount());
    for (const ListCase& c : kList) {
        SCOPED_TRACE(c.index);
        const LayoutEntry* e = layoutAt(c.index);
        ASSERT_NE(nullptr, e);
        EXPECT_EQ(wxString(c.id), wxString(e->id));
        EXPECT_EQ(wxString(c.labelKey), wxString(e->labelKey));
        EXPECT_EQ(c.keys, e->keys);
        EXPECT_EQ(c.familyFlags, e->familyFlags);
        EXPECT_EQ(0u, e->layoutOptions);
        EXPECT_EQ(c.available0, e->availableOptions[0]);
        EXPECT_EQ(c.available1, e->availableOptions[1]);
    }
    EXPECT_EQ(wxString("end-of-list"), wxString(layoutList[14].id));
    EXPECT_EQ(nullptr, layoutList[14].keys);
    EXPECT_EQ(nullptr, layoutAt(14));
    EXPECT_EQ(nullptr, layoutAt(-1));
}

// Matching is exact: a different case, a trailing space, the empty string and the end marker's own
// id all give -1.
TEST(LayoutListTest, FindLayoutById) {
    for (const ListCase& c : kList) EXPECT_EQ(c.index, findLayout(c.id)) << wxString(c.id);
    const char* unknown[] = {"Universal-Standard", "universal-standard ", "", "universal-kioskmode",
                             "end-of-list"};
    for (const char* id : unknown) EXPECT_EQ(-1, findLayout(id)) << id;
}

// A known name decides alone. An unknown or empty name keeps the stored index when it is 0 to 13,
// and otherwise falls back to 0; for example ("no-such-layout", 14) gives 0 because 14 is the end
// marker.
TEST(LayoutListTest, ResolveStoredLayout) {
    struct Case {
        const char* name;
        int index;
        int expected;
    } cases[] = {
        {"german-standard", 0, 5},  // the name wins over the index
        {"no-such-layout", 7, 7},   // an unknown name leaves the index in force
        {"no-such-layout", -1, 0}, {"no-such-layout", 14, 0}, {"", 13, 13}, {"universal-kioskmode", 99, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, resolveStoredLayout(c.name, c.index)) << c.name << " " << c.index;
}

// `select` copies the entry's table, family flags and availability words into the `ActiveLayout`.
// Layout 3 sets `automatic` and layout 7 clears it.
TEST(LayoutListTest, SelectTakesTheEntryAndIgnoresBadIndices) {
    ActiveLayout a;
    ASSERT_TRUE(a.select(3));
    EXPECT_EQ(3, a.actlayout);
    EXPECT_EQ(kUniversalKeys, a.keys);
    EXPECT_EQ(0x30u, a.familyFlags);
    EXPECT_TRUE(a.automatic);
    EXPECT_FALSE(a.langSwitchAlways);
    // A rejected index returns false and leaves the previous selection in place, so layout 3's
    // values survive -1, 14 and 100.
    for (int bad : {-1, 14, 100}) {
        EXPECT_FALSE(a.select(bad));
        EXPECT_EQ(3, a.actlayout);
        EXPECT_EQ(0x30u, a.familyFlags);
    }
    ASSERT_TRUE(a.select(7));
    EXPECT_FALSE(a.automatic);
    EXPECT_EQ(kEnglishKeys, a.keys);
    // The second availability word is copied as well, which only layout 13 sets.
    ASSERT_TRUE(a.select(13));
    EXPECT_EQ(0x40000000u, a.availableOptions[1]);
}

// An option counts as available when any bit of `first` meets `availableOptions[0]` or any bit of
// `second` meets `availableOptions[1]`. Each word is checked only against its own slot, so
// 0x40000000 passed as `first` fails on layout 13. Layout 9 has both words zero, so even all ones
// fails. On layout 7 (0x070180C0), 0x80 | 0x800000 passes through 0x80 alone.
TEST(LayoutListTest, OptionAvailability) {
    struct Case {
        int layout;
        uint32_t first, second;
        bool expected;
    } cases[] = {
        {0, 0x800000, 0, true},    {5, 0x800000, 0, false},       {5, 0x200000, 0, true},
        {6, 0x200000, 0, false},   {1, 0x40, 0, false},           {1, 0x1000000, 0, true},
        {9, 0xFFFFFFFF, 0, false}, {13, 0, 0x40000000, true},     {13, 0x40000000, 0, false},
        {0, 0, 0x40000000, false}, {7, 0x80 | 0x800000, 0, true},  // any of several bits
    };
    // The free function and the `ActiveLayout` member must agree, so the member has to read the
    // words that `select` copied.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout << " " << std::hex << c.first << " " << c.second);
        EXPECT_EQ(c.expected, isOptionAvailable(layoutList[c.layout], c.first, c.second));
        ActiveLayout a;
        ASSERT_TRUE(a.select(c.layout));
        EXPECT_EQ(c.expected, a.isOptionAvailable(c.first, c.second));
    }
}

// The expected values OR `layoutflags2`, the family and one position bit: 0x2000 for position 0,
// 0x400 for 1, 0x800 for 2 and 0x1000 for 3. Positions 7 and -1 get 0x2000 like position 0. For
// example, 0x40 | 0x30 | 0x400 gives 0x470.
TEST(LayoutListTest, EffectiveFlags) {
    struct Case {
        uint32_t layoutflags2, family;
        int pos;
        uint32_t expected;
    } cases[] = {
        {0, 0x10, 0, 0x2010},       {0, 0x10, 1, 0x410},    {0, 0x10, 2, 0x810},
        {0, 0x10, 3, 0x1010},       {0x40, 0x30, 1, 0x470}, {0x800000, 0xC0001, 0, 0x8C2001},
        {0, 0x400000, 7, 0x402000}, {0, 0x01, -1, 0x2001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, effectiveFlags(c.layoutflags2, c.family, c.pos)) << std::hex << c.expected;
}

// `tableLength` counts records up to and including the end marker. For every table but the digits
// one, the array size equals that count, so nothing follows the marker.
TEST(LayoutTablesTest, RecordAndKeyCounts) {
    for (const TableInfo& t : kTables) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.records, tableLength(t.keys));
        EXPECT_EQ(t.keyRecords, tableKeyCount(t.keys));
        if (t.keys != kDigitsKeys) EXPECT_EQ(t.records, t.size);
    }
}

// Structure of every table: the family bit on every record, balanced groups
// at most two deep, known codes, valid layers, program keys flagged.
TEST(LayoutTablesTest, EveryTableIsWellFormed) {
    for (const TableInfo& t : kTables) {
        SCOPED_TRACE(t.name);
        // `depth` counts open groups. It must never drop below 0, never exceed 2, and be back at 0
        // after the table's last record.
        int depth = 0;
        const int n = tableLength(t.keys);
        for (int i = 0; i < n; ++i) {
            const KeyTemplate& r = t.keys[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(t.family, r.layoutMask);
            ASSERT_NE(nullptr, r.label);
            ASSERT_NE(nullptr, r.labelShift);
            ASSERT_NE(nullptr, r.labelAltGr);
            ASSERT_NE(nullptr, r.textId);
            // Besides being non-null, every `textId` must hold text.
            EXPECT_FALSE(wxString(r.textId).empty());
            EXPECT_FALSE(recordLayerIgnored(r.layer));
            if (r.code == SC_GROUP_BEGIN) ++depth;
            if (r.code == SC_GROUP_END) --depth;
            EXPECT_GE(depth, 0);
            EXPECT_LE(depth, 2);
            // The end marker and group markers carry no scan group.
            if (r.code == SC_END || r.code == SC_GROUP_BEGIN || r.code == SC_GROUP_END)
                EXPECT_EQ(-1, r.scanGroup);
            // Negative codes are structural records: they must lie at or above `SC_NEW_ROW` or be
            // a group marker, and they carry no flags at all.
            if (r.code < 0) {
                EXPECT_TRUE(r.code >= SC_NEW_ROW || r.code == SC_GROUP_BEGIN || r.code == SC_GROUP_END)
                    << r.code;
                EXPECT_EQ(0u, r.flags);
            } else if (r.code >= 0x400) {
                EXPECT_EQ(1u, kProgramKeys.count(r.code)) << std::hex << r.code;
                if (r.code == PK_WORD)
                    EXPECT_EQ(KF_WORD, r.flags & 0xFF);
                else if (r.code == PK_CHAR)
                    EXPECT_EQ(KF_CHARPRED, r.flags & 0xFF);
                else if (r.code == PK_TEXT)
                    EXPECT_EQ(0u, r.flags & KF_MASK_NO_GAME) << "text keys are typing keys";
                else
                    EXPECT_NE(0u, r.flags & KF_PROGRAM) << std::hex << r.code;
            } else if (r.code > 0) {
                // Ordinary key codes fit in one byte and are never flagged as program keys.
                EXPECT_LE(r.code, 255);
                EXPECT_EQ(0u, r.flags & KF_PROGRAM);
            }
            // In a table without `LF_UNIVERSAL`, an auto-labelled record other than `PK_CHAR` must
            // have scan code 0.
            if (r.flags & KF_AUTO_LABEL && !(t.family & LF_UNIVERSAL) && r.code != PK_CHAR)
                EXPECT_EQ(0u, r.scanCode) << "fixed layouts take no labels from the system";
        }
        EXPECT_EQ(0, depth);
    }
}

// Automatic tables identify their typing keys by scan code; fixed tables
// type their labels (flag 0x200 without a scan code).
TEST(LayoutTablesTest, TypingKeysOfAutomaticTablesHaveScanCodes) {
    // Each loop stops at the first record whose code is 0. It requires a nonzero scan code on
    // every auto-labelled record other than `PK_CHAR` in the three automatic tables.
    for (const KeyTemplate* t : {kUniversalKeys, kUniversalAbcKeys, kTabletKeys}) {
        for (int i = 0; t[i].code != 0; ++i) {
            if ((t[i].flags & KF_AUTO_LABEL) && t[i].code != PK_CHAR) EXPECT_NE(0u, t[i].scanCode) << i;
        }
    }
}

// Every option a layout's availability word offers changes the records the
// walk yields, for at least one prediction position.
TEST(LayoutTablesTest, EveryOfferedOptionChangesTheKeyboard) {
    // The bit is passed as both words, so it counts as offered when either availability word holds
    // it.
    const uint32_t optionBits[] = {0x40, 0x80, 0x8000, 0x10000, 0x200000, 0x800000, 0x40000000};
    for (int li = 0; li < layoutCount(); ++li) {
        const LayoutEntry& e = layoutList[li];
        SCOPED_TRACE(wxString(e.id).ToStdString());
        for (uint32_t bit : optionBits) {
            if (!isOptionAvailable(e, bit, bit)) continue;
            SCOPED_TRACE(testing::Message() << std::hex << bit);
            // kiosk-only options need the kiosk variant to show
            const uint32_t base = bit == 0x40000000 && (e.familyFlags & 0x10) ? 0x20000 : 0;
            bool changed = false;
            // Tries positions 0 to 3 and stops at the first one where the record lists differ.
            for (int pos = 0; pos < 4 && !changed; ++pos) {
                changed = walkLayout(e.keys, effectiveFlags(base, e.familyFlags, pos)) !=
                          walkLayout(e.keys, effectiveFlags(base | bit, e.familyFlags, pos));
            }
            EXPECT_TRUE(changed);
        }
        // When position choice is offered, each of the four positions must give a different record
        // list.
        if (isOptionAvailable(e, LF_PRED_POS_CHOICE)) {
            std::set<std::vector<int>> distinct;
            for (int pos = 0; pos < 4; ++pos)
                distinct.insert(walkLayout(e.keys, effectiveFlags(0, e.familyFlags, pos)));
            EXPECT_EQ(4u, distinct.size()) << "each prediction position gives its own keyboard";
        }
        // Walks the table at the given position with no options set and looks for a record with
        // the given code.
        auto hasKey = [&](int code, int pos) {
            for (int i : walkLayout(e.keys, effectiveFlags(0, e.familyFlags, pos)))
                if (e.keys[i].code == code) return true;
            return false;
        };
        if (isOptionAvailable(e, LF_LANGSWITCH_CHOICE)) {
            EXPECT_TRUE(hasKey(PK_LANGSWITCH, 1));
            EXPECT_TRUE(hasKey(PK_LANGSWITCH, 2));
        }
        if (isOptionAvailable(e, LF_QUICKMOVE_CHOICE)) {
            for (int pos = 0; pos < 4; ++pos) {
                EXPECT_TRUE(hasKey(PK_QUICK_MOVE, pos)) << pos;
                EXPECT_TRUE(hasKey(PK_MOVE_RESIZE, pos)) << pos;
            }
        }
    }
}

// Options of the extended settings page, offered for every layout.
TEST(LayoutTablesTest, ExtendedOptionsChangeTheTypingLayouts) {
    // Each case names the option, a layout, the option's bit and a position where the difference
    // shows. No availability check is made, since these options are offered for every layout.
    struct Case {
        const char* name;
        int layout;
        uint32_t bit;
        int pos;
    } cases[] = {
        {"Shift for Caps", 0, 0x100, 1},
        {"Shift for Caps", 2, 0x100, 1},
        {"Shift for Caps", 5, 0x100, 1},
        {"Shift for Caps", 7, 0x100, 1},
        {"Backspace for Tab", 0, 0x200, 1},
        {"Backspace for Tab", 2, 0x200, 1},
        {"Backspace for Tab", 5, 0x200, 1},
        {"Backspace for Tab", 7, 0x200, 1},
        {"Return for Shift", 0, 0x20000000, 1},
        {"Return for Shift", 1, 0x20000000, 1},
        {"Return for Shift", 2, 0x20000000, 1},
        {"Return for Shift", 5, 0x20000000, 1},
        {"Return for Shift", 7, 0x20000000, 1},
        {"Delete last word", 0, 0x8000000, 1},
        {"Delete last word", 1, 0x8000000, 1},
        {"Delete last word", 1, 0x8000000, 3},
        {"Delete last word", 5, 0x8000000, 2},
        {"Delete last word", 7, 0x8000000, 3},
        {"Ctrl for keypad Plus", 9, 0x10000000, 0},
        {"medical keys in the digits", 10, 0x200000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " in layout " << c.layout);
        const LayoutEntry& e = layoutList[c.layout];
        EXPECT_NE(walkLayout(e.keys, effectiveFlags(0, e.familyFlags, c.pos)),
                  walkLayout(e.keys, effectiveFlags(c.bit, e.familyFlags, c.pos)));
    }
}

// Counts the records with a code of 1 or more in the position-0 walk. Adding family bit 0x40000
// raises the count from 17 to 21, and adding 0x80000 as well raises it to 24.
TEST(LayoutTablesTest, DigitsFamilyBitsAddRowAndPanel) {
    auto keys = [](uint32_t family) {
        int n = 0;
        for (int i : walkLayout(kDigitsKeys, effectiveFlags(0, family, 0))) n += kDigitsKeys[i].code >= 1;
        return n;
    };
    EXPECT_EQ(17, keys(0x01));     // keypad only
    EXPECT_EQ(21, keys(0x40001));  // + quit, minimize, profile, move
    EXPECT_EQ(24, keys(0xC0001));  // + Tab, Delete, Backspace
}

// `togglePage` cycles 131 to 137 to 133 and back to 131, and any other mask (0x6083, 0, 135) goes
// to 131. It sets `active` and `visible` alike, matching `nextPageMask`.
TEST(LayerMasksTest, PageToggleAndSelect) {
    struct Case {
        uint32_t from, to;
    } toggles[] = {{131, 137}, {137, 133}, {133, 131}, {0x6083, 131}, {0, 131}, {135, 131}};
    for (const auto& c : toggles) {
        LayerMasks m;
        m.visible = m.active = c.from;
        m.togglePage();
        EXPECT_EQ(c.to, m.active) << c.from;
        EXPECT_EQ(c.to, m.visible) << c.from;
        EXPECT_EQ(c.to, nextPageMask(c.from));
    }
    struct Sel {
        int code;
        uint32_t mask;
    } sels[] = {{0x453, 131}, {0x454, 137}, {0x455, 133}, {0x404, 0}, {0x41, 0}};
    // Codes 0x453, 0x454 and 0x455 select masks 131, 137 and 133 and return true. Other codes
    // return false and leave both masks as they were.
    for (const auto& s : sels) {
        LayerMasks m;
        m.visible = m.active = 0x1234;
        EXPECT_EQ(s.mask != 0, m.selectPage(s.code));
        EXPECT_EQ(s.mask ? s.mask : 0x1234u, m.active);
        EXPECT_EQ(s.mask ? s.mask : 0x1234u, m.visible);
        EXPECT_EQ(s.mask, pageMaskForKey(s.code));
    }
}

// Restoring a mask saved with 0x4000 set, here 0x4000 | 131, gives 131 for both masks. Moving and
// resizing adds 0x6000 to `visible` and sets `active` to 0x6000, under which layer 13 is active
// and layer 0 is not. Finishing removes 0x6000 again.
TEST(LayerMasksTest, StoredMasksAndMoveMode) {
    LayerMasks m;
    m.setStored(137, 137);
    EXPECT_EQ(137u, m.visible);
    m.setStored(0x4000 | 131, 0x6000);  // saved while resizing
    EXPECT_EQ(131u, m.visible);
    EXPECT_EQ(131u, m.active);

    m.setStored(137, 137);
    m.beginMoveResize();
    EXPECT_EQ(137u | 0x6000u, m.visible);
    EXPECT_EQ(0x6000u, m.active);
    EXPECT_TRUE(m.isActive(13));
    EXPECT_FALSE(m.isActive(0));
    m.togglePage();  // a page key while moving leads back to the first page
    EXPECT_EQ(131u, m.active);
    m.visible = 137 | 0x6000;
    m.active = 0x6000;
    m.finishMoveResize();
    EXPECT_EQ(137u, m.visible);
    EXPECT_EQ(137u, m.active);
}

// Traced cases: 0x8001 gives layer 1 and frame layer 0, and 7 gives frame layer 7. Layer 8 is
// ignored, but 0x8008 is not.
TEST(LayoutTablesTest, RecordLayerHelpers) {
    EXPECT_EQ(1, recordLayer(0x8001));
    EXPECT_EQ(0, recordFrameLayer(0x8001));
    EXPECT_EQ(7, recordFrameLayer(7));
    EXPECT_TRUE(recordLayerIgnored(8));
    EXPECT_FALSE(recordLayerIgnored(0x8008));
    EXPECT_FALSE(recordLayerIgnored(7));
}

// Wherever prediction keys are shown, the learning and macro-mode toggles
// and at least four prediction keys are shown with them.
TEST(LayoutTablesTest, PredictionPositionsBringTheirToggles) {
    // Only positions 1 to 3 are checked, because position 0 is expected to show no prediction keys
    // with their toggles.
    for (int li = 0; li < layoutCount(); ++li) {
        const LayoutEntry& e = layoutList[li];
        if (!isOptionAvailable(e, LF_PRED_POS_CHOICE)) continue;
        for (int pos = 1; pos <= 3; ++pos) {
            SCOPED_TRACE(testing::Message() << wxString(e.id) << " position " << pos);
            int words = 0, learn = 0, macro = 0;
            for (int i : walkLayout(e.keys, effectiveFlags(0, e.familyFlags, pos))) {
                words += e.keys[i].code == PK_WORD;
                learn += e.keys[i].code == PK_LEARN_MODE;
                macro += e.keys[i].code == PK_MACRO_MODE;
            }
            // At least four word keys, and exactly one learning toggle and one macro-mode toggle.
            EXPECT_GE(words, 4);
            EXPECT_EQ(1, learn);
            EXPECT_EQ(1, macro);
        }
    }
}
