// Names of the keyboard layouts of the X server: which layout (and variant)
// each keyboard group holds, and the identifier the program gives a layout.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace klavo {
namespace platform {
namespace x11 {

// Layout and variant names per group ("de", "nodeadkeys"); a group without
// a name has an empty one.
struct LayoutNames {
    std::vector<std::string> layouts;
    std::vector<std::string> variants;
};

// Reads the names from the _XKB_RULES_NAMES property of the root window,
// which the rules that built the keymap leave there, or from the symbols name
// of the server's keymap where the property names no layout.
LayoutNames readLayoutNames(Display* d, Window root, Atom rulesAtom);

// Splits a symbols name ("pc+de(nodeadkeys)+us:2+inet(evdev)") into the
// layouts of the groups, leaving out the parts that are options: a part
// counts as a layout when the layout registry (libxkbregistry) lists it.
void parseSymbols(const std::string& symbols, std::vector<std::string>& layouts,
                  std::vector<std::string>& variants);

// Starts reading the layout registry (an XML file of about a megabyte) on a
// thread of its own, so that the first look-up above finds it read; without
// it the first look-up reads it.
void readLayoutRegistryAhead();

// Windows language identifier of an XKB layout name ("de" -> 0x0407), from
// the language and country that the layout registry gives the layout; 0 when
// it gives none.
unsigned langIdOfLayout(const std::string& layout);

// The layout identifier of a layout name and variant (see
// Keymap::currentLayoutId()).
std::uint32_t layoutIdOf(const std::string& name, const std::string& variant);

}  // namespace x11
}  // namespace platform
}  // namespace klavo
