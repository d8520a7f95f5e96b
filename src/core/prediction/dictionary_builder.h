// The schema of the dictionary files, and the builder of the starter
// dictionaries shipped with the program: it counts the words of a text, and
// the pairs of words that follow each other, and writes them as a dictionary
// whose `score` columns hold the counts (`usage_counter` and `last_used` stay
// 0: nothing of it was used by the user yet).
#pragma once

#include <wx/string.h>

#include <map>
#include <utility>
#include <vector>

class DictionaryDatabase;

namespace dictschema {
extern const char* const kCreateWords;
extern const char* const kCreateWordIndex1;
extern const char* const kCreateWordIndex2;
extern const char* const kCreateLinks;
extern const char* const kCreateLinksIndex;
extern const char* const kCreateInfo;
extern const char* const kCreateInfoIndex;
// The words table under the name of the conversion's work table.
extern const char* const kCreateTempWords;
}  // namespace dictschema

// Creates whichever of the tables words, links and info (with their indexes)
// is missing; a new info table gets the 'language' and 'version' rows.
void createMissingTables(DictionaryDatabase& db, const wxString& language);

class DictionaryBuilder {
public:
    struct Options {
        int minWordCount = 1;  // words seen fewer times are left out
        int minPairCount = 2;  // pairs seen fewer times are left out
        int maxWords = 0;      // the most frequent words only; 0: all
    };

    explicit DictionaryBuilder(const wxString& language);

    // Counts the words and pairs of a text.  Words are split as the keyboard
    // splits them (blanks and the keyboard's word separators); punctuation
    // around a word is dropped; pieces holding digits or other symbols, web
    // and mail addresses are no words.  A capital at the start of a sentence
    // is taken back when the word is usually written small.
    void addText(const wxString& text);

    // Counts after case folding and the program's learning rules; computed
    // by finish() (called by write()).
    void finish(const Options& options);
    const std::vector<std::pair<wxString, int>>& words() const { return words_; }
    const std::map<std::pair<wxString, wxString>, int>& pairs() const { return pairs_; }

    // Writes a new dictionary file (replacing any file at path only once it
    // is complete).  False, with a reason, when it could not.
    bool write(const wxString& path, const Options& options, wxString* error = nullptr);

private:
    struct Token {
        wxString word;  // empty: a piece that is no word
        bool sentenceStart = false;
        bool joined = false;  // only blanks stand between it and the previous token
    };
    void addChunk(const wxString& chunk, bool& sentenceStart, bool& joined);

    wxString language_;
    std::vector<Token> tokens_;
    std::vector<std::pair<wxString, int>> words_;
    std::map<std::pair<wxString, wxString>, int> pairs_;
};
