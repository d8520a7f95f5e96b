// The dead keys of the current keyboard layout and what they compose with.
//
// For up to kMaxDeadKeys dead keys the table keeps, for each state of the
// dead key (none, Shift, AltGr) and each state of the following key (the
// same three), the text every following key (virtual-key codes 1..254)
// produces after the dead key.  Keystroke output searches it for characters
// that no single key types.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace klavo {
namespace platform {
class Platform;
}
}  // namespace klavo

class DeadKeyTable {
public:
    static constexpr int kMaxDeadKeys = 8;
    // The key states, in search order.
    enum State { StateNone = 0, StateShift = 1, StateAltGr = 2, StateCount = 3 };

    // Modifier bits of a state in the combined look-up form (high byte of a
    // charToKey() answer): none 0, Shift 0x1, AltGr 0x6.
    static int stateBits(int state);

    void clear();
    // Reads the dead keys of the platform's current layout.  Returns the
    // number of dead keys found.
    int rebuild(klavo::platform::Platform& p);

    int count() const { return static_cast<int>(keys_.size()); }
    // Virtual-key code of the dead key at that index (table order).
    int deadKey(int index) const;
    // Following key -> produced text, for the dead key at index in deadState
    // followed by a key in nextState.  Empty for an index out of range.
    const std::map<int, std::u16string>& following(int index, int deadState, int nextState) const;

    // Two strokes that type ch, each in the combined look-up form (virtual-key
    // code | modifier bits << 8): the dead key, then the following key.  The
    // first combination in table order whose text is exactly ch; false when
    // there is none.
    bool find(char16_t ch, int& deadStroke, int& nextStroke) const;

private:
    struct Entry {
        int vk = 0;
        std::map<int, std::u16string> maps[StateCount][StateCount];
    };
    std::vector<Entry> keys_;
};
