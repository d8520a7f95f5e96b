// Helpers shared by the configuration tests.
#pragma once

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

// Counts wxWidgets assertions while it lives: reading a damaged file must not
// trigger one (in the program an assertion shows a dialog).
class AssertCounter {
public:
    AssertCounter() : previous_(wxSetAssertHandler(&AssertCounter::handler)) { count() = 0; }
    ~AssertCounter() { wxSetAssertHandler(previous_); }
    int failures() const { return count(); }

private:
    static int& count() {
        static int n = 0;
        return n;
    }
    static void handler(const wxString& file, int line, const wxString&, const wxString& cond,
                        const wxString& msg) {
        ++count();
        ADD_FAILURE() << "wxWidgets assertion at " << file << ":" << line << ": " << cond << " " << msg;
    }
    wxAssertHandler_t previous_;
};

// The keys (without "/") of the root group of an INI text, in file order.
inline std::vector<std::string> rootKeys(const std::string& text) {
    std::vector<std::string> keys;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line[0] == '[') break;
        const size_t eq = line.find('=');
        if (eq != std::string::npos && line[0] != ';') keys.push_back(line.substr(0, eq));
    }
    return keys;
}

// The lines of a text.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

inline bool hasLine(const std::string& text, const std::string& line) {
    for (const std::string& l : lines(text))
        if (l == line) return true;
    return false;
}
