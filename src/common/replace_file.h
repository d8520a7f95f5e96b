// Replacing a file in one step, as far as any reader can tell: the new
// content is written to a temporary file beside the target, which is renamed
// over the target only when it is complete.  A reader (another program, the
// next start after a crash) sees either the old file or the whole new one,
// never half of it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

// fill(temp) writes the temporary file `target + suffix` and says whether it
// succeeded.  On success the temporary file replaces the target (rename(2)
// replaces in one step); on any failure it is removed and the target is left
// as it was, and error (when given) receives the reason if fill() left it
// empty.  A temporary file left by an interrupted earlier write is removed
// first.
inline bool replaceFile(const std::string& target, const std::function<bool(const std::string& temp)>& fill,
                        std::string* error = nullptr, const std::string& suffix = ".part") {
    const std::string temp = target + suffix;
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    if (!fill(temp)) {
        if (error && error->empty()) *error = "cannot write " + temp;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    std::error_code renamed;
    std::filesystem::rename(temp, target, renamed);
    if (renamed) {
        if (error) *error = renamed.message();
        std::filesystem::remove(temp, ignored);
        return false;
    }
    return true;
}
