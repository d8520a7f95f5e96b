// What the keyboard model needs of the window that shows it.  The keyboard
// window implements it; tests use a recording host.  The model never holds
// a toolkit window of its own.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "platform/platform.h"

class KeyboardHost {
public:
    virtual ~KeyboardHost() = default;

    // Size of the client area in pixels.
    virtual wxSize clientSize() const = 0;
    // Resizes the window so that its client area has this size.
    virtual void setClientSize(int width, int height) = 0;
    // The window's outer rectangle (position and size, decoration included)
    // in screen pixels.
    virtual klavo::platform::Rect windowRect() const = 0;
    // Moves the window's outer top-left corner to (x, y).
    virtual void moveWindow(int x, int y) = 0;
    // Size of the screen the keyboard must fit on.
    virtual wxSize screenSize() const = 0;
    // The window's native handle, for the platform's questions about it
    // (whether the keyboard focus is in it); null where there is none.
    virtual klavo::platform::NativeWindow nativeWindow() const { return nullptr; }

    // Marks a client rectangle for repainting.
    virtual void invalidateRect(const wxRect& rect) = 0;
    // Repaints the whole client area.
    virtual void refreshAll() = 0;
    // Posts a relayout request that runs after the current event (the
    // window then re-applies the profile and rebuilds the keys).
    virtual void requestRelayout() = 0;
    // Places the window at the screen position of a position code
    // (0x40A..0x40F) at once, without animation.
    virtual void placeAtLockPosition(int positionCode) = 0;
    // Stops painting and pointer handling; nested calls count.  The last
    // thaw repaints the whole window.
    virtual void freeze() = 0;
    virtual void thaw() = 0;

    // The keyboard background colour of the active style.
    virtual void setBackgroundColour(const wxColour& colour) = 0;
    // Window transparency in percent; 0 makes the window opaque again.
    virtual void applyTransparency(int percent) = 0;
    // The derived sizes (label point size, outline width) changed: the window
    // refreshes its layout.
    virtual void keyMetricsChanged() = 0;
    // Tells the user, in a message that stays until it is closed, about
    // something the keyboard could not use as it was asked to (a style that
    // cannot be drawn).  May be called while the window is being made.
    virtual void showProblem(const wxString& text) = 0;
};
