#include "platform/x11/x11_platform.h"

#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <thread>

#include <wx/display.h>

#include "platform/open_target.h"
#include "platform/x11/posix_local_server.h"
#include "platform/x11/x11_key_guard.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_sound.h"
#include "platform/x11/x11_system.h"
#include "platform/x11/x11_windows.h"

namespace klavo {
namespace platform {

namespace {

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

class X11SystemInfo : public SystemInfo {
public:
    std::string userName() override { return sys::userName(); }
    std::string programPath() override { return sys::programPath(); }
    std::string userDataDir(const std::string& appName) override { return sys::userDataDir(appName); }
    std::string commonDataDir() override { return "/var/lib"; }
    std::string commonConfigDir() override { return "/etc/xdg"; }
    std::string displayName() override {
        const char* d = std::getenv("DISPLAY");
        return d ? d : "";
    }
    OsVersion osVersion() override { return sys::osVersion(); }
    std::string osDescription() override { return sys::osDescription(); }
    double freeMemoryBytes() override { return sys::freeMemoryBytes(); }

    bool readSystemValue(const std::string&, std::string&) override { return false; }
    bool writeSystemValue(const std::string&, const std::string&) override { return false; }
};

class X11Processes : public Processes {
public:
    std::vector<std::string> processNames() override { return sys::processNames(); }
    bool startProcess(const std::string& path, const std::vector<std::string>& args) override {
        return sys::startProcess(path, args);
    }
    // The target is one argument of xdg-open, never shell text; targets it
    // could read as an option or that carry control characters are refused.
    bool openUrl(const std::string& url) override {
        return isSafeOpenTarget(url) && sys::startProcess("/usr/bin/xdg-open", {url});
    }
    bool openFolder(const std::string& path) override {
        return isSafeOpenTarget(path) && sys::startProcess("/usr/bin/xdg-open", {path});
    }
    bool sendMail(const std::string&, const std::string&, const std::string&,
                  const std::vector<std::string>&) override {
        return false;
    }
    bool verifySignature(const std::string&, const std::string&) override { return false; }
};

class X11Sound : public Sound {
public:
    bool playSoundFile(const std::string& path) override { return sound::playFile(path); }
    bool playSoundData(const std::vector<std::uint8_t>& wav) override { return sound::playData(wav); }
};

class X11LocalIpc : public LocalIpc {
public:
    std::unique_ptr<InstanceLock> createInstanceLock(const std::string& name) override {
        return std::make_unique<sys::FileInstanceLock>(name);
    }
    std::unique_ptr<LocalServer> createLocalServer(const std::string& name,
                                                   LocalServer::Handler handler) override {
        return sys::createPosixLocalServer(name, std::move(handler));
    }
    std::string localServiceProblem() override { return sys::localServiceProblem(); }
};

class X11KeyInjection : public KeyInjection {
public:
    explicit X11KeyInjection(x11::Keyboard& kb) : kb_(kb) {}
    bool sendKey(int vk, int scan, bool up, unsigned flags) override {
        return kb_.sendKey(vk, scan, up, flags);
    }
    bool typeUnmappedChar(char32_t ch) override { return kb_.typeUnmappedChar(ch); }
    bool asyncKeyDown(int vk) override { return kb_.asyncKeyDown(vk); }
    RepeatSettings repeatSettings() override { return kb_.repeatSettings(); }
    void sleepMs(int ms) override {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    bool installEmergencyRelease() override { return kb_.installEmergencyRelease(); }
    int releaseStrayKeys() override {
        const char* name = std::getenv("DISPLAY");
        return name && *name ? x11::releaseKeysHeldByXTest(name) : -1;
    }
    bool startKeyGuard() override { return x11::startKeyGuard(sys::programPath()); }

private:
    x11::Keyboard& kb_;
};

class X11Keymap : public Keymap {
public:
    explicit X11Keymap(x11::Keyboard& kb) : kb_(kb) {}
    KeyScan charToKey(char16_t ch) override { return kb_.charToKey(ch); }
    KeyText keyToText(int vk, int scan, const KeyState& state) override {
        return kb_.keyToText(vk, scan, state);
    }
    int scanToVk(int scan) override { return kb_.scanToVk(scan); }
    int vkToScan(int vk) override { return kb_.vkToScan(vk); }
    bool isDeadKey(int vk, int shiftState) override { return kb_.isDeadKey(vk, shiftState); }
    bool rightAltIsAltGr() override { return kb_.rightAltIsAltGr(); }
    void clearDeadKeyState() override { kb_.clearDeadKeyState(); }
    bool keyToggled(int vk) override { return kb_.keyToggled(vk); }

    std::uint32_t currentLayoutId() override { return kb_.currentLayoutId(); }
    std::string currentLayoutName() override { return kb_.currentLayoutName(); }
    void setLayoutChangeHandler(std::function<void()> handler) override {
        kb_.setLayoutChangeHandler(std::move(handler));
    }

private:
    x11::Keyboard& kb_;
};

class X11InputObserver : public InputObserver {
public:
    explicit X11InputObserver(x11::Keyboard& kb) : kb_(kb) {}
    KeyboardObserver& keyboardObserver() override { return kb_.observer(); }
    bool setPointerFilter(bool on) override {
        // X11 never moves the focus to a window that refuses it, so no filter
        // is needed; the state is kept for callers that ask.
        pointerFilter_ = on;
        return true;
    }
    bool pointerFilterOn() override { return pointerFilter_; }

private:
    x11::Keyboard& kb_;
    bool pointerFilter_ = false;
};

class X11Windows : public Windows {
public:
    explicit X11Windows(x11::Keyboard& kb) : kb_(kb) {}
    ~X11Windows() override {
        for (auto& kv : receivers_) disconnectReceiver(kv.second.get());
    }
    bool setNoActivate(NativeWindow w, bool on) override {
        GtkWindow* win = gtkWindowOf(w);
        if (!win) return false;
        gtk_window_set_accept_focus(win, on ? FALSE : TRUE);
        gtk_window_set_focus_on_map(win, on ? FALSE : TRUE);
        gtk_window_set_skip_taskbar_hint(win, on ? TRUE : FALSE);
        gtk_window_set_skip_pager_hint(win, on ? TRUE : FALSE);
        return true;
    }
    bool setAlpha(NativeWindow w, int alpha) override {
        GtkWindow* win = gtkWindowOf(w);
        if (!win) return false;
        gtk_widget_set_opacity(GTK_WIDGET(win), alpha / 255.0);
        return true;
    }
    bool moveWindow(NativeWindow w, int x, int y) override {
        GtkWindow* win = gtkWindowOf(w);
        if (!win) return false;
        gtk_window_move(win, x, y);
        return true;
    }
    bool setTopmost(NativeWindow w, bool on) override {
        GtkWindow* win = gtkWindowOf(w);
        if (!win) return false;
        gtk_window_set_keep_above(win, on ? TRUE : FALSE);
        return true;
    }
    Rect workArea() override {
        if (wxDisplay::GetCount() == 0) return Rect{};
        wxRect r = wxDisplay(0u).GetClientArea();
        return Rect{r.x, r.y, r.width, r.height};
    }
    std::vector<Rect> displays() override {
        std::vector<Rect> v;
        for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
            wxRect r = wxDisplay(i).GetGeometry();
            v.push_back(Rect{r.x, r.y, r.width, r.height});
        }
        return v;
    }
    Rect primaryScreen() override {
        for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
            wxDisplay d(i);
            if (d.IsPrimary()) {
                wxRect r = d.GetGeometry();
                return Rect{r.x, r.y, r.width, r.height};
            }
        }
        return displays().empty() ? Rect{} : displays().front();
    }
    int screenDpi() override {
        if (wxDisplay::GetCount() == 0) return 96;
        return wxDisplay(0u).GetPPI().x > 0 ? wxDisplay(0u).GetPPI().x : 96;
    }
    WindowId foregroundWindow() override {
        Display* d = kb_.display();
        WindowId w = d ? x11::activeWindow(d) : 0;
        kb_.settle();
        return w;
    }
    bool activate(WindowId w) override {
        Display* d = kb_.display();
        bool ok = d && x11::activateWindow(d, w);
        kb_.settle();
        return ok;
    }
    WindowId findWindowByTitle(const std::string& title) override {
        Display* d = kb_.display();
        WindowId w = d ? x11::findWindowByTitle(d, title) : 0;
        kb_.settle();
        return w;
    }
    bool sendCopyCommand(const std::string& title, const std::string& text) override {
        Display* d = kb_.display();
        return d && x11::sendCopyCommand(d, title, text);
    }
    bool setCopyCommandHandler(NativeWindow w, CopyCommandHandler handler) override {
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
        raw->destroyId = g_signal_connect(top, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer p) {
                                              disconnectReceiver(static_cast<CopyReceiver*>(p));
                                          }),
                                          raw);
        if (gtk_widget_get_realized(top)) attachReceiver(raw);
        return true;
    }

private:
    x11::Keyboard& kb_;
    std::map<GtkWidget*, std::unique_ptr<CopyReceiver>> receivers_;
};

class X11Platform : public Platform {
public:
    X11Platform() : keys_(kb_), keymap_(kb_), input_(kb_), windows_(kb_) {
        Roles roles;
        roles.keys = &keys_;
        roles.keymap = &keymap_;
        roles.input = &input_;
        roles.windows = &windows_;
        roles.system = &system_;
        roles.ipc = &ipc_;
        roles.sound = &sound_;
        roles.processes = &processes_;
        setRoles(roles);
    }

    void pumpEvents() override { kb_.pump(); }

private:
    // The roles use the keyboard's connections: declared after it, they go
    // before it.
    x11::Keyboard kb_;
    X11KeyInjection keys_;
    X11Keymap keymap_;
    X11InputObserver input_;
    X11Windows windows_;
    X11SystemInfo system_;
    X11LocalIpc ipc_;
    X11Sound sound_;
    X11Processes processes_;
};

}  // namespace

std::unique_ptr<Platform> createX11Platform() { return std::make_unique<X11Platform>(); }

}  // namespace platform
}  // namespace klavo
