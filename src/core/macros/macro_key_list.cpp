#include "core/macros/macro_key_list.h"

#include <ctime>
#include <locale.h>
#include <wchar.h>

#include <vector>

#include "core/text/text_manager.h"

namespace {

const wxString kGroup = "/macrokeys";

wxString key(const char* name, int i) { return wxString::Format("%s_%02d", name, i); }

// Keeps the configuration's current path across a change of it.
class PathKeeper {
public:
    PathKeeper(wxConfigBase* config, const wxString& path) : config_(config), saved_(config->GetPath()) {
        config_->SetPath(path);
    }
    ~PathKeeper() { config_->SetPath(saved_.empty() ? wxString("/") : saved_); }
    PathKeeper(const PathKeeper&) = delete;
    PathKeeper& operator=(const PathKeeper&) = delete;

private:
    wxConfigBase* config_;
    wxString saved_;
};

// The user's default locale for formatting times, freed at scope end.
class UserLocale {
public:
    UserLocale() {
        loc_ = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
        if (!loc_) loc_ = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    }
    ~UserLocale() {
        if (loc_) freelocale(loc_);
    }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;
    locale_t get() const { return loc_; }

private:
    locale_t loc_ = static_cast<locale_t>(0);
};

// Replaces every occurrence of placeholder in text by the time formatted
// with format, if text holds it.
void replacePlaceholder(wxString& text, const wxString& placeholder, const wxString& format,
                        const wxDateTime& now) {
    if (text.Find(placeholder) != wxNOT_FOUND) text.Replace(placeholder, formatLocalTime(format, now), true);
}

}  // namespace

// ---- the list ----------------------------------------------------------------

MacroKeyList::MacroKeyList() {
    ConfigStore* cs = ConfigStore::current();
    wxConfigBase* config = cs ? cs->config() : nullptr;
    if (!config) {
        for (int i = 0; i < kCount; ++i) keys_[i].label = defaultLabel(i);
        return;
    }
    PathKeeper path(config, kGroup);
    for (int i = 0; i < kCount; ++i) {
        MacroKey& k = keys_[i];
        k.label = readText(config, key("label", i), defaultLabel(i));
        k.text = readText(config, key("text", i), wxString());
        k.autospace = readFlag(config, key("autospace", i), true);
        k.autoswitchback = readFlag(config, key("autoswitchback", i), false);
    }
}

MacroKeyList::~MacroKeyList() { writeNow(); }

bool MacroKeyList::WriteConfig(wxConfigBase* config) {
    if (!config) return false;
    PathKeeper path(config, kGroup);
    bool ok = true;
    for (int i = 0; i < kCount; ++i) {
        const MacroKey& k = keys_[i];
        ok = config->Write(key("label", i), k.label) && ok;
        ok = config->Write(key("text", i), k.text) && ok;
        ok = config->Write(key("autospace", i), k.autospace ? 1L : 0L) && ok;
        ok = config->Write(key("autoswitchback", i), k.autoswitchback ? 1L : 0L) && ok;
    }
    return ok;
}

wxString MacroKeyList::getLabel(int i) const { return valid(i) ? keys_[i].label : wxString(); }
wxString MacroKeyList::getText(int i) const { return valid(i) ? keys_[i].text : wxString(); }
MacroKey* MacroKeyList::getRecord(int i) { return valid(i) ? &keys_[i] : nullptr; }
const MacroKey* MacroKeyList::getRecord(int i) const { return valid(i) ? &keys_[i] : nullptr; }

void MacroKeyList::setLabel(int i, const wxString& label) {
    if (valid(i)) keys_[i].label = label;
}

void MacroKeyList::setText(int i, const wxString& text) {
    if (valid(i)) keys_[i].text = text;
}

MacroEditResult MacroKeyList::setRecord(int i, const MacroKey& macro) {
    if (!valid(i)) return MacroEditResult::NoSuchMacro;
    if (macro.label.length() > kMaxLabelLength) return MacroEditResult::LabelTooLong;
    if (textTooLong(macro.text)) return MacroEditResult::TextTooLong;
    keys_[i] = macro;
    return MacroEditResult::Stored;
}

MacroKey MacroKeyList::clearedRecord(int i) {
    MacroKey k;
    k.label = defaultLabel(i);
    return k;
}

wxString MacroKeyList::defaultLabel(int i) { return wxString::Format("%s %d", tr("MK_DEFAULTLABEL"), i + 1); }

wxString macroTextTooLongMessage(size_t length) {
    return wxString::Format(tr("MK_TEXT_TOO_LONG"), int(length), int(MacroKeyList::kMaxTextLength));
}

wxString macroLabelTooLongMessage(size_t length) {
    return wxString::Format(tr("MK_LABEL_TOO_LONG"), int(length), int(MacroKeyList::kMaxLabelLength));
}

// ---- placeholders ------------------------------------------------------------

wxString formatLocalTime(const wxString& format, const wxDateTime& when) {
    if (format.empty() || !when.IsValid()) return wxString();
    const std::time_t t = when.GetTicks();
    std::tm local{};
    if (!localtime_r(&t, &local)) return wxString();
    UserLocale loc;
    if (!loc.get()) return wxString();
    const wxWCharBuffer fmt = format.wc_str();
    // The result may be empty (e.g. "%p" where the locale has no AM/PM), and
    // 0 also means "too small": grow the buffer a few times before giving up.
    for (size_t size = 64 + 8 * format.length(); size <= 65536; size *= 4) {
        std::vector<wchar_t> buf(size);
        const size_t n = wcsftime_l(buf.data(), buf.size(), fmt.data(), &local, loc.get());
        if (n > 0) return wxString(buf.data(), n);
    }
    return wxString();
}

wxString expandMacroText(const wxString& text) { return expandMacroText(text, wxDateTime::Now()); }

wxString expandMacroText(const wxString& text, const wxDateTime& now) {
    wxString w = text;
    replacePlaceholder(w, "#date#", "%x", now);
    replacePlaceholder(w, "#datum#", "%x", now);
    replacePlaceholder(w, "#time#", "%X", now);
    replacePlaceholder(w, "#zeit#", "%X", now);

    // "#datetime (.*?)#": the first "#datetime " that has a "#" after it, up
    // to the nearest such "#".  Each round replaces every copy of the whole
    // match and searches again from the start, so text joined by a
    // replacement is found too.  A round removes at least two "#" (formatted
    // times hold none), which bounds the rounds.
    const wxString opener = "#datetime ";
    size_t rounds = w.Freq('#') / 2 + 1;
    while (rounds-- > 0) {
        const size_t start = w.find(opener);
        if (start == wxString::npos) break;
        const size_t formatStart = start + opener.length();
        const size_t end = w.find('#', formatStart);
        if (end == wxString::npos) break;
        const wxString match = w.substr(start, end + 1 - start);
        const wxString formatted = formatLocalTime(w.substr(formatStart, end - formatStart), now);
        w.Replace(match, formatted, true);
    }
    return w;
}
