/*
 * Holds one style picture and produces copies of it at requested sizes. Each copy is either
 * stretched whole or, when nine-slice borders are set, assembled from nine pieces so the corners
 * keep their proportions. scaled() serves copies from a small first-in-first-out cache and falls
 * back to render(). render() slices the picture and places each piece with drawPiece().
 * parseNineSliceTag() reads borders from a file name, and setBorders() installs them and drops
 * every cached copy.
 */
#include "core/keyboard/style_image.h"

#include <wx/regex.h>

#include <algorithm>
#include <cstring>

bool parseNineSliceTag(const wxString& fileName, NineSlice& borders) {
    // Built once, and searched anywhere in the name, using the first match. For example,
    // "key00[c_12_8_12_8].png" gives left 12, top 8, right 12, bottom 8.
    static const wxRegEx tag("\\[c_([[:digit:]]+)_([[:digit:]]+)_([[:digit:]]+)_([[:digit:]]+)\\]",
                             wxRE_EXTENDED);
    if (!tag.IsValid() || !tag.Matches(fileName)) return false;
    long v[4];
    for (int i = 0; i < 4; ++i) {
        // Numbers too large for a picture border are not a tag.
        if (!tag.GetMatch(fileName, i + 1).ToLong(&v[i]) || v[i] > 65535) return false;
    }
    borders = NineSlice{int(v[0]), int(v[1]), int(v[2]), int(v[3])};
    return true;
}

StyleImage::StyleImage(const wxImage& image) : image_(image) {
    if (image_.IsOk() && image_.HasMask() && !image_.HasAlpha()) {
        // wxImage assignment shares pixel data, so the picture is copied first. Without the copy,
        // InitAlpha would also change the caller's image.
        image_ = image_.Copy();
        image_.InitAlpha();  // turns the mask colour into transparent pixels
    }
}

void StyleImage::setBorders(const NineSlice& borders) {
    borders_ = borders;
    hasBorders_ = true;
    // Cached copies were cut with the old borders, so none of them can be reused.
    cache_.clear();
}

bool StyleImage::isCached(int w, int h) const {
    return std::any_of(cache_.begin(), cache_.end(),
                       [&](const Copy& c) { return c.width == w && c.height == h; });
}

wxImage StyleImage::scaled(int w, int h) {
    for (const Copy& c : cache_) {
        if (c.width == w && c.height == h) return c.image;
    }
    wxImage copy = render(w, h);
    // A failed render is returned but not cached.
    if (!copy.IsOk()) return copy;
    // A cache hit does not reorder the deque, so the copy dropped here is the one added earliest,
    // not the one used least recently.
    if (cache_.size() >= kCacheCapacity) cache_.pop_front();
    cache_.push_back(Copy{w, h, copy});
    return copy;
}

namespace {

// Box averaging when shrinking keeps thin lines; bilinear when enlarging is
// smooth and several times faster than bicubic on keyboard-sized pictures.
wxImageResizeQuality qualityFor(int fromW, int fromH, int toW, int toH) {
    return (toW <= fromW && toH <= fromH) ? wxIMAGE_QUALITY_BOX_AVERAGE : wxIMAGE_QUALITY_BILINEAR;
}

// Copies the source rectangle `from`, scaled to the size of `to`, into dst.
void drawPiece(const wxImage& src, const wxRect& from, wxImage& dst, const wxRect& to) {
    // Skips empty pieces, which appear when a border scales down to 0 pixels or the middle shrinks
    // to nothing.
    if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0) return;
    wxImage piece = src.GetSubImage(from);
    if (piece.GetWidth() != to.width || piece.GetHeight() != to.height)
        piece.Rescale(to.width, to.height, qualityFor(from.width, from.height, to.width, to.height));
    const int dstW = dst.GetWidth();
    const unsigned char* rgb = piece.GetData();
    unsigned char* outRgb = dst.GetData();
    for (int y = 0; y < to.height; ++y) {
        // Writes one row per iteration: 3 bytes per pixel, a stride of dstW pixels, starting at
        // column to.x of row to.y + y.
        std::memcpy(outRgb + (std::size_t(to.y + y) * dstW + to.x) * 3, rgb + std::size_t(y) * to.width * 3,
                    std::size_t(to.width) * 3);
    }
    if (dst.HasAlpha()) {
        unsigned char* outAlpha = dst.GetAlpha();
        const unsigned char* alpha = piece.HasAlpha() ? piece.GetAlpha() : nullptr;
        for (int y = 0; y < to.height; ++y) {
            unsigned char* row = outAlpha + std::size_t(to.y + y) * dstW + to.x;
            if (alpha)
                std::memcpy(row, alpha + std::size_t(y) * to.width, to.width);
            else
                std::memset(row, 255, to.width);
        }
    }
}

}  // namespace

wxImage StyleImage::render(int w, int h) const {
    if (!image_.IsOk() || w < 1 || h < 1) return wxImage();
    const int W = image_.GetWidth(), H = image_.GetHeight();
    const NineSlice& b = borders_;
    // Borders that leave no middle of the picture cannot be sliced.
    const bool sliced = hasBorders_ && b.left + b.right < W && b.top + b.bottom < H;
    if (!sliced) {
        if (w == W && h == H) return image_.Copy();
        return image_.Scale(w, h, qualityFor(W, H, w, h));
    }

    // One factor serves both axes, so the borders keep their aspect. For example, a 100x40 source
    // with all borders 10, drawn at 50x40, gives f = min(1.0, 0.5) = 0.5, borders of 5, and a
    // middle of 40x30.
    const double f = std::min(double(h) / H, double(w) / W);
    const int l = int(f * b.left), t = int(f * b.top), r = int(f * b.right), bo = int(f * b.bottom);
    // When the scaled borders alone exceed the target, the picture is stretched whole instead.
    if (w < l + r || h < t + bo) return image_.Scale(w, h, qualityFor(W, H, w, h));

    // The image is left uncleared because the nine target rectangles tile it exactly (l + mw + r =
    // w and t + mh + bo = h), so every pixel gets written.
    wxImage out(w, h, false);
    if (image_.HasAlpha()) out.InitAlpha();
    const int cw = W - b.left - b.right, ch = H - b.top - b.bottom;  // source middle
    const int mw = w - l - r, mh = h - t - bo;                       // target middle
    // corners
    drawPiece(image_, wxRect(0, 0, b.left, b.top), out, wxRect(0, 0, l, t));
    drawPiece(image_, wxRect(W - b.right, 0, b.right, b.top), out, wxRect(w - r, 0, r, t));
    drawPiece(image_, wxRect(0, H - b.bottom, b.left, b.bottom), out, wxRect(0, h - bo, l, bo));
    drawPiece(image_, wxRect(W - b.right, H - b.bottom, b.right, b.bottom), out,
              wxRect(w - r, h - bo, r, bo));
    // edges
    drawPiece(image_, wxRect(b.left, 0, cw, b.top), out, wxRect(l, 0, mw, t));
    drawPiece(image_, wxRect(b.left, H - b.bottom, cw, b.bottom), out, wxRect(l, h - bo, mw, bo));
    drawPiece(image_, wxRect(0, b.top, b.left, ch), out, wxRect(0, t, l, mh));
    drawPiece(image_, wxRect(W - b.right, b.top, b.right, ch), out, wxRect(w - r, t, r, mh));
    // centre
    drawPiece(image_, wxRect(b.left, b.top, cw, ch), out, wxRect(l, t, mw, mh));
    return out;
}
