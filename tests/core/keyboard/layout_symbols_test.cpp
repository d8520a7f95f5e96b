// Symbol-font labels: every glyph code of every table turns into a Unicode
// symbol that the shipped fonts (DejaVu Sans, Symbola) can draw.
#include <gtest/gtest.h>

#include "core/keyboard/layout_symbols.h"
#include "core/keyboard/layout_tables.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The characters a TrueType font maps (its Windows Unicode cmap subtable,
// format 4 or 12).  Empty when the file is missing or unreadable.
std::set<uint32_t> fontCharacters(const std::string& path) {
    // Reads the whole file into memory. A missing file gives an empty buffer, which the size check
    // below turns into an empty set.
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<uint32_t> chars;
    // Both readers are big-endian and return 0 past the end of the buffer, so a truncated file
    // yields fewer characters instead of reading out of bounds.
    auto u16 = [&](size_t o) -> uint32_t { return o + 2 <= f.size() ? (f[o] << 8) | f[o + 1] : 0; };
    auto u32 = [&](size_t o) -> uint32_t { return o + 4 <= f.size() ? (u16(o) << 16) | u16(o + 2) : 0; };
    if (f.size() < 12) return chars;
    size_t cmap = 0;
    // The table count is at offset 4, and the 16-byte table records start at 12. For the record
    // tagged "cmap", its offset is taken from bytes 8 to 11.
    for (uint32_t i = 0, n = u16(4); i < n; ++i) {
        size_t rec = 12 + 16 * i;
        if (rec + 16 <= f.size() && std::string(f.begin() + rec, f.begin() + rec + 4) == "cmap")
            cmap = u32(rec + 8);
    }
    if (!cmap) return chars;
    // The cmap header holds the encoding-record count at +2, and 8-byte records follow from +4.
    // Only platform 3 is read, and its subtable offset is relative to the cmap start.
    for (uint32_t i = 0, n = u16(cmap + 2); i < n; ++i) {
        size_t rec = cmap + 4 + 8 * i;
        if (u16(rec) != 3) continue;
        size_t sub = cmap + u32(rec + 4);
        uint32_t format = u16(sub);
        if (format == 4) {
            // Format 4 stores twice the segment count at +6. End codes start at +14, then a 2-byte
            // pad, followed by the start codes, deltas and range offsets, each array 2 * segs
            // bytes long.
            uint32_t segs = u16(sub + 6) / 2;
            size_t ends = sub + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs,
                   offs = deltas + 2 * segs;
            for (uint32_t s = 0; s < segs; ++s) {
                uint32_t end = u16(ends + 2 * s), start = u16(starts + 2 * s);
                uint32_t delta = u16(deltas + 2 * s), ro = u16(offs + 2 * s);
                // The character 0xFFFF is never taken, which ends the loop on the final 0xFFFF
                // segment.
                for (uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
                    // With range offset 0, the glyph is c + delta mod 65536. Otherwise the offset
                    // counts from its own slot, so the glyph array entry for c is at offs + 2s +
                    // ro + 2(c - start), and a nonzero entry still gets the delta. Glyph 0 means
                    // unmapped.
                    uint32_t glyph =
                        ro == 0 ? (c + delta) & 0xFFFF : u16(offs + 2 * s + ro + 2 * (c - start));
                    if (glyph != 0 && ro != 0) glyph = (glyph + delta) & 0xFFFF;
                    if (glyph != 0) chars.insert(c);
                }
            }
        } else if (format == 12) {
            // Format 12 holds its group count at +12, then 12-byte groups from +16 giving a start
            // and end character. Every character in each range is taken without looking at the
            // glyph id.
            for (uint32_t g = 0, n12 = u32(sub + 12); g < n12; ++g) {
                size_t grp = sub + 16 + 12 * g;
                for (uint32_t c = u32(grp); c <= u32(grp + 4); ++c) chars.insert(c);
            }
        }
    }
    return chars;
}

// Every (font, glyph code) used by a label of any table, including the
// resize handles the keyboard adds (WingDings U+00EB .. U+00EE).
std::set<std::pair<SymbolFont, wchar_t>> glyphsInTables() {
    // Walks every array element up to the declared size, including any after the end marker, and
    // skips records whose flags name no symbol font.
    std::set<std::pair<SymbolFont, wchar_t>> used;
    const std::pair<const KeyTemplate*, int> tables[] = {
        {kUniversalKeys, kUniversalKeysSize}, {kUniversalAbcKeys, kUniversalAbcKeysSize},
        {kTabletKeys, kTabletKeysSize},       {kGermanKeys, kGermanKeysSize},
        {kEnglishKeys, kEnglishKeysSize},     {kDigitsKeys, kDigitsKeysSize},
        {kMacroKeys, kMacroKeysSize},         {kMediaKeys, kMediaKeysSize}};
    for (const auto& t : tables) {
        for (int i = 0; i < t.second; ++i) {
            const KeyTemplate& r = t.first[i];
            SymbolFont font = symbolFontOf(r.flags);
            if (font == SymbolFont::None) continue;
            for (const wchar_t* s : {r.label, r.labelShift, r.labelAltGr})
                for (; *s; ++s) used.insert({font, *s});
        }
    }
    // The resize handles are not in any table, so they are added here to be checked like the rest.
    for (wchar_t c : {0xEB, 0xEC, 0xED, 0xEE}) used.insert({SymbolFont::WingDings, c});
    return used;
}

}  // namespace

// At least 20 distinct pairs are expected. Each must have a glyph and a non-empty Unicode text,
// with no ASCII letter or digit in it.
TEST(LayoutSymbolsTest, EveryGlyphCodeOfTheTablesHasASymbol) {
    const auto used = glyphsInTables();
    EXPECT_GE(used.size(), 20u);
    for (const auto& g : used) {
        SCOPED_TRACE(testing::Message() << (g.first == SymbolFont::WingDings ? "WingDings " : "WebDings ")
                                        << std::hex << int(g.second));
        EXPECT_TRUE(hasSymbolGlyph(g.first, g.second));
        wxString text = symbolGlyphToUnicode(g.first, g.second);
        ASSERT_FALSE(text.empty());
        for (wxUniChar c : text)
            EXPECT_FALSE(c.IsAscii() && std::isalnum(int(c.GetValue())))
                << "a letter or digit where a symbol is meant";
    }
}

// If either font cannot be read, the test is skipped. U+1F5D5 missing from DejaVu Sans but present
// in Symbola shows that both files were read and are different fonts. Every code point produced
// must then appear in one of the two.
TEST(LayoutSymbolsTest, SymbolsExistInTheShippedFonts) {
    const std::set<uint32_t> dejavu = fontCharacters("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const std::set<uint32_t> symbola =
        fontCharacters("/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf");
    if (dejavu.empty() || symbola.empty())
        GTEST_SKIP() << "fonts-dejavu-core and fonts-symbola are not installed";
    ASSERT_TRUE(dejavu.count(U'A'));  // the reader works
    ASSERT_FALSE(dejavu.count(0x1F5D5));
    ASSERT_TRUE(symbola.count(0x1F5D5));
    for (const auto& g : glyphsInTables()) {
        for (wxUniChar c : symbolGlyphToUnicode(g.first, g.second)) {
            uint32_t cp = c.GetValue();
            EXPECT_TRUE(dejavu.count(cp) || symbola.count(cp)) << std::hex << "U+" << cp;
        }
    }
}

// Flags that pick a symbol font map the label character by character, so a two-character label
// gives two symbols. Flags 0 and 0x200 leave the label as it is, and an empty label stays empty.
TEST(LayoutSymbolsTest, MeaningsOfKeyLabels) {
    struct Case {
        uint32_t flags;
        const wchar_t* label;
        const wchar_t* shown;
    } cases[] = {
        {0x2008, L"\u00FF", L"\u229E"},              // Windows key
        {0x4040, L"@", L"\u2699"},                   // settings gear
        {0x4040, L"0", L"\U0001F5D5"},               // minimize
        {0x4040, L"r", L"\u2715"},                   // quit
        {0x2040, L"\u00E5\u00E4", L"\u2199\u2197"},  // move and resize: both diagonals
        {0x2040, L"\u00EB", L"\u2B09"},              // upper left: a heavy arrow
        {0x2040, L"\u00E9", L"\u2B06"},              // upper centre
        {0x2040, L"\u00EE", L"\u2B0A"},              // bottom right
        {0x4040, L"q", L"\u21BB"},                   // page toggle: circling arrow
        {0x4000, L"X", L"\U0001F507"},               // mute
        {0x4000, L"4", L"\u25B6"},                   // play
        {0x2000, L"+", L"\U0001F582"},               // mail: an envelope
        {0, L"Alt", L"Alt"},                         // ordinary labels stay as they are
        {0x200, L"\u00FF", L"\u00FF"},
        {0x4000, L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxString(c.shown), displayLabel(c.flags, c.label)) << wxString(c.label);
}

// A code with no symbol becomes U+25A1 (a box), while font None passes the character through. The
// font comes from the flags: 0x2040 gives WingDings, 0x4040 WebDings and 0x1040 none.
TEST(LayoutSymbolsTest, UnknownGlyphIsABoxNotALetter) {
    EXPECT_FALSE(hasSymbolGlyph(SymbolFont::WebDings, L'Z'));
    EXPECT_EQ(wxString(L"\u25A1"), symbolGlyphToUnicode(SymbolFont::WebDings, L'Z'));
    EXPECT_EQ(wxString(L"Z"), symbolGlyphToUnicode(SymbolFont::None, L'Z'));
    EXPECT_EQ(SymbolFont::WingDings, symbolFontOf(0x2040));
    EXPECT_EQ(SymbolFont::WebDings, symbolFontOf(0x4040));
    EXPECT_EQ(SymbolFont::None, symbolFontOf(0x1040));
}

TEST(LayoutSymbolsTest, KeypadOperatorsAreLabelledWithSymbols) {
    // Keypad multiply, add, subtract and divide: the sign, never a letter.
    const std::pair<const KeyTemplate*, int> tables[] = {
        {kUniversalKeys, kUniversalKeysSize}, {kUniversalAbcKeys, kUniversalAbcKeysSize},
        {kTabletKeys, kTabletKeysSize},       {kGermanKeys, kGermanKeysSize},
        {kEnglishKeys, kEnglishKeysSize},     {kDigitsKeys, kDigitsKeysSize}};
    // The macro and media tables are left out. At least 16 operator records must be found across
    // the other six tables.
    int seen = 0;
    for (const auto& t : tables) {
        for (int i = 0; i < t.second; ++i) {
            const KeyTemplate& r = t.first[i];
            if (r.code != 0x6A && r.code != 0x6B && r.code != 0x6D && r.code != 0x6F) continue;
            ++seen;
            for (const wchar_t* s : {r.label, r.labelShift, r.labelAltGr})
                for (; *s; ++s)
                    EXPECT_FALSE(*s < 0x80 && std::isalnum(int(*s)))
                        << "record " << i << " code 0x" << std::hex << r.code << " label "
                        << wxString(r.label);
        }
    }
    EXPECT_GE(seen, 16);
}
