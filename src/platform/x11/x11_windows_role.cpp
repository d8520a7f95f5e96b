#include "platform/x11/x11_windows_role.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <wx/display.h>

#include "platform/x11/x11_windows.h"

namespace klavo {
namespace platform {
namespace x11 {

// Receiving end of the copy commands for one top-level window: a GDK event
// filter on its X window.
struct CopyReceiver {
    Windows::CopyCommandHandler handler;
    GtkWidget* top = nullptr;  // null once the widget is destroyed
    GdkWindow* window = nullptr;
    gulong realizeId = 0;
    gulong unrealizeId = 0;
    gulong destroyId = 0;
};

namespace {

GdkFilterReturn copyFilter(GdkXEvent* xevent, GdkEvent*, gpointer data) {
    auto* r = static_cast<CopyReceiver*>(data);
    XEvent* e = static_cast<XEvent*>(xevent);
    if (e->type != ClientMessage || !r->window) return GDK_FILTER_CONTINUE;
    std::string text;
    x11::CopyResult res = x11::readCopyCommand(GDK_WINDOW_XDISPLAY(r->window), *e, text);
    if (res == x11::CopyResult::NotCopyCommand) return GDK_FILTER_CONTINUE;
    if (res == x11::CopyResult::Received && r->handler) {
        Windows::CopyCommandHandler h = r->handler;  // the handler may replace itself
        h(text);
    }
    return GDK_FILTER_REMOVE;
}

void attachReceiver(CopyReceiver* r) {
    GdkWindow* w = gtk_widget_get_window(r->top);
    if (!w || !GDK_IS_X11_WINDOW(w) || r->window == w) return;
    r->window = w;
    gdk_window_add_filter(w, copyFilter, r);
}

void detachReceiver(CopyReceiver* r) {
    if (r->window) gdk_window_remove_filter(r->window, copyFilter, r);
    r->window = nullptr;
}

void disconnectReceiver(CopyReceiver* r) {
    detachReceiver(r);
    if (!r->top) return;
    for (gulong id : {r->realizeId, r->unrealizeId, r->destroyId})
        if (id) g_signal_handler_disconnect(r->top, id);
    r->top = nullptr;
}

GtkWindow* gtkWindowOf(NativeWindow w) {
    if (!w) return nullptr;
    GtkWidget* widget = static_cast<GtkWidget*>(w);
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

// Whether the X window xid is the top-level window of w or one of the
// toolkit's windows inside it.  GDK's own table of its windows answers,
// without asking the server.
bool withinTopLevel(NativeWindow w, Window xid) {
    GtkWindow* win = gtkWindowOf(w);
    GdkWindow* top = win ? gtk_widget_get_window(GTK_WIDGET(win)) : nullptr;
    if (!top || !GDK_IS_X11_WINDOW(top)) return false;
    if (gdk_x11_window_get_xid(top) == xid) return true;
    GdkWindow* inner = gdk_x11_window_lookup_for_display(gdk_window_get_display(top), xid);
    return inner && gdk_window_get_toplevel(inner) == top;
}

}  // namespace

X11Windows::X11Windows(Connection& c) : c_(c) { c_.addListener(this); }

X11Windows::~X11Windows() {
    setDisplayChangeHandler(nullptr);
    for (auto& kv : receivers_) disconnectReceiver(kv.second.get());
}

void X11Windows::changed(const Changes& c) {
    if (!c.activeWindow || !foregroundHandler_) return;
    Display* d = c_.display();
    const WindowId w = d ? x11::activeWindow(d) : 0;
    c_.settle();
    // Our own windows taking the focus (a dialog, the restore window) are no
    // other application's, nor are the window manager's own (it names them
    // for a moment while it iconifies or maps a window).
    if (!w || !x11::isManagedClient(d, w) || x11::windowOfThisProcess(d, w)) return;
    ForegroundHandler h = foregroundHandler_;  // the handler may replace itself
    h(w);
}

void X11Windows::setForegroundChangeHandler(ForegroundHandler handler) {
    foregroundHandler_ = std::move(handler);
    c_.open();
}

bool X11Windows::setNoActivate(NativeWindow w, bool on) {
    GtkWindow* win = gtkWindowOf(w);
    if (!win) return false;
    gtk_window_set_accept_focus(win, on ? FALSE : TRUE);
    gtk_window_set_focus_on_map(win, on ? FALSE : TRUE);
    gtk_window_set_skip_taskbar_hint(win, on ? TRUE : FALSE);
    gtk_window_set_skip_pager_hint(win, on ? TRUE : FALSE);
    return true;
}

bool X11Windows::setAlpha(NativeWindow w, int alpha) {
    GtkWindow* win = gtkWindowOf(w);
    if (!win) return false;
    gtk_widget_set_opacity(GTK_WIDGET(win), alpha / 255.0);
    // GTK keeps the value of a window that is not on the screen yet but
    // does not pass it on when the window appears, and skips a second call
    // with the same value: a shown window gets it directly.
    if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(win))) gdk_window_set_opacity(gdk, alpha / 255.0);
    return true;
}

bool X11Windows::moveWindow(NativeWindow w, int x, int y) {
    GtkWindow* win = gtkWindowOf(w);
    if (!win) return false;
    gtk_window_move(win, x, y);
    return true;
}

bool X11Windows::windowOrigin(NativeWindow w, int& x, int& y) {
    GtkWindow* win = gtkWindowOf(w);
    GdkWindow* gdk = win ? gtk_widget_get_window(GTK_WIDGET(win)) : nullptr;
    if (!gdk || !gtk_widget_get_visible(GTK_WIDGET(win))) return false;
    // Asks the X server: the frame's root position where a window manager
    // decorates the window, the window's own otherwise.
    GdkRectangle frame;
    gdk_window_get_frame_extents(gdk, &frame);
    x = frame.x;
    y = frame.y;
    return true;
}

bool X11Windows::setAccessibleName(NativeWindow control, const std::string& name) {
    if (!control || !GTK_IS_WIDGET(control)) return false;
    AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(control));
    if (!accessible) return false;
    atk_object_set_name(accessible, name.c_str());
    // A multi-line text field is a scrolled window around the text view:
    // the view is what a screen reader reads.
    if (GTK_IS_SCROLLED_WINDOW(control)) {
        GtkWidget* inner = gtk_bin_get_child(GTK_BIN(control));
        if (inner && (accessible = gtk_widget_get_accessible(inner)))
            atk_object_set_name(accessible, name.c_str());
    }
    return true;
}

bool X11Windows::showAllTabs(NativeWindow notebook) {
    if (!notebook || !GTK_IS_NOTEBOOK(notebook)) return false;
    gtk_notebook_set_scrollable(GTK_NOTEBOOK(notebook), FALSE);
    return true;
}

int X11Windows::minimumWidth(NativeWindow control) {
    if (!control || !GTK_IS_WIDGET(control)) return 0;
    gint minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(GTK_WIDGET(control), &minimum, &natural);
    return minimum;
}

bool X11Windows::keysReachApplication(NativeWindow keyboard) {
    Display* d = c_.display();
    if (!d) return true;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    c_.settle();
    if (focus == None || focus == PointerRoot) return false;
    for (int i = 0; i < ScreenCount(d); ++i)
        if (focus == RootWindow(d, i)) return false;
    return !withinTopLevel(keyboard, focus);
}

bool X11Windows::setTopmost(NativeWindow w, bool on) {
    GtkWindow* win = gtkWindowOf(w);
    if (!win) return false;
    gtk_window_set_keep_above(win, on ? TRUE : FALSE);
    return true;
}

Rect X11Windows::workArea() {
    if (wxDisplay::GetCount() == 0) return Rect{};
    wxRect r = wxDisplay(0u).GetClientArea();
    return Rect{r.x, r.y, r.width, r.height};
}

std::vector<Rect> X11Windows::displays() {
    std::vector<Rect> v;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        wxRect r = wxDisplay(i).GetGeometry();
        v.push_back(Rect{r.x, r.y, r.width, r.height});
    }
    return v;
}

Rect X11Windows::primaryScreen() {
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        wxDisplay d(i);
        if (d.IsPrimary()) {
            wxRect r = d.GetGeometry();
            return Rect{r.x, r.y, r.width, r.height};
        }
    }
    return displays().empty() ? Rect{} : displays().front();
}

int X11Windows::screenDpi() {
    if (wxDisplay::GetCount() == 0) return 96;
    return wxDisplay(0u).GetPPI().x > 0 ? wxDisplay(0u).GetPPI().x : 96;
}

void X11Windows::setDisplayChangeHandler(DisplayChangeHandler handler) {
    displayHandler_ = std::move(handler);
    if (!displayHandler_) {
        // Disconnected from the screen it was connected to; GDK is not asked
        // again (the display may be closed by now).
        if (watchedScreen_) {
            g_signal_handler_disconnect(watchedScreen_, monitorsSignal_);
            g_signal_handler_disconnect(watchedScreen_, sizeSignal_);
            g_object_unref(watchedScreen_);
        }
        watchedScreen_ = nullptr;
        monitorsSignal_ = sizeSignal_ = 0;
        if (displayIdle_) g_source_remove(displayIdle_);
        displayIdle_ = 0;
        return;
    }
    if (watchedScreen_) return;
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen) return;
    watchedScreen_ = g_object_ref(screen);
    monitorsSignal_ = g_signal_connect(screen, "monitors-changed", G_CALLBACK(screenChanged), this);
    sizeSignal_ = g_signal_connect(screen, "size-changed", G_CALLBACK(screenChanged), this);
}

void X11Windows::screenChanged(void*, void* self) {
    auto* w = static_cast<X11Windows*>(self);
    // A short wait lets the window manager publish the new work area first.
    if (!w->displayIdle_) w->displayIdle_ = g_timeout_add(300, GSourceFunc(deliverDisplayChange), w);
}

int X11Windows::deliverDisplayChange(void* self) {
    auto* w = static_cast<X11Windows*>(self);
    w->displayIdle_ = 0;
    // The toolkit keeps what it learnt about the screens; it asks again.
    wxDisplay::InvalidateCache();
    if (w->displayHandler_) {
        DisplayChangeHandler h = w->displayHandler_;  // the handler may replace itself
        h();
    }
    return G_SOURCE_REMOVE;
}

WindowId X11Windows::foregroundWindow() {
    Display* d = c_.display();
    WindowId w = d ? x11::activeWindow(d) : 0;
    c_.settle();
    return w;
}

bool X11Windows::activate(WindowId w) {
    Display* d = c_.display();
    bool ok = d && x11::activateWindow(d, w);
    c_.settle();
    return ok;
}

WindowId X11Windows::findWindowByTitle(const std::string& title) {
    Display* d = c_.display();
    WindowId w = d ? x11::findWindowByTitle(d, title) : 0;
    c_.settle();
    return w;
}

bool X11Windows::sendCopyCommand(const std::string& title, const std::string& text) {
    Display* d = c_.display();
    return d && x11::sendCopyCommand(d, title, text);
}

bool X11Windows::setCopyCommandHandler(NativeWindow w, CopyCommandHandler handler) {
    if (!w) return false;
    GdkDisplay* gd = gdk_display_get_default();
    if (!gd || !GDK_IS_X11_DISPLAY(gd)) return false;
    GtkWidget* top = gtk_widget_get_toplevel(static_cast<GtkWidget*>(w));
    if (!top) return false;
    auto it = receivers_.find(top);
    if (it != receivers_.end() && !it->second->top) {
        receivers_.erase(it);  // left over from a destroyed widget at this address
        it = receivers_.end();
    }
    if (!handler) {
        if (it != receivers_.end()) {
            disconnectReceiver(it->second.get());
            receivers_.erase(it);
        }
        return true;
    }
    if (it != receivers_.end()) {
        it->second->handler = std::move(handler);
        return true;
    }
    auto r = std::make_unique<CopyReceiver>();
    r->handler = std::move(handler);
    r->top = top;
    CopyReceiver* raw = r.get();
    receivers_[top] = std::move(r);
    raw->realizeId = g_signal_connect_after(
        top, "realize",
        G_CALLBACK(+[](GtkWidget*, gpointer p) { attachReceiver(static_cast<CopyReceiver*>(p)); }), raw);
    raw->unrealizeId = g_signal_connect(
        top, "unrealize",
        G_CALLBACK(+[](GtkWidget*, gpointer p) { detachReceiver(static_cast<CopyReceiver*>(p)); }), raw);
    raw->destroyId = g_signal_connect(
        top, "destroy",
        G_CALLBACK(+[](GtkWidget*, gpointer p) { disconnectReceiver(static_cast<CopyReceiver*>(p)); }), raw);
    if (gtk_widget_get_realized(top)) attachReceiver(raw);
    return true;
}

}  // namespace x11
}  // namespace platform
}  // namespace klavo
