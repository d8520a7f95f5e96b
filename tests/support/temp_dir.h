// A temporary folder that is removed with everything in it at scope end.
#pragma once

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/ffile.h>
#include <wx/string.h>

#include <string>

class TempDir {
public:
    TempDir() {
        wxString base = wxFileName::GetTempDir() + "/klavo-test-XXXXXX";
        std::string tmpl = base.ToStdString();
        char* made = mkdtemp(&tmpl[0]);
        path_ = wxString(made ? made : "") + "/";
    }
    ~TempDir() {
        if (!path_.empty()) {
            // Make everything writable again so that it can be removed.
            wxString cmd = "chmod -R u+rwx '" + path_ + "' 2>/dev/null";
            if (system(cmd.c_str()) != 0) { /* best effort */
            }
            wxFileName::Rmdir(path_, wxPATH_RMDIR_RECURSIVE);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Path with trailing separator.
    const wxString& path() const { return path_; }
    wxString operator/(const wxString& name) const { return path_ + name; }

    // Creates a folder below (with parents) and returns it with a separator.
    wxString mkdir(const wxString& rel) const {
        wxFileName::Mkdir(path_ + rel, 0777, wxPATH_MKDIR_FULL);
        return path_ + rel + "/";
    }

private:
    wxString path_;
};

// Writes bytes (or text) to a file, creating it.
inline bool writeFile(const wxString& path, const std::string& content) {
    wxFFile f(path, "wb");
    if (!f.IsOpened()) return false;
    return f.Write(content.data(), content.size()) == content.size();
}

inline std::string readFile(const wxString& path) {
    wxFFile f(path, "rb");
    if (!f.IsOpened()) return std::string();
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = f.Read(buf, sizeof buf)) > 0) s.append(buf, n);
    return s;
}
