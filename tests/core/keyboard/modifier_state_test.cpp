// The sentence capital's rule: which key uses it up, and how the letter is
// made upper case whatever Shift and Caps Lock are latched.
#include "core/keyboard/modifier_state.h"

#include <gtest/gtest.h>

namespace {

TEST(SentenceCapital, LettersWithoutCtrlOrAltTakeItAndComeOutInUpperCase) {
    struct Case {
        const char* name;
        int code;
        bool shift, ctrl, alt, altGr, capsLock;
        bool takes;
        bool flipsShift;  // only meaningful when it takes
    };
    const Case cases[] = {
        {"plain letter", 'A', false, false, false, false, false, true, true},
        {"Shift already makes it upper case", 'A', true, false, false, false, false, true, false},
        {"Caps Lock already makes it upper case", 'Z', false, false, false, false, true, true, false},
        {"Shift and Caps Lock cancel out", 'A', true, false, false, false, true, true, true},
        {"Ctrl shortcut", 'C', false, true, false, false, false, false, false},
        {"Alt shortcut", 'F', false, false, true, false, false, false, false},
        {"AltGr character on a letter key", 'Q', false, false, false, true, false, false, false},
        {"digit", '5', false, false, false, false, false, false, false},
        {"space", 0x20, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModifierState m;
        m.shift = c.shift;
        m.ctrl = c.ctrl;
        m.alt = c.alt;
        m.altGr = c.altGr;
        m.capsLock = c.capsLock;
        m.capitalizeNext = true;
        EXPECT_EQ(takesSentenceCapital(c.code, m), c.takes);
        if (c.takes) EXPECT_EQ(sentenceCapitalFlipsShift(m), c.flipsShift);
        m.capitalizeNext = false;
        EXPECT_FALSE(takesSentenceCapital(c.code, m));  // nothing pending, nothing taken
    }
}

}  // namespace
