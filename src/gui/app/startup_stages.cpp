/*
 * Helpers for start-up and shutdown that reach other subsystems: handing a command to a running
 * instance, registering built-in files, loading pictures from the wx virtual file system, the
 * restore window, the tray icon, the command server and the final exit action. The restore window
 * and the tray icon live in file-scope pointers that start null. restoreWindow() and
 * createTrayIcon() make them on first use and later calls reuse them. destroyTrayIcon() resets its
 * pointer, so the icon can be made again.
 */
#include "gui/app/startup_stages.h"

#include <wx/filesys.h>
#include <wx/image.h>
#include <wx/log.h>

#include "core/app/settings_archive.h"
#include "core/config/config_store.h"
#include "core/text/text_manager.h"
#include "gui/app/mirel_app.h"
#include "gui/app/remote_send.h"
#include "gui/ipc/command_server.h"
#include "gui/tray/my_taskbar_icon.h"
#include "gui/window/minimize_frame.h"
#include "platform/platform.h"

namespace startup {

namespace {
minimizeFrame* g_restoreWindow = nullptr;
MyTaskBarIcon* g_trayIcon = nullptr;
}  // namespace

bool handOverToRunningInstance(const wxString& command) {
    // Only the Taken result counts as handed over; every other delivery outcome returns false.
    return deliverToRunningKeyboard(command.ToStdString(wxConvUTF8)) == RemoteDelivery::Taken;
}

void registerBuiltInFiles() {
    // Each row pairs a resource name with the name it is registered under as a memory file;
    // translations are added before the pictures.
    static const char* const files[][2] = {
        {"klavologo_png", "klavologo.png"},
        {"null_gif", "null.gif"},
        {"docktop_png", "dock-top.png"},
        {"dockbottom_png", "dock-bottom.png"},
        {"dockleft_png", "dock-left.png"},
        {"dockright_png", "dock-right.png"},
        {"icon_error_32_png", "icon_error_32.png"},
        {"icon_information_32_png", "icon_information_32.png"},
        {"icon_question_32_png", "icon_question_32.png"},
        {"icon_warning_32_png", "icon_warning_32.png"},
    };
    addBuiltInTranslations();
    for (const auto& f : files) addResourceFile(f[0], f[1]);
}

wxBitmap loadMemoryBitmap(const wxString& location) {
    // wxLogNull silences wx logging for this scope, so a missing or undecodable file just yields
    // an invalid bitmap.
    wxLogNull quiet;
    wxFileSystem fs;
    // OpenFile returns a new wxFSFile or null; the unique_ptr deletes it on every return path.
    std::unique_ptr<wxFSFile> file(fs.OpenFile(location));
    if (!file || !file->GetStream()) return wxBitmap();
    wxImage image(*file->GetStream(), wxBITMAP_TYPE_ANY);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxFrame* restoreWindow() {
    if (g_restoreWindow) return g_restoreWindow;
    ConfigStore* store = ConfigStore::current();
    wxConfigBase* config = store ? store->config() : nullptr;
    // The config pointer is null when no store is current; -1, -1, 112 and 80 are the defaults
    // handed to readNumber.
    const long x = readNumber(config, "/UI/minimize_x", -1);
    const long y = readNumber(config, "/UI/minimize_y", -1);
    const long w = readNumber(config, "/UI/minimize_w", 112);
    const long h = readNumber(config, "/UI/minimize_h", 80);
    // Made without a parent and kept for the rest of the run; later calls return this same window.
    g_restoreWindow = new minimizeFrame(nullptr, wxPoint(x, y), wxSize(w, h));
    return g_restoreWindow;
}

wxFrame* restoreWindowIfMade() { return g_restoreWindow; }

void placeAtBottomRight(wxFrame* frame) {
    const klavo::platform::Rect work = klavo::platform::get().windows().workArea();
    const wxSize size = frame->GetSize();
    // With a work area at (0, 0) of 1920 by 1040 and a 112 by 80 frame, the frame moves to (1808,
    // 960).
    frame->Move(work.x + work.width - size.GetWidth(), work.y + work.height - size.GetHeight());
}

void createTrayIcon() {
    // A second call keeps the first icon.
    if (g_trayIcon) return;
    g_trayIcon = new MyTaskBarIcon(wxGetApp().mainWindow);
    g_trayIcon->showIcon();
}

void destroyTrayIcon() {
    // Nulling the pointer lets createTrayIcon() make a fresh icon and makes trayIconShown() false.
    delete g_trayIcon;
    g_trayIcon = nullptr;
}

MyTaskBarIcon* trayIcon() { return g_trayIcon; }

bool trayIconShown() { return g_trayIcon && g_trayIcon->iconShown(); }
void startCommandServer() { ipc::startRemoteCommands(wxGetApp().mainWindow); }
void stopCommandServer() { ipc::stopRemoteCommands(); }

void runExitAction(const AppState& s) {
    auto& p = klavo::platform::get();
    const std::string program = p.system().programPath();
    // An update also needs its file to still exist; an "update" action whose file is gone falls
    // through to the plain restart below.
    if (s.exitAction == "update" && wxFileExists(s.updateFilePath)) {
        // The package is installed by the next start, which checks its
        // signature again and keeps a keyboard on the screen while pkexec
        // asks for the password.
        p.processes().startProcess(program, {"-restart", "-install-update"});
        return;
    }
    // The settings archive is written or read now that every owner has
    // written its files; the restart then reads what the folder holds.
    // Nothing is reported: the log is closed by now, and the restarted
    // program shows whatever the folder holds.
    if (s.exitAction == "backup") {
        backupToArchive(s.dataDir, s.exitArgument);
    } else if (s.exitAction == "restore") {
        restoreFromArchive(s.dataDir, s.exitArgument);
    }
    // Reached after backup or restore, for any other action, and for an update whose file is
    // missing.
    p.processes().startProcess(program, {"-restart"});
}

}  // namespace startup
