// Remote commands: the short texts through which a second start and other
// programs drive the running keyboard.  They arrive through the keyboard
// window's copy-command channel and the local command service, and both end
// in processCommand().
//
// Plain commands are compared exactly (case matters): "hide", "show",
// "showsettings", "wp_reset", "wp_wordend", "backspace", "quit".  Prefixed
// commands carry an argument after the prefix: "y=" (place the keyboard
// below a height), "wpl=" (dictionary language), "cd=" (minimum click
// delay).  Everything else is ignored without a message.
#pragma once

#include <wx/string.h>

// What the commands act on: the running keyboard (tests use a recording
// target).
class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // "hide": hides the keyboard window.
    virtual void hideKeyboard() = 0;
    // "show": restores a minimised keyboard window, otherwise shows it.
    virtual void showKeyboard() = 0;
    // "showsettings": brings the keyboard window forward and shows the
    // settings window inside the screen.
    virtual void showSettings() = 0;
    // Word prediction: forget the word being typed and the context
    // ("wp_reset", also after "show"), hand the word on as finished
    // ("wp_wordend"), keep step with a deletion the caller made
    // ("backspace").  capital: the next word starts with a capital.
    virtual void resetWord(bool capital) = 0;
    virtual void endWord(bool capital) = 0;
    virtual void backspaceInWord() = 0;
    // "quit": closes the keyboard window as its close box does.
    virtual void closeKeyboard() = 0;

    // Whether the keyboard exists; the prefixed commands need it.
    virtual bool keyboardExists() const = 0;
    // The primary screen, in screen pixels (x, y, width, height).
    virtual void screenRect(int& x, int& y, int& width, int& height) const = 0;
    // Fits the keyboard into an outer window rectangle.
    virtual void setKeyboardGeometry(int x, int y, int width, int height) = 0;
    // Switches word prediction to the dictionary of a language code (two
    // lower-case letters), updates the language key, the dictionary page and
    // the proposal keys.
    virtual void setDictionaryLanguage(const wxString& code) = 0;
    // Sets the minimum click delay (one of the click-delay steps).
    virtual void setClickDelay(int ms) = 0;
};

// Runs one command on the target.  Returns true when the text was a command
// and ran; false when it was ignored (unknown, a prefixed command without a
// keyboard or with an unusable argument) or dropped because another command
// is still running (see commandRunning()).
bool processCommand(CommandTarget& target, const wxString& command);

// True while processCommand() runs: a command that arrives meanwhile (from
// an event loop that a running command spins) is dropped.
bool commandRunning();

// The argument of "y=" and "cd=": a whole decimal number with an optional
// sign; anything else (empty, letters, spaces, out of range) counts as 0.
long commandNumber(const wxString& argument);

// The click-delay step that "cd=" sets for n: the first of 0, 100, 250, 500,
// 750, 1000, 2000 and 3000 ms that is at least n; -1 above 3000 (nothing
// changes).
int clickDelayStepFor(long n);

// A dictionary language code as "wpl=" accepts it: exactly two lower-case
// letters a to z (the code becomes part of a file name).
bool isLanguageCode(const wxString& code);
