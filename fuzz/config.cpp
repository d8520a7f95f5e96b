// The configuration reader: the input is the file Klavo.ini.  The store must
// read every file without a wxWidgets assertion, and what it writes back
// (the repaired text) must read again without any repair and with the same
// settings.  configLineIsUnderstood() also sees each line on its own.
#include <wx/fileconf.h>

#include <map>

#include "core/config/config_store.h"
#include "fuzz_support.h"

namespace {

using Settings = std::map<wxString, wxString>;

// Every entry of every group as "/group/key" -> value, read through the
// helpers the settings owners use.
void collect(wxConfigBase* config, const wxString& group, Settings& out, int depth) {
    config->SetPath(group.empty() ? wxString("/") : group);
    wxString name;
    long index = 0;
    std::vector<wxString> entries, groups;
    for (bool more = config->GetFirstEntry(name, index); more; more = config->GetNextEntry(name, index))
        entries.push_back(name);
    for (bool more = config->GetFirstGroup(name, index); more; more = config->GetNextGroup(name, index))
        groups.push_back(name);
    for (const wxString& entry : entries) {
        const wxString value = readText(config, entry, "\x01missing");
        readNumber(config, entry, -1);
        readFlag(config, entry, false);
        // The reader finds names without regard to case: "[FUZZ]" already in
        // the file is where "/Fuzz/Written" goes.
        out[(group + "/" + entry).Lower()] = value;
    }
    if (depth > 64) return;
    for (const wxString& sub : groups) collect(config, group + "/" + sub, out, depth + 1);
    config->SetPath(group.empty() ? wxString("/") : group);
}

Settings settingsOf(ConfigStore& store) {
    Settings settings;
    if (store.config()) collect(store.config(), wxString(), settings, 0);
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const wxString folder = fuzz::tempFolder() + "/config";
    fuzz::emptyFolder(folder);
    const wxString path = folder + "/Klavo.ini";
    fuzz::writeFile(path, data, size);

    // Each line on its own (CR LF and LF ends, as the store splits them).
    const wxString text = fuzz::inputText(data, size);
    size_t start = 0;
    while (start < text.length()) {
        size_t end = text.find('\n', start);
        if (end == wxString::npos) end = text.length();
        wxString line = text.substr(start, end - start);
        if (!line.empty() && line.Last() == '\r') line.RemoveLast();
        configLineIsUnderstood(line);
        start = end + 1;
    }

    Settings first;
    bool readOnly = false;
    {
        ConfigStore store("Klavo", "", path);
        fuzz::check(store.config() != nullptr, "no configuration object");
        fuzz::check(wxConfigBase::Get(false) == store.config(), "the store is not the current configuration");
        first = settingsOf(store);
        readOnly = store.readOnly();
        // One setting changed, as any settings owner does, then saved.
        store.config()->SetPath("/");
        store.config()->Write("/Fuzz/Written", 1L);
        store.flush();
    }
    fuzz::check(wxConfigBase::Get(false) == nullptr, "the store left its configuration installed");
    if (readOnly) return 0;

    // What was saved reads back as it is, with the same settings.
    ConfigStore again("Klavo", "", path);
    fuzz::check(again.problem().empty(), "the saved file needs a repair:", again.problem());
    Settings second = settingsOf(again);
    fuzz::check(second.erase("/fuzz/written") == 1 || first.count("/fuzz/written"),
                "the written setting is missing");
    first.erase("/fuzz/written");
    second.erase("/fuzz/written");
    for (const auto& entry : first) {
        auto it = second.find(entry.first);
        fuzz::check(it != second.end(), "a setting was lost on saving:", entry.first);
        fuzz::check(it->second == entry.second, "a setting changed on saving:", entry.first);
    }
    fuzz::check(first.size() == second.size(), "settings appeared on saving");
    return 0;
}
