/*
 * Answers key look-ups for tests. charToKey, scanToVk and vkToScan first check the test-set
 * charMap and scanOfVk, then fall back to the FakeKeyboard tables, which keyboard() switches to
 * layoutName before each use. setLayout and setToggled change state as the system would, then run
 * the registered change handler.
 */
#include "platform/fake/fake_keymap.h"

namespace klavo {
namespace platform {

FakeKeyboard& FakeKeymap::keyboard() {
    // The tables follow layoutName, whether a test set it or setLayout() did.
    if (keyboard_.layout().name != layoutName) keyboard_.setLayout(layoutName);
    return keyboard_;
}

void FakeKeymap::setToggled(int vk, bool on) {
    const bool was = toggled.count(vk) != 0;
    if (on)
        toggled.insert(vk);
    else
        toggled.erase(vk);
    // The handler runs only on a real change, so turning on a key that is already on stays silent.
    if (was != on && lockStateChanged) lockStateChanged();
}

bool FakeKeymap::setLayout(const std::string& name) {
    const fake::FakeLayout* l = fake::findFakeLayout(name.c_str());
    // An unknown name leaves the name, the id and the tables as they were, and no handler runs.
    if (!l) return false;
    layoutName = name;
    layoutId = l->id;
    keyboard_.setLayout(name);
    if (layoutChanged) layoutChanged();
    return true;
}

KeyScan FakeKeymap::charToKey(char16_t ch) {
    auto it = charMap.find(ch);
    if (it != charMap.end()) return it->second;
    // A lone surrogate half that charMap does not hold answers -1 without asking the tables.
    if (ch >= 0xD800 && ch <= 0xDFFF) return -1;
    return keyboard().charToKey(ch);
}

KeyText FakeKeymap::keyToText(int vk, int scan, const KeyState& state) {
    return keyboard().keyToText(vk, scan, state);
}

int FakeKeymap::scanToVk(int scan) {
    // This is a search by value, so if two vks share a scan, the smallest vk wins, because the map
    // iterates in key order.
    for (const auto& kv : scanOfVk)
        if (kv.second == scan) return kv.first;
    return keyboard().scanToVk(scan);
}

int FakeKeymap::vkToScan(int vk) {
    auto it = scanOfVk.find(vk);
    return it == scanOfVk.end() ? keyboard().vkToScan(vk) : it->second;
}

bool FakeKeymap::isDeadKey(int vk, int shiftState) { return keyboard().isDeadKey(vk, shiftState); }

}  // namespace platform
}  // namespace klavo
