// The dead-key table read from the fake German and US keyboards.
#include "output_test_support.h"

using namespace outtest;

namespace {

const int kNone = DeadKeyTable::StateNone;
const int kShift = DeadKeyTable::StateShift;
const int kAltGr = DeadKeyTable::StateAltGr;

TEST(DeadKeyTable, GermanLayoutHasAcuteGraveAndCircumflex) {
    FakePlatform fake;
    ASSERT_TRUE(fake.setLayout("de"));
    DeadKeyTable t;
    EXPECT_EQ(t.rebuild(fake), 2);
    EXPECT_EQ(t.deadKey(0), 0xBB);  // acute, grave with Shift
    EXPECT_EQ(t.deadKey(1), 0xC0);  // circumflex
    EXPECT_EQ(t.deadKey(2), 0);

    struct Want {
        int index, deadState, nextState, following;
        std::u16string text;
    };
    const Want wants[] = {
        {0, kNone, kNone, 0x45, u"\u00E9"},   // dead acute, e
        {0, kNone, kShift, 0x45, u"\u00C9"},  // dead acute, E
        {0, kShift, kNone, 0x45, u"\u00E8"},  // dead grave, e
        {0, kShift, kNone, 0x20, u"`"},       // dead grave, space
        {1, kNone, kNone, 0x45, u"\u00EA"},   // dead circumflex, e
        {1, kNone, kNone, 0x20, u"^"},
        {1, kNone, kNone, 0x42, u"^b"},  // no composition: both characters
    };
    for (const Want& w : wants) {
        const auto& m = t.following(w.index, w.deadState, w.nextState);
        auto it = m.find(w.following);
        ASSERT_NE(it, m.end()) << w.index << " " << w.deadState << " " << w.nextState << " " << w.following;
        EXPECT_TRUE(it->second == w.text) << w.following;
    }
    // Keys that produce nothing (Shift, arrows) are not in the maps.
    EXPECT_EQ(t.following(0, kNone, kNone).count(0xA0), 0u);
    EXPECT_EQ(t.following(0, kNone, kNone).count(0x25), 0u);
    // The circumflex key types an ordinary character with Shift: no maps.
    EXPECT_TRUE(t.following(1, kShift, kNone).empty());
    EXPECT_TRUE(t.following(7, kNone, kNone).empty());
}

TEST(DeadKeyTable, FindGivesBothStrokesForExactlyTheCharacter) {
    FakePlatform fake;
    ASSERT_TRUE(fake.setLayout("de"));
    DeadKeyTable t;
    t.rebuild(fake);
    struct Want {
        char16_t ch;
        int dead, next;
    };
    const Want wants[] = {
        {u'\u00E9', 0xBB, 0x45},    // é
        {u'\u00C8', 0x1BB, 0x145},  // È: Shift for both
        {u'\u00E2', 0xC0, 0x41},    // â
        {u'^', 0xC0, 0x20},         // the accent alone, not "´^"
        {u'\u00B4', 0xBB, 0xBB},    // ´ twice (with space X gives "'")
    };
    for (const Want& w : wants) {
        int d = 0, n = 0;
        ASSERT_TRUE(t.find(w.ch, d, n)) << std::hex << int(w.ch);
        EXPECT_EQ(d, w.dead) << std::hex << int(w.ch);
        EXPECT_EQ(n, w.next) << std::hex << int(w.ch);
    }
    int d = 0, n = 0;
    EXPECT_FALSE(t.find(u'\u20AC', d, n));  // typed by AltGr+E, no dead key
    EXPECT_FALSE(t.find(u'\u00E7', d, n));  // no cedilla composition
}

TEST(DeadKeyTable, RebuildLeavesNoDeadKeyPendingAndSendsNothing) {
    FakePlatform fake;
    ASSERT_TRUE(fake.setLayout("de"));
    ModifierState mods;
    KeystrokeOutput out(mods, &fake);
    out.rebuildDeadKeys();
    EXPECT_EQ(out.deadKeys().count(), 2);
    EXPECT_TRUE(fake.sent.empty());
    klavo::platform::KeyState s;
    s.keys[0x45] = 0x80;
    EXPECT_TRUE(fake.keymap().keyToText(0x45, 0, s).text == u"e");
}

TEST(DeadKeyTable, UsLayoutHasNoneAndANewLayoutReplacesTheTable) {
    FakePlatform fake;
    ASSERT_TRUE(fake.setLayout("de"));
    DeadKeyTable t;
    EXPECT_EQ(t.rebuild(fake), 2);
    ASSERT_TRUE(fake.setLayout("us"));
    EXPECT_EQ(t.rebuild(fake), 0);
    int d = 0, n = 0;
    EXPECT_FALSE(t.find(u'\u00E9', d, n));
}

// A layout on which every letter key is dead.
class ManyDeadKeys : public FakePlatform {
public:
    bool isDeadKey(int vk, int shiftState) override { return shiftState == 0 && vk >= 0x41 && vk <= 0x5A; }
};

TEST(DeadKeyTable, AtMostEightDeadKeys) {
    ManyDeadKeys fake;
    DeadKeyTable t;
    EXPECT_EQ(t.rebuild(fake), DeadKeyTable::kMaxDeadKeys);
    EXPECT_EQ(t.deadKey(0), 0x41);
    EXPECT_EQ(t.deadKey(7), 0x48);
}

}  // namespace
