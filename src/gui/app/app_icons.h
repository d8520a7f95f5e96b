// The application icon in every size the desktop may ask for (task bar,
// window switcher, title bars), for the program's top-level windows.
#pragma once

#include <wx/iconbndl.h>

// Sizes of the built-in icon pictures "klavo_icon_<size>".
inline constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The icons decoded from the built-in pictures, once; sizes whose picture
// is missing or broken are left out.
const wxIconBundle& appIcons();
