// Lays the tables out with the structure-code arithmetic of the keyboard
// construction and checks that no two keys shown at the same time overlap,
// for every layout, page and a spread of options.
#include <gtest/gtest.h>

#include "core/keyboard/layout_walker.h"

#include <map>
#include <string>
#include <vector>

namespace {

// A key laid out from one record: its record index, code and layer, and its rectangle in key
// units.
struct PlacedKey {
    int index, code, layer;
    float x, y, w, h;
};

// Walks the records through LayoutWalker with an origin and cursor per frame layer (eight frames),
// named points, a default key size and global origin shifts. Each key lands at the cursor unless
// it gives its own x or y. A negative size means a multiple of the default size, so a width of
// -1.5 with a default width of 1 gives 1.5.
std::vector<PlacedKey> place(const KeyTemplate* table, uint32_t flags) {
    struct Frame {
        float ox = 0, oy = 0, cx = 0, cy = 0;
    } frames[8];
    float defW = 1, defH = 1, shiftX = 0, shiftY = 0;
    std::map<std::wstring, float> points;
    // An empty name gives 0. An unknown name also gives 0, and operator[] adds it to the map.
    auto pt = [&](const wchar_t* name) { return *name ? points[name] : 0.0f; };
    std::vector<PlacedKey> keys;
    LayoutWalker w(table, flags);
    while (w.next()) {
        const KeyTemplate& r = w.record();
        Frame& f = frames[w.frameLayer()];
        switch (r.code) {
        case SC_NEW_ROW:
            f.cx = 0;
            // A positive y is the row gap itself; otherwise -y counts default heights, so y = -1
            // with a default height of 1.24 moves down 1.24.
            f.cy += r.y > 0 ? r.y : -r.y * defH;
            break;
        case SC_POINT_ABSOLUTE:
            // The x of the point is stored under label and its y under labelShift.
            if (*r.label) points[r.label] = f.ox + f.cx;
            if (*r.labelShift) points[r.labelShift] = f.oy + f.cy;
            break;
        case SC_POINT_RELATIVE:
            if (*r.label) points[r.label] = f.cx;
            if (*r.labelShift) points[r.labelShift] = f.cy;
            break;
        case SC_SHIFT_ORIGINS:
            // Only positive shifts add up; a zero or negative value leaves the shift as it is.
            if (r.x > 0) shiftX += r.x;
            if (r.y > 0) shiftY += r.y;
            break;
        case SC_DEFAULT_SIZE:
            if (r.width > 0) defW = r.width;
            if (r.height > 0) defH = r.height;
            break;
        case SC_ORIGIN_NAMED_SHIFTED:
            f.ox = r.x + pt(r.label) + shiftX;
            f.oy = pt(r.labelShift) + r.y + shiftY;
            f.cx = f.cy = 0;
            break;
        case SC_ORIGIN_SHIFTED:
            f.ox = shiftX + r.x;
            f.oy = shiftY + r.y;
            f.cx = f.cy = 0;
            break;
        case SC_ORIGIN_NAMED:
            f.ox = r.x + pt(r.label);
            f.oy = pt(r.labelShift) + r.y;
            f.cx = f.cy = 0;
            break;
        case SC_ORIGIN_ABSOLUTE:
            f.ox = r.x;
            f.oy = r.y;
            f.cx = f.cy = 0;
            break;
        case SC_MOVE_CURSOR:
            f.cx += r.x;
            f.cy += r.y;
            break;
        default:
            if (r.code >= 1) {
                float kw = r.width >= 0 ? r.width : -r.width * defW;
                float kh = r.height >= 0 ? r.height : -r.height * defH;
                float left = (r.x >= 0 ? r.x : f.cx) + f.ox;
                float top = (r.y >= 0 ? r.y : f.cy) + f.oy;
                keys.push_back({w.index(), r.code, w.layer(), left, top, kw, kh});
                // The cursor moves by a positive width and otherwise by 1, so a key with a scaled
                // negative width still moves the cursor by only 1.
                f.cx += r.width > 0 ? r.width : 1.0f;
            }
        }
    }
    return keys;
}

bool overlap(const PlacedKey& a, const PlacedKey& b) {
    // Rows of the multimedia block are 1.2 units apart while hidden function
    // keys make the default key 1.24 high: the 0.04 lies inside the key
    // margins, so touching by less than 0.05 units counts as no overlap.
    const float eps = 0.05f;
    return a.x + a.w > b.x + eps && b.x + b.w > a.x + eps && a.y + a.h > b.y + eps && b.y + b.h > a.y + eps;
}

// The quick-move key and the quick move-and-resize key share one place; at
// most one of them is shown.
bool sharePlaceByDesign(const PlacedKey& a, const PlacedKey& b) {
    // Checks both orders of the pair so the check does not depend on which key comes first.
    return (a.code == PK_QUICK_MOVE && b.code == PK_MOVE_RESIZE) ||
           (a.code == PK_MOVE_RESIZE && b.code == PK_QUICK_MOVE);
}

}  // namespace

// Lays out every layout with each option set and each of the positions 0 to 3, using the flags
// from effectiveFlags. On every page, it then checks the keys shown together on that page, pair by
// pair.
TEST(LayoutGeometryTest, KeysShownTogetherNeverOverlap) {
    const uint32_t optionSets[] = {0,
                                   0x40,
                                   0x80,
                                   0x100 | 0x200,
                                   0x8000 | 0x10000,
                                   0x20000,
                                   0x40020000,
                                   0x200000 | 0x800000,
                                   0x8000000 | 0x20000000,
                                   0x40 | 0x80 | 0x8000 | 0x10000,
                                   0x10000000,
                                   0x40 | 0x20000 | 0x8000};
    const uint32_t pages[] = {LAYER_MASK_NAVIGATION, LAYER_MASK_KEYPAD, LAYER_MASK_MOVE_PAGE};
    for (int li = 0; li < layoutCount(); ++li) {
        const LayoutEntry& e = layoutList[li];
        for (uint32_t options : optionSets) {
            for (int pos = 0; pos < 4; ++pos) {
                const std::vector<PlacedKey> keys =
                    place(e.keys, effectiveFlags(options, e.familyFlags, pos));
                ASSERT_FALSE(keys.empty());
                for (uint32_t page : pages) {
                    for (size_t i = 0; i < keys.size(); ++i) {
                        // page is a bit mask over layers: a key on layer 3 is shown only when bit
                        // 3 is set.
                        if (!((page >> keys[i].layer) & 1)) continue;
                        EXPECT_GT(keys[i].w, 0.0f);
                        EXPECT_GT(keys[i].h, 0.0f);
                        EXPECT_GE(keys[i].x, 0.0f);
                        EXPECT_GE(keys[i].y, 0.0f);
                        for (size_t j = i + 1; j < keys.size(); ++j) {
                            // Pairs with a hidden key, and the quick-move and move-resize pair
                            // that shares one place, are skipped.
                            if (!((page >> keys[j].layer) & 1) || sharePlaceByDesign(keys[i], keys[j]))
                                continue;
                            // On failure the message names the layout, options, position, page and
                            // both record indexes, so the overlapping pair can be found in the
                            // table.
                            EXPECT_FALSE(overlap(keys[i], keys[j]))
                                << wxString(e.id) << " options 0x" << std::hex << options << std::dec
                                << " pos " << pos << " page " << page << ": records " << keys[i].index
                                << " and " << keys[j].index;
                        }
                    }
                }
            }
        }
    }
}
