/*
 * Plays click sounds through one libcanberra context that is created on first use. WAV data
 * becomes a file in the runtime folder, named by a hash of its content. An existing regular file
 * of ours with the same size is reused; otherwise the data is written under a temporary name and
 * renamed into place. The file is then played like any other. Without libcanberra at build time,
 * every play returns false.
 */
#include "platform/x11/x11_sound.h"

#include "common/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#ifdef KLAVO_HAVE_CANBERRA
#include <canberra.h>
#endif

#include "platform/x11/x11_system.h"

namespace klavo {
namespace platform {
namespace sound {

namespace {

#ifdef KLAVO_HAVE_CANBERRA
ca_context* context() {
    // The function-local static runs the lambda once. A failed create is kept as null, so later
    // calls return null without retrying.
    static ca_context* ctx = [] {
        ca_context* c = nullptr;
        if (ca_context_create(&c) != CA_SUCCESS) return static_cast<ca_context*>(nullptr);
        ca_context_change_props(c, CA_PROP_APPLICATION_NAME, "Klavo", nullptr);
        return c;
    }();
    return ctx;
}
#endif

}  // namespace

bool playFile(const std::string& path) {
#ifdef KLAVO_HAVE_CANBERRA
    if (path.empty() || access(path.c_str(), R_OK) != 0) return false;
    ca_context* c = context();
    if (!c) return false;
    // Id 1: a new click cancels the one still playing.
    ca_context_cancel(c, 1);
    return ca_context_play(c, 1, CA_PROP_MEDIA_FILENAME, path.c_str(), CA_PROP_CANBERRA_CACHE_CONTROL,
                           "volatile", nullptr) == CA_SUCCESS;
#else
    (void)path;
    return false;
#endif
}

std::string fileForData(const std::vector<std::uint8_t>& wav) {
    if (wav.empty()) return std::string();
    const std::string dir = sys::runtimeDir();
    if (dir.empty()) return std::string();
    // The name is the hash in hex: a hash of 0x1f3a gives "/klavo-sound-1f3a.wav".
    const std::size_t key =
        std::hash<std::string>()(std::string(reinterpret_cast<const char*>(wav.data()), wav.size()));
    char name[64];
    std::snprintf(name, sizeof name, "/klavo-sound-%zx.wav", key);
    const std::string path = dir + name;
    struct stat st;
    // lstat() so a symbolic link is never taken as the file; the owner and size must also match
    // before it is reused.
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        static_cast<std::size_t>(st.st_size) == wav.size())
        return path;
    // Written under a temporary name and renamed, so a player never reads
    // half a file.
    const bool written = replaceFile(path, [&](const std::string& tmp) {
        // O_EXCL and O_NOFOLLOW refuse a temporary name that already exists or is a link, and mode
        // 0600 keeps the file private.
        int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return false;
        // A short write counts as failure, and so does a failing close().
        const bool ok = write(fd, wav.data(), wav.size()) == static_cast<ssize_t>(wav.size());
        return close(fd) == 0 && ok;
    });
    return written ? path : std::string();
}

bool playData(const std::vector<std::uint8_t>& wav) {
    const std::string path = fileForData(wav);
    return !path.empty() && playFile(path);
}

}  // namespace sound
}  // namespace platform
}  // namespace klavo
