#include "gui/ui/messages/dictionary_messages.h"

#include <wx/progdlg.h>

#include <algorithm>

#include "core/app/debug_log.h"
#include "gui/ui/messages/notice.h"

GuiDictionaryUi::GuiDictionaryUi(wxWindow* parent) : parent_(parent) {}

GuiDictionaryUi::~GuiDictionaryUi() = default;

void GuiDictionaryUi::showMessage(const wxString& text, const wxString& caption) {
    showNotice(parent_, text, caption.empty() ? wxString("Klavo") : caption);
}

void GuiDictionaryUi::beginProgress(const wxString& title, const wxString& message, int maximum) {
    maximum_ = std::max(1, maximum);
    progress_ = std::make_unique<wxProgressDialog>(
        title, message, maximum_, parent_,
        wxPD_APP_MODAL | wxPD_SMOOTH | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME);
}

void GuiDictionaryUi::updateProgress(int value) {
    if (progress_) progress_->Update(std::min(std::max(0, value), maximum_));
}

void GuiDictionaryUi::endProgress() { progress_.reset(); }

// The dictionary's lines (its file, the word and link counts, conversion
// errors) belong to the information text the Diagnosis page reports, and to
// the log file while logging is on.
void GuiDictionaryUi::addInfo(const wxString& line) {
    if (DebugLog* log = debugLog()) {
        log->addInfo(line);
        log->log(line);
    }
}
