// Colours of the keyboard styles: the colour text format shared with the
// Colours settings page, the four colours of one key state, and the user's
// own colour scheme kept in the configuration file.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

class wxConfigBase;
struct KeyboardStyle;

// Reads a colour text.  Three parts joined by "-" are decimal red, green and
// blue ("10-11-12"); otherwise a text starting with "#" is read as
// hexadecimal from its characters 2-3, 4-5 and 6-7 ("#0A0B0C"); any other
// text is white.  Each channel keeps the low 8 bits of its number; a part
// that is not a number takes the value of the part before it (0 for the
// first part).  Alpha is always 255.
wxColour parseColour(const wxString& text);

// The text has one of the two colour forms (three "-"-separated parts, or a
// leading "#"); parseColour gives white for any other text.
bool isColourText(const wxString& text);

// The configuration form of a colour: "r-g-b" in decimal.
wxString colourText(const wxColour& colour);

// The colours of one key state: face fill, first outline (the pen of the key
// outline), second outline and label text.
struct ColourSet {
    wxColour face;
    wxColour outline;
    wxColour outline2;
    wxColour text;

    bool operator==(const ColourSet& o) const {
        return face == o.face && outline == o.outline && outline2 == o.outline2 && text == o.text;
    }
    bool operator!=(const ColourSet& o) const { return !(*this == o); }
    // The same four colours in reverse order (text, outline2, outline, face):
    // the down set of every built-in theme.
    ColourSet reversed() const { return ColourSet{text, outline2, outline, face}; }
};

// The user's own colour scheme, applied to the last built-in theme
// ("userdefined").  Stored as colour texts under the global keys
// "/sc_bgcolor", "/sc_keyborder", "/sc_keybg", "/sc_keytext",
// "/sc_keybg_high" and "/sc_keytext_high".
struct UserColourScheme {
    // The six colours in the order of the Colours page's rows.
    enum Colour {
        Background,
        KeyBorder,
        KeyBackground,
        KeyText,
        KeyBackgroundHigh,
        KeyTextHigh,
        ColourCount,
    };

    wxColour background{22, 187, 225};
    wxColour keyBorder{41, 59, 173};
    wxColour keyBackground{41, 43, 131};
    wxColour keyText{255, 255, 255};
    wxColour keyBackgroundHigh{255, 0, 0};
    wxColour keyTextHigh{255, 255, 0};

    wxColour& colour(Colour which);
    const wxColour& colour(Colour which) const;
    // The configuration key of a colour ("/sc_bgcolor" ...).
    static const char* configKey(Colour which);

    // Reads the six keys; a missing key, or a text in neither colour form,
    // keeps the default above (a garbled key must not paint the keys white
    // on white).
    static UserColourScheme read(wxConfigBase* config);
    // Writes the six keys as "r-g-b" texts.
    bool write(wxConfigBase* config) const;

    // Sets the style's colours:
    //   background          -> window background
    //   keyBorder           -> both outlines of the up and down sets
    //   keyBackground       -> up face, down text
    //   keyText             -> up text, down face
    //   keyBackgroundHigh   -> up-hovered face and outlines; down-hovered
    //                          outlines and text
    //   keyTextHigh         -> up-hovered text; down-hovered face
    void applyTo(KeyboardStyle& style) const;
};
