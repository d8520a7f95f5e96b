// The one interface through which Klavo talks to the operating system.
//
// The keyboard model, prediction, configuration and the access-mode state
// machines never include X11, GTK or Windows headers; they call these
// operations instead.  `x11/` holds the real Linux implementation and
// `fake/` a recording implementation for unit tests.
//
// An operation that a backend cannot perform (yet) reports failure through
// its return value (false, -1, empty); it never pretends to have worked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace klavo {
namespace platform {

// Opaque handle of a native top-level window (on GTK the GtkWidget* of the
// frame, as returned by wxWindow::GetHandle()).
using NativeWindow = void*;
// Identifier of a foreign top-level window (an X11 Window id).
using WindowId = std::uint64_t;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

// Flags of sendKey().
enum KeyFlags : unsigned {
    KEY_EXTENDED = 0x1,  // extended key (E0 prefix on PC keyboards)
    KEY_SCANCODE = 0x8,  // the scan code is authoritative (game mode)
};

// Result of charToKey(): the combined form of a character look-up: low byte
// virtual-key code, high byte 0x1 Shift, 0x2 Ctrl, 0x4 Alt (0x6 = AltGr).
// -1 when the current layout has no key for the character.
//
// Virtual-key codes of the character keys follow the current layout: a key
// whose unshifted character is a Latin letter has that letter's code
// (0x41..0x5A), the digit row has 0x30..0x39, and the other keys of the main
// block have the code of the key at the same place on a US keyboard
// (VK_OEM_1 0xBA, VK_OEM_PLUS 0xBB, ... VK_OEM_102 0xE2).  So on a German
// layout the key with scan code 0x15 is 0x5A ("z") and "-" is 0xBF.
using KeyScan = int;

// Keyboard state handed to keyToText(): down/toggle bits per virtual key,
// with the meaning of the Windows key-state array (0x80 down, 0x01 toggled).
struct KeyState {
    std::uint8_t keys[256] = {};
};

// Result of keyToText().  The translation keeps a pending dead key between
// calls, as a keyboard driver does:
//   - a dead key with nothing pending becomes pending; text is its spacing
//     form ("^", "\u00B4", "`") and dead is true;
//   - the next key that produces characters is combined with the pending dead
//     key: text is the composed character when the pair composes (dead
//     acute + "e" = "\u00E9", dead acute twice = "\u00B4"), otherwise the
//     dead key's spacing form followed by the key's own text; nothing is
//     pending afterwards;
//   - keys that produce nothing (modifiers, function keys) leave a pending
//     dead key alone.
// clearDeadKeyState() drops a pending dead key.
struct KeyText {
    std::u16string text;  // characters produced (empty when none)
    bool dead = false;    // the key is a dead key in this state
};

// Keyboard repeat settings of the desktop.
struct RepeatSettings {
    int delayMs = 500;    // before the first repeat
    int intervalMs = 33;  // between repeats
};

// The feature level of the system in the program's numbering (5.0 the oldest
// it runs on, 6 and above the newer desktops); not a kernel version.
struct OsVersion {
    int major = 0;
    int minor = 0;
};

// Observed key event from the global keyboard observer.  Keys of the
// keyboard carry the left/right distinguishing code of their key (0xA0 for
// the left Shift); our own events carry the code given to sendKey().
struct ObservedKey {
    int vk = 0;             // virtual-key code (0..255)
    int scan = 0;           // scan code
    bool up = false;        // key released
    bool injected = false;  // produced by our own sendKey()
};

// Global keyboard observer (the low-level keyboard hook).  The callback runs
// on the GUI thread.  Keys registered with setSwallowedKeys() never reach
// other applications while the observer runs; their events are still
// reported.  Events caused by our own sendKey() are reported (injected set)
// before sendKey() returns, as far as the system delivers them in time.
class KeyboardObserver {
public:
    using Callback = std::function<void(const ObservedKey&)>;
    virtual ~KeyboardObserver() = default;
    virtual bool start(Callback cb) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
    // Virtual-key codes to take away from other applications, whatever the
    // modifiers; our own sendKey() of such a key still reaches the
    // application.  false when a key could not be taken (another program
    // holds it, or the layout has no such key).
    virtual bool setSwallowedKeys(const std::vector<int>& vks) = 0;
    // Down state as last seen by the observer (0..255; others false).
    virtual bool isKeyDown(int vk) const = 0;
};

// Single-instance lock: held for the lifetime of the object.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    // true when another process holds a lock of the same name.
    virtual bool anotherRunning() const = 0;
};

// Local command service: a listening endpoint that only processes of this
// user can reach (on Linux a Unix-domain socket, mode 0600, in the user's
// private runtime folder).  Clients write lines of UTF-8 text; the server
// answers with lines.  A connection whose peer runs as another user is
// closed at once, as is one beyond kMaxConnections: it is reported as
// Refused and nothing it sent is read.
struct LocalServerEvent {
    enum Type {
        Opened,   // a client of this user connected
        Line,     // text holds one line the client sent, without its end
        Closed,   // the client closed its end (or broke the limits below)
        Refused,  // a client was turned away (connection -1)
    };
    Type type = Opened;
    int connection = -1;  // unique for the life of the server
    std::string text;
};

class LocalServer {
public:
    using Handler = std::function<void(const LocalServerEvent&)>;
    // Lines longer than this close the connection; so does a client that
    // connects while this many are open.
    static constexpr size_t kMaxLine = 64 * 1024;
    static constexpr int kMaxConnections = 16;

    // Closes every connection and removes the endpoint.
    virtual ~LocalServer() = default;
    // Sends text and a line end to a client; false when the connection is
    // gone or does not take it now.
    virtual bool send(int connection, const std::string& line) = 0;
    // Ends a connection; no Closed event follows.
    virtual void close(int connection) = 0;
    // Where clients connect (the socket's path).
    virtual std::string address() const = 0;
    // Accepts and reads what is waiting, without blocking, and hands it to
    // the handler on the calling thread.  The real backend does this by
    // itself from the GUI main loop; call it where no main loop runs.
    virtual void pump() = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // ---- identity, paths, processes -------------------------------------
    virtual std::string userName() = 0;     // login name
    virtual std::string programPath() = 0;  // absolute path of the executable
    virtual std::string userDataDir(
        const std::string& appName) = 0;        // per-user data folder, no trailing separator
    virtual std::string commonDataDir() = 0;    // machine-wide application data folder
    virtual std::string commonConfigDir() = 0;  // machine-wide configuration folder (older shared location)
    virtual std::string displayName() = 0;      // e.g. ":0"; empty without a display
    virtual OsVersion osVersion() = 0;
    virtual std::string osDescription() = 0;
    // Free physical memory in bytes; negative when unknown.
    virtual double freeMemoryBytes() { return -1; }
    virtual std::vector<std::string> processNames() = 0;
    // Starts a program with the given arguments (no shell); false on failure.
    virtual bool startProcess(const std::string& path, const std::vector<std::string>& args) = 0;
    virtual std::unique_ptr<InstanceLock> createInstanceLock(const std::string& name) = 0;

    // ---- shell --------------------------------------------------------
    virtual bool openUrl(const std::string& url) = 0;
    virtual bool openFolder(const std::string& path) = 0;
    virtual bool sendMail(const std::string& to, const std::string& subject, const std::string& body,
                          const std::vector<std::string>& attachments) = 0;
    // Plays a WAV file or in-memory WAV data asynchronously.
    virtual bool playSoundFile(const std::string& path) = 0;
    virtual bool playSoundData(const std::vector<std::uint8_t>& wav) = 0;
    // Checks a downloaded file against its detached signature.
    virtual bool verifySignature(const std::string& file, const std::string& signatureFile) = 0;

    // ---- registry-like system values ------------------------------------
    virtual bool readSystemValue(const std::string& key, std::string& value) = 0;
    virtual bool writeSystemValue(const std::string& key, const std::string& value) = 0;

    // ---- keyboard output ------------------------------------------------
    // One key event.  The key is taken from vk; scan (set-1 code, with
    // KEY_EXTENDED for E0 keys) picks the left or right variant of the generic
    // Shift/Ctrl/Alt codes and is used alone when vk is 0 or unknown.  Keys
    // held down by sendKey() are released when the backend is destroyed.
    virtual bool sendKey(int vk, int scan, bool up, unsigned flags) = 0;
    // VkKeyScanW: the key and modifiers that type ch in the current layout.
    virtual KeyScan charToKey(char16_t ch) = 0;
    // ToUnicode: characters the key produces in the given state (Shift,
    // Ctrl, Alt down bits; Caps Lock and Num Lock toggle bits; Ctrl+Alt means
    // AltGr).  vk selects the key; scan is used when vk is 0.  See KeyText.
    virtual KeyText keyToText(int vk, int scan, const KeyState& state) = 0;
    // MapVirtualKeyW: scan code (0xE0 in the high byte for extended keys) to
    // the left/right distinguishing virtual-key code; 0 when unknown.
    virtual int scanToVk(int scan) = 0;
    // MapVirtualKeyW: virtual-key code to its scan code without the E0 prefix
    // (the extended flag is the caller's); 0 when unknown.
    virtual int vkToScan(int vk) = 0;
    // Whether the key produces a dead key with shiftState (charToKey's high
    // byte: 1 Shift, 2 Ctrl, 4 Alt, 6 AltGr).
    virtual bool isDeadKey(int vk, int shiftState) = 0;
    // Whether holding the right Alt key selects the AltGr characters in the
    // current keymap.  Where it does not (a US keymap on X11), right Alt is a
    // plain Alt, and holding it would turn the next pointer click into an
    // Alt+click, which window managers take for themselves.
    virtual bool rightAltIsAltGr() { return true; }
    // Drops a dead key left pending by keyToText().
    virtual void clearDeadKeyState() {}
    // Types a character that no key of the layout produces.
    virtual bool typeUnmappedChar(char32_t ch) = 0;
    // Down state of a key as the system sees it right now.
    virtual bool asyncKeyDown(int vk) = 0;
    // Toggle state (Caps Lock, Num Lock) as the system reports it.
    virtual bool keyToggled(int vk) = 0;
    virtual RepeatSettings repeatSettings() = 0;
    virtual void sleepMs(int ms) = 0;

    // ---- keyboard layout of the foreground application -----------------
    // Identifier of the active layout: the low word is the Windows language
    // identifier of its language where known (0x0407 for "de"), the high word
    // the same for the plain layout and another value for a variant (so "de"
    // is 0x04070407).  0 when unknown.  On X11 the layout is the keyboard
    // group, which is the same for every application.
    virtual std::uint32_t currentLayoutId() = 0;
    virtual std::string currentLayoutName() = 0;  // e.g. "de", "us"
    // Called (on the GUI thread) when the foreground layout changes.
    virtual void setLayoutChangeHandler(std::function<void()> handler) = 0;

    // ---- input observation ----------------------------------------------
    virtual KeyboardObserver& keyboardObserver() = 0;
    virtual bool setPointerFilter(bool on) = 0;
    virtual bool pointerFilterOn() = 0;

    // ---- windows ------------------------------------------------------
    virtual bool setNoActivate(NativeWindow w, bool on) = 0;
    virtual bool setAlpha(NativeWindow w, int alpha) = 0;  // 0..255
    virtual bool setTopmost(NativeWindow w, bool on) = 0;
    // Asks the window system to put a top-level window's outer top-left
    // corner at (x, y) in screen pixels, whatever position the toolkit
    // believes the window has.  false where that cannot be asked.
    virtual bool moveWindow(NativeWindow w, int x, int y) { return false; }
    virtual Rect workArea() = 0;
    virtual std::vector<Rect> displays() = 0;
    virtual Rect primaryScreen() = 0;
    virtual int screenDpi() = 0;
    virtual WindowId foregroundWindow() = 0;
    virtual bool activate(WindowId w) = 0;
    virtual WindowId findWindowByTitle(const std::string& title) = 0;
    // Hands a text to the top-level window with that title.  true when the
    // window took it.
    virtual bool sendCopyCommand(const std::string& title, const std::string& text) = 0;
    // Receiving side of sendCopyCommand(): texts sent to the top-level window
    // of w are handed to handler on the GUI thread (only texts whose sender
    // runs as the same user).  An empty handler stops it.
    using CopyCommandHandler = std::function<void(const std::string&)>;
    virtual bool setCopyCommandHandler(NativeWindow w, CopyCommandHandler handler) { return false; }

    // Opens the local command service under a name (letters, digits and
    // "_-.:" only; the caller puts the display in it, so that each display
    // of a user has its own).  Where the private folder or an endpoint of
    // that name cannot be made safe (a folder that is not ours or that
    // others may enter, a file of that name that is not our socket) it
    // returns null and touches nothing.  The handler runs on the GUI thread.
    virtual std::unique_ptr<LocalServer> createLocalServer(const std::string& name,
                                                           LocalServer::Handler handler) {
        return nullptr;
    }
    // Why createLocalServer() cannot make a service here, as one English
    // sentence naming the folder (for the log and messages); empty when
    // nothing stands in the way.
    virtual std::string localServiceProblem() { return std::string(); }

    // ---- life cycle ---------------------------------------------------------
    // Delivers pending observer, layout-change and copy-command events now.
    // The real backend delivers them by itself from the GUI main loop; call
    // this where no main loop runs.
    virtual void pumpEvents() {}
    // Makes sure that keys held down by sendKey() are released even when the
    // process ends through a signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT) or a
    // crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT).  Call once at start-up,
    // after any crash reporter has installed its handlers (they are chained).
    virtual bool installEmergencyRelease() { return false; }
    // Releases the keys that injected input still holds down in the system,
    // left there by an earlier run that could not release them (killed, or
    // its connection lost); keys held on a physical keyboard stay.  Returns
    // how many were released, -1 when the system cannot tell.  Call once at
    // start-up, before this run presses anything.
    virtual int releaseStrayKeys() { return -1; }
    // Starts a watcher that outlives this process and releases the keys it
    // holds down when it ends in any way, SIGKILL included.  Call once.
    virtual bool startKeyGuard() { return false; }
};

// The process-wide backend.  Tests install the fake; the program the real one.
Platform& get();
void install(std::unique_ptr<Platform> p);
bool installed();

}  // namespace platform
}  // namespace klavo
