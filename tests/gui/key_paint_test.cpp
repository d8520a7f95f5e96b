// Painting of keys into a memory bitmap, checked pixel by pixel.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/wfstream.h>

#include <cstdlib>
#include <algorithm>
#include <functional>
#include <vector>

#include "core/keyboard/key_paint.h"
#include "core/keyboard/style_list.h"

namespace {

const wxColour kBackground(0, 128, 0);
const wxColour kFaces[4] = {wxColour(250, 250, 250), wxColour(200, 40, 40), wxColour(40, 40, 200),
                            wxColour(200, 200, 40)};
const wxColour kOutline(120, 0, 120);
const wxColour kText(0, 0, 0);

// A back buffer with the keyboard background painted in.
class Canvas {
public:
    Canvas(int w, int h) : bitmap_(w, h, 24) { dc_.SelectObject(bitmap_); }
    ~Canvas() { dc_.SelectObject(wxNullBitmap); }
    wxMemoryDC& dc() { return dc_; }
    wxImage snapshot() {
        dc_.SelectObject(wxNullBitmap);
        wxImage image = bitmap_.ConvertToImage();
        dc_.SelectObject(bitmap_);
        return image;
    }

private:
    wxBitmap bitmap_;
    wxMemoryDC dc_;
};

::testing::AssertionResult colourNear(const wxImage& image, int x, int y, const wxColour& c,
                                      int tolerance = 3) {
    const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
    if (std::abs(r - c.Red()) <= tolerance && std::abs(g - c.Green()) <= tolerance &&
        std::abs(b - c.Blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel " << x << "," << y << " is " << r << "," << g << "," << b << ", expected "
           << int(c.Red()) << "," << int(c.Green()) << "," << int(c.Blue());
}

int countPixels(const wxImage& image, const wxRect& area, const std::function<bool(int, int, int)>& pred) {
    int n = 0;
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
        for (int x = area.x; x < area.GetRight() + 1; ++x)
            if (pred(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))) ++n;
    return n;
}

// Label ink on the light face: black text antialiased to greys (the face,
// the purple outline and the green background are not grey-dark).
bool dark(int r, int g, int b) { return std::max({r, g, b}) - std::min({r, g, b}) < 30 && r + g + b < 600; }

class KeyPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeyboardStyle& s = styles.at(KeyboardStyleList::kUserDefinedTheme);
        s.background = kBackground;
        for (int i = 0; i < 4; ++i) s.sets[i] = ColourSet{kFaces[i], kOutline, kOutline, kText};
        ASSERT_TRUE(styles.selectStyle(KeyboardStyleList::kUserDefinedTheme));
        painter.setOutlineWidth(4);
        painter.setKeyRounding(40);
        painter.setPointSize(14);
        painter.paintBackground(canvas.dc(), wxSize(200, 100));
    }

    // Paints the key on a fresh background (or over what the canvas holds).
    wxImage paint(const KeyPaintSpec& key, bool freshBackground = true) {
        if (freshBackground) painter.paintBackground(canvas.dc(), wxSize(200, 100));
        KeyPicture picture;
        EXPECT_TRUE(painter.paintKey(key, picture, canvas.dc()));
        EXPECT_FALSE(picture.dirty);
        return canvas.snapshot();
    }

    KeyPaintSpec key(const wxString& label = wxString()) {
        KeyPaintSpec k;
        k.rect = wxRect(20, 10, 100, 50);
        k.label = label;
        k.code = 'A';
        return k;
    }

    KeyboardStyleList styles;
    KeyPainter painter{styles};
    Canvas canvas{200, 100};
};

TEST_F(KeyPaintTest, FaceOutlineAndBackground) {
    const wxImage img = paint(key());
    EXPECT_TRUE(colourNear(img, 70, 35, kFaces[0]));    // inside
    EXPECT_TRUE(colourNear(img, 21, 35, kOutline));     // left edge, within the 4-pixel pen
    EXPECT_TRUE(colourNear(img, 70, 58, kOutline));     // bottom edge
    EXPECT_TRUE(colourNear(img, 10, 5, kBackground));   // outside the key
    EXPECT_TRUE(colourNear(img, 21, 11, kBackground));  // the rounded-off corner (radius 10)
    EXPECT_TRUE(colourNear(img, 125, 35, kBackground));
}

TEST_F(KeyPaintTest, StatesChooseTheirColourSet) {
    struct Case {
        bool hover, pressed, latched;
        int set;
    };
    const Case cases[] = {{false, false, false, 0}, {true, false, false, 1}, {false, true, false, 2},
                          {false, false, true, 2},  {true, true, false, 3},  {true, false, true, 3}};
    for (const Case& c : cases) {
        KeyPaintSpec k = key();
        k.hover = c.hover;
        k.pressed = c.pressed;
        k.latched = c.latched;
        SCOPED_TRACE(testing::Message()
                     << "hover " << c.hover << " pressed " << c.pressed << " latched " << c.latched);
        EXPECT_TRUE(colourNear(paint(k), 70, 35, kFaces[c.set]));
    }
}

TEST_F(KeyPaintTest, SquareKeysAndHairlineOutline) {
    painter.setKeyRounding(0);
    wxImage img = paint(key());
    EXPECT_TRUE(colourNear(img, 21, 11, kOutline));  // the corner is square

    // borderwidth 0: a zero-width pen, one pixel wide, so that a face of the
    // background's colour still shows where the key is.
    painter.setOutlineWidth(0);
    img = paint(key());
    EXPECT_TRUE(colourNear(img, 19, 35, kBackground));
    EXPECT_TRUE(colourNear(img, 20, 35, kOutline));   // left edge
    EXPECT_TRUE(colourNear(img, 21, 35, kFaces[0]));  // and the face right after it
    EXPECT_TRUE(colourNear(img, 70, 10, kOutline));   // top edge
    EXPECT_TRUE(colourNear(img, 70, 11, kFaces[0]));
    // The rectangle (o / 2, o / 2, width - o, height - o) ends one pixel
    // short of the key's right and bottom edges.
    EXPECT_TRUE(colourNear(img, 117, 35, kFaces[0]));
    EXPECT_TRUE(colourNear(img, 118, 35, kOutline));  // right edge
    EXPECT_TRUE(colourNear(img, 119, 35, kBackground));
    EXPECT_TRUE(colourNear(img, 70, 58, kOutline));  // bottom edge
    EXPECT_TRUE(colourNear(img, 70, 59, kBackground));
}

TEST_F(KeyPaintTest, LabelIsDrawnInTheCentre) {
    EXPECT_EQ(countPixels(paint(key()), wxRect(50, 20, 40, 30), dark), 0);
    const wxImage img = paint(key("W"));
    EXPECT_GT(countPixels(img, wxRect(55, 20, 30, 30), dark), 10);
    EXPECT_EQ(countPixels(img, wxRect(25, 15, 15, 40), dark), 0);  // nothing near the left edge
}

TEST_F(KeyPaintTest, LabelBoxMovesTheLabel) {
    KeyboardStyle& s = styles.active();
    s.print_x_offset = 0.5;
    s.print_width = 0.5;
    const wxImage img = paint(key("W"));
    EXPECT_EQ(countPixels(img, wxRect(24, 14, 46, 42), dark), 0);  // left half of the key
    EXPECT_GT(countPixels(img, wxRect(70, 14, 46, 42), dark), 10);
}

TEST_F(KeyPaintTest, LongLabelShrinksIntoItsBox) {
    KeyboardStyle& s = styles.active();
    s.print_x_offset = 0.25;
    s.print_width = 0.5;  // box from x 45 to 95 in the canvas
    // At the common size this label is about three times the key's width.
    const wxImage img = paint(key("MMMMMMMMMM"));
    EXPECT_GT(countPixels(img, wxRect(45, 14, 50, 42), dark), 10);
    // Glyphs may overhang their advance by a pixel or two.
    // (The rounded corners' antialiased edges are kept out of the areas.)
    EXPECT_EQ(countPixels(img, wxRect(26, 18, 16, 34), dark), 0);
    EXPECT_EQ(countPixels(img, wxRect(99, 18, 14, 34), dark), 0);
    // The shared font keeps its size.
    EXPECT_EQ(painter.fonts().text.GetPointSize(), 14);
}

TEST_F(KeyPaintTest, LongLabelStaysOffTheOutline) {
    // The style's label box is the whole key; the label shrinks to the
    // inside of the outline and one pixel more.  Seven full blocks (ink
    // from edge to edge) are 98 pixels wide at the common size: they would
    // fit the key's 100 pixels, over the outline.
    const wxString blocks(wxUniChar(0x2588), 7);
    for (int outline : {4, 0}) {
        painter.setOutlineWidth(outline);
        const wxImage img = paint(key(blocks));
        const int inset = std::max(1, outline) + 1;
        SCOPED_TRACE(testing::Message() << "outline " << outline);
        EXPECT_GT(countPixels(img, wxRect(30, 14, 80, 42), dark), 10);
        // Rows clear of the rounded corners, whose smoothed edges are grey.
        EXPECT_EQ(countPixels(img, wxRect(20, 21, inset, 28), dark), 0);
        EXPECT_EQ(countPixels(img, wxRect(120 - inset, 21, inset, 28), dark), 0);
    }
}

TEST_F(KeyPaintTest, MeasuredLabelsFollowTheirBoxAndPointSize) {
    // The painter keeps the size it measured for a label; another box or
    // point size measures the label anew.
    KeyboardStyle& s = styles.active();
    const wxString label = "MMMMMMMMMM";
    struct Case {
        double x, width;  // label box as fractions of the 100-pixel key
        int points;
    };
    const Case cases[] = {{0.25, 0.5, 14}, {0.375, 0.25, 14}, {0.25, 0.5, 14}, {0.375, 0.25, 28}};
    for (const Case& c : cases) {
        s.print_x_offset = c.x;
        s.print_width = c.width;
        painter.setPointSize(c.points);
        const int left = 20 + int(100 * c.x), right = left + int(100 * c.width);
        SCOPED_TRACE(testing::Message() << "box " << left << ".." << right << ", " << c.points << " pt");
        const wxImage img = paint(key(label));
        EXPECT_GT(countPixels(img, wxRect(left, 14, right - left, 42), dark), 10);
        // Glyphs may overhang their advance by a pixel or two.
        EXPECT_EQ(countPixels(img, wxRect(26, 18, left - 2 - 26, 34), dark), 0);
        EXPECT_EQ(countPixels(img, wxRect(right + 2, 18, 112 - right - 2, 34), dark), 0);
    }
    // A short label at the larger size is taller than at the smaller one.
    s.print_x_offset = 0;
    s.print_width = 1;
    auto inkRows = [&](int points) {
        painter.setPointSize(points);
        const wxImage img = paint(key("W"));
        int rows = 0;
        for (int y = 12; y < 58; ++y) rows += countPixels(img, wxRect(24, y, 92, 1), dark) > 0;
        return rows;
    };
    const int small = inkRows(14);
    EXPECT_GT(inkRows(28), small + 5);
}

TEST_F(KeyPaintTest, SymbolFontKeysDrawTheirMappedGlyph) {
    KeyPaintSpec k = key(wxString::FromUTF8("\xE2\x9A\x99"));  // U+2699 gear
    k.flags = keypaint::kFlagSymbolFont1;
    EXPECT_GT(countPixels(paint(k), wxRect(50, 15, 40, 40), dark), 10);
}

TEST_F(KeyPaintTest, DwellProgressSplitsTheFace) {
    painter.setOutlineWidth(0);
    painter.setKeyRounding(0);
    KeyPaintSpec k = key();
    k.hover = true;
    k.dwellProgress = 128;

    painter.setDwellMode(true);
    wxImage img = paint(k);
    EXPECT_TRUE(colourNear(img, 25, 35, kFaces[1]));  // left: hovered look
    EXPECT_TRUE(colourNear(img, 68, 35, kFaces[1]));
    EXPECT_TRUE(colourNear(img, 72, 35, kFaces[0]));  // right: up, not hovered
    EXPECT_TRUE(colourNear(img, 115, 35, kFaces[0]));

    k.dwellProgress = 0;  // nothing hovered yet
    img = paint(k);
    EXPECT_TRUE(colourNear(img, 25, 35, kFaces[0]));

    k.dwellProgress = 256;
    img = paint(k);
    EXPECT_TRUE(colourNear(img, 115, 35, kFaces[1]));

    painter.setDwellMode(false);  // click mode: no progress shown
    k.dwellProgress = 128;
    img = paint(k);
    EXPECT_TRUE(colourNear(img, 115, 35, kFaces[1]));
}

TEST_F(KeyPaintTest, CleanPictureIsCopiedUntilMarkedDirty) {
    KeyPicture picture;
    KeyPaintSpec k = key();
    ASSERT_TRUE(painter.paintKey(k, picture, canvas.dc()));
    const wxColour changed(10, 20, 30);
    styles.active().sets[0].face = changed;

    painter.paintBackground(canvas.dc(), wxSize(200, 100));
    ASSERT_TRUE(painter.paintKey(k, picture, canvas.dc()));
    EXPECT_TRUE(colourNear(canvas.snapshot(), 70, 35, kFaces[0]));  // the cached rendering

    picture.markDirty();
    ASSERT_TRUE(painter.paintKey(k, picture, canvas.dc()));
    EXPECT_TRUE(colourNear(canvas.snapshot(), 70, 35, changed));

    // A new size renders anew even without the dirty mark.
    styles.active().sets[0].face = kFaces[0];
    k.rect = wxRect(20, 10, 90, 50);
    ASSERT_TRUE(painter.paintKey(k, picture, canvas.dc()));
    EXPECT_EQ(picture.bitmap.GetWidth(), 90);
    EXPECT_TRUE(colourNear(canvas.snapshot(), 70, 35, kFaces[0]));
}

TEST_F(KeyPaintTest, KeysWithoutAreaDrawNothing) {
    KeyPicture picture;
    KeyPaintSpec k = key("X");
    k.rect = wxRect(20, 10, 0, 50);
    EXPECT_FALSE(painter.paintKey(k, picture, canvas.dc()));
    k.rect = wxRect(20, 10, 50, -3);
    EXPECT_FALSE(painter.paintKey(k, picture, canvas.dc()));
    EXPECT_TRUE(colourNear(canvas.snapshot(), 40, 30, kBackground));
}

TEST_F(KeyPaintTest, LogoKeyOfAStyleWithoutLogoShowsTheProgramLogo) {
    KeyPaintSpec k = key();
    k.code = keypaint::kLogoKey;
    k.rect = wxRect(20, 10, 120, 60);  // the square logo fitted to 60 x 60, at x 50..109
    const wxImage img = paint(k);
    const wxColour logoBlue(44, 111, 183);
    EXPECT_TRUE(colourNear(img, 56, 40, logoBlue, 12));
    EXPECT_TRUE(colourNear(img, 103, 40, logoBlue, 12));
    EXPECT_TRUE(colourNear(img, 30, 40, kBackground));  // beside the logo
    EXPECT_TRUE(colourNear(img, 130, 40, kBackground));
}

TEST_F(KeyPaintTest, MoveOverlayTintsTheWholeArea) {
    KeyboardStyle& s = styles.active();
    s.overlay = wxColour(0, 0, 0);
    s.overlayAlpha = 96;
    paint(key("A"));  // a key under the overlay
    KeyPaintSpec overlay;
    overlay.rect = wxRect(0, 0, 200, 100);
    overlay.code = keypaint::kMoveOverlay;
    const wxImage img = paint(overlay, false);
    // 96 of 255 black over the picture: each channel keeps 159/255.
    EXPECT_TRUE(colourNear(img, 5, 5, wxColour(0, 128 * 159 / 255, 0)));
    EXPECT_TRUE(colourNear(img, 70, 35, wxColour(250 * 159 / 255, 250 * 159 / 255, 250 * 159 / 255)));
}

// Styles with pictures, written to a temporary folder.
class KeyPaintPictureTest : public KeyPaintTest {
protected:
    void SetUp() override {
        KeyPaintTest::SetUp();
        char pattern[] = "/tmp/klavo-paint-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    }
    void TearDown() override { wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE); }

    void writeStyle(const wxString& name, const std::vector<std::pair<wxString, wxImage>>& pictures) {
        const wxString folder = dir + "/" + name;
        ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
        wxFFileOutputStream txt(folder + "/style.txt");
        const std::string text = "name=" + name.ToStdString() + "\nbgcolor=0-128-0\ntext-up=0-0-0\n";
        txt.Write(text.data(), text.size());
        ASSERT_TRUE(txt.Close());
        for (const auto& p : pictures)
            ASSERT_TRUE(p.second.SaveFile(folder + "/" + p.first, wxBITMAP_TYPE_PNG));
    }

    static wxImage solid(int w, int h, const wxColour& c) {
        wxImage image(w, h, false);
        image.SetRGB(wxRect(0, 0, w, h), c.Red(), c.Green(), c.Blue());
        return image;
    }

    void select(const wxString& name) {
        ASSERT_GT(styles.loadStyles(dir), 0);
        ASSERT_TRUE(styles.selectStyle(styles.styleIndexByName(name, -1)));
        painter.paintBackground(canvas.dc(), wxSize(200, 100));
    }

    wxString dir;
};

TEST_F(KeyPaintPictureTest, FacePictureFollowsTheState) {
    writeStyle("pics", {{"key00.png", solid(20, 10, wxColour(255, 0, 0))},
                        {"key01.png", solid(20, 10, wxColour(0, 0, 255))}});
    select("pics");
    EXPECT_TRUE(colourNear(paint(key()), 70, 35, wxColour(255, 0, 0)));
    EXPECT_TRUE(colourNear(canvas.snapshot(), 21, 11, wxColour(255, 0, 0)));  // the picture fills the key
    KeyPaintSpec k = key();
    k.hover = true;
    EXPECT_TRUE(colourNear(paint(k), 70, 35, wxColour(0, 0, 255)));
    k.hover = false;
    k.pressed = true;  // no key10 picture: the face stays empty
    EXPECT_TRUE(colourNear(paint(k), 70, 35, kBackground));
}

TEST_F(KeyPaintPictureTest, SameSizedFacesShareOneConvertedBitmap) {
    writeStyle("pics", {{"key00.png", solid(20, 10, wxColour(255, 0, 0))}});
    select("pics");
    painter.clearCaches();
    KeyPaintSpec a = key(), b = key();
    KeyPicture pa, pb;
    ASSERT_TRUE(painter.paintKey(a, pa, canvas.dc()));
    ASSERT_TRUE(painter.paintKey(b, pb, canvas.dc()));
    EXPECT_EQ(painter.cachedBitmaps(), 1u);
    b.rect.width -= 10;  // another size: another scaled copy
    pb.markDirty();
    ASSERT_TRUE(painter.paintKey(b, pb, canvas.dc()));
    EXPECT_EQ(painter.cachedBitmaps(), 2u);
    painter.clearCaches();
    EXPECT_EQ(painter.cachedBitmaps(), 0u);
}

TEST_F(KeyPaintPictureTest, EveryKeySizeKeepsItsConvertedPicture) {
    // A keyboard has more key sizes than a picture keeps scaled copies of:
    // a repaint of every key scales and converts no picture again.
    writeStyle("pics", {{"key00.png", solid(20, 10, wxColour(255, 0, 0))}});
    select("pics");
    painter.clearCaches();
    constexpr int kSizes = 2 * int(StyleImage::kCacheCapacity) - 4;
    std::vector<KeyPicture> pictures(kSizes);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kSizes; ++i) {
            KeyPaintSpec k = key();
            k.rect = wxRect(2, 2, 20 + i, 30);
            pictures[i].markDirty();
            ASSERT_TRUE(painter.paintKey(k, pictures[i], canvas.dc()));
        }
        EXPECT_EQ(painter.cachedBitmaps(), std::size_t(kSizes)) << "round " << round;
    }
    const wxImage img = canvas.snapshot();
    EXPECT_TRUE(colourNear(img, 10, 15, wxColour(255, 0, 0)));
    EXPECT_TRUE(colourNear(img, 2 + 20 + kSizes - 2, 15, wxColour(255, 0, 0)));
    EXPECT_TRUE(colourNear(img, 2 + 20 + kSizes + 1, 15, kBackground));
}

TEST_F(KeyPaintPictureTest, KeptPicturesFollowTheStyleAndItsPictures) {
    // (Named unlike the built-in colour themes.)
    writeStyle("redpics", {{"key00.png", solid(20, 10, wxColour(255, 0, 0))},
                       {"background.png", solid(20, 10, wxColour(90, 90, 160))}});
    writeStyle("bluepics", {{"key00.png", solid(20, 10, wxColour(0, 0, 255))},
                        {"background.png", solid(20, 10, wxColour(160, 90, 90))}});
    ASSERT_EQ(styles.loadStyles(dir), 2);
    for (const char* name : {"redpics", "bluepics", "redpics"}) {
        ASSERT_TRUE(styles.selectStyle(styles.styleIndexByName(name, -1)));
        const bool red = wxString(name) == "redpics";
        SCOPED_TRACE(name);
        // The same sizes as before: the kept bitmaps of the other style must
        // not be drawn.
        const wxImage img = paint(key());
        EXPECT_TRUE(colourNear(img, 70, 35, red ? wxColour(255, 0, 0) : wxColour(0, 0, 255)));
        EXPECT_TRUE(colourNear(img, 5, 5, red ? wxColour(90, 90, 160) : wxColour(160, 90, 90)));
    }
    // The scaled copies dropped (as at a key build) and the picture changed
    // in place: the next paint shows the new pixels.
    styles.active().images[kImageKey00].front() = StyleImage(solid(20, 10, wxColour(0, 255, 0)));
    styles.clearImageCaches();
    EXPECT_TRUE(colourNear(paint(key()), 70, 35, wxColour(0, 255, 0)));
}

TEST_F(KeyPaintPictureTest, BackgroundOnlyStyleShowsLabelsOnTheBackground) {
    writeStyle("bgonly", {{"background.png", solid(50, 25, wxColour(90, 90, 160))}});
    select("bgonly");
    wxImage img = canvas.snapshot();
    EXPECT_TRUE(colourNear(img, 5, 5, wxColour(90, 90, 160)));
    img = paint(key("W"));
    EXPECT_TRUE(colourNear(img, 25, 15, wxColour(90, 90, 160)));  // no face drawn
    EXPECT_GT(countPixels(img, wxRect(55, 20, 30, 30), dark), 10);
}

TEST_F(KeyPaintPictureTest, BackgroundPictureCoversTheColourWhereItIsOpaque) {
    // Left half opaque blue, right half fully transparent: the style's
    // colour (green) shows only there.
    wxImage picture = solid(50, 25, wxColour(0, 0, 255));
    picture.InitAlpha();
    for (int y = 0; y < 25; ++y)
        for (int x = 25; x < 50; ++x) picture.SetAlpha(x, y, 0);
    writeStyle("halfbg", {{"background.png", picture}});
    // Whatever the buffer held before does not show through.
    canvas.dc().SetBrush(*wxRED_BRUSH);
    canvas.dc().DrawRectangle(0, 0, 200, 100);
    select("halfbg");
    const wxImage img = canvas.snapshot();
    EXPECT_TRUE(colourNear(img, 20, 50, wxColour(0, 0, 255)));
    EXPECT_TRUE(colourNear(img, 180, 50, kBackground));
}

TEST_F(KeyPaintPictureTest, LogoKeyShowsTheLogoCentred) {
    writeStyle("logo", {{"logo.png", solid(100, 50, wxColour(255, 128, 0))}});
    select("logo");
    KeyPaintSpec k = key("ignored");
    k.code = keypaint::kLogoKey;
    k.rect = wxRect(20, 10, 60, 60);  // logo fitted to 60 x 30, at y 15..44 of the key
    const wxImage img = paint(k);
    EXPECT_TRUE(colourNear(img, 50, 40, wxColour(255, 128, 0)));
    EXPECT_TRUE(colourNear(img, 50, 13, kBackground));
    EXPECT_TRUE(colourNear(img, 50, 67, kBackground));
}

}  // namespace
