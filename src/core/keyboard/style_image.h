// One picture of a style (a key face, a background or a logo) with optional
// nine-slice borders and a small cache of copies scaled to the sizes it is
// drawn at.
#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>
#include <deque>

// Nine-slice borders in source pixels.
struct NineSlice {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const NineSlice& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// Finds a tag "[c_L_T_R_B]" (four decimal numbers) in a file name.
bool parseNineSliceTag(const wxString& fileName, NineSlice& borders);

class StyleImage {
public:
    static constexpr std::size_t kCacheCapacity = 10;

    StyleImage() = default;
    // A picture with a mask gets an alpha channel instead, so that every
    // scaled copy keeps its transparent pixels.
    explicit StyleImage(const wxImage& image);

    bool isOk() const { return image_.IsOk(); }
    int width() const { return image_.IsOk() ? image_.GetWidth() : 0; }
    int height() const { return image_.IsOk() ? image_.GetHeight() : 0; }
    const wxImage& source() const { return image_; }

    void setBorders(const NineSlice& borders);
    bool hasBorders() const { return hasBorders_; }
    const NineSlice& borders() const { return borders_; }

    // The picture at w x h: a cached copy of exactly that size when there is
    // one, else a new copy (stretched whole, or assembled from nine pieces),
    // which is added to the cache; with the cache full the oldest copy is
    // dropped first.  An invalid image for a size below 1 x 1.
    wxImage scaled(int w, int h);
    // The same without touching the cache.
    wxImage render(int w, int h) const;

    std::size_t cacheSize() const { return cache_.size(); }
    bool isCached(int w, int h) const;
    void clearCache() { cache_.clear(); }

private:
    struct Copy {
        int width;
        int height;
        wxImage image;
    };

    wxImage image_;
    NineSlice borders_;
    bool hasBorders_ = false;
    std::deque<Copy> cache_;
};
