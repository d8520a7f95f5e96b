// Windows of the X11 backend: our own windows through GTK, the screens
// through the toolkit, and other applications' windows through the window
// manager's properties on the main connection.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/windows.h"
#include "platform/x11/x11_connection.h"

typedef struct _GtkWidget GtkWidget;

namespace klavo {
namespace platform {
namespace x11 {

struct CopyReceiver;

class X11Windows : public Windows, private Connection::Listener {
public:
    explicit X11Windows(Connection& c);
    ~X11Windows() override;

    bool setNoActivate(NativeWindow w, bool on) override;
    bool setAlpha(NativeWindow w, int alpha) override;
    bool setTopmost(NativeWindow w, bool on) override;
    bool moveWindow(NativeWindow w, int x, int y) override;
    bool windowOrigin(NativeWindow w, int& x, int& y) override;
    bool setAccessibleName(NativeWindow control, const std::string& name) override;
    bool showAllTabs(NativeWindow notebook) override;
    int minimumWidth(NativeWindow control) override;
    bool keysReachApplication(NativeWindow keyboard) override;
    Rect workArea() override;
    std::vector<Rect> displays() override;
    Rect primaryScreen() override;
    int screenDpi() override;
    void setDisplayChangeHandler(DisplayChangeHandler handler) override;
    WindowId foregroundWindow() override;
    void setForegroundChangeHandler(ForegroundHandler handler) override;
    bool activate(WindowId w) override;
    WindowId findWindowByTitle(const std::string& title) override;
    bool sendCopyCommand(const std::string& title, const std::string& text) override;
    bool setCopyCommandHandler(NativeWindow w, CopyCommandHandler handler) override;

private:
    void changed(const Changes& c) override;

    Connection& c_;
    ForegroundHandler foregroundHandler_;
    // The screen's signals come in pairs (size and monitors) and repeat
    // while a change settles: they are gathered into one call a moment later.
    DisplayChangeHandler displayHandler_;
    void* watchedScreen_ = nullptr;  // the GdkScreen, referenced while watched
    unsigned long monitorsSignal_ = 0, sizeSignal_ = 0;
    unsigned displayIdle_ = 0;
    static void screenChanged(void* screen, void* self);
    static int deliverDisplayChange(void* self);
    std::map<GtkWidget*, std::unique_ptr<CopyReceiver>> receivers_;
};

}  // namespace x11
}  // namespace platform
}  // namespace klavo
