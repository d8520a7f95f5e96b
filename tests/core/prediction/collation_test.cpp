// The USECASE and NOCASE collations: locale order, case handling and the
// length tie-break, alone and as SQLite sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/prediction/collation.h"
#include "prediction_test_support.h"

namespace {

int cmp(Collation& c, const std::string& a, const std::string& b) {
    return compareWords(c, a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
}

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

struct CompareCase {
    const char* locale;
    unsigned flags;
    const char* a;
    const char* b;
    int expected;
};

class CompareWordsTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareWordsTest, OrdersAsTheLocaleDoes) {
    const CompareCase& c = GetParam();
    Collation coll(c.locale, c.flags);
    EXPECT_EQ(sign(cmp(coll, c.a, c.b)), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(sign(cmp(coll, c.b, c.a)), -c.expected) << "reversed";
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareWordsTest,
                         ::testing::Values(
                             // Case-sensitive: Haus and haus are two words; lower case first.
                             CompareCase{"de", CollationUseCase, "haus", "Haus", -1},
                             // Case-insensitive: the same word.
                             CompareCase{"de", CollationIgnoreCase, "haus", "Haus", 0},
                             CompareCase{"de", CollationIgnoreCase, "HAUS", "haus", 0},
                             // Locale order, not byte order: umlauts sort with their base letter.
                             CompareCase{"de", CollationUseCase, "\xc3\xa4rger", "azur", -1},  // ärger < azur
                             CompareCase{"de", CollationUseCase, "Zebra", "\xc3\xa4rger", 1},
                             // Accents still distinguish under NOCASE (secondary strength).
                             CompareCase{"fr", CollationIgnoreCase, "cote", "c\xc3\xb4te", -1},
                             // Equal under the locale but different lengths: the shorter (in
                             // UTF-16 units) first; precomposed e-acute vs e + combining acute.
                             CompareCase{"fr", CollationUseCase, "caf\xc3\xa9", "cafe\xcc\x81", -1},
                             // Same UTF-16 length, different UTF-8 length: the shorter byte form
                             // first.  A control character is ignorable to the collator.
                             CompareCase{"en", CollationUseCase, "ab\x01", "ab\xc2\xad", -1},
                             CompareCase{"en", CollationUseCase, "word", "word", 0}));

TEST(Collation, SqliteOrdersAndComparesWithBothCollations) {
    predtest::Folders folders;
    const wxString path = folders.data("de");
    predtest::RawDb db(path, "de");
    ASSERT_TRUE(db.exec("CREATE TABLE t (w TEXT NOT NULL UNIQUE COLLATE USECASE)"));
    for (const char* w : {"Haus", "haus", "\xc3\xa4rger", "Apfel", "apfel", "zebra"})
        ASSERT_TRUE(db.exec("INSERT INTO t VALUES(" + predtest::sq(w) + ")")) << w;
    // USECASE keeps Haus and haus apart (the UNIQUE constraint allowed both)
    // and orders them by the German rules.
    EXPECT_EQ(db.rows("SELECT w FROM t ORDER BY w"),
              (std::vector<std::string>{"apfel", "Apfel", "\xc3\xa4rger", "haus", "Haus", "zebra"}));
    EXPECT_EQ(db.number("SELECT count(*) FROM t WHERE w='haus'"), 1);
    // A second "haus" breaks the constraint.
    EXPECT_FALSE(db.exec("INSERT INTO t VALUES('haus')"));
    // NOCASE treats them as equal.
    EXPECT_EQ(db.number("SELECT count(*) FROM t WHERE w='HAUS' COLLATE NOCASE"), 2);
    EXPECT_EQ(db.number("SELECT count(DISTINCT w COLLATE NOCASE) FROM t"), 4);
}

TEST(Collation, LocaleComesFromTheSystemWhenItSpeaksTheLanguage) {
    struct Case {
        const char* code;
        const char* system;
        const char* expected;
    } cases[] = {
        {"de", "de_AT", "de_AT"},  // a German dictionary on an Austrian system
        {"de", "en_US", "de"},     // on an English system: the first German locale
        {"en", "en_GB", "en_GB"}, {"fr", "de_DE", "fr"},
        {"qq", "de_CH", "de_CH"},  // unknown code: the system's locale
    };
    for (const Case& c : cases)
        EXPECT_EQ(collationLocaleFor(c.code, c.system), c.expected) << c.code << " on " << c.system;
}

TEST(Collation, SystemLanguageOverrideDecidesTheUiLanguage) {
    setSystemLocaleOverride("de_AT");
    EXPECT_EQ(systemUiLanguage(), "de");
    EXPECT_EQ(systemLocaleName(), "de_AT");
    setSystemLocaleOverride(std::string());
    EXPECT_EQ(systemUiLanguage().length(), 2u);
}

}  // namespace
