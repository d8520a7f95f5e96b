// Styles the keyboard cannot draw as they are meant: pictures of the key
// faces or the background that cannot be read, and a stored style that is
// not there.  The keyboard shows another style and tells the user once what
// is wrong.
#include <unistd.h>

#include "mirelboard_test_support.h"
#include "style_test_support.h"
#include "support/scoped_texts.h"

using namespace boardtest;
using styletest::pngBytes;
using styletest::solidImage;
using styletest::writeBytes;
using styletest::writeZip;

namespace {

// A style folder of the program with the pictures given (name, content).
void writeStyle(const wxString& folder, const std::string& name,
                const std::vector<std::pair<std::string, std::string>>& pictures) {
    writeBytes(folder + "/style.txt", "name=" + name + "\ndescription_en=" + name + " look\n");
    for (const auto& picture : pictures) writeBytes(folder + "/" + picture.first, picture.second);
}

std::string goodPng() { return pngBytes(solidImage(16, 16, 90, 90, 90)); }

class StyleBoardTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        appState().appDir = dir_.path();
        writeStyle(styles("titanium"), "titanium", {{"key00.png", goodPng()}});
    }
    wxString styles(const wxString& name = wxString()) const { return dir_.path() + "styles/" + name; }

    ScopedTexts texts_{"en"};
};

// What makes keys lose their faces, and what does not.
TEST(StyleBrokenTest, AListOfFacesOrBackgroundWithoutOneReadablePicture) {
    styletest::TempDir dir;
    const std::string png = goodPng();
    const std::string garbage = "\x89PNG\r\n\x1A\n but nothing after it";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> pictures;
        std::vector<wxString> unreadable;
    };
    const Case cases[] = {
        {"faces of random bytes",
         {{"key00.png", garbage}, {"key01.png", "\x01\x02"}, {"background.png", png}},
         {"key00.png", "key01.png"}},
        {"a face cut short", {{"key00.png", png.substr(0, 60)}, {"key10.png", png}}, {"key00.png"}},
        {"a face in TGA that is none", {{"key00[c_4_4_4_4].tga", "not a tga"}}, {"key00[c_4_4_4_4].tga"}},
        {"a background of garbage and nothing else", {{"background.png", garbage}}, {"background.png"}},
        {"one of two faces readable", {{"key00.png", png}, {"key00_wide.png", garbage}}, {}},
        {"a logo that cannot be read (the program's own is drawn)",
         {{"key00.png", png}, {"logo.png", garbage}},
         {}},
        {"a background alone (labels on the background)", {{"background.png", png}}, {}},
        {"no pictures (the colours of style.txt)", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString folder = dir / wxString::Format("s%d", int(&c - cases));
        writeStyle(folder, "s", c.pictures);
        KeyboardStyle style = KeyboardStyleList::loadStyleFolder(folder);
        style.loadImages();
        EXPECT_EQ(style.unreadablePictures, c.unreadable);
        EXPECT_EQ(style.broken(), !c.unreadable.empty());
    }

    // The same inside an archive, and for a picture that is a dangling link.
    writeZip(dir / "zipped.zip", {{"style.txt", "name=z\n"}, {"key00.png", garbage}});
    KeyboardStyle zipped = KeyboardStyleList::loadStyleFolder(dir / "zipped.zip#zip:");
    zipped.loadImages();
    EXPECT_EQ(zipped.unreadablePictures, std::vector<wxString>{"key00.png"});
    writeStyle(dir / "linked", "l", {});
    ASSERT_EQ(symlink("/nonexistent/key.png", (dir / "linked/key00.png").fn_str()), 0);
    KeyboardStyle linked = KeyboardStyleList::loadStyleFolder(dir / "linked");
    linked.loadImages();
    EXPECT_TRUE(linked.broken());
}

TEST_F(StyleBoardTest, ABrokenStyleGivesWayToTheDefaultAndTheUserIsToldOnce) {
    writeStyle(styles("broken"), "broken",
               {{"key00.png", "random bytes"}, {"key01.png", "more"}, {"background.png", goodPng()}});
    writeIni("actstyle_name=broken\n");
    openStore();
    Mirelboard& b = makeBoard();
    EXPECT_EQ(b.styles().active().name, "titanium");
    EXPECT_EQ(host_.background, b.styles().active().background);
    ASSERT_EQ(host_.problems.size(), 1u);
    const wxString& text = host_.problems[0];
    EXPECT_TRUE(text.Contains("\"broken look\"")) << text;       // the name the page lists
    EXPECT_TRUE(text.Contains("key00.png, key01.png")) << text;  // what is wrong
    EXPECT_TRUE(text.Contains("\"titanium look\"")) << text;     // what is shown instead
    EXPECT_TRUE(text.Contains(styles("broken"))) << text;        // where to repair it
    EXPECT_TRUE(text.Contains("Visual settings page")) << text;

    // The profile keeps the style shown: the next start says nothing.
    const std::string saved = savedText();
    EXPECT_NE(("\n" + saved).find("\nactstyle_name=titanium\n"), std::string::npos) << saved;
    board_.reset();
    store_.reset();
    host_.problems.clear();
    openStore();
    makeBoard();
    EXPECT_TRUE(host_.problems.empty());
}

TEST_F(StyleBoardTest, WhenTheDefaultIsBrokenTooTheFirstStyleIsShown) {
    writeStyle(styles("titanium"), "titanium", {{"key00.png", "not a picture"}});
    writeStyle(styles("broken"), "broken", {{"key00.png", "not a picture"}});
    writeIni("actstyle_name=broken\n");
    openStore();
    Mirelboard& b = makeBoard();
    EXPECT_EQ(b.styles().activeIndex(), 0);
    ASSERT_EQ(host_.problems.size(), 1u);
    EXPECT_TRUE(host_.problems[0].Contains("\"White\"")) << host_.problems[0];
}

TEST_F(StyleBoardTest, TheNoticeIsInTheUsersLanguage) {
    ScopedTexts german("de");
    writeStyle(styles("broken"), "broken", {{"key00.png", "random bytes"}});
    writeIni("actstyle_name=broken\nlanguage=de\n");
    openStore();
    makeBoard();
    ASSERT_EQ(host_.problems.size(), 1u);
    EXPECT_TRUE(host_.problems[0].StartsWith("Das Farbschema \"broken look\"")) << host_.problems[0];
}

// A stored name that no style has (an archive that is no zip, a folder that
// went): the first style, as for any unknown name, and the user learns why.
TEST_F(StyleBoardTest, AStoredStyleThatIsNotThereIsNamed) {
    writeBytes(styles() + "/gone.zip", "this is not a zip archive");
    writeIni("actstyle_name=gone\n");
    openStore();
    Mirelboard& b = makeBoard();
    EXPECT_EQ(b.styles().activeIndex(), 0);
    ASSERT_EQ(host_.problems.size(), 1u);
    EXPECT_TRUE(host_.problems[0].Contains("\"gone\"")) << host_.problems[0];
    EXPECT_TRUE(host_.problems[0].Contains(styles())) << host_.problems[0];

    // Without a stored name the default is taken silently, also when the
    // program folder has no such style.
    board_.reset();
    store_.reset();
    host_.problems.clear();
    wxRemoveFile(iniPath());
    appState().appDir.clear();
    openStore();
    makeBoard();
    EXPECT_TRUE(host_.problems.empty());
}

}  // namespace
