/*
 * Builds the two settings windows on a shared base. SettingsWindowBase makes a frame holding one
 * notebook and hides rather than closes when it can. It also gives focus back to the window that
 * was active before it was shown, and writes its last fully on-screen geometry under four config
 * keys. settingsFrame fills its notebook from settingsPages(debug) through createPage. It keeps
 * entries_ parallel to the notebook's tabs and pages_ keyed by page id, and refreshes pages by bit
 * flags or when a tab is selected. settingsFrameEx holds the extended main page and the colours
 * page. storedSettingsGeometry turns the stored config values into a geometry within the screens.
 */
#include "gui/ui/settings/settings_frame.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "core/app/app_state.h"
#include "core/app/debug_log.h"
#include "core/app/screen_rules.h"
#include "core/config/sv_manager.h"
#include "core/text/text_manager.h"
#include "gui/app/app_icons.h"
#include "gui/ui/settings/about_page.h"
#include "gui/ui/settings/clickmode_page.h"
#include "gui/ui/settings/colours_page.h"
#include "gui/ui/settings/debug_page.h"
#include "gui/ui/settings/dictionary_page.h"
#include "gui/ui/settings/ex_main_page.h"
#include "gui/ui/settings/layout_page.h"
#include "gui/ui/settings/macros_page.h"
#include "gui/ui/settings/misc_page.h"
#include "gui/ui/settings/settings_page.h"
#include "gui/ui/settings/visual_page.h"
#include "gui/ui/settings/wordprediction_page.h"
#include "gui/window/main_frame.h"
#include "platform/platform.h"

namespace {

constexpr long kWindowStyle = wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxRESIZE_BORDER;
constexpr int kSettingsNotebookId = 4000;
constexpr int kSettingsExNotebookId = 4050;
// Below this a window shows hardly a row of its page.
constexpr int kMinimumWidth = 200;
constexpr int kMinimumHeight = 150;

// Without an svManager, off-screen placement counts as not allowed.
bool allowOffscreen() { return svManager() && svManager()->getBool(SV_ALLOW_WINDOW_OFFSCREEN); }

klavo::platform::Rect rectOf(const wxWindow& window) {
    const wxRect r = window.GetRect();
    return {r.x, r.y, r.width, r.height};
}

// Ids not listed give null, and the constructor skips those, so no entry without a page is kept.
SettingsPage* createPage(SettingsPageId id, wxWindow* parent, mainFrame& frame) {
    switch (id) {
    case SettingsPageId::Diagnosis: return new settingsDebugPanel(parent, frame);
    case SettingsPageId::Visual: return new settingsVisualFrame(parent, frame);
    case SettingsPageId::Layout: return new settingsLayoutFrame(parent, frame);
    case SettingsPageId::WordPrediction: return new settingsWordpredictionPanel(parent, frame);
    case SettingsPageId::Dictionary: return new settingsWordDictionaryPanel(parent, frame);
    case SettingsPageId::TextMacros: return new settingsMacroKeysPanel(parent, frame);
    case SettingsPageId::ClickMode: return new settingsClickmodePanel(parent, frame);
    case SettingsPageId::Misc: return new settingsMiscPanel(parent, frame);
    case SettingsPageId::About: return new settingsAboutPanel(parent, frame);
    default: return nullptr;
    }
}

}  // namespace

// A missing x or y reads as -1, and a missing size reads as the given default.
// settingsWindowGeometry then checks these against the virtual screen and the minimum of 200 by
// 150.
StoredWindowGeometry storedSettingsGeometry(wxConfigBase* config, const char* xKey, const char* yKey,
                                            const char* wKey, const char* hKey, int defaultWidth,
                                            int defaultHeight) {
    StoredWindowGeometry stored;
    stored.x = int(readNumber(config, xKey, -1));
    stored.y = int(readNumber(config, yKey, -1));
    stored.width = int(readNumber(config, wKey, defaultWidth));
    stored.height = int(readNumber(config, hKey, defaultHeight));
    return settingsWindowGeometry(stored, {-1, -1, defaultWidth, defaultHeight}, appState().virtualScreen,
                                  kMinimumWidth, kMinimumHeight);
}

// ---- SettingsWindowBase ---------------------------------------------------------

SettingsWindowBase::SettingsWindowBase(mainFrame* keyboardWindow, const wxString& title,
                                       const wxPoint& position, const wxSize& size, GeometryKeys keys,
                                       int notebookId)
    : wxFrame(keyboardWindow, wxID_ANY, title, position, size, kWindowStyle, "settings"),
      keyboardWindow_(keyboardWindow),
      keys_(keys) {
    SetIcons(appIcons());
    auto* panel =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    notebook_ = new wxNotebook(panel, notebookId, wxDefaultPosition, wxDefaultSize, wxNB_TOP);
    // The platform layer is asked to keep every tab visible on this notebook.
    klavo::platform::get().windows().showAllTabs(notebook_->GetHandle());
    sizer->Add(notebook_, 1, wxEXPAND);
    panel->SetSizer(sizer);
    Bind(wxEVT_CLOSE_WINDOW, &SettingsWindowBase::onClose, this);
}

SettingsWindowBase::~SettingsWindowBase() { writeNow(); }

void SettingsWindowBase::onClose(wxCloseEvent& event) {
    // Closing only hides: the pages live as long as the keyboard.
    if (event.CanVeto()) {
        event.Veto();
        hideWindow();
        return;
    }
    event.Skip();
}

void SettingsWindowBase::toggle() {
    if (IsShown())
        hideWindow();
    else
        showWindow();
}

void SettingsWindowBase::showWindow() {
    if (!IsShown()) {
        // The keyboard never takes the focus, so the application the user
        // types into is still the foreground one.
        focusBefore_ = keyboardWindow_->lastForegroundWindow();
        Show();
        // When off-screen placement is not allowed and the window is not fully inside,
        // keepInsideArea adjusts r. The window moves only if that returns true.
        if (!allowOffscreen()) {
            klavo::platform::Rect r = rectOf(*this);
            if (!::checkWindowInsideScreenRect(r, appState().virtualScreen, false) &&
                keepInsideArea(r, appState().virtualScreen))
                Move(r.x, r.y);
        }
    }
    // An iconized window is restored before it is raised, so showWindow always brings it into
    // view.
    if (IsIconized()) Iconize(false);
    Raise();
    const wxRect r = currentRect();
    debugLine(wxString::Format("settings window shown: %s x=%d y=%d w=%d h=%d", GetTitle(), r.x, r.y, r.width,
                               r.height));
}

wxRect SettingsWindowBase::currentRect() const {
    int x = 0, y = 0;
    // The platform's window origin is preferred, and the wx position is the fallback when the
    // platform reports none.
    if (!klavo::platform::get().windows().windowOrigin(GetHandle(), x, y)) {
        x = GetPosition().x;
        y = GetPosition().y;
    }
    return wxRect(wxPoint(x, y), GetSize());
}

void SettingsWindowBase::hideWindow() {
    // Activity is read before Hide, because a hidden window is no longer active.
    const bool hadFocus = IsActive();
    // The rect is kept only from a visible, non-iconized window, so WriteConfig stores the last
    // real on-screen geometry.
    if (IsShown() && !IsIconized()) shownRect_ = currentRect();
    Hide();
    debugLine(wxString::Format("settings window hidden, focus back to 0x%lx", (unsigned long)focusBefore_));
    // Focus is returned only when this window had it, so hiding from elsewhere does not steal
    // focus.
    if (hadFocus && focusBefore_) klavo::platform::get().windows().activate(focusBefore_);
}

bool SettingsWindowBase::WriteConfig(wxConfigBase* config) {
    if (!config) return false;
    if (IsShown() && !IsIconized()) shownRect_ = currentRect();
    // Never shown: what is stored stays.
    if (shownRect_.IsEmpty()) return true;
    const klavo::platform::Rect r{shownRect_.x, shownRect_.y, shownRect_.width, shownRect_.height};
    // A window partly off the screen keeps the geometry stored before.
    if (!::checkWindowInsideScreenRect(r, appState().virtualScreen, false)) return true;
    config->Write(keys_.x, long(r.x));
    config->Write(keys_.y, long(r.y));
    config->Write(keys_.width, long(r.width));
    config->Write(keys_.height, long(r.height));
    return true;
}

// ---- settingsFrame --------------------------------------------------------------

settingsFrame::settingsFrame(mainFrame* keyboardWindow, const wxPoint& position, const wxSize& size,
                             bool debug)
    : SettingsWindowBase(keyboardWindow, tr("SF_SETTINGS"), position, size,
                         {"/UI/settingsx", "/UI/settingsy", "/UI/settingsw", "/UI/settingsh"},
                         kSettingsNotebookId) {
    // A page whose id createPage does not know is skipped before it reaches entries_. Each
    // entries_[i] therefore matches notebook page i, which onPageChanged relies on.
    for (const SettingsPageEntry& entry : settingsPages(debug)) {
        SettingsPage* page = createPage(entry.id, notebook(), *keyboardWindow);
        if (!page) continue;
        notebook()->AddPage(page, tr(entry.labelKey));
        entries_.push_back(entry);
        pages_[entry.id] = page;
    }
    notebook()->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &settingsFrame::onPageChanged, this);
    // Every page lays itself out at full size once, then the window takes
    // the size it is to open with.
    SetSize(600, 2048);
    // Every tab stays in view: the window is at least as wide as the row of
    // tabs (in the window's language), within the screens.
    const int frameWidth = GetSize().x - GetClientSize().x;
    // The tabs need the notebook's minimum width plus the frame's borders, capped at the screen
    // width. For example, a minimum of 700 and a border of 16 on a 1920-wide screen give 716, and
    // the window is then max(requested width, 716) wide.
    const int tabsWidth =
        std::min(klavo::platform::get().windows().minimumWidth(notebook()->GetHandle()) + frameWidth,
                 appState().virtualScreen.width);
    SetSize(std::max(size.x, tabsWidth), size.y);
    // The minimum width is at least 200, even when the tabs need less.
    SetMinSize(wxSize(std::max(kMinimumWidth, tabsWidth), kMinimumHeight));
    // A stored position stays on the screens at the width the tabs gave.
    wxPoint at = position;
    // The default position is left to the toolkit. A stored one is moved only when keepInsideArea
    // had to adjust it.
    if (at != wxDefaultPosition) {
        klavo::platform::Rect r{at.x, at.y, GetSize().x, GetSize().y};
        if (keepInsideArea(r, appState().virtualScreen)) {
            at = wxPoint(r.x, r.y);
            Move(at);
        }
    }
    debugLine(wxString::Format("settings window created: %s x=%d y=%d w=%d h=%d", GetTitle(), at.x, at.y,
                               GetSize().x, GetSize().y));
}

// Returns null for an id whose page was not created.
SettingsPage* settingsFrame::page(SettingsPageId id) const {
    auto it = pages_.find(id);
    return it == pages_.end() ? nullptr : it->second;
}

void settingsFrame::refreshPages(int flags) {
    for (const SettingsPageEntry& entry : entries_) {
        // A page is refreshed when its refreshBit shares any bit with flags. pages_[entry.id]
        // always exists here because entries_ only holds created pages.
        if (entry.refreshBit & flags) pages_[entry.id]->updatePage();
    }
}

void settingsFrame::onPageChanged(wxBookCtrlEvent& event) {
    // Skip comes first, so the notebook's own handling still runs on every early return below.
    event.Skip();
    const int selected = event.GetSelection();
    // The selection can be -1 or out of range, and such events are ignored.
    if (selected < 0 || selected >= int(entries_.size())) return;
    // Only entries marked refreshOnSelect are refreshed on a tab change.
    if (entries_[selected].refreshOnSelect) pages_[entries_[selected].id]->updatePage();
}

void settingsFrame::toggleSettings() {
    // The diagnosis page is refreshed on every toggle, whether the window is being shown or
    // hidden.
    refreshPages(kRefreshDiagnosis);
    toggle();
}

// ---- settingsFrameEx ------------------------------------------------------------

settingsFrameEx::settingsFrameEx(mainFrame* keyboardWindow, const wxPoint& position, const wxSize& size)
    : SettingsWindowBase(keyboardWindow, tr("SFX_MAIN"), position, wxSize(100, 100),
                         {"/UI/settings_ex_x", "/UI/settings_ex_y", "/UI/settings_ex_w", "/UI/settings_ex_h"},
                         kSettingsExNotebookId) {
    // The base starts at 100 by 100, and the real size is set after both pages exist.
    mainPage_ = new settingsExMain(notebook(), *keyboardWindow);
    notebook()->AddPage(mainPage_, tr("SFX_MAIN"));
    coloursPage_ = new settingsColors(notebook(), *keyboardWindow);
    notebook()->AddPage(coloursPage_, tr("SFX_COLORS"));
    // Shown again, the options show the keyboard's current values.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        // Only the main page is refreshed when the window is shown. The colours page is not.
        if (e.IsShown()) mainPage_->updatePage();
    });
    // The larger of the stored size and the size the content needs (the
    // panel's, with the frame's decorations: a frame's own best size only
    // covers where its children stand now).
    const wxSize needed = ClientToWindowSize(notebook()->GetParent()->GetBestSize());
    // Each dimension takes the larger of the stored size and the needed size, so the stored size
    // can grow but never cut off the content.
    SetSize(std::max(size.x, needed.x), std::max(size.y, needed.y));
    // Layout runs after the resize so the notebook fills the new client area.
    Layout();
}
