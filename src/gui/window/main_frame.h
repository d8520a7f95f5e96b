// The keyboard window: an always-on-top frame that never takes the focus.
// It owns the running keyboard (the model and the parts around it), paints
// the keys through a back buffer and routes pointer input to them.
#pragma once

#include <cstdint>

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

#include "core/access/access_keyboard.h"
#include "core/config/config_store.h"
#include "core/input/key_press.h"
#include "core/input/keyboard_words.h"
#include "core/keyboard/keyboard_host.h"
#include "core/settings/settings_window_rules.h"
#include "platform/platform.h"

class AccessModes;
class GuiDictionaryUi;
class Mirelboard;
class RunningKeyboard;
class settingsFrame;
class settingsFrameEx;
class UpdateChecker;
class WxAccessClock;

// Posted by the keyboard model (through requestRelayout) so that the
// relayout runs after the current event.
wxDECLARE_EVENT(EVT_KLAVO_RELAYOUT, wxCommandEvent);
// Posted by the keyboard observer when a switch key is released.
wxDECLARE_EVENT(EVT_KLAVO_SCAN_SELECT, wxCommandEvent);
wxDECLARE_EVENT(EVT_KLAVO_SCAN_ADVANCE, wxCommandEvent);

class mainFrame : public wxFrame,
                  public ConfigWriter,
                  public KeyboardHost,
                  public AccessWindow,
                  public KeyPressHost,
                  public WordsHost {
public:
    mainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size);
    ~mainFrame() override;

    bool WriteConfig(wxConfigBase* config) override;
    // Keeps clicks from activating the window (on while shown normally).
    void setNoActivate(bool on);
    // Runs work once the keyboard was first painted (or, for a window that
    // is not painted soon, after two seconds): start-up work that nothing
    // on the screen waits for.
    void whenFirstPainted(std::function<void()> work);

    Mirelboard* keyboard();
    // The model and the parts around it (rebuild, click mode changes).
    RunningKeyboard& session() { return *session_; }
    KeyPress* keyPress() { return keyPress_; }
    // The access modes that receive the pointer events of the keys.
    AccessModes* access() { return access_; }
    // Word prediction and text macros of the keyboard.
    KeyboardWords* words() { return words_; }
    // Null while the word services do not exist.
    WordLogic* wordLogic() { return words_ ? words_->logic() : nullptr; }

    // ---- WordsHost ---------------------------------------------------------
    void postAfterPress(std::function<void()> request) override;
    void showNotice(const wxString& title, const wxString& text) override;
    // An open Dictionary page shows the new language and its words.
    void dictionaryLanguageChanged() override { refreshSettingsPages(kRefreshDictionary); }

    // ---- AccessWindow ------------------------------------------------------
    void repaintKey(int index) override;
    void setMoveMode(bool on) override;
    void setResizeMode(bool on, int edges) override;
    bool resizing() const override { return resizing_; }
    void toggleMoveMode();
    void toggleResizeMode();

    // ---- KeyPressHost ------------------------------------------------------
    void toggleSettings() override;
    void minimize() override;
    bool askYesNo(const wxString& question) override;
    void closeKeyboard() override;
    bool moving() const override { return moving_; }
    void refreshSettingsPages(int flags) override;
    // Shows the settings window (the "showsettings" command).
    void showSettings();
    // The two settings windows, made at their first use (they cost start-up
    // time and memory a keyboard that is only typed on never needs); null on
    // the log-on screen.
    settingsFrame* settings();
    settingsFrameEx* settingsEx();
    // The last application outside this program that had the focus.
    klavo::platform::WindowId lastForegroundWindow() const { return lastForegroundWindow_; }

    // Moves the window to a screen position (1034..1039) of the work area.
    void moveToPosition(int code, bool animate);
    // The window's outer top-left corner as the window system has it (the
    // toolkit's position where it cannot be asked).
    wxPoint windowOrigin() const;
    // Moves the window's outer top-left corner to a screen point and lets go
    // of the keyboard's locked screen position.
    void moveTo(int x, int y);
    // Pulls the window back inside the area of all screens; true when moved.
    bool keepInsideVirtualScreen(bool force);

    // ---- KeyboardHost ------------------------------------------------------
    wxSize clientSize() const override;
    void setClientSize(int width, int height) override;
    klavo::platform::Rect windowRect() const override;
    void moveWindow(int x, int y) override;
    wxSize screenSize() const override;
    klavo::platform::NativeWindow nativeWindow() const override { return GetHandle(); }
    void invalidateRect(const wxRect& rect) override;
    void refreshAll() override;
    void requestRelayout() override;
    void placeAtLockPosition(int positionCode) override;
    void freeze() override;
    void thaw() override;
    void setBackgroundColour(const wxColour& colour) override;
    void applyTransparency(int percent) override;
    void keyMetricsChanged() override;
    void showProblem(const wxString& text) override;

private:
    void onClose(wxCloseEvent& event);
    void onEraseBackground(wxEraseEvent&) {}
    void onPaint(wxPaintEvent& event);
    void onRelayout(wxCommandEvent& event);
    // Follows the system: the lock keys, the keyboard layout of the
    // foreground application and the foreground window, as the platform
    // reports their changes.
    void followSystem();
    void onLockStateChanged();
    void onLayoutChanged();
    void onIconize(wxIconizeEvent& event);
    // The screens changed: the area of all screens is taken again, the
    // keyboard checks its size against its screen and the window stays on
    // the screens (a docked one at its place of the new work area).
    void onDisplayChanged();
    // The desktop's colours changed: the style is applied again.
    void onSysColourChanged(wxSysColourChangedEvent& event);
    void onShow(wxShowEvent& event);
    // The window's transparency in percent, as the keyboard last asked.
    int transparency_ = 0;
    void onGeometryChanged(wxEvent& event);
    // The window's rectangle, or the last one it had while shown.
    wxRect currentRect() const;
    // Pointer events.
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onRightDown(wxMouseEvent& event);
    void onRightUp(wxMouseEvent& event);
    void onEnter(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent&) {}
    // Keys of a press reach no application: a notice near the keyboard says
    // what to do.
    void showNoApplicationNotice();
    // The key under a client point as the access modes name it.
    KeyRef keyRefAt(const wxPoint& p);
    void trackHover(const wxPoint& p, bool buttonHeld);
    void resizeTo(const wxPoint& screenPointer);
    // With -debug: the shown keys and their rectangles go to the log, each
    // time the keys are rebuilt or laid out at another size.
    void logKeys();
    std::uint64_t loggedKeyGeneration_ = 0;
    wxSize loggedKeySize_;
    // The global keyboard observer: modifier sync and the switch keys.
    void startKeyboardObserver();
    void onObservedKey(const klavo::platform::ObservedKey& key);
    // What the guard of the held keys reports: it was replaced or lost, or it
    // released our keys while the keyboard did not answer.
    void onKeyGuardEvent(const klavo::platform::KeyGuardEvent& e);
    void onScanSelect(wxCommandEvent& event);
    void onScanAdvance(wxCommandEvent& event);

    // The dictionary's messages; it outlives the running keyboard.
    std::unique_ptr<GuiDictionaryUi> dictionaryUi_;
    std::unique_ptr<WxAccessClock> clock_;
    // The keyboard model and the parts around it; the pointers below point
    // into it while it lives.
    std::unique_ptr<RunningKeyboard> session_;
    KeyboardWords* words_ = nullptr;
    KeyPress* keyPress_ = nullptr;
    Mirelboard* keyboard_ = nullptr;
    AccessModes* access_ = nullptr;
    KeyRef hoverKey_;
    bool mouseInside_ = false;
    bool moving_ = false;
    wxPoint grabOffset_;
    bool resizing_ = false;
    int resizeEdges_ = 0;
    wxPoint resizeStartPointer_;
    wxRect resizeStartRect_;
    wxBitmap backBuffer_;
    wxColour background_{0x20, 0x20, 0x20};
    int freezeCount_ = 0;
    wxRect shownRect_;
    // Moves the window's outer top-left corner to a screen point.
    void placeAt(int x, int y);
    void placeAt(const wxPoint& p);
    // Set once the keyboard gave the window its client size.
    bool clientSized_ = false;
    // Set at the first paint (the log notes when it came).
    bool painted_ = false;
    std::function<void()> afterFirstPaint_;
    wxTimer afterFirstPaintTimer_;
    void runAfterFirstPaint();
    // Keyboard layout of the foreground application the keys were labelled
    // for.
    std::uint32_t lastLayout_ = 0;
    klavo::platform::WindowId lastForegroundWindow_ = 0;
    // Children of this window, destroyed with it.
    settingsFrame* settings_ = nullptr;
    settingsFrameEx* settingsEx_ = nullptr;
    void createSettingsWindows();
    std::unique_ptr<UpdateChecker> updateChecker_;
};
