// The recording platform's keyboard tables describe the X server's "us" and
// "de" keymaps as the X11 backend reads them: every key, level, dead key and
// composition in the tables is checked against the real backend.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/fake/fake_keyboard_tables.h"
#include "platform/platform.h"
#include "platform/x11/x11_platform.h"
#include "x11_test_support.h"

using namespace klavo::platform;
namespace xt = klavo::x11test;

namespace {

// Encodes one code point as UTF-16; zero gives an empty string, which the tables use for "no
// text". Above the BMP it builds a surrogate pair: U+1F600 gives 0xF600 after the subtraction, so
// 0xD800+0x3D=0xD83D and 0xDC00+0x200=0xDE00.
std::u16string u16(char32_t c) {
    std::u16string s;
    if (c >= 0x10000) {
        c -= 0x10000;
        s += static_cast<char16_t>(0xD800 + (c >> 10));
        s += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else if (c) {
        s += static_cast<char16_t>(c);
    }
    return s;
}

struct State {
    const char* name;
    bool shift, altGr, caps, num;
    int level;  // table level this state selects, -1 for the special columns
};

// The four modifier states that select the table's levels 0 to 3; Caps Lock, Num Lock and Ctrl are
// tried separately below.
const State kLevelStates[] = {
    {"none", false, false, false, false, 0},
    {"Shift", true, false, false, false, 1},
    {"AltGr", false, true, false, false, 2},
    {"Shift+AltGr", true, true, false, false, 3},
};

// Builds a key state from flags: each held modifier sets its entries to 0x80 and each lock sets
// its entry to 0x01.
KeyState keyState(bool shift, bool altGr, bool caps, bool num) {
    KeyState s;
    if (shift) s.keys[0x10] = s.keys[0xA0] = 0x80;
    if (altGr) s.keys[0x11] = s.keys[0x12] = s.keys[0xA2] = s.keys[0xA5] = 0x80;
    if (caps) s.keys[0x14] = 0x01;
    if (num) s.keys[0x90] = 0x01;
    return s;
}

class FakeTablesTest : public ::testing::TestWithParam<const fake::FakeLayout*> {
protected:
    // The keymap is set and all locked modifiers on the server cleared before the backend is
    // created, so the backend reads this layout and no Caps or Num Lock left on the server changes
    // the results.
    void SetUp() override {
        if (!xt::haveDisplay()) GTEST_SKIP() << "needs an X display";
        hold_ = XOpenDisplay(nullptr);
        ASSERT_TRUE(xt::setKeymap(GetParam()->name));
        XkbLockModifiers(hold_, XkbUseCoreKbd, 0xFF, 0);
        XSync(hold_, False);
        real_ = createX11Platform();
    }
    // The backend goes first, then the server is set back to "us"; when SetUp skipped, hold_ is
    // null and nothing is restored.
    void TearDown() override {
        real_.reset();
        if (hold_) {
            xt::setKeymap("us");
            XCloseDisplay(hold_);
        }
    }
    // Clears any pending dead key first, so each lookup stands alone and does not compose with the
    // last one.
    KeyText text(const fake::FakeKey& k, const KeyState& s) {
        real_->keymap().clearDeadKeyState();
        return real_->keymap().keyToText(k.vk, 0, s);
    }
    // Several rows may share a scan code or a key code; these return the first such row, which the
    // tests treat as the one the backend must agree with.
    const fake::FakeKey* firstWithScan(int scan) const {
        const fake::FakeLayout& l = *GetParam();
        for (size_t i = 0; i < l.keyCount; ++i)
            if (l.keys[i].scan == scan) return &l.keys[i];
        return nullptr;
    }
    const fake::FakeKey* firstWithVk(int vk) const {
        const fake::FakeLayout& l = *GetParam();
        for (size_t i = 0; i < l.keyCount; ++i)
            if (l.keys[i].vk == vk) return &l.keys[i];
        return nullptr;
    }

    Display* hold_ = nullptr;
    std::unique_ptr<Platform> real_;
};

TEST_P(FakeTablesTest, NameAndIdentifierMatch) {
    EXPECT_EQ(real_->keymap().currentLayoutName(), GetParam()->name);
    EXPECT_EQ(real_->keymap().currentLayoutId(), GetParam()->id);
}

TEST_P(FakeTablesTest, ScanCodesAndKeyCodesMatch) {
    const fake::FakeLayout& l = *GetParam();
    for (size_t i = 0; i < l.keyCount; ++i) {
        const fake::FakeKey& k = l.keys[i];
        SCOPED_TRACE(testing::Message() << "scan 0x" << std::hex << k.scan << " vk 0x" << k.vk);
        // Alias rows are checked too: each must map to the first row's values. vkToScan yields one
        // byte, so an extended code such as 0xE01C is compared as 0x1C.
        EXPECT_EQ(real_->keymap().scanToVk(k.scan), firstWithScan(k.scan)->vk);
        EXPECT_EQ(real_->keymap().vkToScan(k.vk), firstWithVk(k.vk)->scan & 0xFF);
    }
}

TEST_P(FakeTablesTest, EveryLevelProducesWhatTheTableSays) {
    const fake::FakeLayout& l = *GetParam();
    for (size_t i = 0; i < l.keyCount; ++i) {
        const fake::FakeKey& k = l.keys[i];
        // Rows sharing a key code with an earlier row are skipped, since text is looked up by key
        // code.
        if (firstWithVk(k.vk) != &k) continue;  // an alias row
        SCOPED_TRACE(testing::Message() << "scan 0x" << std::hex << k.scan << " vk 0x" << k.vk);
        for (const State& st : kLevelStates) {
            SCOPED_TRACE(st.name);
            KeyText t = text(k, keyState(st.shift, st.altGr, false, false));
            bool dead = (k.dead >> st.level) & 1;
            EXPECT_EQ(t.text, u16(k.level[st.level]));
            EXPECT_EQ(t.dead, dead);
            // Shift is bit 1 and AltGr bits 2 and 4 together, the same encoding charToKey returns
            // below.
            int bits = (st.shift ? 1 : 0) | (st.altGr ? 6 : 0);
            EXPECT_EQ(real_->keymap().isDeadKey(k.vk, bits), dead);
        }
        // With Caps Lock, a key with the caps flag gives its Shift character, otherwise its
        // capsOnly character if set, else its plain one; with Caps and Shift a caps key gives the
        // plain one. Skipped when either of the first two levels is dead.
        char32_t caps = k.caps ? k.level[1] : k.capsOnly ? k.capsOnly : k.level[0];
        char32_t capsShift = k.caps ? k.level[0] : k.level[1];
        if (!(k.dead & 3)) {
            EXPECT_EQ(text(k, keyState(false, false, true, false)).text, u16(caps)) << "Caps Lock";
            if (k.caps)
                EXPECT_EQ(text(k, keyState(true, false, true, false)).text, u16(capsShift))
                    << "Caps Lock+Shift";
        }
        if (!(k.dead & 1)) {
            // Ctrl alone gives the control character of the unshifted one, or
            // nothing; keypad keys give nothing.
            char32_t c = k.level[0];
            // Keypad keys give nothing with Ctrl. Otherwise 'a' gives 0x01 and space gives 0; '2'
            // gives nothing, '3' to '7' give 0x1B to 0x1F, '8' gives 0x7F and '/' gives 0x1F;
            // anything still printable then gives nothing.
            bool keypad = (k.vk >= 0x60 && k.vk <= 0x6F) || k.scan == 0xE01C;
            if (keypad)
                c = 0;
            else if ((c >= U'@' && c < 0x7F) || c == U' ')
                c &= 0x1F;
            else if (c == U'2')
                c = 0;
            else if (c >= U'3' && c <= U'7')
                c -= U'3' - 0x1B;
            else if (c == U'8')
                c = 0x7F;
            else if (c == U'/')
                c = 0x1F;
            if (c >= 0x20 && c != 0x7F) c = 0;
            KeyState ctrl;
            ctrl.keys[0x11] = ctrl.keys[0xA2] = 0x80;
            EXPECT_EQ(text(k, ctrl).text, u16(c)) << "Ctrl";
        }
        char32_t num = k.numLock ? k.numLock : k.level[0];
        if (!(k.dead & 1))
            EXPECT_EQ(text(k, keyState(false, false, false, true)).text, u16(num)) << "Num Lock";
    }
}

TEST_P(FakeTablesTest, CharacterLookUpsPointAtTheTablesKeys) {
    const fake::FakeLayout& l = *GetParam();
    for (size_t i = 0; i < l.keyCount; ++i) {
        const fake::FakeKey& k = l.keys[i];
        for (int level = 0; level < 4; ++level) {
            char32_t c = k.level[level];
            // Skipped: empty levels, characters above the BMP (charToKey takes one UTF-16 unit),
            // dead levels, and levels 2 and 3 where right Alt is not AltGr.
            if (!c || c >= 0x10000 || ((k.dead >> level) & 1)) continue;
            if (level >= 2 && !l.rightAltIsAltGr) continue;
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c));
            KeyScan r = real_->keymap().charToKey(static_cast<char16_t>(c));
            ASSERT_GE(r, 0);
            // The low byte of the result is the key code and the bits above it the modifiers; bits
            // 7 mean Shift+AltGr, level 3. No bit above these three may be set.
            const fake::FakeKey* by = firstWithVk(r & 0xFF);
            ASSERT_NE(by, nullptr);
            int bits = r >> 8;
            int lvl = (bits & 1) + ((bits & 6) == 6 ? 2 : 0);
            EXPECT_EQ(bits & ~7, 0);
            EXPECT_EQ(by->level[lvl], c);
        }
    }
}

TEST_P(FakeTablesTest, DeadKeysComposeAsTheTableSays) {
    const fake::FakeLayout& l = *GetParam();
    // Where each character and each dead key of the first two levels sits.
    struct Place {
        const fake::FakeKey* key;
        int level;
    };
    // Finds the first row and level, among levels 0 and 1 only, holding the character with the
    // wanted dead flag.
    auto find = [&](char32_t c, bool dead) -> Place {
        for (size_t i = 0; i < l.keyCount; ++i)
            for (int lv = 0; lv < 2; ++lv)
                if (l.keys[i].level[lv] == c && ((l.keys[i].dead >> lv) & 1) == (dead ? 1u : 0u))
                    return Place{&l.keys[i], lv};
        return Place{nullptr, 0};
    };
    auto press = [&](const Place& p) {
        return real_->keymap().keyToText(p.key->vk, 0, keyState(p.level == 1, false, false, false));
    };
    // Each listed composition: the dead key must report dead, and the following key must yield
    // exactly the table's result, which may be several characters.
    for (size_t i = 0; i < l.composeCount; ++i) {
        const fake::FakeCompose& c = l.compose[i];
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.dead) << " U+"
                                        << static_cast<unsigned>(c.next));
        Place d = find(c.dead, true), n = find(c.next, c.nextDead);
        ASSERT_NE(d.key, nullptr);
        ASSERT_NE(n.key, nullptr);
        real_->keymap().clearDeadKeyState();
        EXPECT_TRUE(press(d).dead);
        std::u16string want;
        for (const char32_t* r = c.result; *r; ++r) want += u16(*r);
        EXPECT_EQ(press(n).text, want);
    }
    // Every other key of the first two levels does not compose with the dead
    // keys of the first two levels: the accent comes out before the key.
    for (size_t i = 0; i < l.keyCount; ++i) {
        for (int dl = 0; dl < 2; ++dl) {
            const fake::FakeKey& dk = l.keys[i];
            if (!((dk.dead >> dl) & 1)) continue;
            for (size_t j = 0; j < l.keyCount; ++j) {
                const fake::FakeKey& nk = l.keys[j];
                if (firstWithVk(nk.vk) != &nk) continue;
                for (int nl = 0; nl < 2; ++nl) {
                    char32_t next = nk.level[nl];
                    if (!next) continue;
                    bool nextDead = (nk.dead >> nl) & 1;
                    bool listed = false;
                    for (size_t c = 0; c < l.composeCount; ++c)
                        if (l.compose[c].dead == dk.level[dl] && l.compose[c].next == next &&
                            l.compose[c].nextDead == nextDead)
                            listed = true;
                    if (listed) continue;
                    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(dk.level[dl])
                                                    << " U+" << static_cast<unsigned>(next));
                    real_->keymap().clearDeadKeyState();
                    real_->keymap().keyToText(dk.vk, 0, keyState(dl == 1, false, false, false));
                    KeyText t = real_->keymap().keyToText(nk.vk, 0, keyState(nl == 1, false, false, false));
                    EXPECT_EQ(t.text, u16(dk.level[dl]) + u16(next));
                }
            }
        }
    }
}

// Runs for the first two fake layouts and names each instance after its layout.
INSTANTIATE_TEST_SUITE_P(Layouts, FakeTablesTest,
                         ::testing::Values(&fake::kFakeLayouts[0], &fake::kFakeLayouts[1]),
                         [](const ::testing::TestParamInfo<const fake::FakeLayout*>& i) {
                             return std::string(i.param->name);
                         });

}  // namespace
