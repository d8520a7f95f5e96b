// The settings registry: simple named switches with their keys, defaults,
// labels and bound controls, for options that need no code of their own.
// The settings pages show them (gui/ui/settings/sv_controls.h); every other
// part of the program only asks getBool().
#pragma once

#include <wx/confbase.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class wxWindow;

// Kinds of registry entries.
enum SVKind {
    SV_KIND_BOOL = 1,  // boolean switch
    SV_KIND_TEXT = 4,  // text value
    SV_KIND_END = 5,   // ends a table
};

// Ids of the program's switches (also the ids of their check boxes).
enum SVId {
    SV_LOGO_DRAG = 6999,
    SV_MACRO_RIGHT_CLICK_RETURN = 7000,
    SV_MACRO_RIGHT_CLICK_CAPITALIZE = 7001,
    SV_ALLOW_WINDOW_OFFSCREEN = 7002,
    SV_ALTERNATIVE_KEYHOOK = 7003,
    SV_MACROKEY_OBEYS_CAPS = 7004,
    SV_NOTIFY_ON_WP_MODE_CHANGE = 7005,
};

// One line of a registry table (static data).
struct SVEntryDef {
    int kind;
    int id;
    const char* key;         // relative to the registry's prefix
    const char* captionKey;  // translation key of the label
    bool defaultBool;
    const char* defaultText;  // may be null for boolean switches
};

// The program's table: the seven switches, ended by an SV_KIND_END entry.
const SVEntryDef* svTable();

// A control that shows one registry entry.  The registry does not own it;
// it tells the control when the value changes from elsewhere, and when the
// registry goes away.  A control unbinds itself when it is destroyed.
class SVControl {
public:
    virtual ~SVControl() = default;
    virtual void showBool(bool /*value*/) {}
    virtual void showText(const wxString& /*value*/) {}
    // The registry forgets the control (it is being destroyed, or another
    // control took the entry over); the control must not call it any more.
    virtual void detachFromManager() = 0;
    // The window behind the control, if it is one.
    virtual wxWindow* window() { return nullptr; }
};

// One registry entry with its current state.
struct SVEntry {
    int kind = SV_KIND_END;
    int id = 0;
    wxString key;
    wxString captionKey;
    bool defaultBool = false;
    wxString defaultText;
    bool boolValue = false;
    wxString label;  // translated label, filled by init()
    wxString textValue;
    SVControl* control = nullptr;  // not owning
};

class SVManager {
public:
    // Translates a label key; the program passes tr().
    using LabelLookup = std::function<wxString(const wxString& key)>;

    SVManager() = default;
    ~SVManager();
    SVManager(const SVManager&) = delete;
    SVManager& operator=(const SVManager&) = delete;

    // Takes the table (up to its SV_KIND_END entry) and the prefix, fills the
    // labels (with labels, else the label keys themselves) and sets every
    // value to its default; with readNow, readAll().
    void init(const SVEntryDef* table, const wxString& prefix, bool readNow,
              const LabelLookup& labels = LabelLookup());
    // Fetches the labels again (after a change of the user-interface language).
    void relabel(const LabelLookup& labels);

    // Reads every entry from the process-wide configuration object; true at
    // once (values untouched) when there is none.  Bound controls follow.
    bool readAll();
    bool readAll(wxConfigBase* config);
    // Writes every entry (switches as "1"/"0"); false without configuration.
    bool writeAll();
    bool writeAll(wxConfigBase* config);

    // False / empty for an id that is not in the table.
    bool getBool(int id) const;
    wxString getTextValue(int id) const;
    // Stores the value; with updateControl also shows it in the bound
    // control.  False for an id that is not in the table or of another kind.
    bool setBool(int id, bool value, bool updateControl);
    bool setTextValue(int id, const wxString& value, bool updateControl);

    const SVEntry* find(int id) const;
    const std::vector<SVEntry>& entries() const { return entries_; }
    const wxString& prefix() const { return prefix_; }

    // Binds a control to an entry (a control bound before is detached);
    // false for an unknown id.
    bool bindControl(int id, SVControl* control);
    // Forgets the control wherever it is bound.
    void unbindControl(SVControl* control);
    // The bound control of an entry, or null.
    SVControl* control(int id) const;

private:
    SVEntry* findEntry(int id);
    void detachControls();

    wxString prefix_;
    std::vector<SVEntry> entries_;
};

// The process-wide registry (null before start-up creates it).  The caller
// keeps ownership of the object it installs.
SVManager* svManager();
void setSvManager(SVManager* manager);
