// What pressing a key of the on-screen keyboard does: the click sound, the
// program functions of the program keys, typing a character key with the
// latched modifiers and releasing them afterwards (one-shot), latching and
// unlatching the modifier keys, Caps Lock, and the game-mode key events.
//
// KeyPress owns the keyboard model (Mirelboard) together with everything a
// press needs: the keystroke output working on the model's modifier state,
// the click sound, and the adapter through which the access modes (click,
// dwell, scanning) reach the keys.  It talks to the keyboard window through
// two small interfaces: KeyboardHost (what the model needs) and KeyPressHost
// (the window actions of the program keys).  Nothing here needs a window, so
// the whole road of a press runs in tests with recording hosts.
//
// The word-related steps around a typed character and the proposal, language,
// macro-mode and learning keys belong to word prediction; KeyPress calls them
// through KeyWordSteps where they happen, and does without them while none
// are installed.
//
// Before a press sends its first key event, KeyPress asks the platform
// whether keys reach an application at all.  Where no application window has
// the keyboard focus (no window manager, the focus on the root window or
// left in the keyboard window), the press sends nothing and changes nothing:
// the latched modifiers, the word and the proposals stay as they are.  The
// keyboard window is told once, so that it can say why nothing was typed,
// and again only after keys have reached an application since.  Program keys
// that send no key events are not held back.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/input/click_sound.h"
#include "core/input/keystroke_output.h"
#include "core/keyboard/keyboard_host.h"
#include "core/keyboard/keyboard_key.h"
#include "core/keyboard/mirelboard_hooks.h"

class AccessKeyboard;
class BoardAccess;
class InputHooks;
class Mirelboard;

// The window actions of the program keys.  The keyboard window implements
// it; tests use a recording host.
class KeyPressHost {
public:
    virtual ~KeyPressHost() = default;

    // Settings key (0x400): shows the settings window when it is hidden and
    // hides it when it is shown (nothing where there is no settings window).
    virtual void toggleSettings() = 0;
    // Minimize key (0x405): the window gives up its no-activate style and is
    // minimized; the restore window takes its place.
    virtual void minimize() = 0;
    // Quit key (0x406): a yes/no question in a system message box with the
    // program's question icon; true only for Yes.
    virtual bool askYesNo(const wxString& question) = 0;
    // Quit key (0x406): closes the keyboard window as its close box does,
    // which ends the program.
    virtual void closeKeyboard() = 0;
    // Move keys: on makes the window follow the pointer, off drops it.
    virtual void setMoveMode(bool on) = 0;
    virtual bool moving() const = 0;
    // Resize handles: on starts resizing from the given edges (1 top,
    // 2 bottom, 4 left, 8 right), off ends it.
    virtual void setResizeMode(bool on, int edges) = 0;
    virtual bool resizing() const = 0;
    // Screen-position keys: places the window at the screen position of a
    // position code (0x40A..0x40F), animated or at once.
    virtual void moveToPosition(int code, bool animate) = 0;
    // An open settings window shows the current values of the named pages
    // again (refreshPages bits: 0x1 Visual, 0x2 Layout, 0x8 Click mode ...).
    virtual void refreshSettingsPages(int pages) = 0;
};

// The word-prediction steps of a key press.  Word prediction implements it;
// while none is installed the steps are skipped.
class KeyWordSteps {
public:
    virtual ~KeyWordSteps() = default;

    // Word prediction key (0x401) with a non-empty text: the proposal (word
    // mode) or the text macro (macro mode) is typed.
    virtual void proposalKeyPressed(const KeyboardKey& key, const wxString& text, bool rightClick) = 0;
    // Around typing a character key; label is the key's label in the
    // modifier state of the press.  Before: word boundary, automatic
    // capitals, removal of an automatic space before punctuation.  After: a
    // space put back after punctuation, Backspace, dead keys, the word.
    virtual void beforeTyping(const KeyboardKey& key, const wxString& label) = 0;
    virtual void afterTyping(const KeyboardKey& key, const wxString& label) = 0;
    // Delete-last-word key (0x410), either method ("/alternative_delete_word").
    virtual void deleteLastWord() = 0;
    // Language key (0x411): the next quick-switch dictionary language.
    virtual void quickLanguageSwitch() = 0;
    // Macro-mode key (0x414): proposals switch between words and macros.
    virtual void toggleProposalMode() = 0;
    // Learn key (0x415).
    virtual void toggleLearning() = 0;
};

struct KeyPressOptions {
    // A character that no key types may be entered as Alt plus its number on
    // the keypad (KeystrokeSettings::altCodeFallback).  Off on X11.
    bool altCodeFallback = true;
    // Word prediction's side of the keyboard model's hooks (creation of the
    // word services, proposal keys, prediction shown, dictionary language),
    // handed on by the keyboard's hooks; not owned, must outlive KeyPress.
    // Null: those hooks do nothing.
    MirelboardHooks* wordHooks = nullptr;
};

class KeyPress {
public:
    // Makes the keyboard model (it reads its settings and profile from the
    // current configuration store), then the keystroke output on its
    // modifier state.  The keys, the click sound and the dead-key table come
    // with board().start(), which the owner calls once the word services are
    // attached.  Both hosts must outlive this object.
    KeyPress(KeyboardHost& keyboardHost, KeyPressHost& host, KeyPressOptions options = {});
    // Releases every modifier the keyboard may hold down in the system,
    // then the keyboard model goes (writing its settings).
    ~KeyPress();
    KeyPress(const KeyPress&) = delete;
    KeyPress& operator=(const KeyPress&) = delete;

    Mirelboard& board() { return *board_; }
    const Mirelboard& board() const { return *board_; }
    KeystrokeOutput& output() { return *output_; }
    ClickSound& clickSound() { return clickSound_; }
    // The keyboard as the access modes see it (AccessModes is built on it).
    AccessKeyboard& accessKeyboard();

    // The model's hooks that were called before the model started (none
    // while the parts are built in their order).
    const std::vector<std::string>& hooksCalledEarly() const;

    // Word prediction's steps; not owned; null removes them.
    void setWordSteps(KeyWordSteps* steps) { words_ = steps; }
    KeyWordSteps* wordSteps() const { return words_; }

    // Runs when a press is held back because no application has the
    // keyboard focus, the first time since keys last reached one.  Empty:
    // nobody is told.
    using NoApplicationHandler = std::function<void()>;
    void setNoApplicationHandler(NoApplicationHandler handler) { noApplication_ = std::move(handler); }

    // ---- pressing keys -------------------------------------------------------
    // The action of one key press, after the pointer state was cleared:
    // click sound, proposal, program function, typing with one-shot release
    // of the latched modifiers, latching of modifier keys, toggle look, and a
    // redraw of every key when the modifier state changed.  Null does
    // nothing.
    void pressKey(KeyboardKey* key, bool rightClick);
    // The same for the key with this index of the current set; false when
    // there is no such key.
    bool pressKey(int index, bool rightClick);
    // Game mode: the key's own down or up event with its scan code.
    void sendGameKey(KeyboardKey& key, bool up);

    // ---- click sound ---------------------------------------------------------
    // Makes mode the click sound mode ("/clicksoundmode") and loads its
    // sound: 1 to 4 a built-in click, 0 the file of "/clicksound_pathname"
    // when it exists.  false when no sound could be loaded.
    bool setClickSound(int mode);
    // Loads the sound of the board's stored mode (the keyboard's creation
    // step; the board is passed because it may still be under construction).
    void loadClickSound(const Mirelboard& board);

    // ---- state -----------------------------------------------------------------
    // Move-and-resize mode (0x41C ... 0x41E) is on.
    bool moveResizeMode() const { return moveResizeMode_; }
    // Shift 1, Ctrl 2, Alt 4, AltGr 6, Caps Lock 0x10 of the modifier state.
    int modifierBits() const;
    // The keystroke settings that follow the keyboard's settings (game mode,
    // event delay, key-state source) are taken over again.  Every press does
    // this first.
    void syncOutputSettings();
    // The dead-key table of the current layout is built again (the model
    // asks for it whenever it is rebuilt or relabelled).
    void rebuildDeadKeys();
    // The keys the keyboard held down were released by someone else (the
    // platform's key guard, while the keyboard did not answer): AltGr and
    // the Windows key are no longer latched, Shift, Ctrl and Alt follow the
    // key state again, and nothing is sent (a key the user wanted held is
    // latched again by pressing it).  true when the modifier state changed.
    bool modifiersReleasedElsewhere();

private:
    // Whether pressing the key sends key events: typing keys, modifier keys,
    // a proposal key with a text, and the program keys that type (copy,
    // paste, delete the last word).
    bool sendsKeys(const KeyboardKey& key, const wxString& label) const;
    // Asks the platform whether keys reach an application now.  When they
    // do not, the held-back key is logged and the handler runs (once until
    // keys reach an application again).
    bool keysReachApplication(const KeyboardKey& key);
    void runProgramKey(KeyboardKey& key);
    void typeKey(KeyboardKey& key, const wxString& label);
    void latchModifier(KeyboardKey& key);
    void releaseOneShotModifiers(int code);
    void quit();
    void toggleMoveMode();
    void placeAtPosition(KeyboardKey& key);
    void deleteLastWord();
    void beginMoveResize();
    void finishMoveResize();
    void leaveMoveResize();
    void showPage();
    // A modifier event that the keyboard sends and whose result it records.
    void sendModifier(int code, bool up, bool extended = false);

    KeyPressHost& host_;
    KeyPressOptions options_;
    ClickSound clickSound_;
    InputHooks* hooks_ = nullptr;  // owned by board_
    std::unique_ptr<Mirelboard> board_;
    std::unique_ptr<KeystrokeOutput> output_;
    std::unique_ptr<BoardAccess> access_;
    KeyWordSteps* words_ = nullptr;

    NoApplicationHandler noApplication_;
    // The handler ran and no key has reached an application since.
    bool noApplicationTold_ = false;
    // Game-mode keys whose down event was held back: their up event is too.
    std::set<int> heldBackGameKeys_;

    bool moveResizeMode_ = false;
    // The active layer mask before move-and-resize mode is held by the
    // board's LayerMasks; this says whether one is held.
    bool activeLayersSaved_ = false;
};
