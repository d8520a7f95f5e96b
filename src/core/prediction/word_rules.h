// Text rules shared by the prediction engine and the dictionary builder:
// simple case mappings, comparisons, and which words may be learned.
#pragma once

#include <wx/string.h>

// Simple (one character to one character) Unicode case mappings.
wxString toUpperSimple(const wxString& s);
wxUniChar toUpperSimple(wxUniChar c);
wxUniChar toLowerSimple(wxUniChar c);
// Comparison without regard to case.
bool equalsNoCase(const wxString& a, const wxString& b);
// Plain comparison of the UTF-16 code units.
bool lessUtf16(const wxString& a, const wxString& b);

// What learnWord accepts at all: some character at U+0030 or above (so no
// word made only of blanks, control characters and the marks U+0021 to
// U+002F), and no four equal characters in a row.
bool passesLearningFilter(const wxString& word);
// Whether a word not yet in the dictionary may be added: two or more
// characters; of one character, none in German, only "a" and "I" (in either
// case) in English, any in other languages.
bool isLearnableWord(const wxString& word, const wxString& language);
