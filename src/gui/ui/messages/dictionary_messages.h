// The dictionary's messages and progress display in windows.
#pragma once

#include <memory>

#include "core/prediction/dictionary_ui.h"

class wxProgressDialog;
class wxWindow;

class GuiDictionaryUi : public DictionaryUi {
public:
    explicit GuiDictionaryUi(wxWindow* parent);
    ~GuiDictionaryUi() override;

    // A notice that does not block the keyboard.
    void showMessage(const wxString& text, const wxString& caption) override;
    // A modal progress dialog with an estimate of the remaining time.
    void beginProgress(const wxString& title, const wxString& message, int maximum) override;
    void updateProgress(int value) override;
    void endProgress() override;
    // Lines for the diagnostics go to the debug log.
    void addInfo(const wxString& line) override;

private:
    wxWindow* parent_;
    std::unique_ptr<wxProgressDialog> progress_;
    int maximum_ = 0;
};
