/*
 * Builds the Info settings page. aboutPageHtml composes the page, settingsAboutPanel shows it in
 * an aboutHtml view, and clicked links reach handleLink: "update" goes to runUpdateCheck, which
 * calls the check set by setAboutUpdateCheck or, with none set, shows the message that the update
 * server cannot be reached; every other target goes to the platform's openUrl.
 */
#include "gui/ui/settings/about_page.h"

#include <wx/icon.h>
#include <wx/sizer.h>

#include "core/app/app_state.h"
#include "core/text/text_manager.h"
#include "gui/ui/messages/html_message.h"
#include "platform/platform.h"

namespace {

// A function-local static shared by setAboutUpdateCheck and runUpdateCheck; it stays empty until a
// check is set.
AboutUpdateCheck& updateCheck() {
    static AboutUpdateCheck check;
    return check;
}

}  // namespace

AboutUpdateCheck setAboutUpdateCheck(AboutUpdateCheck check) {
    AboutUpdateCheck before = std::move(updateCheck());
    updateCheck() = std::move(check);
    return before;
}

wxString aboutPageHtml(const wxString& version) {
    wxString html = "<html><body><center><table cellpadding=\"4\">";
    // The logo is a "memory:" image, the only kind OnOpeningURL lets the page load.
    html += "<tr><td align=\"center\"><img src=\"memory:klavologo.png\"></td></tr>";
    html += "<tr><td align=\"center\"><b>" + TextManager::productName() + "</b></td></tr>";
    html += "<tr><td align=\"center\">Version " + version + "</td></tr>";
    // The href "update" is the exact target handleLink compares against.
    html += "<tr><td align=\"center\"><a href=\"update\">" + tr("TI_UPDATE") + "</a></td></tr>";
    html += "<tr><td align=\"center\"><br>" + tr("APP_MAKER_NOTICE") +
            "<br><a href=\"https://www.klavo.invalid/\">www.klavo.invalid</a>"
            "<br><a href=\"mailto:support@klavo.invalid\">support@klavo.invalid</a></td></tr>";
    html += "</table></center></body></html>";
    return html;
}

aboutHtml::aboutHtml(wxWindow* parent)
    : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO) {
    SetName("aboutHtml");
}

void aboutHtml::OnLinkClicked(const wxHtmlLinkInfo& link) { handleLink(link.GetHref()); }

wxHtmlOpeningStatus aboutHtml::OnOpeningURL(wxHtmlURLType, const wxString& url, wxString*) const {
    // Anything not starting with "memory:" is blocked, so the page loads no outside resources.
    return url.StartsWith("memory:") ? wxHTML_OPEN : wxHTML_BLOCK;
}

void runUpdateCheck(wxWindow* parent) {
    if (updateCheck())
        updateCheck()(parent);
    else
        showMessage(parent, tr("CANT_CONNECT_UPDATE_SERVER_HTML"), wxICON_ERROR);
}

void aboutHtml::handleLink(const wxString& target) {
    if (target == "update") {
        runUpdateCheck(this);
        return;
    }
    // The target is converted to UTF-8 for openUrl; its result is not checked.
    klavo::platform::get().processes().openUrl(target.ToStdString(wxConvUTF8));
}

settingsAboutPanel::settingsAboutPanel(wxWindow* parent, mainFrame& frame) : SettingsPage(parent, frame) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    html_ = new aboutHtml(this);
    // The version is set once here; updatePage does nothing, so the page is never rebuilt.
    html_->SetPage(aboutPageHtml(programVersion()));
    sizer->Add(html_, 1, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
}
