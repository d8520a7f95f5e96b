// The X11 backend's window operations: finding a window by title, the
// foreground window and its activation (with and without a window manager),
// and the copy-command channel from sender to receiver.
#include <gtest/gtest.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/x11_platform.h"
#include "platform/x11/x11_windows.h"
#include "x11_test_support.h"

using namespace klavo::platform;
namespace xt = klavo::x11test;

namespace {

// hold_ is the test's own connection for setting root-window properties and the input focus; it
// stays open from setup to teardown, and tests without a display are skipped before it is opened.
class X11WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xt::haveDisplay()) GTEST_SKIP() << "needs an X display";
        hold_ = XOpenDisplay(nullptr);
        ASSERT_NE(hold_, nullptr);
    }
    void TearDown() override {
        // The platform is destroyed before hold_ closes, so hold_ is the last of the fixture's
        // connections to go.
        platform_.reset();
        if (hold_) XCloseDisplay(hold_);
    }
    Platform& plat() {
        if (!platform_) platform_ = createX11Platform();
        return *platform_;
    }
    // Sends a copy command from a process of its own (the sender waits for
    // the receiver, which runs here).  Returns the child's pid.
    pid_t sendFromChild(const std::string& title, const std::string& text) {
        // The parent gets the child's pid, or -1 if fork failed, which the callers' ASSERT_GT
        // catches.
        pid_t child = fork();
        if (child == 0) {
            std::unique_ptr<Platform> p = createX11Platform();
            // _exit keeps the child from running the parent's exit handlers and test teardown; its
            // status is 0 when sending succeeded and 1 otherwise.
            _exit(p->windows().sendCopyCommand(title, text) ? 0 : 1);
        }
        return child;
    }
    int childResult(pid_t child) {
        int status = 0;
        // -1 marks a failed wait or a child that did not exit normally, keeping it apart from the
        // child's own 0 and 1.
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    Display* hold_ = nullptr;
    std::unique_ptr<Platform> platform_;
};

TEST_F(X11WindowsTest, FindsActivatesAndReportsTheForegroundWindow) {
    // The title holds a non-ASCII UTF-8 sequence, so the lookup must match multi-byte titles byte
    // for byte.
    xt::KeyTarget first("klavo first window \xC3\xA4");
    xt::KeyTarget second("klavo second window");
    Platform& p = plat();
    EXPECT_EQ(p.windows().findWindowByTitle("klavo first window \xC3\xA4"), first.window());
    EXPECT_EQ(p.windows().findWindowByTitle("klavo second window"), second.window());
    EXPECT_EQ(p.windows().findWindowByTitle("klavo no such window"), 0u);
    // 0 is the result for no window; an empty title matches nothing.
    EXPECT_EQ(p.windows().findWindowByTitle(""), 0u);

    // The second target was created and focused last, so it is the foreground window before any
    // activation.
    EXPECT_EQ(p.windows().foregroundWindow(), second.window());
    ASSERT_TRUE(p.windows().activate(first.window()));
    EXPECT_EQ(p.windows().foregroundWindow(), first.window());
    // Window id 0 cannot be activated.
    EXPECT_FALSE(p.windows().activate(0));
}

// A top-level window made by another process, which lives until the object
// goes.
class ForeignWindow {
public:
    // The ready pipe carries the window id from child to parent; the done pipe keeps the child
    // waiting until the destructor closes its write end.
    ForeignWindow() {
        int ready[2], done[2];
        // If a pipe cannot be made, no child is started and window() stays 0, which the tests
        // assert against.
        if (pipe(ready) != 0 || pipe(done) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            // The child must close its own copy of done's write end, or its read would never see
            // end-of-file.
            close(done[1]);
            Display* d = XOpenDisplay(nullptr);
            // Without a display the child reports 0 as the window id.
            unsigned long w = d ? XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 50, 50, 0, 0, 0) : 0;
            // XSync makes sure the window exists on the server before its id reaches the parent.
            if (d) XSync(d, False);
            if (write(ready[1], &w, sizeof w) != sizeof w) _exit(1);
            char c;
            while (read(done[0], &c, 1) > 0) continue;
            _exit(0);
        }
        close(ready[1]);
        close(done[0]);
        done_ = done[1];
        // A short read, as when the child failed before writing, leaves the id at 0.
        if (read(ready[0], &window_, sizeof window_) != sizeof window_) window_ = 0;
        close(ready[0]);
    }
    ~ForeignWindow() {
        // Closing done gives the child end-of-file, so it exits and its window goes with its
        // connection; waitpid then reaps it.
        if (done_ >= 0) close(done_);
        if (child_ > 0) waitpid(child_, nullptr, 0);
    }
    unsigned long window() const { return window_; }

private:
    pid_t child_ = -1;
    int done_ = -1;
    unsigned long window_ = 0;
};

TEST_F(X11WindowsTest, ForegroundChangesAreReported) {
    // The windows come from another process, because a window of this process taking the focus is
    // not reported, as checked below.
    ForeignWindow first, second;
    ASSERT_NE(first.window(), 0u);
    ASSERT_NE(second.window(), 0u);
    xt::KeyTarget own("klavo window of this process");
    Platform& p = plat();
    std::vector<WindowId> seen;
    // Each report must agree with what foregroundWindow returns at that moment.
    p.windows().setForegroundChangeHandler([&](WindowId w) {
        EXPECT_EQ(w, p.windows().foregroundWindow());
        seen.push_back(w);
    });
    // No window manager runs here; nothing lists clients.
    XDeleteProperty(hold_, DefaultRootWindow(hold_), XInternAtom(hold_, "_NET_CLIENT_LIST", False));
    XSync(hold_, False);
    // Pumping and then clearing drops any report caused by the setup, so counting starts from
    // zero.
    p.pumpEvents();
    seen.clear();
    // The window manager names the active window on the root window.
    const Atom active = XInternAtom(hold_, "_NET_ACTIVE_WINDOW", False);
    // announce sets the root's active-window property as a window manager would, syncs, and pumps,
    // so any report arrives before announce returns.
    auto announce = [&](unsigned long id) {
        XChangeProperty(hold_, DefaultRootWindow(hold_), active, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&id), 1);
        XSync(hold_, False);
        p.pumpEvents();
    };
    announce(first.window());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.back(), first.window());
    announce(second.window());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back(), second.window());
    // A window of our own taking the focus is no other application's.
    announce(own.window());
    EXPECT_EQ(seen.size(), 2u);
    // Where the window manager lists its clients, a window it does not list
    // is its own.
    const Atom clients = XInternAtom(hold_, "_NET_CLIENT_LIST", False);
    const unsigned long listed = first.window();
    // Only the first foreign window is listed, so the second counts as the manager's own.
    XChangeProperty(hold_, DefaultRootWindow(hold_), clients, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&listed), 1);
    // The second window is not in the list, so no report is made.
    announce(second.window());
    EXPECT_EQ(seen.size(), 2u);
    // The listed window is reported again, which makes a third entry.
    announce(first.window());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back(), first.window());
    // Removing the list and then the handler: the announce that follows must not reach the handler
    // once it is set to nullptr.
    XDeleteProperty(hold_, DefaultRootWindow(hold_), clients);
    p.windows().setForegroundChangeHandler(nullptr);
    announce(second.window());
    EXPECT_EQ(seen.size(), 3u);
    // The root is left without the active-window property, so later tests start without it.
    XDeleteProperty(hold_, DefaultRootWindow(hold_), active);
    XSync(hold_, False);
}

// A stand-in window manager: it announces _NET_ACTIVE_WINDOW support, keeps
// the client list, holds its clients inside frame windows, and takes
// activation requests on the root window.
class StandInWindowManager {
public:
    // Selecting SubstructureRedirectMask on the root sends the map requests of top-level windows
    // to this connection, which is what makes it act as the window manager.
    StandInWindowManager() : d_(XOpenDisplay(nullptr)), root_(DefaultRootWindow(d_)) {
        XSelectInput(d_, root_, SubstructureRedirectMask | SubstructureNotifyMask);
        Atom supported[] = {atom("_NET_ACTIVE_WINDOW"), atom("_NET_CLIENT_LIST")};
        XChangeProperty(d_, root_, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(supported), 2);
        XSync(d_, False);
    }
    ~StandInWindowManager() {
        // The properties are removed on destruction, so later tests see no manager.
        for (Atom a : {atom("_NET_SUPPORTED"), atom("_NET_CLIENT_LIST"), atom("_NET_ACTIVE_WINDOW")})
            XDeleteProperty(d_, root_, a);
        XCloseDisplay(d_);
    }
    // Takes a client into a frame of its own, as reparenting managers do.
    void manage(Window client) {
        // Inside its frame, at offset (5,20), the client is no longer a child of the root window.
        Window frame = XCreateSimpleWindow(d_, root_, 0, 0, 300, 200, 0, 0, 0);
        XReparentWindow(d_, client, frame, 5, 20);
        XMapWindow(d_, frame);
        clients_.push_back(client);
        // The whole list is rewritten on each call, in the order of the manage calls; Window is an
        // unsigned long, matching format 32.
        XChangeProperty(d_, root_, atom("_NET_CLIENT_LIST"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(clients_.data()), static_cast<int>(clients_.size()));
        XSync(d_, False);
    }
    // Serves requests for up to ms; returns the activation requests seen as
    // (window, source indication).
    std::vector<std::pair<Window, long>> serve(int ms) {
        std::vector<std::pair<Window, long>> got;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // The loop stops at the deadline or after the first batch of pending events that held a
        // request, so one call can return several requests only if they were queued together.
        while (std::chrono::steady_clock::now() < until && got.empty()) {
            while (XPending(d_)) {
                XEvent ev;
                XNextEvent(d_, &ev);
                if (ev.type == MapRequest) {
                    // With the redirect in place the server does not map top-level windows itself,
                    // so each request is granted unchanged.
                    XMapWindow(d_, ev.xmaprequest.window);
                } else if (ev.type == ClientMessage &&
                           ev.xclient.message_type == atom("_NET_ACTIVE_WINDOW")) {
                    Window w = ev.xclient.window;
                    // data.l[0] of a _NET_ACTIVE_WINDOW message is the source indication of the
                    // request.
                    got.emplace_back(w, ev.xclient.data.l[0]);
                    // Only the property changes here and no input focus is set, so the foreground
                    // checks after serve see the manager's property.
                    XChangeProperty(d_, root_, atom("_NET_ACTIVE_WINDOW"), XA_WINDOW, 32, PropModeReplace,
                                    reinterpret_cast<unsigned char*>(&w), 1);
                    XSync(d_, False);
                }
            }
            // Polls every 5 ms instead of blocking on the connection.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return got;
    }

private:
    // XInternAtom with False creates the atom if it does not exist yet.
    Atom atom(const char* n) { return XInternAtom(d_, n, False); }
    Display* d_;
    Window root_;
    std::vector<Window> clients_;
};

TEST_F(X11WindowsTest, ActivationGoesThroughTheWindowManager) {
    xt::KeyTarget first("klavo managed first");
    xt::KeyTarget second("klavo managed second");
    StandInWindowManager wm;
    // Both clients are framed and listed before plat() creates the platform.
    wm.manage(first.window());
    wm.manage(second.window());
    Platform& p = plat();
    // Clients inside frames are found through the manager's list.
    EXPECT_EQ(p.windows().findWindowByTitle("klavo managed second"), second.window());

    ASSERT_TRUE(p.windows().activate(first.window()));
    auto requests = wm.serve(2000);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].first, first.window());
    EXPECT_EQ(requests[0].second, 2);  // asked for by a tool on the user's behalf
    EXPECT_EQ(p.windows().foregroundWindow(), first.window());

    ASSERT_TRUE(p.windows().activate(second.window()));
    ASSERT_EQ(wm.serve(2000).size(), 1u);
    EXPECT_EQ(p.windows().foregroundWindow(), second.window());
}

TEST_F(X11WindowsTest, CopyCommandReachesTheWindowWithThatTitle) {
    const std::string title = "klavo copy receiver";
    xt::KeyTarget receiver(title);
    // The text holds a three-byte UTF-8 sequence and spaces, and must arrive byte for byte.
    const std::string text = "wpl=de \xE2\x82\xAC show";
    pid_t child = sendFromChild(title, text);
    ASSERT_GT(child, 0);
    std::string got;
    klavo::platform::x11::CopyResult result = klavo::platform::x11::CopyResult::NotCopyCommand;
    // Waits up to 5 seconds, until readCopyCommand gives any result other than NotCopyCommand.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (result == klavo::platform::x11::CopyResult::NotCopyCommand &&
           std::chrono::steady_clock::now() < until) {
        // waitOther returns false after 100 ms without events; the loop then only checks the
        // deadline again.
        if (!receiver.waitOther(100)) continue;
        for (const XEvent& ev : receiver.otherEvents()) {
            // Every non-key event is offered to readCopyCommand, and events that are not copy
            // commands give NotCopyCommand and are passed over.
            auto r = klavo::platform::x11::readCopyCommand(receiver.display(), ev, got);
            if (r != klavo::platform::x11::CopyResult::NotCopyCommand) result = r;
        }
    }
    EXPECT_EQ(result, klavo::platform::x11::CopyResult::Received);
    EXPECT_EQ(got, text);
    // The sender learns that the text was taken.
    EXPECT_EQ(childResult(child), 0);
}

TEST_F(X11WindowsTest, CopyCommandToAMissingOrDeafWindowFails) {
    // With no window of that title the send fails at once.
    EXPECT_FALSE(plat().windows().sendCopyCommand("klavo nobody has this title", "show"));
    // A window that never takes the text: the sender gives up after its wait.
    xt::KeyTarget deaf("klavo deaf receiver");
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(plat().windows().sendCopyCommand("klavo deaf receiver", "show"));
    // The sender's own wait must end well within 4 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

// Sends a copy command as the protocol does, from a connection d, naming
// window sender as the holder of the text.
void sendRawCopyCommand(Display* d, Window target, Window sender, const std::string& text) {
    // The text is stored as UTF8_STRING in a property of the sender's own window, and the message
    // type uses the same atom.
    Atom prop = XInternAtom(d, klavo::platform::x11::kCopyDataAtom, False);
    XChangeProperty(d, sender, prop, XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = prop;
    e.xclient.format = 32;
    // data.l[0] names the window that holds the text, l[1] the property and l[2] the byte length.
    e.xclient.data.l[0] = static_cast<long>(sender);
    e.xclient.data.l[1] = static_cast<long>(prop);
    e.xclient.data.l[2] = static_cast<long>(text.size());
    // With an empty event mask and no propagation, XSendEvent delivers the event to the client
    // that created the target window.
    XSendEvent(d, target, False, NoEventMask, &e);
    XSync(d, False);
}

// Returns the first result other than NotCopyCommand, or NotCopyCommand if none comes within 3
// seconds.
klavo::platform::x11::CopyResult receiveOne(xt::KeyTarget& receiver, std::string& got) {
    auto result = klavo::platform::x11::CopyResult::NotCopyCommand;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (result == klavo::platform::x11::CopyResult::NotCopyCommand &&
           std::chrono::steady_clock::now() < until) {
        receiver.waitOther(100);
        for (const XEvent& ev : receiver.otherEvents()) {
            auto r = klavo::platform::x11::readCopyCommand(receiver.display(), ev, got);
            if (r != klavo::platform::x11::CopyResult::NotCopyCommand) result = r;
        }
    }
    return result;
}

TEST_F(X11WindowsTest, CopyCommandFromAnotherUsersProcessIsRejected) {
    // Only root can switch the child to another user.
    if (getuid() != 0) GTEST_SKIP() << "needs root to run a client as another user";
    xt::KeyTarget receiver("klavo strict receiver");
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Connected while still allowed to read the server's cookie, then
        // turned into another user.
        Display* d = XOpenDisplay(nullptr);
        // setgid comes before setuid, because once setuid drops root the process can no longer
        // change its group; exit codes 2 to 4 mark which step failed.
        if (!d || setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        Window own = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
        // The child's own window is named as the holder of the text.
        sendRawCopyCommand(d, receiver.window(), own, "quit");
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(3);
        // The sender window thus still exists while the receiver checks, so a rejection cannot
        // come from the window being gone.
        if (read(done[0], &c, 1) != 1) _exit(4);  // stay connected until checked
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    std::string got;
    // The receiver must reject the message and leave got unchanged.
    EXPECT_EQ(receiveOne(receiver, got), klavo::platform::x11::CopyResult::Rejected);
    EXPECT_TRUE(got.empty());
    ASSERT_EQ(write(done[1], &c, 1), 1);
    EXPECT_EQ(childResult(child), 0);
    // All four pipe ends are closed only after the child has been reaped.
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

// A message naming a window that does not exist must be rejected without reading any text.
TEST_F(X11WindowsTest, CopyCommandNamingNoExistingWindowIsRejected) {
    xt::KeyTarget receiver("klavo strict receiver");
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = receiver.window();
    e.xclient.message_type = XInternAtom(hold_, klavo::platform::x11::kCopyDataAtom, False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 0x1FFFFF;  // an id no client was given
    // The property atom is named, while l[2] stays 0 from value-initialisation.
    e.xclient.data.l[1] = static_cast<long>(e.xclient.message_type);
    XSendEvent(hold_, receiver.window(), False, NoEventMask, &e);
    XSync(hold_, False);
    std::string got;
    EXPECT_EQ(receiveOne(receiver, got), klavo::platform::x11::CopyResult::Rejected);
    EXPECT_TRUE(got.empty());
}

TEST_F(X11WindowsTest, GtkWindowReceivesCopyCommandsThroughItsHandler) {
    // Skips when the test program has not initialised GTK.
    if (!gdk_display_get_default()) GTEST_SKIP() << "GTK is not initialised";
    const std::string title = "klavo gtk receiver";
    GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(win), title.c_str());
    std::vector<std::string> got;
    // Registered before the window exists on the server, as the program does.
    ASSERT_TRUE(plat().windows().setCopyCommandHandler(win, [&](const std::string& t) { got.push_back(t); }));
    gtk_widget_show(win);
    // settle drains the GLib main loop without blocking and sleeps 5 ms between rounds, so GTK's X
    // event handling and the handler both run on this thread.
    auto settle = [](int ms) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            while (g_main_context_iteration(nullptr, FALSE)) {}
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    // Gives the window 200 ms to be mapped and set up before anything is sent.
    settle(200);

    pid_t child = sendFromChild(title, "showsettings");
    ASSERT_GT(child, 0);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (got.empty() && std::chrono::steady_clock::now() < until) settle(20);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "showsettings");
    EXPECT_EQ(childResult(child), 0);

    // Without a handler the window no longer takes texts.
    ASSERT_TRUE(plat().windows().setCopyCommandHandler(win, nullptr));
    // Same sending child as sendFromChild: it exits 1 when sendCopyCommand fails.
    child = fork();
    if (child == 0) {
        std::unique_ptr<Platform> p = createX11Platform();
        _exit(p->windows().sendCopyCommand(title, "hide") ? 0 : 1);
    }
    until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < until) settle(20);
    // After 3 seconds the parent falls back to a blocking wait, so status is always filled in.
    if (waitpid(child, &status, WNOHANG) == 0) waitpid(child, &status, 0);
    // The send must fail with exit status 1, and the handler must not run a second time.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_EQ(got.size(), 1u);
    // The window is destroyed, then the loop is pumped so GTK processes its removal.
    gtk_widget_destroy(win);
    settle(50);
}

// Keys reach an application unless the X focus is nowhere, follows the
// pointer, is on the root window or is inside the keyboard window; another
// client's window and another window of this program count.
TEST_F(X11WindowsTest, KeysReachAnApplicationOutsideTheKeyboardWindowOnly) {
    if (!gdk_display_get_default()) GTEST_SKIP() << "GTK is not initialised";
    auto settle = [](int ms) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            while (g_main_context_iteration(nullptr, FALSE)) {}
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    GtkWidget* keyboard = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* settings = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_show(keyboard);
    gtk_widget_show(settings);
    settle(100);
    GdkWindow* keyboardWindow = gtk_widget_get_window(keyboard);
    ASSERT_NE(keyboardWindow, nullptr);
    // A native child window inside the keyboard, as the toolkit makes them.
    GdkWindowAttr attr{};
    attr.window_type = GDK_WINDOW_CHILD;
    attr.wclass = GDK_INPUT_OUTPUT;
    attr.width = 20;
    attr.height = 20;
    GdkWindow* inner = gdk_window_new(keyboardWindow, &attr, 0);
    gdk_window_ensure_native(inner);
    gdk_window_show(inner);
    xt::KeyTarget other("klavo focus test target");
    settle(100);

    // name labels the trace, focus is the X focus to set, and reach is the expected answer.
    struct Case {
        const char* name;
        Window focus;
        bool reach;
    };
    const Case cases[] = {
        {"nowhere", None, false},
        {"following the pointer", PointerRoot, false},
        {"root window", DefaultRootWindow(hold_), false},
        {"keyboard window", gdk_x11_window_get_xid(keyboardWindow), false},
        {"inside the keyboard window", gdk_x11_window_get_xid(inner), false},
        {"another window of ours", gdk_x11_window_get_xid(gtk_widget_get_window(settings)), true},
        {"another client's window", other.window(), true},
    };
    // Each case sets the focus through hold_ and syncs before asking, so the server has applied
    // the new focus.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // None and PointerRoot are the special focus values for no focus and for focus that
        // follows the pointer.
        XSetInputFocus(hold_, c.focus, RevertToNone, CurrentTime);
        XSync(hold_, False);
        EXPECT_EQ(plat().windows().keysReachApplication(keyboard), c.reach);
    }
    // With no keyboard window named, the keyboard's window is one of ours like any other.
    XSetInputFocus(hold_, gdk_x11_window_get_xid(keyboardWindow), RevertToNone, CurrentTime);
    XSync(hold_, False);
    // The same focus that was refused for the named keyboard window counts as reaching an
    // application here.
    EXPECT_TRUE(plat().windows().keysReachApplication(nullptr));

    // The focus is reset to follow the pointer, and the inner window is destroyed before its
    // parent window.
    XSetInputFocus(hold_, PointerRoot, RevertToNone, CurrentTime);
    XSync(hold_, False);
    gdk_window_destroy(inner);
    gtk_widget_destroy(settings);
    gtk_widget_destroy(keyboard);
    settle(50);
}

}  // namespace
