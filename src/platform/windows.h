// Windows: our own top-level windows, the screens, and the foreign windows of
// other applications.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform_types.h"

namespace klavo {
namespace platform {

class Windows {
public:
    virtual ~Windows() = default;

    // ---- our windows --------------------------------------------------------
    virtual bool setNoActivate(NativeWindow w, bool on) = 0;
    virtual bool setAlpha(NativeWindow w, int alpha) = 0;  // 0..255
    virtual bool setTopmost(NativeWindow w, bool on) = 0;
    // Asks the window system to put a top-level window's outer top-left
    // corner at (x, y) in screen pixels, whatever position the toolkit
    // believes the window has.  false where that cannot be asked.
    virtual bool moveWindow(NativeWindow w, int x, int y) { return false; }
    // The outer top-left corner of a shown top-level window as the window
    // system has it (the toolkit's idea of it can lag behind or be relative
    // to a window manager's frame).  false where that cannot be asked.
    virtual bool windowOrigin(NativeWindow w, int& x, int& y) { return false; }
    // The name assistive technologies read for a control (a screen reader,
    // switch access): for controls whose visible text says too little, such
    // as a "-" button, or a list whose label stands beside it.
    virtual bool setAccessibleName(NativeWindow control, const std::string& name) { return false; }
    // A notebook shows every tab at once (its window is made wide enough)
    // instead of scrolling the tab row: small scroll arrows are hard to hit
    // for a pointer that dwells.
    virtual bool showAllTabs(NativeWindow notebook) { return false; }
    // The smallest width a control asks for as the toolkit lays it out
    // (for a notebook that shows all tabs: its row of tabs); 0 where that
    // cannot be asked.
    virtual int minimumWidth(NativeWindow control) { return 0; }

    // Whether keys typed now reach an application window.  false when the
    // keyboard focus is nowhere (None), follows the pointer (PointerRoot: no
    // window manager sets it), is on the root window, or is inside the
    // top-level window keyboard (the on-screen keyboard, which never takes
    // the focus: it holds it only by the pointer or by a fault).  Any other
    // window, our own settings windows included, counts as an application.
    // true where it cannot be told.  Cheap enough to ask before every key
    // press.
    virtual bool keysReachApplication(NativeWindow keyboard) { return true; }

    // ---- screens ------------------------------------------------------------
    virtual Rect workArea() = 0;
    virtual std::vector<Rect> displays() = 0;
    virtual Rect primaryScreen() = 0;
    virtual int screenDpi() = 0;
    // Called (on the GUI thread, once per batch of changes) after the
    // screens changed: a monitor added or removed, a resolution changed.
    // The screen answers above are current when it runs.  An empty handler
    // stops the notifications.
    using DisplayChangeHandler = std::function<void()>;
    virtual void setDisplayChangeHandler(DisplayChangeHandler handler) {}

    // ---- other applications' windows ----------------------------------------
    virtual WindowId foregroundWindow() = 0;
    // Called (on the GUI thread) with the window of another application that
    // became the foreground window.  Windows of this process taking the focus
    // are not reported.  An empty handler stops the notifications.
    using ForegroundHandler = std::function<void(WindowId)>;
    virtual void setForegroundChangeHandler(ForegroundHandler handler) = 0;
    virtual bool activate(WindowId w) = 0;
    virtual WindowId findWindowByTitle(const std::string& title) = 0;
    // Hands a text to a top-level window of this user with that title (each
    // is tried; windows of other users are not).  true when one took it.
    virtual bool sendCopyCommand(const std::string& title, const std::string& text) = 0;
    // Receiving side of sendCopyCommand(): texts sent to the top-level window
    // of w are handed to handler on the GUI thread (only texts whose sender
    // runs as the same user).  An empty handler stops it.
    using CopyCommandHandler = std::function<void(const std::string&)>;
    virtual bool setCopyCommandHandler(NativeWindow w, CopyCommandHandler handler) { return false; }
};

}  // namespace platform
}  // namespace klavo
