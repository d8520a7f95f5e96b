/*
 * Keeps a list of settings entries copied from a static table, each with its current value, a
 * translated label and an optional bound control, and moves the values to and from the wx
 * configuration under a prefix path. init() builds the entries and resets every value to its
 * default. readAll() and writeAll() switch the configuration path with PrefixPath for the length
 * of their loop and then put it back. readAll() and the setters push values into bound controls,
 * and the manager detaches all controls before it rebuilds its entries or is destroyed. One
 * process-wide pointer, installed by setSvManager(), is cleared by the destructor of the object it
 * points to.
 */
#include "core/config/sv_manager.h"

#include "core/config/config_store.h"

namespace {

// Each row gives kind, id, configuration key, caption key, boolean default and text default. The
// SV_KIND_END row stops init()'s loop, so any row after it would be ignored. Every row here is
// boolean, so its null text default becomes an empty string.
const SVEntryDef kTable[] = {
    {SV_KIND_BOOL, SV_LOGO_DRAG, "logo_drag", "SX_LOGO_DRAG", false, nullptr},
    {SV_KIND_BOOL, SV_MACRO_RIGHT_CLICK_RETURN, "macro_right_click_return", "SX_MACRO_RIGHTCLICK_RETURN",
     true, nullptr},
    {SV_KIND_BOOL, SV_MACRO_RIGHT_CLICK_CAPITALIZE, "macro_right_click_capitalize",
     "SX_MACRO_RIGHTCLICK_CAPITALIZE", false, nullptr},
    {SV_KIND_BOOL, SV_ALLOW_WINDOW_OFFSCREEN, "allow_window_offscreen", "SX_ALLOW_WINDOW_OFFSCREEN", false,
     nullptr},
    {SV_KIND_BOOL, SV_ALTERNATIVE_KEYHOOK, "alternative_keyhook", "SX_ALTERNATIVE_KEYHOOK", true, nullptr},
    {SV_KIND_BOOL, SV_MACROKEY_OBEYS_CAPS, "macrokey_obeys_caps", "WP_OBEY_CAPSLOCK", true, nullptr},
    {SV_KIND_BOOL, SV_NOTIFY_ON_WP_MODE_CHANGE, "notify_on_wp_mode_change", "WP_NOTIFY_ON_MODE_CHANGE", true,
     nullptr},
    {SV_KIND_END, 0, nullptr, nullptr, false, nullptr},
};

// Not owned. setSvManager() sets it, and ~SVManager() resets it to null only while it still points
// at the object being destroyed.
SVManager* g_manager = nullptr;

// Sets the configuration path to the prefix for the lifetime of the object
// and puts the caller's path back afterwards.
class PrefixPath {
public:
    // The old path is read in the initializer, before SetPath runs, so the destructor restores
    // exactly the caller's path. An empty prefix selects the root "/".
    PrefixPath(wxConfigBase* config, const wxString& prefix) : config_(config), old_(config->GetPath()) {
        config_->SetPath(prefix.empty() ? wxString("/") : prefix);
    }
    ~PrefixPath() { config_->SetPath(old_); }

private:
    wxConfigBase* config_;
    wxString old_;
};

}  // namespace

const SVEntryDef* svTable() { return kTable; }

SVManager* svManager() { return g_manager; }
void setSvManager(SVManager* manager) { g_manager = manager; }

// Controls are told to detach before the entries vanish, so none keeps calling a dead manager. The
// global pointer is cleared only if it is this object, so destroying another instance leaves an
// installed registry alone.
SVManager::~SVManager() {
    detachControls();
    if (g_manager == this) g_manager = nullptr;
}

void SVManager::init(const SVEntryDef* table, const wxString& prefix, bool readNow,
                     const LabelLookup& labels) {
    // Existing bindings refer to entries that are about to be erased, so their controls are
    // detached first.
    detachControls();
    entries_.clear();
    prefix_ = prefix;
    // A null table gives no entries. Null strings in a row become empty wxStrings, and both
    // current values start at the defaults, so an entry reads its default until readAll() runs.
    for (const SVEntryDef* def = table; def && def->kind != SV_KIND_END; ++def) {
        SVEntry entry;
        entry.kind = def->kind;
        entry.id = def->id;
        entry.key = wxString::FromUTF8(def->key ? def->key : "");
        entry.captionKey = wxString::FromUTF8(def->captionKey ? def->captionKey : "");
        entry.defaultBool = def->defaultBool;
        entry.defaultText = wxString::FromUTF8(def->defaultText ? def->defaultText : "");
        entry.boolValue = entry.defaultBool;
        entry.textValue = entry.defaultText;
        entries_.push_back(entry);
    }
    relabel(labels);
    if (readNow) readAll();
}

void SVManager::relabel(const LabelLookup& labels) {
    // Without a lookup function the label is the caption key itself, e.g. "SX_LOGO_DRAG".
    for (SVEntry& entry : entries_) entry.label = labels ? labels(entry.captionKey) : entry.captionKey;
}

bool SVManager::readAll() { return readAll(wxConfigBase::Get(false)); }

bool SVManager::readAll(wxConfigBase* config) {
    // For reading, a missing configuration object is not an error: the values keep what they had
    // and true is returned.
    if (!config) return true;
    PrefixPath path(config, prefix_);
    for (SVEntry& entry : entries_) {
        if (entry.kind == SV_KIND_BOOL) {
            // The default is handed over as 1 or 0. Only a stored value of exactly 1 counts as on,
            // so 2 or -1 read as off. Entries of other kinds are skipped.
            entry.boolValue = readNumber(config, entry.key, entry.defaultBool ? 1 : 0) == 1;
            if (entry.control) entry.control->showBool(entry.boolValue);
        } else if (entry.kind == SV_KIND_TEXT) {
            entry.textValue = readText(config, entry.key, entry.defaultText);
            if (entry.control) entry.control->showText(entry.textValue);
        }
    }
    return true;
}

bool SVManager::writeAll() { return writeAll(wxConfigBase::Get(false)); }

bool SVManager::writeAll(wxConfigBase* config) {
    // Unlike reading, a missing configuration object is reported as a failure.
    if (!config) return false;
    PrefixPath path(config, prefix_);
    bool ok = true;
    for (const SVEntry& entry : entries_) {
        // ok stands on the right of &&, so every entry is still written after one write fails. The
        // result is false if any single write failed.
        if (entry.kind == SV_KIND_BOOL)
            ok = config->Write(entry.key, entry.boolValue) && ok;
        else if (entry.kind == SV_KIND_TEXT)
            ok = config->Write(entry.key, entry.textValue) && ok;
    }
    return ok;
}

const SVEntry* SVManager::find(int id) const {
    for (const SVEntry& entry : entries_)
        if (entry.id == id) return &entry;
    return nullptr;
}

// The entry lives in this object's own non-const vector, so the setters share find() by casting
// the const away.
SVEntry* SVManager::findEntry(int id) { return const_cast<SVEntry*>(find(id)); }

bool SVManager::getBool(int id) const {
    const SVEntry* entry = find(id);
    // An unknown id and a text entry's id both read as false, which cannot be told apart from a
    // switch that is off.
    return entry && entry->kind == SV_KIND_BOOL && entry->boolValue;
}

wxString SVManager::getTextValue(int id) const {
    const SVEntry* entry = find(id);
    return entry && entry->kind == SV_KIND_TEXT ? entry->textValue : wxString();
}

bool SVManager::setBool(int id, bool value, bool updateControl) {
    SVEntry* entry = findEntry(id);
    // A kind mismatch is refused: setBool() on a text entry changes nothing and returns false.
    if (!entry || entry->kind != SV_KIND_BOOL) return false;
    entry->boolValue = value;
    if (updateControl && entry->control) entry->control->showBool(value);
    return true;
}

bool SVManager::setTextValue(int id, const wxString& value, bool updateControl) {
    SVEntry* entry = findEntry(id);
    if (!entry || entry->kind != SV_KIND_TEXT) return false;
    entry->textValue = value;
    if (updateControl && entry->control) entry->control->showText(value);
    return true;
}

bool SVManager::bindControl(int id, SVControl* control) {
    SVEntry* entry = findEntry(id);
    if (!entry) return false;
    // Binding the same control again changes nothing, so that control is never detached from
    // itself.
    if (entry->control == control) return true;
    // The new control is first removed from any other entry, so one control is bound to at most
    // one entry. Only the entry's previous control is then told it lost the entry.
    if (control) unbindControl(control);
    if (entry->control) entry->control->detachFromManager();
    entry->control = control;
    return true;
}

void SVManager::unbindControl(SVControl* control) {
    if (!control) return;
    for (SVEntry& entry : entries_)
        if (entry.control == control) entry.control = nullptr;
}

SVControl* SVManager::control(int id) const {
    const SVEntry* entry = find(id);
    return entry ? entry->control : nullptr;
}

void SVManager::detachControls() {
    for (SVEntry& entry : entries_) {
        if (entry.control) {
            // The pointer is cleared before the control hears of it, so a call back into the
            // manager from detachFromManager() no longer finds this binding.
            SVControl* control = entry.control;
            entry.control = nullptr;
            control->detachFromManager();
        }
    }
}
