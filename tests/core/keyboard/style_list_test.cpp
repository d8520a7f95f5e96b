/*
 * Checks KeyboardStyleList and the KeyboardStyle values it holds. A new list has eight built-in
 * themes. loadStyles then adds styles from a folder, first its subfolders and then its zip
 * archives: for each it reads style.txt and sorts picture paths into lists by file-name prefix
 * without decoding them. selectStyle decodes the pictures of the chosen style and releases those
 * of the style active before, and its pictures are checked against size limits before decoding.
 * imageFor and logoFor draw from the active style: imageFor picks the face whose shape is closest
 * to the size asked for, scales it and keeps the copy cached.
 */
#include <gtest/gtest.h>

#include "core/app/app_state.h"
#include "core/keyboard/style_list.h"

#include <wx/imaggif.h>
#include <wx/imagjpeg.h>
#include <wx/mstream.h>
#include "style_test_support.h"

namespace {

using styletest::pngBytes;
using styletest::solidImage;
using styletest::TempDir;
using styletest::writeBytes;
using styletest::writePng;

// One built-in theme as expected, in list order: name, German and English description, background,
// and the up colour set as face, outline, outline2, text.
struct ThemeCase {
    const char* name;
    const char* de;  // UTF-8
    const char* en;
    int bg[3];
    int up[4][3];
};

// kThemes[i] is compared with list.at(i), so the order here must match the list. "userdefined"
// starts out with the blue theme's colours.
const ThemeCase kThemes[] = {
    {"white",
     "Wei\xC3\x9F",
     "White",
     {255, 255, 255},
     {{255, 255, 255}, {160, 160, 160}, {32, 32, 32}, {0, 0, 0}}},
    {"blue", "Blau", "Blue", {22, 187, 225}, {{41, 43, 131}, {41, 59, 173}, {41, 59, 173}, {255, 255, 255}}},
    {"green",
     "Gr\xC3\xBCn",
     "Green",
     {45, 197, 1},
     {{12, 99, 57}, {17, 144, 69}, {6, 53, 26}, {255, 255, 255}}},
    {"white_black",
     "Wei\xC3\x9F-Schwarz",
     "White-Black",
     {255, 255, 255},
     {{0, 0, 0}, {32, 32, 32}, {160, 160, 160}, {255, 255, 255}}},
    {"black", "Schwarz", "Black", {0, 0, 0}, {{0, 0, 0}, {160, 160, 160}, {32, 32, 32}, {255, 255, 255}}},
    {"black_white",
     "Schwarz-Wei\xC3\x9F",
     "Black-White",
     {0, 0, 0},
     {{255, 255, 255}, {32, 32, 32}, {160, 160, 160}, {0, 0, 0}}},
    {"black_yellow",
     "Schwarz-Gelb",
     "Black-Yellow",
     {255, 255, 0},
     {{255, 255, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {"userdefined",
     "Benutzer-definiert",
     "User defined",
     {22, 187, 225},
     {{41, 43, 131}, {41, 59, 173}, {41, 59, 173}, {255, 255, 255}}},
};

wxColour rgb(const int* c) { return wxColour(c[0], c[1], c[2]); }

// The highlighted sets of every built-in theme: red face and outlines with yellow text.
const ColourSet kHoverDefault{wxColour(255, 0, 0), wxColour(255, 0, 0), wxColour(255, 0, 0),
                              wxColour(255, 255, 0)};

TEST(KeyboardStyleListTest, BuiltinThemesInOrderWithTheirColours) {
    KeyboardStyleList list;
    ASSERT_EQ(list.size(), KeyboardStyleList::kBuiltinCount);
    for (int i = 0; i < KeyboardStyleList::kBuiltinCount; ++i) {
        const ThemeCase& t = kThemes[i];
        const KeyboardStyle& s = list.at(i);
        SCOPED_TRACE(t.name);
        EXPECT_EQ(s.name, t.name);
        EXPECT_EQ(s.description_de, wxString::FromUTF8(t.de));
        EXPECT_EQ(s.description_en, t.en);
        EXPECT_EQ(s.background, rgb(t.bg));
        const ColourSet up{rgb(t.up[0]), rgb(t.up[1]), rgb(t.up[2]), rgb(t.up[3])};
        EXPECT_EQ(s.sets[0], up);
        // Each down set is the up set with face and text swapped and the two outlines swapped.
        EXPECT_EQ(s.sets[2], (ColourSet{up.text, up.outline2, up.outline, up.face}));
        EXPECT_EQ(s.sets[1], kHoverDefault);
        EXPECT_EQ(s.sets[3], kHoverDefault);
        EXPECT_FALSE(s.hasImages);
        // Every built-in theme has a black overlay with alpha 96 and no pictures.
        EXPECT_EQ(s.overlay, wxColour(0, 0, 0));
        EXPECT_EQ(s.overlayAlpha, 96);
    }
    // A new list starts with the first theme, "white", active.
    EXPECT_EQ(list.activeIndex(), 0);
}

TEST(KeyboardStyleListTest, NewStyleHasTheDefaults) {
    // A style built with no arguments has the colours of the built-in white theme and a print area
    // at offset 0 with size 1.
    const KeyboardStyle s;
    EXPECT_TRUE(s.name.empty());
    EXPECT_EQ(s.background, wxColour(255, 255, 255));
    EXPECT_EQ(s.sets[0], (ColourSet{wxColour(255, 255, 255), wxColour(160, 160, 160), wxColour(32, 32, 32),
                                    wxColour(0, 0, 0)}));
    EXPECT_EQ(s.sets[1], kHoverDefault);
    EXPECT_EQ(s.sets[2], (ColourSet{wxColour(0, 0, 0), wxColour(32, 32, 32), wxColour(160, 160, 160),
                                    wxColour(255, 255, 255)}));
    EXPECT_EQ(s.sets[3], kHoverDefault);
    EXPECT_DOUBLE_EQ(s.print_x_offset, 0.0);
    EXPECT_DOUBLE_EQ(s.print_y_offset, 0.0);
    EXPECT_DOUBLE_EQ(s.print_width, 1.0);
    EXPECT_DOUBLE_EQ(s.print_height, 1.0);
    // stateIndex(a, b) is 2 * a + b. The style.txt keys show that a picks the down sets and b the
    // highlighted ones.
    EXPECT_EQ(KeyboardStyle::stateIndex(false, false), 0);
    EXPECT_EQ(KeyboardStyle::stateIndex(false, true), 1);
    EXPECT_EQ(KeyboardStyle::stateIndex(true, false), 2);
    EXPECT_EQ(KeyboardStyle::stateIndex(true, true), 3);
}

// Names are matched exactly, so case and trailing blanks count, and a name that is not found
// returns the caller's fallback. An empty name matches no style.
TEST(KeyboardStyleListTest, StyleIndexByNameIsExact) {
    KeyboardStyleList list;
    EXPECT_EQ(list.styleIndexByName("black_yellow", -1), 6);
    EXPECT_EQ(list.styleIndexByName("White", -1), -1);
    EXPECT_EQ(list.styleIndexByName("white ", 3), 3);
    EXPECT_EQ(list.styleIndexByName("", 0), 0);
}

TEST(StyleFolderTest, ReadsEveryLineOfStyleTxt) {
    TempDir dir;
    // CRLF line ends, "#" comment lines and unknown keys are all tolerated. Each colour key goes
    // to a set by its suffix (up 0, up-highlight 1, down 2, down-highlight 3). The red channel
    // carries text, green the key background, blue keyborder1, and 5-5-n keyborder2, so the loop
    // below can check all sixteen values.
    writeBytes(dir / "s/style.txt",
               "# a comment line\r\n"
               "name=metal\r\n"
               "description_de=Gr\xC3\xBCn-Metall\r\n"
               "description_en=Green metal\r\n"
               "print_x_offset=0.1\r\n"
               "print_y_offset=0.25\r\n"
               "print_width=0.8\r\n"
               "print_height=0.5\r\n"
               "bgcolor=#0A0B0C\r\n"
               "text-up=1-0-0\r\n"
               "text-up-highlight=2-0-0\r\n"
               "text-down=3-0-0\r\n"
               "text-down-highlight=4-0-0\r\n"
               "keyback-up=0-1-0\r\n"
               "keyback-up-highlight=0-2-0\r\n"
               "keyback-down=0-3-0\r\n"
               "keyback-down-highlight=0-4-0\r\n"
               "keyborder1-up=0-0-1\r\n"
               "keyborder1-up-highlight=0-0-2\r\n"
               "keyborder1-down=0-0-3\r\n"
               "keyborder1-down-highlight=0-0-4\r\n"
               "keyborder2-up=5-5-1\r\n"
               "keyborder2-up-highlight=5-5-2\r\n"
               "keyborder2-down=5-5-3\r\n"
               "keyborder2-down-highlight=5-5-4\r\n"
               "unknown=1\r\n"
               "#name=commented\r\n");
    const KeyboardStyle s = KeyboardStyleList::loadStyleFolder(dir / "s");
    EXPECT_EQ(s.name, "metal");
    EXPECT_EQ(s.description_de, wxString::FromUTF8("Gr\xC3\xBCn-Metall"));
    EXPECT_EQ(s.description_en, "Green metal");
    EXPECT_EQ(s.description("de"), wxString::FromUTF8("Gr\xC3\xBCn-Metall"));
    // Any language other than "de" gets the English description.
    EXPECT_EQ(s.description("sl"), "Green metal");
    EXPECT_DOUBLE_EQ(s.print_x_offset, 0.1);
    EXPECT_DOUBLE_EQ(s.print_y_offset, 0.25);
    EXPECT_DOUBLE_EQ(s.print_width, 0.8);
    EXPECT_DOUBLE_EQ(s.print_height, 0.5);
    EXPECT_EQ(s.background, wxColour(10, 11, 12));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.sets[i].text, wxColour(i + 1, 0, 0));
        EXPECT_EQ(s.sets[i].face, wxColour(0, i + 1, 0));
        EXPECT_EQ(s.sets[i].outline, wxColour(0, 0, i + 1));
        EXPECT_EQ(s.sets[i].outline2, wxColour(5, 5, i + 1));
    }
    // A style.txt without pictures gives a style that is drawn from its colours alone.
    EXPECT_FALSE(s.hasImages);
}

struct ValueCase {
    const char* line;
    double x, y, w, h;
    int bg[3];
};

std::ostream& operator<<(std::ostream& os, const ValueCase& c) { return os << c.line; }

class StyleValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(StyleValueTest, BadValuesFallBack) {
    const ValueCase& c = GetParam();
    TempDir dir;
    // Each case writes one line after "name=v". A value that does not parse keeps the default,
    // blanks around a number are allowed, and a key counts only at the start of a line.
    writeBytes(dir / "s/style.txt", std::string("name=v\n") + c.line + "\n");
    const KeyboardStyle s = KeyboardStyleList::loadStyleFolder(dir / "s");
    EXPECT_EQ(s.name, "v");
    EXPECT_DOUBLE_EQ(s.print_x_offset, c.x);
    EXPECT_DOUBLE_EQ(s.print_y_offset, c.y);
    EXPECT_DOUBLE_EQ(s.print_width, c.w);
    EXPECT_DOUBLE_EQ(s.print_height, c.h);
    EXPECT_EQ(s.background, rgb(c.bg));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StyleValueTest,
    ::testing::Values(ValueCase{"print_x_offset=abc", 0, 0, 1, 1, {255, 255, 255}},
                      ValueCase{"print_width=", 0, 0, 1, 1, {255, 255, 255}},
                      ValueCase{"print_height=wide", 0, 0, 1, 1, {255, 255, 255}},
                      ValueCase{"print_y_offset= 0.5 ", 0, 0.5, 1, 1, {255, 255, 255}},
                      ValueCase{"bgcolor=10-11-12", 0, 0, 1, 1, {10, 11, 12}},
                      ValueCase{"bgcolor=#0A0B0C", 0, 0, 1, 1, {10, 11, 12}},
                      ValueCase{"bgcolor=teal", 0, 0, 1, 1, {255, 255, 255}},
                      ValueCase{" bgcolor=1-2-3", 0, 0, 1, 1, {255, 255, 255}}));  // not at the line start

TEST(StyleFolderTest, LatinOneTextIsReadToo) {
    TempDir dir;
    // The single byte here is not valid UTF-8. The loader still reads the text, and the result
    // equals the UTF-8 form of the same word.
    writeBytes(dir / "s/style.txt", "name=alt\ndescription_de=Wei\xDF\n");
    const KeyboardStyle s = KeyboardStyleList::loadStyleFolder(dir / "s");
    EXPECT_EQ(s.name, "alt");
    EXPECT_EQ(s.description_de, wxString::FromUTF8("Wei\xC3\x9F"));
}

// An empty name marks a folder that is no style, which is why loadStyles skips the "nostyle" and
// "noname" folders in the load test.
TEST(StyleFolderTest, WithoutStyleTxtTheStyleHasNoName) {
    TempDir dir;
    writePng(dir / "s/key00.png", solidImage(4, 4, 1, 2, 3));
    EXPECT_TRUE(KeyboardStyleList::loadStyleFolder(dir / "s").name.empty());
    EXPECT_TRUE(KeyboardStyleList::loadStyleFolder(dir / "missing").name.empty());
}

TEST(StyleFolderTest, PicturesGoToListsByFileNamePrefix) {
    TempDir dir;
    writeBytes(dir / "s/style.txt", "name=pics\n");
    // Only lowercase "background", "logo" and "key00" to "key11" at the start of a name count.
    // "key11x.png" still counts as key11, while "key2", "readme", "Key00", "my_key00" and a folder
    // named key00_folder do not. The bytes are never decoded while listing, so invalid content is
    // fine.
    const char* files[] = {
        "background.png", "background2.jpg", "logo_small.png", "key00.png", "key00[c_2_2_2_2].png",
        "key01.tga",      "key10.gif",       "key11x.png",     "key2.png",  "readme.txt",
        "Key00.png",      "my_key00.png"};
    for (const char* f : files) writeBytes(dir / (wxString("s/") + f), "not decoded while listing");
    wxFileName::Mkdir(dir / "s/key00_folder");

    const KeyboardStyle s = KeyboardStyleList::loadStyleFolder(dir / "s");
    auto names = [&](int list) {
        std::vector<wxString> out;
        for (const wxString& p : s.imageFiles[list]) out.push_back(wxFileName(p).GetFullName());
        return out;
    };
    EXPECT_EQ(names(kImageBackground), (std::vector<wxString>{"background.png", "background2.jpg"}));
    EXPECT_EQ(names(kImageLogo), (std::vector<wxString>{"logo_small.png"}));
    EXPECT_EQ(names(kImageKey00), (std::vector<wxString>{"key00.png", "key00[c_2_2_2_2].png"}));
    EXPECT_EQ(names(kImageKey01), (std::vector<wxString>{"key01.tga"}));
    EXPECT_EQ(names(kImageKey10), (std::vector<wxString>{"key10.gif"}));
    EXPECT_EQ(names(kImageKey11), (std::vector<wxString>{"key11x.png"}));
    // Listed paths are full paths and not bare file names.
    EXPECT_EQ(s.imageFiles[kImageKey00].front(), dir / "s/key00.png");
    EXPECT_TRUE(s.hasImages);
}

TEST(StyleFolderTest, BackgroundAloneCountsAsHavingImages) {
    TempDir dir;
    writeBytes(dir / "s/style.txt", "name=bg\n");
    writePng(dir / "s/background.png", solidImage(8, 4, 9, 9, 9));
    // Folder "t" has only a logo, which is not enough to count as having images.
    writePng(dir / "t/logo.png", solidImage(8, 4, 9, 9, 9));
    writeBytes(dir / "t/style.txt", "name=logo-only\n");
    const KeyboardStyle bg = KeyboardStyleList::loadStyleFolder(dir / "s");
    EXPECT_TRUE(bg.hasImages);
    EXPECT_FALSE(KeyboardStyleList::loadStyleFolder(dir / "t").hasImages);

    // Key faces are then found in no list: only the background is drawn.
    KeyboardStyleList list;
    // Two subfolders, "s" and "t", each give one style.
    ASSERT_EQ(list.loadStyles(dir.path()), 2);
    ASSERT_TRUE(list.selectStyle(list.styleIndexByName("bg", -1)));
    EXPECT_TRUE(list.active().hasImages);
    EXPECT_FALSE(list.imageFor(kImageKey00, 40, 30).IsOk());
    EXPECT_TRUE(list.imageFor(kImageBackground, 400, 100).IsOk());
}

TEST(StyleListLoadTest, FoldersThenArchivesAndNameRules) {
    TempDir dir;
    writeBytes(dir / "alpha/style.txt", "name=alpha\n");
    writeBytes(dir / "blue/style.txt", "name=blue\nbgcolor=1-2-3\n");  // a built-in name
    writeBytes(dir / "copy/style.txt", "name=alpha\n");                // taken by the folder before it
    writeBytes(dir / "noname/style.txt", "description_en=No name\n");
    writePng(dir / "nostyle/key00.png", solidImage(4, 4, 0, 0, 0));
    writeBytes(dir / "omega/style.txt", "name=omega\n");
    styletest::writeZip(dir / "zeta.zip", {{"style.txt", "name=zeta\n"}});
    styletest::writeZip(dir / "alpha.zip", {{"style.txt", "name=alpha\n"}});  // duplicate of a folder
    writeBytes(dir / "broken.zip", "this is not a zip archive");
    writeBytes(dir / "style.txt", "name=loose\n");  // files other than archives are no styles

    KeyboardStyleList list;
    // Three styles load: alpha, omega and zeta. Each of the others is refused: "blue" shares a
    // built-in name, "copy" and alpha.zip repeat alpha, "noname" and "nostyle" have no name,
    // broken.zip is no archive, and a loose style.txt is no folder. Loaded styles follow the eight
    // built-ins, folders before archives.
    EXPECT_EQ(list.loadStyles(dir.path()), 3);
    ASSERT_EQ(list.size(), 11);
    EXPECT_EQ(list.at(8).name, "alpha");
    EXPECT_EQ(list.at(9).name, "omega");
    EXPECT_EQ(list.at(10).name, "zeta");
    EXPECT_EQ(list.at(1).background, wxColour(22, 187, 225));  // the built-in "blue" stays
    EXPECT_EQ(list.styleIndexByName("blue", -1), 1);
}

TEST(StyleListLoadTest, MissingFolderGivesOnlyTheBuiltinThemes) {
    TempDir dir;
    KeyboardStyleList list;
    EXPECT_EQ(list.loadStyles(dir / "no-such-folder"), 0);
    // A missing folder and an empty path both add nothing and return 0.
    EXPECT_EQ(list.loadStyles(wxString()), 0);
    EXPECT_EQ(list.size(), KeyboardStyleList::kBuiltinCount);
}

TEST(StyleListLoadTest, DefaultFolderIsInTheProgramFolder) {
    const wxString saved = appState().appDir;
    // appState is shared by all tests, so the program folder is set back afterwards.
    appState().appDir = "/opt/klavo/";
    EXPECT_EQ(KeyboardStyleList::defaultFolder(), "/opt/klavo/styles/");
    appState().appDir = saved;
}

TEST(ZipStyleTest, ArchiveStyleLoadsTextAndPictures) {
    TempDir dir;
    // Only pictures at the top level of the archive are listed, so extras/key10.png is ignored.
    // The broken logo is listed but dropped when the style is selected and decoded.
    styletest::writeZip(dir / "zipped.zip",
                        {{"style.txt", "name=zipped\nbgcolor=#102030\n"},
                         {"key00[c_4_4_4_4].png", pngBytes(solidImage(16, 16, 200, 0, 0))},
                         {"key01.tga", styletest::tgaBytes(solidImage(16, 16, 0, 200, 0, 128))},
                         {"background.png", pngBytes(solidImage(32, 8, 0, 0, 200))},
                         {"extras/", ""},
                         {"extras/key10.png", pngBytes(solidImage(16, 16, 1, 1, 1))},  // not at the top level
                         {"logo.png", "broken picture"}});
    KeyboardStyleList list;
    ASSERT_EQ(list.loadStyles(dir.path()), 1);
    const int index = list.styleIndexByName("zipped", -1);
    ASSERT_EQ(index, 8);
    const KeyboardStyle& s = list.at(index);
    EXPECT_EQ(s.background, wxColour(0x10, 0x20, 0x30));
    ASSERT_EQ(s.imageFiles[kImageKey00].size(), 1u);
    // A picture inside an archive is named by the archive path, "#zip:" and the entry name, as the
    // wxWidgets zip file system expects.
    EXPECT_EQ(s.imageFiles[kImageKey00][0], dir / "zipped.zip#zip:key00[c_4_4_4_4].png");
    EXPECT_TRUE(s.imageFiles[kImageKey10].empty());
    EXPECT_TRUE(s.hasImages);

    ASSERT_TRUE(list.selectStyle(index));
    const KeyboardStyle& active = list.active();
    ASSERT_EQ(active.images[kImageKey00].size(), 1u);
    EXPECT_TRUE(active.images[kImageKey00][0].hasBorders());
    // The nine-slice tag is read from the entry name inside the archive just as from a file name
    // on disk.
    EXPECT_EQ(active.images[kImageKey00][0].borders(), (NineSlice{4, 4, 4, 4}));
    ASSERT_EQ(active.images[kImageKey01].size(), 1u);  // decoded by the TGA reader
    EXPECT_TRUE(active.images[kImageLogo].empty());    // the broken picture is skipped

    const wxImage face = list.imageFor(kImageKey01, 30, 20);
    ASSERT_TRUE(face.IsOk());
    EXPECT_EQ(face.GetGreen(15, 10), 200);
    // 128 is the alpha that the TGA was written with.
    EXPECT_NEAR(face.GetAlpha(15, 10), 128, 2);  // scaling may round by one
}

TEST(ZipStyleTest, PathInsideAnArchiveFolder) {
    TempDir dir;
    styletest::writeZip(dir / "nested.zip", {{"inner/style.txt", "name=inner\n"},
                                             {"inner/key00.png", pngBytes(solidImage(4, 4, 1, 2, 3))},
                                             {"key01.png", pngBytes(solidImage(4, 4, 1, 2, 3))}});
    // A path after "#zip:" makes that folder inside the archive the style's root, so files outside
    // it, such as the top-level key01.png, are not its pictures.
    const KeyboardStyle s = KeyboardStyleList::loadStyleFolder(dir / "nested.zip#zip:inner");
    EXPECT_EQ(s.name, "inner");
    ASSERT_EQ(s.imageFiles[kImageKey00].size(), 1u);
    EXPECT_TRUE(s.imageFiles[kImageKey01].empty());
    // The top level of the same archive has no style.txt.
    EXPECT_TRUE(KeyboardStyleList::loadStyleFolder(dir / "nested.zip#zip:").name.empty());
}

// A style folder with square, wide and tall faces of different colours.
class StyleSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeBytes(dir / "faces/style.txt", "name=faces\n");
        // Four key00 faces with the shapes 1:1, 4:1 and 1:2 plus one broken file. The _a_ to _d_
        // infixes fix their order in the list, which decides ties in
        // ImageForPicksTheClosestAspectRatio. key01 has only an unreadable file, key10 a valid
        // TGA, and the logo is 2:1.
        writePng(dir / "faces/key00_a_square.png", solidImage(40, 40, 255, 0, 0));
        writePng(dir / "faces/key00_b_wide.png", solidImage(80, 20, 0, 255, 0));
        writePng(dir / "faces/key00_c_tall.png", solidImage(20, 40, 0, 0, 255));
        writeBytes(dir / "faces/key00_d_broken.png", "no picture");
        writeBytes(dir / "faces/key01.tga", "no picture either");
        writeBytes(dir / "faces/key10.tga", styletest::tgaBytes(solidImage(10, 10, 7, 7, 7)));
        writePng(dir / "faces/logo.png", solidImage(100, 50, 1, 1, 1));
        writeBytes(dir / "plain/style.txt", "name=plain\n");
        // "faces" and "plain" load after the eight built-ins. Their indexes are looked up by name,
        // so the test does not depend on their order.
        ASSERT_EQ(list.loadStyles(dir.path()), 2);
        faces = list.styleIndexByName("faces", -1);
        plain = list.styleIndexByName("plain", -1);
    }

    TempDir dir;
    KeyboardStyleList list;
    int faces = -1, plain = -1;
};

TEST(StylePictureTest, PngAnnouncingHugeDimensionsIsSkipped) {
    TempDir dir;
    writeBytes(dir / "s/style.txt", "name=huge\n");
    std::string png = pngBytes(solidImage(4, 4, 1, 2, 3));
    // The PNG signature (8 bytes), the chunk length (4) and the type "IHDR" (4) put the big-endian
    // width at byte 16 and the height at byte 20. Setting each high byte to 0x7F announces a size
    // of at least 0x7F000000.
    png[16] = png[20] = 0x7F;  // IHDR width and height beyond two billion
    writeBytes(dir / "s/key00.png", png);
    writePng(dir / "s/key01.png", solidImage(4, 4, 1, 2, 3));
    KeyboardStyleList list;
    ASSERT_EQ(list.loadStyles(dir.path()), 1);
    ASSERT_TRUE(list.selectStyle(8));
    EXPECT_TRUE(list.active().images[kImageKey00].empty());
    // The oversized picture is skipped without stopping the picture next to it from loading.
    EXPECT_EQ(list.active().images[kImageKey01].size(), 1u);
}

// Every picture format the style loader decodes has its announced size
// checked before anything is decoded; a picture within the limit loads.
struct PictureFormat {
    const char* extension;
    wxBitmapType type;  // wxBITMAP_TYPE_INVALID: TGA, made by the test
    int width;          // of the picture that fits
};

// A 1 x 1 GIF (the toolkit saves GIFs only with a palette of its own).
const char kTinyGif[] =
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00\x21\xf9\x04\x01\x00\x00"
    "\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b";

class StylePictureFormats : public ::testing::TestWithParam<PictureFormat> {};

// TGA bytes come from the test's own writer and GIF from the fixed bytes above. The other formats
// are saved through wxWidgets handlers, and the JPEG handler is registered on first use.
std::string encoded(const PictureFormat& f, const wxImage& image) {
    if (f.type == wxBITMAP_TYPE_INVALID) return styletest::tgaBytes(image);
    if (f.type == wxBITMAP_TYPE_GIF) return std::string(kTinyGif, sizeof kTinyGif - 1);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    styletest::ensurePng();
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, f.type)) << f.extension;
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// Rewrites the width and height in the file's header.
void announceSize(const PictureFormat& f, std::string& b, unsigned w, unsigned h) {
    // be16 writes a 16-bit value big-endian at offset i and le16 little-endian.
    auto be16 = [&](size_t i, unsigned v) { b[i] = char(v >> 8), b[i + 1] = char(v); };
    auto le16 = [&](size_t i, unsigned v) { b[i] = char(v), b[i + 1] = char(v >> 8); };
    const std::string ext = f.extension;
    // PNG: 32-bit big-endian width and height at 16 and 20, with the upper halves set to 0. GIF:
    // the 16-bit logical screen size at 6 and 8. BMP: 32-bit little-endian width at 18 and height
    // at 22. TGA: 16-bit width and height at 12 and 14.
    if (ext == "png") be16(16, 0), be16(18, w), be16(20, 0), be16(22, h);
    if (ext == "gif") le16(6, w), le16(8, h);
    if (ext == "bmp") le16(18, w), le16(20, 0), le16(22, h), le16(24, 0);
    if (ext == "tga") le16(12, w), le16(14, h);
    if (ext == "jpg") {
        // In the SOF0 segment, after the marker come 2 bytes of length and 1 of precision, and
        // then the height at 5 and the width at 7.
        const size_t sof = b.find("\xFF\xC0");
        ASSERT_NE(sof, std::string::npos);
        be16(sof + 5, h), be16(sof + 7, w);
    }
}

TEST_P(StylePictureFormats, LoadWithinTheLimitAndAreSkippedBeyondIt) {
    const PictureFormat& f = GetParam();
    const std::string ext = f.extension;
    const std::string fits = encoded(f, solidImage(4, 4, 200, 100, 50));
    std::string wide = fits, square = fits;
    announceSize(f, wide, 5000, 4000);
    // 5000 x 4000 is too large on both sides, while 4097 x 4096 is over 4096 x 4096 by a single
    // column. Both must be refused before decoding, while the small original loads.
    announceSize(f, square, 4097, 4096);
    TempDir dir;
    writeBytes(dir / "s/style.txt", "name=formats\n");
    writeBytes(dir / ("s/key00." + ext), fits);
    writeBytes(dir / ("s/key01." + ext), wide);
    writeBytes(dir / ("s/key10." + ext), square);
    KeyboardStyleList list;
    ASSERT_EQ(list.loadStyles(dir.path()), 1);
    ASSERT_TRUE(list.selectStyle(KeyboardStyleList::kBuiltinCount));
    ASSERT_EQ(list.active().images[kImageKey00].size(), 1u) << ext;
    // The GIF that fits is the 1 x 1 picture from the fixed bytes, so its expected width is 1.
    EXPECT_EQ(list.active().images[kImageKey00][0].width(), f.width) << ext;
    EXPECT_TRUE(list.active().images[kImageKey01].empty()) << ext;
    EXPECT_TRUE(list.active().images[kImageKey10].empty()) << ext;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, StylePictureFormats,
    ::testing::Values(PictureFormat{"png", wxBITMAP_TYPE_PNG, 4}, PictureFormat{"gif", wxBITMAP_TYPE_GIF, 1},
                      PictureFormat{"jpg", wxBITMAP_TYPE_JPEG, 4}, PictureFormat{"bmp", wxBITMAP_TYPE_BMP, 4},
                      PictureFormat{"tga", wxBITMAP_TYPE_INVALID, 4}),
    [](const ::testing::TestParamInfo<PictureFormat>& info) { return std::string(info.param.extension); });

TEST_F(StyleSelectionTest, IndexesOutsideTheListAreIgnored) {
    ASSERT_TRUE(list.selectStyle(faces));
    EXPECT_FALSE(list.selectStyle(-1));
    // Both out-of-range indexes are refused and leave the active style and its decoded pictures as
    // they were.
    EXPECT_FALSE(list.selectStyle(list.size()));
    EXPECT_EQ(list.activeIndex(), faces);
    EXPECT_EQ(list.active().images[kImageKey00].size(), 3u);
}

TEST_F(StyleSelectionTest, SelectingLoadsPicturesAndReleasesThePreviousOnes) {
    // loadStyles lists paths only, and nothing is decoded until a style is selected.
    EXPECT_TRUE(list.at(faces).images[kImageKey00].empty());  // nothing loaded before selection
    ASSERT_TRUE(list.selectStyle(faces));
    const KeyboardStyle& s = list.at(faces);
    EXPECT_EQ(s.images[kImageKey00].size(), 3u);  // the broken file is skipped
    EXPECT_TRUE(s.images[kImageKey01].empty());   // unreadable TGA skipped
    EXPECT_EQ(s.images[kImageKey10].size(), 1u);
    EXPECT_EQ(s.images[kImageLogo].size(), 1u);

    ASSERT_TRUE(list.selectStyle(plain));
    // Selecting another style releases the decoded pictures of the one before.
    EXPECT_TRUE(list.at(faces).images[kImageKey00].empty());
    EXPECT_EQ(list.active().name, "plain");

    // Selecting the same style again loads it afresh, without doubling.
    ASSERT_TRUE(list.selectStyle(faces));
    ASSERT_TRUE(list.selectStyle(faces));
    EXPECT_EQ(list.at(faces).images[kImageKey00].size(), 3u);
}

TEST_F(StyleSelectionTest, ImageForPicksTheClosestAspectRatio) {
    ASSERT_TRUE(list.selectStyle(faces));
    struct Case {
        int w, h;
        int r, g, b;
    };
    const Case cases[] = {
        {100, 30, 0, 255, 0},  // 3.33: wide (4) beats square (1)
        {30, 30, 255, 0, 0},   // 1: square
        {40, 25, 255, 0, 0},   // 1.6: square (0.6) beats wide (2.4)
        {10, 30, 0, 0, 255},   // 0.33: tall (0.5)
        {75, 30, 255, 0, 0},   // 2.5: square and wide both 1.5 away; the first in the list wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // Every result is scaled to exactly the size asked for, and the colour at its centre shows
        // which face was chosen.
        const wxImage image = list.imageFor(kImageKey00, c.w, c.h);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetWidth(), c.w);
        EXPECT_EQ(image.GetHeight(), c.h);
        EXPECT_EQ(image.GetRed(c.w / 2, c.h / 2), c.r);
        EXPECT_EQ(image.GetGreen(c.w / 2, c.h / 2), c.g);
        EXPECT_EQ(image.GetBlue(c.w / 2, c.h / 2), c.b);
    }
    EXPECT_FALSE(list.imageFor(kImageKey01, 30, 30).IsOk());  // empty list
    EXPECT_FALSE(list.imageFor(kImageKey00, 0, 30).IsOk());
    // 17 is not the index of any picture list.
    EXPECT_FALSE(list.imageFor(17, 30, 30).IsOk());
}

TEST_F(StyleSelectionTest, ImageForReusesCopiesUntilTheCachesAreCleared) {
    ASSERT_TRUE(list.selectStyle(faces));
    const wxImage a = list.imageFor(kImageKey10, 33, 22);
    const wxImage b = list.imageFor(kImageKey10, 33, 22);
    EXPECT_EQ(a.GetData(), b.GetData());
    EXPECT_EQ(list.active().images[kImageKey10][0].cacheSize(), 1u);
    // clearImageCaches empties the cache of every picture of the active style, so the next call
    // scales anew.
    list.clearImageCaches();
    EXPECT_EQ(list.active().images[kImageKey10][0].cacheSize(), 0u);
    EXPECT_NE(list.imageFor(kImageKey10, 33, 22).GetData(), a.GetData());
}

TEST_F(StyleSelectionTest, LogoIsFittedWithItsAspectRatio) {
    ASSERT_TRUE(list.selectStyle(faces));
    // The logo is 100 x 50, so a 40 x 40 box gives 40 x 20, and a 300 x 50 box limits it by height
    // to 100 x 50.
    EXPECT_EQ(list.logoFor(40, 40).GetSize(), wxSize(40, 20));    // wider than the box: full width
    EXPECT_EQ(list.logoFor(300, 50).GetSize(), wxSize(100, 50));  // narrower: full height
    EXPECT_EQ(list.logoFor(60, 30).GetSize(), wxSize(60, 30));

    // A style without a logo falls back to the program's logo, if any.
    ASSERT_TRUE(list.selectStyle(plain));
    EXPECT_FALSE(list.logoFor(40, 40).IsOk());
    // The program's logo is used only when the active style has none, and it is fitted the same
    // way: 10 x 40 already fits a 40 x 40 box.
    list.setProgramLogo(solidImage(10, 40, 5, 5, 5));
    const wxImage logo = list.logoFor(40, 40);
    EXPECT_EQ(logo.GetSize(), wxSize(10, 40));
    EXPECT_EQ(logo.GetRed(5, 5), 5);
}

TEST(FitPreservingAspectTest, Cases) {
    // The result is the source size times the smaller of the two box ratios. For 1000 x 1 in 40 x
    // 40 that factor is 0.04, which would make the height 0.04, so it is raised to one pixel. A
    // zero source or box size gives 0 x 0.
    EXPECT_EQ(fitPreservingAspect(100, 50, 40, 40), wxSize(40, 20));
    EXPECT_EQ(fitPreservingAspect(50, 100, 40, 40), wxSize(20, 40));
    EXPECT_EQ(fitPreservingAspect(1000, 1, 40, 40), wxSize(40, 1));  // never below one pixel
    EXPECT_EQ(fitPreservingAspect(0, 10, 40, 40), wxSize(0, 0));
    EXPECT_EQ(fitPreservingAspect(10, 10, 0, 40), wxSize(0, 0));
}

}  // namespace

namespace {

// The style folders shipped beside the program load, and every picture in
// them decodes (PNG through the toolkit, TGA through our reader).
TEST(ShippedStylesTest, LoadWithAllTheirPictures) {
    KeyboardStyleList list;
    // The shipped folder holds exactly three styles: glass, slate and titanium.
    ASSERT_EQ(list.loadStyles(KLAVO_SOURCE_DIR "/share/styles"), 3);
    for (const char* name : {"glass", "slate", "titanium"}) {
        SCOPED_TRACE(name);
        const int index = list.styleIndexByName(name, -1);
        ASSERT_GE(index, KeyboardStyleList::kBuiltinCount);
        ASSERT_TRUE(list.selectStyle(index));
        const KeyboardStyle& s = list.active();
        EXPECT_FALSE(s.description_de.empty());
        EXPECT_FALSE(s.description_en.empty());
        EXPECT_TRUE(s.hasImages);
        for (int i = 0; i < kImageListCount; ++i) {
            // Equal counts show that every listed picture decoded, since unreadable ones are
            // dropped at selection.
            EXPECT_EQ(s.images[i].size(), s.imageFiles[i].size()) << "list " << i;
            for (const StyleImage& image : s.images[i]) EXPECT_TRUE(image.isOk());
        }
        for (int i = kImageKey00; i <= kImageKey11; ++i) {
            ASSERT_FALSE(s.images[i].empty()) << "list " << i;
            // The first face of every key list carries a nine-slice tag in its file name.
            EXPECT_TRUE(s.images[i][0].hasBorders());
            EXPECT_TRUE(list.imageFor(i, 120, 60).IsOk());
        }
        EXPECT_TRUE(list.imageFor(kImageBackground, 1000, 300).IsOk());
    }
    // The slate style's wide face is chosen for a space bar.
    ASSERT_TRUE(list.selectStyle(list.styleIndexByName("slate", -1)));
    ASSERT_EQ(list.active().images[kImageKey00].size(), 2u);
    list.imageFor(kImageKey00, 600, 60);
    // A 600 x 60 request has a ratio of 10. Which picture holds the cached copy shows that
    // imageFor chose slate's second, wide face.
    EXPECT_TRUE(list.active().images[kImageKey00][1].isCached(600, 60));
    EXPECT_FALSE(list.active().images[kImageKey00][0].isCached(600, 60));
}

}  // namespace
