// Rules of the two settings windows that need no window: which pages the
// settings window has and in which order, which page a refresh bit names,
// and where a window opens from its stored geometry.
#pragma once

#include <vector>

#include "platform/platform_types.h"

// Bits of refreshPages: the pages that show the current values again.
enum SettingsRefreshBit : int {
    kRefreshVisual = 0x1,
    kRefreshLayout = 0x2,
    kRefreshClickMode = 0x8,
    kRefreshDictionary = 0x20,
    kRefreshMisc = 0x40,
    kRefreshDiagnosis = 0x100,
};

enum class SettingsPageId {
    Diagnosis,
    Visual,
    Layout,
    WordPrediction,
    Dictionary,
    TextMacros,
    ClickMode,
    Misc,
    About
};

struct SettingsPageEntry {
    SettingsPageId id;
    const char* labelKey;  // translation key of the tab's label
    int refreshBit;        // 0 when refreshPages never names the page
    bool refreshOnSelect;  // the page shows the current values when it is selected
};

// The pages of the settings window in notebook order; the Diagnosis page
// only when the program runs with "-debug".  Pages this build does not have
// yet are left out.
std::vector<SettingsPageEntry> settingsPages(bool debug);

// Stored geometry of a settings window ("/UI/settingsx" ...): -1 for x or y
// means the toolkit's default position.
struct StoredWindowGeometry {
    int x = -1, y = -1, width = 0, height = 0;
};

// Where and how large a settings window opens: a size below `minimum` or
// larger than the area of all displays gives the default size (made to fit
// that area); a stored position that leaves the window partly outside the
// area is moved inside.  A position of -1 stays -1.
StoredWindowGeometry settingsWindowGeometry(const StoredWindowGeometry& stored,
                                            const StoredWindowGeometry& defaults,
                                            const klavo::platform::Rect& virtualScreen, int minimumWidth,
                                            int minimumHeight);

// index + step in a list of count entries, wrapping around at both ends
// (the Misc page's language buttons); 0 when the list is empty.
int wrappedIndex(int index, int step, int count);
