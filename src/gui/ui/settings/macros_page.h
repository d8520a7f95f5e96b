// The Text macros page of the settings window: the list of the ten macros,
// the label and text of the selected one with its two flags, and the Reset,
// Clear text and Apply buttons.  Edits stay in the fields until Apply
// stores them in the running macro list, which fills the proposal keys
// again; the rules live in core/settings/word_settings.h.
#pragma once

#include <functional>

#include "gui/ui/settings/settings_page.h"

class wxCheckBox;
class wxFocusEvent;
class wxListBox;
class wxTextCtrl;

class settingsMacroKeysPanel : public SettingsPage {
public:
    settingsMacroKeysPanel(wxWindow* parent, mainFrame& frame);

    // Shows the stored labels in the list and the stored values of the
    // selected macro in the fields (unsaved edits are dropped).
    void updatePage() override;

    // For tests: where the page's messages go instead of a message box.
    // Unset: the box is shown.
    static void setMessageSinkForTests(std::function<void(const wxString&)> sink);

private:
    int selected() const;
    // The fields show the stored macro.
    void loadFields();
    void clearFields();
    void apply();
    void onFieldFocus(wxFocusEvent& event);
    void showMessage(const wxString& text);

    wxListBox* list_ = nullptr;
    wxTextCtrl* label_ = nullptr;
    wxTextCtrl* text_ = nullptr;
    wxCheckBox* autoSpace_ = nullptr;
    wxCheckBox* switchBack_ = nullptr;
};
