// The configuration store: the open "Klavo.ini" and the list of objects that
// own settings (ConfigWriter).  One store exists per process, from start-up
// to shutdown; ConfigStore::current() tells new writers where to register.
#pragma once

#include <wx/fileconf.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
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

// Translation keys of the problems the store reports (see problem()).  Each
// text has one "%s", filled with problemPath().
namespace configproblem {
// The file exists but could not be read; nothing will be written to it.
inline constexpr const char* kCouldNotRead = "CONFIG_COULD_NOT_READ";
// Lines that could not be read were set aside: the file keeps the others,
// problemPath() is the copy of the file as it was.
inline constexpr const char* kFileDamaged = "CONFIG_FILE_DAMAGED";
// The file was not UTF-8 text and is converted; problemPath() is the copy of
// the file as it was.
inline constexpr const char* kFileConverted = "CONFIG_FILE_CONVERTED";
// The file needed repair but no copy of it could be saved; nothing will be
// written to it.
inline constexpr const char* kCouldNotKeepCopy = "CONFIG_COULD_NOT_KEEP_COPY";
// Writing the file failed (the previous file is left as it was).
inline constexpr const char* kCouldNotWrite = "CONFIG_COULD_NOT_WRITE";
}  // namespace configproblem

class ConfigStore {
public:
    // Opens (or prepares) the INI file at path.  Installs the configuration
    // object as wxConfigBase::Get() and makes this store current().
    ConfigStore(const wxString& appName, const wxString& vendorName, const wxString& path);
    // Detaches every writer, writes the file and frees the configuration.
    ~ConfigStore();
    ConfigStore(const ConfigStore&) = delete;
    ConfigStore& operator=(const ConfigStore&) = delete;

    static ConfigStore* current();

    // Null when the configuration object could not be created.
    wxFileConfig* config() const { return config_.get(); }
    // The absolute path of the file.
    const wxString& path() const { return path_; }

    // Appends the writer; with attach, first takes it from another store.
    // A writer that belongs to another store is left there without attach.
    void add(ConfigWriter* writer, bool attach);
    void remove(ConfigWriter* writer);
    const std::vector<ConfigWriter*>& writers() const { return writers_; }

    // Every writer's WriteConfig in list order, then the file is flushed.
    // False without a configuration object or when the file was not written.
    bool writeAll();
    // Writes the file to disk when its text changed (atomically: a
    // temporary file beside it renamed over it).  False when the file could
    // not be written or must not be (readOnly()).
    bool flush();

    // Translation key of the last thing that went wrong (one of the keys in
    // configproblem), empty when all was well.  The caller shows
    // wxString::Format(tr(problem()), problemPath()).
    const wxString& problem() const { return problem_; }
    // The file the problem text names.
    const wxString& problemPath() const { return problemPath_; }
    // The system's own error text behind the problem, for the diagnostics
    // report (may be empty).
    const wxString& problemDetail() const { return problemDetail_; }
    // The store keeps the settings in memory only and never writes the file:
    // it could not be read, or needed a repair of which no copy could be kept.
    bool readOnly() const { return readOnly_; }

private:
    void setProblem(const char* key, const wxString& path, const wxString& detail);
    bool keepCopyOfOriginal(const std::string& bytes, wxString& copyPath, wxString& detail);

    wxString path_;
    std::string fileBytes_;  // what the file holds as far as the store knows
    std::unique_ptr<wxFileConfig> config_;
    std::vector<ConfigWriter*> writers_;
    wxString problem_;
    wxString problemPath_;
    wxString problemDetail_;
    bool readOnly_ = false;
};

// ---- reading helpers shared by every settings owner ------------------------
// Every helper returns the default when config is null.

// A boolean is true only when it is stored as exactly 1.
bool readFlag(wxConfigBase* config, const wxString& key, bool defaultValue);
// A number; a stored value that is not a number yields the default.
long readNumber(wxConfigBase* config, const wxString& key, long defaultValue);
wxString readText(wxConfigBase* config, const wxString& key, const wxString& defaultValue);

// ---- pieces of the store that are useful on their own -----------------------

// Replaces the file at path by the given bytes so that a reader always finds
// either the old or the new content, never a mixture: the bytes go to a
// temporary file beside it, which is synced to disk and renamed over the
// file.  A symbolic link at path is followed.  Creates missing folders.
// Keeps the permissions of an existing file.  detail receives the system's
// error text on failure.
bool writeFileAtomically(const wxString& path, const void* data, size_t size, wxString* detail = nullptr);
// The step under it, for files that are written some other way (a copy, an
// archive, a database): fill(temp) writes the temporary file `target +
// suffix`; only when it succeeds does the file replace target.  On failure
// the temporary file is removed, target is left as it was and detail (when
// given and still empty) receives the reason.
bool replaceFile(const wxString& target, const std::function<bool(const wxString& temp)>& fill,
                 wxString* detail = nullptr, const wxString& suffix = ".part");

// Whether the INI reader understands one line of a configuration file:
// blank lines, comments, "[group]" and "key=value" with a key that is not
// empty.  Other lines are dropped by the reader (or stop it).
bool configLineIsUnderstood(const wxString& line);
// Whether Klavo can read the line: the INI reader understands it, its group
// or key name is ASCII text (as every name Klavo writes), and a comment holds
// no control characters (white space aside).  A value may hold anything,
// unless wholeLine: a line that was no UTF-8 is either a line of an older
// 8-bit file, which is text, or bytes that never were text.  The store sets
// the other lines aside (they stay only in the copy of the file as it was).
bool configLineIsReadable(const wxString& line, bool wholeLine);
