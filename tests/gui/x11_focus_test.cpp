// The focused field through the accessibility layer where there is none to
// reach: the keyboard learns why once, goes on, and is never ended by the
// accessibility library (which ends a program that cannot reach its bus).
#include <glib.h>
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
