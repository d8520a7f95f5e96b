// The extended settings' first page: rarely needed layout switches, hidden
// modifier keys, hook and window options, the outer border of the keys and
// two timing lists.  Every control acts on the running keyboard at once; the
// rules live in core/settings/extended_settings.h.
#pragma once

#include <map>

#include "core/settings/extended_settings.h"
#include "gui/ui/settings/settings_page.h"

class wxCheckBox;
class wxChoice;

class settingsExMain : public SettingsPage {
public:
    settingsExMain(wxWindow* parent, mainFrame& frame);
    void updatePage() override;

private:
    wxCheckBox* addLayoutBox(wxWindow* parent, wxSizer* sizer, int id, const char* labelKey, ExLayoutBit bit);
    wxCheckBox* addHiddenBox(wxWindow* parent, wxSizer* sizer, int id, const char* labelKey, HiddenKeys keys);
    wxChoice* addTimingRow(wxWindow* parent, wxSizer* sizer, int choiceId, const char* labelKey,
                           ExTiming timing);
    // The keys are rebuilt after every change on this page.
    void applied();

    wxCheckBox* minimizeFrame_ = nullptr;
    wxCheckBox* alternativeDelete_ = nullptr;
    wxCheckBox* mouseHook_ = nullptr;
    wxCheckBox* copyPaste_ = nullptr;
    std::map<wxCheckBox*, ExLayoutBit> layoutBoxes_;
    std::map<wxCheckBox*, HiddenKeys> hiddenBoxes_;
    wxChoice* clickDelay_ = nullptr;
    wxChoice* eventDelay_ = nullptr;
};
