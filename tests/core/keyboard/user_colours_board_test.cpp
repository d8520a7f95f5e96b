// The user's colour scheme on a keyboard started from a configuration file:
// the colours stored in Klavo.ini are what a keyboard showing the theme
// "userdefined" paints with from its first frame.
#include "mirelboard_test_support.h"

using namespace boardtest;

namespace {

class UserColoursBoardTest : public BoardTest {};

TEST_F(UserColoursBoardTest, StoredColoursReachTheUserThemeAtStart) {
    writeIni("actstyle_name=userdefined\nsc_bgcolor=10-20-30\nsc_keybg=#FF8000\nsc_keytext=1-2-3\n");
    openStore();
    Mirelboard& b = makeBoard();
    ASSERT_EQ(b.styles().activeIndex(), KeyboardStyleList::kUserDefinedTheme);
    EXPECT_EQ(b.styles().active().background, wxColour(10, 20, 30));
    EXPECT_EQ(host_.background, wxColour(10, 20, 30));
    EXPECT_EQ(b.styles().active().sets[0].face, wxColour(255, 128, 0));
    EXPECT_EQ(b.styles().active().sets[0].text, wxColour(1, 2, 3));
    // What was not stored keeps the built-in colour.
    EXPECT_EQ(b.styles().active().sets[0].outline, wxColour(41, 59, 173));
}

TEST_F(UserColoursBoardTest, OtherThemesIgnoreTheUserColours) {
    writeIni("actstyle_name=blue\nsc_bgcolor=10-20-30\n");
    openStore();
    Mirelboard& b = makeBoard();
    EXPECT_EQ(host_.background, wxColour(22, 187, 225));
    EXPECT_EQ(b.styles().at(KeyboardStyleList::kUserDefinedTheme).background, wxColour(10, 20, 30));
}

}  // namespace
