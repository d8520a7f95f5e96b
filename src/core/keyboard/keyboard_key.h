// One key of the on-screen keyboard: what it types or does, where it lies
// (in key units and in window pixels), its labels, and the state it is shown
// in.  Keys are created by Mirelboard from a layout's key table and live from
// one build of the keyboard to the next.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>

class Mirelboard;

// Rectangle in key units (margins already applied).
struct KeyUnitRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Bits of KeyboardKey::anchor: a key placed against the window's edges
// instead of by its unit rectangle.
enum KeyAnchor : int {
    ANCHOR_NONE = 0,
    ANCHOR_LEFT = 0x1,
    ANCHOR_HCENTER = 0x2,
    ANCHOR_RIGHT = 0x4,
    ANCHOR_TOP = 0x8,
    ANCHOR_VCENTER = 0x10,
    ANCHOR_BOTTOM = 0x20,
};

class KeyboardKey {
public:
    // Identity and what the key does.
    Mirelboard* owner = nullptr;
    int id = 0;        // 1000 + index of creation
    int code = 0;      // virtual-key code or program key code
    int scanCode = 0;  // 0 = none
    int layer = 0;
    std::uint32_t layerBit = 1;  // 1 << layer
    int scanGroup = 0;           // row group for switch scanning
    std::uint32_t flags = 0;     // KF_* bits of layout_tables.h

    // Geometry.
    wxRect rect;      // pixel rectangle in the window
    int offsetX = 0;  // added to the pixel left / top (the outer border unless given)
    int offsetY = 0;
    KeyUnitRect unit;    // rectangle in key units
    bool scaled = true;  // false: the pixel size is fixedWidth x fixedHeight
    int anchor = ANCHOR_NONE;
    int fixedWidth = 0;
    int fixedHeight = 0;

    // Labels: without modifiers, with Shift, with AltGr, with Caps Lock and
    // with Caps Lock + Shift (the last two only on Automatic layouts).
    wxString label;
    wxString labelShift;
    wxString labelAltGr;
    wxString labelCaps;
    wxString labelShiftCaps;
    wxString description;  // translated descriptive text (tooltip)

    // Shown state.
    bool hover = false;      // the pointer or the scanning cursor is on the key
    bool latched = false;    // shown down: latched modifier, toggle on, Caps Lock on
    bool pressed = false;    // pointer button held on the key
    bool dirty = true;       // the cached picture must be rendered again
    int dwellProgress = -1;  // -1 when no dwell runs, else 0..256
    // Final visibility: the key's layer is in the visible layer mask and no
    // option or rule hides it.
    bool visible = true;
    // What the option and special-key rules decided (hidden keys, language
    // key, quick-move keys, logo ...); visible also needs the layer.
    bool shown = true;

    bool moveKey = false;       // 0x407..0x409, 0x41B
    bool resizeHandle = false;  // 0x41F..0x422

    // Cache slot of the painter (the rendered picture).  The keyboard model
    // never looks inside; a rebuild drops it with the key.
    std::shared_ptr<void> picture;

    bool isProgramKey() const { return (flags & 0x40) != 0; }
    bool contains(int x, int y) const {
        return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
    }
    void markDirty() { dirty = true; }
};
