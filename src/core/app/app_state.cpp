/*
 * Builds the version strings from the four numbers the build defines, supplies update defaults the
 * build may override, and holds the single AppState.
 */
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

#ifndef KLAVO_UPDATE_SERVER
#define KLAVO_UPDATE_SERVER "https://www.klavo.invalid/"
#endif
#ifndef KLAVO_UPDATE_PUBLIC_KEY
#define KLAVO_UPDATE_PUBLIC_KEY ""
#endif

wxString defaultUpdateServer() { return KLAVO_UPDATE_SERVER; }
wxString defaultUpdatePublicKey() { return KLAVO_UPDATE_PUBLIC_KEY; }

AppState& appState() {
    // A function-local static is built on its first call, so code that runs during static
    // initialisation still gets a constructed state.
    static AppState state;
    return state;
}
