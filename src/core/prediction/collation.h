// Locale-aware comparison of dictionary words.
//
// Every dictionary connection registers two collations that share one
// comparison function, compareWords():
//   USECASE  case-sensitive (ICU tertiary strength): the `word` column, its
//            UNIQUE constraint, its index and every ORDER BY word;
//   NOCASE   case-insensitive (ICU secondary strength): replaces SQLite's
//            built-in collation of that name on the connection.
// Texts that the locale treats as equal but that differ in length are still
// ordered (shorter first), so two different words never compare equal unless
// they also have the same lengths.
#pragma once

#include <wx/string.h>

#include <string>

struct UCollator;
struct sqlite3;

// Comparison flags of a collation.
enum CollationFlags : unsigned {
    CollationUseCase = 0,
    CollationIgnoreCase = 1,
};

// One (locale, flags) pair with its ICU collator.  The collator is created
// lazily and re-created when the locale changes.
class Collation {
public:
    Collation(const std::string& locale = std::string(), unsigned flags = CollationUseCase);
    ~Collation();
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

    void setLocale(const std::string& locale);
    const std::string& locale() const { return locale_; }
    unsigned flags() const { return flags_; }

    // Negative, 0 or positive; the ICU comparison only, without the length
    // tie-break.  Returns 0 when ICU is not usable (no collator).
    int compareUtf8(const char* a, int aLen, const char* b, int bLen);

private:
    UCollator* collator();

    std::string locale_;
    unsigned flags_;
    UCollator* collator_ = nullptr;
    bool failed_ = false;
};

// Compares two UTF-8 texts (with their byte lengths) under the collation,
// with the length tie-break: texts that compare equal but differ in byte
// length are ordered by their UTF-16 lengths, and when those are equal too,
// by their UTF-8 byte lengths.
int compareWords(Collation& collation, const char* a, int aLen, const char* b, int bLen);

// Registers "USECASE" (useCase) and "NOCASE" (noCase) on the connection.
// The collation objects must outlive the connection.  False when SQLite
// refused either registration.
bool registerCollations(sqlite3* db, Collation& useCase, Collation& noCase);

// The ICU locale used to compare words of the two-letter dictionary language
// `code`: the system's default locale when its name begins with the code
// (so German on an Austrian system compares as de_AT), otherwise the first
// locale ICU knows whose name begins with the code, otherwise the system's
// default locale.  systemLocale is a canonical name such as "de_AT" (empty:
// the system's own, see systemLocaleName()).
std::string collationLocaleFor(const wxString& code, const std::string& systemLocale = std::string());

// Version of ICU's rules for the locale followed by the name of the locale
// that provides them, for telling whether an index was built under the same
// order; empty when ICU has no collator for the locale.
std::string collatorVersionText(const std::string& locale);

// Canonical name of the system's default locale ("de_AT"), or "en_US" when
// the system names none.  Tests may override it.
std::string systemLocaleName();
// Two-letter language code of the system's user-interface language, "en"
// when the system names none.
wxString systemUiLanguage();
// Replaces the system locale for systemLocaleName()/systemUiLanguage();
// an empty name restores the real one.
void setSystemLocaleOverride(const std::string& name);
