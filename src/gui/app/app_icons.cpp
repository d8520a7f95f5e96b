/*
 * Decodes the built-in icon picture of each listed size into one bundle, which is built on the
 * first call and shared by every later call.
 */
#include "gui/app/app_icons.h"

#include <wx/bitmap.h>
#include <wx/icon.h>

#include "core/text/text_manager.h"

const wxIconBundle& appIcons() {
    // The lambda runs only once, because the bundle is a function-local static.
    static const wxIconBundle bundle = [] {
        wxIconBundle icons;
        for (int size : kAppIconSizes) {
            const wxImage image = loadResourceImage(wxString::Format("klavo_icon_%d", size));
            if (!image.IsOk()) continue;
            wxIcon icon;
            icon.CopyFromBitmap(wxBitmap(image));
            icons.AddIcon(icon);
        }
        return icons;
    }();
    return bundle;
}
