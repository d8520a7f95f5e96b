/*
 * Plays system window events: setForeground and changeDisplays update the fields, then run the
 * registered handlers. Copy commands sent by title are recorded, and deliverCopyCommand passes
 * text to the handler registered for a native window.
 */
#include "platform/fake/fake_windows.h"

namespace klavo {
namespace platform {

void FakeWindows::setForeground(WindowId w) {
    // Setting the same window again changes nothing and runs no handler.
    if (w == foreground) return;
    foreground = w;
    // The foreground still moves to this process's own windows, but the handler stays silent for
    // them.
    if (foregroundChanged && !ownWindows.count(w)) foregroundChanged(w);
}

void FakeWindows::changeDisplays(std::vector<Rect> newScreens, Rect newWork) {
    screens = std::move(newScreens);
    work = newWork;
    if (displayChanged) {
        DisplayChangeHandler h = displayChanged;  // the handler may replace itself
        h();
    }
}

WindowId FakeWindows::findWindowByTitle(const std::string& title) {
    // Any known title answers the fixed id 42; an unknown one answers 0.
    return windowTitles.count(title) ? 42 : 0;
}

bool FakeWindows::sendCopyCommand(const std::string& title, const std::string& text) {
    copyCommands.emplace_back(title, text);
    // The command is recorded even when no window has that title.
    return windowTitles.count(title) != 0;
}

bool FakeWindows::setCopyCommandHandler(NativeWindow w, CopyCommandHandler handler) {
    if (!w) return false;
    if (handler)
        copyHandlers[w] = std::move(handler);
    else
        copyHandlers.erase(w);
    return true;
}

bool FakeWindows::deliverCopyCommand(NativeWindow w, const std::string& text) {
    auto it = copyHandlers.find(w);
    if (it == copyHandlers.end()) return false;
    // A copy keeps the handler alive if it unregisters itself while running.
    CopyCommandHandler h = it->second;
    h(text);
    return true;
}

}  // namespace platform
}  // namespace klavo
