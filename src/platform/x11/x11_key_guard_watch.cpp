#include "platform/x11/x11_key_guard_watch.h"

#include <glib-unix.h>
#include <glib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/x11/x11_key_guard.h"

namespace klavo {
namespace platform {
namespace x11 {

namespace {

// A guard that ends this soon after its start counts as one that cannot
// run here; after kQuickEndsAllowed of them in a row no new one is started.
constexpr auto kShortLife = std::chrono::seconds(2);
constexpr int kQuickEndsAllowed = 3;

}  // namespace

// The GLib callbacks of the watch.
struct KeyGuardSources {
    static gboolean readable(gint, GIOCondition, gpointer self) {
        auto* w = static_cast<KeyGuardWatch*>(self);
        if (w->readLines()) return G_SOURCE_CONTINUE;
        // The source goes with this return; guardEnded() must not remove it.
        w->watch_ = 0;
        w->guardEnded();
        return G_SOURCE_REMOVE;
    }
    static gboolean beat(gpointer self) {
        auto* w = static_cast<KeyGuardWatch*>(self);
        w->beat_ = 0;
        // sendHeld() starts the next beat where one is needed.
        w->sendHeld();
        return G_SOURCE_REMOVE;
    }
};

KeyGuardWatch::KeyGuardWatch(ReleasedKeys released) : released_(std::move(released)) {}

KeyGuardWatch::~KeyGuardWatch() { stop(); }

void KeyGuardWatch::stop() {
    if (watch_) g_source_remove(watch_);
    watch_ = 0;
    if (beat_) g_source_remove(beat_);
    beat_ = 0;
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    pid_ = 0;
    input_.clear();
}

bool KeyGuardWatch::start(const std::string& programPath) {
    programPath_ = programPath;
    return restart();
}

bool KeyGuardWatch::restart() {
    stop();
    fd_ = startKeyGuard(programPath_);
    if (fd_ < 0) return false;
    started_ = std::chrono::steady_clock::now();
    watch_ = g_unix_fd_add(fd_, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                           &KeyGuardSources::readable, this);
    // A new guard hears at once what is held already.
    if (!held_.empty()) sendHeld();
    return true;
}

void KeyGuardWatch::heldChanged(const std::vector<int>& keycodes) {
    if (keycodes == held_ && !unsent_) return;
    held_ = keycodes;
    sendHeld();
}

void KeyGuardWatch::sendHeld() {
    unsent_ = false;
    if (fd_ >= 0) {
        const std::string line = keyGuardHeldLine(held_) + "\n";
        size_t done = 0;
        while (done < line.size()) {
            const ssize_t n = send(fd_, line.data() + done, line.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A guard that does not read (stopped itself): the next
                // beat says it again.
                unsent_ = errno == EAGAIN || errno == EWOULDBLOCK;
                break;
            }
            done += static_cast<size_t>(n);
        }
    }
    // The beat runs while keys are held, and never on an idle keyboard.
    const bool beat = fd_ >= 0 && (!held_.empty() || unsent_);
    if (beat && !beat_)
        beat_ = g_timeout_add(kKeyGuardBeatMs, &KeyGuardSources::beat, this);
    else if (!beat && beat_) {
        g_source_remove(beat_);
        beat_ = 0;
    }
}

void KeyGuardWatch::pump() {
    if (fd_ < 0 || readLines()) return;
    if (watch_) g_source_remove(watch_);
    watch_ = 0;
    guardEnded();
}

bool KeyGuardWatch::readLines() {
    bool ended = false;
    for (;;) {
        char buffer[256];
        const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            input_.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    size_t start = 0, end;
    while ((end = input_.find('\n', start)) != std::string::npos) {
        const std::string line = input_.substr(start, end - start);
        start = end + 1;
        handleLine(line);
        if (fd_ < 0) return true;  // the handler ended the watch
    }
    input_.erase(0, start);
    if (input_.size() > 4096) input_.clear();
    return !ended;
}

void KeyGuardWatch::handleLine(const std::string& line) {
    if (line.compare(0, 6, "ready ") == 0) {
        pid_ = std::strtol(line.c_str() + 6, nullptr, 10);
        return;
    }
    std::vector<int> keycodes;
    if (!parseKeyGuardLine(line, "released", keycodes) || keycodes.empty()) return;
    // Up in the server now: the keyboard forgets them, and the guard hears
    // what is still held (nothing, unless keys went down since).
    for (int kc : keycodes) held_.erase(std::remove(held_.begin(), held_.end(), kc), held_.end());
    if (released_) released_(keycodes);
    sendHeld();
    KeyGuardEvent e;
    e.type = KeyGuardEvent::Released;
    e.keys = static_cast<int>(keycodes.size());
    report(e);
}

void KeyGuardWatch::guardEnded() {
    KeyGuardEvent e;
    e.pid = pid_;
    const bool quick = pid_ == 0 || std::chrono::steady_clock::now() - started_ < kShortLife;
    quickEnds_ = quick ? quickEnds_ + 1 : 0;
    stop();
    if (quickEnds_ < kQuickEndsAllowed && restart()) {
        e.type = KeyGuardEvent::Replaced;
    } else {
        stop();
        e.type = KeyGuardEvent::Lost;
    }
    report(e);
}

void KeyGuardWatch::report(const KeyGuardEvent& e) {
    if (!handler_) return;
    KeyInjection::KeyGuardHandler h = handler_;  // the handler may replace itself
    h(e);
}

}  // namespace x11
}  // namespace platform
}  // namespace klavo
