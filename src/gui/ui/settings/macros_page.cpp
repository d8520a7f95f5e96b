/*
 * Builds the Text macros page: a list with MacroKeyList::kCount rows, edit fields for the selected
 * macro, and Reset, Clear and Apply buttons. Selecting a row or pressing Reset reloads the fields
 * from the stored macro through loadFields. Clear fills the fields with the cleared record, and
 * only Apply writes, through applyMacro, then updates the list label and redraws the keyboard.
 * When frame().words() is null, the page shows default labels and cleared records, and Apply does
 * nothing. Messages go to a static sink when tests set one, otherwise to a warning box.
 */
#include "gui/ui/settings/macros_page.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/settings/word_settings.h"
#include "core/text/text_manager.h"
#include "gui/window/main_frame.h"

namespace {

// Control ids, stable so that tests and tools can find the controls.
enum : int {
    kIdClear = 1802,
    kIdReset = 1803,
    kIdApply = 1804,
    kIdList = 1806,
    kIdLabel = 1807,
    kIdText = 1808,
    kIdAutoSpace = 1809,
    kIdSwitchBack = 1810,
};

// A function-local static, so it exists on first use and is shared by every instance of the page.
std::function<void(const wxString&)>& messageSink() {
    static std::function<void(const wxString&)> sink;
    return sink;
}

}  // namespace

// Passing an empty function brings back the message box.
void settingsMacroKeysPanel::setMessageSinkForTests(std::function<void(const wxString&)> sink) {
    messageSink() = std::move(sink);
}

settingsMacroKeysPanel::settingsMacroKeysPanel(wxWindow* parent, mainFrame& frame)
    : SettingsPage(parent, frame) {
    auto* columns = new wxBoxSizer(wxHORIZONTAL);

    wxArrayString labels;
    // The list starts with kCount empty rows because updatePage fills them with SetString, which
    // only works on rows that already exist.
    for (int i = 0; i < MacroKeyList::kCount; ++i) labels.Add(wxString());
    list_ = new wxListBox(this, kIdList, wxDefaultPosition, wxSize(110, -1), labels, wxLB_SINGLE);
    setAccessibleName(list_, tr("MK_LIST"));
    columns->Add(list_, 0, wxEXPAND | wxALL, 6);

    auto* fields = new wxBoxSizer(wxVERTICAL);
    const wxString labelText = tr("MK_LABEL");
    const wxString textText = tr("MK_TEXT");
    fields->Add(new wxStaticText(this, wxID_ANY, labelText), 0, wxTOP, 6);
    label_ = new wxTextCtrl(this, kIdLabel);
    setAccessibleName(label_, labelText);
    fields->Add(label_, 0, wxEXPAND | wxTOP, 2);
    fields->Add(new wxStaticText(this, wxID_ANY, textText), 0, wxTOP, 6);
    // Wrapped at any character: wrapping at words takes the toolkit tens of
    // seconds for a long text without blanks (a pasted block of 100 000
    // characters), at characters a fraction of a second for any text.
    text_ = new wxTextCtrl(this, kIdText, wxString(), wxDefaultPosition, wxSize(-1, 80),
                           wxTE_MULTILINE | wxTE_CHARWRAP);
    setAccessibleName(text_, textText);
    fields->Add(text_, 1, wxEXPAND | wxTOP, 2);
    autoSpace_ = new wxCheckBox(this, kIdAutoSpace, tr("MK_AUTOSPACE"));
    switchBack_ = new wxCheckBox(this, kIdSwitchBack, tr("MK_AUTOSWITCHBACK"));
    fields->Add(autoSpace_, 0, wxTOP, 6);
    fields->Add(switchBack_, 0, wxTOP, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kIdReset, tr("MK_RESET")), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, kIdClear, tr("MK_CLEAR")), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, kIdApply, tr("MK_APPLY")), 0);
    fields->Add(buttons, 0, wxTOP | wxBOTTOM, 6);
    columns->Add(fields, 1, wxEXPAND | wxRIGHT, 6);
    SetSizer(columns);

    // Reset is bound to the same loadFields as a selection change, so it drops unsaved edits and
    // shows the stored macro again.
    list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { loadFields(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { loadFields(); }, kIdReset);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { clearFields(); }, kIdClear);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { apply(); }, kIdApply);
    // One handler serves both gaining and losing focus in either field.
    for (wxTextCtrl* field : {label_, text_}) {
        field->Bind(wxEVT_SET_FOCUS, &settingsMacroKeysPanel::onFieldFocus, this);
        field->Bind(wxEVT_KILL_FOCUS, &settingsMacroKeysPanel::onFieldFocus, this);
    }

    // Row 0 is selected before the first updatePage, so loadFields has a macro to show.
    list_->SetSelection(0);
    updatePage();
}

void settingsMacroKeysPanel::updatePage() {
    KeyboardWords* words = frame().words();
    for (int i = 0; i < MacroKeyList::kCount; ++i)
        list_->SetString(i, words ? storedMacro(*words, i).label : MacroKeyList::defaultLabel(i));
    // The fallback here keeps a selection even if the list lost it while its strings were
    // replaced.
    if (list_->GetSelection() == wxNOT_FOUND) list_->SetSelection(0);
    loadFields();
}

int settingsMacroKeysPanel::selected() const {
    const int i = list_->GetSelection();
    // Falls back to row 0 when nothing is selected, so every caller gets a valid macro index.
    return i == wxNOT_FOUND ? 0 : i;
}

void settingsMacroKeysPanel::loadFields() {
    KeyboardWords* words = frame().words();
    // With no word data, the fields show the cleared record for that row instead of a stored one.
    const MacroKey macro = words ? storedMacro(*words, selected()) : MacroKeyList::clearedRecord(selected());
    // ChangeValue: loading is no edit of the user's.
    label_->ChangeValue(macro.label);
    text_->ChangeValue(macro.text);
    autoSpace_->SetValue(macro.autospace);
    switchBack_->SetValue(macro.autoswitchback);
}

// Only the fields change: nothing is stored until Apply, and Reset brings back the stored values.
void settingsMacroKeysPanel::clearFields() {
    const MacroKey cleared = MacroKeyList::clearedRecord(selected());
    label_->ChangeValue(cleared.label);
    text_->ChangeValue(cleared.text);
    autoSpace_->SetValue(cleared.autospace);
    switchBack_->SetValue(cleared.autoswitchback);
}

void settingsMacroKeysPanel::apply() {
    KeyboardWords* words = frame().words();
    // With no word data, Apply does nothing and the fields keep the user's edits.
    if (!words) return;
    MacroKey macro;
    macro.label = label_->GetValue();
    macro.text = text_->GetValue();
    macro.autospace = autoSpace_->GetValue();
    macro.autoswitchback = switchBack_->GetValue();
    const int index = selected();
    // applyMacro decides whether the macro is stored. Only the Stored result touches the list, the
    // fields and the keyboard.
    switch (applyMacro(*words, index, macro)) {
    case MacroEditResult::Stored:
        // The list row takes the new label directly, then loadFields shows what is now stored, and
        // refreshAll redraws the keyboard.
        list_->SetString(index, macro.label);
        loadFields();
        frame().refreshAll();
        break;
    // Nothing was stored and the fields keep the user's text to shorten.
    case MacroEditResult::TextTooLong: showMessage(macroTextTooLongMessage(macro.text.length())); break;
    case MacroEditResult::LabelTooLong: showMessage(macroLabelTooLongMessage(macro.label.length())); break;
    // Nothing is reported here, since the index always comes from selected().
    case MacroEditResult::NoSuchMacro: break;
    }
}

void settingsMacroKeysPanel::onFieldFocus(wxFocusEvent& event) {
    // What is typed into the fields is no word of the text the keyboard
    // types elsewhere.
    if (KeyboardWords* words = frame().words()) {
        forgetWordForTextField(*words);
        frame().refreshAll();
    }
    // Skip lets the text controls' default focus handling run as well.
    event.Skip();
}

void settingsMacroKeysPanel::showMessage(const wxString& text) {
    // A sink set by tests takes precedence, so tests never block on a modal box.
    if (messageSink()) {
        messageSink()(text);
        return;
    }
    wxMessageBox(text, TextManager::productName(), wxOK | wxICON_WARNING, this);
}
