// Keystroke output speed on the recording platform: typeText of 2000 mixed
// characters (letters in both cases, digits, punctuation, AltGr characters,
// dead-key compositions and characters no key types) on the German fake
// keyboard, and the dead-key table rebuild that runs on every layout change.
// Prints characters per second, events per character and the rebuild time.
//
//   bench_type_text [--iterations N]
//
// No display needed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/input/keystroke_output.h"
#include "platform/fake/fake_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

std::u16string mixedText(size_t length) {
    // Pieces in the proportions of ordinary German text with some extras.
    const char16_t* pieces[] = {
        u"Der ",
        u"schnelle ",
        u"Fuchs ",
        u"springt ",
        u"\u00FCber ",
        u"den ",
        u"faulen ",
        u"Hund. ",
        u"Caf\u00E9 ",
        u"\u00E0 ",
        u"la ",
        u"cr\u00E8me ",
        u"br\u00FBl\u00E9e, ",
        u"Preis: ",
        u"12,50 \u20AC ",
        u"(inkl. ",
        u"MwSt) ",
        u"mail@example.de ",
        u"\u00C4rger ",
        u"\u00DF ",
        u"\u0436\u0443\u043A ",
        u"\u00BD ",
        u"#42! ",
    };
    const size_t count = sizeof pieces / sizeof pieces[0];
    std::u16string text;
    for (size_t i = 0; text.size() < length; i = (i + 1) % count) text += pieces[i];
    text.resize(length);
    return text;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    int iterations = 200;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--iterations") == 0 && i + 1 < argc)
            iterations = std::max(1, std::atoi(argv[++i]));
    }

    klavo::platform::FakePlatform fake;
    fake.setLayout("de");
    ModifierState mods;
    KeystrokeOutput out(mods, &fake);

    const int rebuilds = 20;
    Clock::time_point t0 = Clock::now();
    for (int i = 0; i < rebuilds; ++i) out.rebuildDeadKeys();
    const double rebuildMs = msSince(t0) / rebuilds;

    const std::u16string text = mixedText(2000);
    size_t events = 0, unmapped = 0;
    double best = 1e300, total = 0;
    for (int i = 0; i < iterations; ++i) {
        fake.clearRecords();
        t0 = Clock::now();
        out.typeText(text);
        const double ms = msSince(t0);
        total += ms;
        if (ms < best) best = ms;
        events = fake.sent.size();
        unmapped = fake.unmappedTyped.size();
    }

    std::printf("dead-key table rebuild (de): %.2f ms, %d dead keys\n", rebuildMs, out.deadKeys().count());
    std::printf("typeText of %zu characters: best %.3f ms, mean %.3f ms over %d runs\n", text.size(), best,
                total / iterations, iterations);
    std::printf(
        "  %.0f characters/s (best), %zu key events (%.2f per character), "
        "%zu typed without a key\n",
        text.size() / (best / 1000.0), events, double(events) / text.size(), unmapped);
    return 0;
}
