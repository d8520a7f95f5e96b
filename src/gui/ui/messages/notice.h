// Small message windows that do not block: the keyboard stays usable while
// they are shown.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/window.h>

// A message with an OK button that closes it; caption is the window title.
void showNotice(wxWindow* parent, const wxString& text, const wxString& caption = "Klavo");

// A short notice at a screen point (the pointer) with the information icon,
// a bold title and a text; it never takes the focus and closes by itself
// after ms milliseconds or when clicked.
void showTransientNotice(wxWindow* parent, const wxString& title, const wxString& text, const wxPoint& at,
                         int ms = 4000);
