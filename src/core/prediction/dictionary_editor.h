// The dictionary page's work on the open dictionary: the first-letter groups,
// the word list of a group, deleting words with their links, and correcting
// a word (renamed, or merged into the word of the corrected form when that
// exists).  Works on the live prediction engine's connection; no window.
#pragma once

#include <wx/string.h>

#include <vector>

class wxConfigBase;
class WordPrediction;

// The options of the word list.
struct WordListOptions {
    bool showOnlyUsed = true;  // "/dictionary_showonlyused": only words with last_used above 0
    bool sortByUsage = false;  // "/dictionary_sortbyusage": the "@" group by usage_counter, then word
};

// The stored options of the dictionary page.
struct DictionaryPageOptions {
    WordListOptions list;
    bool confirmDelete = true;  // "/dictionary_confirmdelete": ask before deleting

    // Each option counts as on only when stored as exactly 1; a missing key
    // keeps its default.
    static DictionaryPageOptions read(wxConfigBase* config);
    void write(wxConfigBase* config) const;
};

// What a correction did.
enum class Correction {
    Nothing,  // empty text, unknown word or no open dictionary
    Renamed,  // the word now has the corrected form
    Merged,   // the word went into the existing word of the corrected form
    Failed,   // the dictionary could not be written (locked, write-protected): unchanged
};

class DictionaryEditor {
public:
    explicit DictionaryEditor(WordPrediction& prediction) : prediction_(prediction) {}

    // The first-letter groups: "@" first, then the dictionary's own groups
    // (its info rows with key 'letter', in order of their value) or the 26
    // built-in groups A to Z with their accented letters.
    std::vector<wxString> letterGroups() const;
    // The character with the smallest code over all groups (the "@" of the
    // built-in groups); words beginning below it form the "@" group.
    static wxUniChar smallestGroupCharacter(const std::vector<wxString>& groups);

    // The words of group g (0: the "@" group), without words beginning with
    // "$"; empty without an open dictionary or for a group that does not
    // exist.
    std::vector<wxString> listWords(int group, const WordListOptions& options) const;

    // Deletes the words (found by exact match) and every link to or from
    // them, in one transaction.  Returns how many were found and deleted,
    // or -1 when the dictionary could not be written (nothing deleted).
    int deleteWords(const std::vector<wxString>& words);

    // Corrects the word selected into corrected: a rename when corrected is
    // not in the dictionary (or is the same word), otherwise a merge in one
    // transaction: the selected word goes, its usage count is added to the
    // existing word's (which keeps the later last use), and its links now
    // belong to the existing word; a link the existing word already has takes
    // up the other's count instead of being doubled.
    Correction correctWord(const wxString& selected, const wxString& corrected);

private:
    // The id of a word by exact match; -1 when it is not there,
    // kLookupFailed when the dictionary could not be read (locked).
    long wordId(const wxString& word) const;
    static constexpr long kLookupFailed = -2;

    WordPrediction& prediction_;
};
