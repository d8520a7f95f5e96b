#include "platform/fake/fake_platform.h"

#include <algorithm>

#include "platform/open_target.h"

namespace klavo {
namespace platform {

bool FakeKeyboardObserver::start(Callback cb) {
    cb_ = std::move(cb);
    running_ = true;
    return true;
}

void FakeKeyboardObserver::stop() {
    running_ = false;
    cb_ = nullptr;
}

bool FakeKeyboardObserver::setSwallowedKeys(const std::vector<int>& vks) {
    swallowed = vks;
    return true;
}

bool FakeKeyboardObserver::isKeyDown(int vk) const { return vk >= 0 && vk < 256 && down[vk]; }

bool FakeKeyboardObserver::feed(const ObservedKey& k) {
    if (k.vk >= 0 && k.vk < 256) down[k.vk] = !k.up;
    if (running_ && cb_) cb_(k);
    return !k.injected && std::find(swallowed.begin(), swallowed.end(), k.vk) != swallowed.end();
}

FakeInstanceLock::FakeInstanceLock(std::set<std::string>& held, std::string name)
    : held_(held), name_(std::move(name)) {
    another_ = !held_.insert(name_).second;
}

FakeInstanceLock::~FakeInstanceLock() {
    if (!another_) held_.erase(name_);
}

FakePlatform::FakePlatform() = default;

void FakePlatform::clearRecords() {
    sent.clear();
    unmappedTyped.clear();
    started.clear();
    openedUrls.clear();
    soundsPlayed.clear();
    copyCommands.clear();
    sleeps.clear();
    activated.clear();
}

std::string FakePlatform::userDataDir(const std::string& appName) { return dataRoot + "/" + appName; }

bool FakePlatform::startProcess(const std::string& path, const std::vector<std::string>& args) {
    started.emplace_back(path, args);
    return startProcessResult;
}

std::unique_ptr<InstanceLock> FakePlatform::createInstanceLock(const std::string& name) {
    return std::make_unique<FakeInstanceLock>(heldLocks, name);
}

// Refuses what the real backends refuse, so callers see the same answers.
bool FakePlatform::openUrl(const std::string& url) {
    if (!isSafeOpenTarget(url)) return false;
    openedUrls.push_back(url);
    return true;
}

bool FakePlatform::openFolder(const std::string& path) {
    if (!isSafeOpenTarget(path)) return false;
    openedUrls.push_back(path);
    return true;
}

bool FakePlatform::playSoundFile(const std::string& path) {
    soundsPlayed.push_back(path);
    return true;
}

bool FakePlatform::playSoundData(const std::vector<std::uint8_t>& wav) {
    soundsPlayed.push_back("<data:" + std::to_string(wav.size()) + ">");
    return true;
}

bool FakePlatform::readSystemValue(const std::string& key, std::string& value) {
    auto it = systemValues.find(key);
    if (it == systemValues.end()) return false;
    value = it->second;
    return true;
}

bool FakePlatform::writeSystemValue(const std::string& key, const std::string& value) {
    systemValues[key] = value;
    return true;
}

bool FakePlatform::sendKey(int vk, int scan, bool up, unsigned flags) {
    sent.push_back(SentKey{vk, scan, up, flags});
    if (vk >= 0 && vk < 256) {
        if (up)
            asyncDown.erase(vk);
        else
            asyncDown.insert(vk);
    }
    observer.feed(ObservedKey{vk, scan, up, true});
    return true;
}

FakeKeyboard& FakePlatform::keyboard() {
    // The tables follow layoutName, whether a test set it or setLayout() did.
    if (keyboard_.layout().name != layoutName) keyboard_.setLayout(layoutName);
    return keyboard_;
}

bool FakePlatform::setLayout(const std::string& name) {
    const fake::FakeLayout* l = fake::findFakeLayout(name.c_str());
    if (!l) return false;
    layoutName = name;
    layoutId = l->id;
    keyboard_.setLayout(name);
    if (layoutChanged) layoutChanged();
    return true;
}

KeyScan FakePlatform::charToKey(char16_t ch) {
    auto it = charMap.find(ch);
    if (it != charMap.end()) return it->second;
    if (ch >= 0xD800 && ch <= 0xDFFF) return -1;
    return keyboard().charToKey(ch);
}

KeyText FakePlatform::keyToText(int vk, int scan, const KeyState& state) {
    return keyboard().keyToText(vk, scan, state);
}

int FakePlatform::scanToVk(int scan) {
    for (const auto& kv : scanOfVk)
        if (kv.second == scan) return kv.first;
    return keyboard().scanToVk(scan);
}

int FakePlatform::vkToScan(int vk) {
    auto it = scanOfVk.find(vk);
    return it == scanOfVk.end() ? keyboard().vkToScan(vk) : it->second;
}

bool FakePlatform::isDeadKey(int vk, int shiftState) { return keyboard().isDeadKey(vk, shiftState); }

bool FakePlatform::typeUnmappedChar(char32_t ch) {
    unmappedTyped.push_back(ch);
    return true;
}

WindowId FakePlatform::findWindowByTitle(const std::string& title) {
    return windowTitles.count(title) ? 42 : 0;
}

bool FakePlatform::sendCopyCommand(const std::string& title, const std::string& text) {
    copyCommands.emplace_back(title, text);
    return windowTitles.count(title) != 0;
}

bool FakePlatform::setCopyCommandHandler(NativeWindow w, CopyCommandHandler handler) {
    if (!w) return false;
    if (handler)
        copyHandlers[w] = std::move(handler);
    else
        copyHandlers.erase(w);
    return true;
}

std::unique_ptr<LocalServer> FakePlatform::createLocalServer(const std::string& name,
                                                             LocalServer::Handler handler) {
    localServerNames.push_back(name);
    if (localServerFails) return nullptr;
    return std::make_unique<FakeLocalServer>(name, std::move(handler), &localServer);
}

bool FakePlatform::deliverCopyCommand(NativeWindow w, const std::string& text) {
    auto it = copyHandlers.find(w);
    if (it == copyHandlers.end()) return false;
    CopyCommandHandler h = it->second;
    h(text);
    return true;
}

}  // namespace platform
}  // namespace klavo
