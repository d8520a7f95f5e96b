// Reading INI text in tests: which keys a group holds, in file order.
#pragma once

#include <string>
#include <vector>

// The keys of one group ("" = the root) of an INI text, in file order.
inline std::vector<std::string> groupKeys(const std::string& text, const std::string& group) {
    std::vector<std::string> keys;
    std::string current;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            current = line.substr(1, line.find(']') - 1);
            continue;
        }
        const size_t eq = line.find('=');
        if (current == group && eq != std::string::npos && line[0] != ';') keys.push_back(line.substr(0, eq));
    }
    return keys;
}
