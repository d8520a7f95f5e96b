// Automatic layouts: key codes and labels taken from the keyboard layout of
// the foreground application.
#include "core/keyboard/mirelboard.h"

namespace {

// The five label states, in the order they are asked: none, Shift,
// Ctrl+Alt (AltGr), Caps Lock, Caps Lock + Shift.
enum LabelState { StateNone, StateShift, StateAltGr, StateCaps, StateShiftCaps, StateCount };

klavo::platform::KeyState keyStateFor(int state) {
    klavo::platform::KeyState s;
    const std::uint8_t down = 0x80, toggled = 0x01;
    if (state == StateShift || state == StateShiftCaps) {
        s.keys[vk::Shift] = down;
        s.keys[vk::LShift] = down;
    }
    if (state == StateAltGr) {
        s.keys[vk::Control] = down;
        s.keys[vk::Menu] = down;
        s.keys[vk::LControl] = down;
        s.keys[vk::RMenu] = down;
    }
    if (state == StateCaps || state == StateShiftCaps) s.keys[vk::Capital] = toggled;
    return s;
}

wxString fromUtf16(const std::u16string& text) {
    wxString out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        }
        out += wxUniChar(static_cast<wxUint32>(c));
    }
    return out;
}

wxString& labelField(KeyboardKey& key, int state) {
    switch (state) {
    case StateShift: return key.labelShift;
    case StateAltGr: return key.labelAltGr;
    case StateCaps: return key.labelCaps;
    case StateShiftCaps: return key.labelShiftCaps;
    default: return key.label;
    }
}

}  // namespace

void Mirelboard::applyAutomaticCodes() {
    klavo::platform::Platform& system = klavo::platform::get();
    for (auto& key : keys_) {
        if (key->scanCode == 0) continue;
        // A scan code the layout does not know keeps the table's code.
        const int vk = system.keymap().scanToVk(key->scanCode);
        if (vk > 0 && vk < 256) key->code = vk;
    }
}

void Mirelboard::applyAutomaticLabels() {
    klavo::platform::Platform& system = klavo::platform::get();
    const std::uint64_t layoutId = system.keymap().currentLayoutId();
    for (int state = 0; state < StateCount; ++state) {
        const klavo::platform::KeyState keyState = keyStateFor(state);
        for (auto& key : keys_) {
            if (!(key->flags & KF_AUTO_LABEL) || key->scanCode == 0) continue;
            const std::uint64_t cacheKey =
                std::uint64_t(key->code & vk::kCodeMask) | std::uint64_t(state) << 8 | layoutId << 16;
            auto cached = autoLabelCache_.find(cacheKey);
            if (cached == autoLabelCache_.end()) {
                // The first answer only clears a dead key left pending by an
                // earlier key; the second is the key's own.
                system.keymap().keyToText(key->code, 0, keyState);
                std::u16string text = system.keymap().keyToText(key->code, 0, keyState).text;
                // A dead key asked twice answers with its character twice.
                if (text.size() == 2 && text[0] == text[1]) text.resize(1);
                cached = autoLabelCache_.emplace(cacheKey, fromUtf16(text)).first;
            }
            wxString& field = labelField(*key, state);
            if (field != cached->second) {
                field = cached->second;
                key->dirty = true;
            }
        }
    }
    system.keymap().clearDeadKeyState();
}
