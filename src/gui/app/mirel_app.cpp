#include "gui/app/mirel_app.h"

#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/fs_arc.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <cstdio>

#include "core/app/app_settings.h"
#include "core/app/data_files.h"
#include "core/app/debug_log.h"
#include "core/app/logon_screen.h"
#include "core/app/os_report.h"
#include "core/app/quick_help.h"
#include "core/app/screen_rules.h"
#include "core/config/sv_manager.h"
#include "core/text/text_manager.h"
#include "gui/app/splash_window.h"
#include "gui/app/startup_stages.h"
#include "gui/services/update_ui.h"
#include "gui/ui/settings/about_page.h"
#include "gui/ui/messages/notice.h"
#include "gui/window/main_frame.h"
#include "platform/crash_report.h"
#include "platform/x11/x11_platform.h"

#ifndef KLAVO_SUPPORT_EMAIL
#define KLAVO_SUPPORT_EMAIL "support@klavo.invalid"
#endif

namespace {

std::unique_ptr<ConfigStore> g_store;
std::unique_ptr<DebugLog> g_debugLog;
std::unique_ptr<TextManager> g_textManager;
std::unique_ptr<SVManager> g_svManager;
long g_questionIconStyle = wxICON_QUESTION;
int g_handOverExitStatus = -1;

klavo::platform::Rect rectOf(const wxWindow* w) {
    const wxRect r = w->GetRect();
    return {r.x, r.y, r.width, r.height};
}

}  // namespace

long questionIconStyle() { return g_questionIconStyle; }

int handOverExitStatus() { return g_handOverExitStatus; }

mirelApp::mirelApp() = default;

bool mirelApp::OnInit() {
    using klavo::platform::get;
    if (!klavo::platform::installed()) klavo::platform::install(klavo::platform::createX11Platform());
    AppState& s = appState();

    std::vector<wxString> args;
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    commandLine_ = parseCommandLine(args);

    // 1-2: crash reporter (its folder is known once the data folder is), log.
    g_debugLog = std::make_unique<DebugLog>();
    setDebugLog(g_debugLog.get());
    g_questionIconStyle = wxICON_QUESTION;
    // 3-4: screens.
    s.screenDpi = get().windows().screenDpi();
    computeVirtualScreen();
    // 5-6: identity and version.
    s.onLogonScreen = runsOnLogonScreen(get().system());
    s.lastKnownVersion = s.versionCode;
    SetAppName("Klavo");
    s.title = "Klavo " + s.version;
    // 7-8: folders.
    const wxString programPath =
        get().system().programPath().empty() ? wxString(argv[0]) : wxString(get().system().programPath());
    s.appDir = programFolder(programPath);
    const wxString userDir = withSeparator(get().system().userDataDir("Klavo"));
    s.dataDir = userDir;
    // 9: command line.
    if (commandLine_.debug) {
        // The log goes into the data folder once it is chosen (the user's,
        // the portable or the log-on screen's); lines before wait for it.
        s.debugMode = true;
        g_debugLog->enable(true);
    }
    logStartupStage("toolkit ready");
    g_debugLog->log("mirelApp: program folder " + s.appDir);
    // 10: the data folder.
    DataFolderChoice folder = chooseDataFolder(
        s.appDir, userDir, s.onLogonScreen, logonDataDir(get().system()), get().system().commonConfigDir());
    s.dataDir = folder.dataDir;
    s.portable = folder.portable;
    s.writeBackups = folder.writeBackups;
    {
        wxLogNull quiet;
        if (!wxDirExists(s.dataDir)) wxFileName::Mkdir(s.dataDir, 0700, wxPATH_MKDIR_FULL);
    }
    const bool dataDirWritable = wxDirExists(s.dataDir) && wxFileName::IsDirWritable(s.dataDir);
    if (s.debugMode) {
        // Where the data folder cannot be written, the log that should tell
        // why goes to the user's own folder.
        wxString logDir = s.dataDir;
        if (!dataDirWritable && logDir != userDir) {
            wxLogNull quiet;
            wxFileName::Mkdir(userDir, 0700, wxPATH_MKDIR_FULL);
            logDir = userDir;
        }
        g_debugLog->setPath(logDir + "Klavo-log.txt");
    }
    if (!dataDirWritable) startupProblems_.push_back({"DATADIR_NOT_WRITABLE", s.dataDir});
    for (const wxString& kept : folder.damagedDictionaries)
        startupProblems_.push_back({"WORD_DB_RESTORED", kept});
    unusableDictionaries_ = folder.unusableDictionaries;

    klavo::platform::CrashReportSettings crash;
    crash.reportDir = s.dataDir.ToStdString(wxConvUTF8);
    crash.subject = "Klavo Crashreport";
    crash.supportAddress = KLAVO_SUPPORT_EMAIL;
    crash.version = s.version.ToStdString();
    klavo::platform::installCrashReporter(crash);
    klavo::platform::installTerminationFlag();
    // 11-12.
    g_debugLog->addInfo(wxString::Format("Klavo _app_path: %s", s.appDir));
    g_debugLog->addInfo(wxString::Format("Klavo _data_dir: %s", s.dataDir));
    g_debugLog->addInfo(wxString::Format("Klavo version: %s", s.version));
    // The operating-system block; its last line end is addInfo's.
    g_debugLog->addInfo(osReport().BeforeLast('\n'));
    const wxString iniPath = s.dataDir + "Klavo.ini";
    if (wxFileExists(iniPath)) klavo::platform::addCrashReportFile(iniPath.ToStdString(wxConvUTF8));
    // 13: the window message id names the command channel.
    windowMessageId = 0x4B4C;  // "KL"
    // 14: one instance per user and display.
    if (!commandLine_.restart) {
        wxString display = wxString::FromUTF8(get().system().displayName());
        display.Replace("/", "_");
        instanceChecker_ = get().ipc().createInstanceLock(
            ("Klavo_" + wxString::FromUTF8(get().system().userName()) + display).ToStdString(wxConvUTF8));
        if (instanceChecker_->anotherRunning()) {
            // Handing over is what a second start is for: it ends with
            // success when the running keyboard took the command.
            const bool handedOver = startup::handOverToRunningInstance("show");
            g_handOverExitStatus = handedOver ? 0 : 1;
            if (!handedOver) g_debugLog->log("mirelApp: another keyboard runs and did not answer");
            return false;
        }
    }
    // This is the keyboard of the display: keys an earlier run left down
    // (it was killed) go up.
    const int released = get().keys().releaseStrayKeys();
    if (released > 0) g_debugLog->log(wxString::Format("mirelApp: keys left down released: %d", released));
    // 15-16: configuration.
    g_debugLog->addInfo(wxString::Format("INI-File: %s", iniPath));
    g_store = std::make_unique<ConfigStore>("Klavo", "Norvex", iniPath);
    g_store->add(this, true);
    if (!g_store->problem().empty()) startupProblems_.push_back({g_store->problem(), g_store->problemPath()});
    if (wxConfigBase* config = g_store->config()) {
        readAppSettings(config, s);
        // A downloaded package is removed unless this start installs it.
        if (!s.updateFilePath.empty() && !commandLine_.installUpdate) {
            wxLogNull quiet;
            wxRemoveFile(s.updateFilePath);
        }
    } else {
        g_debugLog->addInfo(wxString::Format("Error creating wxFileConfig() in: %s", s.dataDir));
    }
    s.installingUpdate = commandLine_.installUpdate && !s.updateFilePath.empty() && !s.onLogonScreen;
    logStartupStage("settings read");
    // The update server and the key of its packages: the machine's
    // administrator may name others than the build did.
    s.updateServer = wxString::FromUTF8(
        get().system().machineSetting("update/server", s.updateServer.ToStdString(wxConvUTF8)));
    s.updatePublicKey = wxString::FromUTF8(
        get().system().machineSetting("update/public_key", s.updatePublicKey.ToStdString(wxConvUTF8)));
    // 17-18: file systems, image handlers, built-in files.
    ensureMemoryFileSystem();
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    ensureImageHandlers();
    startup::registerBuiltInFiles();
    // 19: translations.
    wxString language;
    if (wxConfigBase* config = g_store->config()) language = readText(config, "/language", "");
    g_textManager = std::make_unique<TextManager>(language, s.appDir);
    setTextManager(g_textManager.get());
    // 20: settings registry.
    g_svManager = std::make_unique<SVManager>();
    g_svManager->init(svTable(), "/", true, [](const wxString& key) { return tr(key); });
    setSvManager(g_svManager.get());
    logStartupStage("translations and registry");
    // 21: the system.
    const klavo::platform::OsVersion os = get().system().osVersion();
    s.osMajor = os.major;
    s.osMinor = os.minor;
    if (s.osMajor >= 6) {
        s.vistaOrLater = true;
        g_questionIconStyle = wxICON_INFORMATION;
    }
    // 22: splash.
    if (s.displaySplash && !s.onLogonScreen) showSplash();
    // 23: keyboard window geometry.
    wxConfigBase* config = g_store->config();
    long x = readNumber(config, "/UI/mainx", -1), y = readNumber(config, "/UI/mainy", -1);
    long w = readNumber(config, "/UI/mainw", 600), h = readNumber(config, "/UI/mainh", 300);
    if (commandLine_.hasX) x = commandLine_.x;
    if (commandLine_.hasY) y = commandLine_.y;
    if (s.onLogonScreen && x == -1 && y == -1) {
        x = 32;
        y = wxGetDisplaySize().GetHeight() - 260;
    }
    // 24: logo.
    logoBitmap = new wxBitmap(startup::loadMemoryBitmap("memory:klavologo.png"));
    // 25: the keyboard window.
    mainWindow = new mainFrame(nullptr, wxID_ANY, s.title, wxPoint(x, y), wxSize(w, h));
    SetTopWindow(mainWindow);
    // Keys are held only once the keyboard is used: what releases them when
    // the program ends or dies (an X connection of its own, chained before
    // the crash reporter's handlers, and the guard process) is set up after
    // the keyboard shows, to keep 30 ms off the first paint.
    mainWindow->whenFirstPainted([] {
        get().keys().installEmergencyRelease();
        if (!get().keys().startKeyGuard()) g_debugLog->log("mirelApp: no guard for held keys");
    });
    logStartupStage("keyboard built");
    // 26: the restore window is made when it is first needed.
    // 27: first start: bottom right.
    if (x == -1 || y == -1) startup::placeAtBottomRight(mainWindow);
    // 28: show without taking the focus.
    if (s.onLogonScreen) mainWindow->setNoActivate(true);
    mainWindow->Show();
    if (!s.onLogonScreen) mainWindow->setNoActivate(true);
    logStartupStage("keyboard shown");
    // 29.
    if (!g_svManager->getBool(SV_ALLOW_WINDOW_OFFSCREEN)) keepOnPrimaryScreen(mainWindow);
    // 30.
    if (config) writeVersionKeys(config, s);
    // 31-33.
    if (quickHelpAtStart(s)) showQuickHelp();
    if (!s.onLogonScreen) startup::createTrayIcon();
    if (s.onLogonScreen)
        g_debugLog->log(
            "mirelApp: log-on screen keyboard: no splash, quick help, tray icon or settings windows");
    startup::startCommandServer();
    // The About page's "update" link (and the tray's entry) ask now.
    setAboutUpdateCheck([](wxWindow* parent) { checkForUpdateNow(parent); });
    if (s.installingUpdate)
        CallAfter([] { installDownloadedUpdate(); });
    // 34.
    if (s.debugMode) {
        g_debugLog->addInfo("--\r\nRunning processes:");
        for (const std::string& p : get().processes().processNames())
            g_debugLog->addInfo(wxString::FromUTF8(p));
        g_debugLog->addInfo("--\r\n");
    }
    if (commandLine_.crash) {
        const std::string report = klavo::platform::writeTestCrashReport();
        g_debugLog->log("Test crash report: " + wxString::FromUTF8(report));
    }
    Bind(wxEVT_QUERY_END_SESSION, &mirelApp::onEndSession, this);
    Bind(wxEVT_END_SESSION, &mirelApp::onEndSession, this);
    klavo::platform::setTerminationHandler([this] { onTerminationSignal(); });
    reportStartupProblems();
    initialised_ = true;
    logStartupStage("start-up done");
    return true;
}

void mirelApp::reportStartupProblems() {
    for (const auto& problem : startupProblems_) {
        const wxString text = wxString::Format(tr(problem.first), problem.second);
        g_debugLog->addInfo(text);
        g_debugLog->log(text);
        showNotice(mainWindow, text);
    }
    startupProblems_.clear();
    for (const UnusableDictionary& u : unusableDictionaries_) {
        const wxString text = unusableDictionaryNotice(u);
        g_debugLog->addInfo(text);
        g_debugLog->log(text);
        // In the log's own words too, whatever the translation says.
        g_debugLog->log("mirelApp: " + unusableDictionaryLogLine(u));
        showNotice(mainWindow, text);
    }
    unusableDictionaries_.clear();
}

void mirelApp::onTerminationSignal() {
    klavo::platform::setTerminationHandler(nullptr);
    if (mainWindow) mainWindow->Close(true);
    ExitMainLoop();
}

void mirelApp::onEndSession(wxCloseEvent& event) {
    if (g_store) g_store->writeAll();
    event.Skip();
}

int mirelApp::OnExit() {
    klavo::platform::setTerminationHandler(nullptr);
    writeNow();
    if (g_svManager) g_svManager->writeAll();
    startup::destroyTrayIcon();
    // The toolkit's exit and clean-up delete the global configuration
    // object; the store owns it and still writes it during shutdown, when
    // the windows write their keys through the store itself.
    wxConfigBase::Set(nullptr);
    return wxApp::OnExit();
}

bool mirelApp::WriteConfig(wxConfigBase* config) {
    if (!config) return false;
    writeAppSettings(config, appState(), g_textManager ? g_textManager->getLanguage() : wxString());
    return true;
}

mirelApp::~mirelApp() {
    // Shutdown, after the toolkit has destroyed the windows.
    AppState& s = appState();
    delete logoBitmap;
    logoBitmap = nullptr;
    startup::stopCommandServer();
    instanceChecker_.reset();
    setSvManager(nullptr);
    g_svManager.reset();
    const bool configWasRead = g_store && g_store->config();
    g_store.reset();  // detaches the writers and writes the file
    if (initialised_ && configWasRead && !s.onLogonScreen && s.writeBackups) {
        // No window is left to say it in: the log and the terminal do.
        std::vector<wxString> reasons;
        backupDataFiles(s.dataDir, &reasons);
        for (const wxString& reason : reasons) {
            g_debugLog->log("mirelApp: not backed up: " + reason);
            std::fprintf(stderr, "klavo: not backed up to %sbackup/: %s\n", s.dataDir.utf8_str().data(),
                         reason.utf8_str().data());
        }
    }
    setDebugLog(nullptr);
    g_debugLog.reset();
    wxConfigBase::Set(nullptr);
    if (initialised_ && s.restartOnExit) startup::runExitAction(s);
    setTextManager(nullptr);
    g_textManager.reset();
}

void mirelApp::setExitAction(bool restart, const wxString& action, const wxString& argument) {
    AppState& s = appState();
    s.restartOnExit = restart;
    s.exitAction = action;
    s.exitArgument = argument;
}

void mirelApp::restartWith(const wxString& action, const wxString& argument) {
    setExitAction(true, action, argument);
    ExitMainLoop();
}

void mirelApp::computeVirtualScreen() {
    const wxSize size = wxGetDisplaySize();
    updateVirtualScreen(size.GetWidth(), size.GetHeight());
}

void mirelApp::keepOnPrimaryScreen(wxWindow* window) {
    if (!window) return;
    const klavo::platform::Rect screen = klavo::platform::get().windows().primaryScreen();
    klavo::platform::Rect r = rectOf(window);
    if (::keepOnPrimaryScreen(r, screen.width, screen.height)) window->Move(r.x, r.y);
}

bool mirelApp::checkWindowInsideScreenRect(wxWindow* window, bool allowOffscreen) {
    if (!window) return false;
    return ::checkWindowInsideScreenRect(rectOf(window), appState().virtualScreen, allowOffscreen);
}

void mirelApp::showQuickHelp() {
    const wxString lang = g_textManager ? g_textManager->getLanguage() : wxString("en");
    const bool opened = openQuickHelp(appState().appDir, lang);
    g_debugLog->log(wxString::Format("mirelApp::showQuickHelp: %s %s", lang, opened ? "opened" : "no page"));
}

void mirelApp::showSplash() {
    wxBitmap bmp = loadResourceBitmap("splashscreen");
    if (!bmp.IsOk()) return;
    {
        wxMemoryDC dc(bmp);
        dc.SetTextForeground(*wxBLACK);
        wxFont small(wxFontInfo(8).Family(wxFONTFAMILY_SWISS));
        dc.SetFont(small);
        wxString info = wxString::Format(tr("APP_INFO"), appState().version);
        wxArrayString lines = wxSplit(info, '\n', 0);
        int y = 20;
        for (const wxString& line : lines) {
            wxSize ext = dc.GetTextExtent(line);
            dc.DrawText(line, bmp.GetWidth() - 10 - ext.GetWidth(), y);
            y += dc.GetCharHeight();
        }
        wxFont bold(wxFontInfo(9).Family(wxFONTFAMILY_SWISS).Bold());
        dc.SetFont(bold);
        const wxString notice = tr("APP_MAKER_NOTICE");
        wxSize ext = dc.GetTextExtent(notice);
        dc.DrawText(notice, bmp.GetWidth() - 10 - ext.GetWidth(), 172);
    }
    // Start-up goes on while it is shown: the keyboard is usable at once.
    new SplashWindow(bmp, 5000);
}
