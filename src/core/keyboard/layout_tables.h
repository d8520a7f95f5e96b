// The built-in keyboard layouts: the layout list, the key table record format,
// the meaning of codes, key flags, option bits and layers, and the small rules
// around them (effective flags, option availability, page masks).
//
// A key table is a constant array of KeyTemplate records that reads like a
// small program: besides the keys it holds structure records (new row, gap,
// block origin, named points, default size) and conditional groups (-31 ...
// -32) that are kept or dropped according to the user's layout options.  The
// LayoutWalker (layout_walker.h) applies the selection rules; the keyboard
// construction turns the records it yields into positioned keys.
#pragma once

#include <wx/string.h>

#include <cstdint>

#include "common/key_codes.h"

// ---------------------------------------------------------------------------
// Record format

// One record of a key table.  The fields keep the order of the original
// 64-byte record (three masks, code, scan code, four string references,
// flags, layer, four floats, scan group); on 32-bit targets it is exactly
// 64 bytes, on 64-bit targets the string references are 8 bytes wide.
struct KeyTemplate {
    uint32_t layoutMask;        // used only if effectiveFlags & layoutMask != 0
    uint32_t requireMask;       // if nonzero: used only if effectiveFlags & requireMask != 0
    uint32_t excludeMask;       // skipped if effectiveFlags & excludeMask != 0
    int32_t code;               // 0 end, < 0 structure command, 1..255 virtual key, >= 0x400 program key
    uint32_t scanCode;          // hardware scan code (Automatic layouts' typing keys, function keys)
    const wchar_t* label;       // label without modifiers (structure records: first point name)
    const wchar_t* labelShift;  // label with Shift (structure records: second point name)
    const wchar_t* labelAltGr;  // label with AltGr
    const wchar_t* textId;      // translation key of the descriptive text; "TM_EMPTY" = none
    uint32_t flags;             // KF_* bits
    uint32_t layer;             // 0..7; bit 15: layer 0's frame, membership (value & 0x7FFF)
    float x, y;                 // key units; -1 = continue at the layer's cursor
    float width, height;        // key units; negative = that many times the default size
    int32_t scanGroup;          // row group for switch scanning; -1 on structure records
};
static_assert(sizeof(void*) != 4 || sizeof(KeyTemplate) == 64,
              "a key table record is 64 bytes on 32-bit targets");

// Structure codes of KeyTemplate::code.
enum StructureCode : int32_t {
    SC_END = 0,                    // ends the table
    SC_MOVE_CURSOR = -1,           // gap: cursor += (x, y)
    SC_ORIGIN_ABSOLUTE = -2,       // layer origin = (x, y)
    SC_ORIGIN_NAMED = -3,          // layer origin = named point + (x, y)
    SC_ORIGIN_SHIFTED = -4,        // layer origin = shift offsets + (x, y)
    SC_ORIGIN_NAMED_SHIFTED = -5,  // layer origin = named point + shift offsets + (x, y)
    SC_DEFAULT_SIZE = -6,          // default key width / height
    SC_SHIFT_ORIGINS = -7,         // shift the origins set later by -4 / -5
    SC_POINT_RELATIVE = -8,        // store the cursor as named point
    SC_POINT_ABSOLUTE = -9,        // store origin + cursor as named point
    SC_NOP_10 = -10,               // -10 .. -12 have no effect
    SC_NOP_11 = -11,
    SC_NOP_12 = -12,
    SC_NEW_ROW = -13,      // cursor to the row start, next row
    SC_GROUP_BEGIN = -31,  // conditional group
    SC_GROUP_END = -32,
};

// Bits of effectiveFlags (layout family bits, user options, prediction
// position) and the availability-only bits of LayoutEntry::availableOptions.
enum LayoutFlag : uint32_t {
    LF_GERMAN = 0x1,
    LF_ENGLISH = 0x2,
    LF_UNIVERSAL = 0x10,
    LF_BLOCK = 0x20,  // typing keys in a grid
    LF_COMPACT = 0x40,
    LF_HIDE_FKEYS = 0x80,
    LF_SHIFT_FOR_CAPS = 0x100,     // a Shift key replaces Caps Lock
    LF_BACKSPACE_FOR_TAB = 0x200,  // a Backspace key replaces Tab
    LF_PRED_TOP = 0x400,
    LF_PRED_BOTTOM = 0x800,
    LF_PRED_LEFT = 0x1000,
    LF_PRED_NONE = 0x2000,
    LF_MEDIA_ROW = 0x8000,
    LF_CHARPRED_ROW = 0x10000,
    LF_KIOSK = 0x20000,
    LF_DIGITS_PANEL = 0x40000,     // digits: side panel of control keys
    LF_DIGITS_EDIT_ROW = 0x80000,  // digits: Tab / Delete / Backspace row
    LF_MEDICAL = 0x200000,         // RFID, barcode, camera keys
    LF_MEDIA_LAYOUT = 0x400000,
    LF_COPY_PASTE = 0x800000,
    LF_PRED_POS_CHOICE = 0x1000000,    // availability only
    LF_LANGSWITCH_CHOICE = 0x2000000,  // availability only
    LF_QUICKMOVE_CHOICE = 0x4000000,   // availability only
    LF_DELETE_WORD_KEY = 0x8000000,
    LF_DIGITS_CTRL = 0x10000000,  // digits: Ctrl instead of keypad Plus
    LF_RETURN_FOR_SHIFT = 0x20000000,
    LF_KIOSK_MINIMIZE = 0x40000000,
};

// Word prediction position bit for prediction_pos 0 (none), 1 (top),
// 2 (bottom), 3 (left); any other value counts as none.
uint32_t predictionPositionFlag(int predictionPos);

// effectiveFlags = layoutflags2 | familyFlags | prediction position bit.
uint32_t effectiveFlags(uint32_t layoutflags2, uint32_t familyFlags, int predictionPos);

// ---------------------------------------------------------------------------
// Layers and pages

enum : uint32_t {
    LAYER_MASK_NAVIGATION = 131,  // layers 0, 1, 7 (also the default)
    LAYER_MASK_KEYPAD = 137,      // layers 0, 3, 7
    LAYER_MASK_MOVE_PAGE = 133,   // layers 0, 2, 7
    LAYER_MASK_DEFAULT = LAYER_MASK_NAVIGATION,
    LAYER_MASK_MOVE_RESIZE = 0x6000,  // layers 13 (move overlay) and 14 (resize handles)
    LAYER_RECORD_FRAME0 = 0x8000,     // KeyTemplate::layer: use layer 0's frame
};

// Layer number a record's key belongs to (bit 15 removed).
inline int recordLayer(uint32_t layer) { return int(layer & 0x7FFF); }
// Layer whose frame (origin, cursor) the record uses.
inline int recordFrameLayer(uint32_t layer) {
    return (layer & LAYER_RECORD_FRAME0) ? 0 : int(layer & 0x7FFF);
}
// A record whose layer is 8 or more without bit 15 is ignored.
inline bool recordLayerIgnored(uint32_t layer) { return !(layer & LAYER_RECORD_FRAME0) && layer >= 8; }

// Page toggle key: 131 -> 137 -> 133 -> 131, anything else -> 131.
uint32_t nextPageMask(uint32_t activeMask);
// Mask a select-page key sets (0x453, 0x454, 0x455), or 0 for other codes.
uint32_t pageMaskForKey(int code);

// The two layer masks of the keyboard and the page / move-mode rules on them.
struct LayerMasks {
    uint32_t visible = LAYER_MASK_DEFAULT;  // actlayer_mask_visible
    uint32_t active = LAYER_MASK_DEFAULT;   // actlayer_mask_active
    uint32_t savedActive = LAYER_MASK_DEFAULT;

    // Masks read from a profile: a visible mask with the resize layer
    // (0x4000) never survives a restart, nor masks that show or activate no
    // whole page (131, 137 or 133); both become the default.
    void setStored(uint32_t storedVisible, uint32_t storedActive);
    // Page toggle key: both masks step to the next page.
    void togglePage();
    // Select-page key: both masks become its page; false for other codes.
    bool selectPage(int code);
    // Move / resize mode: remember the active mask, show layers 13 and 14
    // and make them the only active ones.
    void beginMoveResize();
    // Leaving move / resize mode restores the remembered active mask.
    void finishMoveResize();

    bool isVisible(int layer) const { return layer >= 0 && layer < 32 && (visible >> layer) & 1u; }
    bool isActive(int layer) const { return layer >= 0 && layer < 32 && (active >> layer) & 1u; }
};

// ---------------------------------------------------------------------------
// The layout list

struct LayoutEntry {
    const wchar_t* id;             // stored in the profile as actlayoutname
    const wchar_t* labelKey;       // translation key of the display name
    const KeyTemplate* keys;       // key table; null ends the list
    uint32_t familyFlags;          // ORed into effectiveFlags
    uint32_t layoutOptions;        // bit 0: language-switch key without prediction keys
    uint32_t availableOptions[2];  // options the settings pages offer
};

enum : uint32_t {
    LO_LANGSWITCH_ALWAYS = 0x1,  // LayoutEntry::layoutOptions
};

// The list in its order, ending with the "end-of-list" entry (keys null).
extern const LayoutEntry layoutList[];

// Number of layouts: the entries before the first one without a key table.
int layoutCount();
// Entry at index, or null when the index is outside the list.
const LayoutEntry* layoutAt(int index);
// Index of the layout with exactly this id (case-sensitive), or -1.
int findLayout(const wxString& id);
// The layout a profile means: the entry named storedName if there is one,
// else storedIndex; an index outside the list becomes 0.
int resolveStoredLayout(const wxString& storedName, int storedIndex);
// True if (first word & first) or (second word & second) is nonzero.
bool isOptionAvailable(const LayoutEntry& entry, uint32_t first, uint32_t second = 0);

// The layout the keyboard has selected and what it took from the entry.
struct ActiveLayout {
    int actlayout = 0;
    const KeyTemplate* keys = nullptr;
    uint32_t familyFlags = 0;
    uint32_t layoutOptions = 0;
    uint32_t availableOptions[2] = {0, 0};
    bool automatic = false;         // familyFlags has LF_UNIVERSAL
    bool langSwitchAlways = false;  // layoutOptions bit 0

    // Takes over the entry at index.  An index below 0 or not below the
    // count is ignored: nothing changes and the result is false.  (Whether
    // the keys are rebuilt now or later is the keyboard's business.)
    bool select(int index);
    bool isOptionAvailable(uint32_t first, uint32_t second = 0) const {
        return (availableOptions[0] & first) != 0 || (availableOptions[1] & second) != 0;
    }
};

// ---------------------------------------------------------------------------
// Table helpers

// Records of a table up to and including its first end marker.
int tableLength(const KeyTemplate* table);
// Records before the first end marker whose code is a key (code >= 1).
int tableKeyCount(const KeyTemplate* table);

// The key tables (defined in layouts/).
extern const KeyTemplate kUniversalKeys[];
extern const KeyTemplate kUniversalAbcKeys[];
extern const KeyTemplate kTabletKeys[];
extern const KeyTemplate kGermanKeys[];
extern const KeyTemplate kEnglishKeys[];
extern const KeyTemplate kDigitsKeys[];
extern const KeyTemplate kMacroKeys[];
extern const KeyTemplate kMediaKeys[];
// Number of array elements of each table (the digits table holds records
// after its end marker, so this can exceed tableLength()).
extern const int kUniversalKeysSize, kUniversalAbcKeysSize, kTabletKeysSize, kGermanKeysSize,
    kEnglishKeysSize, kDigitsKeysSize, kMacroKeysSize, kMediaKeysSize;
