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

extern char** environ;

namespace klavo {
namespace platform {
namespace sys {

std::string userName() {
    if (const passwd* pw = getpwuid(geteuid())) return pw->pw_name;
    if (const char* u = std::getenv("USER")) return u;
    return std::to_string(geteuid());
}

std::string programPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return std::string();
    buf[n] = 0;
    return buf;
}

static std::string homeDir() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(geteuid())) return pw->pw_dir;
    return "/tmp";
}

std::string userDataDir(const std::string& appName) {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/')
        base = x;
    else
        base = homeDir() + "/.local/share";
    return base + "/" + appName;
}

std::string runtimeDir() {
    if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x == '/') {
        struct stat st;
        if (stat(x, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()) return x;
    }
    // Without a usable runtime folder fall back to a private folder in /tmp.
    std::string d = "/tmp/klavo-" + std::to_string(geteuid());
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
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            pretty = line.substr(12);
            if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"')
                pretty = pretty.substr(1, pretty.size() - 2);
        }
    }
    utsname u;
    std::ostringstream out;
    if (!pretty.empty()) out << pretty << ", ";
    if (uname(&u) == 0) out << u.sysname << " " << u.release << " " << u.machine;
    return out.str();
}

double freeMemoryBytes() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return -1;
    return static_cast<double>(info.freeram) * static_cast<double>(info.mem_unit);
}

std::vector<std::string> processNames() {
    std::vector<std::string> names;
    DIR* d = opendir("/proc");
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        const char* n = e->d_name;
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
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    pid_t pid;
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
    for (int waited = 0;; waited += 20) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0 && errno != EINTR) return -1;  // reaped elsewhere: unknown
        if (waited >= timeoutMs) return kStillRunning;
        usleep(20 * 1000);
    }
}

FileInstanceLock::FileInstanceLock(const std::string& name) {
    std::string dir = runtimeDir();
    if (dir.empty()) return;  // no private folder: behave as the only instance
    path_ = dir + "/" + name + ".lock";
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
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
std::string X11SystemInfo::commonDataDir() { return "/var/lib"; }
std::string X11SystemInfo::commonConfigDir() { return "/etc/xdg"; }

std::string X11SystemInfo::displayName() {
    const char* d = std::getenv("DISPLAY");
    return d ? d : "";
}

OsVersion X11SystemInfo::osVersion() { return sys::osVersion(); }
std::string X11SystemInfo::osDescription() { return sys::osDescription(); }
double X11SystemInfo::freeMemoryBytes() { return sys::freeMemoryBytes(); }
bool X11SystemInfo::readSystemValue(const std::string&, std::string&) { return false; }
bool X11SystemInfo::writeSystemValue(const std::string&, const std::string&) { return false; }

}  // namespace x11

}  // namespace platform
}  // namespace klavo
