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

// Reads the names from the symbols name of the server's keymap, or from the
// _XKB_RULES_NAMES property of the root window where the symbols do not name
// a first layout.
LayoutNames readLayoutNames(Display* d, Window root, Atom rulesAtom);

// Splits a symbols name ("pc+de(nodeadkeys)+us:2+inet(evdev)") into the
// layouts of the groups, leaving out the parts that are options.
void parseSymbols(const std::string& symbols, std::vector<std::string>& layouts,
                  std::vector<std::string>& variants);

// The layout identifier of a layout name and variant (see
// Keymap::currentLayoutId()).
std::uint32_t layoutIdOf(const std::string& name, const std::string& variant);

}  // namespace x11
}  // namespace platform
}  // namespace klavo
