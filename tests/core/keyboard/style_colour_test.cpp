/*
 * Checks how colours go between text and wxColour and how the user's own colour scheme is stored.
 * parseColour reads a decimal "r-g-b" text or a "#RRGGBB" text, and colourText always writes the
 * decimal form. UserColourScheme::read takes six sc_ keys from a wxFileConfig and keeps its
 * default for each key that is missing, empty or in neither form. write puts every colour back in
 * decimal. KeyboardStyleList::applyUserColours copies the scheme into the four colour sets of the
 * user-defined theme and leaves the other themes alone.
 */
#include <gtest/gtest.h>
#include <wx/fileconf.h>

#include "core/keyboard/style_colour.h"
#include "core/keyboard/style_list.h"
#include "style_test_support.h"

namespace {

// One parse expectation: the text given to parseColour and the red, green and blue it must yield.
struct ColourCase {
    const char* text;
    int r, g, b;
};

// Prints only the quoted text, so a failing case is named by its input and not by a dump of the
// struct's bytes.
std::ostream& operator<<(std::ostream& os, const ColourCase& c) { return os << '"' << c.text << '"'; }

class ParseColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ParseColourTest, ReadsChannels) {
    const ColourCase& c = GetParam();
    const wxColour colour = parseColour(c.text);
    EXPECT_EQ(colour.Red(), c.r);
    EXPECT_EQ(colour.Green(), c.g);
    EXPECT_EQ(colour.Blue(), c.b);
    // Every result is opaque, the white fallback included.
    EXPECT_EQ(colour.Alpha(), 255);
}

// The expected values set out parseColour's fallback rules. Text in neither form gives white. A
// decimal part keeps only its low 8 bits, so 300 = 256 + 44 gives 44 and 511 gives 255. A part
// that does not parse copies the channel before it, or is 0 when it is the first. In hex form a
// missing or bad pair copies the previous channel the same way: "#FFGG10" gives 255, 255, 16. A
// text with three dash-separated parts is read as decimal even when it begins with "#".
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseColourTest,
    ::testing::Values(ColourCase{"10-11-12", 10, 11, 12},
                      ColourCase{"#0A0B0C", 10, 11, 12},  // same colour in both forms
                      ColourCase{"#0a0b0c", 10, 11, 12}, ColourCase{"255-0-128", 255, 0, 128},
                      ColourCase{" 1 - 2 - 3 ", 1, 2, 3},  // blanks around numbers
                      ColourCase{"teal", 255, 255, 255},   // names are not colours
                      ColourCase{"", 255, 255, 255}, ColourCase{"1-2", 255, 255, 255},  // two parts
                      ColourCase{"1-2-3-4", 255, 255, 255},                             // four parts
                      ColourCase{"300-256-511", 44, 0, 255},                            // low 8 bits
                      ColourCase{"7-x-9", 7, 7, 9},  // a bad part repeats the one before
                      ColourCase{"5-6-", 5, 6, 6}, ColourCase{"x-20-30", 0, 20, 30},  // a bad first part is 0
                      ColourCase{"#FF00", 255, 0, 0},  // missing blue repeats green
                      ColourCase{"#FFGG10", 255, 255, 16},
                      ColourCase{"#123456789", 0x12, 0x34, 0x56},                // characters after 7 ignored
                      ColourCase{"#", 0, 0, 0}, ColourCase{"#-1-2", 0, 1, 2}));  // three parts win over "#"

// Parsing what colourText writes must give back an equal colour at both ends of the range and at a
// value in between.
TEST(ColourTextTest, RoundTripsThroughParseColour) {
    const wxColour colours[] = {wxColour(0, 0, 0), wxColour(22, 187, 225), wxColour(255, 255, 255)};
    for (const wxColour& c : colours) {
        EXPECT_EQ(parseColour(colourText(c)), c) << colourText(c);
    }
    EXPECT_EQ(colourText(wxColour(22, 187, 225)), "22-187-225");
}

TEST(UserColourSchemeTest, ReadsKeysAndKeepsDefaultsForMissingOnes) {
    styletest::TempDir dir;
    const wxString ini = dir / "Klavo.ini";
    // The keys cover each kind of stored text: decimal, hexadecimal, a word, one bad part, and
    // empty. sc_keyborder is left out so that the missing-key case is tested too.
    styletest::writeBytes(ini,
                          "sc_bgcolor=1-2-3\nsc_keytext_high=#102030\nsc_keybg=nonsense\n"
                          "sc_keybg_high=7-x-9\nsc_keytext=\n");
    // With wxCONFIG_USE_LOCAL_FILE and this path as the local file name, wxFileConfig reads
    // exactly the temporary file.
    wxFileConfig config(wxEmptyString, wxEmptyString, ini, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);

    const UserColourScheme scheme = UserColourScheme::read(&config);
    EXPECT_EQ(scheme.background, wxColour(1, 2, 3));
    EXPECT_EQ(scheme.keyTextHigh, wxColour(0x10, 0x20, 0x30));
    // A text in neither colour form keeps the default rather than turning
    // the keys white.
    EXPECT_EQ(scheme.keyBackground, wxColour(41, 43, 131));
    EXPECT_EQ(scheme.keyText, wxColour(255, 255, 255));  // empty: the default
    EXPECT_EQ(scheme.keyBorder, wxColour(41, 59, 173));  // missing: the default
    // One bad part of a colour text repeats the part before it.
    EXPECT_EQ(scheme.keyBackgroundHigh, wxColour(7, 7, 9));
}

// A read keeps only colours and not the texts they came from, so one read and write turns a hex
// text into decimal and replaces an unreadable text with the default.
TEST(UserColourSchemeTest, AHexadecimalColourIsWrittenBackInDecimal) {
    styletest::TempDir dir;
    const wxString ini = dir / "Klavo.ini";
    styletest::writeBytes(ini, "sc_keybg=#FF8000\nsc_keyborder=garbage\n");
    wxFileConfig config(wxEmptyString, wxEmptyString, ini, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    const UserColourScheme scheme = UserColourScheme::read(&config);
    EXPECT_EQ(scheme.keyBackground, wxColour(255, 128, 0));
    ASSERT_TRUE(scheme.write(&config));
    EXPECT_EQ(config.Read("/sc_keybg", ""), "255-128-0");
    EXPECT_EQ(config.Read("/sc_keyborder", ""), "41-59-173");  // the unreadable text is replaced
}

TEST(UserColourSchemeTest, WritesTextsThatReadBack) {
    styletest::TempDir dir;
    const wxString ini = dir / "Klavo.ini";
    UserColourScheme scheme;
    scheme.background = wxColour(9, 8, 7);
    scheme.keyBorder = wxColour(1, 1, 1);
    scheme.keyTextHigh = wxColour(200, 100, 0);
    {
        wxFileConfig config(wxEmptyString, wxEmptyString, ini, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        ASSERT_TRUE(scheme.write(&config));
        ASSERT_TRUE(config.Flush());
    }
    wxFileConfig config(wxEmptyString, wxEmptyString, ini, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(config.Read("/sc_bgcolor", ""), "9-8-7");
    EXPECT_EQ(config.Read("/sc_keyborder", ""), "1-1-1");
    EXPECT_EQ(config.Read("/sc_keytext_high", ""), "200-100-0");
    const UserColourScheme back = UserColourScheme::read(&config);
    EXPECT_EQ(back.background, scheme.background);
    EXPECT_EQ(back.keyBorder, scheme.keyBorder);
    // The three colours left unset keep their defaults and must also survive the round trip.
    EXPECT_EQ(back.keyBackground, scheme.keyBackground);
    EXPECT_EQ(back.keyText, scheme.keyText);
    EXPECT_EQ(back.keyBackgroundHigh, scheme.keyBackgroundHigh);
    EXPECT_EQ(back.keyTextHigh, scheme.keyTextHigh);
}

TEST(UserColourSchemeTest, AppliesEachColourToItsPlacesInTheUserTheme) {
    UserColourScheme scheme;
    // Red values 1 to 6 make each colour tell-tale, so a colour written to the wrong slot shows
    // where it came from.
    const wxColour bg(1, 0, 0), border(2, 0, 0), keyBg(3, 0, 0), keyText(4, 0, 0), high(5, 0, 0),
        textHigh(6, 0, 0);
    scheme.background = bg;
    scheme.keyBorder = border;
    scheme.keyBackground = keyBg;
    scheme.keyText = keyText;
    scheme.keyBackgroundHigh = high;
    scheme.keyTextHigh = textHigh;

    KeyboardStyleList list;
    list.applyUserColours(scheme);
    const KeyboardStyle& s = list.at(KeyboardStyleList::kUserDefinedTheme);
    EXPECT_EQ(s.name, "userdefined");
    EXPECT_EQ(s.background, bg);
    // ColourSet is ordered face, outline, outline2, text. Set 0 is up, 1 up and highlighted, 2
    // down, 3 down and highlighted. The down sets swap face and text, and the highlighted sets use
    // the highlight background for the face and both outlines.
    EXPECT_EQ(s.sets[0], (ColourSet{keyBg, border, border, keyText}));
    EXPECT_EQ(s.sets[1], (ColourSet{high, high, high, textHigh}));
    EXPECT_EQ(s.sets[2], (ColourSet{keyText, border, border, keyBg}));
    EXPECT_EQ(s.sets[3], (ColourSet{textHigh, high, high, high}));
    // The other themes are untouched.
    EXPECT_EQ(list.at(1).background, wxColour(22, 187, 225));
    EXPECT_EQ(list.at(1).sets[0].face, wxColour(41, 43, 131));
}

}  // namespace
