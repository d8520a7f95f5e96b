// The running program as remote commands see it: the keyboard window, its
// keyboard model and its word prediction.
#pragma once

#include <type_traits>  // wx/weakref.h needs it first

#include <wx/weakref.h>

#include "core/services/remote_commands.h"

class mainFrame;

class AppCommandTarget : public CommandTarget {
public:
    // The window may go away first: the target then has no keyboard, and
    // the commands do nothing.
    explicit AppCommandTarget(mainFrame* frame);

    void hideKeyboard() override;
    void showKeyboard() override;
    void showSettings() override;
    void resetWord(bool capital) override;
    void endWord(bool capital) override;
    void backspaceInWord() override;
    void closeKeyboard() override;
    bool keyboardExists() const override;
    void screenRect(int& x, int& y, int& width, int& height) const override;
    void setKeyboardGeometry(int x, int y, int width, int height) override;
    void setDictionaryLanguage(const wxString& code) override;
    void setClickDelay(int ms) override;

private:
    wxWeakRef<mainFrame> frame_;
};
