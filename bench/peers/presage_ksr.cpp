// Keystroke savings of Presage, the peer of klavo-ksr, by the same user:
//
//   presage-ksr CONFIG TEST N MAX_WORDS
//
// Before each letter of a word (and before the first) the user looks at the
// N predictions and takes the wanted word as soon as it is shown: one
// keystroke, which types the rest of the word and a space.  Otherwise the
// next letter is typed; a word never shown costs its letters and a space.
// Each line of TEST is a sentence; it ends as if its full stop was typed,
// which is not counted.  Presage reads what was typed through its callback
// and learns from it as it goes (online learning of its configuration).
//
// Built and run by bench/presage-ksr.sh, not by the project's build (which
// makes a program of each source directly in bench/): it needs Debian's
// libpresage-dev.
#include <presage.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class Typed : public PresageCallback {
public:
    std::string text;
    std::string get_past_stream() const override { return text; }
    std::string get_future_stream() const override { return std::string(); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: presage-ksr CONFIG TEST N MAX_WORDS\n");
        return 2;
    }
    const int n = std::atoi(argv[3]);
    const long maxWords = std::atol(argv[4]);
    std::ifstream test(argv[2]);
    if (n <= 0 || maxWords <= 0 || !test) {
        std::fprintf(stderr, "presage-ksr: bad N, MAX_WORDS or TEST\n");
        return 2;
    }
    Typed typed;
    Presage presage(&typed, argv[1]);
    presage.config("Presage.Selector.SUGGESTIONS", argv[3]);

    long keystrokes = 0, chars = 0, words = 0, chosen = 0;
    std::string line;
    while (words < maxWords && std::getline(test, line)) {
        std::istringstream in(line);
        std::string w;
        while (words < maxWords && in >> w) {
            ++words;
            chars += static_cast<long>(w.size()) + 1;
            bool taken = false;
            for (size_t letters = 0;; ++letters) {
                std::vector<std::string> shown = presage.predict();
                if (shown.size() > static_cast<size_t>(n)) shown.resize(static_cast<size_t>(n));
                if (std::find(shown.begin(), shown.end(), w) != shown.end()) {
                    ++keystrokes;
                    ++chosen;
                    typed.text += w.substr(letters) + " ";
                    taken = true;
                    break;
                }
                if (letters == w.size()) break;
                ++keystrokes;
                typed.text += w[letters];
            }
            if (!taken) {
                ++keystrokes;
                typed.text += " ";
            }
        }
        typed.text += ". ";
    }
    std::printf("n=%d words chosen from the predictions: %ld of %ld\n", n, chosen, words);
    std::printf("ksr=%.2f keystrokes=%ld chars=%ld words=%ld\n",
                chars > 0 ? 100.0 * (1.0 - static_cast<double>(keystrokes) / static_cast<double>(chars)) : 0.0,
                keystrokes, chars, words);
    return 0;
}
