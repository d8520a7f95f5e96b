// The remote command parser: the input is a screen (the first 9 bytes) and
// then commands, one a line.  Every call that reaches the keyboard must
// respect the command's rules: a placement stays inside the screen with at
// least one row, a dictionary code is two lower-case letters, a click delay
// is one of the steps, and a command that arrives while one runs is dropped.
#include <algorithm>

#include "core/config/global_settings.h"
#include "core/services/remote_commands.h"
#include "fuzz_support.h"

namespace {

class RecordingTarget : public CommandTarget {
public:
    bool keyboard = true;
    int sx = 0, sy = 0, sw = 1024, sh = 768;
    wxString nested;  // a command that arrives while "hide" runs
    int calls = 0;

    void hideKeyboard() override {
        ++calls;
        fuzz::check(commandRunning(), "a command runs without the running flag");
        if (!nested.empty())
            fuzz::check(!processCommand(*this, nested), "a command ran inside another one:", nested);
    }
    void showKeyboard() override { ++calls; }
    void showSettings() override { ++calls; }
    void resetWord(bool) override { ++calls; }
    void endWord(bool) override { ++calls; }
    void backspaceInWord() override { ++calls; }
    void closeKeyboard() override { ++calls; }
    bool keyboardExists() const override { return keyboard; }
    void screenRect(int& x, int& y, int& w, int& h) const override {
        x = sx;
        y = sy;
        w = sw;
        h = sh;
    }
    void setKeyboardGeometry(int x, int y, int w, int h) override {
        ++calls;
        fuzz::check(keyboard, "placed without a keyboard");
        fuzz::check(x == sx && w == sw, "the placement is not as wide as the screen");
        fuzz::check(h >= 1 && y >= sy && y + h == sy + sh, "the placement leaves the screen");
    }
    void setDictionaryLanguage(const wxString& code) override {
        ++calls;
        fuzz::check(keyboard, "a language without a keyboard");
        fuzz::check(isLanguageCode(code), "not a language code:", code);
    }
    void setClickDelay(int ms) override {
        ++calls;
        fuzz::check(keyboard, "a click delay without a keyboard");
        const auto& steps = clickDelayList();
        fuzz::check(std::find(steps.begin(), steps.end(), long(ms)) != steps.end(), "not a click-delay step");
    }
};

int signed16(const std::uint8_t* p) { return int(std::int16_t(std::uint16_t(p[0] | (p[1] << 8)))); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RecordingTarget target;
    if (size >= 9) {
        target.keyboard = (data[0] & 1) != 0;
        target.sx = signed16(data + 1);
        target.sy = signed16(data + 3);
        target.sw = signed16(data + 5);
        target.sh = signed16(data + 7);
        data += 9;
        size -= 9;
    }
    const std::vector<std::string> lines = fuzz::inputLines(data, size);
    for (size_t i = 0; i < lines.size(); ++i) {
        const wxString command = wxString::FromUTF8(lines[i].data(), lines[i].size());
        target.nested = i + 1 < lines.size() ? wxString::FromUTF8(lines[i + 1]) : wxString("show");
        commandNumber(command);
        isLanguageCode(command);
        const int before = target.calls;
        const bool ran = processCommand(target, command);
        fuzz::check(!commandRunning(), "the running flag stayed set");
        fuzz::check(ran || target.calls == before, "an ignored command reached the keyboard:", command);
        // (a placement on a screen without pixels runs and changes nothing)
        fuzz::check(!ran || target.calls > before || target.sw <= 0 || target.sh <= 0,
                    "a command ran without reaching the keyboard:", command);
    }
    for (long n : {-1L, 0L, 1L, 99L, 100L, 2999L, 3000L, 3001L}) clickDelayStepFor(n);
    return 0;
}
