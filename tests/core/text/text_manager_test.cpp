// TextManager: file format, language list, language choice, look-up.
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/intl.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "text_test_support.h"

namespace {

std::vector<wxString> codes(std::initializer_list<const char*> list) {
    std::vector<wxString> v;
    for (const char* c : list) v.emplace_back(c);
    return v;
}

// ---- file format -------------------------------------------------------------

struct FormatCase {
    const char* name;
    std::string content;              // bytes of Klavo_qa.txt
    const char* key;                  // looked up (UTF-8)
    std::optional<std::string> text;  // expected text; none: not defined
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, LineRules) {
    const FormatCase& c = GetParam();
    TempProgramDir dir;
    dir.writeLanguage("qa", c.content);
    TextManager tm("qa", dir.path(), testOptions("en_US", false));
    ASSERT_EQ(tm.getLanguage(), "qa");

    wxString key = utf8(c.key);
    if (c.text)
        EXPECT_EQ(tm.getText(key), utf8(c.text->c_str()));
    else
        EXPECT_EQ(tm.getText(key), key) << "the key must not be defined";
}

const FormatCase kFormatCases[] = {
    {"ByteOrderMarkIsNotPartOfTheKey",
     "\xEF\xBB\xBF"
     "FIRST=one\nSECOND=two\n",
     "FIRST", std::string("one")},
    {"ByteOrderMarkNeverStartsAKey",
     "\xEF\xBB\xBF"
     "FIRST=one\n",
     "\xEF\xBB\xBF"
     "FIRST",
     std::nullopt},
    {"WithoutByteOrderMark", "FIRST=one\n", "FIRST", std::string("one")},
    {"FurtherEqualSignsBelongToTheText", "LINK=<a href=\"x\">y</a>=z\n", "LINK",
     std::string("<a href=\"x\">y</a>=z")},
    {"LeadingBlankDefinesNothing", " LEAD=x\n", "LEAD", std::nullopt},
    {"LeadingBlankDoesNotDefineTheBlankKey", " LEAD=x\n", " LEAD", std::nullopt},
    {"LeadingTabDefinesNothing", "\tTAB=x\n", "TAB", std::nullopt},
    {"HashLineDefinesNothing", "#HASH=x\n", "#HASH", std::nullopt},
    {"SlashLineDefinesNothing", "//SLASH=x\n/SLASH=y\n", "/SLASH", std::nullopt},
    {"BackslashNIsALineFeed", "NL=one\\ntwo\\n\n", "NL", std::string("one\ntwo\n")},
    {"OtherBackslashesStay", "BS=a\\tb\\\\c\n", "BS", std::string("a\\tb\\\\c")},
    {"AppNameInTextIsTheProductName", "NAME=APPNAME and APPNAME\n", "NAME", std::string("Klavo and Klavo")},
    {"AppNameInKeyStays", "APPNAME_KEY=v\n", "APPNAME_KEY", std::string("v")},
    {"AppNameInKeyIsNotReplaced", "APPNAME_KEY=v\n", "Klavo_KEY", std::nullopt},
    {"EmptyTextAfterEqualSign", "EMPTY=\n", "EMPTY", std::string()},
    {"BlankBeforeEqualSignBelongsToTheKey", "KEY =v\n", "KEY ", std::string("v")},
    {"BlankBeforeEqualSignKeyWithoutBlank", "KEY =v\n", "KEY", std::nullopt},
    {"TextKeepsItsBlanks", "PAD= padded \n", "PAD", std::string(" padded ")},
    {"LineWithoutEqualSignIsSkipped", "NOEQ\nNEXT=ok\n", "NOEQ", std::nullopt},
    {"LineAfterBrokenLineIsRead", "NOEQ\nNEXT=ok\n", "NEXT", std::string("ok")},
    {"CarriageReturnLineEnds", "CR=value\r\nCR2=v2\r\n", "CR", std::string("value")},
    {"LastLineWithoutLineEnd", "A=1\nLAST=end", "LAST", std::string("end")},
    {"LaterLineWins", "DUP=first\nOTHER=x\nDUP=second\n", "DUP", std::string("second")},
    {"KeysAreCaseSensitive", "Case=x\n", "CASE", std::nullopt},
    {"Utf8Text", "UML=\xC3\x84nderung \xE2\x87\x90\n", "UML", std::string("\xC3\x84nderung \xE2\x87\x90")},
    {"InvalidUtf8LineIsSkipped", "BAD=\xFF\xFE\nGOOD=ok\n", "BAD", std::nullopt},
    {"LineAfterInvalidUtf8IsRead", "BAD=\xFF\xFE\nGOOD=ok\n", "GOOD", std::string("ok")},
    {"EmptyKeyIsSkipped", "=orphan\n", "", std::string()},
    {"EmptyTextKeyStaysEmpty", "TM_EMPTY=not empty\n", "TM_EMPTY", std::string()},
};

INSTANTIATE_TEST_SUITE_P(TextFile, FormatTest, ::testing::ValuesIn(kFormatCases),
                         [](const ::testing::TestParamInfo<FormatCase>& i) {
                             return std::string(i.param.name);
                         });

// ---- language list ---------------------------------------------------------

TEST(TextManagerLanguages, BuiltInsWithoutTranslationsFolder) {
    TempProgramDir dir;
    TextManager tm("", dir.path(), testOptions("en_US", true));
    EXPECT_EQ(tm.languages(), codes({"de", "en", "sl"}));
    EXPECT_EQ(TextManager::getLanguageNames(tm.languages()),
              (std::vector<wxString>{"Deutsch", "English",
                                     utf8("Sloven\xC5\xA1\xC4\x8D"
                                          "ina")}));
}

TEST(TextManagerLanguages, FolderFileComesFirstAndOnlyTwoLetterCodesCount) {
    TempProgramDir dir;
    dir.writeLanguage("fr", "KB_QUIT=Quitter\n");
    dir.writeFile("Klavo_deu.txt", "KB_QUIT=x\n");                    // 13 characters
    dir.writeFile("Klavo_pt-BR.txt", "KB_QUIT=x\n");                  // a language with a region
    dir.writeFile("Klavo_x.txt", "KB_QUIT=x\n");                      // 11 characters
    dir.writeFile("Other_it.txt", "KB_QUIT=x\n");                     // wrong name
    wxFileName::Mkdir(dir.translationsDir() + "Klavo_nl.txt", 0700);  // a folder, not a file

    TextManager tm("fr", dir.path(), testOptions("en_US", true));
    EXPECT_EQ(tm.languages(), codes({"fr", "de", "en", "sl"}));
    EXPECT_EQ(tm.getLanguage(), "fr");
    EXPECT_EQ(tm.getText("KB_QUIT"), "Quitter");
    EXPECT_EQ(tm.getText("SF_MISC"), "Misc");  // from the built-in English file
    EXPECT_EQ(TextManager::getLanguageNames(tm.languages()).front(), utf8("Fran\xC3\xA7"
                                                                          "ais"));
}

TEST(TextManagerLanguages, FolderFilesKeepTheFolderOrder) {
    TempProgramDir dir;
    for (const char* code : {"pl", "cs", "it", "nl"}) dir.writeLanguage(code, "X=y\n");
    std::vector<wxString> listing;
    wxDir folder(dir.translationsDir());
    wxString name;
    for (bool more = folder.GetFirst(&name, "Klavo_*.txt", wxDIR_FILES); more; more = folder.GetNext(&name))
        listing.push_back(name.Mid(6, 2));
    listing.insert(listing.end(), {"de", "en", "sl"});

    TextManager tm("", dir.path(), testOptions("en_US", true));
    EXPECT_EQ(tm.languages(), listing);
}

TEST(TextManagerLanguages, FolderFileOverridesTheBuiltInFileOfItsCode) {
    TempProgramDir dir;
    dir.writeLanguage("de",
                      "\xEF\xBB\xBF"
                      "KB_QUIT=Ordner beenden\n");
    TextManager tm("de", dir.path(), testOptions("en_US", true));

    EXPECT_EQ(tm.languages(), codes({"de", "en", "sl"}));
    EXPECT_EQ(tm.getText("KB_QUIT"), "Ordner beenden");
    // The built-in German file is not read at all: other keys come from English.
    EXPECT_EQ(tm.getText("SF_MISC"), "Misc");
}

// ---- choosing the language ---------------------------------------------------

struct ChoiceCase {
    const char* name;
    std::vector<const char*> folderCodes;
    bool builtIns;
    const char* stored;
    const char* systemLocale;
    const char* expected;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class LanguageChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LanguageChoiceTest, FallbackRules) {
    const ChoiceCase& c = GetParam();
    TempProgramDir dir;
    for (const char* code : c.folderCodes) dir.writeLanguage(code, std::string("THIS=") + code + "\n");
    LogCapture log;
    TextManager tm(c.stored, dir.path(), testOptions(c.systemLocale, c.builtIns));
    EXPECT_EQ(tm.getLanguage(), c.expected);
    EXPECT_TRUE(log.messages.empty()) << "no message while a language exists";
}

const ChoiceCase kChoiceCases[] = {
    {"GermanSystemGivesGerman", {}, true, "", "de_DE", "de"},
    {"AustrianSystemGivesGerman", {}, true, "", "de_AT", "de"},
    {"FrenchSystemWithoutFrenchFileGivesEnglish", {}, true, "", "fr_FR", "en"},
    {"FrenchSystemWithFrenchFileGivesFrench", {"fr"}, true, "", "fr_FR", "fr"},
    {"UnknownSystemLanguageGivesEnglish", {}, true, "", "", "en"},
    {"StoredLanguageWins", {}, true, "sl", "de_DE", "sl"},
    {"StoredCodeGoneFallsBackToSystem", {}, true, "fr", "de_DE", "de"},
    {"StoredCodeGoneFallsBackToEnglish", {}, true, "fr", "ja_JP", "en"},
    {"StoredCodeIsComparedExactly", {}, true, "DE", "sl_SI", "sl"},
    {"FolderOnlyGermanSystem", {"it", "de"}, false, "", "de_CH", "de"},
};

INSTANTIATE_TEST_SUITE_P(TextManager, LanguageChoiceTest, ::testing::ValuesIn(kChoiceCases),
                         [](const ::testing::TestParamInfo<ChoiceCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(TextManagerChoice, WithoutEnglishTheFirstEntryOfTheList) {
    TempProgramDir dir;
    dir.writeLanguage("it", "THIS=it\n");
    dir.writeLanguage("pl", "THIS=pl\n");
    TextManager tm("xx", dir.path(), testOptions("ja_JP", false));
    ASSERT_EQ(tm.languages().size(), 2u);
    EXPECT_EQ(tm.getLanguage(), tm.languages().front());
    EXPECT_EQ(tm.getText("THIS"), tm.languages().front());
}

TEST(TextManagerChoice, SystemLanguageFollowsTheEnvironment) {
    struct Case {
        const char* lcAll;
        const char* expected;
    } cases[] = {{"de_DE.UTF-8", "de"}, {"fr_FR.UTF-8", "fr"}, {"sl_SI.UTF-8", "sl"}};

    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        unsetenv(n);
    }
    for (const Case& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        EXPECT_EQ(TextManager::systemLanguage(), c.expected) << c.lcAll;
    }
    // The default options ask the toolkit: a German system gives German.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    {
        TempProgramDir dir;
        TextManager tm("", dir.path());
        EXPECT_EQ(tm.getLanguage(), "de");
    }
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

// ---- look-up -------------------------------------------------------------------

TEST(TextManagerLookup, KeyOnlyInEnglishShowsInEveryLanguage) {
    TempProgramDir dir;
    dir.writeLanguage("en", "ONLY_EN=english text\nBOTH=english both\n");
    dir.writeLanguage("de", "BOTH=deutsch beide\n");
    dir.writeLanguage("fr", "BOTH=les deux\n");
    TextManager tm("de", dir.path(), testOptions("en_US", false));

    for (const wxString& code : codes({"de", "fr", "en"})) {
        tm.setLanguage(code);
        ASSERT_EQ(tm.getLanguage(), code);
        EXPECT_EQ(tm.getText("ONLY_EN"), "english text") << code;
    }
    tm.setLanguage("fr");
    EXPECT_EQ(tm.getText("BOTH"), "les deux");
}

TEST(TextManagerLookup, UnknownKeyReturnsItselfAsTheSameObject) {
    TempProgramDir dir;
    TextManager tm("en", dir.path(), testOptions("en_US", true));

    const wxString& first = tm.getText("NO_SUCH_KEY");
    EXPECT_EQ(first, "NO_SUCH_KEY");
    // Many more insertions make the table grow; the first text must stay put.
    for (int i = 0; i < 2000; ++i) tm.getText(wxString::Format("FILLER_%d", i));
    const wxString& second = tm.getText("NO_SUCH_KEY");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second, "NO_SUCH_KEY");
}

TEST(TextManagerLookup, KnownTextIsTheSameObjectOnEveryCall) {
    TempProgramDir dir;
    TextManager tm("de", dir.path(), testOptions("en_US", true));
    const wxString& a = tm.getText("KB_QUIT");
    tm.getText("SOMETHING_NEW");
    EXPECT_EQ(&a, &tm.getText("KB_QUIT"));
}

TEST(TextManagerLookup, EmptyKeyTextIsEmptyInEveryLanguage) {
    TempProgramDir dir;
    dir.writeLanguage("fr", "TM_EMPTY=pas vide\nX=y\n");
    TextManager tm("", dir.path(), testOptions("en_US", true));
    ASSERT_EQ(tm.languages().size(), 4u);
    for (const wxString& code : tm.languages()) {
        tm.setLanguage(code);
        EXPECT_TRUE(tm.getText("TM_EMPTY").empty()) << code;
    }
}

TEST(TextManagerLookup, FileRemovedAfterTheScanLeavesEnglish) {
    TempProgramDir dir;
    dir.writeLanguage("en", "KB_QUIT=Quit\n");
    wxString de = dir.writeLanguage("de", "KB_QUIT=Beenden\nONLY_DE=nur deutsch\n");
    TextManager tm("de", dir.path(), testOptions("de_DE", false));
    ASSERT_EQ(tm.getText("KB_QUIT"), "Beenden");

    ASSERT_TRUE(wxRemoveFile(de));
    LogCapture log;
    tm.setLanguage("de");
    EXPECT_EQ(tm.getLanguage(), "de");
    EXPECT_EQ(tm.getText("KB_QUIT"), "Quit");
    EXPECT_EQ(tm.getText("ONLY_DE"), "ONLY_DE");
    EXPECT_TRUE(tm.getText("TM_EMPTY").empty());
    EXPECT_TRUE(log.messages.empty());
}

TEST(TextManagerLookup, SetLanguageReloadsFromTheFile) {
    TempProgramDir dir;
    dir.writeLanguage("en", "A=one\n");
    TextManager tm("en", dir.path(), testOptions("en_US", false));
    ASSERT_EQ(tm.getText("A"), "one");
    dir.writeLanguage("en", "A=two\n");
    tm.setLanguage("en");
    EXPECT_EQ(tm.getText("A"), "two");
}

// ---- no translation file at all ---------------------------------------------

TEST(TextManagerNoFiles, EmptyLanguageAndEveryKeyShowsItself) {
    TempProgramDir dir;
    LogCapture log;
    TextManager tm("de", dir.path(), testOptions("de_DE", false));

    EXPECT_TRUE(tm.languages().empty());
    EXPECT_EQ(tm.getLanguage(), "");
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0], "No translation file found!");

    for (const char* key : {"KB_QUIT", "APPNAME", "SF_MISC", "KLAVO"}) EXPECT_EQ(tm.getText(key), key);
    EXPECT_TRUE(tm.getText("TM_EMPTY").empty());

    tm.setLanguageByIndex(0);
    tm.setLanguageByIndex(-1);
    EXPECT_EQ(tm.getLanguage(), "");
}

TEST(TextManagerNoFiles, TranslationsFolderWithoutMatchingFiles) {
    TempProgramDir dir;
    dir.writeFile("Klavo_deu.txt", "KB_QUIT=x\n");
    dir.writeFile("readme.txt", "KB_QUIT=x\n");
    LogCapture log;
    TextManager tm("", dir.path(), testOptions("en_US", false));
    EXPECT_TRUE(tm.languages().empty());
    EXPECT_EQ(tm.getText("KB_QUIT"), "KB_QUIT");
    EXPECT_EQ(log.messages.size(), 1u);
}

// ---- choosing by index ---------------------------------------------------------

TEST(TextManagerIndex, WrapsAtBothEnds) {
    TempProgramDir dir;
    TextManager tm("en", dir.path(), testOptions("en_US", true));
    ASSERT_EQ(tm.languages(), codes({"de", "en", "sl"}));
    const int n = static_cast<int>(tm.languages().size());

    struct Case {
        int index;
        const char* expected;
    } cases[] = {{-1, "sl"}, {n, "de"}, {1, "en"}, {-7, "sl"}, {n + 5, "de"}, {0, "de"}, {n - 1, "sl"}};
    for (const Case& c : cases) {
        tm.setLanguageByIndex(c.index);
        EXPECT_EQ(tm.getLanguage(), c.expected) << "index " << c.index;
    }
    tm.setLanguageByIndex(0);
    EXPECT_EQ(tm.getText("KB_DELETE"), "Entf");
}

// ---- display names ---------------------------------------------------------------

TEST(TextManagerNames, TableThenLocaleDatabaseThenCode) {
    const wxLanguageInfo* dutch = wxLocale::FindLanguageInfo("nl");
    ASSERT_NE(dutch, nullptr);
    ASSERT_NE(dutch->Description, "nl");

    std::vector<wxString> names =
        TextManager::getLanguageNames(codes({"de", "en", "fr", "es", "it", "sl", "nl", "qq", ""}));
    std::vector<wxString> expected = {"Deutsch",
                                      "English",
                                      utf8("Fran\xC3\xA7"
                                           "ais"),
                                      utf8("Espa\xC3\xB1"
                                           "ol"),
                                      "Italiano",
                                      utf8("Sloven\xC5\xA1\xC4\x8D"
                                           "ina"),
                                      dutch->Description,
                                      "qq",
                                      ""};
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(TextManager::getLanguageNames({}).empty());
}

// ---- the process-wide manager ------------------------------------------------

TEST(TextManagerGlobal, TrUsesTheInstalledManager) {
    ASSERT_EQ(textManager(), nullptr);
    EXPECT_EQ(tr("KB_QUIT"), "KB_QUIT");

    TempProgramDir dir;
    TextManager tm("en", dir.path(), testOptions("en_US", true));
    setTextManager(&tm);
    EXPECT_EQ(textManager(), &tm);
    EXPECT_EQ(tr("APP_QUIT"), "Quit Klavo?");
    EXPECT_EQ(tr("UNKNOWN_KEY"), "UNKNOWN_KEY");
    setTextManager(nullptr);
    EXPECT_EQ(tr("APP_QUIT"), "APP_QUIT");
}

TEST(FillIn, FillsThePlaceholdersInOrderWhateverTheText) {
    EXPECT_EQ(fillIn("The file %s: %s.", {"a.db3", "damaged"}), "The file a.db3: damaged.");
    // A missing translation is its bare key: nothing to fill, nothing breaks.
    EXPECT_EQ(fillIn("WORD_DB_UNUSABLE", {"a", "b", "c", "d"}), "WORD_DB_UNUSABLE");
    EXPECT_EQ(fillIn("%s and %s", {"one"}), "one and %s");
    EXPECT_EQ(fillIn("100% of %s", {"it"}), "100% of it");
    // A path that holds "%s" is taken as it is.
    EXPECT_EQ(fillIn("%s, %s", {"/tmp/%s", "x"}), "/tmp/%s, x");
}

}  // namespace
