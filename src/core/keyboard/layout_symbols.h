// Labels in the Windows symbol fonts.  Some key labels of the built-in tables
// are glyph codes of "WingDings" (key flag 0x2000) or "WebDings" (0x4000):
// the Windows key is U+00FF in WingDings, settings is "@" in WebDings.  Those
// fonts do not exist here, so each glyph code the tables use is turned into a
// Unicode symbol of the same meaning, drawn with an ordinary font (every
// symbol below exists in DejaVu Sans or Symbola).
#pragma once

#include <wx/string.h>

#include <cstdint>

enum class SymbolFont { None, WingDings, WebDings };

// Symbol font a key's label is written in, from its key flags.
SymbolFont symbolFontOf(uint32_t keyFlags);

// True if the glyph code has a symbol of its own in that font's mapping.
bool hasSymbolGlyph(SymbolFont font, wxUniChar code);

// The Unicode symbol for one glyph code.  A code without a mapping gives
// U+25A1 (white square) rather than the letter it happens to be; with
// SymbolFont::None the code itself comes back.
wxString symbolGlyphToUnicode(SymbolFont font, wxUniChar code);

// A whole label in that font, glyph by glyph.
wxString symbolLabelToUnicode(SymbolFont font, const wxString& label);

// The text to show for a key label with these key flags: the label itself,
// or its Unicode form when the flags name a symbol font.
wxString displayLabel(uint32_t keyFlags, const wxString& label);
