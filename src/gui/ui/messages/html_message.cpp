/*
 * Builds and runs the program's modal HTML message dialog. showHtmlMessage constructs an
 * htmlMessageDialog, which lays out an htmlMessageWin sized to its laid-out page, the optional
 * check boxes, an OK button and, only when the countdown is active, a countdown label refreshed by
 * a one-second timer. A click in the view goes from htmlMessageWin::OnLinkClicked to handleLink,
 * which asks htmlMessageLink what to do, may open the target through the replaceable link opener,
 * and ends the modal loop. After ShowModal returns, the check box states are copied into the
 * caller's pointers while the dialog still exists on the stack.
 */
#include "gui/ui/messages/html_message.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "core/text/text_manager.h"
#include "platform/platform.h"

namespace {

// A function-local static, shared by setHtmlMessageLinkOpener and openLink; it stays empty until
// someone sets an opener.
HtmlMessageLinkOpener& linkOpener() {
    static HtmlMessageLinkOpener opener;
    return opener;
}

// With an opener set, it alone handles the target; otherwise the target is converted to UTF-8 for
// the platform's openUrl. handleLink ignores the returned bool.
bool openLink(const wxString& target) {
    if (linkOpener()) return linkOpener()(target);
    return klavo::platform::get().processes().openUrl(target.ToStdString(wxConvUTF8));
}

// The starting size of both the view and the dialog; the view is then resized to its page when a
// laid-out page is available.
constexpr int HTML_VIEW_WIDTH = 380;
constexpr int HTML_VIEW_HEIGHT = 260;

}  // namespace

// The current opener is moved out before the new one moves in, so the caller gets it back and can
// restore it later.
HtmlMessageLinkOpener setHtmlMessageLinkOpener(HtmlMessageLinkOpener opener) {
    HtmlMessageLinkOpener previous = std::move(linkOpener());
    linkOpener() = std::move(opener);
    return previous;
}

htmlMessageWin::htmlMessageWin(htmlMessageDialog* dialog, wxWindow* parent)
    : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(HTML_VIEW_WIDTH, HTML_VIEW_HEIGHT),
                   wxHW_SCROLLBAR_NEVER | wxBORDER_SUNKEN, "htmlMessageWin"),
      dialog_(dialog) {
    SetBorders(8);
}

void htmlMessageWin::OnLinkClicked(const wxHtmlLinkInfo& link) { dialog_->handleLink(link.GetHref()); }

// Every resource the page asks for is checked by htmlMessageResourceAllowed; whatever it rejects
// is blocked instead of loaded.
wxHtmlOpeningStatus htmlMessageWin::OnOpeningURL(wxHtmlURLType, const wxString& url, wxString*) const {
    return htmlMessageResourceAllowed(url) ? wxHTML_OPEN : wxHTML_BLOCK;
}

htmlMessageDialog::htmlMessageDialog(wxWindow* parent, const wxString& page, const wxString& title,
                                     int autoCloseSeconds, bool* closedFlag, const wxString& label1,
                                     bool* value1, const wxString& label2, bool* value2)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(HTML_VIEW_WIDTH, HTML_VIEW_HEIGHT),
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU, "htmlMessageDialog"),
      timer_(this),
      countdown_(autoCloseSeconds, closedFlag) {
    auto* panel = new wxPanel(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    // The view takes the size of its laid-out page, so it never needs to
    // scroll: a longer text makes the dialog taller.
    html_ = new htmlMessageWin(this, panel);
    html_->SetPage(page);
    // Without an internal representation the view keeps its default 380 by 260 size.
    if (wxHtmlContainerCell* cell = html_->GetInternalRepresentation()) {
        wxSize content(cell->GetWidth(), cell->GetHeight());
        // ClientToWindowSize adds the sunken border to the content size, so the client area holds
        // the whole page without scrolling.
        html_->SetInitialSize(html_->ClientToWindowSize(content));
    }
    sizer->Add(html_, 1, wxEXPAND | wxALL, 4);

    sizer->Add(new wxStaticLine(panel), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* boxes = new wxBoxSizer(wxVERTICAL);
    // Only when htmlMessageHasCheckBox holds is *value1 read; otherwise check1_ stays null, which
    // checkBox1 and showHtmlMessage rely on.
    if (htmlMessageHasCheckBox(label1, value1)) {
        check1_ = new wxCheckBox(panel, wxID_ANY, label1);
        check1_->SetValue(*value1);
        boxes->Add(check1_, 0, wxALL, 5);
    }
    if (htmlMessageHasCheckBox(label2, value2)) {
        check2_ = new wxCheckBox(panel, wxID_ANY, label2);
        check2_->SetValue(*value2);
        boxes->Add(check2_, 0, wxALL, 5);
    }
    row->Add(boxes, 0);
    // The stretch spacer keeps the check boxes at the left and pushes OK to the right edge.
    row->AddStretchSpacer(1);
    auto* ok = new wxButton(panel, wxID_OK, "OK");
    // As the default button, OK is pressed by Enter.
    ok->SetDefault();
    row->Add(ok, 0, wxALL | wxALIGN_BOTTOM, 5);
    sizer->Add(row, 0, wxEXPAND | wxALL, 5);

    // The label exists only for an active countdown, so onTimer tests countdownText_ before using
    // it.
    if (countdown_.active()) {
        sizer->AddSpacer(8);
        countdownText_ = new wxStaticText(panel, wxID_ANY, autoCloseText(countdown_.secondsLeft()));
        sizer->Add(countdownText_, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    }

    panel->SetSizer(sizer);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(panel, 1, wxEXPAND);
    // Fitting gives the dialog the sizer's minimum size, so a taller page makes a taller dialog.
    SetSizerAndFit(top);
    SetEscapeId(wxID_CANCEL);

    // The handler is bound even without a countdown, but the timer only starts for an active one,
    // ticking every 1000 ms.
    Bind(wxEVT_TIMER, &htmlMessageDialog::onTimer, this, timer_.GetId());
    if (countdown_.active()) timer_.Start(1000);
}

// Stopping the timer here keeps a pending tick from reaching a dialog that is being destroyed.
htmlMessageDialog::~htmlMessageDialog() { timer_.Stop(); }

void htmlMessageDialog::handleLink(const wxString& target) {
    HtmlMessageLink link = htmlMessageLink(target);
    // A target the system cannot open fails on its own; the dialog ends
    // all the same.
    if (link.open) openLink(target);
    // The IsModal test lets handleLink be called outside ShowModal; then only the link is opened.
    if (IsModal()) EndModal(link.endCode);
}

void htmlMessageDialog::onTimer(wxTimerEvent&) {
    // When tick reports the end, the timer stops first so no further tick arrives, and the dialog
    // ends as if cancelled.
    if (countdown_.tick()) {
        timer_.Stop();
        if (IsModal()) EndModal(HTML_MESSAGE_CANCEL);
        return;
    }
    if (countdownText_ && countdown_.active()) {
        countdownText_->SetLabel(autoCloseText(countdown_.secondsLeft()));
        // The new label text can change its width, so the panel is laid out again to keep it
        // centred.
        countdownText_->GetParent()->Layout();
    }
}

int showHtmlMessage(wxWindow* parent, const wxString& page, const wxString& title, int autoCloseSeconds,
                    bool* closedFlag, const wxString& label1, bool* value1, const wxString& label2,
                    bool* value2) {
    htmlMessageDialog dialog(parent, page, title, autoCloseSeconds, closedFlag, label1, value1, label2,
                             value2);
    dialog.CentreOnScreen();
    int result = dialog.ShowModal();
    wxCheckBox* box1 = dialog.checkBox1();
    wxCheckBox* box2 = dialog.checkBox2();
    // The boxes are read after ShowModal returns but before the dialog leaves scope; a box that
    // was never created stores false.
    storeHtmlMessageCheckBox(value1, box1 != nullptr, box1 && box1->GetValue());
    storeHtmlMessageCheckBox(value2, box2 != nullptr, box2 && box2->GetValue());
    return result;
}

int showMessage(wxWindow* parent, const wxString& message, long iconKind) {
    // No check boxes and no closed flag; 15 seconds of auto-close.
    return showHtmlMessage(parent, messageHtml(message, iconKind), TextManager::productName(), 15);
}
