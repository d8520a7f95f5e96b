#include "platform/x11/x11_platform.h"

#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include <wx/display.h>

#include "platform/x11/x11_system.h"

namespace klavo {
namespace platform {

namespace {

// Keyboard observer placeholder until the XInput2 observer exists: it
// reports that it is not running and swallows nothing.
class InactiveObserver : public KeyboardObserver {
public:
    bool start(Callback) override { return false; }
    void stop() override {}
    bool running() const override { return false; }
    bool setSwallowedKeys(const std::vector<int>&) override { return false; }
    bool isKeyDown(int) const override { return false; }
};

GtkWindow* gtkWindowOf(NativeWindow w) {
    if (!w) return nullptr;
    GtkWidget* widget = static_cast<GtkWidget*>(w);
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

class X11Platform : public Platform {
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
    std::vector<std::string> processNames() override { return sys::processNames(); }
    bool startProcess(const std::string& path, const std::vector<std::string>& args) override {
        return sys::startProcess(path, args);
    }
    std::unique_ptr<InstanceLock> createInstanceLock(const std::string& name) override {
        return std::make_unique<sys::FileInstanceLock>(name);
    }

    bool openUrl(const std::string& url) override { return sys::startProcess("/usr/bin/xdg-open", {url}); }
    bool openFolder(const std::string& path) override { return sys::startProcess("/usr/bin/xdg-open", {path}); }
    bool sendMail(const std::string&, const std::string&, const std::string&,
                  const std::vector<std::string>&) override { return false; }
    bool playSoundFile(const std::string&) override { return false; }
    bool playSoundData(const std::vector<std::uint8_t>&) override { return false; }
    bool verifySignature(const std::string&, const std::string&) override { return false; }

    bool readSystemValue(const std::string&, std::string&) override { return false; }
    bool writeSystemValue(const std::string&, const std::string&) override { return false; }

    bool sendKey(int, int, bool, unsigned) override { return false; }
    KeyScan charToKey(char16_t) override { return -1; }
    KeyText keyToText(int, int, const KeyState&) override { return KeyText{}; }
    int scanToVk(int) override { return 0; }
    int vkToScan(int) override { return 0; }
    bool isDeadKey(int, int) override { return false; }
    bool typeUnmappedChar(char32_t) override { return false; }
    bool asyncKeyDown(int) override { return false; }
    bool keyToggled(int) override { return false; }
    RepeatSettings repeatSettings() override { return RepeatSettings{}; }
    void sleepMs(int ms) override {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

    std::uint32_t currentLayoutId() override { return 0; }
    std::string currentLayoutName() override { return std::string(); }
    void setLayoutChangeHandler(std::function<void()>) override {}

    KeyboardObserver& keyboardObserver() override { return observer_; }
    bool setPointerFilter(bool on) override {
        // X11 never moves the focus to a window that refuses it, so no filter
        // is needed; the state is kept for callers that ask.
        pointerFilter_ = on;
        return true;
    }
    bool pointerFilterOn() override { return pointerFilter_; }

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
    WindowId foregroundWindow() override { return 0; }
    bool activate(WindowId) override { return false; }
    WindowId findWindowByTitle(const std::string&) override { return 0; }
    bool sendCopyCommand(const std::string&, const std::string&) override { return false; }

private:
    InactiveObserver observer_;
    bool pointerFilter_ = false;
};

}  // namespace

std::unique_ptr<Platform> createX11Platform() { return std::make_unique<X11Platform>(); }

}  // namespace platform
}  // namespace klavo
