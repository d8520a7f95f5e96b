/*
 * Dispatches remote command texts to a CommandTarget: processCommand checks the reentrancy flag,
 * then tries the exact plain commands and, failing those, the prefixed ones with an argument.
 * Prefixed arguments pass through commandNumber, clickDelayStepFor and isLanguageCode before
 * reaching the target. One process-wide flag, set for the whole run through a scoped guard, drops
 * any command that arrives while another is still running.
 */
#include "core/services/remote_commands.h"

#include <climits>

#include "core/app/debug_log.h"
#include "core/config/global_settings.h"

namespace {

// Set while a command runs; one flag for the whole process.
bool g_commandRunning = false;

// Sets the flag for its lifetime, so it is cleared even when a target call throws.
class RunningFlag {
public:
    RunningFlag() { g_commandRunning = true; }
    ~RunningFlag() { g_commandRunning = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
};

bool runPlain(CommandTarget& target, const wxString& command) {
    if (command == "hide") {
        target.hideKeyboard();
    } else if (command == "show") {
        target.showKeyboard();
        // Showing also forgets the word in progress, with no capital for the next word.
        target.resetWord(false);
    } else if (command == "showsettings") {
        target.showSettings();
    } else if (command == "wp_reset") {
        target.resetWord(false);
    } else if (command == "wp_wordend") {
        target.endWord(true);
    } else if (command == "backspace") {
        target.backspaceInWord();
    } else if (command == "quit") {
        target.closeKeyboard();
    } else {
        return false;
    }
    return true;
}

// "y=n": the area from the left screen edge at height n, as wide as the
// screen and as high as the rest of it.  A height outside the screen is
// brought inside, so that the keyboard keeps at least one row of pixels.
void placeBelow(CommandTarget& target, long n) {
    int x = 0, y = 0, width = 0, height = 0;
    target.screenRect(x, y, width, height);
    if (width <= 0 || height <= 0) return;
    if (n < 0) n = 0;
    // Example with a 1920x1080 screen at 0,0: n=800 gives (0, 800, 1920, 280), n=5000 is clamped
    // to 1079 for height 1, and n=-5 is raised to 0 for the whole screen.
    if (n > height - 1) n = height - 1;
    const int top = static_cast<int>(n);
    target.setKeyboardGeometry(x, y + top, width, height - top);
}

bool runPrefixed(CommandTarget& target, const wxString& command) {
    wxString argument;
    if (command.StartsWith("y=", &argument)) {
        if (!target.keyboardExists()) return false;
        // An unreadable argument counts as 0, so the keyboard then fills the screen from its top
        // edge.
        placeBelow(target, commandNumber(argument));
        return true;
    }
    if (command.StartsWith("wpl=", &argument)) {
        if (!target.keyboardExists() || !isLanguageCode(argument)) return false;
        target.setDictionaryLanguage(argument);
        return true;
    }
    if (command.StartsWith("cd=", &argument)) {
        if (!target.keyboardExists()) return false;
        const int step = clickDelayStepFor(commandNumber(argument));
        // A delay beyond the largest step is ignored, and the command reports false.
        if (step < 0) return false;
        target.setClickDelay(step);
        return true;
    }
    return false;
}

}  // namespace

bool commandRunning() { return g_commandRunning; }

long commandNumber(const wxString& argument) {
    const size_t n = argument.length();
    size_t i = 0;
    bool negative = false;
    // Takes at most one leading sign; a lone "-" or "+" reaches the i == n check and gives 0.
    if (i < n && (argument[i] == '-' || argument[i] == '+')) negative = argument[i++] == '-';
    if (i == n) return 0;
    long value = 0;
    for (; i < n; ++i) {
        const wxUniChar c = argument[i];
        if (c < '0' || c > '9') return 0;
        const int digit = static_cast<int>(c.GetValue() - '0');
        // Checks before multiplying, so an input too large for a long yields 0 instead of
        // overflowing; "-12" gives -12 and "1 2" gives 0.
        if (value > (LONG_MAX - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

int clickDelayStepFor(long n) {
    // Walks clickDelayList() in its own order and returns the first entry at least n, so the list
    // must ascend to find the nearest step.
    for (long step : clickDelayList())
        if (step >= n) return static_cast<int>(step);
    return -1;
}

bool isLanguageCode(const wxString& code) {
    if (code.length() != 2) return false;
    for (wxUniChar c : code)
        if (c < 'a' || c > 'z') return false;
    return true;
}

bool processCommand(CommandTarget& target, const wxString& command) {
    // Reached when a command spins an event loop that delivers another command; that nested
    // command is dropped, not queued.
    if (g_commandRunning) {
        debugLine("processCommand: dropped while another command runs: " + command);
        return false;
    }
    RunningFlag running;
    debugLine("processCommand: " + command);
    // Plain commands are tried first, so an exact text such as "show" never reaches the prefix
    // checks.
    return runPlain(target, command) || runPrefixed(target, command);
}
