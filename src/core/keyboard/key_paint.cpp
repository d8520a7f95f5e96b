#include "core/keyboard/key_paint.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <memory>

#include "core/keyboard/mirelboard.h"
#include "core/keyboard/style_list.h"
#include "core/text/text_manager.h"

namespace keypaint {
const char* const kTextFace = "DejaVu Sans";
const char* const kSymbolFace = "Symbola";
}  // namespace keypaint

using namespace keypaint;

// ---- fonts ---------------------------------------------------------------------

KeyFonts KeyFonts::create(int pointSize) {
    const int size = std::max(1, pointSize);
    KeyFonts f;
    f.text = wxFont(wxFontInfo(size).Family(wxFONTFAMILY_SWISS).FaceName(kTextFace));
    f.symbol1 = wxFont(wxFontInfo(size).Family(wxFONTFAMILY_DEFAULT).FaceName(kSymbolFace));
    f.symbol2 = f.symbol1;
    return f;
}

const wxFont& KeyFonts::forFlags(std::uint32_t flags) const {
    switch (fontKind(flags)) {
        case KeyFontKind::Symbol1: return symbol1;
        case KeyFontKind::Symbol2: return symbol2;
        case KeyFontKind::Text: break;
    }
    return text;
}

// ---- painter -------------------------------------------------------------------

KeyPainter::KeyPainter(KeyboardStyleList& styles) : styles_(styles) {
    // The logo key of a style without a logo picture shows the program's
    // own logo.
    styles_.setProgramLogo(loadResourceImage("klavologo_png"));
}

const KeyFonts& KeyPainter::fonts() {
    // Made on first use, so that a keyboard model without a display can
    // exist (fonts need the toolkit's GUI side).
    if (!fonts_.text.IsOk()) fonts_ = KeyFonts::create(pointSize_);
    return fonts_;
}

void KeyPainter::setKeyRounding(int percent) { keyRounding_ = std::clamp(percent, 0, 100); }

void KeyPainter::setOutlineWidth(int pixels) { outlineWidth_ = std::max(0, pixels); }

void KeyPainter::setPointSize(int points) {
    points = std::max(1, points);
    if (points == pointSize_) return;
    pointSize_ = points;
    fonts_ = KeyFonts();  // remade at the new size when next used
    labelFits_.clear();
}

bool KeyPainter::setClearType(bool on) {
    if (on == clearType_) return false;
    clearType_ = on;
    return true;
}

void KeyPainter::setTransparency(int percent) { transparency_ = std::clamp(percent, 0, 90); }

int KeyPainter::alphaForTransparency(int percent) {
    percent = std::clamp(percent, 0, 90);
    return (100 - percent) * 255 / 100;
}

wxRect KeyPainter::labelBox(const wxSize& keySize) const {
    const KeyboardStyle& s = styles_.active();
    return wxRect(int(keySize.x * s.print_x_offset), int(keySize.y * s.print_y_offset),
                  int(keySize.x * s.print_width), int(keySize.y * s.print_height));
}

int KeyPainter::dwellSplit(const KeyPaintSpec& key, int width) const {
    if (!key.hover || !dwellMode_ || key.dwellProgress < 0) return -1;
    const int progress = std::min(key.dwellProgress, kDwellFull);
    return progress * width / kDwellFull;
}

int KeyPainter::shrunkPointSize(int pointSize, int labelWidth, int boxWidth) {
    if (labelWidth <= boxWidth || labelWidth <= 0) return pointSize;
    return std::max(1, pointSize * std::max(0, boxWidth) / labelWidth);
}

bool KeyPainter::paintKey(const KeyPaintSpec& key, KeyPicture& picture, wxMemoryDC& target) {
    const int w = key.rect.width, h = key.rect.height;
    if (w < 1 || h < 1) return false;
    if (!picture.bitmap.IsOk() || picture.bitmap.GetWidth() != w || picture.bitmap.GetHeight() != h) {
        picture.bitmap = wxBitmap(w, h, 24);
        picture.dirty = true;
    }
    if (picture.dirty) {
        wxMemoryDC dc(picture.bitmap);
        // What the key leaves uncovered shows the keyboard background: the
        // picture starts as a copy of the target's pixels under the key.
        // Drawing the target's bitmap copies them in one pass; a blit makes
        // a new bitmap of them first and draws that through a scaling.
        dc.DrawBitmap(target.GetSelectedBitmap(), -key.rect.x, -key.rect.y, false);
        renderKey(key, dc);
        dc.SelectObject(wxNullBitmap);
        picture.dirty = false;
    }
    target.DrawBitmap(picture.bitmap, key.rect.x, key.rect.y, false);
    return true;
}

void KeyPainter::renderKey(const KeyPaintSpec& key, wxDC& dc) {
    const wxSize size = key.rect.GetSize();
    if (size.x < 1 || size.y < 1) return;
    const KeyboardStyle& style = styles_.active();
    const int state = KeyboardStyle::stateIndex(key.down(), key.hover);

    if (key.code == kLogoKey) {
        const wxBitmap& logo = pictureBitmap(kImageLogo, size.x, size.y);
        if (logo.IsOk())
            dc.DrawBitmap(logo, (size.x - logo.GetWidth()) / 2, (size.y - logo.GetHeight()) / 2, true);
        return;
    }
    if (key.code == kMoveOverlay) {
        const wxColour& c = style.overlay;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(c.Red(), c.Green(), c.Blue(), std::clamp(style.overlayAlpha, 0, 255))));
        dc.DrawRectangle(0, 0, size.x, size.y);
        return;
    }

    const int split = dwellSplit(key, size.x);
    if (split < 0) {
        drawFace(dc, state, size);
    } else {
        // The hovered look grows from the left while the dwell time passes;
        // the rest shows the key up and not hovered.
        if (split > 0) {
            dc.SetClippingRegion(0, 0, split, size.y);
            drawFace(dc, state, size);
            dc.DestroyClippingRegion();
        }
        if (split < size.x) {
            dc.SetClippingRegion(split, 0, size.x - split, size.y);
            drawFace(dc, 0, size);
            dc.DestroyClippingRegion();
        }
    }
    drawLabel(key, dc, size, state);
}

void KeyPainter::drawFace(wxDC& dc, int stateIndex, const wxSize& size) {
    const KeyboardStyle& style = styles_.active();
    if (style.hasImages) {
        // Without a picture for this state the face stays empty.
        const wxBitmap& face = pictureBitmap(stateIndex, size.x, size.y);
        if (face.IsOk()) dc.DrawBitmap(face, 0, 0, true);
        return;
    }
    const ColourSet& set = style.sets[stateIndex];
    // An outline width of 0 (borderwidth 0, the default) is a zero-width
    // pen, which draws one pixel wide: the themes whose key face has the
    // background's colour ("white", "black_yellow") rely on that line to
    // show their keys at all.
    const int o = std::max(1, outlineWidth_);
    dc.SetBrush(wxBrush(set.face));
    wxPen pen(set.outline, o);
    pen.SetJoin(wxJOIN_MITER);  // square keys keep square corners
    dc.SetPen(pen);
    const int radius = cornerRadius(size.y);
    if (radius > 0)
        dc.DrawRoundedRectangle(o / 2, o / 2, size.x - o, size.y - o, radius);
    else
        dc.DrawRectangle(o / 2, o / 2, size.x - o, size.y - o);
}

void KeyPainter::drawLabel(const KeyPaintSpec& key, wxDC& dc, const wxSize& size, int stateIndex) {
    if (key.label.empty()) return;
    const ColourSet& set = styles_.active().sets[stateIndex];
    wxFont font = fonts().forFlags(key.flags);
    int points = pointSize_;
    if (key.code >= kFinishResizeKey && key.code <= kLastResizeHandle) {
        points = kSmallSymbolPointSize;
        font.SetPointSize(points);
    }
    dc.SetFont(font);
    dc.SetTextForeground(set.text);
    dc.SetTextBackground(set.face);
    dc.SetBackgroundMode(wxTRANSPARENT);

    wxRect box = labelBox(size);
    if (!styles_.active().hasImages) {
        // A colour face has its outline drawn around it; the label stays off
        // that line (a label box of the whole key would reach it).
        const int inset = std::max(1, outlineWidth_) + 1;
        const wxRect inside = box.Intersect(wxRect(inset, 0, size.x - 2 * inset, size.y));
        if (inside.width > 0) box = inside;
    }
    // Measuring a label costs as much as drawing it; a label measured for
    // this font and box before keeps its size.
    const LabelFitKey fitKey{key.label, int(fontKind(key.flags)), points, box.width};
    auto fit = labelFits_.find(fitKey);
    if (fit == labelFits_.end()) {
        if (labelFits_.size() >= kLabelFitCapacity) labelFits_.clear();
        fit = labelFits_.emplace(fitKey, measureLabel(key.label, font, points, box.width, dc)).first;
    }
    const auto [shrunk, lw, lh] = fit->second;
    if (shrunk != points) {
        // Only this key's label gets smaller; the shared font is untouched.
        font.SetPointSize(shrunk);
        dc.SetFont(font);
    }
    dc.DrawText(key.label, (box.width - lw) / 2 + box.x, (box.height - lh) / 2 + box.y);
}

KeyPainter::LabelFit KeyPainter::measureLabel(const wxString& label, wxFont font, int points, int boxWidth,
                                              wxDC& dc) {
    wxCoord lw = 0, lh = 0;
    dc.GetMultiLineTextExtent(label, &lw, &lh);
    int shrunk = shrunkPointSize(points, lw, boxWidth);
    if (shrunk != points) {
        font.SetPointSize(shrunk);
        dc.SetFont(font);
        dc.GetMultiLineTextExtent(label, &lw, &lh);
        // Hinted text does not scale exactly with the point size: a label
        // still too wide steps down until it fits.
        while (lw > boxWidth && shrunk > 1) {
            font.SetPointSize(--shrunk);
            dc.SetFont(font);
            dc.GetMultiLineTextExtent(label, &lw, &lh);
        }
    }
    return LabelFit{shrunk, lw, lh};
}

void KeyPainter::paintBackground(wxDC& dc, const wxSize& size) {
    if (size.x < 1 || size.y < 1) return;
    const KeyboardStyle& style = styles_.active();
    const wxBitmap* picture = style.hasImages ? &pictureBitmap(kImageBackground, size.x, size.y) : nullptr;
    if (picture && !picture->IsOk()) picture = nullptr;
    // A picture without an alpha channel covers the colour.
    if (!picture || picture->HasAlpha()) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(style.background));
        dc.DrawRectangle(0, 0, size.x, size.y);
    }
    if (picture) dc.DrawBitmap(*picture, 0, 0, true);
}

void KeyPainter::clearCaches() {
    pictures_.clear();
    labelFits_.clear();
}

std::size_t KeyPainter::cachedBitmaps() const {
    return std::count_if(pictures_.begin(), pictures_.end(), [](const auto& p) { return p.second.IsOk(); });
}

const wxBitmap& KeyPainter::pictureBitmap(int list, int w, int h) {
    if (picturesGeneration_ != styles_.pictureGeneration()) {
        pictures_.clear();
        picturesGeneration_ = styles_.pictureGeneration();
    }
    const auto [it, added] = pictures_.try_emplace(PictureSize{list, w, h});
    if (!added) return it->second;
    const wxImage image = list == kImageLogo ? styles_.logoFor(w, h) : styles_.imageFor(list, w, h);
    if (image.IsOk()) it->second = wxBitmap(image);
    return it->second;
}

// ---- the keyboard ----------------------------------------------------------------

wxBitmap createKeyboardBuffer(const wxSize& size) {
    wxBitmap buffer;
    buffer.Create(size, 24);
    return buffer;
}

void paintKeyboard(Mirelboard& board, wxBitmap& buffer, const wxRect& area) {
    wxMemoryDC dc(buffer);
    dc.SetClippingRegion(area);
    KeyPainter& painter = board.painter();
    painter.paintBackground(dc, buffer.GetSize());
    const std::uint32_t visibleLayers = board.layers().visible;
    for (const auto& keyPtr : board.keys()) {
        KeyboardKey& key = *keyPtr;
        if (!key.visible || !(key.layerBit & visibleLayers)) continue;
        const KeyPaintSpec look = board.paintSpec(key);
        if (!look.rect.Intersects(area)) continue;
        auto picture = std::static_pointer_cast<KeyPicture>(key.picture);
        if (!picture) {
            picture = std::make_shared<KeyPicture>();
            key.picture = picture;
        }
        if (key.dirty) picture->markDirty();
        painter.paintKey(look, *picture, dc);
        key.dirty = false;
    }
}
