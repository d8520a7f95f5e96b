// Recording platform for unit tests: every operation that would reach the
// operating system is recorded, and every query answers from fields that a
// test sets.  Key look-ups answer from built-in US and German tables (the
// layout named by layoutName) exactly as the X11 backend does for those
// layouts; charMap and scanOfVk entries, when a test sets them, take
// precedence.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/fake/fake_keyboard.h"
#include "platform/fake/fake_local_server.h"
#include "platform/platform.h"

namespace klavo {
namespace platform {

struct SentKey {
    int vk;
    int scan;
    bool up;
    unsigned flags;
    bool operator==(const SentKey& o) const {
        return vk == o.vk && scan == o.scan && up == o.up && flags == o.flags;
    }
};

class FakeKeyboardObserver : public KeyboardObserver {
public:
    bool start(Callback cb) override;
    void stop() override;
    bool running() const override { return running_; }
    bool setSwallowedKeys(const std::vector<int>& vks) override;
    bool isKeyDown(int vk) const override;
    // Feeds an event as if the system had reported it.  Returns true when the
    // key was swallowed.
    bool feed(const ObservedKey& k);

    std::vector<int> swallowed;
    bool down[256] = {};

private:
    Callback cb_;
    bool running_ = false;
};

class FakeInstanceLock : public InstanceLock {
public:
    FakeInstanceLock(std::set<std::string>& held, std::string name);
    ~FakeInstanceLock() override;
    bool anotherRunning() const override { return another_; }

private:
    std::set<std::string>& held_;
    std::string name_;
    bool another_;
};

class FakePlatform : public Platform {
public:
    FakePlatform();

    // ---- what tests set ---------------------------------------------------
    std::string user = "tester";
    std::string program = "/opt/klavo/klavo";
    std::string dataRoot = "/tmp/klavo-fake-data";
    int strayKeyReleases = 0;
    int keyGuardStarts = 0;
    std::string commonData = "/tmp/klavo-fake-common";
    std::string commonConfig = "/tmp/klavo-fake-config";
    std::string display = ":99";
    OsVersion os{6, 1};
    std::vector<std::string> processes{"klavo"};
    std::map<std::string, std::string> systemValues;
    std::map<char16_t, KeyScan> charMap;  // charToKey answers before the tables
    std::map<int, int> scanOfVk;          // vkToScan/scanToVk answers before the tables
    std::set<int> asyncDown;              // asyncKeyDown answers
    std::set<int> toggled;                // keyToggled answers
    RepeatSettings repeat;
    std::uint32_t layoutId = 0x04090409;
    std::string layoutName = "us";  // "us" or "de" select the key tables
    Rect work{0, 0, 1024, 738};
    std::vector<Rect> screens{{0, 0, 1024, 768}};
    int dpi = 96;
    WindowId foreground = 1;
    bool startProcessResult = true;

    // ---- what tests read ----------------------------------------------------
    std::vector<SentKey> sent;
    std::vector<char32_t> unmappedTyped;
    std::vector<std::pair<std::string, std::vector<std::string>>> started;
    std::vector<std::string> openedUrls;
    std::vector<std::string> soundsPlayed;
    std::vector<std::pair<std::string, std::string>> copyCommands;
    std::vector<int> sleeps;
    std::set<std::string> heldLocks;
    FakeKeyboardObserver observer;
    bool pointerFilter = false;
    std::map<NativeWindow, bool> noActivate, topmost;
    std::map<NativeWindow, int> alpha;
    std::vector<WindowId> activated;
    bool emergencyReleaseInstalled = false;
    int pumps = 0;
    std::map<NativeWindow, CopyCommandHandler> copyHandlers;

    void clearRecords();
    // Switches the keyboard layout as the system would: name and id change,
    // the tables follow, and the layout-change handler runs.  false for a
    // layout the tables do not have.
    bool setLayout(const std::string& name);
    // Delivers a copy command to the handler registered for w, as a sender
    // would; false when none is registered.
    bool deliverCopyCommand(NativeWindow w, const std::string& text);
    FakeKeyboard& keyboard();

    // ---- Platform -------------------------------------------------------------
    std::string userName() override { return user; }
    std::string programPath() override { return program; }
    std::string userDataDir(const std::string& appName) override;
    std::string commonDataDir() override { return commonData; }
    std::string commonConfigDir() override { return commonConfig; }
    std::string displayName() override { return display; }
    OsVersion osVersion() override { return os; }
    std::string osDescription() override { return "Fake OS"; }
    double freeMemory = 512.0 * 1048576;
    double freeMemoryBytes() override { return freeMemory; }
    std::vector<std::string> processNames() override { return processes; }
    bool startProcess(const std::string& path, const std::vector<std::string>& args) override;
    std::unique_ptr<InstanceLock> createInstanceLock(const std::string& name) override;

    bool openUrl(const std::string& url) override;
    bool openFolder(const std::string& path) override;
    bool sendMail(const std::string&, const std::string&, const std::string&,
                  const std::vector<std::string>&) override {
        return false;
    }
    bool playSoundFile(const std::string& path) override;
    bool playSoundData(const std::vector<std::uint8_t>& wav) override;
    bool verifySignature(const std::string&, const std::string&) override { return false; }

    bool readSystemValue(const std::string& key, std::string& value) override;
    bool writeSystemValue(const std::string& key, const std::string& value) override;

    bool sendKey(int vk, int scan, bool up, unsigned flags) override;
    KeyScan charToKey(char16_t ch) override;
    KeyText keyToText(int vk, int scan, const KeyState& state) override;
    int scanToVk(int scan) override;
    int vkToScan(int vk) override;
    bool isDeadKey(int vk, int shiftState) override;
    // The German table's right Alt is AltGr, the US table's a plain Alt.
    bool rightAltIsAltGr() override { return layoutName != "us"; }
    void clearDeadKeyState() override { keyboard().clearDeadKey(); }
    bool typeUnmappedChar(char32_t ch) override;
    bool asyncKeyDown(int vk) override { return asyncDown.count(vk) != 0; }
    bool keyToggled(int vk) override { return toggled.count(vk) != 0; }
    RepeatSettings repeatSettings() override { return repeat; }
    void sleepMs(int ms) override { sleeps.push_back(ms); }

    std::uint32_t currentLayoutId() override { return layoutId; }
    std::string currentLayoutName() override { return layoutName; }
    void setLayoutChangeHandler(std::function<void()> handler) override {
        layoutChanged = std::move(handler);
    }
    std::function<void()> layoutChanged;

    KeyboardObserver& keyboardObserver() override { return observer; }
    bool setPointerFilter(bool on) override {
        pointerFilter = on;
        return true;
    }
    bool pointerFilterOn() override { return pointerFilter; }

    bool setNoActivate(NativeWindow w, bool on) override {
        noActivate[w] = on;
        return true;
    }
    bool setAlpha(NativeWindow w, int a) override {
        alpha[w] = a;
        return true;
    }
    bool setTopmost(NativeWindow w, bool on) override {
        topmost[w] = on;
        return true;
    }
    Rect workArea() override { return work; }
    std::vector<Rect> displays() override { return screens; }
    Rect primaryScreen() override { return screens.empty() ? Rect{0, 0, 1024, 768} : screens.front(); }
    int screenDpi() override { return dpi; }
    WindowId foregroundWindow() override { return foreground; }
    bool activate(WindowId w) override {
        activated.push_back(w);
        foreground = w;
        return true;
    }
    WindowId findWindowByTitle(const std::string& title) override;
    bool sendCopyCommand(const std::string& title, const std::string& text) override;
    bool setCopyCommandHandler(NativeWindow w, CopyCommandHandler handler) override;
    std::set<std::string> windowTitles;

    // The local command service: the one created last while it lives;
    // names asked for, in order; localServerFails makes creation fail.
    std::unique_ptr<LocalServer> createLocalServer(const std::string& name,
                                                   LocalServer::Handler handler) override;
    FakeLocalServer* localServer = nullptr;
    std::vector<std::string> localServerNames;
    bool localServerFails = false;

    void pumpEvents() override { ++pumps; }
    bool installEmergencyRelease() override {
        emergencyReleaseInstalled = true;
        return true;
    }
    int releaseStrayKeys() override {
        ++strayKeyReleases;
        return 0;
    }
    bool startKeyGuard() override {
        ++keyGuardStarts;
        return true;
    }

private:
    FakeKeyboard keyboard_;
};

}  // namespace platform
}  // namespace klavo
