/*
 * Implements the tray icon over two back ends: a StatusNotifierItem shown through the platform
 * tray interface, or the toolkit's XEmbed icon inherited from wxTaskBarIcon. showIcon() starts
 * watching both. hostChanged() and xembedTrayAppeared() react to the watchers and keep kind_
 * naming the back end that currently shows the icon, trying the StatusNotifierItem first whenever
 * a host is present. Both back ends take their menu from currentMenu(), which is built from the
 * keyboard's state. The StatusNotifierItem holds a copy in exported_, re-sent after commands and
 * by refreshMenu(), while the XEmbed icon builds a wxMenu on each click; every menu choice ends in
 * runCommand().
 */
#include "gui/tray/my_taskbar_icon.h"

#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/msgdlg.h>

#include "core/app/app_state.h"
#include "core/app/debug_log.h"
#include "core/app/screen_rules.h"
#include "core/keyboard/mirelboard.h"
#include "core/text/text_manager.h"
#include "gui/app/mirel_app.h"
#include "gui/ui/settings/about_page.h"
#include "gui/ui/settings/settings_frame.h"
#include "gui/window/main_frame.h"
#include "platform/platform.h"

namespace {

// The application icon at a size panels scale down cleanly.
wxImage trayImage() { return loadResourceImage("klavo_icon_64"); }

// Returns no bytes when the image is invalid or PNG encoding fails.
std::vector<unsigned char> pngBytes(const wxImage& image) {
    wxMemoryOutputStream out;
    if (!image.IsOk() || !image.SaveFile(out, wxBITMAP_TYPE_PNG)) return {};
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

std::vector<klavo::platform::TrayItem> platformItems(const std::vector<TrayMenuEntry>& menu) {
    using klavo::platform::TrayItem;
    std::vector<TrayItem> items;
    for (const TrayMenuEntry& e : menu) {
        TrayItem item;
        // Any entry kind other than Separator or Check becomes a Normal item.
        item.kind = e.kind == TrayMenuEntry::Kind::Separator ? TrayItem::Kind::Separator
                    : e.kind == TrayMenuEntry::Kind::Check   ? TrayItem::Kind::Check
                                                             : TrayItem::Kind::Normal;
        item.id = e.id;
        item.text = e.text.ToStdString(wxConvUTF8);
        item.checked = e.checked;
        items.push_back(item);
    }
    return items;
}

}  // namespace

MyTaskBarIcon::MyTaskBarIcon(mainFrame* keyboard) : keyboard_(keyboard) {
    // The toolkit's icon reports a left click as a press and a right click
    // as its request for the menu.
    Bind(wxEVT_TASKBAR_LEFT_UP, &MyTaskBarIcon::onClick, this);
    // All four events lead to onClick; menuOpen_ stops a second event from opening another menu
    // while one is open.
    Bind(wxEVT_TASKBAR_RIGHT_UP, &MyTaskBarIcon::onClick, this);
    Bind(wxEVT_TASKBAR_LEFT_DOWN, &MyTaskBarIcon::onClick, this);
    Bind(wxEVT_TASKBAR_CLICK, &MyTaskBarIcon::onClick, this);
    Bind(wxEVT_MENU, &MyTaskBarIcon::onMenu, this);
}

MyTaskBarIcon::~MyTaskBarIcon() {
    auto& tray = klavo::platform::get().tray();
    // The watchers are cleared first, so neither callback, both of which capture this, runs on a
    // destroyed icon.
    tray.watchStatusNotifierHost(nullptr);
    tray.watchXEmbedTray(nullptr);
    // Only the back end in use is removed.
    if (kind_ == Kind::StatusNotifier) tray.removeStatusNotifier();
    if (kind_ == Kind::XEmbed) RemoveIcon();
}

void MyTaskBarIcon::showIcon() {
    // Watching starts once; later calls return at once.
    if (watching_) return;
    watching_ = true;
    auto& tray = klavo::platform::get().tray();
    tray.watchXEmbedTray([this] { xembedTrayAppeared(); });
    tray.watchStatusNotifierHost([this](bool present) { hostChanged(present); });
}

void MyTaskBarIcon::hostChanged(bool present) {
    // first is true only for the bus's first answer; the log lines below depend on it.
    const bool first = !hostAnswered_;
    hostAnswered_ = true;
    if (present) {
        if (kind_ == Kind::StatusNotifier) return;
        // A panel of today's kind takes the icon from an XEmbed tray.
        const Kind before = kind_;
        // Example: an XEmbed icon is showing and a host appears. The XEmbed icon is removed and
        // kind_ becomes None; if the StatusNotifierItem then cannot be shown, the code falls
        // through to showXEmbed() below.
        if (kind_ == Kind::XEmbed) RemoveIcon();
        kind_ = Kind::None;
        if (showStatusNotifier()) {
            if (before == Kind::None && !first) debugLine("MyTaskBarIcon: a tray appeared");
            return;
        }
    } else if (kind_ == Kind::StatusNotifier) {
        klavo::platform::get().tray().removeStatusNotifier();
        kind_ = Kind::None;
        debugLine("MyTaskBarIcon: the StatusNotifierItem host went away");
    }
    // Reached with no icon when the host is absent or the StatusNotifierItem failed. "No tray" is
    // logged only for the first answer or for a present host that still failed, not each time a
    // host leaves.
    if (kind_ == Kind::None && !showXEmbed() && (first || present))
        debugLine("MyTaskBarIcon: no tray (no StatusNotifierItem host, no XEmbed tray)");
}

void MyTaskBarIcon::xembedTrayAppeared() {
    // Before the bus has answered the choice is not made yet.
    if (kind_ != Kind::None || !hostAnswered_) return;
    if (showXEmbed()) debugLine("MyTaskBarIcon: a tray appeared");
}

bool MyTaskBarIcon::showStatusNotifier() {
    auto& tray = klavo::platform::get().tray();
    // Without a registered host nothing is shown, and hostChanged() falls back to XEmbed.
    if (!tray.statusNotifierHostPresent()) return false;
    const AppState& s = appState();
    if (!tray.showStatusNotifier(pngBytes(trayImage()), s.title.ToStdString(wxConvUTF8),
                                 trayTooltip(s.version).ToStdString(wxConvUTF8),
                                 [this](int id) { runCommand(id); }))
        return false;
    kind_ = Kind::StatusNotifier;
    // exported_ records what the panel holds, so refreshMenu() can skip a menu that has not
    // changed.
    exported_ = currentMenu();
    tray.setStatusNotifierMenu(platformItems(exported_));
    debugLine("MyTaskBarIcon: StatusNotifierItem shown");
    return true;
}

bool MyTaskBarIcon::showXEmbed() {
    // False when the toolkit reports no system tray, and below when the icon cannot be converted
    // or set.
    if (!wxTaskBarIcon::IsAvailable()) return false;
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(trayImage()));
    if (!icon.IsOk() || !SetIcon(icon, trayTooltip(appState().version))) return false;
    kind_ = Kind::XEmbed;
    debugLine("MyTaskBarIcon: XEmbed tray icon shown");
    return true;
}

std::vector<TrayMenuEntry> MyTaskBarIcon::currentMenu() const {
    TrayMenuState state;
    // profileIndex keeps its TrayMenuState default when there is no keyboard window or board.
    if (Mirelboard* board = keyboard_ ? keyboard_->keyboard() : nullptr)
        state.profileIndex = board->activeProfile();
    if (keyboard_) {
        // A minimised keyboard is not on the screen either: the entry that
        // brings it back is offered then too.
        const wxRect r(keyboard_->windowOrigin(), keyboard_->GetSize());
        state.windowInsideScreen =
            !keyboard_->IsIconized() && keyboard_->IsShown() &&
            ::checkWindowInsideScreenRect({r.x, r.y, r.width, r.height}, appState().virtualScreen, false);
    }
    return buildTrayMenu(state);
}

void MyTaskBarIcon::onClick(wxTaskBarIconEvent&) {
    // A click while the pop-up is open is ignored.
    if (menuOpen_) return;
    wxMenu menu;
    for (const TrayMenuEntry& e : currentMenu()) {
        switch (e.kind) {
        case TrayMenuEntry::Kind::Separator: menu.AppendSeparator(); break;
        case TrayMenuEntry::Kind::Check: menu.AppendCheckItem(e.id, e.text)->Check(e.checked); break;
        case TrayMenuEntry::Kind::Normal: menu.Append(e.id, e.text); break;
        }
    }
    menuOpen_ = true;
    // PopupMenu returns when the menu closes; a chosen item arrives as wxEVT_MENU in onMenu.
    PopupMenu(&menu);
    menuOpen_ = false;
}

void MyTaskBarIcon::onMenu(wxCommandEvent& event) {
    // The toolkit hands a choice of the pop-up menu over twice (to the icon
    // and through the menu's hidden window): one choice runs one command.
    if (commandPending_) return;
    // The flag is cleared in the deferred call before runCommand, so the duplicate delivery is
    // dropped but the next choice is not.
    commandPending_ = true;
    const int id = event.GetId();
    // After the menu has closed: a command may ask a question.
    CallAfter([this, id] {
        commandPending_ = false;
        runCommand(id);
    });
}

void MyTaskBarIcon::refreshMenu() {
    if (kind_ != Kind::StatusNotifier) return;
    // The panel draws the menu it holds: keep it in step with the keyboard.
    std::vector<TrayMenuEntry> menu = currentMenu();
    // Nothing is sent when the menu equals the held copy.
    if (menu == exported_) return;
    exported_ = std::move(menu);
    klavo::platform::get().tray().setStatusNotifierMenu(platformItems(exported_));
}

void MyTaskBarIcon::runCommand(int id) {
    // Without a keyboard window, or for an id outside the tray commands, nothing runs.
    if (!keyboard_ || !isTrayCommand(id)) return;
    debugLine(wxString::Format("MyTaskBarIcon: command %d", id));
    switch (id) {
    case TRAY_SETTINGS:
        if (settingsFrame* s = keyboard_->settings()) s->toggleSettings();
        break;
    case TRAY_SETTINGS_EX:
        if (settingsFrameEx* s = keyboard_->settingsEx()) s->toggleSettingsEx();
        break;
    case TRAY_PROFILE1:
    case TRAY_PROFILE2:
        if (Mirelboard* board = keyboard_->keyboard()) {
            // PROFILE1 maps to profile 0 and PROFILE2 to profile 1; nothing is switched when that
            // profile is already active.
            const int profile = id == TRAY_PROFILE1 ? 0 : 1;
            if (board->activeProfile() != profile) board->switchProfile(profile, false, true, true);
        }
        break;
    case TRAY_RESTORE_WINDOW: {
        if (keyboard_->IsIconized()) keyboard_->Iconize(false);
        if (!keyboard_->IsShown()) keyboard_->Show();
        // -1 is used when there is no board, and it is also the value tested below for an unlocked
        // keyboard.
        const int lock = keyboard_->keyboard() ? keyboard_->keyboard()->profile().lockPosition : -1;
        // A keyboard docked to a screen position goes back to it; a free one
        // is pulled inside the screens, whatever the off-screen switch says.
        if (lock != -1)
            keyboard_->placeAtLockPosition(lock);
        else
            keyboard_->keepInsideVirtualScreen(true);
        break;
    }
    case TRAY_UPDATE: runUpdateCheck(keyboard_); break;
    case TRAY_HELP: wxGetApp().showQuickHelp(); break;
    case TRAY_QUIT: quit(); break;
    default: break;
    }
    // Re-sent after every command without refreshMenu()'s comparison, since a command can change
    // the checks, the profile or the window state.
    if (kind_ == Kind::StatusNotifier) {
        exported_ = currentMenu();
        klavo::platform::get().tray().setStatusNotifierMenu(platformItems(exported_));
    }
}

void MyTaskBarIcon::quit() {
    const AppState& s = appState();
    // With quitWarn off the keyboard closes at once; with it on, any answer but Yes cancels.
    if (s.quitWarn && wxMessageBox(tr("APP_QUIT"), s.title, wxYES_NO | wxSTAY_ON_TOP | questionIconStyle(),
                                   keyboard_) != wxYES)
        return;
    keyboard_->Close();
}
