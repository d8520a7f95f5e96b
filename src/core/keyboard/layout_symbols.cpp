#include "core/keyboard/layout_symbols.h"

#include "core/keyboard/layout_tables.h"
// clang-format off

namespace {

struct GlyphMap {
    wchar_t code;
    const wchar_t* text;
};

// WingDings: the Windows logo, the menu key, mail and the arrow sets used by
// the screen-position keys and the resize handles.
const GlyphMap kWingDings[] = {
    // U+2709 is drawn small and boxed by the symbol face; the envelope of
    // the Miscellaneous Symbols and Pictographs block fills the key.
    {0x2A, L"\U0001F582"},  // envelope
    {0x2B, L"\U0001F582"},  // stamped envelope: launch mail
    {0x30, L"\U0001F4C1"},  // folder
    {0x31, L"\U0001F4C2"},  // open folder
    {0x32, L"\U0001F5CB"},  // document
    {0x33, L"\u2630"},  // page (the application menu key): menu symbol
    {0x36, L"\u231B"},  // hourglass
    {0x37, L"\u2328"},  // keyboard
    {0x3C, L"\U0001F4BE"},  // floppy disk
    {0x46, L"\u261E"},  // hand pointing right
    {0x45, L"\u261C"},  // hand pointing left
    {0x47, L"\u261D"},  // hand pointing up
    {0x48, L"\u261F"},  // hand pointing down
    {0x4A, L"\u263A"},  // smiling face
    {0x6C, L"\u25CF"},  // black circle
    {0x6E, L"\u25A0"},  // black square
    {0x6F, L"\u25A1"},  // white square
    {0x9F, L"\u2022"},  // bullet
    {0xD5, L"\u232B"},  // erase to the left
    {0xD6, L"\u2326"},  // erase to the right
    {0xDF, L"\u2190"}, {0xE0, L"\u2192"}, {0xE1, L"\u2191"}, {0xE2, L"\u2193"},  // arrows
    {0xE3, L"\u2196"}, {0xE4, L"\u2197"}, {0xE5, L"\u2199"}, {0xE6, L"\u2198"},
    // Heavy arrows (the screen-position keys and the resize handles): the
    // black arrows, which stay legible on small keys.
    {0xE7, L"\u2B05"}, {0xE8, L"\u27A1"}, {0xE9, L"\u2B06"}, {0xEA, L"\u2B07"},
    {0xEB, L"\u2B09"}, {0xEC, L"\u2B08"}, {0xED, L"\u2B0B"}, {0xEE, L"\u2B0A"},
    {0xEF, L"\u21E6"}, {0xF0, L"\u21E8"}, {0xF1, L"\u21E7"}, {0xF2, L"\u21E9"},  // white arrows
    {0xFB, L"\u2717"},  // ballot x
    {0xFC, L"\u2713"},  // check mark
    {0xFD, L"\u2612"},  // ballot box with x
    {0xFE, L"\u2611"},  // ballot box with check
    {0xFF, L"\u229E"},  // Windows logo: squared plus, the usual sign of the Windows key
};

// WebDings: window buttons, media transport, browser keys, settings.
const GlyphMap kWebDings[] = {
    {0x30, L"\U0001F5D5"},  // minimize
    {0x31, L"\U0001F5D6"},  // maximize
    {0x32, L"\U0001F5D7"},  // restore
    {0x33, L"\u25C0"},  // triangle left: back
    {0x34, L"\u25B6"},  // triangle right: play, forward
    {0x35, L"\u25B2"},  // triangle up
    {0x36, L"\u25BC"},  // triangle down
    {0x37, L"\u23EA"},  // fast rewind
    {0x38, L"\u23E9"},  // fast forward
    {0x39, L"\u23EE"},  // previous track
    {0x3A, L"\u23ED"},  // next track
    {0x3B, L"\u23F8"},  // pause
    {0x3C, L"\u25A0"},  // stop
    {0x3D, L"\u23FA"},  // record
    {0x40, L"\u2699"},  // tools: the settings gear
    {0x48, L"\u2302"},  // house: home
    {0x4C, L"\U0001F50D"},  // magnifier: search
    {0x57, L"\U0001F508"},  // speaker
    {0x58, L"\U0001F507"},  // speaker, silenced: mute
    {0x61, L"\u2714"},  // check mark
    {0x71, L"\u21BB"},  // circling arrows: refresh, next page (U+27F3 is drawn tiny)
    {0x72, L"\u2715"},  // cross: close, quit
    {0x73, L"\u2753"},  // question mark
    {0x78, L"\u270E"},  // learning: the pencil that writes into the dictionary
    {0xAF, L"\u266B"},  // media: notes
    {0xEB, L"\u2725"},  // move: four-way mark
};

template <size_t N>
const wchar_t* lookup(const GlyphMap (&map)[N], wxUniChar code) {
    for (const GlyphMap& g : map) {
        if (wxUniChar(g.code) == code)
            return g.text;
    }
    return nullptr;
}

const wchar_t* lookup(SymbolFont font, wxUniChar code) {
    switch (font) {
    case SymbolFont::WingDings: return lookup(kWingDings, code);
    case SymbolFont::WebDings: return lookup(kWebDings, code);
    default: return nullptr;
    }
}

}  // namespace

SymbolFont symbolFontOf(uint32_t keyFlags) {
    if (keyFlags & KF_WINGDINGS)
        return SymbolFont::WingDings;
    if (keyFlags & KF_WEBDINGS)
        return SymbolFont::WebDings;
    return SymbolFont::None;
}

bool hasSymbolGlyph(SymbolFont font, wxUniChar code) {
    return lookup(font, code) != nullptr;
}

wxString symbolGlyphToUnicode(SymbolFont font, wxUniChar code) {
    if (font == SymbolFont::None)
        return wxString(code);
    if (const wchar_t* text = lookup(font, code))
        return wxString(text);
    return wxString(L"\u25A1");
}

wxString symbolLabelToUnicode(SymbolFont font, const wxString& label) {
    if (font == SymbolFont::None)
        return label;
    wxString out;
    for (wxString::const_iterator it = label.begin(); it != label.end(); ++it)
        out += symbolGlyphToUnicode(font, *it);
    return out;
}

wxString displayLabel(uint32_t keyFlags, const wxString& label) {
    return symbolLabelToUnicode(symbolFontOf(keyFlags), label);
}
// clang-format on
