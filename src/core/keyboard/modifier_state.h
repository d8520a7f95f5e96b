// The keyboard's view of the modifier keys.
//
// Key press processing latches and releases the modifiers, keystroke output
// brings them into the state a character needs and back, and the keyboard
// observer keeps shift, ctrl, alt and capsLock in step with the keys it sees
// go down and up.  Mirelboard owns one of these for its whole life.
#pragma once

struct ModifierState {
    bool shift = false;     // a Shift key is down
    bool ctrl = false;      // a Ctrl key is down
    bool alt = false;       // the left Alt key is down
    bool altGr = false;     // AltGr is latched by the keyboard (right Alt held down by it)
    bool capsLock = false;  // the system's Caps Lock toggle state
    bool win = false;       // a Windows key is held by the keyboard
    // The next letter must come out in upper case (automatic capitalization).
    bool capitalizeNext = false;
    // Virtual-key code of the event being sent right now, -1 otherwise; the
    // keyboard observer ignores events with this code when it looks for
    // switch keys.
    int injectingCode = -1;
    // shift, ctrl and alt remembered by saveModifiers() before a temporary
    // change.
    bool savedShift = false;
    bool savedCtrl = false;
    bool savedAlt = false;
};

// The capital of a sentence start (capitalizeNext) is used up by the next
// letter key (A to Z) typed without Ctrl, Alt or AltGr; shortcuts and the
// AltGr characters of letter keys ("@" on AltGr+Q) leave it pending.
inline bool takesSentenceCapital(int code, const ModifierState& m) {
    return m.capitalizeNext && code >= 'A' && code <= 'Z' && !m.ctrl && !m.alt && !m.altGr;
}
// Such a letter always comes out in upper case: Shift is turned the other
// way around it when Shift and Caps Lock together would make it lower case
// (neither on, or both).
inline bool sentenceCapitalFlipsShift(const ModifierState& m) { return m.capsLock == m.shift; }
