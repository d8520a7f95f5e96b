/*
 * Forwards remote commands to the keyboard window through a weak reference. Each method first
 * checks that the window, and the part of it that it needs, still exists, and does nothing if not.
 * Geometry and click delay go through the keyboard model. The dictionary language goes through
 * word prediction, then to the language key and the proposal keys. The screen rectangle comes from
 * the platform, so it does not need the window.
 */
#include "gui/app/command_target.h"

#include "core/app/debug_log.h"
#include "core/config/global_settings.h"
#include "core/input/keyboard_words.h"
#include "core/keyboard/mirelboard.h"
#include "gui/window/main_frame.h"
#include "platform/platform.h"

namespace {
// The settings page bit of the click mode page (refreshSettingsPages).
constexpr int kClickModePage = 0x8;
}  // namespace

AppCommandTarget::AppCommandTarget(mainFrame* frame) : frame_(frame) {}

void AppCommandTarget::hideKeyboard() {
    if (frame_) frame_->Hide();
}

void AppCommandTarget::showKeyboard() {
    // Reads the weak reference once, so the checks and calls below all use the same window.
    mainFrame* f = frame_;
    if (!f) return;
    if (!f->IsShown()) {
        f->Show(true);
        f->setNoActivate(true);
        // A window hidden while it was minimised comes back minimised.
        f->Iconize(false);
    } else if (f->IsIconized()) {
        // Restoring gives the window its no-activate style back.
        f->Iconize(false);
    }
}

void AppCommandTarget::showSettings() {
    // Runs first so the settings open over a keyboard that is shown and restored.
    showKeyboard();
    if (frame_) frame_->showSettings();
}

void AppCommandTarget::resetWord(bool capital) {
    if (!frame_) return;
    if (WordLogic* words = frame_->wordLogic()) words->resetWord(capital);
}

void AppCommandTarget::endWord(bool capital) {
    if (!frame_) return;
    if (WordLogic* words = frame_->wordLogic()) words->endWord(capital);
}

void AppCommandTarget::backspaceInWord() {
    if (!frame_) return;
    if (WordLogic* words = frame_->wordLogic()) words->backspaceInWord();
}

void AppCommandTarget::closeKeyboard() {
    if (frame_) frame_->closeKeyboard();
}

bool AppCommandTarget::keyboardExists() const { return frame_ && frame_->keyboard(); }

// The screen is the platform's primary screen, not the one the keyboard is on.
void AppCommandTarget::screenRect(int& x, int& y, int& width, int& height) const {
    const klavo::platform::Rect screen = klavo::platform::get().windows().primaryScreen();
    x = screen.x;
    y = screen.y;
    width = screen.width;
    height = screen.height;
}

void AppCommandTarget::setKeyboardGeometry(int x, int y, int width, int height) {
    if (!frame_ || !frame_->keyboard()) return;
    // The log shows the rectangle that fitToRect returns, which can differ from the one that was
    // asked for.
    const klavo::platform::Rect r = frame_->keyboard()->fitToRect(x, y, width, height, false, true);
    debugLine(wxString::Format("processCommand: keyboard at %d, %d - %d x %d", r.x, r.y, r.width, r.height));
}

void AppCommandTarget::setDictionaryLanguage(const wxString& code) {
    if (!frame_) return;
    KeyboardWords* words = frame_->words();
    WordPrediction* prediction = words ? words->prediction() : nullptr;
    if (!prediction) return;
    // As the language key does, with the language given.
    prediction->setDictionaryLanguage(code);
    // The label comes from the language the prediction reports back after the change, upper-cased
    // (for example "de" becomes "DE"), not from the code that was passed in.
    words->setLanguageKeyLabel(prediction->getDictionaryLanguage().Upper());
    words->dictionaryLanguageChanged();
    // The proposal keys are refreshed last, once the language and its label are set.
    if (WordLogic* logic = words->logic()) logic->updateProposalKeys();
}

void AppCommandTarget::setClickDelay(int ms) {
    if (!frame_ || !frame_->keyboard()) return;
    GlobalKeyboardSettings& globals = frame_->keyboard()->globals();
    globals.clickDelayMs = ms;
    // The log reads clickDelayMs back after snapTimings, so it shows the value that was kept.
    globals.snapTimings();
    // Redraws only the click mode settings page.
    frame_->refreshSettingsPages(kClickModePage);
    debugLine(wxString::Format("processCommand: click delay %d ms", globals.clickDelayMs));
}
