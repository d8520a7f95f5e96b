/*
 * Builds a table of the current layout's dead keys by asking the platform keymap what each dead
 * key, in each modifier state, composes with every following key in each state. rebuild() first
 * collects dead keys in code order. For each dead key and state it then probes keys 1..254,
 * clearing the keymap's pending dead-key state before every probe. find() searches the result to
 * turn a character into a pair of strokes.
 */
#include "core/input/dead_key_table.h"

#include "common/key_codes.h"
#include "platform/platform.h"

using klavo::platform::KeyState;
using klavo::platform::KeyText;
using klavo::platform::Platform;

namespace {

const int kShift = vk::Shift;
const int kControl = vk::Control;
const int kMenu = vk::Menu;

// A keyboard state with the key held and the modifiers of state.
KeyState stateWith(int vk, int state) {
    KeyState s;
    // 0x80 is the flag this key-state table uses to mark a key as down.
    s.keys[vk] = 0x80;
    if (state == DeadKeyTable::StateShift) s.keys[kShift] = 0x80;
    // AltGr is represented as Ctrl and Alt held together.
    if (state == DeadKeyTable::StateAltGr) {
        s.keys[kControl] = 0x80;
        s.keys[kMenu] = 0x80;
    }
    return s;
}

}  // namespace

int DeadKeyTable::stateBits(int state) {
    switch (state) {
    case StateShift: return 0x1;
    case StateAltGr: return 0x6;
    default: return 0;
    }
}

void DeadKeyTable::clear() { keys_.clear(); }

int DeadKeyTable::rebuild(Platform& p) {
    clear();
    // Collection stops at kMaxDeadKeys, so with more dead keys only the lowest codes are kept.
    // Detection uses the unmodified state only.
    for (int vk = 1; vk <= 254 && count() < kMaxDeadKeys; ++vk) {
        if (p.keymap().isDeadKey(vk, 0)) {
            Entry e;
            e.vk = vk;
            keys_.push_back(e);
        }
    }
    for (Entry& e : keys_) {
        for (int i = 0; i < StateCount; ++i) {
            // A state in which the key types an ordinary character composes
            // with nothing; its maps stay empty.
            if (!p.keymap().isDeadKey(e.vk, stateBits(i))) continue;
            const KeyState deadState = stateWith(e.vk, i);
            for (int j = 0; j < StateCount; ++j) {
                for (int v = 1; v <= 254; ++v) {
                    // Each probe starts with no dead key pending and then types the dead key to
                    // make one pending. If that stroke is not reported as dead, the rest of this
                    // following-state pass is abandoned.
                    p.keymap().clearDeadKeyState();
                    KeyText d = p.keymap().keyToText(e.vk, 0, deadState);
                    if (!d.dead) break;
                    KeyText t = p.keymap().keyToText(v, 0, stateWith(v, j));
                    // Following keys that produce no text are left out of the map.
                    if (!t.text.empty()) e.maps[i][j][v] = t.text;
                }
            }
        }
    }
    // Leave no dead key pending for whoever translates keys next.
    p.keymap().clearDeadKeyState();
    return count();
}

int DeadKeyTable::deadKey(int index) const { return index >= 0 && index < count() ? keys_[index].vk : 0; }

const std::map<int, std::u16string>& DeadKeyTable::following(int index, int deadState, int nextState) const {
    // A shared empty map lets an out-of-range request still return a reference.
    static const std::map<int, std::u16string> kEmpty;
    if (index < 0 || index >= count() || deadState < 0 || deadState >= StateCount || nextState < 0 ||
        nextState >= StateCount)
        return kEmpty;
    return keys_[index].maps[deadState][nextState];
}

bool DeadKeyTable::find(char16_t ch, int& deadStroke, int& nextStroke) const {
    for (const Entry& e : keys_) {
        for (int i = 0; i < StateCount; ++i) {
            for (int j = 0; j < StateCount; ++j) {
                for (const auto& kv : e.maps[i][j]) {
                    // Only a result of exactly one unit matches, so compositions that yield two
                    // characters are never returned.
                    if (kv.second.size() == 1 && kv.second[0] == ch) {
                        // For example, dead key 0xBA in Shift state gives 0xBA | (0x1 << 8) =
                        // 0x1BA.
                        deadStroke = e.vk | (stateBits(i) << 8);
                        nextStroke = kv.first | (stateBits(j) << 8);
                        return true;
                    }
                }
            }
        }
    }
    return false;
}
