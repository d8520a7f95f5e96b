// The focused field through the accessibility layer where there is none to
// reach: the keyboard learns why once, goes on, and is never ended by the
// accessibility library (which ends a program that cannot reach its bus).
#include <glib.h>
#include <glib/gstdio.h>
#include <signal.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/x11/x11_atspi_focus.h"

namespace {

using klavo::platform::FieldKind;
using klavo::platform::FocusedField;
using klavo::platform::x11::AtspiFocusInfo;

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? old : "", old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had)
                setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved {
        std::string name, value;
        bool had;
    };
    std::vector<Saved> saved_;
};

TEST(X11Focus, WithoutAnAccessibilityBusTheProblemIsToldOnce) {
    char dir[] = "/tmp/klavo-focus-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const struct {
        const char* atspiAddress;
        const char* sessionAddress;
        const char* problem;
    } cases[] = {
        // No bus at all (and none is started for us).
        {nullptr, nullptr, "no accessibility bus"},
        // A session bus that is not there.
        {nullptr, "unix:path=/nonexistent/klavo-test-bus", "no accessibility bus"},
        // An accessibility bus named but not answering.
        {"unix:path=/nonexistent/klavo-test-a11y", nullptr, "the accessibility bus does not answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        ScopedEnvironment env;
        env.set("AT_SPI_BUS_ADDRESS", c.atspiAddress);
        env.set("DBUS_SESSION_BUS_ADDRESS", c.sessionAddress);
        env.set("XDG_RUNTIME_DIR", dir);
        env.set("DISPLAY", nullptr);

        AtspiFocusInfo focus;
        std::vector<FocusedField> reports;
        focus.followFocus([&](const FocusedField& f) { reports.push_back(f); });
        // The session bus is reached asynchronously: wait for the answer,
        // then a little longer for a second one that must not come.
        for (int i = 0; i < 2000 && reports.empty(); ++i) {
            g_main_context_iteration(nullptr, FALSE);
            g_usleep(1000);
        }
        for (int i = 0; i < 20; ++i) g_main_context_iteration(nullptr, FALSE);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].kind, FieldKind::Unknown);
        EXPECT_EQ(reports[0].problem.rfind(c.problem, 0), 0u) << reports[0].problem;
        EXPECT_EQ(focus.focusedField(), FieldKind::Unknown);

        // Whoever follows again is told again; an empty handler stops.
        std::vector<FocusedField> again;
        focus.followFocus([&](const FocusedField& f) { again.push_back(f); });
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].problem, reports[0].problem);
        focus.followFocus(nullptr);
    }
    rmdir(dir);
}

}  // namespace

// A session bus on which the accessibility bus could be started on demand
// (its launcher is an activatable service) but does not run: the keyboard
// says so once and waits for one, and never starts it.
TEST(X11Focus, AnAccessibilityBusThatDoesNotRunIsNotStarted) {
    char dir[] = "/tmp/klavo-focus-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string root = dir;
    const std::string started = root + "/started";
    g_mkdir(g_build_filename(dir, "services", nullptr), 0700);
    const std::string service = "[D-BUS Service]\nName=org.a11y.Bus\nExec=/bin/sh -c 'touch " + started +
                                "; sleep 30'\n";
    ASSERT_TRUE(g_file_set_contents((root + "/services/org.a11y.Bus.service").c_str(), service.c_str(), -1,
                                    nullptr));
    const std::string config = "<busconfig><type>session</type><listen>unix:path=" + root +
                               "/bus</listen><servicedir>" + root +
                               "/services</servicedir><auth>EXTERNAL</auth><policy context=\"default\">"
                               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                               "<allow own=\"*\"/></policy></busconfig>";
    ASSERT_TRUE(g_file_set_contents((root + "/session.conf").c_str(), config.c_str(), -1, nullptr));
    const std::string configArg = "--config-file=" + root + "/session.conf";
    gchar* argv[] = {const_cast<gchar*>("dbus-daemon"), const_cast<gchar*>(configArg.c_str()),
                     const_cast<gchar*>("--nofork"), nullptr};
    GPid daemon = 0;
    if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &daemon, nullptr))
        GTEST_SKIP() << "no dbus-daemon";
    struct StopDaemon {
        GPid pid;
        ~StopDaemon() {
            kill(pid, SIGTERM);
            g_spawn_close_pid(pid);
        }
    } stop{daemon};
    for (int i = 0; i < 200 && !g_file_test((root + "/bus").c_str(), G_FILE_TEST_EXISTS); ++i) g_usleep(10000);
    {
        ScopedEnvironment env;
        env.set("AT_SPI_BUS_ADDRESS", nullptr);
        env.set("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + root + "/bus").c_str());
        env.set("DISPLAY", nullptr);
        AtspiFocusInfo focus;
        std::vector<FocusedField> reports;
        focus.followFocus([&](const FocusedField& f) { reports.push_back(f); });
        for (int i = 0; i < 2000 && reports.empty(); ++i) {
            g_main_context_iteration(nullptr, FALSE);
            g_usleep(1000);
        }
        for (int i = 0; i < 200; ++i) {
            g_main_context_iteration(nullptr, FALSE);
            g_usleep(1000);
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].problem, "no accessibility bus (none runs yet)");
        EXPECT_EQ(focus.focusedField(), FieldKind::Unknown);
        EXPECT_FALSE(g_file_test(started.c_str(), G_FILE_TEST_EXISTS)) << "the accessibility bus was started";
        focus.followFocus(nullptr);
    }
    for (const char* name : {"bus", "session.conf", "services/org.a11y.Bus.service", "started"})
        g_remove((root + "/" + name).c_str());
    g_rmdir((root + "/services").c_str());
    g_rmdir(dir);
}
