#include "platform/x11/x11_layout_names.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>

#include <cstdlib>

#include "platform/x11/x11_keymap.h"
#include "platform/x11/x11_util.h"

namespace klavo {
namespace platform {
namespace x11 {

namespace {

// Layout names of the symbols component, e.g. "pc+de(nodeadkeys)+us:2+inet(evdev)".
const char* const kSymbolOptionFiles[] = {"pc",
                                          "inet",
                                          "group",
                                          "level3",
                                          "level5",
                                          "altwin",
                                          "capslock",
                                          "compose",
                                          "ctrl",
                                          "keypad",
                                          "kpdl",
                                          "nbsp",
                                          "eurosign",
                                          "terminate",
                                          "shift",
                                          "srvr_ctrl",
                                          "lv3",
                                          "caps",
                                          "rupeesign",
                                          "typo",
                                          "numpad",
                                          "parens",
                                          "fkeys",
                                          "mod_led",
                                          "grp_led",
                                          "japan",
                                          "korean",
                                          "esperanto_letters",
                                          "keypad_separator",
                                          "solaris",
                                          "evdev"};

std::vector<std::string> splitComma(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = s.find(',', start);
        out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

unsigned hash12(const std::string& s) {
    unsigned h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return (h ^ (h >> 12) ^ (h >> 24)) & 0x0FFF;
}

}  // namespace

void parseSymbols(const std::string& symbols, std::vector<std::string>& layouts,
                  std::vector<std::string>& variants) {
    size_t start = 0;
    while (start <= symbols.size()) {
        size_t end = symbols.find_first_of("+|", start);
        if (end == std::string::npos) end = symbols.size();
        std::string tok = symbols.substr(start, end - start);
        start = end + 1;
        if (tok.empty() || tok.find('/') != std::string::npos) continue;
        int group = -1;
        size_t colon = tok.find(':');
        if (colon != std::string::npos) {
            group = std::atoi(tok.c_str() + colon + 1) - 1;
            tok.erase(colon);
        }
        std::string name = tok, variant;
        size_t paren = tok.find('(');
        if (paren != std::string::npos) {
            name = tok.substr(0, paren);
            size_t close = tok.find(')', paren);
            variant =
                tok.substr(paren + 1, close == std::string::npos ? std::string::npos : close - paren - 1);
        }
        bool option = false;
        for (const char* o : kSymbolOptionFiles)
            if (name == o) option = true;
        if (option || name.empty()) continue;
        if (group < 0) {
            if (!layouts.empty() && !layouts[0].empty()) continue;
            group = 0;
        }
        if (group > 31) continue;
        if (layouts.size() <= static_cast<size_t>(group)) {
            layouts.resize(group + 1);
            variants.resize(group + 1);
        }
        if (layouts[group].empty()) {
            layouts[group] = name;
            variants[group] = variant;
        }
    }
}

LayoutNames readLayoutNames(Display* d, Window root, Atom rulesAtom) {
    LayoutNames out;
    XkbDescPtr desc = XkbAllocKeyboard();
    if (desc) {
        if (XkbGetNames(d, XkbSymbolsNameMask, desc) == Success && desc->names && desc->names->symbols) {
            char* s = XGetAtomName(d, desc->names->symbols);
            if (s) {
                parseSymbols(s, out.layouts, out.variants);
                XFree(s);
            }
        }
        XkbFreeKeyboard(desc, 0, True);
    }
    if (out.layouts.empty() || out.layouts[0].empty()) {
        // _XKB_RULES_NAMES: rules, model, layouts, variants, options.
        std::string prop = readStringProperty(d, root, rulesAtom, XA_STRING);
        std::vector<std::string> fields;
        size_t start = 0;
        while (start < prop.size()) {
            size_t end = prop.find('\0', start);
            if (end == std::string::npos) end = prop.size();
            fields.push_back(prop.substr(start, end - start));
            start = end + 1;
        }
        if (fields.size() > 2 && !fields[2].empty()) {
            out.layouts = splitComma(fields[2]);
            out.variants = fields.size() > 3 ? splitComma(fields[3]) : std::vector<std::string>();
        }
    }
    return out;
}

std::uint32_t layoutIdOf(const std::string& name, const std::string& variant) {
    unsigned low = langIdOfLayout(name);
    if (!low) low = 0xF000 | hash12(name);
    unsigned high = variant.empty() ? low : (0xF000 | hash12(name + "(" + variant + ")"));
    return (static_cast<std::uint32_t>(high) << 16) | low;
}

}  // namespace x11
}  // namespace platform
}  // namespace klavo
