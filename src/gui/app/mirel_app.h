// The application object: start-up, shutdown and the process-wide services.
#pragma once

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

#include "core/app/app_state.h"
#include "core/app/command_line.h"
#include "core/app/data_files.h"
#include "core/config/config_store.h"
#include "platform/platform.h"

class mainFrame;
class DebugLog;
class SVManager;
class TextManager;

class mirelApp : public wxApp, public ConfigWriter {
public:
    mirelApp();
    ~mirelApp() override;

    bool OnInit() override;
    int OnExit() override;
    bool WriteConfig(wxConfigBase* config) override;

    void setExitAction(bool restart, const wxString& action, const wxString& argument);
    void restartWith(const wxString& action, const wxString& argument);
    void computeVirtualScreen();
    void keepOnPrimaryScreen(wxWindow* window);
    void showQuickHelp();
    bool checkWindowInsideScreenRect(wxWindow* window, bool allowOffscreen);

    mainFrame* mainWindow = nullptr;
    wxBitmap* logoBitmap = nullptr;
    unsigned windowMessageId = 0;

private:
    void showSplash();
    void onEndSession(wxCloseEvent& event);
    // SIGTERM, SIGINT or SIGHUP arrived: close as the user would.
    void onTerminationSignal();
    // Things that went wrong at start-up, shown once the keyboard is up.
    void reportStartupProblems();

    CommandLine commandLine_;
    std::unique_ptr<klavo::platform::InstanceLock> instanceChecker_;
    // Translation key and the path it names.
    std::vector<std::pair<wxString, wxString>> startupProblems_;
    // Dictionaries that start afresh: neither they nor their backup could be used.
    std::vector<UnusableDictionary> unusableDictionaries_;
    bool initialised_ = false;
};

wxDECLARE_APP(mirelApp);

// The icon flag of every yes/no question box.
long questionIconStyle();

// The exit status of a start that found the keyboard running and handed it
// the "show" command: 0 when it was taken, 1 when nobody answered; -1 for
// every other start.
int handOverExitStatus();
