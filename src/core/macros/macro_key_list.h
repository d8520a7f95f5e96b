// The ten text macros: user-defined texts typed with one press of a proposal
// key while the proposal keys show macros instead of words.  They are kept
// in the configuration file under "/macrokeys" and edited on the macro page
// of the settings window.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <array>

#include "core/config/config_store.h"

// One macro.
struct MacroKey {
    wxString label;               // shown on the proposal key and in the settings list
    wxString text;                // typed by the key; may hold several lines and placeholders
    bool autospace = true;        // type a space (or Return) after the text
    bool autoswitchback = false;  // after use the proposal keys show words again
};

// What storing an edited macro gave.
enum class MacroEditResult {
    Stored,
    NoSuchMacro,   // an index outside 0 to 9
    LabelTooLong,  // longer than MacroKeyList::kMaxLabelLength; nothing stored
    TextTooLong,   // longer than MacroKeyList::kMaxTextLength; nothing stored
};

class MacroKeyList : public ConfigWriter {
public:
    static constexpr int kCount = 10;
    // A macro is typed key by key while the keyboard waits, so its text is
    // kept to what types in a few seconds; a label is one line on a key.
    static constexpr size_t kMaxTextLength = 5000;
    static constexpr size_t kMaxLabelLength = 100;

    // Ten macros with the stored values of the current configuration store,
    // or the defaults without one.
    MacroKeyList();
    // Writes the macros to the store it is registered with.
    ~MacroKeyList() override;

    // Writes the four keys of every macro under "/macrokeys": "label_%02d",
    // "text_%02d", "autospace_%02d" and "autoswitchback_%02d" (0 or 1), for
    // i = 0 to 9.  The configuration's current path is left as it was.
    bool WriteConfig(wxConfigBase* config) override;

    // Label and text of macro i (0 to 9); empty for any other i.
    wxString getLabel(int i) const;
    wxString getText(int i) const;
    // Macro i (0 to 9); null for any other i.
    MacroKey* getRecord(int i);
    const MacroKey* getRecord(int i) const;
    // Ignored for i outside 0 to 9.
    void setLabel(int i, const wxString& label);
    void setText(int i, const wxString& text);
    // Stores label, text and both flags of macro i at once: either all of
    // them or, when the result is not Stored, nothing.
    MacroEditResult setRecord(int i, const MacroKey& macro);

    // Macro i as "Clear text" leaves it: the default label, no text, the
    // space after it on, switching back off.
    static MacroKey clearedRecord(int i);
    // Whether a text is too long to be typed by a macro key; such a text is
    // kept as it is (stored or read) but not typed.
    static bool textTooLong(const wxString& text) { return text.length() > kMaxTextLength; }

    // The label a macro has when nothing is stored: the translation of
    // "MK_DEFAULTLABEL" and i + 1 ("Text 1" to "Text 10").
    static wxString defaultLabel(int i);

private:
    static bool valid(int i) { return i >= 0 && i < kCount; }

    std::array<MacroKey, kCount> keys_;
};

// The translated messages for a macro text or label of length characters
// that is longer than MacroKeyList::kMaxTextLength or kMaxLabelLength.
wxString macroTextTooLongMessage(size_t length);
wxString macroLabelTooLongMessage(size_t length);

// Replaces the date and time placeholders of a macro text with the current
// local date and time, formatted under the user's default locale:
// "#date#" and "#datum#" by the date ("%x"), "#time#" and "#zeit#" by the
// time ("%X"), then each "#datetime FORMAT#" by the time formatted with
// FORMAT (the text up to the next "#"; strftime conventions).
wxString expandMacroText(const wxString& text);
// The same with the given moment as "now" (taken as local time).
wxString expandMacroText(const wxString& text, const wxDateTime& now);

// The moment formatted with strftime conventions under the user's default
// locale (taken from the environment, as for any C program; the "C" locale
// when the environment names none that is installed).
wxString formatLocalTime(const wxString& format, const wxDateTime& when);
