/*
 * Compares UTF-8 texts with ICU collators on behalf of SQLite, and picks the ICU locale used for a
 * dictionary language. A Collation opens its collator only on its first comparison and remembers a
 * failed open. compareWords adds a length tie-break to that result. registerCollations passes both
 * Collation objects to SQLite as callback contexts, so each comparison under USECASE or NOCASE
 * runs collationCallback and then compareWords. systemLocaleName, which a test override can
 * replace, supplies the default locale for collationLocaleFor and systemUiLanguage.
 */
#include "core/prediction/collation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <wx/intl.h>

#include <cstring>

namespace {

// The override is a function-local static, so it is built on first use; an empty value means no
// override is set.
std::string& localeOverride() {
    static std::string name;
    return name;
}

// Number of UTF-16 code units of a UTF-8 text.
int utf16Length(const char* s, int len) {
    // Counts one unit per lead byte and two per lead byte of 0xF0 or more; e.g. "aé" (61 C3 A9)
    // gives 2, and a single four-byte character also gives 2.
    int units = 0;
    for (int i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        units += (c >= 0xF0) ? 2 : 1;      // four-byte sequences need a surrogate pair
    }
    return units;
}

// Matches only a whole language part: for code "de", "de" and "de_AT" match but "del" does not; a
// null name or an empty code never matches.
bool startsWithCode(const char* name, const std::string& code) {
    if (!name || code.empty()) return false;
    const size_t n = code.size();
    return std::strncmp(name, code.c_str(), n) == 0 && (name[n] == '\0' || name[n] == '_');
}

// SQLite hands back the context pointer given at registration, which is the Collation object
// registered for that collation name.
int collationCallback(void* context, int aLen, const void* a, int bLen, const void* b) {
    return compareWords(*static_cast<Collation*>(context), static_cast<const char*>(a), aLen,
                        static_cast<const char*>(b), bLen);
}

}  // namespace

Collation::Collation(const std::string& locale, unsigned flags) : locale_(locale), flags_(flags) {}

Collation::~Collation() {
    if (collator_) ucol_close(collator_);
}

void Collation::setLocale(const std::string& locale) {
    // The collator is kept only when the locale is unchanged and an open was already tried;
    // otherwise it is dropped, and the next collator() call opens one for the new locale.
    if (locale == locale_ && (collator_ || failed_)) return;
    locale_ = locale;
    if (collator_) ucol_close(collator_);
    collator_ = nullptr;
    failed_ = false;
}

UCollator* Collation::collator() {
    // failed_ stops a locale that ICU rejects from being retried on every comparison; later calls
    // get null until setLocale resets it.
    if (collator_ || failed_) return collator_;
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open(locale_.c_str(), &status);
    if (U_FAILURE(status) || !collator_) {
        if (collator_) ucol_close(collator_);
        collator_ = nullptr;
        failed_ = true;
        return nullptr;
    }
    // Secondary strength ignores case but keeps accent differences; tertiary strength also
    // separates case.
    ucol_setStrength(collator_, (flags_ & CollationIgnoreCase) ? UCOL_SECONDARY : UCOL_TERTIARY);
    return collator_;
}

int Collation::compareUtf8(const char* a, int aLen, const char* b, int bLen) {
    UCollator* c = collator();
    if (!c) return 0;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(c, a, aLen, b, bLen, &status);
    if (U_FAILURE(status)) return 0;
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

int compareWords(Collation& collation, const char* a, int aLen, const char* b, int bLen) {
    const int r = collation.compareUtf8(a, aLen, b, bLen);
    // For example, if ICU finds a 2-byte text equal to a 3-byte one whose UTF-16 lengths are 1 and
    // 2, the first sorts lower. When ICU is unusable, only the lengths decide.
    if (r != 0 || aLen == bLen) return r;
    const int a16 = utf16Length(a, aLen);
    const int b16 = utf16Length(b, bLen);
    if (a16 == b16) return aLen < bLen ? -1 : 1;
    return a16 < b16 ? -1 : 1;
}

bool registerCollations(sqlite3* db, Collation& useCase, Collation& noCase) {
    if (!db) return false;
    const int r1 =
        sqlite3_create_collation_v2(db, "USECASE", SQLITE_UTF8, &useCase, collationCallback, nullptr);
    const int r2 =
        sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, &noCase, collationCallback, nullptr);
    // Both registrations are always attempted, even when the first one fails.
    return r1 == SQLITE_OK && r2 == SQLITE_OK;
}

std::string collatorVersionText(const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open(locale.c_str(), &status);
    if (U_FAILURE(status) || !c) {
        if (c) ucol_close(c);
        return std::string();
    }
    UVersionInfo v;
    ucol_getVersion(c, v);
    // The locale whose rules the collator really uses ("root" for most
    // languages and regions), so that de and de_AT with the same rules agree.
    const char* actual = ucol_getLocaleByType(c, ULOC_ACTUAL_LOCALE, &status);
    const std::string rules = (U_SUCCESS(status) && actual && *actual) ? actual : locale;
    ucol_close(c);
    char buf[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(v, buf);
    // The result is the version string, a space, and the rules' locale, e.g. a version followed by
    // " root".
    return std::string(buf) + " " + rules;
}

std::string systemLocaleName() {
    // A non-empty override wins over whatever locale wx reports for the system.
    if (!localeOverride().empty()) return localeOverride();
    const int lang = wxLocale::GetSystemLanguage();
    if (lang != wxLANGUAGE_UNKNOWN && lang != wxLANGUAGE_DEFAULT) {
        const wxString name = wxLocale::GetLanguageCanonicalName(lang);
        if (!name.empty()) return std::string(name.utf8_str());
    }
    return "en_US";
}

wxString systemUiLanguage() {
    const std::string name = systemLocaleName();
    // Takes the first two characters, lowercased, so "de_AT" gives "de".
    if (name.size() < 2) return "en";
    return wxString::FromUTF8(name.substr(0, 2).c_str()).Lower();
}

void setSystemLocaleOverride(const std::string& name) { localeOverride() = name; }

std::string collationLocaleFor(const wxString& code, const std::string& systemLocale) {
    const std::string sys = systemLocale.empty() ? systemLocaleName() : systemLocale;
    const std::string c(code.Lower().utf8_str());
    // The system locale is preferred so that regional rules apply; with code "de" and system
    // "fr_FR", the loop instead returns the first ICU locale named "de" or "de_…".
    if (startsWithCode(sys.c_str(), c)) return sys;
    const int32_t n = uloc_countAvailable();
    for (int32_t i = 0; i < n; ++i) {
        const char* name = uloc_getAvailable(i);
        if (startsWithCode(name, c)) return name;
    }
    return sys;
}
