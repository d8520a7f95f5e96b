// Drawing of one key: the face in the colours or pictures of the active
// style, the label in its box, the dwell progress, the logo key and the
// translucent overlay of move mode.  Every key keeps its rendered picture
// (KeyPicture) and is re-rendered only when it is marked dirty; painting a
// clean key only copies its picture.
//
// The keyboard window paints through paintKeyboard() into a back buffer made
// by createKeyboardBuffer(): the background of the area, then every visible
// key that meets the area.  The paint benchmark runs the same function.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <tuple>

class wxDC;
class wxMemoryDC;
class KeyboardStyleList;
class Mirelboard;

namespace keypaint {
// Key codes drawn in their own way.
constexpr int kLogoKey = 0x402;
constexpr int kMoveOverlay = 0x41B;
constexpr int kFinishResizeKey = 0x41E;   // 0x41E..0x422: finish key and resize handles,
constexpr int kLastResizeHandle = 0x422;  // labelled in a 16-point font
constexpr int kSmallSymbolPointSize = 16;
// Key flags choosing the label font.
constexpr std::uint32_t kFlagSymbolFont1 = 0x2000;
constexpr std::uint32_t kFlagSymbolFont2 = 0x4000;
// Dwell progress runs from 0 to this value.
constexpr int kDwellFull = 256;

// Faces of the label fonts.  Symbol-font labels arrive already mapped to
// Unicode symbols, which these faces (or the font fallback) provide.
extern const char* const kTextFace;
extern const char* const kSymbolFace;
}  // namespace keypaint

// What the painter needs to know of one key.
struct KeyPaintSpec {
    wxRect rect;              // pixel rectangle in the target
    wxString label;           // the label for the current modifier state
    int code = 0;             // key code (logo, move overlay, resize keys)
    std::uint32_t flags = 0;  // key flags (symbol fonts)
    bool hover = false;       // pointer or scanning cursor on the key
    bool pressed = false;     // pointer button held on the key
    bool latched = false;     // latched/locked modifier, toggle on, Caps Lock on
    int dwellProgress = -1;   // -1, or 0..256 while a dwell runs

    bool down() const { return pressed || latched; }
};

// The cached rendering of one key.
struct KeyPicture {
    wxBitmap bitmap;
    bool dirty = true;

    void markDirty() { dirty = true; }
};

// Font quality of the labels: ClearType (option "usecleartype", default on)
// or plain antialiasing.  Kept as a setting for the platform's text output.
enum class FontQuality { ClearType, Antialiased };

// Which of the label fonts a key's flags choose.
enum class KeyFontKind { Text, Symbol1, Symbol2 };
inline KeyFontKind fontKind(std::uint32_t flags) {
    if (flags & keypaint::kFlagSymbolFont1) return KeyFontKind::Symbol1;
    if (flags & keypaint::kFlagSymbolFont2) return KeyFontKind::Symbol2;
    return KeyFontKind::Text;
}

// The three label fonts at one point size.
struct KeyFonts {
    wxFont text;
    wxFont symbol1;
    wxFont symbol2;

    static KeyFonts create(int pointSize);
    // The font for a key's flags.
    const wxFont& forFlags(std::uint32_t flags) const;
};

class KeyPainter {
public:
    // Gives the style list the program's logo (the built-in "klavologo_png")
    // for styles without a logo picture of their own.
    explicit KeyPainter(KeyboardStyleList& styles);

    // Profile and option values.
    void setKeyRounding(int percent);  // 0..100, default 40
    int keyRounding() const { return keyRounding_; }
    void setOutlineWidth(int pixels);  // derived from borderwidth; 0 draws one pixel
    int outlineWidth() const { return outlineWidth_; }
    void setDwellMode(bool on) { dwellMode_ = on; }  // click mode is dwell
    bool dwellMode() const { return dwellMode_; }
    // Label point size (derived from the geometry); recreates the fonts.
    void setPointSize(int points);
    int pointSize() const { return pointSize_; }
    const KeyFonts& fonts();

    // Returns whether the value changed (the caller then marks all keys dirty).
    bool setClearType(bool on);
    bool clearType() const { return clearType_; }
    FontQuality fontQuality() const { return clearType_ ? FontQuality::ClearType : FontQuality::Antialiased; }

    // Window transparency in percent (0..90, default 0).
    void setTransparency(int percent);
    int transparency() const { return transparency_; }
    // Constant window alpha for a transparency: (100 - percent) * 255 / 100;
    // 0 percent means an opaque window without the layered style.
    static int alphaForTransparency(int percent);
    int windowAlpha() const { return alphaForTransparency(transparency_); }

    // Paints one key onto the target (the back buffer that already holds the
    // keyboard background).  A dirty picture, or one of another size, is
    // rendered first: the target's pixels under the key are copied into it
    // and the key is drawn over them.  Returns false when the key has no area.
    bool paintKey(const KeyPaintSpec& key, KeyPicture& picture, wxMemoryDC& target);

    // Draws the key into dc at (0, 0), over what dc already holds.
    void renderKey(const KeyPaintSpec& key, wxDC& dc);

    // Fills the keyboard background: the style's colour, then its background
    // picture if it has one.
    void paintBackground(wxDC& dc, const wxSize& size);

    // Drops the bitmaps made from style pictures and the measured labels.
    // The bitmaps also go by themselves when the style list's pictures
    // change (a style selected, its scaled copies emptied at a key build).
    void clearCaches();
    std::size_t cachedBitmaps() const;

    // Geometry used by renderKey.
    wxRect labelBox(const wxSize& keySize) const;
    int cornerRadius(int keyHeight) const { return keyRounding_ * keyHeight / 200; }
    // Width of the left part drawn in the hovered look; -1 when no dwell
    // progress is shown.
    int dwellSplit(const KeyPaintSpec& key, int width) const;
    // Point size the label is drawn at: the font's, shrunk so that a label
    // of the measured width fits the box.
    static int shrunkPointSize(int pointSize, int labelWidth, int boxWidth);

private:
    void drawFace(wxDC& dc, int stateIndex, const wxSize& size);
    // The bitmap of the active style's picture `list` at w x h (the logo:
    // fitted into w x h), scaled and converted once per list and size; an
    // invalid bitmap when the style has no such picture.
    const wxBitmap& pictureBitmap(int list, int w, int h);
    void drawLabel(const KeyPaintSpec& key, wxDC& dc, const wxSize& size, int stateIndex);
    // The point size a label is drawn at in a box `boxWidth` wide (from
    // `points` down), and the label's extent at that size.
    struct LabelFit {
        int points, width, height;
    };
    static LabelFit measureLabel(const wxString& label, wxFont font, int points, int boxWidth, wxDC& dc);

    KeyboardStyleList& styles_;
    KeyFonts fonts_;
    int pointSize_ = 12;
    int keyRounding_ = 40;
    int outlineWidth_ = 0;
    bool dwellMode_ = false;
    bool clearType_ = true;
    int transparency_ = 0;
    // The style pictures at the sizes they are drawn at, by list and size,
    // for the style list's picture generation `picturesGeneration_`.  A
    // keyboard has a few dozen key sizes at most, and every relayout starts
    // a new generation.
    struct PictureSize {
        int list, width, height;
        bool operator<(const PictureSize& o) const {
            return std::tie(list, width, height) < std::tie(o.list, o.width, o.height);
        }
    };
    std::map<PictureSize, wxBitmap> pictures_;
    unsigned picturesGeneration_ = 0;
    // Labels measured before, by text, font, point size and box width.  The
    // proposal keys bring new words all the time: the map is emptied when it
    // is full.
    struct LabelFitKey {
        wxString label;
        int font, points, boxWidth;
        bool operator<(const LabelFitKey& o) const {
            return std::tie(font, points, boxWidth, label) < std::tie(o.font, o.points, o.boxWidth, o.label);
        }
    };
    static constexpr std::size_t kLabelFitCapacity = 2048;
    std::map<LabelFitKey, LabelFit> labelFits_;
};

// The back buffer the keyboard is painted into, `size` large.  Without an
// alpha channel: the window is opaque (its transparency is the window's
// own), and copies between opaque bitmaps are plain copies of the rows.
wxBitmap createKeyboardBuffer(const wxSize& size);

// Paints the part `area` of the keyboard into its back buffer: the style's
// background, then every visible key that meets the area, in key order, from
// its kept picture; a dirty key's picture is rendered anew first and the key
// is clean afterwards.
void paintKeyboard(Mirelboard& board, wxBitmap& buffer, const wxRect& area);
