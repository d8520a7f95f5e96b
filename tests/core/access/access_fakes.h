// A recording keyboard, its keys and a window for the access-mode tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/access/access_clock.h"
#include "core/access/access_keyboard.h"
#include "core/access/access_modes.h"
#include "core/keyboard/layout_tables.h"

struct FakeKey : AccessKey {
    std::string name;
    int code = 0;
    std::uint32_t flags = 0;
    int group = 0;
    bool visible = true;
    int layer = 0;
    bool hover = false;
    bool pressed = false;
    int progress = -1;
    int dirty = 0;
    // Keys of a replaced set must never be touched again.
    bool retired = false;

    std::uint32_t keyFlags() const override { return flags; }
    int keyCode() const override { return code; }
    int keyScanGroup() const override { return group; }
    bool keyVisible() const override { return visible; }
    int keyLayer() const override { return layer; }
    bool keyHover() const override { return hover; }
    void setKeyHover(bool on) override {
        touch();
        hover = on;
    }
    void setKeyPressed(bool on) override {
        touch();
        pressed = on;
    }
    int keyDwellProgress() const override { return progress; }
    void setKeyDwellProgress(int p) override {
        touch();
        progress = p;
    }
    void markDirty() override {
        touch();
        ++dirty;
    }

    void touch() {
        if (retired) ADD_FAILURE() << "key '" << name << "' of a replaced set was touched";
    }
};

// One key as a test describes it.
struct KeySpec {
    std::string name;
    int code = 0;
    std::uint32_t flags = 0;
    int group = 0;
    int layer = 0;
    bool visible = true;
};

class FakeKeyboard : public AccessKeyboard {
public:
    explicit FakeKeyboard(AccessClock& clock) : clock_(clock) {}

    AccessModes* access = nullptr;
    AccessSettings settings;
    std::uint32_t layers = LAYER_MASK_NAVIGATION;
    std::vector<std::unique_ptr<FakeKey>> keys;
    std::vector<std::unique_ptr<FakeKey>> replaced;
    std::uint64_t generation = 1;

    // Every key action and game-mode event: "a", "a/R" (right button),
    // "a+down", "a+up" (game mode).
    std::vector<std::string> log;
    std::vector<std::int64_t> logTimes;
    // Runs after a key action is logged (a test may rebuild the keys here).
    std::function<void(int index)> afterAction;

    int add(const KeySpec& s) {
        auto k = std::make_unique<FakeKey>();
        k->name = s.name;
        k->code = s.code;
        k->flags = s.flags;
        k->group = s.group;
        k->layer = s.layer;
        k->visible = s.visible;
        keys.push_back(std::move(k));
        return int(keys.size()) - 1;
    }
    void setKeys(const std::vector<KeySpec>& specs) {
        keys.clear();
        for (const KeySpec& s : specs) add(s);
    }
    // A rebuild: the old keys are kept (so touching them is noticed), the
    // new set gets a new generation.
    void rebuild(const std::vector<KeySpec>& specs) {
        if (access) access->keysRebuilding();
        for (auto& k : keys) {
            k->retired = true;
            replaced.push_back(std::move(k));
        }
        keys.clear();
        ++generation;
        for (const KeySpec& s : specs) add(s);
        if (access) access->keysRebuilt();
    }
    FakeKey& key(int i) { return *keys.at(i); }
    std::vector<int> highlighted() const {
        std::vector<int> out;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i]->hover) out.push_back(int(i));
        return out;
    }

    std::uint64_t keyGeneration() const override { return generation; }
    int keyCount() const override { return int(keys.size()); }
    AccessKey* accessKey(int index) override { return keys.at(index).get(); }
    std::uint32_t visibleLayerMask() const override { return layers; }
    void keyAction(int index, bool rightButton) override {
        record(keys.at(index)->name + (rightButton ? "/R" : ""));
        if (afterAction) afterAction(index);
    }
    void sendGameKey(int index, bool up) override { record(keys.at(index)->name + (up ? "+up" : "+down")); }
    AccessSettings accessSettings() const override { return settings; }

private:
    void record(const std::string& s) {
        log.push_back(s);
        logTimes.push_back(clock_.nowMs());
    }
    AccessClock& clock_;
};

class FakeWindow : public AccessWindow {
public:
    std::vector<int> repaints;
    std::vector<std::string> calls;  // "move on", "move off", "resize on 5", "resize off"
    bool resizingNow = false;

    void repaintKey(int index) override { repaints.push_back(index); }
    void setMoveMode(bool on) override { calls.push_back(on ? "move on" : "move off"); }
    void setResizeMode(bool on, int edges) override {
        if (on) {
            calls.push_back("resize on " + std::to_string(edges));
            resizingNow = true;
        } else {
            if (resizingNow) calls.push_back("resize off");
            resizingNow = false;
        }
    }
    bool resizing() const override { return resizingNow; }
};

// Clock, keyboard, window and the access modes wired together.
class AccessFixture : public ::testing::Test {
protected:
    AccessFixture() : keyboard(clock), access(keyboard, window, clock) { keyboard.access = &access; }

    KeyRef ref(int index) const { return access.keyRef(index); }
    void mode(int clickMode) {
        keyboard.settings.clickMode = clickMode;
        access.configureTimers(clickMode);
    }
    void click(int index, bool right = false) {
        if (right)
            access.onRightPointerDown(ref(index));
        else
            access.onPointerDown(ref(index));
        access.onPointerUp(ref(index), right);
    }
    // The window's order when the pointer moves from one key to another.
    void moveTo(int from, int to, bool buttonHeld = false) {
        if (from >= 0) access.onPointerLeave(ref(from));
        if (to >= 0) access.onPointerEnter(ref(to), buttonHeld);
    }
    using Log = std::vector<std::string>;

    SteppedClock clock;
    FakeKeyboard keyboard;
    FakeWindow window;
    AccessModes access;
};

// Key codes used by the tests.
enum : int { VK_A = 0x41, VK_B = 0x42, VK_C = 0x43, VK_LSHIFT = 0xA0 };
