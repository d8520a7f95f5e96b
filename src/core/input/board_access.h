// The keyboard model and its keys as the access modes see them: AccessKey
// over a KeyboardKey, AccessKeyboard over the Mirelboard that KeyPress owns.
// A key action from the access modes is KeyPress::pressKey; the game-mode
// events are KeyPress::sendGameKey.
#pragma once

#include <cstdint>
#include <vector>

#include "core/access/access_keyboard.h"

class KeyboardKey;
class KeyPress;

// One key of the current set.  Valid while that set lives.
class KeyboardKeyAccess : public AccessKey {
public:
    explicit KeyboardKeyAccess(KeyboardKey& key) : key_(&key) {}

    std::uint32_t keyFlags() const override;
    int keyCode() const override;
    int keyScanGroup() const override;
    bool keyVisible() const override;
    int keyLayer() const override;
    bool keyHover() const override;
    void setKeyHover(bool on) override;
    void setKeyPressed(bool on) override;
    int keyDwellProgress() const override;
    void setKeyDwellProgress(int progress) override;
    void markDirty() override;

    KeyboardKey& key() const { return *key_; }

private:
    KeyboardKey* key_;
};

class BoardAccess : public AccessKeyboard {
public:
    explicit BoardAccess(KeyPress& keyPress);

    std::uint64_t keyGeneration() const override;
    int keyCount() const override;
    // Null for an index outside the current set.  The pointer stays valid
    // until the keys are rebuilt.
    AccessKey* accessKey(int index) override;
    std::uint32_t visibleLayerMask() const override;
    void keyAction(int index, bool rightButton) override;
    void sendGameKey(int index, bool up) override;
    // Click mode, timings and switches of the keyboard and its profile; the
    // registry switch "logo_drag"; touch-screen mode is always on on the
    // logon screen.
    AccessSettings accessSettings() const override;

private:
    // The wrappers follow the current set of keys.
    void followKeys();

    KeyPress& keyPress_;
    std::uint64_t wrappedGeneration_ = 0;
    bool wrapped_ = false;
    std::vector<KeyboardKeyAccess> keys_;
};
