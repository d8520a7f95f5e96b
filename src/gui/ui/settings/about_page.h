// The Info page: the logo, the program's version, the update link and who
// makes the program.
#pragma once

#include <wx/html/htmlwin.h>

#include <functional>

#include "gui/ui/settings/settings_page.h"

// The page's HTML view: "update" runs the update check, any other link is
// opened by the system.
class aboutHtml : public wxHtmlWindow {
public:
    explicit aboutHtml(wxWindow* parent);
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;
    // Only the program's own "memory:" images are loaded into the page.
    wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, const wxString& url,
                                     wxString* redirect) const override;
    void handleLink(const wxString& target);
};

class settingsAboutPanel : public SettingsPage {
public:
    settingsAboutPanel(wxWindow* parent, mainFrame& frame);
    void updatePage() override {}
    aboutHtml* html() const { return html_; }

private:
    aboutHtml* html_ = nullptr;
};

// The page's HTML: a centred table with the logo, "Version" and the version,
// the update link and the maker's block.
wxString aboutPageHtml(const wxString& version);

// Who runs the update check of the "update" link; unset: the message that
// the update server cannot be reached.  Returns the one set before.
using AboutUpdateCheck = std::function<void(wxWindow* parent)>;
AboutUpdateCheck setAboutUpdateCheck(AboutUpdateCheck check);
// The update check in the foreground: the "update" link and the tray's entry.
void runUpdateCheck(wxWindow* parent);
