// Test entry point: initialises wxWidgets (no display needed for core tests)
// and installs the recording platform unless a test installs another one.
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

#include "platform/platform.h"
#ifdef KLAVO_TEST_FAKE
#include "platform/fake/fake_platform.h"
#endif

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer suppressions of the KLAVO_SANITIZE build.  One leak is not
// ours: wxSQLite3Database::GetTable() does not free the error text that
// sqlite3_get_table() hands back for a failed query (a file that is not a
// database, a locked one), 32 bytes each time.  Allocation stacks are
// recorded with the fast unwinder, which stops inside libsqlite3 (built
// without frame pointers), so the suppression can only name the library: it
// also hides any other leak allocated inside SQLite itself.  Full stacks
// (fast_unwind_on_malloc=0) would allow naming GetTable but make the
// prediction tests six times slower.
extern "C" const char* __lsan_default_suppressions() { return "leak:libsqlite3.so\n"; }
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer init(argc, argv);
    if (!init.IsOk()) {
        fprintf(stderr, "wxWidgets could not be initialised\n");
        return 1;
    }
    // Messages logged by the code under test go to stderr, never to a dialog.
    delete wxLog::SetActiveTarget(new wxLogStderr);
#ifdef KLAVO_TEST_FAKE
    if (!klavo::platform::installed())
        klavo::platform::install(std::make_unique<klavo::platform::FakePlatform>());
#endif
    return RUN_ALL_TESTS();
}
