/*
 * Provides the Unicode helpers that word learning and dictionary lookup share: one-to-one case
 * mapping through ICU, case-insensitive equality, an ordering matching UTF-16 code units, and two
 * checks on whether a typed word may be learned. The functions are independent and keep no state;
 * passesLearningFilter rejects noise, while isLearnableWord applies length and language rules to
 * new words.
 */
#include "core/prediction/word_rules.h"

#include <unicode/uchar.h>

#include <cstdint>

wxUniChar toUpperSimple(wxUniChar c) {
    return wxUniChar(static_cast<wxUniChar::value_type>(u_toupper(c.GetValue())));
}
wxUniChar toLowerSimple(wxUniChar c) {
    return wxUniChar(static_cast<wxUniChar::value_type>(u_tolower(c.GetValue())));
}

wxString toUpperSimple(const wxString& s) {
    wxString r;
    r.reserve(s.length());
    for (wxUniChar c : s) r += toUpperSimple(c);
    return r;
}

// Compares code point by code point after simple case folding, so strings of different length are
// never equal even when a full folding would match them.
bool equalsNoCase(const wxString& a, const wxString& b) {
    if (a.length() != b.length()) return false;
    auto i = a.begin();
    auto j = b.begin();
    for (; i != a.end(); ++i, ++j) {
        const UChar32 x = (*i).GetValue();
        const UChar32 y = (*j).GetValue();
        if (x != y && u_foldCase(x, U_FOLD_CASE_DEFAULT) != u_foldCase(y, U_FOLD_CASE_DEFAULT)) return false;
    }
    return true;
}

bool lessUtf16(const wxString& a, const wxString& b) {
    // Code points order like UTF-16 units except that supplementary
    // characters (surrogates 0xD800..0xDFFF) sort before U+E000..U+FFFF.
    auto key = [](wxUniChar::value_type v) -> std::uint32_t {
        // Maps a supplementary character to its high surrogate, e.g. U+1F600 gives 0xD800 +
        // (0xF600 >> 10) = 0xD83D, which falls below U+E000 as UTF-16 would.
        if (v >= 0x10000) return 0xD800 + ((v - 0x10000) >> 10);
        return v;
    };
    auto i = a.begin();
    auto j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j) {
        const wxUniChar::value_type x = (*i).GetValue();
        const wxUniChar::value_type y = (*j).GetValue();
        if (x == y) continue;
        const std::uint32_t kx = key(x), ky = key(y);
        if (kx != ky) return kx < ky;
        // Two supplementary characters with the same high surrogate.
        return x < y;
    }
    // On a common prefix, the shorter string is less; two equal strings are not less.
    return i == a.end() && j != b.end();
}

bool passesLearningFilter(const wxString& word) {
    bool hasWordChar = false;
    for (wxUniChar c : word)
        if (c.GetValue() >= 0x30) {
            hasWordChar = true;
            break;
        }
    if (!hasWordChar) return false;
    // Shorter words are not scanned because they cannot hold a run of four.
    if (word.length() >= 4) {
        int run = 1;
        for (size_t i = 1; i < word.length(); ++i) {
            // Counts equal neighbours: "aaab" peaks at run 3 and passes, while "baaaa" reaches 4
            // and is rejected.
            run = (word[i] == word[i - 1]) ? run + 1 : 1;
            if (run >= 4) return false;
        }
    }
    return true;
}

bool isLearnableWord(const wxString& word, const wxString& language) {
    if (word.length() >= 2) return true;
    if (word.empty()) return false;
    if (language == "de") return false;
    if (language == "en") {
        // Upper-casing first lets "a" and "i" match as well as "A" and "I".
        const wxString u = toUpperSimple(word);
        return u == "A" || u == "I";
    }
    return true;
}
