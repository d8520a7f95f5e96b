/*
 * Builds the extended main settings page: check boxes for program and keyboard switches, a −/+
 * pair for the keyboard's outer border, and two timing choices with −/+ buttons. Every control
 * writes straight into appState(), the board's globals, its layout bits or hidden keys, or the SV
 * registry, and then calls applied(), which rebuilds the frame's session so the change takes
 * effect at once. Layout and hidden-key boxes are remembered in maps from each box to its bit, so
 * updatePage can set all of them from the board in one loop; registry boxes are found again by id
 * through findControl. The constructor ends with updatePage, so every control starts with the
 * current values.
 */
#include "gui/ui/settings/ex_main_page.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "core/app/app_state.h"
#include "core/app/debug_log.h"
#include "core/config/sv_manager.h"
#include "core/keyboard/mirelboard.h"
#include "core/session/running_keyboard.h"
#include "core/settings/extended_settings.h"
#include "core/text/text_manager.h"
#include "gui/ui/settings/sv_controls.h"
#include "gui/window/main_frame.h"
#include "platform/platform.h"

namespace {

// Each timing row also uses the next two ids for its − and + buttons (click delay 2017, 2018,
// 2019; event delay 2020, 2021, 2022), so those gaps in the list must stay free.
enum : int {
    ID_BORDER_MINUS = 2002,
    ID_BORDER_PLUS = 2003,
    ID_REPLACE_CAPS = 2004,
    ID_REPLACE_TAB = 2005,
    ID_MINIMIZE_FRAME = 2007,
    ID_COPY_PASTE = 2008,
    ID_ADDITIONAL_RETURN = 2010,
    ID_HIDE_CONTROL = 2011,
    ID_HIDE_WINDOWS = 2012,
    ID_HIDE_ALT = 2013,
    ID_DELETE_WORD_KEY = 2014,
    ID_ALTERNATIVE_DELETE = 2015,
    ID_MOUSE_HOOK = 2016,
    ID_CLICK_DELAY = 2017,
    ID_EVENT_DELAY = 2020,
};

// The spacing around each control, in DIP, scaled by FromDIP.
constexpr int kGap = 3;

}  // namespace

settingsExMain::settingsExMain(wxWindow* parent, mainFrame& frame) : SettingsPage(parent, frame) {
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* options = new wxStaticBoxSizer(wxVERTICAL, this, tr("SFX_SETTINGS"));
    wxWindow* box = options->GetStaticBox();
    // The boxes are made as children of the static box that the sizer draws around them.
    auto addBox = [&](int id, const char* key) {
        auto* check = new wxCheckBox(box, id, tr(key));
        options->Add(check, 0, wxALL, FromDIP(kGap));
        return check;
    };

    minimizeFrame_ = addBox(ID_MINIMIZE_FRAME, "SFXM_SHOWMINIMIZEFRAME");
    minimizeFrame_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        appState().showMinimizeFrame = e.IsChecked();
        applied();
    });
    // Only the copy-paste box is kept, because updatePage also enables or disables it; the other
    // layout boxes are reached through layoutBoxes_.
    addLayoutBox(box, options, ID_DELETE_WORD_KEY, "SFXM_SHOWDELETEWORDMACRO", ExLayoutBit::DeleteWordKey);
    alternativeDelete_ = addBox(ID_ALTERNATIVE_DELETE, "SFXM_ALTERNATIVEDELETWORD");
    alternativeDelete_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        board().globals().alternativeDeleteWord = e.IsChecked();
        applied();
    });
    mouseHook_ = addBox(ID_MOUSE_HOOK, "SFXM_MOUSEHOOKALWAYSON");
    mouseHook_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        appState().mouseHookAlwaysOn = e.IsChecked();
        // The pointer filter runs only while the pointer is over the
        // keyboard; switched off, it must not stay on.
        if (!e.IsChecked()) klavo::platform::get().input().setPointerFilter(false);
        applied();
    });
    copyPaste_ = addLayoutBox(box, options, ID_COPY_PASTE, "SFXM_SHOWCOPYPASTE", ExLayoutBit::CopyPaste);
    addLayoutBox(box, options, ID_REPLACE_CAPS, "SFXM_REPLACE_CAPS", ExLayoutBit::ReplaceCaps);
    addLayoutBox(box, options, ID_REPLACE_TAB, "SFXM_REPLACE_TAB", ExLayoutBit::ReplaceTab);
    addLayoutBox(box, options, ID_ADDITIONAL_RETURN, "SFXM_ADDITIONAL_RETURN", ExLayoutBit::AdditionalReturn);
    addHiddenBox(box, options, ID_HIDE_CONTROL, "SFXM_HIDE_CONTROL", HiddenKeys::Control);
    addHiddenBox(box, options, ID_HIDE_WINDOWS, "SFXM_HIDE_WINDOWS", HiddenKeys::Windows);
    addHiddenBox(box, options, ID_HIDE_ALT, "SFXM_HIDE_ALT", HiddenKeys::Alt);

    // The registry keeps these values itself; the bound boxes follow it.
    if (SVManager* registry = svManager()) {
        // An id for which createCheckBox returns null gets no box; updatePage skips it too,
        // because findControl then finds no check box.
        for (int id : extendedRegistrySwitches()) {
            wxCheckBox* check = createCheckBox(*registry, box, id);
            if (!check) continue;
            options->Add(check, 0, wxALL, FromDIP(kGap));
            check->Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent& e) {
                if (SVManager* r = svManager()) setRegistrySwitch(*r, id, e.IsChecked());
                applied();
                // Skip lets the event go on to any other handler bound for it.
                e.Skip();
            });
        }
    }
    top->Add(options, 0, wxEXPAND | wxALL, FromDIP(4));

    auto* borderRow = new wxBoxSizer(wxHORIZONTAL);
    const wxString borderLabel = tr("SFXM_GLOBAL_BORDER");
    borderRow->Add(new wxStaticText(this, wxID_ANY, borderLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                   FromDIP(8));
    borderRow->Add(createStepButton(this, ID_BORDER_MINUS, "-", borderLabel), 0, wxALIGN_CENTER_VERTICAL);
    borderRow->Add(createStepButton(this, ID_BORDER_PLUS, "+", borderLabel), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(borderRow, 0, wxALL, FromDIP(6));
    auto stepBorder = [this](int step) {
        // stepOuterBorder returns the new border, which is logged before the rebuild.
        debugLine(wxString::Format("settingsExMain: outer border %d", board().stepOuterBorder(step)));
        applied();
    };
    Bind(
        wxEVT_BUTTON, [stepBorder](wxCommandEvent&) { stepBorder(-1); }, ID_BORDER_MINUS);
    Bind(
        wxEVT_BUTTON, [stepBorder](wxCommandEvent&) { stepBorder(1); }, ID_BORDER_PLUS);

    auto* timing = new wxStaticBoxSizer(wxVERTICAL, this, tr("SF_CLICKMODE"));
    clickDelay_ = addTimingRow(timing->GetStaticBox(), timing, ID_CLICK_DELAY, "SFXM_MINIMUM_CLICK_DELAY",
                               ExTiming::ClickDelay);
    eventDelay_ = addTimingRow(timing->GetStaticBox(), timing, ID_EVENT_DELAY, "SFXM_KEYBOARDEVENT_DELAY",
                               ExTiming::KeyboardEventDelay);
    top->Add(timing, 0, wxEXPAND | wxALL, FromDIP(4));

    SetSizer(top);
    updatePage();
}

wxCheckBox* settingsExMain::addLayoutBox(wxWindow* parent, wxSizer* sizer, int id, const char* labelKey,
                                         ExLayoutBit bit) {
    auto* check = new wxCheckBox(parent, id, tr(labelKey));
    sizer->Add(check, 0, wxALL, FromDIP(kGap));
    layoutBoxes_[check] = bit;
    check->Bind(wxEVT_CHECKBOX, [this, bit](wxCommandEvent& e) {
        setExLayoutBit(board(), bit, e.IsChecked());
        applied();
    });
    return check;
}

wxCheckBox* settingsExMain::addHiddenBox(wxWindow* parent, wxSizer* sizer, int id, const char* labelKey,
                                         HiddenKeys keys) {
    auto* check = new wxCheckBox(parent, id, tr(labelKey));
    sizer->Add(check, 0, wxALL, FromDIP(kGap));
    hiddenBoxes_[check] = keys;
    check->Bind(wxEVT_CHECKBOX, [this, keys](wxCommandEvent& e) {
        setHiddenKeys(board(), keys, e.IsChecked());
        applied();
    });
    return check;
}

wxChoice* settingsExMain::addTimingRow(wxWindow* parent, wxSizer* sizer, int choiceId, const char* labelKey,
                                       ExTiming timing) {
    const wxString label = tr(labelKey);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, label), 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    wxArrayString items;
    for (const wxString& item : exTimingItems(timing)) items.Add(item);
    auto* choice = new wxChoice(parent, choiceId, wxDefaultPosition, wxDefaultSize, items);
    setAccessibleName(choice, label);
    row->Add(choice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    // The step buttons take the two ids after the choice's own id.
    wxButton* minus = createStepButton(parent, choiceId + 1, "-", label);
    wxButton* plus = createStepButton(parent, choiceId + 2, "+", label);
    row->Add(minus, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(plus, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, FromDIP(kGap));

    choice->Bind(wxEVT_CHOICE, [this, timing, choice](wxCommandEvent& e) {
        // The choice shows the index that setExTimingIndex returns, which may differ from the one
        // picked.
        choice->SetSelection(setExTimingIndex(board().globals(), timing, e.GetSelection()));
        applied();
    });
    auto step = [this, timing, choice](int by) {
        // stepExTiming returns the index after the step, and the choice is moved to it.
        choice->SetSelection(stepExTiming(board().globals(), timing, by));
        applied();
    };
    minus->Bind(wxEVT_BUTTON, [step](wxCommandEvent&) { step(-1); });
    plus->Bind(wxEVT_BUTTON, [step](wxCommandEvent&) { step(1); });
    return choice;
}

// Each change rebuilds the session so that the running keyboard uses it.
void settingsExMain::applied() { frame().session().rebuild(); }

void settingsExMain::updatePage() {
    minimizeFrame_->SetValue(appState().showMinimizeFrame);
    alternativeDelete_->SetValue(board().globals().alternativeDeleteWord);
    mouseHook_->SetValue(appState().mouseHookAlwaysOn);
    for (auto& [check, bit] : layoutBoxes_) check->SetValue(exLayoutBit(board(), bit));
    for (auto& [check, keys] : hiddenBoxes_) check->SetValue(hiddenKeys(board(), keys));
    // Copy-paste can only be turned on when the board offers it.
    copyPaste_->Enable(copyPasteOffered(board()));
    if (SVManager* registry = svManager()) {
        for (int id : extendedRegistrySwitches()) {
            // The cast is null when the control is missing or is not a check box, and that id is
            // then skipped.
            if (auto* check = dynamic_cast<wxCheckBox*>(findControl(*registry, id)))
                check->SetValue(registry->getBool(id));
        }
    }
    // Both choices are set from the board's globals, the same values that their handlers write.
    clickDelay_->SetSelection(exTimingIndex(board().globals(), ExTiming::ClickDelay));
    eventDelay_->SetSelection(exTimingIndex(board().globals(), ExTiming::KeyboardEventDelay));
}
