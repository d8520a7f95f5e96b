/*
 * Computes where windows may lie across the displays. The bounding box of all displays becomes the
 * virtual screen kept in the shared application state. The other functions clamp, test or
 * reposition a window rectangle against such an area, and report whether they moved it.
 * placeAfterDisplayChange chooses between a fixed spot from positionForCode and clamping through
 * keepInsideArea.
 */
#include "core/app/screen_rules.h"

#include <algorithm>

#include "core/app/app_state.h"
#include "core/app/debug_log.h"

klavo::platform::Rect computeVirtualScreen(const std::vector<klavo::platform::Rect>& displays,
                                           int screenWidth, int screenHeight) {
    klavo::platform::Rect r{0, 0, screenWidth, screenHeight};
    if (displays.empty()) return r;
    // Starts from the first display and widens it by union; for example (0,0,1920,1080) and
    // (1920,-200,1280,1024) give (0,-200,3200,1280).
    r = displays.front();
    for (size_t i = 1; i < displays.size(); ++i) {
        const auto& d = displays[i];
        int x1 = std::min(r.x, d.x), y1 = std::min(r.y, d.y);
        int x2 = std::max(r.x + r.width, d.x + d.width);
        int y2 = std::max(r.y + r.height, d.y + d.height);
        r = {x1, y1, x2 - x1, y2 - y1};
    }
    return r;
}

void updateVirtualScreen(int screenWidth, int screenHeight) {
    const auto displays = klavo::platform::get().windows().displays();
    klavo::platform::Rect& v = appState().virtualScreen;
    v = computeVirtualScreen(displays, screenWidth, screenHeight);
    DebugLog* log = debugLog();
    // Without a log the state is still updated; only the log lines are skipped.
    if (!log) return;
    for (size_t i = 0; i < displays.size(); ++i)
        log->addInfo(wxString::Format("Display %d: (%d, %d) (%d, %d)", (int)i, displays[i].x, displays[i].y,
                                      displays[i].width, displays[i].height));
    log->log(wxString::Format("Screen: (%d, %d) (%d, %d)", v.x, v.y, v.width, v.height));
}

bool keepInsideArea(klavo::platform::Rect& w, const klavo::platform::Rect& area) {
    const klavo::platform::Rect before = w;
    // Example: a window at x 100, 500 wide, in an area from 0 to 300 first goes to -200, then to
    // 0, so its left edge stays visible.
    if (w.x + w.width > area.x + area.width) w.x = area.x + area.width - w.width;
    if (w.y + w.height > area.y + area.height) w.y = area.y + area.height - w.height;
    if (w.x < area.x) w.x = area.x;
    if (w.y < area.y) w.y = area.y;
    return w != before;
}

bool keepOnPrimaryScreen(klavo::platform::Rect& w, int screenWidth, int screenHeight) {
    return keepInsideArea(w, {0, 0, screenWidth, screenHeight});
}

bool checkWindowInsideScreenRect(const klavo::platform::Rect& w, const klavo::platform::Rect& screen,
                                 bool allowOffscreen) {
    klavo::platform::Rect r = screen;
    if (allowOffscreen) {
        // Example: for a window 200 wide on a screen from 0 to 1920, x may run from -200 to 1920,
        // because the bottom-right pixel must stay below 2120.
        r.x -= w.width;
        r.width += 2 * w.width;
        r.y -= w.height;
        r.height += 2 * w.height;
    }
    debugLine(
        wxString::Format("checkWindowInsideScreenRect: (%d, %d) (%d, %d)", r.x, r.y, r.width, r.height));
    auto inside = [&r](int x, int y) {
        return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
    };
    return inside(w.x, w.y) && inside(w.x + w.width - 1, w.y + w.height - 1);
}

bool placeAfterDisplayChange(klavo::platform::Rect& w, int lockPosition, const klavo::platform::Rect& work,
                             const klavo::platform::Rect& screen, bool allowOffscreen) {
    if (lockPosition >= 1034 && lockPosition <= 1039) {
        const klavo::platform::Rect before = w;
        w = positionForCode(lockPosition, work, w.width, w.height);
        return w != before;
    }
    if (allowOffscreen) {
        // The right and bottom edges are exclusive, so windows that only touch the screen's edge
        // do not count as overlapping.
        const bool overlaps = w.x < screen.x + screen.width && w.x + w.width > screen.x &&
                              w.y < screen.y + screen.height && w.y + w.height > screen.y;
        if (overlaps) return false;
    }
    return keepInsideArea(w, screen);
}

klavo::platform::Rect positionForCode(int code, const klavo::platform::Rect& work, int w, int h) {
    const int left = work.x, top = work.y, right = work.x + work.width, bottom = work.y + work.height;
    int x = 0, y = 0;
    switch (code) {
    case 1034:
    case 1037: x = left; break;
    case 1035:
    case 1038: x = left + (right - left - w) / 2; break;
    case 1036:
    case 1039: x = right - w; break;
    default: return {0, 0, w, h};
    }
    // Codes 1034 to 1036 take the top edge and 1037 to 1039 the bottom edge. For example, code
    // 1035 in a work area (0,0,1920,1040) with an 800x600 window gives (560,0).
    y = (code <= 1036) ? top : bottom - h;
    return {x, y, w, h};
}
