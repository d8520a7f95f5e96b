/*
 * Builds the Colours settings page: a two-column grid of labels and swatch buttons, one for each
 * UserColourScheme colour. The scheme is read from the store's config when the page is built (with
 * no store, read gets a null config) and applied to the board through applyColours. Clicking a
 * swatch runs chooseColour, which asks a colour dialog or the test answer, stores the colour
 * through setUserColour, logs it and repaints the swatches. The destructor calls writeNow, and
 * WriteConfig writes the scheme to the given config.
 */
#include "gui/ui/settings/colours_page.h"

#include <wx/bmpbuttn.h>
#include <wx/colordlg.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/app/debug_log.h"
#include "core/keyboard/mirelboard.h"
#include "core/settings/extended_settings.h"
#include "core/text/text_manager.h"
#include "gui/window/main_frame.h"

namespace {

// Button i gets the id kFirstButtonId + i.
constexpr int kFirstButtonId = 1207;
constexpr int kButtonWidth = 32;
constexpr int kButtonHeight = 28;

// A test hook: while it is empty chooseColour opens the real colour dialog; once set, it answers
// in the dialog's place.
std::function<bool(wxColour&)>& dialogAnswer() {
    static std::function<bool(wxColour&)> answer;
    return answer;
}

// A swatch of the colour with a thin dark frame, so that a colour close to
// the button's own still shows where it is.
wxBitmap swatch(const wxColour& colour, const wxSize& size) {
    wxBitmap bitmap(size.x, size.y);
    // The memory DC paints into the bitmap; selecting wxNullBitmap before returning releases it so
    // the bitmap can be used on a button.
    wxMemoryDC dc(bitmap);
    dc.SetPen(wxPen(wxColour(64, 64, 64)));
    dc.SetBrush(wxBrush(colour));
    // The pen draws the frame and the brush fills the inside with the colour.
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxString withoutColon(wxString text) {
    text.Trim();
    if (text.EndsWith(":")) text.RemoveLast();
    return text;
}

}  // namespace

void settingsColors::setDialogAnswerForTests(std::function<bool(wxColour&)> answer) {
    dialogAnswer() = std::move(answer);
}

settingsColors::settingsColors(wxWindow* parent, mainFrame& frame)
    : SettingsPage(parent, frame), scheme_(UserColourScheme::read(store() ? store()->config() : nullptr)) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    // Two columns, with 4 pixels between rows and 12 between columns, scaled by FromDIP.
    auto* grid = new wxFlexGridSizer(2, FromDIP(4), FromDIP(12));
    for (int i = 0; i < UserColourScheme::ColourCount; ++i) {
        const auto which = UserColourScheme::Colour(i);
        const wxString label = tr(userColourLabelKey(which));
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        const wxSize size = FromDIP(wxSize(kButtonWidth, kButtonHeight));
        buttons_[i] = new wxBitmapButton(this, kFirstButtonId + i, swatch(scheme_.colour(which), size),
                                         wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        setAccessibleName(buttons_[i], withoutColon(label));
        buttons_[i]->SetToolTip(withoutColon(label));
        // which is captured by value, so each button's handler chooses its own colour.
        buttons_[i]->Bind(wxEVT_BUTTON, [this, which](wxCommandEvent&) { chooseColour(which); });
        grid->Add(buttons_[i], 0, wxALIGN_CENTER_VERTICAL);
    }
    top->Add(grid, 0, wxALL, FromDIP(8));
    wxString info = tr("SC_INFOTEXT");
    top->Add(new wxStaticText(this, wxID_ANY, info), 0, wxALL, FromDIP(8));
    SetSizer(top);
    // Applies the scheme just read both to the swatches and to the board.
    applyColours();
}

settingsColors::~settingsColors() { writeNow(); }

void settingsColors::updatePage() {
    for (int i = 0; i < UserColourScheme::ColourCount; ++i) {
        const wxSize size = FromDIP(wxSize(kButtonWidth, kButtonHeight));
        // Only the bitmaps are replaced; the set of buttons stays fixed at ColourCount.
        buttons_[i]->SetBitmap(swatch(scheme_.colour(UserColourScheme::Colour(i)), size));
    }
}

void settingsColors::applyColours() {
    updatePage();
    board().applyUserColours(scheme_);
}

void settingsColors::chooseColour(UserColourScheme::Colour which) {
    wxColour chosen = scheme_.colour(which);
    bool confirmed;
    if (dialogAnswer()) {
        confirmed = dialogAnswer()(chosen);
    } else {
        wxColourData data;
        // Asks for the dialog with its custom-colour part already open, where the platform has
        // one.
        data.SetChooseFull(true);
        data.SetColour(chosen);
        wxColourDialog dialog(this, &data);
        dialog.SetTitle(withoutColon(tr(userColourLabelKey(which))));
        confirmed = dialog.ShowModal() == wxID_OK;
        if (confirmed) chosen = dialog.GetColourData().GetColour();
    }
    // A cancelled dialog or an invalid colour leaves the scheme and the board unchanged.
    if (!confirmed || !chosen.IsOk()) return;
    // setUserColour is given both the board and the scheme, so the new colour reaches the keyboard
    // at once.
    setUserColour(board(), scheme_, which, chosen);
    debugLine(
        wxString::Format("settingsColors: %s = %s", UserColourScheme::configKey(which), colourText(chosen)));
    updatePage();
}

// Returns whatever the scheme's write reports.
bool settingsColors::WriteConfig(wxConfigBase* config) { return scheme_.write(config); }
