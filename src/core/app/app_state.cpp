#include "core/app/app_state.h"

// The build passes the four parts of the project's version.
#if !defined(KLAVO_VERSION_MAJOR) || !defined(KLAVO_VERSION_MINOR) || !defined(KLAVO_VERSION_PATCH) || \
    !defined(KLAVO_VERSION_TWEAK)
#error "the build must define KLAVO_VERSION_MAJOR, _MINOR, _PATCH and _TWEAK"
#endif

wxString programVersion() {
    return wxString::Format("%d.%d.%d.%d", KLAVO_VERSION_MAJOR, KLAVO_VERSION_MINOR, KLAVO_VERSION_PATCH,
                            KLAVO_VERSION_TWEAK);
}

wxString programVersionCode() {
    return wxString::Format("%02d%02d%02d%02d", KLAVO_VERSION_MAJOR, KLAVO_VERSION_MINOR, KLAVO_VERSION_PATCH,
                            KLAVO_VERSION_TWEAK);
}

AppState& appState() {
    static AppState state;
    return state;
}
