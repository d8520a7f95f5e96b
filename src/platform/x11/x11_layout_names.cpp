#include "platform/x11/x11_layout_names.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>

#include <unicode/uloc.h>
#include <xkbcommon/xkbregistry.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/x11/x11_util.h"

namespace klavo {
namespace platform {
namespace x11 {

namespace {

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

// ---- the layout registry ---------------------------------------------------------
//
// What libxkbregistry tells of the layouts (without variant) of the "evdev"
// rules: that a name is a layout, and its first language and country, which
// ICU turns into the Windows language identifier.

// Layouts whose first language and country in the registry do not give the
// identifier of the layout's usual language: Belgium lists German first
// (French is the usual one), Latin America lists Argentina first (Mexico is),
// Serbia gets ICU's Cyrillic default (Latin is), the Arabic layout lists the
// Emirates first (Saudi Arabia is), Taiwan names no language of ICU's, and
// Armenia names Albania as its country.
const std::pair<const char*, unsigned> kLangIdExceptions[] = {
    {"be", 0x080C}, {"latam", 0x080A}, {"rs", 0x081A}, {"ara", 0x0401}, {"tw", 0x0404}, {"am", 0x042B},
};

class LayoutRegistry {
public:
    static const LayoutRegistry& instance() { return *reading().get(); }
    // The registry being read (once, on a thread of its own).
    static std::shared_future<std::shared_ptr<const LayoutRegistry>>& reading() {
        static std::shared_future<std::shared_ptr<const LayoutRegistry>> registry =
            std::async(std::launch::async, [] { return std::shared_ptr<const LayoutRegistry>(new LayoutRegistry); })
                .share();
        return registry;
    }
    bool loaded() const { return loaded_; }
    bool isLayout(const std::string& name) const { return langIds_.count(name) != 0; }
    // 0 when the registry names no language for the layout.
    unsigned langId(const std::string& name) const {
        auto it = langIds_.find(name);
        return it == langIds_.end() ? 0 : it->second;
    }

private:
    LayoutRegistry() {
        rxkb_context* ctx = rxkb_context_new(RXKB_CONTEXT_NO_FLAGS);
        if (!ctx) return;
        if (rxkb_context_parse_default_ruleset(ctx)) {
            loaded_ = true;
            for (rxkb_layout* l = rxkb_layout_first(ctx); l; l = rxkb_layout_next(l)) {
                if (rxkb_layout_get_variant(l)) continue;
                langIds_[rxkb_layout_get_name(l)] = langIdOf(l);
            }
        }
        rxkb_context_unref(ctx);
    }

    static unsigned langIdOf(rxkb_layout* l) {
        rxkb_iso639_code* lang = rxkb_layout_get_iso639_first(l);
        if (!lang) return 0;
        std::string tag = rxkb_iso639_code_get_code(lang);
        if (rxkb_iso3166_code* country = rxkb_layout_get_iso3166_first(l))
            tag += std::string("-") + rxkb_iso3166_code_get_code(country);
        char locale[ULOC_FULLNAME_CAPACITY];
        char canonical[ULOC_FULLNAME_CAPACITY];
        int32_t parsed = 0;
        UErrorCode err = U_ZERO_ERROR;
        uloc_forLanguageTag(tag.c_str(), locale, sizeof locale, &parsed, &err);
        if (U_FAILURE(err)) return 0;
        uloc_canonicalize(locale, canonical, sizeof canonical, &err);
        if (U_FAILURE(err)) return 0;
        return uloc_getLCID(canonical) & 0xFFFF;
    }

    bool loaded_ = false;
    std::unordered_map<std::string, unsigned> langIds_;
};

}  // namespace

bool isRegistryLayout(const std::string& name) { return LayoutRegistry::instance().isLayout(name); }

void readLayoutRegistryAhead() { LayoutRegistry::reading(); }

unsigned langIdOfLayout(const std::string& layout) {
    for (const auto& e : kLangIdExceptions)
        if (layout == e.first) return e.second;
    return LayoutRegistry::instance().langId(layout);
}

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
        // The other parts are options ("pc", "inet(evdev)", "group(...)").
        if (name.empty() || !isRegistryLayout(name)) continue;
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
    // _XKB_RULES_NAMES: rules, model, layouts, variants, options; the layouts
    // and variants list one entry per group.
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
        // An empty variants field stands for no variant in every group.
        out.variants.resize(out.layouts.size());
        return out;
    }
    // A keymap loaded without rules: the layouts are in the symbols name.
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
