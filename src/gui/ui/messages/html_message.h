// The program's modal message dialog: an HTML page with links, an OK button,
// up to two check boxes whose states go back to the caller, and an optional
// countdown that closes it by itself.
#pragma once

#include <wx/dialog.h>
#include <wx/html/htmlwin.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <functional>

#include "core/app/html_message_model.h"

class wxCheckBox;
class wxStaticText;
class htmlMessageDialog;

// The dialog's HTML view: links go to its dialog, and the page may load
// only the program's own "memory:" images.
class htmlMessageWin : public wxHtmlWindow {
public:
    htmlMessageWin(htmlMessageDialog* dialog, wxWindow* parent);

    void OnLinkClicked(const wxHtmlLinkInfo& link) override;
    wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, const wxString& url,
                                     wxString* redirect) const override;

private:
    htmlMessageDialog* dialog_;
};

class htmlMessageDialog : public wxDialog {
public:
    // label/value pairs: a check box exists only with a label and a value
    // pointer; it starts in the state the pointer holds.  autoCloseSeconds
    // <= 0: no countdown.  closedFlag (may be null) becomes true when the
    // countdown closes the dialog.
    htmlMessageDialog(wxWindow* parent, const wxString& page, const wxString& title, int autoCloseSeconds,
                      bool* closedFlag, const wxString& label1, bool* value1, const wxString& label2,
                      bool* value2);
    ~htmlMessageDialog() override;

    // A link of the page was clicked: "autoupdate" ends the dialog with
    // HTML_MESSAGE_AUTOUPDATE; any other link ends it with HTML_MESSAGE_OK
    // after web and mail links were handed to the system's URL handler.
    void handleLink(const wxString& target);

    bool closedAutomatically() const { return countdown_.closedAutomatically(); }
    int secondsLeft() const { return countdown_.secondsLeft(); }
    htmlMessageWin* htmlView() const { return html_; }
    wxCheckBox* checkBox1() const { return check1_; }
    wxCheckBox* checkBox2() const { return check2_; }
    wxStaticText* countdownText() const { return countdownText_; }

private:
    void onTimer(wxTimerEvent& event);

    wxTimer timer_;
    HtmlMessageCountdown countdown_;
    htmlMessageWin* html_ = nullptr;
    wxCheckBox* check1_ = nullptr;
    wxCheckBox* check2_ = nullptr;
    wxStaticText* countdownText_ = nullptr;
};

// Shows the dialog centred on the screen and modal, stores the final state
// of each check box in its value pointer (false for a box that was not
// created) and returns the end code: HTML_MESSAGE_OK, HTML_MESSAGE_CANCEL
// (close box, Escape or the countdown) or HTML_MESSAGE_AUTOUPDATE.
int showHtmlMessage(wxWindow* parent, const wxString& page, const wxString& title, int autoCloseSeconds = 0,
                    bool* closedFlag = nullptr, const wxString& label1 = wxString(), bool* value1 = nullptr,
                    const wxString& label2 = wxString(), bool* value2 = nullptr);

// A message in the page of messageHtml with the image of iconKind (the
// toolkit's message-box icon flags), the product name as caption and 15
// seconds of auto-close.
int showMessage(wxWindow* parent, const wxString& message, long iconKind);

// Who opens the web and mail links of a page; unset: the platform's
// openUrl.  Tests put a recorder here.  Returns the one set before.
using HtmlMessageLinkOpener = std::function<bool(const wxString& target)>;
HtmlMessageLinkOpener setHtmlMessageLinkOpener(HtmlMessageLinkOpener opener);
