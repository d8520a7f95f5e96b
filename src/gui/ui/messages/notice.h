// A small message window that does not block: the keyboard stays usable
// while it is shown, and its OK button closes it.
#pragma once

#include <wx/string.h>
#include <wx/window.h>

void showNotice(wxWindow* parent, const wxString& text);
