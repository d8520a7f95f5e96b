// The configuration store: the open "Klavo.ini" and the list of objects that
// own settings (ConfigWriter).  One store exists per process, from start-up
// to shutdown; ConfigStore::current() tells new writers where to register.
#pragma once

#include <wx/fileconf.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class ConfigStore;

// Base class of every object that owns settings.  It registers with the
// current store when constructed and leaves the store's list when destroyed.
class ConfigWriter {
public:
    ConfigWriter();
    virtual ~ConfigWriter();
    ConfigWriter(const ConfigWriter&) = delete;
    ConfigWriter& operator=(const ConfigWriter&) = delete;

    // Writes this object's keys.
    virtual bool WriteConfig(wxConfigBase* config) = 0;

    // WriteConfig() with the store's configuration object; false without one.
    // Does not flush the file.
    bool writeNow();

    ConfigStore* store() const { return store_; }

private:
    friend class ConfigStore;
    ConfigStore* store_ = nullptr;
};

class ConfigStore {
public:
    // Opens (or prepares) the INI file at path.  Installs the configuration
    // object as wxConfigBase::Get() and makes this store current().
    ConfigStore(const wxString& appName, const wxString& vendorName, const wxString& path);
    // Detaches every writer, writes the file and frees the configuration.
    ~ConfigStore();

    static ConfigStore* current();

    // Null when the configuration object could not be created.
    wxFileConfig* config() const { return config_.get(); }
    const wxString& path() const { return path_; }

    // Appends the writer; with attach, first takes it from another store.
    void add(ConfigWriter* writer, bool attach);
    void remove(ConfigWriter* writer);
    const std::vector<ConfigWriter*>& writers() const { return writers_; }

    // Every writer's WriteConfig in list order, then the file is flushed.
    bool writeAll();
    // Writes the file to disk (atomically: a temporary file renamed over it).
    bool flush();

    // What went wrong while opening the file, for the user (translated by the
    // caller); empty when all was well.  The store never overwrites a file it
    // could not read: in that case it keeps the settings in memory only.
    const wxString& problem() const { return problem_; }
    bool readOnly() const { return readOnly_; }

private:
    wxString path_;
    std::unique_ptr<wxFileConfig> config_;
    std::vector<ConfigWriter*> writers_;
    wxString problem_;
    bool readOnly_ = false;
};

// ---- reading helpers shared by every settings owner ------------------------

// A boolean is true only when it is stored as exactly 1.
bool readFlag(wxConfigBase* config, const wxString& key, bool defaultValue);
// A number; a stored value that is not a number yields the default.
long readNumber(wxConfigBase* config, const wxString& key, long defaultValue);
wxString readText(wxConfigBase* config, const wxString& key, const wxString& defaultValue);
