#include "core/config/config_store.h"

#include "common/replace_file.h"

#include <wx/convauto.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stream.h>
#include <wx/sstream.h>
#include <wx/strconv.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

// How the store uses wxFileConfig, and why:
//
// * The file is read here, not by wxFileConfig: wxFileConfig silently ignores
//   a path that is a folder, and for a file it cannot open it only logs a
//   warning and then reports every later Flush() as successful.  Reading the
//   bytes ourselves tells the two cases apart and keeps the original bytes
//   for a safety copy.
// * Lines the INI reader does not understand are either dropped ("key"
//   without "=", an unclosed "[group") or make it assert (a line "=value"
//   with an empty key); lines of bytes that never were text (control
//   characters in a name, or in a line that is no UTF-8) would stay in the
//   file for good as keys nobody reads.  All of them are set aside before
//   parsing: a copy of the file as it was is kept beside it
//   ("Klavo.ini.broken") and the file is written back without them, so it
//   holds only what can be read and nothing is lost.  Lines of more than
//   64 KiB, and lines past the first 2 MiB, are set aside the same way, and
//   a group or key that appears twice is merged (see mergeRepeatedGroups()).
// * Each line of an 8-bit file is decoded on its own: UTF-8 where it is
//   UTF-8, Windows-1252 (older Windows versions of the program) where it is
//   not, so that a few damaged lines do not turn the good UTF-8 text around
//   them into mojibake.
// * The file is written here as well: wxTempFile::Commit() in wxWidgets 3.2
//   deletes the old file before it renames the new one into place and never
//   syncs, so a crash at the wrong moment leaves no configuration at all.
//   wxFileConfig works on a stream instead; its Flush() comes back to the
//   store.
// * Environment-variable expansion is switched off: a macro text such as
//   "$HOME" or "%PATH%" must come back exactly as the user typed it.

namespace {

ConfigStore* g_current = nullptr;

// The store's configuration object: wxFileConfig on an in-memory text whose
// Flush() writes the store's file.
class StoreConfig : public wxFileConfig {
public:
    StoreConfig(wxInputStream& in, ConfigStore* owner) : wxFileConfig(in, wxConvUTF8), owner_(owner) {}

    bool Flush(bool /*bCurrentOnly*/ = false) override { return owner_ ? owner_->flush() : false; }

    void detach() { owner_ = nullptr; }

private:
    ConfigStore* owner_;
};

// The INI writer's output, appended to a string (whose capacity grows
// geometrically; the toolkit's memory stream grows in small steps, which a
// file of megabytes turns into a long series of copies).
class StringOutputStream : public wxOutputStream {
public:
    explicit StringOutputStream(std::string& out) : out_(out) {}

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override {
        out_.append(static_cast<const char*>(buffer), size);
        return size;
    }
    wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(out_.size()); }

private:
    std::string& out_;
};

StoreConfig* storeConfig(wxFileConfig* config) { return static_cast<StoreConfig*>(config); }

wxString lastSystemError() { return wxSysErrorMsgStr(wxSysErrorCode()); }

enum class FileState { Missing, Read, Unreadable };

FileState readWholeFile(const wxString& path, std::string& bytes, wxString& detail) {
    if (!wxFileExists(path)) {
        if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY)) return FileState::Missing;
        // A folder, a pipe or a device where the file should be.
        detail = wxDirExists(path) ? wxString("is a folder") : wxString("is not a regular file");
        return FileState::Unreadable;
    }
    wxFile file;
    if (!file.Open(path, wxFile::read)) {
        detail = lastSystemError();
        return FileState::Unreadable;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = file.Read(buffer, sizeof buffer);
        if (n == wxInvalidOffset) {
            detail = lastSystemError();
            return FileState::Unreadable;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return FileState::Read;
}

wxString decodeWith(const wxMBConv& conv, const char* data, size_t size, bool& ok) {
    size_t length = 0;
    const wxWCharBuffer wide = conv.cMB2WC(data, size, &length);
    ok = wide.data() != nullptr && length != wxCONV_FAILED;
    return ok ? wxString(wide.data(), length) : wxString();
}

// Characters that are no Unicode scalar values (surrogates, values past
// U+10FFFF, which a UTF-32 file can hold) become U+FFFD: the file is
// written back as UTF-8, which has no form for them.
wxString withValidCharacters(const wxString& text) {
    auto invalid = [](const wxUniChar c) {
        const wxUint32 v = c.GetValue();
        return v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF);
    };
    if (std::none_of(text.begin(), text.end(), invalid)) return text;
    wxString out;
    out.reserve(text.length());
    for (const wxUniChar c : text) out += invalid(c) ? wxUniChar(0xFFFD) : c;
    return out;
}

// Decodes a file in UTF-16 or UTF-32, which its byte-order mark announces.
wxString decodeWideConfigBytes(const std::string& bytes) {
    bool ok = false;
    wxConvAuto automatic(wxFONTENCODING_CP1252);
    return withValidCharacters(decodeWith(automatic, bytes.data(), bytes.size(), ok));
}

// Lines longer than this are no setting the program writes; the INI reader
// would take seconds over a few of them.  They are dropped (the copy of the
// original file keeps them).
constexpr size_t kMaxConfigLineLength = 64 * 1024;
// Nor does the program write more than this: lines past it are dropped the
// same way, so that a huge file cannot hold up the start for seconds.
constexpr size_t kMaxConfigText = 2 * 1024 * 1024;

bool startsWithUtf16Or32Mark(const std::string& bytes) {
    return bytes.size() >= 2 &&
           ((static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) ||
            (static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF) ||
            (bytes.size() >= 4 && bytes.compare(0, 4, std::string("\0\0\xFE\xFF", 4)) == 0));
}

// The lines of an 8-bit file that the reader gets at all: without the
// over-long ones and without those past the size limit.  Works on the bytes,
// before anything is decoded.  Files in UTF-16 or UTF-32 come back whole
// (readableLines() drops their long lines after decoding).
std::string withinLimits(const std::string& bytes, bool& dropped) {
    dropped = false;
    if (startsWithUtf16Or32Mark(bytes) ||
        (bytes.size() <= kMaxConfigText && bytes.size() <= kMaxConfigLineLength))
        return bytes;
    std::string kept;
    kept.reserve(std::min(bytes.size(), kMaxConfigText));
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const size_t length = end - start;
        if (length > kMaxConfigLineLength || kept.size() + length + 1 > kMaxConfigText) {
            dropped = true;
        } else {
            kept.append(bytes, start, length);
            kept += '\n';
        }
        start = end + 1;
    }
    return kept;
}

// Keeps a line when Klavo can read it; damaged tells that one was set aside.
void keepReadable(std::vector<wxString>& out, wxString line, bool wholeLine, bool& damaged) {
    if (line.length() > kMaxConfigLineLength || !configLineIsReadable(line, wholeLine)) {
        damaged = true;
        return;
    }
    out.push_back(std::move(line));
}

// Splits decoded text into lines as the INI reader does (at LF, CR LF and a
// lone CR) and keeps those Klavo can read.
std::vector<wxString> readableLines(const wxString& text, bool& damaged) {
    damaged = false;
    std::vector<wxString> out;
    size_t start = 0;
    while (start < text.length()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == wxString::npos) end = text.length();
        size_t next = end + 1;
        if (end < text.length() && text[end] == '\r' && next < text.length() && text[next] == '\n') ++next;
        keepReadable(out, text.substr(start, end - start), false, damaged);
        start = next;
    }
    return out;
}

// The lines of an 8-bit file, split as the INI reader splits them and each
// decoded on its own: as UTF-8 where it is UTF-8, otherwise as Windows-1252.
// A line of an older file in that encoding is text; one whose bytes decode
// to control characters never was, and is set aside with those Klavo cannot
// read (damaged).  converted tells that a line kept was not UTF-8.
std::vector<wxString> readableLinesOf8BitText(const std::string& bytes, bool& converted, bool& damaged) {
    converted = damaged = false;
    std::vector<wxString> out;
    const wxCSConv windows1252(wxFONTENCODING_CP1252);
    size_t start = 0;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;  // the UTF-8 byte-order mark
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        size_t next = end + 1;
        if (end < bytes.size() && bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n') ++next;
        const char* data = bytes.data() + start;
        const size_t length = end - start;
        wxString line = wxString::FromUTF8(data, length);
        if (length == 0 || !line.empty()) {
            keepReadable(out, std::move(line), false, damaged);
        } else {
            bool ok = false;
            line = decodeWith(windows1252, data, length, ok);
            // Bytes Windows-1252 leaves undefined become C1 controls.
            if (!ok) line = decodeWith(wxConvISO8859_1, data, length, ok);
            const size_t kept = out.size();
            keepReadable(out, std::move(line), true, damaged);
            if (out.size() > kept) converted = true;
        }
        start = next;
    }
    return out;
}

// The group a "[...]" line opens, as the INI reader resolves it: escapes
// taken out, then split at "/" the way it splits paths: empty parts are
// dropped, ".." goes up, and a "." part is skipped but, as the reader does,
// not ended, so "./UI" names the group ".UI".  Empty for the root group.
wxString groupPathOf(const wxString& header) {
    size_t i = header.find('[');
    wxString name;
    for (++i; i < header.length() && header[i] != ']'; ++i) {
        if (header[i] == '\\' && i + 1 < header.length()) ++i;
        name += header[i];
    }
    std::vector<wxString> parts;
    wxString part;
    for (size_t k = 0;; ++k) {
        if (k == name.length() || name[k] == '/') {
            if (part == "..") {
                if (!parts.empty()) parts.pop_back();
                part.clear();
            } else if (part != "." && !part.empty()) {
                parts.push_back(part);
                part.clear();
            }
            if (k == name.length()) break;
        } else {
            part += name[k];
        }
    }
    wxString path;
    for (const wxString& p : parts) path << '/' << p;
    // The reader compares names without regard to case.
    return path.Lower();
}

// The key of a "key=value" line as the INI reader compares it (without
// regard to case); empty for blank lines, comments and group lines.
wxString entryKeyOf(const wxString& line) {
    size_t i = 0;
    while (i < line.length() && wxIsspace(line[i])) ++i;
    if (i == line.length() || line[i] == ';' || line[i] == '#' || line[i] == '[') return wxString();
    // A leading "!" marks the entry read-only for the reader; the name is
    // the rest.
    if (line[i] == '!') ++i;
    wxString key;
    for (; i < line.length() && line[i] != '='; ++i) {
        if (line[i] == '\\' && i + 1 < line.length()) ++i;
        key += line[i];
    }
    return key.Trim(true).Lower();  // compared without regard to case, as the reader does
}

// A group that appears twice makes the INI reader assert; a key that appears
// twice in a group keeps its first value there.  People who edit the file by
// hand add a group again or a key again and expect the later text to count:
// the lines of a repeated group join the group where it first appeared, and
// of a repeated key only the last line stays.  changed tells whether
// anything moved or went.
wxString mergeRepeatedGroups(std::vector<wxString> lines, bool& changed) {
    changed = false;
    using Index = std::unordered_map<wxString, size_t, wxStringHash, wxStringEqual>;
    struct Section {
        std::vector<size_t> lines;  // positions in lines
        Index lastOfKey;            // key -> its last position in lines
    };
    std::vector<Section> sections(1);  // the root group, before any "[...]"
    Index sectionOf{{wxString(), 0}};
    std::vector<bool> dropped(lines.size(), false);
    size_t current = 0, textLength = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const wxString& line = lines[i];
        textLength += line.length() + 1;
        size_t first = 0;  // the reader skips any white space, form feeds too
        while (first < line.length() && wxIsspace(line[first])) ++first;
        if (first < line.length() && line[first] == '[') {
            const wxString path = groupPathOf(line);
            const auto found = sectionOf.find(path);
            if (found != sectionOf.end()) {
                current = found->second;
                // The root group has no header of its own to repeat.
                if (!path.empty()) {
                    dropped[i] = changed = true;
                    continue;
                }
            } else {
                current = sectionOf[path] = sections.size();
                sections.emplace_back();
            }
            sections[current].lines.push_back(i);
            continue;
        }
        Section& section = sections[current];
        const wxString key = entryKeyOf(line);
        if (!key.empty()) {
            const auto [it, added] = section.lastOfKey.emplace(key, i);
            if (!added) {
                dropped[it->second] = changed = true;
                it->second = i;
            }
        }
        section.lines.push_back(i);
    }
    wxString out;
    out.reserve(textLength);
    for (const Section& section : sections)
        for (size_t i : section.lines)
            if (!dropped[i]) out << lines[i] << '\n';
    return out;
}

bool sameBytesAsFile(const wxString& path, const std::string& bytes) {
    std::string existing;
    wxString ignored;
    return readWholeFile(path, existing, ignored) == FileState::Read && existing == bytes;
}

}  // namespace

// ---- configuration lines -----------------------------------------------------

bool configLineIsUnderstood(const wxString& line) {
    const size_t n = line.length();
    if (line.find(wxUniChar(0)) != wxString::npos) return false;
    size_t i = 0;
    while (i < n && wxIsspace(line[i])) ++i;
    if (i == n || line[i] == ';' || line[i] == '#') return true;
    if (line[i] == '[') {
        for (size_t j = i + 1; j < n; ++j) {
            if (line[j] == '\\') {
                ++j;
                continue;
            }
            if (line[j] == ']') return true;
        }
        return false;
    }
    for (size_t j = i; j < n; ++j) {
        if (line[j] == '\\') {
            ++j;
            continue;
        }
        if (line[j] == '=') {
            wxString key = line.substr(i, j - i);
            key.Trim(true);
            return !key.empty();
        }
    }
    return false;
}

namespace {

// Control characters, but not the white space the INI reader skips.
bool isControl(const wxUniChar c) {
    const wxUint32 v = c.GetValue();
    if (v == '\t' || v == '\v' || v == '\f') return false;
    return v < 0x20 || (v >= 0x7F && v <= 0x9F);
}

// What a group or key name may hold: the names Klavo writes are ASCII words,
// and a person editing the file writes ASCII there too.
bool isNameCharacter(const wxUniChar c) {
    const wxUint32 v = c.GetValue();
    return (v >= 0x20 && v < 0x7F) || v == '\t' || v == '\v' || v == '\f';
}

bool hasNoControls(const wxString& text) { return std::none_of(text.begin(), text.end(), isControl); }

}  // namespace

bool configLineIsReadable(const wxString& line, bool wholeLine) {
    if (!configLineIsUnderstood(line)) return false;
    const size_t n = line.length();
    size_t i = 0;
    while (i < n && wxIsspace(line[i])) ++i;
    // Klavo writes no comments: those in the file were written by a person.
    if (i == n || line[i] == ';' || line[i] == '#') return hasNoControls(line);
    // The name: a group's up to its "]", a key's up to its "=" (escaped
    // characters count as part of it).
    const wxUniChar end = line[i] == '[' ? ']' : '=';
    if (line[i] == '[') ++i;
    for (; i < n && line[i] != end; ++i) {
        if (line[i] == '\\' && i + 1 < n) ++i;
        if (!isNameCharacter(line[i])) return false;
    }
    // A value may hold whatever was typed into Klavo, which writes UTF-8; in
    // a line that is no UTF-8 it must be text.  What follows a group is a
    // comment.
    return (wholeLine || end == ']') ? hasNoControls(line.substr(i)) : true;
}

// ---- atomic file replacement -------------------------------------------------

bool writeFileAtomically(const wxString& path, const void* data, size_t size, wxString* detail) {
    wxLogNull quiet;
    auto fail = [&](const wxString& why) {
        if (detail) *detail = why;
        return false;
    };

    wxString target = path;
    if (wxFileName::Exists(path, wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW)) {
        const wxFileName resolved = wxFileName(path).ResolveLink();
        if (resolved.IsOk()) target = resolved.GetFullPath();
    }
    if (wxDirExists(target)) return fail(target + " is a folder");

    const wxString folder = wxFileName(target).GetPath();
    if (!folder.empty() && !wxDirExists(folder) &&
        !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return fail(lastSystemError());

    // The new file gets the permissions of the old one, or the usual ones.
    int permissions = wxS_DEFAULT;
    bool keepPermissions = false;
    wxStructStat st;
    if (wxStat(target, &st) == 0) {
        permissions = st.st_mode & 07777;
        keepPermissions = true;
    }

    wxString writeError;
    const bool replaced = replaceFile(
        target,
        [&](const wxString& tempPath) {
            wxFile temp;
            if (!temp.Create(tempPath, false, permissions)) {
                writeError = lastSystemError();
                return false;
            }
            const bool written = size == 0 || temp.Write(data, size) == size;
            if (!written) writeError = lastSystemError();
            const bool synced = written && temp.Flush();
            if (written && !synced) writeError = lastSystemError();
            const bool closed = temp.Close();
            if (!written || !synced || !closed) {
                if (writeError.empty()) writeError = lastSystemError();
                return false;
            }
            if (keepPermissions) wxFileName(tempPath).SetPermissions(permissions);
            return true;
        },
        &writeError, ".new");
    if (!replaced) return fail(writeError);
    return true;
}

bool replaceFile(const wxString& target, const std::function<bool(const wxString& temp)>& fill,
                 wxString* detail, const wxString& suffix) {
    wxLogNull quiet;  // failures are reported to the caller, not in a log window
    std::string error;
    const bool ok = ::replaceFile(
        std::string(target.fn_str()),
        [&](const std::string& temp) { return fill(wxString(temp.c_str(), *wxConvFileName)); }, &error,
        std::string(suffix.fn_str()));
    if (!ok && detail && detail->empty()) *detail = wxString(error.c_str(), wxConvLibc);
    return ok;
}

// ---- ConfigWriter ------------------------------------------------------------

ConfigWriter::ConfigWriter() {
    if (ConfigStore* store = ConfigStore::current()) store->add(this, false);
}

ConfigWriter::~ConfigWriter() {
    if (store_) store_->remove(this);
}

bool ConfigWriter::writeNow() {
    if (!store_ || !store_->config()) return false;
    wxConfigBase* config = store_->config();
    config->SetPath("/");
    return WriteConfig(config);
}

// ---- ConfigStore -------------------------------------------------------------

ConfigStore::ConfigStore(const wxString& appName, const wxString& vendorName, const wxString& path) {
    wxLogNull quiet;
    wxFileName name(path);
    name.MakeAbsolute();
    path_ = name.GetFullPath();

    std::string bytes;
    wxString detail;
    wxString text;
    bool guessed = false;
    bool damaged = false;
    switch (readWholeFile(path_, bytes, detail)) {
    case FileState::Missing: break;
    case FileState::Unreadable:
        readOnly_ = true;
        setProblem(configproblem::kCouldNotRead, path_, detail);
        break;
    case FileState::Read: {
        bool dropped = false, merged = false;
        const std::string limited = withinLimits(bytes, dropped);
        std::vector<wxString> lines = startsWithUtf16Or32Mark(limited)
                                          ? readableLines(decodeWideConfigBytes(limited), damaged)
                                          : readableLinesOf8BitText(limited, guessed, damaged);
        text = mergeRepeatedGroups(std::move(lines), merged);
        damaged = damaged || dropped;
        break;
    }
    }

    wxStringInputStream in(text);
    auto config = std::make_unique<StoreConfig>(in, this);
    config->SetAppName(appName);
    config->SetVendorName(vendorName);
    config->SetStyle(wxCONFIG_USE_LOCAL_FILE);
    config->SetExpandEnvVars(false);
    config->SetRecordDefaults(false);

    if (damaged || guessed) {
        wxString copyPath;
        if (keepCopyOfOriginal(bytes, copyPath, detail)) {
            setProblem(damaged ? configproblem::kFileDamaged : configproblem::kFileConverted, copyPath,
                       wxString());
        } else {
            readOnly_ = true;
            setProblem(configproblem::kCouldNotKeepCopy, path_, detail);
        }
    }

    // flush() writes when the text differs from what the file holds, so the
    // repaired text of a damaged or converted file reaches it with the next
    // save even when no setting changes.
    fileBytes_ = std::move(bytes);
    config_ = std::move(config);
    g_current = this;
    // Never let the toolkit create a configuration file of its own.
    wxConfigBase::DontCreateOnDemand();
    wxConfigBase::Set(config_.get());
}

ConfigStore::~ConfigStore() {
    for (ConfigWriter* writer : writers_) writer->store_ = nullptr;
    writers_.clear();
    flush();
    storeConfig(config_.get())->detach();
    if (wxConfigBase::Get(false) == config_.get()) wxConfigBase::Set(nullptr);
    if (g_current == this) g_current = nullptr;
    config_.reset();
}

ConfigStore* ConfigStore::current() { return g_current; }

void ConfigStore::add(ConfigWriter* writer, bool attach) {
    if (!writer) return;
    if (writer->store_ && writer->store_ != this) {
        // A writer stands in the list of the store it points to, and only
        // there, so that its destructor can take it out again.
        if (!attach) return;
        writer->store_->remove(writer);
    }
    writer->store_ = this;
    if (std::find(writers_.begin(), writers_.end(), writer) == writers_.end()) writers_.push_back(writer);
}

void ConfigStore::remove(ConfigWriter* writer) {
    writers_.erase(std::remove(writers_.begin(), writers_.end(), writer), writers_.end());
    if (writer && writer->store_ == this) writer->store_ = nullptr;
}

bool ConfigStore::writeAll() {
    if (!config_) return false;
    // By index: a writer may register or leave others while it writes.
    for (size_t i = 0; i < writers_.size(); ++i) {
        config_->SetPath("/");
        writers_[i]->WriteConfig(config_.get());
    }
    config_->SetPath("/");
    return flush();
}

bool ConfigStore::flush() {
    if (!config_ || readOnly_) return false;
    wxLogNull quiet;
    std::string bytes;
    StringOutputStream out(bytes);
    if (!config_->Save(out, wxConvUTF8)) {
        setProblem(configproblem::kCouldNotWrite, path_, "the settings could not be encoded");
        return false;
    }
    if (bytes == fileBytes_) return true;
    wxString detail;
    if (!writeFileAtomically(path_, bytes.data(), bytes.size(), &detail)) {
        setProblem(configproblem::kCouldNotWrite, path_, detail);
        return false;
    }
    fileBytes_ = std::move(bytes);
    return true;
}

void ConfigStore::setProblem(const char* key, const wxString& path, const wxString& detail) {
    problem_ = key;
    problemPath_ = path;
    problemDetail_ = detail;
}

bool ConfigStore::keepCopyOfOriginal(const std::string& bytes, wxString& copyPath, wxString& detail) {
    // Never replace an earlier copy: it may be the only one of a file the
    // user still wants back.
    for (int n = 1; n <= 99; ++n) {
        copyPath = path_ + (n == 1 ? wxString(".broken") : wxString::Format(".broken%d", n));
        if (wxFileName::Exists(copyPath, wxFILE_EXISTS_ANY)) {
            if (sameBytesAsFile(copyPath, bytes)) return true;
            continue;
        }
        return writeFileAtomically(copyPath, bytes.data(), bytes.size(), &detail);
    }
    detail = "too many earlier copies";
    return false;
}

// ---- reading helpers ---------------------------------------------------------

long readNumber(wxConfigBase* config, const wxString& key, long defaultValue) {
    if (!config) return defaultValue;
    wxString text;
    if (!config->Read(key, &text)) return defaultValue;
    text.Trim(true).Trim(false);
    long value = 0;
    if (text.empty() || !text.ToLong(&value, 10)) return defaultValue;
    return value;
}

bool readFlag(wxConfigBase* config, const wxString& key, bool defaultValue) {
    return readNumber(config, key, defaultValue ? 1 : 0) == 1;
}

wxString readText(wxConfigBase* config, const wxString& key, const wxString& defaultValue) {
    if (!config) return defaultValue;
    wxString text;
    if (!config->Read(key, &text)) return defaultValue;
    return text;
}
