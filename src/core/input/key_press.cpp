#include "core/input/key_press.h"

#include "core/app/app_state.h"
#include "core/app/debug_log.h"
#include "core/config/sv_manager.h"
#include "core/input/board_access.h"
#include "core/input/input_hooks.h"
#include "core/keyboard/mirelboard.h"
#include "core/text/text_manager.h"

namespace {

// refreshPages bit of the settings window's Visual page.
constexpr int kVisualPage = 0x1;

// Page Up, Page Down, End, Home, the arrows, Insert and Delete: Shift and Ctrl
// stay latched across them, so repeated presses extend a selection.
bool isNavigationKey(int code) {
    return (code >= vk::Prior && code <= vk::Down) || code == vk::Insert || code == vk::Delete;
}

// Shift, Ctrl, Alt, AltGr, Windows and Caps Lock keys.
bool isModifierKey(std::uint32_t flags) {
    switch (flags & KF_MASK_KIND) {
    case KF_SHIFT:
    case KF_CTRL:
    case KF_ALT:
    case KF_ALTGR:
    case KF_WIN:
    case KF_CAPSLOCK: return true;
    default: return false;
    }
}

}  // namespace

KeyPress::KeyPress(KeyboardHost& keyboardHost, KeyPressHost& host, KeyPressOptions options)
    : host_(host), options_(options) {
    // The model calls no hook before start(), so the output and the access
    // adapter exist by the time the click sound and the dead keys are asked for.
    auto hooks = std::make_unique<InputHooks>(*this, options_.wordHooks);
    hooks_ = hooks.get();
    board_ = std::make_unique<Mirelboard>(keyboardHost, std::move(hooks));
    output_ = std::make_unique<KeystrokeOutput>(board_->modifiers());
    output_->settings().altCodeFallback = options_.altCodeFallback;
    syncOutputSettings();
    access_ = std::make_unique<BoardAccess>(*this);
}

KeyPress::~KeyPress() {
    // No modifier may stay down in the system once the keyboard is gone.
    ModifierState& m = board_->modifiers();
    if (m.win) {
        output_->sendKeyEvent(vk::LWin, true);
        output_->sendKeyEvent(vk::RWin, true);
        m.win = false;
    }
    output_->releaseAllModifiers();
    access_.reset();
    output_.reset();
    board_.reset();
}

AccessKeyboard& KeyPress::accessKeyboard() { return *access_; }

const std::vector<std::string>& KeyPress::hooksCalledEarly() const { return hooks_->early(); }

int KeyPress::modifierBits() const {
    const ModifierState& m = board_->modifiers();
    int bits = 0;
    if (m.shift) bits |= MOD_SHIFT;
    if (m.ctrl) bits |= MOD_CTRL;
    if (m.alt) bits |= MOD_ALT;
    if (m.altGr) bits |= MOD_ALTGR;
    if (m.capsLock) bits |= KF_CAPSLOCK;
    return bits;
}

void KeyPress::syncOutputSettings() {
    if (!output_) return;
    KeystrokeSettings& s = output_->settings();
    s.gameMode = board_->profile().gameMode;
    s.keyboardEventDelayMs = board_->globals().keyboardEventDelayMs;
    s.alternativeKeyhook = svManager() ? svManager()->getBool(SV_ALTERNATIVE_KEYHOOK) : true;
}

void KeyPress::rebuildDeadKeys() {
    if (output_) output_->rebuildDeadKeys();
}

// ---- click sound -------------------------------------------------------------------

bool KeyPress::setClickSound(int mode) {
    board_->globals().clickSoundMode = mode;
    loadClickSound(*board_);
    return clickSound_.loaded();
}

void KeyPress::loadClickSound(const Mirelboard& board) {
    clickSound_.load(board.globals().clickSoundMode, board.globals().clickSoundPathname);
}

// ---- one press -----------------------------------------------------------------------

bool KeyPress::pressKey(int index, bool rightClick) {
    KeyboardKey* key = board_->key(index);
    if (!key) return false;
    pressKey(key, rightClick);
    return true;
}

void KeyPress::pressKey(KeyboardKey* key, bool rightClick) {
    if (!key) return;
    Mirelboard& board = *board_;
    syncOutputSettings();

    const wxString label = board.currentLabel(*key);
    const int bitsBefore = modifierBits();
    const std::uint32_t flags = key->flags;
    const std::uint64_t generation = board.keyGeneration();

    if (board.globals().playSound && !(flags & KF_PROGRAM) && clickSound_.loaded()) clickSound_.play();

    // Keys that reach no application would land in the keyboard window or
    // nowhere: nothing of the press happens.
    if (sendsKeys(*key, label) && !keysReachApplication(*key)) return;

    if (key->code == PK_WORD && !label.empty() && words_) words_->proposalKeyPressed(*key, label, rightClick);

    if (flags & KF_PROGRAM) runProgramKey(*key);
    // A program function may have replaced the keys; the key is gone then.
    if (board.keyGeneration() == generation) {
        if (!(flags & KF_MASK_KIND)) typeKey(*key, label);
        latchModifier(*key);
        // Toggle keys flip their look; a modifier key's look (Caps Lock is
        // one) already follows the modifier state, flipping it again would
        // show the opposite.
        // The macro mode key shows the proposal mode, which word
        // prediction sets when it is installed.
        const bool wordsShowIt = key->code == PK_MACRO_MODE && words_;
        if ((flags & KF_TOGGLE) && !isModifierKey(flags) && !wordsShowIt) {
            key->latched = !key->latched;
            board.invalidateKey(*key);
        }
    }

    // Labels follow the modifier state.
    if (modifierBits() != bitsBefore) {
        board.markAllDirty();
        board.host().refreshAll();
    }
}

void KeyPress::sendGameKey(KeyboardKey& key, bool up) {
    syncOutputSettings();
    if (!up && !keysReachApplication(key)) {
        heldBackGameKeys_.insert(key.code);
        return;
    }
    // An up event goes where its down event went.
    if (up && heldBackGameKeys_.erase(key.code)) return;
    output_->sendKeyEvent(key.code, up, key.scanCode, (key.flags & KF_EXTENDED) != 0);
}

// ---- the focus ---------------------------------------------------------------------------

bool KeyPress::sendsKeys(const KeyboardKey& key, const wxString& label) const {
    const std::uint32_t flags = key.flags;
    if (key.code == PK_WORD) return words_ && !label.empty();
    if (flags & KF_PROGRAM) {
        switch (key.code) {
        case PK_COPY:
        case PK_PASTE: return true;
        case PK_DELETE_LAST_WORD: return words_ || board_->globals().alternativeDeleteWord;
        default: return false;
        }
    }
    if (isModifierKey(flags)) return true;
    if (flags & KF_MASK_KIND) return false;
    // An empty character proposal key has nothing to type.
    return !((flags & KF_CHARPRED) && label.empty());
}

bool KeyPress::keysReachApplication(const KeyboardKey& key) {
    klavo::platform::Windows& windows = klavo::platform::get().windows();
    if (windows.keysReachApplication(board_->host().nativeWindow())) {
        noApplicationTold_ = false;
        return true;
    }
    debugLine(wxString::Format(
        "KeyPress::keysReachApplication: no application has the keyboard focus, key 0x%X held back",
        key.code));
    if (!noApplicationTold_) {
        noApplicationTold_ = true;
        if (noApplication_) {
            NoApplicationHandler handler = noApplication_;  // the handler may replace itself
            handler();
        }
    }
    return false;
}

// ---- program keys ----------------------------------------------------------------------

void KeyPress::runProgramKey(KeyboardKey& key) {
    Mirelboard& board = *board_;
    const int code = key.code;
    switch (code) {
    case PK_SETTINGS: host_.toggleSettings(); break;
    case PK_TOGGLE_PAGE:
        leaveMoveResize();
        board.layers().togglePage();
        showPage();
        break;
    case PK_MINIMIZE: host_.minimize(); break;
    case PK_QUIT: quit(); break;
    case PK_MOVE:
    case PK_QUICK_MOVE:
    case PK_MOVE_COMPACT:
    case PK_MOVE_OVERLAY: toggleMoveMode(); break;
    case PK_MOVE_UL:
    case PK_MOVE_UC:
    case PK_MOVE_UR:
    case PK_MOVE_BL:
    case PK_MOVE_BC:
    case PK_MOVE_BR: placeAtPosition(key); break;
    case PK_DELETE_LAST_WORD: deleteLastWord(); break;
    case PK_LANGSWITCH:
        if (words_) words_->quickLanguageSwitch();
        break;
    case PK_PROFILE_SWITCH: board.switchProfile(board.activeProfile() == 0 ? 1 : 0, false, true, true); break;
    case PK_MACRO_MODE:
        if (words_) words_->toggleProposalMode();
        break;
    case PK_LEARN_MODE:
        if (words_) words_->toggleLearning();
        break;
    case PK_MOVE_RESIZE: beginMoveResize(); break;
    case PK_RESIZE_FINISH: finishMoveResize(); break;
    case PK_RESIZE_UL:
    case PK_RESIZE_UR:
    case PK_RESIZE_BL:
    case PK_RESIZE_BR:
        if (host_.resizing())
            host_.setResizeMode(false, 0);
        else
            host_.setResizeMode(true, resizeEdges(code));
        break;
    case PK_COPY: output_->sendShortcut(u'c', MOD_CTRL); break;
    case PK_PASTE: output_->sendShortcut(u'v', MOD_CTRL); break;
    case PK_PAGE_NAVIGATION:
    case PK_PAGE_KEYPAD:
    case PK_PAGE_MOVE:
        leaveMoveResize();
        board.layers().selectPage(code);
        showPage();
        break;
    default:
        // The logo, the medical-tablet keys and anything else: no function.
        break;
    }
}

void KeyPress::quit() {
    // The log-on screen's keyboard stays until the greeter ends it.
    if (appState().onLogonScreen) {
        debugLine("KeyPress::quit: ignored on the log-on screen");
        return;
    }
    if (appState().quitWarn && !host_.askYesNo(tr("APP_QUIT"))) return;
    host_.closeKeyboard();
}

void KeyPress::toggleMoveMode() {
    if (host_.resizing()) host_.setResizeMode(false, 0);
    if (host_.moving()) {
        host_.setMoveMode(false);
        // A window put down by hand is no longer locked to a screen position.
        board_->profile().lockPosition = -1;
    } else {
        host_.setMoveMode(true);
    }
}

void KeyPress::placeAtPosition(KeyboardKey& key) {
    host_.moveToPosition(key.code, true);
    board_->profile().lockPosition = key.code;
    key.hover = false;
    board_->invalidateKey(key);
}

void KeyPress::deleteLastWord() {
    if (words_) {
        words_->deleteLastWord();
        return;
    }
    // Without word prediction no word is known to delete by Backspace; the
    // alternative method needs none.
    if (board_->globals().alternativeDeleteWord) output_->sendSequence(deleteWordSequence());
}

void KeyPress::showPage() {
    board_->applyLayerVisibility();
    board_->host().refreshAll();
}

void KeyPress::beginMoveResize() {
    LayerMasks& layers = board_->layers();
    // A second start keeps the mask saved by the first, or finishing would
    // restore the move-and-resize layers themselves.
    const std::uint32_t saved = layers.savedActive;
    layers.beginMoveResize();
    if (activeLayersSaved_) layers.savedActive = saved;
    activeLayersSaved_ = true;
    moveResizeMode_ = true;
    board_->applyLayerVisibility();
    board_->markAllDirty();
    board_->host().refreshAll();
}

void KeyPress::finishMoveResize() {
    if (host_.resizing()) host_.setResizeMode(false, 0);
    moveResizeMode_ = false;
    if (activeLayersSaved_) {
        board_->layers().finishMoveResize();
        activeLayersSaved_ = false;
    }
    host_.refreshSettingsPages(kVisualPage);
    board_->applyLayerVisibility();
    board_->markAllDirty();
    board_->host().refreshAll();
}

void KeyPress::leaveMoveResize() {
    // A page key sets both masks itself; a saved mask would only come back
    // later by surprise.
    moveResizeMode_ = false;
    activeLayersSaved_ = false;
}

// ---- typing keys -------------------------------------------------------------------------

void KeyPress::typeKey(KeyboardKey& key, const wxString& label) {
    const std::uint32_t flags = key.flags;
    // An empty character proposal key has nothing to type.
    if ((flags & KF_CHARPRED) && label.empty()) return;

    if (words_) words_->beforeTyping(key, label);

    const bool fixedLabel = (flags & KF_AUTO_LABEL) && !board_->layout().automatic;
    if (flags & KF_CHARPRED) {
        // The proposed character itself, in the case the label shows.
        output_->typeChar(static_cast<char32_t>(label[0].GetValue()));
    } else if (fixedLabel) {
        // The character of the fixed label, whatever the system's layout.
        if (!label.empty()) output_->typeChar(static_cast<char32_t>(label[0].GetValue()));
    } else if (key.code == PK_TEXT) {
        output_->typeText(label);
    } else {
        const bool extended = (flags & KF_EXTENDED) != 0;
        output_->sendKeyEvent(key.code, false, 0, extended);
        output_->sendKeyEvent(key.code, true, 0, extended);
    }

    if (words_) words_->afterTyping(key, label);
    releaseOneShotModifiers(key.code);
}

void KeyPress::releaseOneShotModifiers(int code) {
    ModifierState& m = board_->modifiers();
    const bool navigation = isNavigationKey(code);
    if (m.altGr) {
        sendModifier(vk::RMenu, true);
        m.altGr = false;
    }
    if (m.shift && !navigation) {
        sendModifier(vk::Shift, true);
        m.shift = false;
    }
    if (m.ctrl && !navigation) {
        const bool rightDown = output_->isPhysicallyDown(vk::RControl);
        const bool leftDown = output_->isPhysicallyDown(vk::LControl);
        if (rightDown) sendModifier(vk::RControl, true);
        // Left Ctrl goes up also when the key-state table knows no Ctrl key
        // as down: a Ctrl latched through the generic code must not stay
        // down in the system.
        if (leftDown || !rightDown) sendModifier(vk::LControl, true);
        m.ctrl = false;
    }
    if (m.alt) {
        sendModifier(vk::LMenu, true);
        m.alt = false;
    }
    if (m.win) {
        sendModifier(vk::LWin, true);
        sendModifier(vk::RWin, true);
        m.win = false;
    }
    board_->showModifierState();
}

bool KeyPress::modifiersReleasedElsewhere() {
    ModifierState& m = board_->modifiers();
    const ModifierState before = m;
    m.altGr = false;
    m.win = false;
    output_->syncModifiers();
    board_->showModifierState();
    return m.shift != before.shift || m.ctrl != before.ctrl || m.alt != before.alt ||
           m.altGr != before.altGr || m.win != before.win || m.capsLock != before.capsLock;
}

// ---- modifier keys -------------------------------------------------------------------------

void KeyPress::sendModifier(int code, bool up, bool extended) {
    output_->sendKeyEvent(code, up, 0, extended);
}

void KeyPress::latchModifier(KeyboardKey& key) {
    ModifierState& m = board_->modifiers();
    const bool extended = (key.flags & KF_EXTENDED) != 0;
    switch (key.flags & KF_MASK_KIND) {
    case KF_CAPSLOCK:
        sendModifier(key.code, false, extended);
        sendModifier(key.code, true, extended);
        m.capsLock = !m.capsLock;
        break;
    case KF_SHIFT: {
        const bool down = !m.shift;
        sendModifier(vk::Shift, !down);
        // A Shift the user holds on the real keyboard keeps it down.
        m.shift = down || output_->isPhysicallyDown(vk::LShift) || output_->isPhysicallyDown(vk::RShift);
        break;
    }
    case KF_CTRL: {
        const bool down = !m.ctrl;
        sendModifier(key.code, !down, extended);
        m.ctrl = down || output_->isPhysicallyDown(vk::LControl) || output_->isPhysicallyDown(vk::RControl);
        break;
    }
    case KF_ALT: {
        const bool down = !m.alt;
        sendModifier(key.code, !down, extended);
        m.alt = down || output_->isPhysicallyDown(vk::LMenu);
        break;
    }
    case KF_WIN:
        sendModifier(key.code, m.win, extended);
        m.win = !m.win;
        break;
    case KF_ALTGR:
        // Where right Alt is only Alt, the latch stays the keyboard's own:
        // the AltGr character of the next key is typed as a character, and
        // no Alt is held that would turn the next click into an Alt+click.
        if (klavo::platform::get().keymap().rightAltIsAltGr() || m.altGr) sendModifier(vk::RMenu, m.altGr);
        m.altGr = !m.altGr;
        break;
    default: return;
    }
    board_->showModifierState();
}
