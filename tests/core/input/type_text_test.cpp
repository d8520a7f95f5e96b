// typeText and typeChar on the fake US and German keyboards: the exact key
// events for direct keys, Shift and Caps Lock, AltGr, dead keys and
// characters that no key types, and the modifiers afterwards.
#include <cctype>
#include <memory>
#include <string>

#include "output_test_support.h"

using namespace outtest;

namespace {

// One row of the typeText table. sent is the exact list of key events expected. unmapped lists the
// characters that went to the platform's typeUnmappedChar with no key.
struct TypeCase {
    const char* name;
    const char* layout;
    // When false, the test uses NoUnmappedPlatform, which refuses every such character and so
    // forces the Alt-code path.
    bool platformTypesUnmapped;  // typeUnmappedChar() succeeds
    Latched latched;
    std::u16string text;
    std::vector<SentKey> sent;
    std::vector<char32_t> unmapped;  // characters the platform typed without a key
};

// Lets gtest show a failing case by its name instead of as raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

Latched caps() {
    Latched l;
    l.capsLock = true;
    return l;
}

// A worked Alt-code example: € is code 8364, so after left Alt goes down, numpad 8, 3, 6 and 4 are
// sent (0x68, 0x63, 0x66, 0x64). é is 233 and is padded to four digits, 0233, which is 0x60, 0x62,
// 0x63, 0x63. For the dead circumflex alone, the dead key is followed by Space to get the bare
// accent.
const TypeCase kTypeCases[] = {
    {"direct key", "us", true, {}, u"a", {dn(0x41, 0x1E), up(0x41, 0x1E)}, {}},
    {"upper case letter", "us", true, {}, u"A", {kShiftDn, dn(0x41, 0x1E), up(0x41, 0x1E), kShiftUp}, {}},
    // Caps Lock inverts Shift for letters: no Shift for "A", Shift for "a".
    {"upper case letter with Caps Lock", "us", true, caps(), u"A", {dn(0x41, 0x1E), up(0x41, 0x1E)}, {}},
    {"lower case letter with Caps Lock",
     "us",
     true,
     caps(),
     u"a",
     {kShiftDn, dn(0x41, 0x1E), up(0x41, 0x1E), kShiftUp},
     {}},
    // ... but digits ignore Caps Lock, so "1" must not become "!".
    {"digit with Caps Lock", "us", true, caps(), u"1", {dn(0x31, 0x02), up(0x31, 0x02)}, {}},
    {"shifted punctuation", "us", true, {}, u"@", {kShiftDn, dn(0x32, 0x03), up(0x32, 0x03), kShiftUp}, {}},
    {"word with capital",
     "us",
     true,
     {},
     u"Hi",
     {kShiftDn, dn(0x48, 0x23), up(0x48, 0x23), kShiftUp, dn(0x49, 0x17), up(0x49, 0x17)},
     {}},
    // A control character is Ctrl with its letter; the Ctrl it needs stays
    // down for the key.
    {"control character", "us", true, {}, u"\x01", {kLCtrlDn, dn(0x41, 0x1E), up(0x41, 0x1E), kLCtrlUp}, {}},
    {"AltGr character", "de", true, {}, u"@", {kRAltDn, dn(0x51, 0x10), up(0x51, 0x10), kRAltUp}, {}},
    {"Shift+AltGr character",
     "de",
     true,
     {},
     u"\u00A1",
     {kShiftDn, kRAltDn, dn(0x31, 0x02), up(0x31, 0x02), kShiftUp, kRAltUp},
     {}},
    {"AltGr character then a plain one",
     "de",
     true,
     {},
     u"@a",
     {kRAltDn, dn(0x51, 0x10), up(0x51, 0x10), kRAltUp, dn(0x41, 0x1E), up(0x41, 0x1E)},
     {}},
    {"dead acute then e",
     "de",
     true,
     {},
     u"\u00E9",
     {dn(0xBB, 0x0D), up(0xBB, 0x0D), dn(0x45, 0x12), up(0x45, 0x12)},
     {}},
    {"shifted dead grave then shifted E",
     "de",
     true,
     {},
     u"\u00C8",
     {kShiftDn, dn(0xBB, 0x0D), up(0xBB, 0x0D), dn(0x45, 0x12), up(0x45, 0x12), kShiftUp},
     {}},
    {"dead circumflex alone",
     "de",
     true,
     {},
     u"^",
     {dn(0xC0, 0x29), up(0xC0, 0x29), dn(0x20, 0x39), up(0x20, 0x39)},
     {}},
    {"no key: the platform types it", "us", true, {}, u"\u20AC", {}, {0x20AC}},
    {"no key outside the BMP: one character", "us", true, {}, u"\U0001F600", {}, {0x1F600}},
    {"no key and no dead key: Alt code",
     "us",
     false,
     {},
     u"\u20AC",
     {kLAltDn, dn(0x68, 0x48), up(0x68, 0x48), dn(0x63, 0x51), up(0x63, 0x51), dn(0x66, 0x4D), up(0x66, 0x4D),
      dn(0x64, 0x4B), up(0x64, 0x4B), kLAltUp},
     {}},
    {"Alt code below 1000 has four digits",
     "us",
     false,
     {},
     u"\u00E9",
     {kLAltDn, dn(0x60, 0x52), up(0x60, 0x52), dn(0x62, 0x50), up(0x62, 0x50), dn(0x63, 0x51), up(0x63, 0x51),
      dn(0x63, 0x51), up(0x63, 0x51), kLAltUp},
     {}},
    // Latched modifiers are lifted for the text and put back after it.
    {"latched Shift",
     "us",
     true,
     [] {
         Latched l;
         l.shift = true;
         return l;
     }(),
     u"a",
     {kShiftUp, dn(0x41, 0x1E), up(0x41, 0x1E), kShiftDn},
     {}},
    {"latched Shift, capital letter",
     "us",
     true,
     [] {
         Latched l;
         l.shift = true;
         return l;
     }(),
     u"A",
     {dn(0x41, 0x1E), up(0x41, 0x1E)},
     {}},
    {"latched Ctrl",
     "us",
     true,
     [] {
         Latched l;
         l.ctrl = true;
         return l;
     }(),
     u"a",
     {kLCtrlUp, dn(0x41, 0x1E), up(0x41, 0x1E), kLCtrlDn},
     {}},
    {"latched Alt",
     "us",
     true,
     [] {
         Latched l;
         l.alt = true;
         return l;
     }(),
     u"a",
     {kLAltUp, dn(0x41, 0x1E), up(0x41, 0x1E), kLAltDn},
     {}},
    {"latched AltGr",
     "de",
     true,
     [] {
         Latched l;
         l.altGr = true;
         return l;
     }(),
     u"a",
     {kRAltUp, dn(0x41, 0x1E), up(0x41, 0x1E), kRAltDn},
     {}},
    {"latched Ctrl and Alt around an unmapped character",
     "us",
     true,
     [] {
         Latched l;
         l.ctrl = true;
         l.alt = true;
         return l;
     }(),
     u"\u20AC",
     {kLCtrlUp, kLAltUp, kLCtrlDn, kLAltDn},
     {0x20AC}},
};

class TypeTextTest : public ::testing::TestWithParam<TypeCase> {};

// The platform is picked by platformTypesUnmapped. applyLatched sets both the modifier state and
// the platform's key-down table, so the output sees the keys as really held. Afterwards every
// modifier must be back as it was, and injectingCode must be back at -1.
TEST_P(TypeTextTest, SendsExactlyTheseEventsAndRestoresTheModifiers) {
    const TypeCase& c = GetParam();
    std::unique_ptr<FakePlatform> fake =
        c.platformTypesUnmapped ? std::make_unique<FakePlatform>() : std::make_unique<NoUnmappedPlatform>();
    ASSERT_TRUE(fake->setLayout(c.layout));
    ModifierState mods;
    applyLatched(c.latched, mods, *fake);
    const ModifierState before = mods;
    KeystrokeOutput out(mods, fake.get());
    // Without this call the dead-key compositions are unknown, and é on "de" would go to the
    // platform unmapped (see the test below).
    out.rebuildDeadKeys();

    EXPECT_TRUE(out.typeText(c.text));
    EXPECT_EQ(fake->sent, c.sent);
    EXPECT_EQ(fake->unmappedTyped, c.unmapped);
    EXPECT_EQ(mods.shift, before.shift);
    EXPECT_EQ(mods.ctrl, before.ctrl);
    EXPECT_EQ(mods.alt, before.alt);
    EXPECT_EQ(mods.altGr, before.altGr);
    EXPECT_EQ(mods.injectingCode, -1);
}

// Names each case after its name, with every character that is not a letter or digit replaced by
// '_', since gtest allows only those characters: "direct key" becomes "direct_key".
INSTANTIATE_TEST_SUITE_P(Cases, TypeTextTest, ::testing::ValuesIn(kTypeCases),
                         [](const ::testing::TestParamInfo<TypeCase>& i) {
                             std::string n;
                             for (const char* p = i.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST(TypeText, AltCodePathIsOnlyTakenWhenThePlatformRefuses) {
    NoUnmappedPlatform refusing;
    ModifierState mods;
    KeystrokeOutput out(mods, &refusing);
    // The refusal is recorded first, and only then are the Alt-code key events sent.
    EXPECT_EQ(out.typeUnmapped(0x20AC), UnmappedPath::AltCode);
    EXPECT_EQ(refusing.refused, std::vector<char32_t>{0x20AC});
    EXPECT_FALSE(refusing.sent.empty());

    FakePlatform able;
    KeystrokeOutput out2(mods, &able);
    // A platform that accepts the character receives no key events at all.
    EXPECT_EQ(out2.typeUnmapped(0x20AC), UnmappedPath::Platform);
    EXPECT_TRUE(able.sent.empty());
    EXPECT_EQ(able.unmappedTyped, std::vector<char32_t>{0x20AC});
}

TEST(TypeText, WithoutAltCodeFallbackAnUntypableCharacterIsReportedAndSkipped) {
    NoUnmappedPlatform refusing;
    ModifierState mods;
    KeystrokeOutput out(mods, &refusing);
    out.settings().altCodeFallback = false;
    // The € is skipped and typeText reports false, yet the a and b around it are still typed.
    EXPECT_FALSE(out.typeText(u"a\u20ACb"));
    const std::vector<SentKey> want = {dn(0x41, 0x1E), up(0x41, 0x1E), dn(0x42, 0x30), up(0x42, 0x30)};
    EXPECT_EQ(refusing.sent, want);
}

TEST(TypeText, WithoutDeadKeyTableTheAccentedLetterIsUnmapped) {
    // Before rebuildDeadKeys() the table is empty: "é" on the German layout
    // goes to the platform as a character without a key.
    FakePlatform fake;
    ASSERT_TRUE(fake.setLayout("de"));
    ModifierState mods;
    KeystrokeOutput out(mods, &fake);
    EXPECT_TRUE(out.typeText(u"\u00E9"));
    EXPECT_TRUE(fake.sent.empty());
    EXPECT_EQ(fake.unmappedTyped, std::vector<char32_t>{0xE9});
}

TEST(TypeText, WxStringIsTypedAsItsUtf16Units) {
    FakePlatform fake;
    ModifierState mods;
    KeystrokeOutput out(mods, &fake);
    EXPECT_TRUE(out.typeText(wxString::FromUTF8("b\xE2\x82\xAC\xF0\x9F\x98\x80")));
    const std::vector<SentKey> want = {dn(0x42, 0x30), up(0x42, 0x30)};
    EXPECT_EQ(fake.sent, want);
    // The character outside the BMP is two UTF-16 units, yet it reaches the platform as the single
    // char32_t 0x1F600.
    EXPECT_EQ(fake.unmappedTyped, (std::vector<char32_t>{0x20AC, 0x1F600}));
}

TEST(TypeText, MarksEveryEventAsInjectedWhileItIsSent) {
    FakePlatform fake;
    ModifierState mods;
    KeystrokeOutput out(mods, &fake);
    std::vector<std::pair<int, int>> seen;  // (event vk, injectingCode during it)
    fake.observer.start(
        [&](const klavo::platform::ObservedKey& k) { seen.emplace_back(k.vk, mods.injectingCode); });
    out.typeText(u"A");
    // For "A": Shift down, A down, A up, Shift up, and during each event injectingCode equals that
    // event's own code.
    const std::vector<std::pair<int, int>> want = {{0x10, 0x10}, {0x41, 0x41}, {0x41, 0x41}, {0x10, 0x10}};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(mods.injectingCode, -1);
}

TEST(TypeText, ObserverUpdatingTheStateDuringSendsGivesTheSameEvents) {
    // In the program the keyboard observer syncs shift/ctrl/alt inside every
    // sendKey(); the events must not depend on it.
    for (bool observing : {false, true}) {
        FakePlatform fake;
        ASSERT_TRUE(fake.setLayout("de"));
        ModifierState mods;
        KeystrokeOutput out(mods, &fake);
        out.rebuildDeadKeys();
        // The observer calls syncModifiers() during every sent event. The list below must come out
        // the same whether or not the state is refreshed mid-sequence.
        if (observing) fake.observer.start([&](const klavo::platform::ObservedKey&) { out.syncModifiers(); });
        out.typeText(u"A@\u00C8b");
        // Trace: A needs Shift. @ needs AltGr without Shift, so Shift goes up before AltGr goes
        // down. È needs Shift and the dead grave without AltGr, so Shift goes down and AltGr up. b
        // needs neither, so Shift goes up.
        const std::vector<SentKey> want = {
            kShiftDn,       dn(0x41, 0x1E), up(0x41, 0x1E),                  // A
            kShiftUp,       kRAltDn,        dn(0x51, 0x10), up(0x51, 0x10),  // @
            kShiftDn,       kRAltUp,        dn(0xBB, 0x0D), up(0xBB, 0x0D),  // `
            dn(0x45, 0x12), up(0x45, 0x12),                                  // E
            kShiftUp,       dn(0x42, 0x30), up(0x42, 0x30)};                 // b
        EXPECT_EQ(fake.sent, want) << (observing ? "with observer" : "without observer");
        EXPECT_FALSE(mods.shift);
        EXPECT_FALSE(mods.altGr);
    }
}

// ---- typeChar -------------------------------------------------------------------------------

struct CharCase {
    const char* name;
    const char* layout;
    bool platformTypesUnmapped;
    Latched latched;
    char32_t ch;
    std::vector<SentKey> sent;
    std::vector<char32_t> unmapped;
    // The Alt state expected after typing, checked instead of the latched one because Alt-code
    // entry leaves the left Alt released.
    bool altAfter;
};

void PrintTo(const CharCase& c, std::ostream* os) { *os << c.name; }

// Unlike typeText, typeChar keeps a Ctrl latched by the user in effect for the key, while a
// latched AltGr is still lifted and put back.
const CharCase kCharCases[] = {
    {"shifted key", "us", true, {}, U'@', {kShiftDn, dn(0x32, 0x03), up(0x32, 0x03), kShiftUp}, {}, false},
    // Ctrl latched by the user stays in effect for a fixed-layout character.
    {"latched Ctrl is kept",
     "us",
     true,
     [] {
         Latched l;
         l.ctrl = true;
         return l;
     }(),
     U'a',
     {dn(0x41, 0x1E), up(0x41, 0x1E)},
     {},
     false},
    {"latched AltGr lifted and put back",
     "de",
     true,
     [] {
         Latched l;
         l.altGr = true;
         return l;
     }(),
     U'a',
     {kRAltUp, dn(0x41, 0x1E), up(0x41, 0x1E), kRAltDn},
     {},
     false},
    {"no key: the platform types it", "us", true, {}, U'\u20AC', {}, {0x20AC}, false},
    {"outside the BMP", "us", true, {}, U'\U0001F600', {}, {0x1F600}, false},
    // After Alt-code entry the left Alt stays released.
    {"Alt code with latched Alt",
     "us",
     false,
     [] {
         Latched l;
         l.alt = true;
         return l;
     }(),
     U'\u00E9',
     {kLAltDn, dn(0x60, 0x52), up(0x60, 0x52), dn(0x62, 0x50), up(0x62, 0x50), dn(0x63, 0x51), up(0x63, 0x51),
      dn(0x63, 0x51), up(0x63, 0x51), kLAltUp},
     {},
     false},
};

class TypeCharTest : public ::testing::TestWithParam<CharCase> {};

TEST_P(TypeCharTest, SendsExactlyTheseEvents) {
    const CharCase& c = GetParam();
    std::unique_ptr<FakePlatform> fake =
        c.platformTypesUnmapped ? std::make_unique<FakePlatform>() : std::make_unique<NoUnmappedPlatform>();
    ASSERT_TRUE(fake->setLayout(c.layout));
    ModifierState mods;
    applyLatched(c.latched, mods, *fake);
    const ModifierState before = mods;
    // No rebuildDeadKeys() here: none of these cases uses a dead key.
    KeystrokeOutput out(mods, fake.get());

    EXPECT_TRUE(out.typeChar(c.ch));
    EXPECT_EQ(fake->sent, c.sent);
    EXPECT_EQ(fake->unmappedTyped, c.unmapped);
    EXPECT_EQ(mods.shift, before.shift);
    EXPECT_EQ(mods.ctrl, before.ctrl);
    EXPECT_EQ(mods.altGr, before.altGr);
    // Alt is compared with altAfter rather than with the state before, since the Alt-code case
    // ends with Alt released.
    EXPECT_EQ(mods.alt, c.altAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypeCharTest, ::testing::ValuesIn(kCharCases),
                         [](const ::testing::TestParamInfo<CharCase>& i) {
                             std::string n;
                             for (const char* p = i.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

}  // namespace
