// The window-free side of the HTML message dialog: the page built from a
// message and an icon kind, the countdown and its text, which check boxes
// exist and what they hand back, and what a clicked link does.
#pragma once

#include <wx/string.h>

// End codes of the dialog.
constexpr int HTML_MESSAGE_OK = 5100;          // the OK button or an ordinary link
constexpr int HTML_MESSAGE_CANCEL = 5101;      // the close box or the countdown
constexpr int HTML_MESSAGE_AUTOUPDATE = 6000;  // the link "autoupdate"

// The page every message is put into; "#icon#" stands for the image element
// and "%s" for the message.
extern const char* const HTML_MESSAGE_TEMPLATE;

// Built-in image shown for an icon kind (the toolkit's message-box icon
// flags): its "memory:" file name, empty when the kind has no image.
wxString htmlMessageIconFile(long iconKind);

// The complete page for a message with the image of iconKind.  The message
// is put in as it is (it is HTML); "%" in it needs no escaping.
wxString messageHtml(const wxString& message, long iconKind);

// The countdown line for the given number of seconds (AUTOCLOSE_MSG with its
// "%d" replaced by the number; a translation without "%d" is shown as it is).
wxString autoCloseText(int seconds);

// A check box exists only with a label and a place for its state.
inline bool htmlMessageHasCheckBox(const wxString& label, const bool* value) {
    return !label.empty() && value != nullptr;
}

// Hands a check box's final state back: checked when the box existed,
// false when it did not; nothing happens without a place for it.
inline void storeHtmlMessageCheckBox(bool* value, bool exists, bool checked) {
    if (value) *value = exists && checked;
}

// The auto-close countdown, ticked once a second.
class HtmlMessageCountdown {
public:
    // seconds <= 0: no countdown.  callerClosed (may be null) becomes true
    // when the countdown runs out and is left alone otherwise.
    HtmlMessageCountdown(int seconds, bool* callerClosed)
        : secondsLeft_(seconds), callerClosed_(callerClosed) {}

    bool active() const { return secondsLeft_ > 0 && !closedAutomatically_; }
    int secondsLeft() const { return secondsLeft_; }
    bool closedAutomatically() const { return closedAutomatically_; }

    // One second passed.  True when the dialog must now end with
    // HTML_MESSAGE_CANCEL: the countdown reached 0 and both flags are set.
    // A countdown that is not active ignores the tick.
    bool tick();

private:
    int secondsLeft_;
    bool closedAutomatically_ = false;
    bool* callerClosed_;
};

// What a click on a link does.
struct HtmlMessageLink {
    bool open = false;  // hand the target to the system's URL handler
    int endCode = HTML_MESSAGE_OK;
};

// "autoupdate" ends the dialog with HTML_MESSAGE_AUTOUPDATE and opens
// nothing.  Every other link ends it with HTML_MESSAGE_OK; only web pages
// (http, https) and mail addresses (mailto) are opened, anything else (local
// files, programs, other schemes) is not handed to the system.
HtmlMessageLink htmlMessageLink(const wxString& target);

// Whether the page may load an embedded resource (an image) from url: only
// the program's own "memory:" files, nothing from the network or the disk.
bool htmlMessageResourceAllowed(const wxString& url);
