// Sanitizer defaults of the GUI test program (linked into it only in a
// KLAVO_SANITIZE build).  GTK, fontconfig and the X libraries keep memory
// until the process ends, so leak detection would fail every test here; and
// the emergency-release tests raise SIGSEGV on purpose, which AddressSanitizer
// would otherwise take for a crash of its own before the program's handler
// runs.  Memory errors and undefined behaviour are still reported.
// ASAN_OPTIONS in the environment is applied on top of these.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:handle_segv=0"; }
