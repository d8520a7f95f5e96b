// The two settings windows.  The keyboard window creates both, hidden, when
// it is built; they live until the program ends and closing one only hides
// it.  Each is a notebook of pages; there are no OK or Cancel buttons: every
// control acts on the running keyboard at once, and the values reach
// Klavo.ini when their owners write it.
#pragma once

#include <wx/frame.h>

#include <map>

#include "core/config/config_store.h"
#include "core/settings/settings_window_rules.h"
#include "platform/platform_types.h"

class mainFrame;
class Mirelboard;
class SettingsPage;
class settingsColors;
class settingsExMain;
class wxBookCtrlEvent;
class wxNotebook;

// What the two windows share: the window style, the notebook in a panel,
// hide on close, the stored geometry and handing the focus back.
class SettingsWindowBase : public wxFrame, public ConfigWriter {
public:
    // Shows the window (moved back onto the screen where it lies partly
    // outside) and brings it forward, or hides it when it is shown.
    void toggle();
    // Shows the window and brings it forward.
    void showWindow();
    // Hides the window; the application that had the focus before the
    // window was shown gets it back, so the keyboard types into it again.
    void hideWindow();

    // Writes the geometry while the window still exists.
    ~SettingsWindowBase() override;

    bool WriteConfig(wxConfigBase* config) override;
    wxNotebook* notebook() const { return notebook_; }

protected:
    struct GeometryKeys {
        const char* x;
        const char* y;
        const char* width;
        const char* height;
    };
    SettingsWindowBase(mainFrame* keyboardWindow, const wxString& title, const wxPoint& position,
                       const wxSize& size, GeometryKeys keys, int notebookId);
    mainFrame& keyboardWindow() { return *keyboardWindow_; }

private:
    void onClose(wxCloseEvent& event);

    mainFrame* keyboardWindow_;
    GeometryKeys keys_;
    wxNotebook* notebook_ = nullptr;
    // The application that had the focus when the window was shown.
    klavo::platform::WindowId focusBefore_ = 0;
    // The outer rectangle as the window system had it while the window was
    // last shown (the toolkit forgets the frame's decorations and position
    // of a hidden window); empty before it was ever shown.
    wxRect shownRect_;
    wxRect currentRect() const;
};

class settingsFrame : public SettingsWindowBase {
public:
    // debug: the program runs with "-debug" (the Diagnosis page is shown).
    settingsFrame(mainFrame* keyboardWindow, const wxPoint& position, const wxSize& size, bool debug);

    // Makes the pages named by the bits (SettingsRefreshBit) show the
    // current values again.
    void refreshPages(int flags);
    // The Diagnosis text is brought up to date first.
    void toggleSettings();

    // The page of an id, or null when the window has no such page.
    SettingsPage* page(SettingsPageId id) const;

private:
    void onPageChanged(wxBookCtrlEvent& event);

    std::vector<SettingsPageEntry> entries_;
    std::map<SettingsPageId, SettingsPage*> pages_;
};

// The extended settings: rarely needed options and the user colours.
class settingsFrameEx : public SettingsWindowBase {
public:
    settingsFrameEx(mainFrame* keyboardWindow, const wxPoint& position, const wxSize& size);
    void toggleSettingsEx() { toggle(); }

    settingsExMain* mainPage() const { return mainPage_; }
    settingsColors* coloursPage() const { return coloursPage_; }

private:
    settingsExMain* mainPage_ = nullptr;
    settingsColors* coloursPage_ = nullptr;
};

// The stored geometry of a window (its four keys, with defaults) made safe
// to open: on the screen and at a usable size.
StoredWindowGeometry storedSettingsGeometry(wxConfigBase* config, const char* xKey, const char* yKey,
                                            const char* wKey, const char* hKey, int defaultWidth,
                                            int defaultHeight);
