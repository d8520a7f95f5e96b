// The whole keyboard painted into its back buffer the way the keyboard window
// paints it (paintKeyboard), compared pixel by pixel with the keys drawn in
// place, and across clean, dirty and partial repaints.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/app/app_state.h"
#include "core/keyboard/key_paint.h"
#include "core/keyboard/keyboard_host.h"
#include "core/keyboard/mirelboard.h"
#include "core/text/text_manager.h"
#include "platform/x11/x11_platform.h"
#include "x11_test_support.h"

namespace {

namespace xt = klavo::x11test;

// The window side: a client area and the rectangle the keyboard asked to
// repaint.
class PaintHost : public KeyboardHost {
public:
    wxSize client{1, 1};
    wxRect invalid;

    wxSize clientSize() const override { return client; }
    void setClientSize(int width, int height) override { client = wxSize(width, height); }
    klavo::platform::Rect windowRect() const override { return {0, 0, client.x, client.y}; }
    void moveWindow(int, int) override {}
    wxSize screenSize() const override { return wxSize(1920, 1080); }
    void invalidateRect(const wxRect& rect) override { invalid = invalid.IsEmpty() ? rect : invalid.Union(rect); }
    void refreshAll() override { invalid = wxRect(client); }
    void requestRelayout() override {}
    void placeAtLockPosition(int) override {}
    void freeze() override {}
    void thaw() override {}
    void setBackgroundColour(const wxColour&) override {}
    void applyTransparency(int) override {}
    void keyMetricsChanged() override {}
    void showProblem(const wxString&) override {}

    wxRect takeInvalid() {
        const wxRect r = invalid;
        invalid = wxRect();
        return r;
    }
};

// Where two pictures differ: the number of pixels and the first of them.
::testing::AssertionResult samePixels(const wxImage& a, const wxImage& b, const wxRect& within = wxRect()) {
    if (a.GetSize() != b.GetSize())
        return ::testing::AssertionFailure() << "sizes " << a.GetWidth() << "x" << a.GetHeight() << " and "
                                             << b.GetWidth() << "x" << b.GetHeight();
    const wxRect area = within.IsEmpty() ? wxRect(a.GetSize()) : within;
    int differ = 0, firstX = -1, firstY = -1;
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
        for (int x = area.x; x < area.GetRight() + 1; ++x)
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y)) {
                if (!differ++) firstX = x, firstY = y;
            }
    if (!differ) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ, the first at " << firstX << "," << firstY
                                         << ": " << int(a.GetRed(firstX, firstY)) << ","
                                         << int(a.GetGreen(firstX, firstY)) << "," << int(a.GetBlue(firstX, firstY))
                                         << " and " << int(b.GetRed(firstX, firstY)) << ","
                                         << int(b.GetGreen(firstX, firstY)) << "," << int(b.GetBlue(firstX, firstY));
}

class KeyboardPaintTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!xt::haveDisplay()) GTEST_SKIP() << "needs an X display";
        ready_ = true;
        klavo::platform::install(klavo::platform::createX11Platform());
        saved_ = appState();
        appState().appDir = KLAVO_SOURCE_DIR "/share/";  // the shipped styles
        addBuiltInTranslations();
        texts_ = std::make_unique<TextManager>("en", appState().appDir);
        setTextManager(texts_.get());
        board_ = std::make_unique<Mirelboard>(host_);
        board_->start();
        board_->selectStyleByName(GetParam());
        ASSERT_EQ(board_->styles().active().name, GetParam());
        // A keyboard 1200 pixels wide.
        board_->fitToRect(-1, -1, 1200,
                          2 * Mirelboard::kOuterBorder +
                              int(board_->extentY() * board_->scaleRatio() *
                                  (1200 - 2 * Mirelboard::kOuterBorder) / board_->extentX()),
                          false, false);
        size_ = host_.client;
        ASSERT_GT(size_.x, 1000);
        buffer_ = createKeyboardBuffer(size_);
    }
    void TearDown() override {
        if (!ready_) return;
        board_.reset();
        setTextManager(nullptr);
        texts_.reset();
        appState() = saved_;
        klavo::platform::install(nullptr);
    }

    wxImage paint(const wxRect& area) {
        paintKeyboard(*board_, buffer_, area);
        return buffer_.ConvertToImage();
    }

    // The keys drawn straight into a fresh buffer, each at its place and
    // clipped to its rectangle, without kept pictures.
    wxImage drawnInPlace() {
        wxBitmap bitmap = createKeyboardBuffer(size_);
        {
            wxMemoryDC dc(bitmap);
            board_->painter().paintBackground(dc, size_);
            for (const auto& key : board_->keys()) {
                if (!key->visible || !(key->layerBit & board_->layers().visible)) continue;
                const KeyPaintSpec look = board_->paintSpec(*key);
                dc.SetDeviceOrigin(look.rect.x, look.rect.y);
                dc.SetClippingRegion(0, 0, look.rect.width, look.rect.height);
                board_->painter().renderKey(look, dc);
                dc.DestroyClippingRegion();
            }
        }
        return bitmap.ConvertToImage();
    }

    int shownKeys() const {
        int n = 0;
        for (const auto& key : board_->keys()) n += key->visible && (key->layerBit & board_->layers().visible);
        return n;
    }

    bool ready_ = false;
    AppState saved_;
    std::unique_ptr<TextManager> texts_;
    PaintHost host_;
    std::unique_ptr<Mirelboard> board_;
    wxSize size_;
    wxBitmap buffer_;
};

TEST_P(KeyboardPaintTest, KeptPicturesShowWhatDrawingInPlaceShows) {
    ASSERT_GT(shownKeys(), 50);
    // Some keys hovered, pressed and latched, so that every face is drawn.
    int n = 0;
    for (const auto& key : board_->keys()) {
        key->hover = n % 5 == 1;
        key->pressed = n % 7 == 2;
        key->latched = n % 11 == 3;
        ++n;
    }
    board_->markAllDirty();
    const wxImage painted = paint(wxRect(size_));
    EXPECT_TRUE(samePixels(painted, drawnInPlace()));
    // Not one colour only: the keys and their labels are there.
    const wxImage inPlace = drawnInPlace();
    const wxRect first = board_->paintSpec(*board_->keys().front()).rect;
    EXPECT_FALSE(samePixels(inPlace, createKeyboardBuffer(size_).ConvertToImage(), first));
}

TEST_P(KeyboardPaintTest, CleanDirtyAndPartialRepaintsGiveTheSamePixels) {
    board_->markAllDirty();
    const wxImage first = paint(wxRect(size_));
    // Only the kept pictures copied.
    EXPECT_TRUE(samePixels(paint(wxRect(size_)), first));

    // The pointer enters a key and leaves it: its rectangle is repainted.
    KeyboardKey* key = board_->findKey('G');
    ASSERT_NE(key, nullptr);
    const wxRect keyRect = board_->paintSpec(*key).rect;
    host_.takeInvalid();
    key->hover = true;
    board_->invalidateKey(*key);
    const wxImage hovered = paint(host_.takeInvalid());
    EXPECT_FALSE(samePixels(hovered, first, keyRect));
    EXPECT_TRUE(samePixels(hovered, first, wxRect(0, 0, size_.x, keyRect.y)));  // above the key
    key->hover = false;
    board_->invalidateKey(*key);
    EXPECT_TRUE(samePixels(paint(host_.takeInvalid()), first));

    // An area across several keys, each met only in part.
    const wxRect across(keyRect.x - keyRect.width / 2, keyRect.y + keyRect.height / 3, 3 * keyRect.width,
                        keyRect.height);
    EXPECT_TRUE(samePixels(paint(across), first));

    // Every key rendered again, and again after the style's scaled pictures
    // were dropped (as at a key build).
    board_->markAllDirty();
    EXPECT_TRUE(samePixels(paint(wxRect(size_)), first));
    board_->styles().clearImageCaches();
    board_->markAllDirty();
    EXPECT_TRUE(samePixels(paint(wxRect(size_)), first));
}

// A picture style, a picture style with its own logo, and a colour theme.
INSTANTIATE_TEST_SUITE_P(Styles, KeyboardPaintTest, ::testing::Values("titanium", "glass", "blue"));

}  // namespace
