// Helpers of the key press tests: a window host that records the program
// keys' window actions, recording word steps, a replay of the sent key
// events through the recording platform's keyboard tables (what a target
// application would have received as text), and a fixture that builds a
// KeyPress on a layout of the keyboard or on a table of the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/app/app_state.h"
#include "core/config/config_store.h"
#include "core/input/key_press.h"
#include "core/keyboard/mirelboard.h"
#include "core/keyboard/mirelboard_test_support.h"
#include "platform/fake/fake_keyboard.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_dir.h"

namespace kptest {

using boardtest::fakePlatform;
using klavo::platform::SentKey;

class RecordingKeyPressHost : public KeyPressHost {
public:
    std::vector<std::string> calls;
    bool answerYes = true;
    bool movingNow = false;
    bool resizingNow = false;

    void toggleSettings() override { calls.push_back("toggleSettings"); }
    void minimize() override { calls.push_back("minimize"); }
    bool askYesNo(const wxString& question) override {
        calls.push_back("askYesNo " + question.ToStdString());
        return answerYes;
    }
    void closeKeyboard() override { calls.push_back("closeKeyboard"); }
    void setMoveMode(bool on) override {
        movingNow = on;
        calls.push_back(on ? "setMoveMode 1" : "setMoveMode 0");
    }
    bool moving() const override { return movingNow; }
    void setResizeMode(bool on, int edges) override {
        resizingNow = on;
        calls.push_back("setResizeMode " + std::to_string(on) + " " + std::to_string(edges));
    }
    bool resizing() const override { return resizingNow; }
    void moveToPosition(int code, bool animate) override {
        calls.push_back("moveToPosition " + std::to_string(code) + " " + std::to_string(animate));
    }
    void refreshSettingsPages(int pages) override {
        calls.push_back("refreshSettingsPages " + std::to_string(pages));
    }
};

class RecordingWordSteps : public KeyWordSteps {
public:
    std::vector<std::string> calls;

    void proposalKeyPressed(const KeyboardKey&, const wxString& text, bool rightClick) override {
        calls.push_back("proposal " + text.ToStdString() + (rightClick ? " right" : ""));
    }
    void beforeTyping(const KeyboardKey&, const wxString& label) override {
        calls.push_back("before " + label.ToStdString(wxConvUTF8));
    }
    void afterTyping(const KeyboardKey&, const wxString& label) override {
        calls.push_back("after " + label.ToStdString(wxConvUTF8));
    }
    void deleteLastWord() override { calls.push_back("deleteLastWord"); }
    void quickLanguageSwitch() override { calls.push_back("quickLanguageSwitch"); }
    void toggleProposalMode() override { calls.push_back("toggleProposalMode"); }
    void toggleLearning() override { calls.push_back("toggleLearning"); }
};

// The text a target application receives from the events, on the layout of
// that name ("us", "de"), with the modifier keys held as the events say
// (right Alt as AltGr, as the system's key state reports it).
inline std::string replayText(const std::vector<SentKey>& events, const std::string& layout) {
    klavo::platform::FakeKeyboard keyboard;
    keyboard.setLayout(layout);
    klavo::platform::KeyState state;
    std::u16string text;
    for (const SentKey& e : events) {
        const int vk = e.vk;
        auto hold = [&](std::initializer_list<int> keys) {
            for (int k : keys) {
                if (e.up)
                    state.keys[k] &= ~0x80;
                else
                    state.keys[k] |= 0x80;
            }
        };
        switch (vk) {
        case 0x10:
        case 0xA0:
        case 0xA1: hold({vk}); continue;
        case 0x11:
        case 0xA2:
        case 0xA3: hold({vk}); continue;
        case 0x12:
        case 0xA4: hold({vk}); continue;
        case 0xA5: hold({0xA5, 0x11}); continue;  // AltGr is Ctrl+Alt to the system
        case 0x5B:
        case 0x5C: continue;
        case 0x14:
            if (!e.up) state.keys[0x14] ^= 0x01;
            continue;
        default: break;
        }
        if (e.up) continue;
        text += keyboard.keyToText(vk, e.scan, state).text;
    }
    wxString out;
    for (char16_t c : text) out += wxUniChar(static_cast<wxUint32>(c));
    return out.utf8_string();
}

// A key record of a test table with its three labels.
inline KeyTemplate keyOf(int code, uint32_t flags, const wchar_t* label, const wchar_t* shifted = nullptr,
                         const wchar_t* altGr = L"", uint32_t layer = 0) {
    return KeyTemplate{
        boardtest::kAll, 0,  0,  code, 0,  label, shifted ? shifted : label, altGr, L"TM_EMPTY", flags,
        layer,           -1, -1, -1,   -1, 0};
}

class KeyPressTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedState_ = appState();
        appState().appDir.clear();  // no style folder
        appState().screenDpi = 96;
        appState().onLogonScreen = false;
        appState().quitWarn = true;
        appState().virtualScreen = klavo::platform::Rect{0, 0, 1920, 1200};
        fake().applicationHasFocus = true;
        fake().toggled.clear();
        clearKeyState();
        fake().setLayout("us");
        fake().clearRecords();
    }
    void TearDown() override {
        keyPress_.reset();
        store_.reset();
        appState() = savedState_;
        fake().applicationHasFocus = true;
        fake().toggled.clear();
        clearKeyState();
        fake().setLayout("us");
    }
    static void clearKeyState() {
        std::fill(std::begin(fake().observer.down), std::end(fake().observer.down), false);
        fake().asyncDown.clear();
    }

    static klavo::platform::FakePlatform& fake() { return fakePlatform(); }

    wxString iniPath() const { return dir_ / "Klavo.ini"; }
    void openStore(const std::string& ini = std::string()) {
        if (!ini.empty()) {
            ASSERT_TRUE(writeFile(iniPath(), ini));
        }
        store_ = std::make_unique<ConfigStore>("Klavo", "Norvex", iniPath());
    }

    KeyPress& make(KeyPressOptions options = {}) {
        keyPress_ = std::make_unique<KeyPress>(boardHost_, host_, options);
        keyPress_->board().start();
        keyPress_->setWordSteps(nullptr);
        fake().clearRecords();
        return *keyPress_;
    }
    // A built-in layout by its name, on the recording platform's layout of
    // that name ("us", "de").
    KeyPress& makeOnLayout(const wxString& layoutName, const std::string& systemLayout) {
        fake().setLayout(systemLayout);
        KeyPress& kp = make();
        const int index = findLayout(layoutName);
        EXPECT_GE(index, 0) << layoutName;
        kp.board().selectLayout(index, false);
        fake().clearRecords();
        return kp;
    }
    // The test's own table (kept by the fixture while the keys live).
    KeyPress& makeOnTable(const std::vector<KeyTemplate>& table) {
        KeyPress& kp = make();
        table_ = table;
        table_.push_back(boardtest::endRec());
        boardtest::useTable(kp.board(), table_);
        fake().clearRecords();
        return kp;
    }

    Mirelboard& board() { return keyPress_->board(); }
    KeyboardKey* key(int code) { return board().findKey(code); }
    // Presses the first key with this code; fails the test when there is none.
    void press(int code, bool rightClick = false) {
        KeyboardKey* k = key(code);
        ASSERT_NE(k, nullptr) << "no key with code 0x" << std::hex << code;
        keyPress_->pressKey(k, rightClick);
    }
    void pressAll(const std::vector<int>& codes) {
        for (int code : codes) press(code);
    }
    // Latched look of the first key with this code.
    bool shownLatched(int code) {
        KeyboardKey* k = key(code);
        return k && k->latched;
    }

    TempDir dir_;
    boardtest::RecordingHost boardHost_;
    RecordingKeyPressHost host_;
    std::unique_ptr<ConfigStore> store_;
    std::unique_ptr<KeyPress> keyPress_;
    std::vector<KeyTemplate> table_;
    AppState savedState_;
};

}  // namespace kptest
