// Identity, paths, processes and the single-instance lock on Linux.
#include "platform/x11/x11_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

// Passed to posix_spawn so children inherit the current environment.
extern char** environ;

namespace klavo {
namespace platform {
namespace sys {

// The effective user's account entry, then $USER, then the numeric uid as text.
std::string userName() {
    if (const passwd* pw = getpwuid(geteuid())) return pw->pw_name;
    if (const char* u = std::getenv("USER")) return u;
    return std::to_string(geteuid());
}

std::string programPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    // readlink() does not end the text, so one byte is kept for the terminator; when the link
    // cannot be read the result is empty.
    if (n <= 0) return std::string();
    buf[n] = 0;
    return buf;
}

// A non-empty $HOME, else the account's home, else /tmp.
static std::string homeDir() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(geteuid())) return pw->pw_dir;
    return "/tmp";
}

std::string userDataDir(const std::string& appName) {
    std::string base;
    // A relative $XDG_DATA_HOME is ignored: with it unset and HOME=/home/a, appName "klavo" gives
    // /home/a/.local/share/klavo.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/')
        base = x;
    else
        base = homeDir() + "/.local/share";
    return base + "/" + appName;
}

std::string autostartDir() {
    // As in userDataDir(), only an absolute $XDG_CONFIG_HOME counts.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') return std::string(x) + "/autostart";
    return homeDir() + "/.config/autostart";
}

std::string runtimeDir() {
    if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x == '/') {
        struct stat st;
        // Accepted only when it is a folder owned by the effective user.
        if (stat(x, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()) return x;
    }
    // Without a usable runtime folder fall back to a private folder in /tmp.
    std::string d = "/tmp/klavo-" + std::to_string(geteuid());
    // mkdir() may fail because the folder exists. lstat() then refuses a link or a folder of
    // another owner, and chmod() narrows an existing folder back to 0700. For euid 1000 this gives
    // /tmp/klavo-1000.
    mkdir(d.c_str(), 0700);
    struct stat st;
    if (lstat(d.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()) {
        chmod(d.c_str(), 0700);
        return d;
    }
    return std::string();
}

OsVersion osVersion() {
    // Every X11 desktop that runs this build offers what the program asks of
    // a system of level 6.1 (windows that refuse the focus, translucency,
    // the information icon in questions); the kernel's own numbering says
    // nothing about that, so it is not used here.  osDescription() names
    // the real system.
    return OsVersion{6, 1};
}

std::string osDescription() {
    std::string pretty;
    std::ifstream f("/etc/os-release");
    std::string line;
    while (std::getline(f, line)) {
        // Of several PRETTY_NAME lines the last counts. One pair of surrounding double quotes is
        // stripped; nothing is unescaped.
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            pretty = line.substr(12);
            if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"')
                pretty = pretty.substr(1, pretty.size() - 2);
        }
    }
    utsname u;
    std::ostringstream out;
    if (!pretty.empty()) out << pretty << ", ";
    // Without os-release only the uname() part is returned; with neither, the result is empty.
    if (uname(&u) == 0) out << u.sysname << " " << u.release << " " << u.machine;
    return out.str();
}

double freeMemoryBytes() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return -1;
    // freeram counts units of mem_unit, multiplied in double: 2,000,000 units of 4096 give
    // 8,192,000,000 bytes.
    return static_cast<double>(info.freeram) * static_cast<double>(info.mem_unit);
}

std::vector<std::string> processNames() {
    std::vector<std::string> names;
    DIR* d = opendir("/proc");
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        const char* n = e->d_name;
        // Only names made entirely of digits are processes. A process that ends before its comm
        // file is read gives no line and is skipped.
        if (!*n || std::strspn(n, "0123456789") != std::strlen(n)) continue;
        std::ifstream f(std::string("/proc/") + n + "/comm");
        std::string comm;
        if (std::getline(f, comm) && !comm.empty()) names.push_back(comm);
    }
    closedir(d);
    return names;
}

bool startProcess(const std::string& path, const std::vector<std::string>& args) {
    // Double fork through posix_spawn of the child and no waiting: the new
    // process must outlive us (a restart).  SIGCHLD of the direct child is
    // reaped by the caller's toolkit, or ignored.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with no signal blocked and every signal at its default action, whatever
    // this process blocks or ignores.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    pid_t pid;
    // The pid is not kept and the child is never waited for here.
    int rc = posix_spawn(&pid, path.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    return rc == 0;
}

int runProcess(const std::string& path, const std::vector<std::string>& args, int timeoutMs) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    // Polls every 20 ms: a timeoutMs of 15000 allows checks at 0, 20, … 15000 ms, 751 in all,
    // before kStillRunning. Time spent in interrupted waits counts too.
    for (int waited = 0;; waited += 20) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // Death by a signal gives -1, the same as a failed start.
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0 && errno != EINTR) return -1;  // reaped elsewhere: unknown
        if (waited >= timeoutMs) return kStillRunning;
        usleep(20 * 1000);
    }
}

int runAndWait(const std::string& program, const std::vector<std::string>& args,
               const std::function<void()>& whileWaiting) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    // A name without a slash is searched on PATH by posix_spawnp; anything with a slash is used as
    // given.
    const bool onPath = program.find('/') == std::string::npos;
    const int spawned = onPath ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                               : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (spawned != 0) return Processes::kProgramNotStarted;
    // There is no time limit: this waits until the child ends, calling whileWaiting once per 20 ms
    // round.
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            // The C library reports a program it could not execute as exit
            // status 127 of the child.
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            return Processes::kProgramKilled;
        }
        if (r < 0 && errno != EINTR) return Processes::kProgramKilled;  // reaped elsewhere: unknown
        if (whileWaiting) whileWaiting();
        usleep(20 * 1000);
    }
}

std::string machineSettingsFile() {
    const char* env = std::getenv("XDG_CONFIG_DIRS");
    // "/etc/xdg:/usr/local/etc" tries /etc/xdg/klavo/klavo.conf, then
    // /usr/local/etc/klavo/klavo.conf. An unset or empty variable means /etc/xdg alone.
    const std::string dirs = env && *env ? env : "/etc/xdg";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        start = end + 1;
        if (dir.empty() || dir[0] != '/') continue;  // relative entries do not count
        const std::string file = dir + "/klavo/klavo.conf";
        struct stat st;
        // The first regular file wins; the result is empty when no folder has one.
        if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return file;
    }
    return std::string();
}

// Trims spaces, tabs and the carriage returns of CRLF files; all-blank text gives an empty string.
static std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const std::size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool findMachineSetting(const std::string& text, const std::string& key, std::string& value) {
    std::istringstream in(text);
    std::string line, section;
    bool found = false;
    // Every line is read, with no stop at a match, so a later line with the same key overrides an
    // earlier one.
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            // A header without ']' resets the section to none, so the names after it count as
            // top-level keys.
            section = close == std::string::npos ? std::string() : trimmed(line.substr(1, close - 1));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = trimmed(line.substr(0, eq));
        // "[a]" then "x = 1" matches the key "a/x" with value "1"; a line "x = 2" before any
        // header matches "x".
        if ((section.empty() ? name : section + "/" + name) != key) continue;
        value = trimmed(line.substr(eq + 1));
        found = true;
    }
    return found;
}

std::string machineSetting(const std::string& key, const std::string& fallback) {
    const std::string file = machineSettingsFile();
    if (file.empty()) return fallback;
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    std::string value;
    // An unreadable file reads as empty text and gives the fallback. A key that is present with an
    // empty value gives the empty value, not the fallback.
    return findMachineSetting(text.str(), key, value) ? value : fallback;
}

FileInstanceLock::FileInstanceLock(const std::string& name) {
    std::string dir = runtimeDir();
    if (dir.empty()) return;  // no private folder: behave as the only instance
    // Runtime folder /run/user/1000 and name "klavo" give /run/user/1000/klavo.lock.
    path_ = dir + "/" + name + ".lock";
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    // LOCK_NB returns at once. Only EWOULDBLOCK means another holder; any other error leaves
    // another_ false, as for the only instance.
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        another_ = (errno == EWOULDBLOCK);
        close(fd_);
        fd_ = -1;
        return;
    }
    // Record our pid for people looking at the file; the lock is the flock.
    if (ftruncate(fd_, 0) == 0) {
        std::string pid = std::to_string(getpid()) + "\n";
        if (write(fd_, pid.data(), pid.size()) < 0) { /* informational only */
        }
    }
}

FileInstanceLock::~FileInstanceLock() {
    // Only the holder of the lock removes the file, and it unlinks before closing, so the file
    // stays locked until it is gone.
    if (fd_ >= 0) {
        unlink(path_.c_str());
        close(fd_);
    }
}

}  // namespace sys
namespace x11 {

std::string X11SystemInfo::userName() { return sys::userName(); }
std::string X11SystemInfo::programPath() { return sys::programPath(); }
std::string X11SystemInfo::userDataDir(const std::string& appName) { return sys::userDataDir(appName); }
// Fixed machine-wide folders, not taken from the environment.
std::string X11SystemInfo::commonDataDir() { return "/var/lib"; }
std::string X11SystemInfo::commonConfigDir() { return "/etc/xdg"; }
std::string X11SystemInfo::autostartDir() { return sys::autostartDir(); }

std::string X11SystemInfo::displayName() {
    const char* d = std::getenv("DISPLAY");
    // Empty when $DISPLAY is unset.
    return d ? d : "";
}

OsVersion X11SystemInfo::osVersion() { return sys::osVersion(); }
std::string X11SystemInfo::osDescription() { return sys::osDescription(); }
double X11SystemInfo::freeMemoryBytes() { return sys::freeMemoryBytes(); }
std::string X11SystemInfo::machineSetting(const std::string& key, const std::string& fallback) {
    return sys::machineSetting(key, fallback);
}
std::string X11SystemInfo::greeterConfigFile() {
    // The override counts only as an absolute path.
    if (const char* conf = std::getenv("KLAVO_GREETER_CONF"); conf && *conf == '/') return conf;
    return "/etc/lightdm/lightdm-gtk-greeter.conf";
}

bool X11SystemInfo::greeterInstalled() {
    return access(greeterConfigFile().c_str(), F_OK) == 0 ||
           access("/usr/sbin/lightdm-gtk-greeter", X_OK) == 0;
}

// This backend has no store of system values: reading and writing always fail, and value is left
// untouched.
bool X11SystemInfo::readSystemValue(const std::string&, std::string&) { return false; }
bool X11SystemInfo::writeSystemValue(const std::string&, const std::string&) { return false; }

}  // namespace x11

}  // namespace platform
}  // namespace klavo
