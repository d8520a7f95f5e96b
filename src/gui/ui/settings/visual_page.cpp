/*
 * Builds the Visual page as rows of the settings grid, each a label with a choice, a check box or
 * step buttons, and routes each control to a VisualSettings object that changes the running
 * keyboard and rebuilds the session through the callback given at construction. After a change the
 * page reads the values back with updatePage instead of keeping its own. Size changes also keep
 * the keyboard window inside the virtual screen and reselect the size item, both measured against
 * the primary screen. The arrow buttons move the keyboard window itself by a step from its current
 * origin.
 */
#include "gui/ui/settings/visual_page.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include <functional>

#include "core/session/running_keyboard.h"
#include "core/text/text_manager.h"
#include "gui/ui/settings/settings_rows.h"
#include "gui/window/main_frame.h"
#include "platform/platform.h"

namespace {

// Control ids, stable so that tests and tools can find the controls.
enum : int {
    kIdSizeChoice = 1003,
    kIdSizeMinus = 1004,
    kIdSizePlus = 1005,
    kIdStyleChoice = 1006,
    kIdStyleMinus = 1007,
    kIdStylePlus = 1008,
    kIdRatioMinus = 1009,
    kIdRatioPlus = 1010,
    kIdBorderMinus = 1013,
    kIdBorderPlus = 1014,
    kIdFontMinus = 1017,
    kIdFontPlus = 1018,
    kIdClearType = 1019,
    kIdRoundingMinus = 1020,
    kIdRoundingPlus = 1021,
    kIdTransparencyMinus = 1024,
    kIdTransparencyPlus = 1025,
    kIdLeft = 1027,
    kIdRight = 1028,
    kIdUp = 1029,
    kIdDown = 1030,
};

// The arrows are drawn in the default GUI font, which has them.
const wchar_t* const kArrowLeft = L"\u2190";
const wchar_t* const kArrowRight = L"\u2192";
const wchar_t* const kArrowUp = L"\u2191";
const wchar_t* const kArrowDown = L"\u2193";

// Falls back to "en" when no text manager exists, so the scheme names can still be listed.
wxString uiLanguage() { return textManager() ? textManager()->getLanguage() : wxString("en"); }

}  // namespace

settingsVisualFrame::settingsVisualFrame(wxWindow* parent, mainFrame& frame)
    : SettingsPage(parent, frame), settings_(board(), [this] { this->frame().session().rebuild(); }) {
    // buildRows must come first: updatePage uses the choice and check box pointers it creates.
    buildRows();
    updatePage();
}

void settingsVisualFrame::buildRows() {
    wxFlexGridSizer* grid = makeSettingsGrid();

    // A "-" and a "+" button that act on the keyboard; the page shows the
    // keyboard's values afterwards.
    auto stepRow = [this](wxSizer* row, const wxString& label, int minusId, int plusId,
                          std::function<bool(Step)> step) {
        // The step callback reports whether the keyboard changed; the page is read back only on
        // true, so a step at the end of a range touches nothing.
        const struct {
            int id;
            const char* text;
            Step direction;
        } buttons[] = {{minusId, "-", Step::Minus}, {plusId, "+", Step::Plus}};
        for (const auto& b : buttons) {
            wxButton* button = createStepButton(this, b.id, b.text, label);
            // step is copied into each handler, because stepRow's parameter is gone once buildRows
            // returns.
            button->Bind(wxEVT_BUTTON, [this, step, direction = b.direction](wxCommandEvent&) {
                if (step(direction)) updatePage();
            });
            addToRow(row, button);
        }
    };

    // 1. Position.
    {
        const wxString label = tr("SV_POSITION");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        const struct {
            int id;
            const wchar_t* text;
            PositionStep step;
        } arrows[] = {{kIdLeft, kArrowLeft, PositionStep::Left},
                      {kIdRight, kArrowRight, PositionStep::Right},
                      {kIdUp, kArrowUp, PositionStep::Up},
                      {kIdDown, kArrowDown, PositionStep::Down}};
        for (const auto& arrow : arrows) {
            wxButton* button = createStepButton(this, arrow.id, arrow.text, label);
            // Moving skips updatePage, since no control on the page shows the position.
            button->Bind(wxEVT_BUTTON, [this, step = arrow.step](wxCommandEvent&) { move(step); });
            addToRow(row, button);
        }
        addSettingsRow(this, grid, label, row);
    }

    // 2. Colour scheme.
    {
        const wxString label = tr("SV_COLORTHEME");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        styleChoice_ = new wxChoice(this, kIdStyleChoice);
        setAccessibleName(styleChoice_, label);
        styleChoice_->SetMinSize(wxSize(200, -1));
        styleChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
            // The selected index goes to the settings; updatePage then reselects the keyboard's
            // actual style.
            settings_.selectStyle(event.GetSelection());
            updatePage();
        });
        addToRow(row, styleChoice_);
        stepRow(row, label, kIdStyleMinus, kIdStylePlus, [this](Step s) {
            settings_.stepStyle(s);
            return true;  // the choice shows the keyboard's style either way
        });
        addSettingsRow(this, grid, label, row);
    }

    // 3. Size.
    {
        const wxString label = tr("SV_SIZE");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        sizeChoice_ = new wxChoice(this, kIdSizeChoice);
        setAccessibleName(sizeChoice_, label);
        // The size items come from fixed keys and are filled once here, while the scheme list is
        // refilled by updatePage.
        for (const char* key : sizeItemKeys()) sizeChoice_->Append(tr(key));
        sizeChoice_->SetMinSize(wxSize(200, -1));
        sizeChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
            // Only a true result, meaning the size was applied, moves the window back on screen
            // and reselects the item; this handler never calls updatePage.
            if (settings_.applySizeItem(event.GetSelection(), primaryScreen())) sizeChanged();
        });
        addToRow(row, sizeChoice_);
        stepRow(row, label, kIdSizeMinus, kIdSizePlus, [this](Step s) {
            // A step that changed nothing returns false before sizeChanged, so stepRow also skips
            // updatePage.
            if (!settings_.stepSize(s)) return false;
            sizeChanged();
            return true;
        });
        addSettingsRow(this, grid, label, row);
    }

    // 4. Size ratio, 5. key border.
    {
        const wxString label = tr("SV_RATIO");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        stepRow(row, label, kIdRatioMinus, kIdRatioPlus, [this](Step s) {
            if (!settings_.stepScaleRatio(s)) return false;
            sizeChanged();
            return true;
        });
        addSettingsRow(this, grid, label, row);
    }
    {
        const wxString label = tr("SV_BORDER");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        stepRow(row, label, kIdBorderMinus, kIdBorderPlus, [this](Step s) {
            if (!settings_.stepSpacing(s)) return false;
            sizeChanged();
            return true;
        });
        addSettingsRow(this, grid, label, row);
    }

    // 6. Font size, with the font smoothing box.
    {
        const wxString label = tr("SV_FONTSIZE");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        clearType_ = new wxCheckBox(this, kIdClearType, tr("SV_CLEARTYPE"));
        clearType_->Bind(wxEVT_CHECKBOX,
                         [this](wxCommandEvent& event) { settings_.setClearType(event.IsChecked()); });
        addToRow(row, clearType_);
        // Font, rounding and transparency steps only reread the page; they do not run sizeChanged.
        stepRow(row, label, kIdFontMinus, kIdFontPlus, [this](Step s) { return settings_.stepFontSize(s); });
        addSettingsRow(this, grid, label, row);
    }

    // 7. Rounding, 8. transparency.
    {
        const wxString label = tr("SV_KEYROUND");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        stepRow(row, label, kIdRoundingMinus, kIdRoundingPlus,
                [this](Step s) { return settings_.stepRounding(s); });
        addSettingsRow(this, grid, label, row);
    }
    {
        const wxString label = tr("SV_TRANSPARENCY");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        stepRow(row, label, kIdTransparencyMinus, kIdTransparencyPlus,
                [this](Step s) { return settings_.stepTransparency(s); });
        addSettingsRow(this, grid, label, row);
    }

    auto* outer = new wxBoxSizer(wxVERTICAL);
    // Eight rows of buttons as high as the theme makes them: little room
    // above and below, so that they fit the settings window.
    outer->AddSpacer(4);
    outer->Add(grid, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
    outer->AddSpacer(4);
    SetSizer(outer);
}

void settingsVisualFrame::fillStyles() {
    const std::vector<wxString> names = settings_.styleNames(uiLanguage());
    // The list is rebuilt only when a count or a name differs, for example after a change of
    // interface language, so a plain update does not clear the choice.
    bool same = styleChoice_->GetCount() == names.size();
    for (size_t i = 0; same && i < names.size(); ++i) same = styleChoice_->GetString(unsigned(i)) == names[i];
    if (same) return;
    styleChoice_->Clear();
    for (const wxString& name : names) styleChoice_->Append(name);
}

void settingsVisualFrame::updatePage() {
    fillStyles();
    // The selection is set after fillStyles, because Clear drops it.
    styleChoice_->SetSelection(settings_.styleIndex());
    clearType_->SetValue(settings_.clearType());
    showSizeItem();
}

// The size item is worked out for the same primary-screen size that applySizeItem is given, so the
// shown item and the applied one agree.
void settingsVisualFrame::showSizeItem() { sizeChoice_->SetSelection(settings_.sizeItem(primaryScreen())); }

void settingsVisualFrame::sizeChanged() {
    // The window is first brought back inside the screens and only then is the size item shown.
    frame().keepInsideVirtualScreen(false);
    showSizeItem();
}

void settingsVisualFrame::move(PositionStep step) {
    // The step starts from the window's current origin, so repeated clicks add up.
    const wxPoint to = steppedPosition(frame().windowOrigin(), step);
    frame().moveTo(to.x, to.y);
    frame().keepInsideVirtualScreen(false);
}

wxSize settingsVisualFrame::primaryScreen() const {
    const klavo::platform::Rect screen = klavo::platform::get().windows().primaryScreen();
    // Only the width and height of the primary screen are kept; its position is dropped.
    return wxSize(screen.width, screen.height);
}
