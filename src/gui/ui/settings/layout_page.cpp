/*
 * Builds the Layout settings page and keeps it in step with the running keyboard. Each control's
 * handler passes the new value to the LayoutSettings member and then calls changed().
 * LayoutSettings gets the board and a callback that rebuilds the session's keys. changed() keeps
 * the keyboard window within the screens and calls updatePage(). updatePage() reads every value,
 * and which controls are enabled, back from LayoutSettings, so the controls hold no state of their
 * own.
 */
#include "gui/ui/settings/layout_page.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "core/session/running_keyboard.h"
#include "core/text/text_manager.h"
#include "gui/ui/settings/settings_rows.h"
#include "gui/window/main_frame.h"

namespace {

// Control ids, stable so that tests and tools can find the controls.
enum : int {
    kIdPredictionNone = 1101,  // 1101..1104: none, top, bottom, left
    kIdLayoutChoice = 1105,
    kIdLayoutMinus = 1107,
    kIdLayoutPlus = 1108,
    kIdLanguageSwitch = 1110,
    kIdQuickMove = 1111,
    kIdQuickMoveResize = 1112,
    kIdCharacterPrediction = 1113,
    kIdCompact = 1114,
    kIdMultimedia = 1115,
    kIdHideFunctionKeys = 1117,
};

// Indexed the same way as positions_ and the radio ids (kIdPredictionNone + i), and i is also the
// value given to setPredictionPosition, so the order of these four keys must match that numbering.
const char* const kPositionKeys[4] = {"WP_NONE", "WP_TOP", "WP_BOTTOM", "WP_LEFT"};

}  // namespace

settingsLayoutFrame::settingsLayoutFrame(wxWindow* parent, mainFrame& frame)
    : SettingsPage(parent, frame), settings_(board(), [this] { this->frame().session().rebuild(); }) {
    // The rows come first because updatePage dereferences every control pointer, and those stay
    // null until buildRows has created them.
    buildRows();
    updatePage();
}

void settingsLayoutFrame::buildRows() {
    wxFlexGridSizer* grid = makeSettingsGrid();

    // 1. Layout.
    {
        const wxString label = tr("SV_LAYOUT");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        layoutChoice_ = new wxChoice(this, kIdLayoutChoice);
        setAccessibleName(layoutChoice_, label);
        // Entries are appended in the order of layoutLabelKeys, so a selection index is the index
        // selectLayout receives and the one layoutIndex returns for SetSelection.
        for (const wxString& key : LayoutSettings::layoutLabelKeys()) layoutChoice_->Append(tr(key));
        layoutChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
            settings_.selectLayout(event.GetSelection());
            changed();
        });
        addToRow(row, layoutChoice_);
        const struct {
            int id;
            const char* text;
            int step;
        } buttons[] = {{kIdLayoutMinus, "-", -1}, {kIdLayoutPlus, "+", 1}};
        for (const auto& b : buttons) {
            wxButton* button = createStepButton(this, b.id, b.text, label);
            button->Bind(wxEVT_BUTTON, [this, step = b.step](wxCommandEvent&) {
                settings_.stepLayout(step);
                changed();
            });
            addToRow(row, button);
        }
        addSettingsRow(this, grid, label, row);
    }

    // 2. Position of the word prediction keys.
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (int i = 0; i < 4; ++i) {
            // Only the first button carries wxRB_GROUP, so the four form one exclusive group. For
            // example, i = 2 gets id 1103 and the text for WP_BOTTOM.
            positions_[i] = new wxRadioButton(this, kIdPredictionNone + i, tr(kPositionKeys[i]),
                                              wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
            // i is captured by value, so each button's handler passes its own position index
            // rather than the loop's last value.
            positions_[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
                settings_.setPredictionPosition(i);
                changed();
            });
            addToRow(row, positions_[i]);
        }
        addSettingsRow(this, grid, tr("SL_PREDITIONPOS_ST"), row);
    }

    // 3..8. The boxes carry their own texts: they take the page's whole
    // width below the rows with labels, so that the long texts fit.
    auto* boxes = new wxBoxSizer(wxVERTICAL);
    auto addBox = [boxes](wxWindow* box) { boxes->Add(box, 0, wxTOP, 4); };
    // Used for the four boxes that map directly onto a LayoutOption. The language switch and the
    // two quick-move boxes have their own setters and are wired separately below.
    auto optionBox = [this](int id, const char* key, LayoutOption option) {
        auto* box = new wxCheckBox(this, id, tr(key));
        box->Bind(wxEVT_CHECKBOX, [this, option](wxCommandEvent& event) {
            settings_.setOption(option, event.IsChecked());
            changed();
        });
        return box;
    };
    compact_ = optionBox(kIdCompact, "SL_COMPACTMODE", LayoutOption::Compact);
    addBox(compact_);

    // The language switch is not a LayoutOption, so it is bound to setLanguageSwitch instead of
    // going through optionBox.
    languageSwitch_ = new wxCheckBox(this, kIdLanguageSwitch, tr("SL_LANGSWITCH"));
    languageSwitch_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        settings_.setLanguageSwitch(event.IsChecked());
        changed();
    });
    addBox(languageSwitch_);

    {
        // Two boxes, one text: the first box shows the move key, the second
        // the move-and-resize key.  The first has no text of its own, so its
        // name and tooltip say which key it shows.
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        quickMove_ = new wxCheckBox(this, kIdQuickMove, wxString());
        setAccessibleName(quickMove_, tr("KB_MOVE_KEYBOARD"));
        quickMove_->SetToolTip(tr("KB_MOVE_KEYBOARD"));
        quickMoveResize_ = new wxCheckBox(this, kIdQuickMoveResize, tr("SL_QUICKMOVERESIZE"));
        quickMoveResize_->SetToolTip(tr("KB_MOVE_RESIZE_KEYBOARD"));
        const struct {
            wxCheckBox* box;
            QuickMoveBox which;
        } pair[] = {{quickMove_, QuickMoveBox::Move}, {quickMoveResize_, QuickMoveBox::MoveResize}};
        // Both boxes share one handler shape and differ only in the QuickMoveBox value they pass
        // to setQuickMoveBox.
        for (const auto& b : pair) {
            b.box->Bind(wxEVT_CHECKBOX, [this, which = b.which](wxCommandEvent& event) {
                settings_.setQuickMoveBox(which, event.IsChecked());
                changed();
            });
            addToRow(row, b.box);
        }
        // The row is added with the same 4 px top gap that addBox gives single boxes, so the
        // quick-move pair lines up with the others.
        boxes->Add(row, 0, wxTOP, 4);
    }

    hideFunctionKeys_ = optionBox(kIdHideFunctionKeys, "SL_HIDEFKEYS", LayoutOption::HideFunctionKeys);
    addBox(hideFunctionKeys_);
    characterPrediction_ =
        optionBox(kIdCharacterPrediction, "SL_CHARPREDKEYS", LayoutOption::CharacterPredictionKeys);
    addBox(characterPrediction_);
    multimedia_ = optionBox(kIdMultimedia, "SL_SPECIALKEYS", LayoutOption::MultimediaKeys);
    addBox(multimedia_);

    // A 4 px spacer comes first, then the labelled grid, then the boxes. Each gets 8 px side
    // margins and wxEXPAND, so the boxes take the page's full width.
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->AddSpacer(4);
    outer->Add(grid, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
    outer->Add(boxes, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    SetSizer(outer);
}

void settingsLayoutFrame::changed() {
    frame().keepInsideVirtualScreen(false);
    // The page is refreshed as a whole, not just the touched control, because one change can alter
    // the values and the enabled state that settings_ reports for other controls.
    updatePage();
}

void settingsLayoutFrame::updatePage() {
    layoutChoice_->SetSelection(settings_.layoutIndex());
    const int position = settings_.predictionPosition();
    // A position outside 0..3 leaves the radios as they were. Within the group, setting one radio
    // to true clears the other three.
    if (position >= 0 && position < 4) positions_[position]->SetValue(true);
    compact_->SetValue(settings_.option(LayoutOption::Compact));
    languageSwitch_->SetValue(settings_.languageSwitch());
    const QuickMoveBoxes quick = settings_.quickMoveBoxes();
    quickMove_->SetValue(quick.move);
    quickMoveResize_->SetValue(quick.moveResize);
    hideFunctionKeys_->SetValue(settings_.option(LayoutOption::HideFunctionKeys));
    characterPrediction_->SetValue(settings_.option(LayoutOption::CharacterPredictionKeys));
    multimedia_->SetValue(settings_.option(LayoutOption::MultimediaKeys));

    // Enabling is read after the values, on every refresh, so a layout change can switch other
    // controls on or off at once.
    const LayoutControlsEnabled enabled = settings_.enabled();
    for (wxRadioButton* radio : positions_) radio->Enable(enabled.predictionPosition);
    languageSwitch_->Enable(enabled.languageSwitch);
    characterPrediction_->Enable(enabled.characterPrediction);
    // Both quick-move boxes follow the single enabled.quickMove flag.
    quickMove_->Enable(enabled.quickMove);
    quickMoveResize_->Enable(enabled.quickMove);
    compact_->Enable(enabled.compact);
    hideFunctionKeys_->Enable(enabled.hideFunctionKeys);
    multimedia_->Enable(enabled.multimediaKeys);
}
