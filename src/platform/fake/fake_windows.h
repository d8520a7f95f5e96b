// Recording windows: window operations are recorded per window; screens and
// the foreground window answer from fields that tests set.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows.h"

namespace klavo {
namespace platform {

class FakeWindows : public Windows {
public:
    // ---- what tests set ---------------------------------------------------
    Rect work{0, 0, 1024, 738};
    std::vector<Rect> screens{{0, 0, 1024, 768}};
    int dpi = 96;
    WindowId foreground = 1;
    std::set<std::string> windowTitles;
    // What keysReachApplication() answers.
    bool applicationHasFocus = true;

    // ---- what tests read ----------------------------------------------------
    std::map<NativeWindow, bool> noActivate, topmost;
    std::map<NativeWindow, std::string> accessibleNames;
    std::set<NativeWindow> allTabsShown;
    std::map<NativeWindow, int> alpha;
    std::vector<WindowId> activated;
    std::vector<std::pair<std::string, std::string>> copyCommands;
    std::map<NativeWindow, CopyCommandHandler> copyHandlers;
    // The keyboard windows keysReachApplication() was asked about, in order.
    std::vector<NativeWindow> focusQueries;

    // Delivers a copy command to the handler registered for w, as a sender
    // would; false when none is registered.
    bool deliverCopyCommand(NativeWindow w, const std::string& text);

    bool setNoActivate(NativeWindow w, bool on) override {
        noActivate[w] = on;
        return true;
    }
    bool setAlpha(NativeWindow w, int a) override {
        alpha[w] = a;
        return true;
    }
    bool setTopmost(NativeWindow w, bool on) override {
        topmost[w] = on;
        return true;
    }
    bool showAllTabs(NativeWindow notebook) override {
        allTabsShown.insert(notebook);
        return true;
    }
    bool setAccessibleName(NativeWindow control, const std::string& name) override {
        accessibleNames[control] = name;
        return true;
    }
    bool keysReachApplication(NativeWindow keyboard) override {
        focusQueries.push_back(keyboard);
        return applicationHasFocus;
    }
    Rect workArea() override { return work; }
    std::vector<Rect> displays() override { return screens; }
    Rect primaryScreen() override { return screens.empty() ? Rect{0, 0, 1024, 768} : screens.front(); }
    int screenDpi() override { return dpi; }
    void setDisplayChangeHandler(DisplayChangeHandler handler) override {
        displayChanged = std::move(handler);
    }
    DisplayChangeHandler displayChanged;
    // Replaces the screens and the work area as the system would and runs
    // the display-change handler.
    void changeDisplays(std::vector<Rect> newScreens, Rect newWork);
    WindowId foregroundWindow() override { return foreground; }
    void setForegroundChangeHandler(ForegroundHandler handler) override {
        foregroundChanged = std::move(handler);
    }
    ForegroundHandler foregroundChanged;
    // Makes w the foreground window as the system would, and runs the
    // foreground handler when it changed to a window not in ownWindows.
    void setForeground(WindowId w);
    std::set<WindowId> ownWindows;  // windows of this process
    bool activate(WindowId w) override {
        activated.push_back(w);
        foreground = w;
        return true;
    }
    WindowId findWindowByTitle(const std::string& title) override;
    bool sendCopyCommand(const std::string& title, const std::string& text) override;
    bool setCopyCommandHandler(NativeWindow w, CopyCommandHandler handler) override;
};

}  // namespace platform
}  // namespace klavo
