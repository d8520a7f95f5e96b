// Layout names and identifiers of the X11 backend: the names read from the
// rules property agree with those in the keymap's symbols name, and the
// language identifiers from the layout registry are the ones the program has
// always given these layouts.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/x11/x11_layout_names.h"
#include "x11_test_support.h"

using namespace klavo::platform::x11;
namespace xt = klavo::x11test;

namespace {

// The language identifiers the program has given these layouts.
const std::pair<const char*, unsigned> kKnownLangIds[] = {
    {"us", 0x0409},    {"gb", 0x0809}, {"ie", 0x1809}, {"au", 0x0C09}, {"ca", 0x0C0C}, {"de", 0x0407},
    {"at", 0x0C07},    {"ch", 0x0807}, {"fr", 0x040C}, {"be", 0x080C}, {"it", 0x0410}, {"es", 0x0C0A},
    {"latam", 0x080A}, {"pt", 0x0816}, {"br", 0x0416}, {"nl", 0x0413}, {"se", 0x041D}, {"no", 0x0414},
    {"dk", 0x0406},    {"fi", 0x040B}, {"is", 0x040F}, {"pl", 0x0415}, {"cz", 0x0405}, {"sk", 0x041B},
    {"hu", 0x040E},    {"si", 0x0424}, {"hr", 0x041A}, {"rs", 0x081A}, {"ro", 0x0418}, {"bg", 0x0402},
    {"ru", 0x0419},    {"ua", 0x0422}, {"by", 0x0423}, {"gr", 0x0408}, {"tr", 0x041F}, {"il", 0x040D},
    {"ara", 0x0401},   {"ir", 0x0429}, {"jp", 0x0411}, {"kr", 0x0412}, {"cn", 0x0804}, {"tw", 0x0404},
    {"th", 0x041E},    {"vn", 0x042A}, {"lt", 0x0427}, {"lv", 0x0426}, {"ee", 0x0425}, {"in", 0x0439},
    {"mt", 0x043A},    {"al", 0x041C}, {"mk", 0x042F}, {"ba", 0x141A}, {"kz", 0x043F}, {"ge", 0x0437},
    {"am", 0x042B},
};

TEST(X11LayoutNames, LanguageIdentifiersAreTheKnownOnes) {
    for (const auto& e : kKnownLangIds) EXPECT_EQ(langIdOfLayout(e.first), e.second) << e.first;
    EXPECT_EQ(langIdOfLayout("no such layout"), 0u);
    EXPECT_EQ(layoutIdOf("de", ""), 0x04070407u);
    EXPECT_EQ(layoutIdOf("us", ""), 0x04090409u);
    EXPECT_EQ(layoutIdOf("de", "nodeadkeys") & 0xFFFF, 0x0407u);
    EXPECT_NE(layoutIdOf("de", "nodeadkeys") >> 16, 0x0407u);
}

TEST(X11LayoutNames, OptionsOfASymbolsNameAreNoLayouts) {
    std::vector<std::string> layouts, variants;
    parseSymbols("pc+de(nodeadkeys)+us:2+inet(evdev)+group(alt_shift_toggle)+level3(ralt_switch)", layouts,
                 variants);
    EXPECT_EQ(layouts, (std::vector<std::string>{"de", "us"}));
    EXPECT_EQ(variants, (std::vector<std::string>{"nodeadkeys", ""}));
    layouts.clear();
    variants.clear();
    parseSymbols("pc+jp+japan:2+korean:3+inet(evdev)+eurosign(e)+keypad(pointerkeys)+capslock(none)", layouts,
                 variants);
    EXPECT_EQ(layouts, (std::vector<std::string>{"jp"}));
}

struct KeymapCase {
    const char* args;  // of setxkbmap
    std::vector<std::string> layouts;
    std::vector<std::string> variants;
    std::uint32_t firstId;
};

class X11LayoutNamesOnServer : public ::testing::TestWithParam<KeymapCase> {
protected:
    void SetUp() override {
        if (!xt::haveDisplay()) GTEST_SKIP() << "needs an X display";
        hold_ = XOpenDisplay(nullptr);
        ASSERT_NE(hold_, nullptr);
    }
    void TearDown() override {
        if (hold_) {
            xt::setKeymap("us");
            XCloseDisplay(hold_);
        }
    }
    Display* hold_ = nullptr;
};

// The keymaps that the tests set: what the rules property says is what the
// symbols name says.
TEST_P(X11LayoutNamesOnServer, PropertyAndSymbolsAgree) {
    const KeymapCase& c = GetParam();
    ASSERT_TRUE(xt::setKeymap(c.args));
    const Window root = DefaultRootWindow(hold_);
    const Atom rules = XInternAtom(hold_, "_XKB_RULES_NAMES", False);
    LayoutNames fromProperty = readLayoutNames(hold_, root, rules);
    EXPECT_EQ(fromProperty.layouts, c.layouts);
    EXPECT_EQ(fromProperty.variants, c.variants);

    std::vector<std::string> layouts, variants;
    XkbDescPtr desc = XkbAllocKeyboard();
    ASSERT_NE(desc, nullptr);
    ASSERT_EQ(XkbGetNames(hold_, XkbSymbolsNameMask, desc), Success);
    char* symbols = XGetAtomName(hold_, desc->names->symbols);
    ASSERT_NE(symbols, nullptr);
    parseSymbols(symbols, layouts, variants);
    XFree(symbols);
    XkbFreeKeyboard(desc, 0, True);
    EXPECT_EQ(layouts, c.layouts);
    EXPECT_EQ(variants, c.variants);
    EXPECT_EQ(layoutIdOf(fromProperty.layouts[0], fromProperty.variants[0]), c.firstId);
}

const KeymapCase kKeymaps[] = {
    {"us", {"us"}, {""}, 0x04090409u},
    {"de", {"de"}, {""}, 0x04070407u},
    {"-layout us,de", {"us", "de"}, {"", ""}, 0x04090409u},
    {"-layout de -variant nodeadkeys", {"de"}, {"nodeadkeys"}, layoutIdOf("de", "nodeadkeys")},
};

std::string keymapName(const ::testing::TestParamInfo<KeymapCase>& i) {
    static const char* const names[] = {"us", "de", "us_de", "de_nodeadkeys"};
    return names[i.index];
}

INSTANTIATE_TEST_SUITE_P(Keymaps, X11LayoutNamesOnServer, ::testing::ValuesIn(kKeymaps), keymapName);

}  // namespace
