/*
 * Builds a starter dictionary from plain text and writes it as an SQLite file. addText splits the
 * text into blank-separated chunks, and addChunk splits each chunk at separators into Tokens that
 * record whether they start a sentence and whether they follow the previous word with only blanks
 * between. finish turns the tokens into word counts and adjacent-pair counts. write calls finish,
 * then fills a new file through replaceFile, registering the collations before the schema in
 * dictschema is created.
 */
#include "core/prediction/dictionary_builder.h"

#include "core/config/config_store.h"

#include "core/prediction/dictionary_database.h"

// After wxsqlite3.h, whose enumerations reuse some of SQLite's macro names.
#include <sqlite3.h>
#include <unicode/uchar.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <unordered_map>

#include "core/prediction/collation.h"
#include "core/prediction/word_rules.h"

namespace dictschema {
// The USECASE collation named here must be registered on the connection before this table is
// created or written to.
const char* const kCreateWords =
    "CREATE TABLE words (id INTEGER NOT NULL PRIMARY KEY,word TEXT NOT NULL UNIQUE COLLATE USECASE,score "
    "INTEGER "
    "NOT NULL DEFAULT 0,last_used INTEGER NOT NULL DEFAULT 0,usage_counter INTEGER NOT NULL DEFAULT 0)";
const char* const kCreateWordIndex1 = "CREATE INDEX word_idx1 ON words (id)";
const char* const kCreateWordIndex2 = "CREATE INDEX word_idx2 ON words (word)";
const char* const kCreateLinks =
    "CREATE TABLE links (left_id INTEGER NOT NULL,right_id INTEGER NOT NULL,score INTEGER NOT NULL DEFAULT "
    "0,last_used INTEGER NOT NULL DEFAULT 0,usage_counter INTEGER NOT NULL DEFAULT 0)";
const char* const kCreateLinksIndex = "CREATE INDEX links_idx ON links (left_id, right_id)";
const char* const kCreateInfo = "CREATE TABLE info (key TEXT NOT NULL,value TEXT NOT NULL)";
const char* const kCreateInfoIndex = "CREATE INDEX info_idx ON info (key)";
const char* const kCreateTempWords =
    "CREATE TABLE tempwords (id INTEGER NOT NULL PRIMARY KEY,word TEXT NOT NULL UNIQUE COLLATE USECASE,score "
    "INTEGER NOT NULL DEFAULT 0,last_used INTEGER NOT NULL DEFAULT 0,usage_counter INTEGER NOT NULL DEFAULT "
    "0)";
}  // namespace dictschema

void createMissingTables(DictionaryDatabase& db, const wxString& language) {
    if (!db.tableExists("words")) {
        db.execute(dictschema::kCreateWords);
        db.execute(dictschema::kCreateWordIndex1);
        db.execute(dictschema::kCreateWordIndex2);
    }
    if (!db.tableExists("links")) {
        db.execute(dictschema::kCreateLinks);
        db.execute(dictschema::kCreateLinksIndex);
    }
    if (!db.tableExists("info")) {
        db.execute(dictschema::kCreateInfo);
        db.execute(dictschema::kCreateInfoIndex);
        // The language and version rows go in only when the info table is new, so an existing file
        // keeps its own.
        db.executef("INSERT INTO info VALUES('language', '%q')", language);
        db.execute("INSERT INTO info VALUES('version', '1')");
    }
}

namespace {

// The keyboard's word separators.
bool isSeparator(wxUniChar c) {
    // Only the characters listed here split a chunk; blanks are handled by addText.
    static const wchar_t set[] = L"/\\={}#<>()[]!?.,;:\"";
    for (const wchar_t* p = set; *p; ++p)
        if (static_cast<wxUniChar::value_type>(*p) == c.GetValue()) return true;
    return false;
}

bool isBlank(wxUniChar c) { return u_isUWhiteSpace(static_cast<UChar32>(c.GetValue())) != 0; }

bool isWordChar(wxUniChar c) {
    const UChar32 v = static_cast<UChar32>(c.GetValue());
    // Letters and combining marks (the M general categories) count as word characters, so accented
    // text in decomposed form stays one word.
    return u_isalpha(v) || (U_GET_GC_MASK(v) & U_GC_M_MASK) != 0;
}

bool isJoiner(wxUniChar c) { return c == '\'' || c == '-'; }

// A piece between separators, without the punctuation around it; empty when
// it is no word.  strippedFront/Back tell whether punctuation was dropped.
wxString cleanPiece(const wxString& piece, bool& strippedFront, bool& strippedBack) {
    // Both ends are trimmed of any character that is not a letter or digit; e.g. "(don't),"
    // becomes "don't", with both stripped flags set.
    size_t begin = 0, end = piece.length();
    while (begin < end && !u_isalnum(static_cast<UChar32>(piece[begin].GetValue()))) ++begin;
    while (end > begin && !u_isalnum(static_cast<UChar32>(piece[end - 1].GetValue()))) --end;
    strippedFront = begin > 0;
    strippedBack = end < piece.length();
    wxString word;
    for (size_t i = begin; i < end; ++i) {
        wxUniChar c = piece[i];
        if (c == wxUniChar(0x2019))  // typographic apostrophe: the keyboard types '
            c = '\'';
        // Any other character inside the piece, such as a digit in "x2", rejects the whole piece.
        if (!isWordChar(c) && !isJoiner(c)) return wxString();
        // Two joiners in a row, as in "well--known", reject the piece.
        if (isJoiner(c) && !word.empty() && isJoiner(word.Last())) return wxString();
        word += c;
    }
    // Words over 40 characters are rejected.
    if (word.length() > 40) return wxString();
    return word;
}

bool isAddress(const wxString& chunk) {
    const wxString lower = chunk.Lower();
    return lower.Contains("://") || lower.StartsWith("www.") || lower.Contains("@");
}

wxString lowerFirst(const wxString& w) {
    wxString r = w;
    // Requires a non-empty word; finish calls it only for non-empty words.
    r[0] = toLowerSimple(w[0]);
    return r;
}

}  // namespace

DictionaryBuilder::DictionaryBuilder(const wxString& language) : language_(language) {}

void DictionaryBuilder::addChunk(const wxString& chunk, bool& sentenceStart, bool& joined) {
    size_t start = 0;
    // The loop runs once more when start equals the length, so the text after the last separator
    // still becomes a piece; after that, start becomes length + 1 and the loop ends.
    while (start <= chunk.length()) {
        size_t end = start;
        while (end < chunk.length() && !isSeparator(chunk[end])) ++end;
        const wxString piece = chunk.Mid(start, end - start);
        // Empty pieces, between two separators or after a trailing separator, add no token and
        // leave the flags as they are.
        if (!piece.empty()) {
            bool front = false, back = false;
            Token t;
            t.word = cleanPiece(piece, front, back);
            t.sentenceStart = sentenceStart;
            // For "big (dog", "dog" has its front stripped, so it is not joined to "big".
            t.joined = joined && !front;
            tokens_.push_back(t);
            sentenceStart = false;
            // The next piece is joined only if this one was a word that ended without stripped
            // punctuation; in addText, joined survives the blanks between chunks, so in "big dog"
            // the token "dog" is joined.
            joined = !back && !t.word.empty();
        }
        if (end < chunk.length()) {
            // Any separator breaks the chain, so in "big,dog" the two words are never counted as a
            // pair.
            joined = false;
            const wxUniChar sep = chunk[end];
            if (sep == '.' || sep == '!' || sep == '?') sentenceStart = true;
        }
        start = end + 1;
    }
}

void DictionaryBuilder::addText(const wxString& text) {
    bool sentenceStart = true;
    bool joined = false;
    size_t i = 0;
    while (i < text.length()) {
        const wxUniChar c = text[i];
        // Line breaks are checked before isBlank because they are also white space, and only they
        // reset the flags.
        if (c == '\n' || c == '\r') {
            // A line is a paragraph: nothing pairs across it.
            sentenceStart = true;
            joined = false;
            ++i;
            continue;
        }
        if (isBlank(c)) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.length() && !isBlank(text[end])) ++end;
        const wxString chunk = text.Mid(i, end - i);
        if (isAddress(chunk)) {
            // An address still adds a token with an empty word, so it sits in the token sequence
            // and breaks pairing across it.
            Token t;
            t.sentenceStart = sentenceStart;
            tokens_.push_back(t);
            sentenceStart = false;
            joined = false;
        } else {
            addChunk(chunk, sentenceStart, joined);
        }
        i = end;
    }
}

void DictionaryBuilder::finish(const Options& options) {
    // Counts only words that do not start a sentence, as evidence of how each word is usually
    // capitalized.
    std::unordered_map<wxString, int, wxStringHash, wxStringEqual> mid;
    for (const Token& t : tokens_)
        if (!t.word.empty() && !t.sentenceStart) ++mid[t.word];

    // The form of each token as it is counted.
    std::vector<wxString> forms(tokens_.size());
    for (size_t i = 0; i < tokens_.size(); ++i) {
        const Token& t = tokens_[i];
        forms[i] = t.word;
        if (t.word.empty() || !t.sentenceStart || !u_isupper(static_cast<UChar32>(t.word[0].GetValue())))
            continue;
        const wxString lower = lowerFirst(t.word);
        auto itLower = mid.find(lower);
        auto itUpper = mid.find(t.word);
        const int lowerCount = itLower == mid.end() ? 0 : itLower->second;
        const int upperCount = itUpper == mid.end() ? 0 : itUpper->second;
        // For example, if "the" appears 5 times mid-sentence and "The" never does, a
        // sentence-initial "The" is counted as "the"; on a tie, the capital is kept.
        if (lowerCount > upperCount) forms[i] = lower;
    }

    std::unordered_map<wxString, int, wxStringHash, wxStringEqual> counts;
    for (const wxString& f : forms)
        if (!f.empty()) ++counts[f];

    words_.clear();
    for (const auto& e : counts)
        if (e.second >= options.minWordCount && passesLearningFilter(e.first) &&
            isLearnableWord(e.first, language_))
            words_.emplace_back(e.first, e.second);
    // unordered_map order is unspecified, so lessUtf16 breaks ties between equal counts and keeps
    // the output order the same from run to run.
    std::sort(words_.begin(), words_.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second > b.second;
        return lessUtf16(a.first, b.first);
    });
    if (options.maxWords > 0 && static_cast<int>(words_.size()) > options.maxWords)
        words_.resize(options.maxWords);

    std::unordered_map<wxString, int, wxStringHash, wxStringEqual> kept;
    // Only the keys matter here; a pair counts only when both of its forms survived the filters
    // and the maxWords cut.
    for (const auto& w : words_) kept[w.first] = w.second;
    std::map<std::pair<wxString, wxString>, int> pairCounts;
    for (size_t i = 1; i < tokens_.size(); ++i) {
        // The pair is counted only when the second token was joined to the first and both tokens
        // are words.
        if (!tokens_[i].joined || forms[i].empty() || forms[i - 1].empty()) continue;
        if (kept.count(forms[i]) == 0 || kept.count(forms[i - 1]) == 0) continue;
        ++pairCounts[{forms[i - 1], forms[i]}];
    }
    pairs_.clear();
    for (const auto& p : pairCounts)
        if (p.second >= options.minPairCount) pairs_.insert(p);
}

bool DictionaryBuilder::write(const wxString& path, const Options& options, wxString* error) {
    finish(options);
    auto fail = [&](const wxString& why) {
        if (error) *error = why;
        return false;
    };

    wxString why;
    // The callback fills the file at part; its failure reason travels out through why.
    const bool written = replaceFile(path, [&](const wxString& part) {
        auto failed = [&](const wxString& reason) {
            why = reason;
            return false;
        };

        // The fixed "en_US" system locale keeps the chosen locale from depending on the machine
        // that builds the file.
        const std::string locale = collationLocaleFor(language_, "en_US");
        // These are declared before db, so db is destroyed first, and the collations outlive the
        // connection as registerCollations requires.
        Collation useCase(locale, CollationUseCase);
        Collation noCase(locale, CollationIgnoreCase);
        DictionaryDatabase db;
        if (!db.open(part)) return failed("cannot create " + part + ": " + db.lastError());
        if (!registerCollations(db.handle(), useCase, noCase))
            return failed("cannot register the collations");
        createMissingTables(db, language_);
        db.execute("INSERT INTO info VALUES('collation', 'win32')");
        db.executef("INSERT INTO info VALUES('collation_version', '%q')", collatorVersionText(locale));

        bool ok = db.execute("BEGIN");
        std::unordered_map<wxString, int, wxStringHash, wxStringEqual> ids;
        // Words are inserted from most to least frequent, so when two words collide under the
        // UNIQUE USECASE column, the more frequent one is kept.
        for (const auto& w : words_) {
            if (!ok) break;
            if (db.executef("INSERT INTO words VALUES(NULL, '%q', %d, 0, 0)", w.first, w.second))
                ids[w.first] = static_cast<int>(db.lastInsertRowId());
            else if (db.lastErrorCode() != SQLITE_CONSTRAINT)
                ok = false;  // a word equal to a more frequent one is skipped; anything else is an error
        }
        // Only pairs whose two words were both inserted get links; the rest are dropped.
        std::vector<std::pair<std::pair<int, int>, int>> links;
        for (const auto& p : pairs_) {
            auto l = ids.find(p.first.first);
            auto r = ids.find(p.first.second);
            if (l != ids.end() && r != ids.end()) links.push_back({{l->second, r->second}, p.second});
        }
        // Sorting by (left_id, right_id) inserts the links in the order of links_idx.
        std::sort(links.begin(), links.end());
        for (const auto& l : links) {
            if (!ok) break;
            ok = db.executef("INSERT INTO links VALUES(%d, %d, %d, 0, 0)", l.first.first, l.first.second,
                             l.second);
        }
        ok = ok && db.execute("END");
        if (!ok) {
            // The error is read before close so that the message belongs to the failing statement.
            const wxString reason = db.lastError();
            db.close();
            return failed("cannot write " + part + ": " + reason);
        }
        db.close();
        return true;
    });
    // An empty why means the callback succeeded and replaceFile still failed, so the rename is
    // reported as the cause.
    if (!written) return fail(why.empty() ? "cannot rename " + path + ".part to " + path : why);
    return true;
}
