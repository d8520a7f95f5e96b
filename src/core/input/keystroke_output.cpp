/*
 * Turns characters, shortcuts and key sequences into synthesized key events sent through the
 * platform's keys() interface, and keeps the shared ModifierState in step with every modifier
 * event it sends. Each UTF-16 unit goes one of three ways: the layout key from charToKey(), a dead
 * key plus a base key from the dead-key table, or typeUnmapped(), which tries the platform and
 * then Alt plus keypad digits. Before each key, applyCharModifiers() presses or releases Shift,
 * Ctrl, Alt and AltGr to match the modifier bits of the looked-up key, and afterwards the typing
 * methods bring the modifiers back to the state they found. Apart from the Shift flip that
 * sendKeyEvent() wraps in emit(), key events pass through sendKeyEvent(), so sentence capitals,
 * scan-code and extended flags and the pause after each event apply to them. isPhysicallyDown()
 * reads the user's real key state so that modifiers the user holds are neither pressed twice nor
 * left inconsistent.
 */
#include "core/input/keystroke_output.h"

#include <algorithm>
#include <cstdio>

#include "core/config/global_settings.h"

#include "platform/platform.h"

using klavo::platform::KeyState;
using klavo::platform::Platform;

namespace {

// A charToKey() answer that names a key.
bool isKey(int k) { return k > 0 && (k & vk::kCodeMask) != 0 && (k & vk::kCodeMask) != 0xFF; }

// UTF-16 surrogate ranges; typeText() joins a high-low pair into one code point before
// typeUnmapped(), e.g. D83D DE00 becomes U+1F600.
bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

KeystrokeOutput::KeystrokeOutput(ModifierState& state, Platform* platform)
    : state_(state), platform_(platform) {}

// With no platform given to the constructor, the global one is looked up again at every call
// rather than kept.
Platform& KeystrokeOutput::platform() { return platform_ ? *platform_ : klavo::platform::get(); }

// These codes always get the extended-key flag, whatever the caller passes as extended.
bool KeystrokeOutput::isExtendedKey(int code) {
    switch (code) {
    case vk::Prior:
    case vk::Next:
    case vk::End:
    case vk::Home:
    case vk::Left:
    case vk::Up:
    case vk::Right:
    case vk::Down:
    case vk::Snapshot:
    case vk::Insert:
    case vk::Delete:
    case vk::LWin:
    case vk::RWin:
    case vk::Multiply:
    case vk::Divide:
    case vk::NumLock:
    case vk::RControl:
    case vk::RMenu: return true;
    default: return false;
    }
}

unsigned KeystrokeOutput::flagsFor(int code, int scan, bool extended) const {
    unsigned flags = 0;
    // The scan-code flag is only set in game mode and only when a scan code is known; otherwise
    // the event stays a virtual-key event.
    if (settings_.gameMode && scan != 0) flags |= klavo::platform::KEY_SCANCODE;
    if (extended || isExtendedKey(code)) flags |= klavo::platform::KEY_EXTENDED;
    return flags;
}

void KeystrokeOutput::emit(int vk, int scan, bool up, unsigned flags) {
    // injectingCode names the code in flight only while sendKey() runs and is -1 again right
    // after; emit() adds no pause.
    state_.injectingCode = vk;
    platform().keys().sendKey(vk, scan, up, flags);
    state_.injectingCode = -1;
}

bool KeystrokeOutput::sendKeyEvent(int code, bool up, int scan, bool extended) {
    // Codes outside 1..255 are refused before anything is sent, including the capital Shift flip.
    if (code <= 0 || code > 255) return false;
    Platform& p = platform();

    // The next letter in upper case (the rule is the model's).
    const bool capitalized = takesSentenceCapital(code, state_);
    // The Shift flip inverts the current Shift around the key: with Shift down it sends Shift up,
    // the key, Shift down; with Shift up it sends Shift down, the key, Shift up. emit() leaves
    // state_.shift untouched, so the recorded state is unchanged afterwards.
    const bool flipShift = capitalized && sentenceCapitalFlipsShift(state_);
    const bool shiftWasDown = state_.shift;
    int shiftScan = 0;
    if (flipShift) {
        shiftScan = p.keymap().vkToScan(vk::Shift);
        emit(vk::Shift, shiftScan, shiftWasDown, flagsFor(vk::Shift, shiftScan, false));
    }

    // Filled in before flagsFor(), so game mode sees the real scan code rather than 0.
    if (scan == 0) scan = p.keymap().vkToScan(code);
    state_.injectingCode = code;
    const bool ok = p.keys().sendKey(code, scan, up, flagsFor(code, scan, extended));
    state_.injectingCode = -1;

    if (capitalized) {
        if (flipShift) emit(vk::Shift, shiftScan, !shiftWasDown, flagsFor(vk::Shift, shiftScan, false));
        // The capital is used up by the first key that takes it, so only one key is capitalized.
        state_.capitalizeNext = false;
    }
    // Every event pauses, modifier events included, so one character can cost several pauses.
    pauseBetweenEvents();
    return ok;
}

void KeystrokeOutput::pauseBetweenEvents() {
    // The pause runs on the user-interface thread: never longer than the
    // longest pause the settings offer, whatever the caller set.
    const long longest = keyboardEventDelayList().back();
    // Clamped to the last entry of keyboardEventDelayList(); a setting above it sleeps only that
    // long, and 0 or less sleeps not at all.
    const long ms = std::min<long>(settings_.keyboardEventDelayMs, longest);
    if (ms > 0) platform().keys().sleepMs(static_cast<int>(ms));
}

// ---- modifier events ----------------------------------------------------------------

void KeystrokeOutput::shiftKey(bool down) {
    // The event is always sent, but the state stays on while the user physically holds either
    // Shift.
    state_.shift = down || isPhysicallyDown(vk::LShift) || isPhysicallyDown(vk::RShift);
    sendKeyEvent(vk::Shift, !down);
}

void KeystrokeOutput::leftCtrlKey(bool down) {
    // Releasing left Ctrl leaves ctrl on when the user holds right Ctrl.
    state_.ctrl = down || isPhysicallyDown(vk::RControl);
    sendKeyEvent(vk::LControl, !down);
}

void KeystrokeOutput::rightCtrlUp() {
    // Only releases right Ctrl; ctrl stays on if left Ctrl is still held.
    state_.ctrl = isPhysicallyDown(vk::LControl);
    sendKeyEvent(vk::RControl, true);
}

void KeystrokeOutput::leftAltKey(bool down) {
    // Alt and AltGr are recorded exactly as sent, with no check of the physical keys.
    state_.alt = down;
    sendKeyEvent(vk::LMenu, !down);
}

void KeystrokeOutput::rightAltKey(bool down) {
    state_.altGr = down;
    sendKeyEvent(vk::RMenu, !down);
}

void KeystrokeOutput::setModifiers(int bits) {
    const bool wantShift = (bits & MOD_SHIFT) != 0;
    // Shift and Alt are sent only when the recorded state differs; Ctrl goes through setCtrl() for
    // its physical-key checks.
    if (wantShift != state_.shift) shiftKey(wantShift);
    setCtrl((bits & MOD_CTRL) != 0);
    const bool wantAlt = (bits & MOD_ALT) != 0;
    if (wantAlt != state_.alt) leftAltKey(wantAlt);
}

void KeystrokeOutput::setCtrl(bool wanted) {
    // Left Ctrl is sent only when both the recorded state and the physical left key differ from
    // the wish; e.g. with the user holding left Ctrl and ctrl recorded off, setCtrl(true) sends
    // nothing.
    if (!wanted && state_.ctrl && isPhysicallyDown(vk::RControl)) rightCtrlUp();
    if (wanted != state_.ctrl && wanted != isPhysicallyDown(vk::LControl)) leftCtrlKey(wanted);
}

void KeystrokeOutput::saveModifiers() {
    // One slot per modifier; AltGr is neither saved nor restored, and a second save overwrites the
    // first.
    state_.savedShift = state_.shift;
    state_.savedCtrl = state_.ctrl;
    state_.savedAlt = state_.alt;
}

void KeystrokeOutput::restoreModifiers() {
    if (state_.shift != state_.savedShift) shiftKey(state_.savedShift);
    if (state_.ctrl != state_.savedCtrl) setCtrl(state_.savedCtrl);
    if (state_.alt != state_.savedAlt) leftAltKey(state_.savedAlt);
}

bool KeystrokeOutput::capsAffects(int key) {
    Platform& p = platform();
    const int vk = key & vk::kCodeMask;
    // A looked-up key carries the virtual-key code in its low part and the modifier bits shifted
    // up by 8.
    const int bits = (key >> 8) & vk::kCodeMask;
    KeyState s;
    s.keys[vk] = 0x80;
    if (bits & MOD_SHIFT) s.keys[vk::Shift] = 0x80;
    if (bits & MOD_CTRL) s.keys[vk::Control] = 0x80;
    if (bits & MOD_ALT) s.keys[vk::Menu] = 0x80;
    // The dead-key state is cleared around each lookup so a dead key does not carry into the next
    // lookup or into the user's typing.
    p.keymap().clearDeadKeyState();
    const std::u16string without = p.keymap().keyToText(vk, 0, s).text;
    p.keymap().clearDeadKeyState();
    s.keys[vk::Capital] = 0x01;
    const std::u16string with = p.keymap().keyToText(vk, 0, s).text;
    p.keymap().clearDeadKeyState();
    return without != with;
}

void KeystrokeOutput::applyCharModifiers(int key, bool releaseOthers) {
    const int bits = (key >> 8) & vk::kCodeMask;
    const bool needShift = (bits & MOD_SHIFT) != 0;
    const bool needCtrl = (bits & MOD_CTRL) != 0;
    const bool needAlt = (bits & MOD_ALT) != 0;
    // Caps Lock inverts Shift for the keys it acts on (letters, and on some
    // layouts letters with accents); digits and punctuation ignore it.
    const bool wantShift = needShift != (state_.capsLock && capsAffects(key));

    // Ctrl plus Alt is sent as right Alt; this branch returns before the release steps, so
    // releaseOthers has no effect on Ctrl and Alt here.
    if (needCtrl && needAlt) {  // AltGr
        if (state_.shift != wantShift) shiftKey(wantShift);
        if (!state_.altGr) rightAltKey(true);
        return;
    }
    if (state_.shift != wantShift) shiftKey(wantShift);
    if (state_.altGr) rightAltKey(false);
    if (needCtrl && !state_.ctrl && !isPhysicallyDown(vk::LControl)) leftCtrlKey(true);
    // Ctrl is released only through keys reported down: right Ctrl first, then left Ctrl if Ctrl
    // is still on.
    if (releaseOthers && !needCtrl && state_.ctrl) {
        if (isPhysicallyDown(vk::RControl)) rightCtrlUp();
        if (state_.ctrl && isPhysicallyDown(vk::LControl)) leftCtrlKey(false);
    }
    if (needAlt && !state_.alt) leftAltKey(true);
    if (releaseOthers && !needAlt && state_.alt) leftAltKey(false);
}

void KeystrokeOutput::prepareUnmapped(bool releaseOthers) {
    // AltGr is always dropped; Ctrl and Alt only with releaseOthers, which typeChar() passes as
    // false.
    if (state_.altGr) rightAltKey(false);
    if (!releaseOthers) return;
    if (state_.ctrl) {
        if (isPhysicallyDown(vk::RControl)) rightCtrlUp();
        if (state_.ctrl && isPhysicallyDown(vk::LControl)) leftCtrlKey(false);
    }
    if (state_.alt) leftAltKey(false);
}

// ---- characters ------------------------------------------------------------------------

void KeystrokeOutput::altCodeEntry(char16_t unit) {
    leftAltKey(true);
    char digits[16];
    // Padded to four digits: unit 233 gives 0233, sent as keypad 0, 2, 3, 3 down and up while left
    // Alt is held; units above 9999 give five digits.
    std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(unit));
    for (const char* d = digits; *d; ++d) {
        const int key = vk::Numpad0 + (*d - '0');
        sendKeyEvent(key, false);
        sendKeyEvent(key, true);
    }
    leftAltKey(false);
}

UnmappedPath KeystrokeOutput::typeUnmapped(char32_t ch) {
    Platform& p = platform();
    // The platform types without sendKeyEvent(), so the single pause after it is taken here.
    if (p.keys().typeUnmappedChar(ch)) {
        pauseBetweenEvents();
        return UnmappedPath::Platform;
    }
    if (!settings_.altCodeFallback) return UnmappedPath::None;
    // A code point above U+FFFF is split into a surrogate pair, each entered as its own Alt code:
    // U+1F600 gives 55357 then 56832.
    if (ch > 0xFFFF) {
        const char32_t v = ch - 0x10000;
        altCodeEntry(static_cast<char16_t>(0xD800 + (v >> 10)));
        altCodeEntry(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
        altCodeEntry(static_cast<char16_t>(ch));
    }
    return UnmappedPath::AltCode;
}

bool KeystrokeOutput::typeText(const std::u16string& text) {
    Platform& p = platform();
    // The four modifiers at the start, restored once the whole text is typed.
    const bool shift0 = state_.shift;
    const bool ctrl0 = state_.ctrl;
    const bool alt0 = state_.alt;
    const bool altGr0 = state_.altGr;
    bool all = true;

    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        int strokes[2];
        int n = 0;
        const int k = p.keymap().charToKey(ch);
        if (isKey(k)) {
            strokes[n++] = k;
        } else if (deadKeys_.find(ch, strokes[0], strokes[1])) {
            n = 2;
        } else {
            char32_t c = ch;
            // A lone surrogate is passed on as its own unit value; only a complete pair is joined
            // and its low half skipped.
            if (isHighSurrogate(ch) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
                c = 0x10000 + ((static_cast<char32_t>(ch) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            }
            prepareUnmapped(true);
            // A character that could not be typed makes the result false, but the loop goes on
            // with the rest.
            if (typeUnmapped(c) == UnmappedPath::None) all = false;
            continue;
        }
        for (int s = 0; s < n; ++s) {
            applyCharModifiers(strokes[s], true);
            sendKeyEvent(strokes[s] & vk::kCodeMask, false);
            sendKeyEvent(strokes[s] & vk::kCodeMask, true);
        }
    }

    // The modifiers as they were before the text.
    if (state_.shift != shift0) shiftKey(shift0);
    if (state_.altGr != altGr0) rightAltKey(altGr0);
    // Ctrl comes back by the same two steps as setCtrl(ctrl0).
    if (!ctrl0 && state_.ctrl && isPhysicallyDown(vk::RControl)) rightCtrlUp();
    if (ctrl0 != state_.ctrl && ctrl0 != isPhysicallyDown(vk::LControl)) leftCtrlKey(ctrl0);
    if (state_.alt != alt0) leftAltKey(alt0);
    return all;
}

bool KeystrokeOutput::typeText(const wxString& text) {
    std::u16string units;
    // Each code point above U+FFFF becomes two units, so the reserved length is a lower bound.
    units.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        char32_t c = static_cast<char32_t>((*it).GetValue());
        if (c > 0xFFFF) {
            c -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return typeText(units);
}

bool KeystrokeOutput::typeChar(char32_t ch) {
    Platform& p = platform();
    const bool shift0 = state_.shift;
    const bool ctrl0 = state_.ctrl;
    const bool alt0 = state_.alt;
    const bool altGr0 = state_.altGr;
    bool typed = true;
    bool altCode = false;

    // Unlike typeText() there is no dead-key lookup: code points above U+FFFF and characters
    // without a key of their own go straight to typeUnmapped().
    const int k = ch <= 0xFFFF ? p.keymap().charToKey(static_cast<char16_t>(ch)) : -1;
    if (isKey(k)) {
        // releaseOthers false keeps Ctrl and Alt that the user latched in effect for this
        // character.
        applyCharModifiers(k, false);
        sendKeyEvent(k & vk::kCodeMask, false);
        sendKeyEvent(k & vk::kCodeMask, true);
    } else {
        prepareUnmapped(false);
        const UnmappedPath path = typeUnmapped(ch);
        altCode = path == UnmappedPath::AltCode;
        typed = path != UnmappedPath::None;
    }

    if (state_.shift != shift0) shiftKey(shift0);
    if (state_.altGr != altGr0) rightAltKey(altGr0);
    setCtrl(ctrl0);
    // Alt-code entry ends with left Alt released; it stays released.
    const bool altBefore = altCode ? false : alt0;
    if (state_.alt != altBefore) leftAltKey(altBefore);
    return typed;
}

// ---- shortcuts and sequences ------------------------------------------------------------

bool KeystrokeOutput::sendShortcut(char16_t ch, int bits) {
    const int k = platform().keymap().charToKey(ch);
    // A key whose lookup carries modifier bits of its own (a value of 0x100 or more) is refused
    // before any modifier changes.
    if (!isKey(k) || k >= 0x100) return false;
    saveModifiers();
    setModifiers(bits);
    sendKeyEvent(k, false);
    sendKeyEvent(k, true);
    restoreModifiers();
    return true;
}

bool KeystrokeOutput::sendPlainKey(int code) {
    if (code <= 0 || code > 255) return false;
    saveModifiers();
    setModifiers(0);
    // True only when the platform accepted both the down and the up event.
    const bool down = sendKeyEvent(code, false);
    const bool up = sendKeyEvent(code, true);
    restoreModifiers();
    return down && up;
}

void KeystrokeOutput::sendSequence(const KeySequenceStep* steps) {
    saveModifiers();
    // The pointer form also stops on a null array; both forms stop at the first key 0.
    for (const KeySequenceStep* s = steps; s && s->key != 0; ++s) sendKeyEvent(s->key, s->up);
    restoreModifiers();
}

void KeystrokeOutput::sendSequence(const std::vector<KeySequenceStep>& steps) {
    saveModifiers();
    for (const KeySequenceStep& s : steps) {
        if (s.key == 0) break;
        sendKeyEvent(s.key, s.up);
    }
    restoreModifiers();
}

// ---- layout and key state ----------------------------------------------------------------

void KeystrokeOutput::rebuildDeadKeys() { deadKeys_.rebuild(platform()); }

bool KeystrokeOutput::isPhysicallyDown(int code) {
    // Codes outside 0..255 are reported up without asking the platform.
    if (code < 0 || code > 255) return false;
    Platform& p = platform();
    return settings_.alternativeKeyhook ? p.input().keyboardObserver().isKeyDown(code)
                                        : p.keys().asyncKeyDown(code);
}

void KeystrokeOutput::syncModifiers() {
    Platform& p = platform();
    // capsLock comes from the toggle state, not from whether the key is held.
    state_.capsLock = p.keymap().keyToggled(vk::Capital);
    if (settings_.alternativeKeyhook) {
        const klavo::platform::KeyboardObserver& o = p.input().keyboardObserver();
        // The right Alt key is AltGr, not Alt.
        state_.alt = o.isKeyDown(vk::LMenu) || o.isKeyDown(vk::Menu);
        state_.shift = o.isKeyDown(vk::LShift) || o.isKeyDown(vk::RShift) || o.isKeyDown(vk::Shift);
        state_.ctrl = o.isKeyDown(vk::LControl) || o.isKeyDown(vk::RControl) || o.isKeyDown(vk::Control);
    } else {
        // Without the observer, only the generic Alt, Shift and Ctrl codes are read.
        state_.alt = p.keys().asyncKeyDown(vk::Menu);
        state_.shift = p.keys().asyncKeyDown(vk::Shift);
        state_.ctrl = p.keys().asyncKeyDown(vk::Control);
    }
}

void KeystrokeOutput::releaseAllModifiers() {
    static const int kKeys[] = {vk::LShift, vk::RShift, vk::LControl, vk::RControl, vk::LMenu, vk::RMenu};
    // Key-up events go out for all six keys, even those not down; win and capsLock are left as
    // they are.
    for (int key : kKeys) sendKeyEvent(key, true);
    state_.shift = state_.ctrl = state_.alt = state_.altGr = false;
}
