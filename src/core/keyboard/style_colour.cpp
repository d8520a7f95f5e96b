/*
 * Converts colours between the "r-g-b" and "#rrggbb" texts of style files and the configuration,
 * and keeps the user's own colour scheme. read() fills the six colours from global configuration
 * keys, accepting only texts that isColourText() allows and decoding them with parseColour().
 * write() stores them back with colourText(). applyTo() copies them into the four key-state colour
 * sets of a style. Every per-colour access goes through the one switch in colour(), which the
 * const overload and the loops in read() and write() share.
 */
#include "core/keyboard/style_colour.h"

#include <wx/arrstr.h>
#include <wx/confbase.h>

#include "core/keyboard/style_list.h"

wxColour parseColour(const wxString& text) {
    long channel[3] = {0, 0, 0};
    long previous = 0;
    // An escape character of '\0' turns escaping off, so a backslash is an ordinary character and
    // only "-" splits.
    wxArrayString parts = wxSplit(text, '-', '\0');
    if (parts.size() == 3) {
        for (int i = 0; i < 3; ++i) {
            wxString part = parts[i];
            part.Trim(true).Trim(false);
            long value = 0;
            // A missing or non-numeric part repeats the channel before it. For example, "10-x-12"
            // gives 10, 10, 12, and "x-5-6" gives 0, 5, 6.
            if (!part.empty() && part.ToLong(&value)) previous = value;
            channel[i] = previous;
        }
    } else if (text.StartsWith("#")) {
        for (int i = 0; i < 3; ++i) {
            // Mid() stops at the end of the text, so "#0A" gives "0A" and then two empty parts.
            // Those empty parts repeat the value 10.
            wxString part = text.Mid(1 + 2 * i, 2);
            unsigned long value = 0;
            // ToULong accepts a sign or a "0x" prefix; two hexadecimal digits
            // are what a colour part is.
            bool hex = !part.empty() && part.find_first_not_of("0123456789abcdefABCDEF") == wxString::npos;
            // The digit check runs before ToULong, so a part such as "+1" or "x0" counts as not a
            // number and repeats the previous channel.
            if (hex && part.ToULong(&value, 16)) previous = static_cast<long>(value);
            channel[i] = previous;
        }
    } else {
        return wxColour(255, 255, 255, 255);
    }
    // Only the low byte of each channel is kept, so "300-0-0" gives red 44.
    return wxColour(static_cast<unsigned char>(channel[0] & 0xFF),
                    static_cast<unsigned char>(channel[1] & 0xFF),
                    static_cast<unsigned char>(channel[2] & 0xFF), 255);
}

bool isColourText(const wxString& text) {
    return wxSplit(text, '-', '\0').size() == 3 || text.StartsWith("#");
}

wxString colourText(const wxColour& colour) {
    return wxString::Format("%d-%d-%d", colour.Red(), colour.Green(), colour.Blue());
}

namespace {

// Indexed by the Colour values, so this order must match the enum; read() and write() pair each
// colour with its key through it.
const char* const kKeys[UserColourScheme::ColourCount] = {
    "/sc_bgcolor", "/sc_keyborder", "/sc_keybg", "/sc_keytext", "/sc_keybg_high", "/sc_keytext_high",
};

}  // namespace

wxColour& UserColourScheme::colour(Colour which) {
    switch (which) {
    case KeyBorder: return keyBorder;
    case KeyBackground: return keyBackground;
    case KeyText: return keyText;
    case KeyBackgroundHigh: return keyBackgroundHigh;
    case KeyTextHigh: return keyTextHigh;
    // The default branch also serves Background and any value outside the enum, so a bad value
    // reads or writes the background colour.
    default: return background;
    }
}

const wxColour& UserColourScheme::colour(Colour which) const {
    return const_cast<UserColourScheme*>(this)->colour(which);
}

const char* UserColourScheme::configKey(Colour which) {
    // A value outside the enum falls back to the background key, the same fallback colour() uses.
    return which >= 0 && which < ColourCount ? kKeys[which] : kKeys[Background];
}

UserColourScheme UserColourScheme::read(wxConfigBase* config) {
    UserColourScheme scheme;
    if (!config) return scheme;
    for (int i = 0; i < ColourCount; ++i) {
        wxString text;
        if (config->Read(kKeys[i], &text) && isColourText(text)) scheme.colour(Colour(i)) = parseColour(text);
    }
    return scheme;
}

bool UserColourScheme::write(wxConfigBase* config) const {
    if (!config) return false;
    bool ok = true;
    // The write comes before "&& ok", so one failed key does not stop the remaining keys from
    // being written.
    for (int i = 0; i < ColourCount; ++i) ok = config->Write(kKeys[i], colourText(colour(Colour(i)))) && ok;
    return ok;
}

void UserColourScheme::applyTo(KeyboardStyle& style) const {
    style.background = background;
    ColourSet& up = style.sets[0];
    ColourSet& upHover = style.sets[1];
    ColourSet& down = style.sets[2];
    ColourSet& downHover = style.sets[3];

    up.outline = up.outline2 = keyBorder;
    down.outline = down.outline2 = keyBorder;
    up.face = keyBackground;
    down.text = keyBackground;
    up.text = keyText;
    down.face = keyText;
    // The hovered up set paints face and both outlines in one colour, so only its text stands
    // apart from the face.
    upHover.face = upHover.outline = upHover.outline2 = keyBackgroundHigh;
    downHover.outline = downHover.outline2 = downHover.text = keyBackgroundHigh;
    upHover.text = keyTextHigh;
    downHover.face = keyTextHigh;
}
