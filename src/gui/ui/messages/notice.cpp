/*
 * Shows two kinds of non-blocking message windows. showNotice creates a modeless, always-on-top
 * dialog that destroys itself on OK or on its close box. showTransientNotice creates a
 * TransientNotice popup, places it beside a screen point within that point's display and shows it;
 * the popup destroys itself when its one-shot timer fires or on a left click. Both windows are
 * heap objects whose deletion is left to Destroy, so the callers keep no pointer to them.
 */
#include "gui/ui/messages/notice.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/popupwin.h>
#include <wx/statbmp.h>
#include <wx/timer.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/text/text_manager.h"

#include <algorithm>
#include <wx/settings.h>

// Show rather than ShowModal, so the call returns at once and the keyboard stays usable.
void showNotice(wxWindow* parent, const wxString& text, const wxString& caption) {
    auto* dlg = new wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
                             wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP, "notice");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* label = new wxStaticText(dlg, wxID_ANY, text);
    // Wrapping at 420 pixels keeps a long text from becoming one wide line.
    label->Wrap(420);
    sizer->Add(label, 1, wxALL | wxEXPAND, 12);
    auto* ok = new wxButton(dlg, wxID_OK, "OK");
    sizer->Add(ok, 0, wxALL | wxALIGN_RIGHT, 8);
    dlg->SetSizerAndFit(sizer);
    // The dialog is modeless, so both OK and the close box destroy it explicitly rather than only
    // ending it.
    ok->Bind(wxEVT_BUTTON, [dlg](wxCommandEvent&) { dlg->Destroy(); });
    dlg->Bind(wxEVT_CLOSE_WINDOW, [dlg](wxCloseEvent&) { dlg->Destroy(); });
    dlg->CentreOnScreen();
    dlg->Show();
}

namespace {

// A borderless-frame popup that owns its timer and deletes itself; nothing else holds it.
class TransientNotice : public wxPopupWindow {
public:
    TransientNotice(wxWindow* parent, const wxString& title, const wxString& text, int ms)
        : wxPopupWindow(parent, wxBORDER_SIMPLE), timer_(this) {
        SetName("transientNotice");
        // The tooltip colours of the theme, both of them: a light text on a
        // dark tooltip background in some themes.
        SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
        SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticBitmap(this, wxID_ANY,
                                    wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)),
                 0, wxALL, 8);
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* heading = new wxStaticText(this, wxID_ANY, title);
        heading->SetFont(heading->GetFont().Bold());
        // Each text gets the popup's foreground explicitly, so it matches the tooltip background
        // set above.
        heading->SetForegroundColour(GetForegroundColour());
        column->Add(heading, 0, wxBOTTOM, 4);
        auto* body = new wxStaticText(this, wxID_ANY, text);
        body->SetForegroundColour(GetForegroundColour());
        body->Wrap(360);
        column->Add(body, 0);
        row->Add(column, 1, wxTOP | wxRIGHT | wxBOTTOM, 8);
        SetSizerAndFit(row);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Destroy(); });
        // Mouse clicks do not pass from a child to its parent, so every child as well as the popup
        // itself gets the closing handler.
        for (wxWindow* w : GetChildren()) w->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Destroy(); });
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Destroy(); });
        // One shot: the timer fires once after ms milliseconds, and its handler destroys the
        // popup.
        timer_.StartOnce(ms);
    }

private:
    wxTimer timer_;
};

}  // namespace

void showTransientNotice(wxWindow* parent, const wxString& title, const wxString& text, const wxPoint& at,
                         int ms) {
    auto* notice = new TransientNotice(parent, title, text, ms);
    // Just above the point, kept on its screen.
    const wxSize size = notice->GetSize();
    // A point outside every display gives wxNOT_FOUND; then the client area of display 0 is used.
    const int index = wxDisplay::GetFromPoint(at);
    const wxRect screen = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
    // Centred horizontally, 4 pixels above the point: at (500, 300) with a 200 by 80 popup gives
    // (400, 216); if that top lies above the screen, the popup moves 8 pixels below the point
    // instead.
    wxPoint p(at.x - size.x / 2, at.y - size.y - 4);
    if (p.y < screen.y) p.y = at.y + 8;
    // GetRight and GetBottom are inclusive, hence the +1; a popup larger than the screen gets its
    // left or top edge on the screen, since max is applied last.
    p.x = std::max(screen.x, std::min(p.x, screen.GetRight() - size.x + 1));
    p.y = std::max(screen.y, std::min(p.y, screen.GetBottom() - size.y + 1));
    // A zero size places the popup exactly at p.
    notice->Position(p, wxSize(0, 0));
    notice->Show();
}
