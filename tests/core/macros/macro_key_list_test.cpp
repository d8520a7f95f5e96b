// The ten text macros: their configuration keys in a real INI file, the
// accessors, and the date and time placeholders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/config_store.h"
#include "core/macros/macro_key_list.h"
#include "support/ini_text.h"
#include "support/scoped_env.h"
#include "support/scoped_texts.h"
#include "support/temp_dir.h"

namespace {

std::string u8(const wxString& s) { return std::string(s.utf8_str()); }

// A configuration file in a fresh temporary folder.
class MacroConfigTest : public ::testing::Test {
protected:
    wxString ini() const { return dir / "Klavo.ini"; }
    TempDir dir;
};

// ---- defaults ---------------------------------------------------------------------

struct DefaultCase {
    const char* language;
    const char* word;  // the translation of "MK_DEFAULTLABEL"
};

class DefaultLabels : public MacroConfigTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultLabels, FreshConfigurationHasNumberedLabelsAndEmptyTexts) {
    ScopedTexts texts(GetParam().language);
    ConfigStore store("Klavo", "Norvex", ini());
    MacroKeyList list;
    for (int i = 0; i < MacroKeyList::kCount; ++i) {
        SCOPED_TRACE(i);
        const std::string label = std::string(GetParam().word) + " " + std::to_string(i + 1);
        EXPECT_EQ(u8(list.getLabel(i)), label);
        EXPECT_EQ(u8(MacroKeyList::defaultLabel(i)), label);
        EXPECT_EQ(list.getText(i), "");
        ASSERT_NE(list.getRecord(i), nullptr);
        EXPECT_TRUE(list.getRecord(i)->autospace);
        EXPECT_FALSE(list.getRecord(i)->autoswitchback);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DefaultLabels,
                         ::testing::Values(DefaultCase{"en", "Text"}, DefaultCase{"de", "Text"},
                                           DefaultCase{"sl", "Besedilo"}),
                         [](const ::testing::TestParamInfo<DefaultCase>& i) {
                             return std::string(i.param.language);
                         });

TEST(MacroKeyListNoStore, DefaultsWithoutAConfiguration) {
    ScopedTexts texts("en");
    ASSERT_EQ(ConfigStore::current(), nullptr);
    MacroKeyList list;
    EXPECT_EQ(list.getLabel(0), "Text 1");
    EXPECT_EQ(list.getLabel(9), "Text 10");
    EXPECT_TRUE(list.getRecord(9)->autospace);
    EXPECT_FALSE(list.WriteConfig(nullptr));
}

// ---- reading ----------------------------------------------------------------------

TEST_F(MacroConfigTest, ReadsStoredMacros) {
    ScopedTexts texts("en");
    ASSERT_TRUE(writeFile(ini(),
                          "[macrokeys]\n"
                          "label_00=Greeting\n"
                          "text_00=Dear Sir,\\nthank you\n"
                          "autospace_00=0\n"
                          "autoswitchback_00=1\n"
                          "label_09=\n"
                          "text_09=#date#\n"));
    ConfigStore store("Klavo", "Norvex", ini());
    MacroKeyList list;
    EXPECT_EQ(list.getLabel(0), "Greeting");
    EXPECT_EQ(list.getText(0), "Dear Sir,\nthank you");
    EXPECT_FALSE(list.getRecord(0)->autospace);
    EXPECT_TRUE(list.getRecord(0)->autoswitchback);
    // A stored empty label stays empty; a missing one is the default.
    EXPECT_EQ(list.getLabel(9), "");
    EXPECT_EQ(list.getText(9), "#date#");
    EXPECT_EQ(list.getLabel(5), "Text 6");
    // Reading leaves the configuration's current path as it was.
    EXPECT_EQ(store.config()->GetPath(), "");
}

// A flag is on only when stored as the number 1; what is no number at all
// counts as missing (the default).
TEST_F(MacroConfigTest, StoredFlagValues) {
    struct Case {
        const char* stored;
        bool autospace;       // default on
        bool autoswitchback;  // default off
    } cases[] = {
        {"1", true, true},   {"0", false, false}, {"2", false, false},  {"-1", false, false},
        {"01", true, true},  {" 1 ", true, true}, {"yes", true, false}, {"true", true, false},
        {"1x", true, false}, {"", true, false},
    };
    ScopedTexts texts("en");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("stored: '") + c.stored + "'");
        TempDir d;
        ASSERT_TRUE(writeFile(d / "Klavo.ini", std::string("[macrokeys]\nautospace_04=") + c.stored +
                                                   "\nautoswitchback_04=" + c.stored + "\n"));
        ConfigStore store("Klavo", "Norvex", d / "Klavo.ini");
        MacroKeyList list;
        EXPECT_EQ(list.getRecord(4)->autospace, c.autospace);
        EXPECT_EQ(list.getRecord(4)->autoswitchback, c.autoswitchback);
    }
}

// ---- accessors --------------------------------------------------------------------

TEST(MacroKeyListIndices, OutsideZeroToNineIsIgnored) {
    ScopedTexts texts("en");
    MacroKeyList list;
    list.setLabel(9, "Last");
    list.setText(9, "last text");
    for (int i : {10, 11, -1, 1000}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.getLabel(i), "");
        EXPECT_EQ(list.getText(i), "");
        EXPECT_EQ(list.getRecord(i), nullptr);
        EXPECT_EQ(static_cast<const MacroKeyList&>(list).getRecord(i), nullptr);
        list.setLabel(i, "changed");
        list.setText(i, "changed");
    }
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(list.getLabel(i), MacroKeyList::defaultLabel(i));
        EXPECT_EQ(list.getText(i), "");
    }
    EXPECT_EQ(list.getLabel(9), "Last");
    EXPECT_EQ(list.getText(9), "last text");
}

// ---- writing ----------------------------------------------------------------------

TEST_F(MacroConfigTest, WriteConfigRoundTrip) {
    ScopedTexts texts("en");
    // Texts that the INI format must quote or escape.
    const std::vector<wxString> tricky = {
        "two\nlines",
        "  leading and trailing blanks  ",
        "\"quoted\" and a back\\slash",
        "a = b ; c # d",
        wxString::FromUTF8("Grüße, čšž"),
        "#datetime %d.%m.%Y#",
        "tab\tbetween",
        "",
    };
    {
        ConfigStore store("Klavo", "Norvex", ini());
        MacroKeyList list;
        for (int i = 0; i < MacroKeyList::kCount; ++i) {
            list.setLabel(i, wxString::Format("Label %d", i * 7));
            list.setText(i, tricky[static_cast<size_t>(i) % tricky.size()]);
            list.getRecord(i)->autospace = i % 2 == 0;
            list.getRecord(i)->autoswitchback = i % 3 == 0;
        }
        store.config()->SetPath("/somewhere");
        EXPECT_TRUE(list.WriteConfig(store.config()));
        EXPECT_EQ(store.config()->GetPath(), "/somewhere");  // left as it was
        store.config()->SetPath("/");
        ASSERT_TRUE(store.writeAll());
    }
    const std::string file = readFile(ini());
    std::vector<std::string> expectedKeys;
    for (int i = 0; i < MacroKeyList::kCount; ++i)
        for (const char* name : {"label", "text", "autospace", "autoswitchback"})
            expectedKeys.push_back(u8(wxString::Format("%s_%02d", name, i)));
    EXPECT_EQ(groupKeys(file, "macrokeys"), expectedKeys);
    EXPECT_NE(file.find("\nautospace_01=0\n"), std::string::npos);
    EXPECT_NE(file.find("\nautoswitchback_03=1\n"), std::string::npos);

    ConfigStore store("Klavo", "Norvex", ini());
    MacroKeyList list;
    for (int i = 0; i < MacroKeyList::kCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.getLabel(i), wxString::Format("Label %d", i * 7));
        EXPECT_EQ(u8(list.getText(i)), u8(tricky[static_cast<size_t>(i) % tricky.size()]));
        EXPECT_EQ(list.getRecord(i)->autospace, i % 2 == 0);
        EXPECT_EQ(list.getRecord(i)->autoswitchback, i % 3 == 0);
    }
}

TEST_F(MacroConfigTest, WrittenWhenTheListEnds) {
    ScopedTexts texts("en");
    ConfigStore store("Klavo", "Norvex", ini());
    {
        MacroKeyList list;
        list.setText(2, "kept");
        list.getRecord(2)->autoswitchback = true;
    }
    EXPECT_EQ(readText(store.config(), "/macrokeys/text_02", ""), "kept");
    EXPECT_EQ(readNumber(store.config(), "/macrokeys/autoswitchback_02", -1), 1);
    EXPECT_EQ(readText(store.config(), "/macrokeys/label_02", ""), "Text 3");
    // Registered while it lived, gone from the store afterwards.
    EXPECT_TRUE(store.writers().empty());
}

// ---- placeholders -----------------------------------------------------------------

// The moment used by the placeholder tests: Tuesday, 31 December 2024,
// 23:59:58 local time.
wxDateTime lastSecondsOf2024() { return wxDateTime(31, wxDateTime::Dec, 2024, 23, 59, 58); }

struct ExpandCase {
    const char* text;
    const char* expanded;
};

TEST(ExpandMacroText, PlaceholdersInTheCLocale) {
    ScopedEnv lcAll("LC_ALL", "C");
    const ExpandCase cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"#date#", "12/31/24"},
        {"#datum#", "12/31/24"},
        {"#time#", "23:59:58"},
        {"#zeit#", "23:59:58"},
        {"on #date# at #time#, again #date#", "on 12/31/24 at 23:59:58, again 12/31/24"},
        {"#date##date#", "12/31/2412/31/24"},
        // The date once and the year twice.
        {"#date# #datetime %Y# #datetime %Y#", "12/31/24 2024 2024"},
        {"#datetime %d.%m.%Y %H:%M#", "31.12.2024 23:59"},
        {"#datetime %A, %B %e#", "Tuesday, December 31"},
        {"#datetime %Y##datetime %m#", "202412"},
        {"#datetime %j#.", "366."},
        {"#datetime 100%%#", "100%"},
        {"#datetime #", ""},
        // Text around a format is kept as it is, also outside ASCII.
        {"#datetime %d. März#", "31. März"},
        // Without a closing "#" there is nothing to replace.
        {"#datetime %Y", "#datetime %Y"},
        {"#datetime%Y#", "#datetime%Y#"},
        // Placeholders are case-sensitive.
        {"#DATE# #Time# #DateTime %Y#", "#DATE# #Time# #DateTime %Y#"},
        // The format ends at the first "#"; what follows is plain text.
        {"#datetime %Y#%m#", "2024%m#"},
        // A replacement can join text into a new placeholder, which is
        // replaced as well.
        {"#d#datetime #atetime %Y#", "2024"},
        // Line breaks pass through unchanged.
        {"line\n#datetime %Y#\nline", "line\n2024\nline"},
    };
    for (const ExpandCase& c : cases) {
        EXPECT_EQ(u8(expandMacroText(wxString::FromUTF8(c.text), lastSecondsOf2024())), c.expanded)
            << "text: " << c.text;
    }
}

TEST(ExpandMacroText, UserLocaleThatIsNotInstalledFallsBackToC) {
    ScopedEnv lcAll("LC_ALL", "xx_YY.UTF-8");
    EXPECT_EQ(u8(expandMacroText("#date# #time#", lastSecondsOf2024())), "12/31/24 23:59:58");
}

TEST(ExpandMacroText, WithoutAMomentUsesTheCurrentTime) {
    const int before = wxDateTime::Now().GetYear();
    const wxString year = expandMacroText("#datetime %Y#");
    const int after = wxDateTime::Now().GetYear();
    EXPECT_TRUE(year == wxString::Format("%d", before) || year == wxString::Format("%d", after)) << year;
}

}  // namespace

// ---- editing ------------------------------------------------------------------------

namespace editing {

MacroKey macro(const wxString& label, const wxString& text, bool autospace, bool autoswitchback) {
    MacroKey k;
    k.label = label;
    k.text = text;
    k.autospace = autospace;
    k.autoswitchback = autoswitchback;
    return k;
}

}  // namespace editing

// Storing an edited macro takes all four values or none: a label or text
// over its limit leaves the stored macro as it was.
TEST(MacroKeyListEditing, SetRecordStoresAllOrNothing) {
    using editing::macro;
    const wxString maxText(wxUniChar('x'), MacroKeyList::kMaxTextLength);
    const wxString maxLabel(wxUniChar('L'), MacroKeyList::kMaxLabelLength);
    const struct Case {
        const char* name;
        int index;
        MacroKey edit;
        MacroEditResult result;
    } cases[] = {
        {"plain", 2, macro("Hi", "Hello", false, true), MacroEditResult::Stored},
        {"empty label and text", 2, macro("", "", true, false), MacroEditResult::Stored},
        {"text at the limit", 2, macro("Long", maxText, true, false), MacroEditResult::Stored},
        {"label at the limit", 2, macro(maxLabel, "x", true, false), MacroEditResult::Stored},
        {"text one over", 2, macro("Long", maxText + "y", false, true), MacroEditResult::TextTooLong},
        {"text of 100000", 2, macro("Long", wxString(wxUniChar('z'), 100000), false, true),
         MacroEditResult::TextTooLong},
        {"label one over", 2, macro(maxLabel + "M", "x", false, true), MacroEditResult::LabelTooLong},
        {"index 10", 10, macro("Hi", "Hello", false, true), MacroEditResult::NoSuchMacro},
        {"index -1", -1, macro("Hi", "Hello", false, true), MacroEditResult::NoSuchMacro},
    };
    ScopedTexts texts("en");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MacroKeyList list;
        list.setLabel(2, "Before");
        list.setText(2, "before");
        EXPECT_EQ(list.setRecord(c.index, c.edit), c.result);
        const MacroKey& stored = *list.getRecord(2);
        if (c.result == MacroEditResult::Stored) {
            EXPECT_EQ(stored.label, c.edit.label);
            EXPECT_EQ(stored.text, c.edit.text);
            EXPECT_EQ(stored.autospace, c.edit.autospace);
            EXPECT_EQ(stored.autoswitchback, c.edit.autoswitchback);
        } else {
            EXPECT_EQ(stored.label, "Before");
            EXPECT_EQ(stored.text, "before");
            EXPECT_TRUE(stored.autospace);
            EXPECT_FALSE(stored.autoswitchback);
        }
        // The other macros are never touched.
        EXPECT_EQ(list.getLabel(3), "Text 4");
    }
}

TEST(MacroKeyListEditing, ClearedRecordIsTheFreshMacro) {
    ScopedTexts texts("de");
    for (int i : {0, 9}) {
        const MacroKey k = MacroKeyList::clearedRecord(i);
        EXPECT_EQ(k.label, MacroKeyList::defaultLabel(i));
        EXPECT_EQ(k.text, "");
        EXPECT_TRUE(k.autospace);
        EXPECT_FALSE(k.autoswitchback);
    }
}

// A long text written into Klavo.ini by hand is never cut.  One that fits
// a line of the settings file is read whole and written back whole, so the
// user can shorten it on the settings page (only typing it is refused).  A
// line as long as 100 000 characters is more than the settings file reads:
// the store leaves it out and keeps the file as it was in Klavo.ini.broken,
// so the text is still there to take back.
TEST_F(MacroConfigTest, LongStoredTextIsKeptWholeOrSetAside) {
    ScopedTexts texts("en");
    for (const size_t length : {size_t(60000), size_t(100000)}) {
        SCOPED_TRACE(length);
        wxRemoveFile(ini());
        wxRemoveFile(ini() + ".broken");
        const std::string huge(length, 'w');
        ASSERT_TRUE(writeFile(ini(), "[macrokeys]\nlabel_01=Huge\ntext_01=" + huge + "\n"));
        const bool fits = length == 60000;
        {
            ConfigStore store("Klavo", "Norvex", ini());
            MacroKeyList list;
            EXPECT_EQ(list.getLabel(1), "Huge");
            EXPECT_EQ(u8(list.getText(1)), fits ? huge : std::string());
            EXPECT_TRUE(MacroKeyList::textTooLong(wxString(huge)));
            list.setText(0, "small change");
            EXPECT_TRUE(list.WriteConfig(store.config()));
            ASSERT_TRUE(store.writeAll());
        }
        ConfigStore store("Klavo", "Norvex", ini());
        MacroKeyList again;
        EXPECT_EQ(u8(again.getText(1)), fits ? huge : std::string());
        EXPECT_EQ(again.getText(0), "small change");
        if (!fits) EXPECT_NE(readFile(ini() + ".broken").find("text_01=" + huge + "\n"), std::string::npos);
    }
}
