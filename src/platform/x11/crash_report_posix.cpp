// POSIX crash reporter.  Everything the signal handler touches is prepared
// beforehand in fixed buffers; the handler uses only open/read/write/close,
// backtrace_symbols_fd and the cleanup hook.
#include "platform/crash_report.h"

#include <execinfo.h>
#include <glib-unix.h>
#include <glib.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace klavo {
namespace platform {

namespace {

constexpr int kMaxFiles = 4;
// Paths of this length or longer are refused, so each copy keeps its terminating NUL.
constexpr size_t kPath = 1024;

// These are filled before any crash, so the handler only reads fixed storage.
char g_dir[kPath];
char g_header[2048];
char g_files[kMaxFiles][kPath];
int g_fileCount = 0;
bool g_installed = false;
void (*g_cleanup)() = nullptr;
// A fatal signal that reaches handler() again during a report exits at once with 128 plus its
// number, e.g. 134 for SIGABRT (6).
volatile sig_atomic_t g_inHandler = 0;

// Loops because write() may take only part of the string; an error or a zero-length write drops
// the rest silently.
void put(int fd, const char* s) {
    size_t n = std::strlen(s);
    while (n > 0) {
        ssize_t w = ::write(fd, s, n);
        if (w <= 0) return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

// Decimal without stdio (async-signal-safe).
void putNumber(int fd, long v) {
    // Digits go from the buffer's end backwards: -42 gives '2', '4', then '-'. Negating as
    // unsigned long avoids overflow on the most negative long.
    char buf[24];
    int i = sizeof buf - 1;
    buf[i] = 0;
    bool neg = v < 0;
    unsigned long u = neg ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    do {
        buf[--i] = char('0' + u % 10);
        u /= 10;
    } while (u && i > 1);
    if (neg) buf[--i] = '-';
    put(fd, buf + i);
}

// Writes a report into a new file and returns its descriptor's success.
bool writeReport(int sig, char* pathOut, size_t pathSize) {
    // Joins the directory (as given, with no separator added), the stem, the time and the pid with
    // strncat; sig 0 picks the test stem.
    char path[kPath + 64];
    // "Klavo-crash-<time>-<pid>.txt"
    std::strncpy(path, g_dir, kPath);
    path[kPath - 1] = 0;
    size_t len = std::strlen(path);
    const char* stem = sig ? "Klavo-crash-" : "Klavo-crash-test-";
    std::strncat(path, stem, sizeof path - len - 1);
    char num[24];
    long parts[2] = {static_cast<long>(::time(nullptr)), static_cast<long>(::getpid())};
    for (int p = 0; p < 2; ++p) {
        int i = sizeof num - 1;
        num[i] = 0;
        unsigned long u = static_cast<unsigned long>(parts[p]);
        do {
            num[--i] = char('0' + u % 10);
            u /= 10;
        } while (u && i > 0);
        std::strncat(path, num + i, sizeof path - std::strlen(path) - 1);
        std::strncat(path, p == 0 ? "-" : ".txt", sizeof path - std::strlen(path) - 1);
    }
    // O_EXCL never overwrites, so a second report of one process in the same second fails here;
    // 0600 limits the file to its owner.
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    put(fd, g_header);
    put(fd, "Signal: ");
    putNumber(fd, sig);
    put(fd, "\nBacktrace:\n");
    void* frames[64];
    // backtrace_symbols_fd() writes the symbol lines straight to the file, without the allocation
    // that backtrace_symbols() needs.
    int n = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, n, fd);
    // Attached files are copied as they are at crash time, 4096 bytes at a time; unreadable ones
    // are marked, and a short write stops copying that file.
    for (int f = 0; f < g_fileCount; ++f) {
        put(fd, "\n---- attached: ");
        put(fd, g_files[f]);
        put(fd, " ----\n");
        int in = ::open(g_files[f], O_RDONLY | O_CLOEXEC);
        if (in < 0) {
            put(fd, "(cannot be read)\n");
            continue;
        }
        char buf[4096];
        ssize_t r;
        while ((r = ::read(in, buf, sizeof buf)) > 0)
            if (::write(fd, buf, static_cast<size_t>(r)) != r) break;
        ::close(in);
    }
    ::close(fd);
    if (pathOut && pathSize) {
        std::strncpy(pathOut, path, pathSize - 1);
        pathOut[pathSize - 1] = 0;
    }
    return true;
}

// Runs the cleanup first and writes a report only for fatal signals. It then restores the default
// action and raises the same signal again, so the process ends with that signal's status.
void handler(int sig) {
    if (g_inHandler) _exit(128 + sig);
    g_inHandler = 1;
    if (g_cleanup) g_cleanup();
    if (sig != SIGTERM && sig != SIGINT && sig != SIGHUP) writeReport(sig, nullptr, 0);
    // Die of the same signal, with its default action.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

// The header is formatted here, cut at 2048 bytes, because snprintf cannot be used in the handler.
// Every sigaction() call runs even after one fails, and true needs all five.
bool installCrashReporter(const CrashReportSettings& s) {
    if (s.reportDir.size() >= kPath) return false;
    std::strncpy(g_dir, s.reportDir.c_str(), kPath - 1);
    std::snprintf(g_header, sizeof g_header, "%s\nVersion: %s\nPlease send this report to %s\n",
                  s.subject.c_str(), s.version.c_str(), s.supportAddress.c_str());
    // Warm up backtrace(): its first call may allocate (loading libgcc).
    void* frames[2];
    ::backtrace(frames, 2);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    bool ok = true;
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) ok = ::sigaction(sig, &sa, nullptr) == 0 && ok;
    g_installed = ok;
    return ok;
}

bool addCrashReportFile(const std::string& path) {
    if (g_fileCount >= kMaxFiles || path.size() >= kPath) return false;
    std::strncpy(g_files[g_fileCount], path.c_str(), kPath - 1);
    ++g_fileCount;
    return true;
}

void setCrashCleanup(void (*cleanup)()) { g_cleanup = cleanup; }

// Signal 0 marks a test report; the result is empty when the reporter is not installed or the file
// cannot be made.
std::string writeTestCrashReport() {
    if (!g_installed) return std::string();
    char path[kPath + 64];
    if (!writeReport(0, path, sizeof path)) return std::string();
    return path;
}

}  // namespace platform
}  // namespace klavo

namespace klavo {
namespace platform {

namespace {
volatile sig_atomic_t g_terminate = 0;
// The self-pipe: the handler writes a byte, the main loop watches the other
// end, so no one polls the flag.
int g_wakeRead = -1;
int g_wakeWrite = -1;
unsigned g_wakeWatch = 0;
std::function<void()> g_terminationHandler;

// errno is restored because the interrupted code may read it.
void onTerminate(int) {
    g_terminate = 1;
    if (g_wakeWrite >= 0) {
        const int saved = errno;
        const char byte = 1;
        // A full pipe already wakes the loop.
        const ssize_t written = ::write(g_wakeWrite, &byte, 1);
        (void)written;
        errno = saved;
    }
}

// Drains the pipe so that one wake-up covers several signals. The handler runs from a copy because
// it may replace itself, which would destroy the original mid-call.
gboolean onWake(gint fd, GIOCondition, gpointer) {
    char buf[64];
    while (::read(fd, buf, sizeof buf) > 0) continue;
    if (g_terminate && g_terminationHandler) {
        std::function<void()> h = g_terminationHandler;  // the handler may replace itself
        h();
    }
    return G_SOURCE_CONTINUE;
}
}  // namespace

// If pipe2() fails, the flag still works, but setTerminationHandler() will return false.
bool installTerminationFlag() {
    if (g_wakeRead < 0) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            g_wakeRead = fds[0];
            g_wakeWrite = fds[1];
        }
    }
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    bool ok = true;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ok = ::sigaction(sig, &sa, nullptr) == 0 && ok;
    return ok;
}

bool terminationRequested() { return g_terminate != 0; }

// An empty handler removes the watch; otherwise one watch is added, on GLib's default main
// context.
bool setTerminationHandler(std::function<void()> handler) {
    g_terminationHandler = std::move(handler);
    if (!g_terminationHandler) {
        if (g_wakeWatch) g_source_remove(g_wakeWatch);
        g_wakeWatch = 0;
        return true;
    }
    if (g_wakeRead < 0) return false;
    if (!g_wakeWatch) g_wakeWatch = g_unix_fd_add(g_wakeRead, G_IO_IN, onWake, nullptr);
    // A signal that came before the watch: its byte waits in the pipe.
    return true;
}

}  // namespace platform
}  // namespace klavo
