// Rules about where windows may lie on the screens.
#pragma once

#include <vector>

#include "platform/platform.h"

// The smallest rectangle enclosing all displays; (0, 0, screenW, screenH)
// when there are none.
klavo::platform::Rect computeVirtualScreen(const std::vector<klavo::platform::Rect>& displays,
                                           int screenWidth, int screenHeight);
// Takes the area of all screens from the platform into
// appState().virtualScreen, with an information line per display and the
// result in the log; screenWidth x screenHeight where no display is known.
void updateVirtualScreen(int screenWidth, int screenHeight);
// Moves a window rectangle into an area (the virtual screen, a screen): its
// right and bottom edges first, then its left and top edges, so that a
// window larger than the area keeps its top-left corner inside.  Returns
// true when the position changed.
bool keepInsideArea(klavo::platform::Rect& window, const klavo::platform::Rect& area);
// Moves a window rectangle back onto a primary screen of size W x H.
// Returns true when the position changed.
bool keepOnPrimaryScreen(klavo::platform::Rect& window, int screenWidth, int screenHeight);
// True when the window's top-left and bottom-right pixels lie inside the
// virtual screen; with allowOffscreen the screen is first widened by the
// window's width left and right and its height above and below.
bool checkWindowInsideScreenRect(const klavo::platform::Rect& window,
                                 const klavo::platform::Rect& virtualScreen, bool allowOffscreen);

// Where a window goes after the screens changed (a monitor removed, a smaller
// resolution): locked to a screen position (lockPosition 1034..1039), to
// that position of the new work area; otherwise into the area of all
// screens, and where windows may lie partly outside (allowOffscreen) only
// when no part of it is left on them.  Returns true when it must move.
bool placeAfterDisplayChange(klavo::platform::Rect& window, int lockPosition,
                             const klavo::platform::Rect& workArea,
                             const klavo::platform::Rect& virtualScreen, bool allowOffscreen);

// Window position for a screen-position code (1034 upper left ... 1039 lower
// right) in a work area; (0, 0) for any other code.
klavo::platform::Rect positionForCode(int code, const klavo::platform::Rect& workArea, int width, int height);
