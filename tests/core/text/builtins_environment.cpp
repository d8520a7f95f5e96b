// Registers the built-in translation files before any test runs, as start-up
// does before it creates the TextManager.
#include "text_test_support.h"

namespace {
::testing::Environment* const g_builtIns [[maybe_unused]] =
    ::testing::AddGlobalTestEnvironment(new BuiltInTranslations);
}  // namespace
