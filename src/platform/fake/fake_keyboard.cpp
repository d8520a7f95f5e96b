/*
 * Answers key look-ups from a fixed layout table. keyToText turns a key and modifier state into
 * text, holding a dead key until the next key composes with it; charToKey reads a character-to-key
 * map rebuilt whenever the layout changes. The pending dead key is the only state the text path
 * changes between calls; a layout switch or clearDeadKey drops it.
 */
#include "platform/fake/fake_keyboard.h"

#include "common/key_codes.h"

namespace klavo {
namespace platform {

namespace {

// Ctrl applied to a character, as the X keyboard extension does it.
char32_t toControl(char32_t c) {
    // Worked: 'A' (0x41) & 0x1F gives 1 and space gives 0; the digits 3 to 7 map to 0x1B..0x1F,
    // e.g. '3' gives 0x1B.
    if ((c >= U'@' && c < 0x7F) || c == U' ') return c & 0x1F;
    if (c == U'2') return 0;
    if (c >= U'3' && c <= U'7') return c - (U'3' - 0x1B);
    if (c == U'8') return 0x7F;
    if (c == U'/') return U'_' & 0x1F;
    return c;
}

bool isKeypad(const fake::FakeKey& k) {
    return (k.vk >= vk::Numpad0 && k.vk <= vk::Divide) || k.vk == vk::NumLock || k.scan == 0xE01C;
}

std::u16string utf16(const std::u32string& cs) {
    std::u16string out;
    for (char32_t c : cs) {
        // A character above the basic plane becomes a surrogate pair: U+1F600 less 0x10000 is
        // 0xF600, giving 0xD83D and 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

}  // namespace

FakeKeyboard::FakeKeyboard() : layout_(fake::findFakeLayout("us")) { buildCharTable(); }

bool FakeKeyboard::setLayout(const std::string& name) {
    const fake::FakeLayout* l = fake::findFakeLayout(name.c_str());
    if (!l) return false;
    // Choosing the current layout again keeps a pending dead key.
    if (l != layout_) {
        layout_ = l;
        pendingDead_ = 0;
        buildCharTable();
    }
    return true;
}

const fake::FakeKey* FakeKeyboard::byVk(int vk) const {
    if (vk == vk::Shift) vk = vk::LShift;
    if (vk == vk::Control) vk = vk::LControl;
    if (vk == vk::Menu) vk = vk::LMenu;
    for (size_t i = 0; i < layout_->keyCount; ++i)
        if (layout_->keys[i].vk == vk) return &layout_->keys[i];
    return nullptr;
}

const fake::FakeKey* FakeKeyboard::byScan(int scan) const {
    for (size_t i = 0; i < layout_->keyCount; ++i)
        if (layout_->keys[i].scan == scan) return &layout_->keys[i];
    return nullptr;
}

int FakeKeyboard::scanToVk(int scan) const {
    const fake::FakeKey* k = byScan(scan);
    return k ? k->vk : 0;
}

int FakeKeyboard::vkToScan(int vk) const {
    const fake::FakeKey* k = byVk(vk);
    // Only the low byte of the scan code is returned, so 0xE01C gives 0x1C.
    return k ? (k->scan & 0xFF) : 0;
}

char32_t FakeKeyboard::produce(const fake::FakeKey& k, const Mods& m, bool* dead) const {
    *dead = false;
    // Ctrl with Alt picks level 2, or 3 with Shift, ignoring Caps Lock and Num Lock.
    if (m.ctrl && m.alt) {
        int idx = m.shift ? 3 : 2;
        *dead = (k.dead >> idx) & 1;
        return k.level[idx];
    }
    if (m.num && k.numLock && !m.shift) return k.numLock;
    int idx = m.shift ? 1 : 0;
    // Caps Lock flips the Shift level for keys marked caps; an unmarked key may still give
    // capsOnly while Shift is up.
    if (m.caps) {
        if (k.caps)
            idx ^= 1;
        else if (k.capsOnly && !m.shift)
            return k.capsOnly;
    }
    *dead = (k.dead >> idx) & 1;
    return k.level[idx];
}

const char32_t* FakeKeyboard::composed(char32_t dead, char32_t next, bool nextDead) const {
    for (size_t i = 0; i < layout_->composeCount; ++i) {
        const fake::FakeCompose& c = layout_->compose[i];
        if (c.dead == dead && c.next == next && c.nextDead == nextDead) return c.result;
    }
    return nullptr;
}

KeyText FakeKeyboard::keyToText(int vk, int scan, const KeyState& state) {
    KeyText r;
    // The key is found by vk first, by scan code only when that fails; an unknown key or one that
    // yields nothing returns empty text and keeps a pending dead key.
    const fake::FakeKey* k = vk ? byVk(vk) : nullptr;
    if (!k && scan) k = byScan(scan);
    if (!k) return r;
    auto down = [&](int v) { return (state.keys[v] & 0x80) != 0; };
    Mods m;
    m.shift = down(vk::Shift) || down(vk::LShift) || down(vk::RShift);
    m.ctrl = down(vk::Control) || down(vk::LControl) || down(vk::RControl);
    m.alt = down(vk::Menu) || down(vk::LMenu) || down(vk::RMenu);
    m.caps = (state.keys[vk::Capital] & 1) != 0;
    m.num = (state.keys[vk::NumLock] & 1) != 0;
    bool dead = false;
    char32_t c = produce(*k, m, &dead);
    if (!c) return r;
    if (dead) {
        // A second dead key ends the sequence: the composed result if the table has one, otherwise
        // both characters, and the result is not itself dead.
        if (pendingDead_) {
            const char32_t* d = composed(pendingDead_, c, true);
            r.text = d ? utf16(d) : utf16({pendingDead_, c});
            pendingDead_ = 0;
            return r;
        }
        pendingDead_ = c;
        r.text = utf16({c});
        r.dead = true;
        return r;
    }
    if (m.ctrl && !m.alt) {
        // The keypad's key types take Ctrl for a level of their own.
        c = isKeypad(*k) ? 0 : toControl(c);
        // Only control characters survive Ctrl: 'a' becomes 1, but '1' stays above 0x1F and yields
        // nothing.
        if (c >= 0x20 && c != 0x7F) c = 0;
        if (!c) return r;
    }
    if (pendingDead_) {
        const char32_t* d = composed(pendingDead_, c, false);
        r.text = d ? utf16(d) : utf16({pendingDead_, c});
        pendingDead_ = 0;
        return r;
    }
    r.text = utf16({c});
    return r;
}

bool FakeKeyboard::isDeadKey(int vk, int shiftState) const {
    const fake::FakeKey* k = byVk(vk);
    if (!k) return false;
    Mods m;
    m.shift = (shiftState & 1) != 0;
    m.ctrl = (shiftState & 2) != 0;
    m.alt = (shiftState & 4) != 0;
    bool dead = false;
    return produce(*k, m, &dead) && dead;
}

void FakeKeyboard::buildCharTable() {
    chars_.clear();
    struct Combo {
        int level;
        int bits;
    };
    const Combo combos[] = {{0, 0}, {1, 0x100}, {2, 0x600}, {3, 0x700}};
    // emplace keeps the first entry for a character, so main-block keys (pass 0) win over the
    // keypad and lower levels over higher ones.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Combo& c : combos) {
            if (c.level >= 2 && !layout_->rightAltIsAltGr) continue;
            for (size_t i = 0; i < layout_->keyCount; ++i) {
                const fake::FakeKey& k = layout_->keys[i];
                if (isKeypad(k) != (pass == 1)) continue;
                char32_t ch = k.level[c.level];
                if (!ch || ch == 0x7F || ((k.dead >> c.level) & 1)) continue;
                chars_.emplace(ch, k.vk | c.bits);
            }
        }
    }
    // Newline maps to Ctrl plus Return; it is added before the Ctrl-letter loop, so code 10 keeps
    // this entry rather than Ctrl plus J.
    if (byVk(vk::Return)) chars_.emplace(U'\n', 0x200 | vk::Return);
    for (char32_t c = 1; c <= 26; ++c) {
        auto it = chars_.find(U'a' + c - 1);
        // Codes 1..26 become Ctrl plus the letter's key, only for letters typed without modifiers.
        if (it != chars_.end() && (it->second & 0xFF00) == 0) chars_.emplace(c, 0x200 | (it->second & 0xFF));
    }
}

KeyScan FakeKeyboard::charToKey(char32_t ch) const {
    auto it = chars_.find(ch);
    // A character no key types gives -1.
    return it == chars_.end() ? -1 : it->second;
}

}  // namespace platform
}  // namespace klavo
