// Typing into a real X application: a fixed text of 2000 mixed characters
// (ASCII letters, digits and punctuation, accented letters, and characters
// that the US keymap has no key for) typed into a window that writes what it
// receives to a file (tests/e2e/key_sink), checked character by character.
//
//   bench_x11_type_text --write-text FILE     the text, UTF-8, for other tools
//   bench_x11_type_text --klavo SINKFILE      KeystrokeOutput on the X11 backend
//   bench_x11_type_text --xdotool SINKFILE    `xdotool type --delay 0` with the text
//
// options: --no-observer (klavo: without the keyboard observer that the
// program runs, so sendKey() does not wait for its report), --quiet-ms Q
// (the sink has stopped when its file has not grown for Q ms; 1500),
// --report FILE (every difference, one a line).
//
// Prints the time to send, the time until the last character arrived,
// characters per second, and the wrong, missing and extra characters of the
// received text against the expected one (an alignment of least edits).
// Needs a display whose focused window is the sink.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/input/keystroke_output.h"
#include "core/keyboard/modifier_state.h"
#include "platform/platform.h"
#include "platform/x11/x11_platform.h"

extern char** environ;

namespace {

double monotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

void sleepMs(int ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

// The benchmark text: pieces of ordinary text with accented letters and
// symbols, repeated up to 2000 characters.  On the US keymap é ü ñ ï à ç ß
// € ✓ ω π have no key (eleven different characters).
std::u32string benchText() {
    const char32_t* pieces[] = {
        U"The quick brown fox jumps over the lazy dog. ",
        U"Caf\u00E9 ",
        U"\u00FCber ",
        U"Espa\u00F1a ",
        U"12,50 \u20AC ",
        U"done \u2713 ",
        U"\u03C9 = 2\u03C0f; ",
        U"R\u00E9sum\u00E9: ",
        U"na\u00EFve ",
        U"\u00E0 la ",
        U"gar\u00E7on ",
        U"(x+y)*[z-1]/{2} ",
        U"a@b.org #42! ",
        U"50% & \"quotes\" 'q' ",
        U"_~`^|\\<>? ",
        U"Stra\u00DFe ",
        U"M\u00FCnchen 0987654321 ",
        U"fa\u00E7ade ",
        U"SHOUT: NOW! ",
    };
    std::u32string text;
    const size_t count = sizeof pieces / sizeof pieces[0];
    for (size_t i = 0; text.size() < 2000; i = (i + 1) % count) text += pieces[i];
    text.resize(2000);
    return text;
}

std::string utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Invalid sequences come out as U+FFFD, one per byte.
std::u32string fromUtf8(const std::string& s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = s[i];
        const int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = n <= 0 ? b : b & (0x3F >> n);
        bool ok = n >= 0 && i + n < s.size();
        for (int k = 1; ok && k <= n; ++k) {
            const unsigned char cont = s[i + k];
            if ((cont & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cont & 0x3F);
        }
        if (!ok) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += c;
        i += n + 1;
    }
    return out;
}

std::u16string utf16(const std::u32string& s) {
    std::u16string out;
    for (char32_t c : s) {
        if (c > 0xFFFF) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string readFile(const std::string& path) {
    std::string out;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

long fileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// Watches the sink's file from a thread of its own: when it last grew.
class GrowthWatch {
public:
    explicit GrowthWatch(std::string path) : path_(std::move(path)) {
        size_ = fileSize(path_);
        last_ = monotonicMs();
        thread_ = std::thread([this] {
            while (!stop_) {
                const long s = fileSize(path_);
                if (s != size_) {
                    size_ = s;
                    last_ = monotonicMs();
                }
                sleepMs(1);
            }
        });
    }
    ~GrowthWatch() { finish(); }
    void finish() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    double lastGrowthMs() const { return last_; }

private:
    std::string path_;
    std::atomic<bool> stop_{false};
    std::atomic<long> size_{0};
    std::atomic<double> last_{0};
    std::thread thread_;
};

enum class Edit { Same, Wrong, Missing, Extra };

struct Difference {
    Edit edit;
    size_t expectedPos;  // index in the expected text (where it would be for Extra)
    char32_t expected;
    char32_t got;
};

// Least-edit alignment of got against want (Levenshtein with a trace back).
std::vector<Difference> align(const std::u32string& want, const std::u32string& got) {
    const size_t n = want.size(), m = got.size();
    std::vector<unsigned short> cost((n + 1) * (m + 1));
    auto at = [&](size_t i, size_t j) -> unsigned short& { return cost[i * (m + 1) + j]; };
    for (size_t i = 0; i <= n; ++i) at(i, 0) = static_cast<unsigned short>(std::min<size_t>(i, 65535));
    for (size_t j = 0; j <= m; ++j) at(0, j) = static_cast<unsigned short>(std::min<size_t>(j, 65535));
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 1; j <= m; ++j) {
            unsigned best = at(i - 1, j - 1) + (want[i - 1] == got[j - 1] ? 0 : 1);
            best = std::min<unsigned>(best, at(i - 1, j) + 1u);
            best = std::min<unsigned>(best, at(i, j - 1) + 1u);
            at(i, j) = static_cast<unsigned short>(std::min(best, 65535u));
        }
    std::vector<Difference> diffs;
    size_t i = n, j = m;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && at(i, j) == at(i - 1, j - 1) + (want[i - 1] == got[j - 1] ? 0 : 1)) {
            if (want[i - 1] != got[j - 1]) diffs.push_back({Edit::Wrong, i - 1, want[i - 1], got[j - 1]});
            --i;
            --j;
        } else if (i > 0 && at(i, j) == at(i - 1, j) + 1) {
            diffs.push_back({Edit::Missing, i - 1, want[i - 1], 0});
            --i;
        } else {
            diffs.push_back({Edit::Extra, i, 0, got[j - 1]});
            --j;
        }
    }
    std::reverse(diffs.begin(), diffs.end());
    return diffs;
}

const char* classOf(char32_t c) {
    if (c < 0x80) return "ASCII";
    if (c < 0x250) return "accented";
    return "other";
}

std::string show(char32_t c) {
    if (!c) return "-";
    if (c < 0x20) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
        return buf;
    }
    return "'" + utf8(std::u32string(1, c)) + "'";
}

struct Options {
    std::string mode, file, report;
    bool observer = true;
    int quietMs = 1500;
};

// Waits until the sink has stopped growing, then compares and prints.
int finishRun(const char* label, const Options& o, const std::u32string& want, double start, double sent,
              GrowthWatch& watch, const std::string& extra) {
    for (;;) {
        const double now = monotonicMs();
        if (now - sent >= o.quietMs && now - watch.lastGrowthMs() >= o.quietMs) break;
        if (now - sent > 120000) break;
        sleepMs(20);
    }
    watch.finish();
    const double arrived = std::max(watch.lastGrowthMs(), start) - start;
    const std::u32string got = fromUtf8(readFile(o.file));
    const std::vector<Difference> diffs = align(want, got);

    size_t wrong = 0, missing = 0, added = 0;
    struct PerClass {
        const char* name;
        size_t total = 0, errors = 0;
    } classes[] = {{"ASCII"}, {"accented"}, {"other"}};
    auto classIndex = [](char32_t c) {
        const char* k = classOf(c);
        return std::strcmp(k, "ASCII") == 0 ? 0 : std::strcmp(k, "accented") == 0 ? 1 : 2;
    };
    for (char32_t c : want) ++classes[classIndex(c)].total;
    for (const Difference& d : diffs) {
        if (d.edit == Edit::Wrong) ++wrong;
        if (d.edit == Edit::Missing) ++missing;
        if (d.edit == Edit::Extra) ++added;
        if (d.edit != Edit::Extra) ++classes[classIndex(d.expected)].errors;
    }

    const double sendMs = sent - start;
    std::printf("%s: %zu characters\n", label, want.size());
    std::printf("  sent in %.1f ms (%.0f characters/s)%s\n", sendMs, want.size() / (sendMs / 1000.0),
                extra.c_str());
    std::printf("  last character arrived after %.1f ms (%.0f characters/s end to end)\n", arrived,
                arrived > 0 ? want.size() / (arrived / 1000.0) : 0.0);
    std::printf("  received %zu characters: %zu wrong, %zu missing, %zu extra (%zu edits)%s\n", got.size(),
                wrong, missing, added, diffs.size(), diffs.empty() ? ", every character correct" : "");
    if (!diffs.empty()) {
        std::printf("  errors by expected character:");
        for (const PerClass& c : classes) std::printf(" %s %zu/%zu", c.name, c.errors, c.total);
        std::printf("\n");
        const size_t shown = std::min<size_t>(diffs.size(), 8);
        for (size_t k = 0; k < shown; ++k) {
            const Difference& d = diffs[k];
            std::printf("    at %zu: %s expected %s, got %s\n", d.expectedPos,
                        d.edit == Edit::Wrong     ? "wrong"
                        : d.edit == Edit::Missing ? "missing"
                                                  : "extra",
                        show(d.expected).c_str(), show(d.got).c_str());
        }
        if (diffs.size() > shown) std::printf("    ... %zu more\n", diffs.size() - shown);
    }
    if (!o.report.empty()) {
        if (std::FILE* f = std::fopen(o.report.c_str(), "w")) {
            for (const Difference& d : diffs)
                std::fprintf(f, "%zu %s %s %s\n", d.expectedPos,
                             d.edit == Edit::Wrong     ? "wrong"
                             : d.edit == Edit::Missing ? "missing"
                                                       : "extra",
                             show(d.expected).c_str(), show(d.got).c_str());
            std::fclose(f);
        }
    }
    return 0;
}

bool isModifierVk(int vk) {
    switch (vk) {
    case 0x10:
    case 0x11:
    case 0x12:
    case 0x14:
    case 0x5B:
    case 0x5C:
    case 0xA0:
    case 0xA1:
    case 0xA2:
    case 0xA3:
    case 0xA4:
    case 0xA5: return true;
    default: return false;
    }
}

int runKlavo(const Options& o, const std::u32string& want) {
    klavo::platform::install(klavo::platform::createX11Platform());
    klavo::platform::Platform& p = klavo::platform::get();
    if (p.system().displayName().empty() || p.keymap().charToKey(u'a') < 0) {
        std::fprintf(stderr, "bench_x11_type_text: no usable X display\n");
        return 1;
    }
    ModifierState mods;
    KeystrokeOutput out(mods, &p);
    out.settings().altCodeFallback = false;
    out.rebuildDeadKeys();
    if (o.observer) {
        // As the program does: the modifiers follow the keys the observer sees.
        p.input().keyboardObserver().start([&out](const klavo::platform::ObservedKey& key) {
            if (isModifierVk(key.vk)) out.syncModifiers();
        });
    }
    const std::u16string text = utf16(want);
    GrowthWatch watch(o.file);
    const double start = monotonicMs();
    const bool all = out.typeText(text);
    const double sent = monotonicMs();
    if (o.observer) p.input().keyboardObserver().stop();
    std::string extra = o.observer ? ", keyboard observer running" : ", no keyboard observer";
    if (!all) extra += "; typeText reported characters it could not type";
    return finishRun("KeystrokeOutput::typeText (X11 backend, XTest)", o, want, start, sent, watch, extra);
}

int runXdotool(const Options& o, const std::u32string& want) {
    const std::string text = utf8(want);
    std::vector<char*> args;
    std::string a0 = "xdotool", a1 = "type", a2 = "--delay", a3 = "0", a4 = "--";
    for (std::string* s : {&a0, &a1, &a2, &a3, &a4}) args.push_back(&(*s)[0]);
    std::string t = text;
    args.push_back(&t[0]);
    args.push_back(nullptr);
    GrowthWatch watch(o.file);
    const double start = monotonicMs();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "bench_x11_type_text: cannot start xdotool\n");
        return 1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double sent = monotonicMs();
    std::string extra =
        ", xdotool exited with " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return finishRun("xdotool type --delay 0", o, want, start, sent, watch, extra);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if ((a == "--write-text" || a == "--klavo" || a == "--xdotool") && hasValue) {
            o.mode = a;
            o.file = argv[++i];
        } else if (a == "--report" && hasValue) {
            o.report = argv[++i];
        } else if (a == "--quiet-ms" && hasValue) {
            o.quietMs = std::max(100, std::atoi(argv[++i]));
        } else if (a == "--no-observer") {
            o.observer = false;
        } else {
            o.mode.clear();
            break;
        }
    }
    if (o.mode.empty()) {
        std::fprintf(stderr,
                     "usage: bench_x11_type_text (--write-text FILE | --klavo SINKFILE | "
                     "--xdotool SINKFILE) [--no-observer] [--quiet-ms Q] [--report FILE]\n");
        return 2;
    }
    const std::u32string want = benchText();
    if (o.mode == "--write-text") {
        std::FILE* f = std::fopen(o.file.c_str(), "wb");
        if (!f) return 1;
        const std::string s = utf8(want);
        std::fwrite(s.data(), 1, s.size(), f);
        return std::fclose(f) == 0 ? 0 : 1;
    }
    return o.mode == "--klavo" ? runKlavo(o, want) : runXdotool(o, want);
}
