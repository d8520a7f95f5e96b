// The dictionary page's work on the open dictionary: the first-letter groups,
// the word list of a group, deleting words with their links, and correcting
// a word (renamed, or merged into the word of the corrected form when that
// exists).  Works on the live prediction engine's connection; no window.
#pragma once

#include <wx/string.h>

#include <vector>

class WordPrediction;

// The options of the word list.
struct WordListOptions {
    bool showOnlyUsed = true;  // "/dictionary_showonlyused": only words with last_used above 0
    bool sortByUsage = false;  // "/dictionary_sortbyusage": the "@" group by usage_counter, then word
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
    // them, in one transaction.  Returns how many were found and deleted.
    int deleteWords(const std::vector<wxString>& words);

    // Corrects the word selected into corrected: a rename when corrected is
    // not in the dictionary (or is the same word), otherwise a merge: the
    // selected word goes, its links now belong to the existing word, and its
    // counts are dropped.  False when corrected is empty or nothing changed.
    bool correctWord(const wxString& selected, const wxString& corrected);

private:
    long wordId(const wxString& word) const;

    WordPrediction& prediction_;
};
