/*
 * Holds the settings windows' rules that need no window. These are the page list with each page's
 * refresh bit and refresh-on-select flag, the opening geometry, and the wrapping used by the Misc
 * page's language buttons. All three functions are pure and keep no state.
 */
#include "core/settings/settings_window_rules.h"

#include <algorithm>

#include "core/app/screen_rules.h"

std::vector<SettingsPageEntry> settingsPages(bool debug) {
    std::vector<SettingsPageEntry> pages;
    // Diagnosis goes first, ahead of Visual, and only in debug runs. Entries with a 0 refresh bit
    // are never named by refreshPages.
    if (debug) pages.push_back({SettingsPageId::Diagnosis, "SF_DEBUG", kRefreshDiagnosis, true});
    pages.push_back({SettingsPageId::Visual, "SF_VISUAL", kRefreshVisual, false});
    pages.push_back({SettingsPageId::Layout, "SF_LAYOUT", kRefreshLayout, false});
    pages.push_back({SettingsPageId::WordPrediction, "SF_WORDPREDICTION", 0, true});
    pages.push_back({SettingsPageId::Dictionary, "SF_DICTIONARY", kRefreshDictionary, true});
    pages.push_back({SettingsPageId::TextMacros, "SF_MACROKEYS", 0, false});
    pages.push_back({SettingsPageId::ClickMode, "SF_CLICKMODE", kRefreshClickMode, true});
    pages.push_back({SettingsPageId::Misc, "SF_MISC", kRefreshMisc, true});
    pages.push_back({SettingsPageId::About, "SF_ABOUT", 0, false});
    return pages;
}

StoredWindowGeometry settingsWindowGeometry(const StoredWindowGeometry& stored,
                                            const StoredWindowGeometry& defaults,
                                            const klavo::platform::Rect& virtualScreen, int minimumWidth,
                                            int minimumHeight) {
    StoredWindowGeometry g = stored;
    // Example: a stored width of 2000 on a 1920-wide area is unusable, so the width becomes the
    // smaller of the default width and 1920. Height is treated the same way.
    const bool usable = g.width >= minimumWidth && g.height >= minimumHeight &&
                        g.width <= virtualScreen.width && g.height <= virtualScreen.height;
    if (!usable) {
        g.width = std::min(defaults.width, virtualScreen.width);
        g.height = std::min(defaults.height, virtualScreen.height);
    }
    // Only when both coordinates are -1 is the toolkit left to place the window.
    if (g.x == -1 && g.y == -1) return g;
    // One coordinate stored and the other not: the missing one starts at the
    // area's edge so the window still opens where the other one says.
    klavo::platform::Rect r{g.x == -1 ? virtualScreen.x : g.x, g.y == -1 ? virtualScreen.y : g.y, g.width,
                            g.height};
    // Moves the rectangle into the area; the adjusted size from above is kept.
    keepInsideArea(r, virtualScreen);
    g.x = r.x;
    g.y = r.y;
    return g;
}

int wrappedIndex(int index, int step, int count) {
    if (count <= 0) return 0;
    // In C++ the remainder of a negative number is negative, so it is moved up by count. Example:
    // index 0, step -1, count 5 gives -1, then 4.
    int i = (index + step) % count;
    if (i < 0) i += count;
    return i;
}
