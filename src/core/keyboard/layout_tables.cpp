/*
 * Holds the list of built-in layouts and the small rules that work on it and on the layer masks. A
 * profile is turned into a list index by resolveStoredLayout, and ActiveLayout::select copies that
 * entry's table and flags. The first entry with a null key table ends the list, and layoutCount,
 * layoutAt and findLayout all stop there. LayerMasks moves its visible and active masks together
 * for page keys, and keeps the active mask across move / resize mode.
 */
#include "core/keyboard/layout_tables.h"

// The list order is the order of the layout choice on the settings page and
// the meaning of a stored layout index.
const LayoutEntry layoutList[] = {
    {L"universal-standard", L"KB_UNIVERSAL_STANDARD", kUniversalKeys, 0x10, 0, {0x07A180C0, 0}},
    {L"universal-tablet-de", L"KB_UNIVERSAL_TABLET_DE", kTabletKeys, 0x10, 0, {0x05000000, 0}},
    {L"universal-abc", L"KB_UNIVERSAL_ABC", kUniversalAbcKeys, 0x10, 0, {0x078180C0, 0}},
    {L"universal-blockmode", L"KB_UNIVERSAL_BLOCK", kUniversalKeys, 0x30, 0, {0x078180C0, 0}},
    {L"universal-blockmode-abc", L"KB_UNIVERSAL_BLOCK_ABC", kUniversalAbcKeys, 0x30, 0, {0x078180C0, 0}},
    {L"german-standard", L"KB_GERMAN_STANDARD", kGermanKeys, 0x01, 0, {0x072180C0, 0}},
    {L"german-blockmode", L"KB_GERMAN_BLOCK", kGermanKeys, 0x21, 0, {0x070180C0, 0}},
    {L"english-standard", L"KB_ENGLISH_STANDARD", kEnglishKeys, 0x02, 0, {0x070180C0, 0}},
    {L"english-blockmode", L"KB_ENGLISH_BLOCK", kEnglishKeys, 0x22, 0, {0x070180C0, 0}},
    {L"digits-only", L"KB_DIGITS", kDigitsKeys, 0x01, 0, {0, 0}},
    {L"digits-controlkeys", L"KB_DIGITS_CONTROLKEYS", kDigitsKeys, 0x40001, 0, {0, 0}},
    {L"digits-controlkeys-plus", L"KB_DIGITS_CONTROLKEYS_PLUS", kDigitsKeys, 0xC0001, 0, {0, 0}},
    {L"macrokeys", L"KB_MACROKEYS", kMacroKeys, 0x01, 0, {0, 0}},
    {L"mediakeys", L"KB_MEDIAKEYS", kMediaKeys, 0x400000, 0, {0, 0x40000000}},
    {L"end-of-list", L"TM_EMPTY", nullptr, 0, 0, {0, 0}},
};

uint32_t predictionPositionFlag(int predictionPos) {
    switch (predictionPos) {
    case 1: return LF_PRED_TOP;
    case 2: return LF_PRED_BOTTOM;
    case 3: return LF_PRED_LEFT;
    default: return LF_PRED_NONE;
    }
}

uint32_t effectiveFlags(uint32_t layoutflags2, uint32_t familyFlags, int predictionPos) {
    return layoutflags2 | familyFlags | predictionPositionFlag(predictionPos);
}

uint32_t nextPageMask(uint32_t activeMask) {
    switch (activeMask) {
    case LAYER_MASK_NAVIGATION: return LAYER_MASK_KEYPAD;
    case LAYER_MASK_KEYPAD: return LAYER_MASK_MOVE_PAGE;
    default: return LAYER_MASK_NAVIGATION;  // 133 and anything unexpected
    }
}

uint32_t pageMaskForKey(int code) {
    switch (code) {
    case PK_PAGE_NAVIGATION: return LAYER_MASK_NAVIGATION;
    case PK_PAGE_KEYPAD: return LAYER_MASK_KEYPAD;
    case PK_PAGE_MOVE: return LAYER_MASK_MOVE_PAGE;
    default: return 0;
    }
}

namespace {

// Whether a mask shows (or lets the user hit) at least one whole page: the
// page keys make nothing else, and without a page no key leads back.
bool holdsAPage(uint32_t mask) {
    for (uint32_t page : {LAYER_MASK_NAVIGATION, LAYER_MASK_KEYPAD, LAYER_MASK_MOVE_PAGE})
        if ((mask & page) == page) return true;
    return false;
}

}  // namespace

// A stored pair is kept only as a whole. For example, (135, 131) passes, because 135 contains
// every bit of 131. (0x6083, 131) fails on bit 0x4000, and (131, 3) fails because 3 holds no page.
// Either failure resets both masks, not just the bad one.
void LayerMasks::setStored(uint32_t storedVisible, uint32_t storedActive) {
    if ((storedVisible & 0x4000) || !holdsAPage(storedVisible) || !holdsAPage(storedActive)) {
        visible = active = LAYER_MASK_DEFAULT;
    } else {
        visible = storedVisible;
        active = storedActive;
    }
}

// Both masks take the next page, so any extra visible layers are dropped. An active mask of
// 0x6000, left by move / resize mode, falls into the default branch and gives 131.
void LayerMasks::togglePage() { visible = active = nextPageMask(active); }

bool LayerMasks::selectPage(int code) {
    uint32_t mask = pageMaskForKey(code);
    if (mask == 0) return false;
    visible = active = mask;
    return true;
}

// savedActive is the single remembered mask that finishMoveResize puts back. visible keeps its
// page bits, so the page stays shown beneath layers 13 and 14.
void LayerMasks::beginMoveResize() {
    savedActive = active;
    visible |= LAYER_MASK_MOVE_RESIZE;
    active = LAYER_MASK_MOVE_RESIZE;
}

void LayerMasks::finishMoveResize() {
    active = savedActive;
    visible &= ~uint32_t(LAYER_MASK_MOVE_RESIZE);
}

// Counts by a linear walk on every call. With the list above the result is 14, since the
// end-of-list entry is not counted.
int layoutCount() {
    int n = 0;
    while (layoutList[n].keys != nullptr) ++n;
    return n;
}

const LayoutEntry* layoutAt(int index) {
    if (index < 0 || index >= layoutCount()) return nullptr;
    return &layoutList[index];
}

int findLayout(const wxString& id) {
    for (int i = 0; layoutList[i].keys != nullptr; ++i) {
        if (id == wxString(layoutList[i].id)) return i;
    }
    return -1;
}

// The name is tried before the index, so a profile still finds its layout when list positions
// change. An unknown name with index 20 gives 0.
int resolveStoredLayout(const wxString& storedName, int storedIndex) {
    int found = findLayout(storedName);
    if (found >= 0) return found;
    if (storedIndex < 0 || storedIndex >= layoutCount()) return 0;
    return storedIndex;
}

// With second left at 0, only the first word counts. mediakeys keeps its options only in the
// second word, so such a call offers nothing for it.
bool isOptionAvailable(const LayoutEntry& entry, uint32_t first, uint32_t second) {
    return (entry.availableOptions[0] & first) != 0 || (entry.availableOptions[1] & second) != 0;
}

bool ActiveLayout::select(int index) {
    const LayoutEntry* e = layoutAt(index);
    if (!e) return false;
    actlayout = index;
    keys = e->keys;
    familyFlags = e->familyFlags;
    layoutOptions = e->layoutOptions;
    availableOptions[0] = e->availableOptions[0];
    availableOptions[1] = e->availableOptions[1];
    automatic = (familyFlags & LF_UNIVERSAL) != 0;
    langSwitchAlways = (layoutOptions & LO_LANGSWITCH_ALWAYS) != 0;
    return true;
}

// The end marker is counted. A table of one key plus its marker gives 2; for kDigitsKeys the first
// marker is record 45, which gives 46.
int tableLength(const KeyTemplate* table) {
    if (!table) return 0;
    int n = 0;
    while (table[n].code != SC_END) ++n;
    return n + 1;
}

int tableKeyCount(const KeyTemplate* table) {
    if (!table) return 0;
    int keys = 0;
    for (int i = 0; table[i].code != SC_END; ++i) {
        if (table[i].code >= 1) ++keys;
    }
    return keys;
}
