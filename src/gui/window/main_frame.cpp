/*
 * Hosts the on-screen keyboard in a borderless, always-on-top frame without a taskbar button. The
 * constructor creates a RunningKeyboard session, passing the frame as several of its hosts, and
 * keeps pointers into its key-press, board, words and access parts for the event handlers. Mouse
 * events become key references for the access part, while platform callbacks (lock state, layout,
 * foreground window, display change, key guard) and the global keyboard observer feed back into
 * the board. Painting goes through a back buffer, and a freeze count holds back painting and
 * pointer input while the keyboard is rebuilt. Placement, dragging and edge resizing all end in
 * placeAt, and the settings windows are made only on first request.
 */
#include "gui/window/main_frame.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cmath>

#include "core/access/access_modes.h"
#include "core/app/app_state.h"
#include "core/app/debug_log.h"
#include "core/app/screen_rules.h"
#include "core/config/sv_manager.h"
#include "core/input/keyboard_words.h"
#include "core/keyboard/mirelboard.h"
#include "core/session/running_keyboard.h"
#include "core/text/text_manager.h"
#include "gui/app/app_icons.h"
#include "gui/app/mirel_app.h"
#include "gui/app/startup_stages.h"
#include "gui/services/update_ui.h"
#include "gui/tray/my_taskbar_icon.h"
#include "gui/ui/messages/dictionary_messages.h"
#include "gui/ui/messages/notice.h"
#include "gui/ui/settings/settings_frame.h"
#include "gui/window/wx_access_clock.h"

// Frame-private events: requestRelayout queues a relayout, and onObservedKey queues select or
// advance when a switch key is released, so the work runs from the event loop rather than inside
// the caller.
wxDEFINE_EVENT(EVT_KLAVO_RELAYOUT, wxCommandEvent);
wxDEFINE_EVENT(EVT_KLAVO_SCAN_SELECT, wxCommandEvent);
wxDEFINE_EVENT(EVT_KLAVO_SCAN_ADVANCE, wxCommandEvent);

namespace {
// Stays above other windows, has no border or taskbar entry, and clips children so painting the
// keys does not draw over child windows.
constexpr long kFrameStyle =
    wxSTAY_ON_TOP | wxCLOSE_BOX | wxMINIMIZE_BOX | wxCLIP_CHILDREN | wxFRAME_NO_TASKBAR | wxBORDER_NONE;

// False while no settings manager exists, so before it is made the window is always kept on the
// virtual screen.
bool allowOffscreen() { return svManager() && svManager()->getBool(SV_ALLOW_WINDOW_OFFSCREEN); }
// A panel that holds a copy of the tray menu gets it again when what the
// menu shows (the profile, whether the keyboard is on the screen) may have
// changed; the menu is compared first, so this is cheap.
void refreshTrayMenu() {
    if (MyTaskBarIcon* tray = startup::trayIcon()) tray->refreshMenu();
}

}  // namespace

// Relies on the session constructor calling setClientSize when the keyboard sizes itself;
// clientSized_ then stops the size argument from overriding it.
mainFrame::mainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size)
    // The frame starts without a size of its own: wxGTK shows a frame without
    // a resize border as 1x1 when it got a size at creation and then a client
    // size of the same value.  The keyboard sizes the window below.
    : wxFrame(parent, id, title, pos, wxDefaultSize, kFrameStyle, "frame") {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetIcons(appIcons());
    Bind(wxEVT_CLOSE_WINDOW, &mainFrame::onClose, this);
    Bind(wxEVT_ERASE_BACKGROUND, &mainFrame::onEraseBackground, this);
    Bind(wxEVT_PAINT, &mainFrame::onPaint, this);
    Bind(EVT_KLAVO_RELAYOUT, &mainFrame::onRelayout, this);
    Bind(wxEVT_ICONIZE, &mainFrame::onIconize, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &mainFrame::onSysColourChanged, this);
    Bind(wxEVT_SHOW, &mainFrame::onShow, this);
    Bind(wxEVT_MOVE, &mainFrame::onGeometryChanged, this);
    Bind(wxEVT_SIZE, &mainFrame::onGeometryChanged, this);
    Bind(wxEVT_LEFT_DOWN, &mainFrame::onLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &mainFrame::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &mainFrame::onLeftUp, this);
    Bind(wxEVT_RIGHT_DOWN, &mainFrame::onRightDown, this);
    Bind(wxEVT_RIGHT_DCLICK, &mainFrame::onRightDown, this);
    Bind(wxEVT_RIGHT_UP, &mainFrame::onRightUp, this);
    Bind(wxEVT_ENTER_WINDOW, &mainFrame::onEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &mainFrame::onLeave, this);
    Bind(wxEVT_MOTION, &mainFrame::onMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &mainFrame::onCaptureLost, this);
    Bind(EVT_KLAVO_SCAN_SELECT, &mainFrame::onScanSelect, this);
    Bind(EVT_KLAVO_SCAN_ADVANCE, &mainFrame::onScanAdvance, this);
    clock_ = std::make_unique<WxAccessClock>();

    // The dictionary UI is made before the session because the session receives a pointer to it as
    // one of its hosts.
    dictionaryUi_ = std::make_unique<GuiDictionaryUi>(this);
    RunningKeyboardOptions options;
    options.logonScreen = appState().onLogonScreen;
    // Alt plus keypad digits means nothing to X11 applications.
    options.altCodeFallback = false;
    session_ = std::make_unique<RunningKeyboard>(
        RunningKeyboardHosts{*this, *this, *this, dictionaryUi_.get(), *this, *clock_}, options);
    // Raw pointers into the session's parts; they stay valid while session_ lives and are cleared
    // in the destructor before session_ is reset, which is what the null checks in the handlers
    // test.
    keyPress_ = &session_->keyPress();
    keyboard_ = &session_->board();
    words_ = &session_->words();
    access_ = &session_->access();
    keyPress_->setNoApplicationHandler([this]() { showNoApplicationNotice(); });
    // Only applied when the keyboard did not set a client size while the session was built and the
    // caller gave both width and height.
    if (!clientSized_ && size.IsFullySpecified()) SetSize(size);
    // Place from the active profile: locked to a screen position, or at the
    // stored position where one is stored.
    const KeyboardProfile& profile = keyboard_->profile();
    // A lock position of -1 means unlocked; each stored coordinate of -1 falls back to the frame's
    // current coordinate separately, e.g. posX 300 and posY -1 place at 300 and the current y.
    if (profile.lockPosition != -1) {
        moveToPosition(profile.lockPosition, false);
    } else {
        const wxPoint at = GetPosition();
        placeAt(profile.posX != -1 ? profile.posX : at.x, profile.posY != -1 ? profile.posY : at.y);
    }
    followSystem();
    startKeyboardObserver();
    // The background update check (never on the log-on screen, nor while
    // an update is being installed).
    if (appState().checkForUpdate && !appState().onLogonScreen && !appState().installingUpdate)
        updateChecker_ = std::make_unique<UpdateChecker>();
}

// Called lazily from settings() and settingsEx(); nothing is made on the log-on screen, so both
// getters can return null there and callers must check.
void mainFrame::createSettingsWindows() {
    if (settings_ || appState().onLogonScreen) return;
    ConfigStore* store = ConfigStore::current();
    wxConfigBase* config = store ? store->config() : nullptr;
    // Without a config store the stored-geometry helper gets a null config; 620 by 375 and 200 by
    // 200 are the sizes passed for the two windows.
    const StoredWindowGeometry main = storedSettingsGeometry(config, "/UI/settingsx", "/UI/settingsy",
                                                             "/UI/settingsw", "/UI/settingsh", 620, 375);
    settings_ = new settingsFrame(this, wxPoint(main.x, main.y), wxSize(main.width, main.height),
                                  appState().debugMode);
    const StoredWindowGeometry ex = storedSettingsGeometry(
        config, "/UI/settings_ex_x", "/UI/settings_ex_y", "/UI/settings_ex_w", "/UI/settings_ex_h", 200, 200);
    settingsEx_ = new settingsFrameEx(this, wxPoint(ex.x, ex.y), wxSize(ex.width, ex.height));
}

settingsFrame* mainFrame::settings() {
    createSettingsWindows();
    return settings_;
}

settingsFrameEx* mainFrame::settingsEx() {
    createSettingsWindows();
    return settingsEx_;
}

void mainFrame::toggleSettings() {
    if (settingsFrame* s = settings()) s->toggleSettings();
}

void mainFrame::showSettings() {
    if (settingsFrame* s = settings()) s->showWindow();
}

// Flags are passed through unchanged to the settings frame.
void mainFrame::refreshSettingsPages(int flags) {
    // Pages not made yet show the values of their time when they are.
    if (settings_) settings_->refreshPages(flags);
}

Mirelboard* mainFrame::keyboard() { return keyboard_; }

// Logs only when a debug log exists and is enabled; onPaint calls this whenever the key generation
// or the client size differs from the last logged one.
void mainFrame::logKeys() {
    DebugLog* log = debugLog();
    if (!log || !log->enabled() || !keyboard_) return;
    // One line per shown key, in client pixels: lets a person (or a test)
    // find a key on the screen.  A heading line starts each list.
    log->log(
        wxString::Format("mainFrame::keys generation=%llu", (unsigned long long)keyboard_->keyGeneration()));
    for (const auto& key : keyboard_->keys()) {
        // A key is listed only when it is visible itself and its layer bit is set in the mask of
        // visible layers.
        if (!key->visible || !(key->layerBit & keyboard_->layers().visible)) continue;
        const wxRect& r = key->rect;
        log->log(wxString::Format("mainFrame::key code=0x%X x=%d y=%d w=%d h=%d label=%s", key->code, r.x,
                                  r.y, r.width, r.height, key->label));
    }
}

// The update checker is dropped first, then the settings windows, then every platform callback is
// cleared so none can reach this frame while it is being destroyed.
mainFrame::~mainFrame() {
    updateChecker_.reset();
    // The pages act on the running keyboard: they go before it.
    delete settings_;
    settings_ = nullptr;
    delete settingsEx_;
    settingsEx_ = nullptr;
    klavo::platform::Platform& p = klavo::platform::get();
    p.keymap().setLockStateChangeHandler(nullptr);
    p.keymap().setLayoutChangeHandler(nullptr);
    p.windows().setForegroundChangeHandler(nullptr);
    p.windows().setDisplayChangeHandler(nullptr);
    p.keys().setKeyGuardHandler(nullptr);
    if (HasCapture()) ReleaseMouse();
    // The observer is stopped before the session is reset, because its callback uses keyPress_ and
    // keyboard_.
    klavo::platform::get().input().keyboardObserver().stop();
    // Written while the keyboard pointers are still set, before they are cleared below.
    writeNow();
    access_ = nullptr;
    keyboard_ = nullptr;
    keyPress_ = nullptr;
    words_ = nullptr;
    // Releases the modifiers, writes the keyboard's keys, closes the
    // dictionary and writes the macros.
    session_.reset();
}

// ---- WordsHost ------------------------------------------------------------------

void mainFrame::postAfterPress(std::function<void()> request) {
    // Runs the request from the event loop after the current handler returns, not inside the key
    // press that asked for it.
    CallAfter([request = std::move(request)]() { request(); });
}

void mainFrame::showNotice(const wxString& title, const wxString& text) {
    debugLine("notice: " + title + ": " + text);
    showTransientNotice(this, title, text, wxGetMousePosition());
}

void mainFrame::showNoApplicationNotice() {
    // At the key just pressed; near the keyboard's top edge when the pointer
    // is elsewhere (scanning).
    const wxRect frame = GetScreenRect();
    wxPoint at = wxGetMousePosition();
    // Example: a frame at x 200 with width 800 puts the notice at x 600 on the frame's top edge
    // when the pointer is outside the frame.
    if (!frame.Contains(at)) at = wxPoint(frame.x + frame.width / 2, frame.y);
    const wxString text = tr("KEYBOARD_NO_FOCUS");
    debugLine("mainFrame::showNoApplicationNotice: " + text);
    showTransientNotice(this, tr("APPNAME"), text, at, 8000);
}

// Only the no-activate state changes with the argument; the window is made topmost again in both
// cases.
void mainFrame::setNoActivate(bool on) {
    klavo::platform::get().windows().setNoActivate(GetHandle(), on);
    klavo::platform::get().windows().setTopmost(GetHandle(), true);
}

void mainFrame::onGeometryChanged(wxEvent& event) {
    // The toolkit forgets the position of a hidden window (the frame is
    // hidden before it is destroyed at the end), so the last position shown
    // is kept for writing the settings.
    if (IsShown() && !IsIconized()) shownRect_ = GetRect();
    refreshTrayMenu();
    event.Skip();
}

// While hidden the last shown rectangle is used, unless none was recorded yet.
wxRect mainFrame::currentRect() const { return IsShown() || shownRect_.IsEmpty() ? GetRect() : shownRect_; }

// Always returns true, also when nothing is written because there is no config, the window is
// minimised or its rectangle fails the screen check.
bool mainFrame::WriteConfig(wxConfigBase* config) {
    if (!config) return true;
    debugLine("Klavo mainFrame::WriteConfig");
    const wxRect r = currentRect();
    if (IsIconized() || !checkWindowInsideScreenRect({r.x, r.y, r.width, r.height}, appState().virtualScreen,
                                                     allowOffscreen())) {
        debugLine("Klavo mainFrame::WriteConfig: invalid window position");
        return true;
    }
    debugLine(wxString::Format("mainFrame::WriteConfig: x=%d, y=%d", r.x, r.y));
    debugLine(wxString::Format("mainFrame::WriteConfig: w=%d, h=%d", r.width, r.height));
    // Position is written only when both coordinates are at least -3999; width and height are
    // written regardless.
    if (r.x >= -3999 && r.y >= -3999) {
        config->Write("/UI/mainx", (long)r.x);
        config->Write("/UI/mainy", (long)r.y);
    }
    config->Write("/UI/mainw", (long)r.width);
    config->Write("/UI/mainh", (long)r.height);
    return true;
}

void mainFrame::onClose(wxCloseEvent& event) {
    // On the log-on screen nobody may close the keyboard (the close key, the
    // window manager, the remote "quit"): the greeter ends it with a signal,
    // which closes it by force.
    if (appState().onLogonScreen && event.CanVeto()) {
        debugLine("mainFrame::onClose: ignored on the log-on screen");
        event.Veto();
        return;
    }
    // Activation is allowed again before the loop ends.
    setNoActivate(false);
    // The application leaves its main loop now; the event is not skipped, so
    // the window stays until the toolkit destroys it during shutdown.
    if (wxTheApp) wxTheApp->ExitMainLoop();
}

// ---- placement -----------------------------------------------------------------

void mainFrame::moveToPosition(int code, bool animate) {
    const wxSize size = GetSize();
    // The target comes from the position code, the work area and the current window size.
    const klavo::platform::Rect target =
        positionForCode(code, klavo::platform::get().windows().workArea(), size.x, size.y);
    // The origin the window system reports, which can differ from the toolkit's position (see
    // setMoveMode).
    const wxPoint start = windowOrigin();
    const double distance = std::hypot(target.x - start.x, target.y - start.y);
    debugLine(wxString::Format("mainFrame::moveToPosition(%d): from %d, %d to %d, %d", code, start.x, start.y,
                               target.x, target.y));
    if (!animate) {
        placeAt(target.x, target.y);
        return;
    }
    // A move shorter than one pixel does nothing when animated; without animation the frame is
    // placed even then.
    if (distance < 1) return;
    // 750 pixels per second, at least 100 ms; no input is processed meanwhile.
    const long duration = std::max(100L, static_cast<long>(distance * 1000 / 750));
    const wxLongLong begin = wxGetLocalTimeMillis();
    for (;;) {
        const long elapsed = (wxGetLocalTimeMillis() - begin).ToLong();
        // Fraction of the path covered, capped at 1 so late steps never overshoot the target.
        const double f = std::min(1.0, double(elapsed) / duration);
        placeAt(start.x + int(f * (target.x - start.x)), start.y + int(f * (target.y - start.y)));
        if (elapsed > duration) break;
        // Only UI events are processed between steps, so the frame keeps repainting while other
        // input waits.
        wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_UI);
        wxMilliSleep(10);
    }
    // A last placement lands exactly on the target, since the truncating steps can stop a pixel
    // short.
    placeAt(target.x, target.y);
}

wxPoint mainFrame::windowOrigin() const {
    int x = 0, y = 0;
    // Falls back to the toolkit position when the window system gives no origin.
    if (klavo::platform::get().windows().windowOrigin(GetHandle(), x, y)) return wxPoint(x, y);
    return GetPosition();
}

void mainFrame::moveTo(int x, int y) {
    placeAt(x, y);
    // A move by coordinates unlocks the profile's screen position.
    if (keyboard_) keyboard_->profile().lockPosition = -1;
}

// Returns true only when the window was actually moved; unless force is set, nothing is checked
// while off-screen placement is allowed.
bool mainFrame::keepInsideVirtualScreen(bool force) {
    if (!force && allowOffscreen()) return false;
    const wxRect now(windowOrigin(), GetSize());
    klavo::platform::Rect r{now.x, now.y, now.width, now.height};
    if (!keepInsideArea(r, appState().virtualScreen)) return false;
    placeAt(r.x, r.y);
    return true;
}

// ---- KeyboardHost ------------------------------------------------------------------

wxSize mainFrame::clientSize() const { return GetClientSize(); }

// Marks the frame as sized by the keyboard so the constructor does not apply its own size
// afterwards.
void mainFrame::setClientSize(int width, int height) {
    debugLine(wxString::Format("mainFrame::setClientSize %d x %d (now %d x %d)", width, height,
                               GetClientSize().x, GetClientSize().y));
    clientSized_ = true;
    SetClientSize(width, height);
}

klavo::platform::Rect mainFrame::windowRect() const {
    const wxRect r = currentRect();
    return {r.x, r.y, r.width, r.height};
}

void mainFrame::moveWindow(int x, int y) { placeAt(x, y); }

wxSize mainFrame::screenSize() const {
    const int index = wxDisplay::GetFromWindow(this);
    // The display holding the window, or display 0 when the window is on none.
    const wxRect r = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetGeometry();
    return r.GetSize();
}

// Refreshes without erasing the background; onEraseBackground and the paint background style cover
// that.
void mainFrame::invalidateRect(const wxRect& rect) { RefreshRect(rect, false); }

void mainFrame::refreshAll() { Refresh(false); }

void mainFrame::requestRelayout() { wxQueueEvent(this, new wxCommandEvent(EVT_KLAVO_RELAYOUT)); }

void mainFrame::placeAt(int x, int y) {
    Move(x, y);
    // The toolkit skips a move to where it believes the window already is,
    // and after a resize under some window managers it believes the window
    // sits at 0, 0 until the next configure notice: the window system is
    // asked directly as well.
    klavo::platform::get().windows().moveWindow(GetHandle(), x, y);
}

void mainFrame::placeAt(const wxPoint& p) { placeAt(p.x, p.y); }

void mainFrame::placeAtLockPosition(int positionCode) { moveToPosition(positionCode, false); }

// Nested freezes count up; onPaint and the pointer handlers do nothing while the count is above
// zero.
void mainFrame::freeze() { ++freezeCount_; }

void mainFrame::thaw() {
    // Only the thaw that brings the count back to zero repaints; an unmatched thaw at zero does
    // nothing.
    if (freezeCount_ > 0 && --freezeCount_ == 0) Refresh(false);
}

void mainFrame::setBackgroundColour(const wxColour& colour) {
    background_ = colour;
    SetBackgroundColour(colour);
}

// The percent is kept so onShow can send it again once the window is on screen.
void mainFrame::applyTransparency(int percent) {
    transparency_ = percent;
    // Opacity from the percent: 0 or less is fully opaque at 255; 40 gives (100 - 40) * 255 / 100
    // = 153.
    klavo::platform::get().windows().setAlpha(GetHandle(), percent <= 0 ? 255 : (100 - percent) * 255 / 100);
}

void mainFrame::onShow(wxShowEvent& event) {
    event.Skip();
    // The profile's transparency is set while the keyboard is built, before
    // the window exists on the screen; the window system gets it now.
    if (event.IsShown() && transparency_ > 0) applyTransparency(transparency_);
    refreshTrayMenu();
}

void mainFrame::keyMetricsChanged() { Refresh(false); }

// Called while the keyboard may still be in construction, hence the deferral to the event loop.
void mainFrame::showProblem(const wxString& text) {
    debugLine("notice: " + text);
    // The keyboard may still be in the making: the message follows once the
    // window is up.
    CallAfter([this, text] { ::showNotice(this, text); });
}

// ---- events ------------------------------------------------------------------

void mainFrame::onRelayout(wxCommandEvent&) {
    // Does nothing once the keyboard pointer is cleared in the destructor.
    if (!keyboard_) return;
    // A minimised keyboard is restored before it is rebuilt.
    if (IsIconized()) Iconize(false);
    // The rebuild runs frozen so no paint or pointer event sees a half-built keyboard; thaw
    // repaints when the count returns to zero.
    freeze();
    session_->rebuild();
    thaw();
    // Every key is marked dirty so the next paint redraws the whole back buffer with the new keys.
    keyboard_->markAllDirty();
    Refresh(false);
    keyboard_->checkSize();
    const KeyboardProfile& profile = keyboard_->profile();
    if (profile.lockPosition == -1) {
        // Unlike the constructor, a stored position is used here only when both coordinates are
        // stored.
        if (profile.posX != -1 && profile.posY != -1) placeAt(profile.posX, profile.posY);
    } else {
        moveToPosition(profile.lockPosition, false);
    }
    // A switched profile is ticked in the panel's menu.
    refreshTrayMenu();
}

// Called once from the constructor; each handler set here is cleared again in the destructor.
void mainFrame::followSystem() {
    klavo::platform::Platform& p = klavo::platform::get();
    // The keys were labelled for the layout of now.
    lastLayout_ = p.keymap().currentLayoutId();
    // The foreground window is tracked so onIconize can hand focus back to it when the keyboard is
    // restored.
    lastForegroundWindow_ = p.windows().foregroundWindow();
    p.keymap().setLockStateChangeHandler([this] { onLockStateChanged(); });
    p.keymap().setLayoutChangeHandler([this] { onLayoutChanged(); });
    p.windows().setForegroundChangeHandler(
        [this](klavo::platform::WindowId w) { lastForegroundWindow_ = w; });
    p.windows().setDisplayChangeHandler([this] { onDisplayChanged(); });
    p.keys().setKeyGuardHandler([this](const klavo::platform::KeyGuardEvent& e) { onKeyGuardEvent(e); });
    // Called once directly so the caps-lock state is read at start, not only after its first
    // change.
    onLockStateChanged();
    // Password fields, once the window shows (the accessibility bus may
    // take a moment to answer).
    CallAfter([this] {
        if (words_) words_->followFocusedField();
    });
}

void mainFrame::onLockStateChanged() {
    if (keyboard_) keyboard_->pollCapsLock();
}

void mainFrame::onLayoutChanged() {
    if (!keyboard_) return;
    const std::uint32_t layout = klavo::platform::get().keymap().currentLayoutId();
    // Relabels only when the layout id really changed, so repeated notices for the same layout
    // cost nothing.
    if (layout != lastLayout_) {
        lastLayout_ = layout;
        keyboard_->relabelFromForegroundLayout(true);
    }
}

void mainFrame::onDisplayChanged() {
    if (!keyboard_) return;
    const wxSize screen = wxGetDisplaySize();
    // The virtual screen is updated first because the size check and the placement below both read
    // it.
    updateVirtualScreen(screen.GetWidth(), screen.GetHeight());
    keyboard_->checkSize();
    const wxRect now(windowOrigin(), GetSize());
    klavo::platform::Rect r{now.x, now.y, now.width, now.height};
    // The placement helper adjusts r in place and returns whether the window should move.
    const bool move = placeAfterDisplayChange(r, keyboard_->profile().lockPosition,
                                              klavo::platform::get().windows().workArea(),
                                              appState().virtualScreen, allowOffscreen());
    debugLine(wxString::Format("mainFrame::onDisplayChanged: (%d, %d) (%d, %d) -> (%d, %d)", now.x, now.y,
                               now.width, now.height, r.x, r.y));
    if (move) placeAt(r.x, r.y);
}

void mainFrame::onSysColourChanged(wxSysColourChangedEvent& event) {
    event.Skip();
    if (!keyboard_) return;
    // Selecting the active style again lets the keys pick up the new system colours.
    keyboard_->selectStyle(keyboard_->styles().activeIndex());
    Refresh(false);
}

void mainFrame::onIconize(wxIconizeEvent& event) {
    // While minimised the window may be activated; on restore it returns to no-activate so typing
    // goes back to the last foreground window.
    if (event.IsIconized()) {
        setNoActivate(false);
        // Without a panel icon the restore window is the one way back.
        if (appState().showMinimizeFrame || !startup::trayIconShown())
            if (wxFrame* restore = startup::restoreWindow()) restore->Show();
    } else {
        setNoActivate(true);
        if (lastForegroundWindow_) klavo::platform::get().windows().activate(lastForegroundWindow_);
        if (wxFrame* restore = startup::restoreWindowIfMade()) restore->Hide();
    }
    // The panel's menu offers a minimised keyboard back.
    refreshTrayMenu();
    event.Skip();
}

void mainFrame::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (IsShown() && !IsIconized()) shownRect_ = GetRect();
    // The shown rectangle is recorded before the freeze check, so it stays current even while
    // painting is held back.
    if (freezeCount_ > 0 || !keyboard_) return;
    const wxSize size = GetClientSize();
    // A zero or negative client size paints nothing.
    if (size.x <= 0 || size.y <= 0) return;
    // Keys rebuilt or laid out at another size: the log lists them again.
    if (keyboard_->keyGeneration() != loggedKeyGeneration_ || size != loggedKeySize_) {
        loggedKeyGeneration_ = keyboard_->keyGeneration();
        loggedKeySize_ = size;
        logKeys();
    }
    // The back buffer is remade when missing or when the client size changed; e.g. growing from
    // 800x250 to 900x280 gives a fresh buffer.
    const bool fresh = !backBuffer_.IsOk() || backBuffer_.GetSize() != size;
    if (fresh) {
        backBuffer_ = createKeyboardBuffer(size);
        keyboard_->markAllDirty();
    }
    // A fresh buffer is painted in full; otherwise only the rectangles of the update region are
    // painted into the buffer and then copied to the screen.
    wxRegion region = fresh ? wxRegion(wxRect(size)) : GetUpdateRegion();
    for (wxRegionIterator it(region); it; ++it) paintKeyboard(*keyboard_, backBuffer_, it.GetRect());
    wxMemoryDC mdc(backBuffer_);
    for (wxRegionIterator it(region); it; ++it) {
        const wxRect r = it.GetRect();
        dc.Blit(r.x, r.y, r.width, r.height, &mdc, r.x, r.y);
    }
    // Runs once per frame; the queued work runs from the event loop after this paint, not inside
    // it.
    if (!painted_) {
        painted_ = true;
        logStartupStage("first paint");
        if (afterFirstPaint_) CallAfter([this] { runAfterFirstPaint(); });
    }
}

// Only one piece of work is kept; a second call replaces one not yet run.
void mainFrame::whenFirstPainted(std::function<void()> work) {
    afterFirstPaint_ = std::move(work);
    if (painted_) {
        runAfterFirstPaint();
        return;
    }
    // A timer without an owner tells itself.
    afterFirstPaintTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { runAfterFirstPaint(); });
    // If no paint arrives within 2000 ms the timer runs the work anyway.
    afterFirstPaintTimer_.StartOnce(2000);
}

// Reached from the paint, the timer or whenFirstPainted directly; the timer is stopped each time
// so it cannot fire afterwards.
void mainFrame::runAfterFirstPaint() {
    afterFirstPaintTimer_.Stop();
    if (!afterFirstPaint_) return;
    // Taken first: the work runs once, whichever comes first.
    std::function<void()> work = std::move(afterFirstPaint_);
    afterFirstPaint_ = nullptr;
    work();
}

// ---- pointer -------------------------------------------------------------------

KeyRef mainFrame::keyRefAt(const wxPoint& p) {
    // Returns a null reference when the keyboard or the access part is gone or no key is under the
    // point.
    if (!keyboard_ || !access_) return KeyRef{};
    KeyboardKey* key = keyboard_->keyAt(p.x, p.y);
    // The key's id minus 1000 is the index the access part takes.
    return key ? access_->keyRef(key->id - 1000) : KeyRef{};
}

void mainFrame::repaintKey(int index) {
    // Indexes outside the key list are ignored.
    if (!keyboard_ || index < 0 || index >= int(keyboard_->keys().size())) return;
    const KeyboardKey& key = *keyboard_->keys()[index];
    RefreshRect(keyboard_->paintSpec(key).rect, false);
}

void mainFrame::onLeftDown(wxMouseEvent& event) {
    if (freezeCount_ > 0 || !access_) return;
    access_->onPointerDown(keyRefAt(event.GetPosition()));
}

void mainFrame::onLeftUp(wxMouseEvent& event) {
    // Ending a move passes the release on and does not press a key.
    if (moving_) {
        setMoveMode(false);
        event.Skip();
        return;
    }
    // Ending a resize also does not reach the access part.
    if (resizing_) {
        setResizeMode(false, 0);
        return;
    }
    if (freezeCount_ > 0 || !access_) return;
    access_->onPointerUp(keyRefAt(event.GetPosition()), false);
}

void mainFrame::onRightDown(wxMouseEvent& event) {
    if (freezeCount_ > 0 || !access_) return;
    access_->onRightPointerDown(keyRefAt(event.GetPosition()));
}

void mainFrame::onRightUp(wxMouseEvent& event) {
    if (freezeCount_ > 0 || !access_) return;
    access_->onPointerUp(keyRefAt(event.GetPosition()), true);
}

// The pointer filter is switched here only when the mouse hook setting is on; onMotion then
// updates the hover.
void mainFrame::onEnter(wxMouseEvent& event) {
    mouseInside_ = true;
    if (appState().mouseHookAlwaysOn) klavo::platform::get().input().setPointerFilter(true);
    onMotion(event);
}

void mainFrame::onLeave(wxMouseEvent& event) {
    mouseInside_ = false;
    if (appState().mouseHookAlwaysOn) klavo::platform::get().input().setPointerFilter(false);
    // With mouseInside_ false, trackHover sees a null key and leaves the key that was hovered.
    onMotion(event);
}

void mainFrame::onMotion(wxMouseEvent& event) {
    event.Skip();
    if (freezeCount_ > 0) return;
    const bool buttonHeld = event.LeftIsDown() || event.RightIsDown();
    if (moving_) {
        // Ignores events that are neither button-held nor dragging nor plain motion, such as the
        // enter and leave events passed in.
        if (!buttonHeld && !event.Dragging() && event.GetEventType() != wxEVT_MOTION) return;
        // The window origin keeps the offset from the pointer recorded when the move began, so the
        // frame does not jump under the pointer.
        wxPoint at = wxGetMousePosition() - grabOffset_;
        if (!allowOffscreen()) {
            const wxSize size = GetSize();
            klavo::platform::Rect r{at.x, at.y, size.x, size.y};
            keepInsideArea(r, appState().virtualScreen);
            at = wxPoint(r.x, r.y);
        }
        placeAt(at);
        return;
    }
    if (resizing_) {
        resizeTo(wxGetMousePosition());
        return;
    }
    // Outside move and resize modes the event only updates the hovered key.
    trackHover(event.GetPosition(), buttonHeld);
}

void mainFrame::trackHover(const wxPoint& p, bool buttonHeld) {
    if (!access_ || !keyboard_) return;
    const KeyRef key = mouseInside_ ? keyRefAt(p) : KeyRef{};
    // Nothing changes while the pointer stays on the same key.
    if (key == hoverKey_) return;
    // The old key is left and its tooltip cleared before the new one is entered.
    if (!hoverKey_.isNull()) access_->onPointerLeave(hoverKey_);
    UnsetToolTip();
    hoverKey_ = key;
    if (key.isNull()) return;
    access_->onPointerEnter(key, buttonHeld);
    const KeyboardKey* k = keyboard_->keyAt(p.x, p.y);
    // A tooltip is set only for keys with a description.
    if (k && !k->description.empty()) SetToolTip(k->description);
}

void mainFrame::setMoveMode(bool on) {
    if (on == moving_) return;
    moving_ = on;
    if (on) {
        // The toolkit's position of this undecorated window can be that
        // relative to a window manager's frame (0, 0) once another window of
        // the program was shown: the move would jump to the corner.
        grabOffset_ = wxGetMousePosition() - windowOrigin();
        // The mouse is captured so motion keeps arriving when the pointer leaves the frame during
        // the drag.
        if (!HasCapture()) CaptureMouse();
    } else {
        if (HasCapture()) ReleaseMouse();
        // Dropping the window after a drag unlocks the profile's screen position.
        if (keyboard_) keyboard_->profile().lockPosition = -1;
    }
}

void mainFrame::toggleMoveMode() {
    // Move and resize modes exclude each other: resizing ends before moving toggles.
    if (resizing_) setResizeMode(false, 0);
    setMoveMode(!moving_);
}

// The starting pointer and rectangle are recorded once; resizeTo measures every later pointer
// against them rather than step by step.
void mainFrame::setResizeMode(bool on, int edges) {
    if (on) {
        resizing_ = true;
        resizeEdges_ = edges;
        resizeStartPointer_ = wxGetMousePosition();
        resizeStartRect_ = wxRect(windowOrigin(), GetSize());
        if (!HasCapture()) CaptureMouse();
    } else {
        // The capture is released only when a resize was in progress.
        if (resizing_ && HasCapture()) ReleaseMouse();
        resizing_ = false;
        resizeEdges_ = 0;
    }
}

// Entered with no edges, so resizeTo does nothing until edges are set.
void mainFrame::toggleResizeMode() { setResizeMode(!resizing_, 0); }

void mainFrame::minimize() {
    // Activation is allowed before minimising, as in onIconize.
    setNoActivate(false);
    Iconize(true);
}

bool mainFrame::askYesNo(const wxString& question) {
    return wxMessageBox(question, "Klavo", wxYES_NO | wxSTAY_ON_TOP | questionIconStyle(), this) == wxYES;
}

void mainFrame::closeKeyboard() { Close(); }

// ---- keyboard observer ---------------------------------------------------------

void mainFrame::startKeyboardObserver() {
    // Every observed key reaches onObservedKey; the two switch keys are also swallowed so other
    // applications do not see them.
    auto& observer = klavo::platform::get().input().keyboardObserver();
    observer.start([this](const klavo::platform::ObservedKey& key) { onObservedKey(key); });
    const GlobalKeyboardSettings& g = keyboard_->globals();
    observer.setSwallowedKeys({int(g.scancodeAction), int(g.scancodeAdvance)});
}

void mainFrame::onObservedKey(const klavo::platform::ObservedKey& key) {
    if (!keyPress_) return;
    const GlobalKeyboardSettings& g = keyboard_->globals();
    // Keys the keyboard sent itself, marked injected or carrying its injecting code, are never
    // taken as switch presses.
    if (!key.injected && key.vk != keyboard_->modifiers().injectingCode) {
        // Switch keys: swallowed by the observer; the release is the event.
        if (key.vk == g.scancodeAction || key.vk == g.scancodeAdvance) {
            // A switch press does nothing; only its release queues the select or advance event.
            if (key.up)
                wxQueueEvent(this, new wxCommandEvent(key.vk == g.scancodeAction ? EVT_KLAVO_SCAN_SELECT
                                                                                 : EVT_KLAVO_SCAN_ADVANCE));
            return;
        }
    }
    switch (key.vk) {
    case vk::Shift:
    case vk::Control:
    case vk::Menu:
    case vk::Capital:
    case vk::LWin:
    case vk::RWin:
    case vk::LShift:
    case vk::RShift:
    case vk::LControl:
    case vk::RControl:
    case vk::LMenu:
    case vk::RMenu: {
        // The state is copied before syncing, as the reference read afterwards shows the synced
        // state.
        const ModifierState before = keyboard_->modifiers();
        keyPress_->output().syncModifiers();
        const ModifierState& now = keyboard_->modifiers();
        // The keys are redrawn only when shift, ctrl, alt or caps lock actually changed.
        if (now.shift != before.shift || now.ctrl != before.ctrl || now.alt != before.alt ||
            now.capsLock != before.capsLock) {
            keyboard_->showModifierState();
            keyboard_->markAllDirty();
            Refresh(false);
        }
        break;
    }
    default: break;
    }
}

// Replaced is only logged; Lost also shows a notice; Released repaints when modifiers were
// released elsewhere and always shows a notice.
void mainFrame::onKeyGuardEvent(const klavo::platform::KeyGuardEvent& e) {
    using klavo::platform::KeyGuardEvent;
    switch (e.type) {
    case KeyGuardEvent::Replaced:
        debugLine(
            wxString::Format("mainFrame: the guard of the held keys (pid %ld) ended; a new one runs", e.pid));
        break;
    case KeyGuardEvent::Lost:
        debugLine(wxString::Format(
            "mainFrame: the guard of the held keys (pid %ld) ended; none could be started", e.pid));
        ::showNotice(this, wxString::Format(tr("KEY_GUARD_LOST"), "klavo-keyguard"));
        break;
    case KeyGuardEvent::Released:
        debugLine(wxString::Format("mainFrame: the guard released %d held keys: the keyboard did not answer",
                                   e.keys));
        if (keyPress_ && keyPress_->modifiersReleasedElsewhere()) {
            keyboard_->markAllDirty();
            Refresh(false);
        }
        showNotice(tr("APPNAME"), tr("KEYS_RELEASED_NOT_ANSWERING"));
        break;
    }
}

void mainFrame::onScanSelect(wxCommandEvent&) {
    if (access_) access_->switchEvent(SwitchEvent::Select);
}

void mainFrame::onScanAdvance(wxCommandEvent&) {
    if (access_) access_->switchEvent(SwitchEvent::Advance);
}

void mainFrame::resizeTo(const wxPoint& pointer) {
    // Does nothing without a keyboard or while no edge is chosen.
    if (!keyboard_ || resizeEdges_ == 0) return;
    const int border = keyboard_->outerBorder();
    // Minimum size: twice the border plus 12 units of the key extent, e.g. border 3 and extentX
    // 2.5 give 6 + 30 = 36 pixels.
    const int minW = 2 * border + int(12 * keyboard_->extentX());
    const int minH = 2 * border + int(12 * keyboard_->extentY());
    const auto& v = appState().virtualScreen;
    const int dx = pointer.x - resizeStartPointer_.x, dy = pointer.y - resizeStartPointer_.y;
    wxRect r = resizeStartRect_;
    // Edge bits: 4 left and 8 right, 1 top and 2 bottom; left wins over right and top over bottom
    // when both are set.
    if (resizeEdges_ & 4) {  // left edge: the right edge stays
        r.x = resizeStartRect_.x + dx;
        r.width = resizeStartRect_.width - dx;
        if (r.x < v.x) {
            r.width -= v.x - r.x;
            r.x = v.x;
        }
        // Example: start x 100, width 500, dx 480 gives x 580 and width 20; with a minimum of 36,
        // x becomes 564 so the right edge stays at 600.
        if (r.width < minW) {
            r.x -= minW - r.width;
            r.width = minW;
        }
    } else if (resizeEdges_ & 8) {
        // Width never reaches past the virtual screen's right edge, then is raised back to the
        // minimum, which wins if the two conflict.
        r.width = std::min(resizeStartRect_.width + dx, v.x + v.width - 1 - r.x);
        r.width = std::max(r.width, minW);
    }
    if (resizeEdges_ & 1) {  // top edge: the bottom edge stays
        r.y = resizeStartRect_.y + dy;
        r.height = resizeStartRect_.height - dy;
        if (r.y < v.y) {
            r.height -= v.y - r.y;
            r.y = v.y;
        }
        if (r.height < minH) {
            r.y -= minH - r.height;
            r.height = minH;
        }
    } else if (resizeEdges_ & 2) {
        // Height is capped at the virtual screen's bottom edge, then raised to the minimum height.
        r.height = std::min(resizeStartRect_.height + dy, v.y + v.height - 1 - r.y);
        r.height = std::max(r.height, minH);
    }
    // The keyboard fits itself to the computed rectangle, which sets the window's size and
    // position.
    keyboard_->fitToRect(r.x, r.y, r.width, r.height, false, true);
}
