// What the dictionary code needs to tell the user, without knowing windows.
// The GUI implements it with message boxes and a progress dialog; tests
// record the calls.
#pragma once

#include <wx/string.h>

class DictionaryUi {
public:
    virtual ~DictionaryUi() = default;

    // A message box with an OK button, centred on the screen.
    virtual void showMessage(const wxString& text, const wxString& caption) = 0;

    // A modal progress display without an abort button: a smooth bar from 0
    // to maximum with an estimate of the remaining time.
    virtual void beginProgress(const wxString& title, const wxString& message, int maximum) = 0;
    virtual void updateProgress(int value) = 0;
    virtual void endProgress() = 0;

    // One line of diagnostic information ("database file: ...", "words: 12")
    // for the diagnostics report.
    virtual void addInfo(const wxString& line) = 0;
};
