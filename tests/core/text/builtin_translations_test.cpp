// The translation files built into the program: completeness, form and the
// texts the other parts of the program rely on.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/resources/embedded.h"
#include "text_test_support.h"

namespace {

// Every key the program looks up (WP_NOTIFY_ON_MODE_CHANGE aside, which no
// shipped file defines, and TM_EMPTY, which the TextManager supplies).
const char* const kLookedUpKeys[] = {
    "APP_QUIT",
    "ASK_RESTART",
    "ASK_RESTART_ACTION",
    "AUTOCLOSE_MSG",
    "BK_LOAD_SETTINGS",
    "BK_SAVE_SETTINGS",
    "BUSY_CHECKING_FOR_UPDATE",
    "CANT_CONNECT_UPDATE_SERVER_HTML",
    "DELAY",
    "DICTIONARY",
    "DONT_ASK_AGAIN",
    "FILE_ZIP",
    "KB_BACKSPACE",
    "KB_COPY",
    "KB_CTRL",
    "KB_DELETE",
    "KB_DELETE_LAST_WORD",
    "KB_DIGITS",
    "KB_DIGITS_CONTROLKEYS",
    "KB_DIGITS_CONTROLKEYS_PLUS",
    "KB_END",
    "KB_ENGLISH_BLOCK",
    "KB_ENGLISH_STANDARD",
    "KB_GERMAN_BLOCK",
    "KB_GERMAN_STANDARD",
    "KB_HOME",
    "KB_INSERT",
    "KB_LANGSWITCH",
    "KB_MACROKEYS",
    "KB_MACROKEYSMODE_MODE",
    "KB_MEDIAKEYS",
    "KB_MINIMIZE",
    "KB_MM_BROWSERBACK",
    "KB_MM_BROWSERFORWARD",
    "KB_MM_BROWSERHOME",
    "KB_MM_BROWSERREFRESH",
    "KB_MM_LAUNCHMAIL",
    "KB_MM_MEDIASELECT",
    "KB_MM_MUTE",
    "KB_MM_NEXT",
    "KB_MM_PLAY",
    "KB_MM_PREV",
    "KB_MM_STOP",
    "KB_MM_VOLDOWN",
    "KB_MM_VOLUP",
    "KB_MOVE",
    "KB_MOVE_BC",
    "KB_MOVE_BL",
    "KB_MOVE_BR",
    "KB_MOVE_KEYBOARD",
    "KB_MOVE_RESIZE_KEYBOARD",
    "KB_MOVE_UC",
    "KB_MOVE_UL",
    "KB_MOVE_UR",
    "KB_NEXT",
    "KB_PASTE",
    "KB_PRIOR",
    "KB_PROFILE_SWITCH",
    "KB_QUIT",
    "KB_RESIZE_FINISH",
    "KB_SETTINGS",
    "KB_SPACE",
    "KB_TB_BARCODE",
    "KB_TB_CAMERA",
    "KB_TB_RFID",
    "KB_TOGGLE_PAGE",
    "KB_UNIVERSAL_ABC",
    "KB_UNIVERSAL_BLOCK",
    "KB_UNIVERSAL_BLOCK_ABC",
    "KB_UNIVERSAL_STANDARD",
    "KB_UNIVERSAL_TABLET_DE",
    "KB_WORD",
    "KB_WORDPREDICTION_MODE",
    "KEYBOARD_NO_FOCUS",
    "KLAVO",
    "MISC_AUTOREPEAT",
    "MISC_AUTOSTART",
    "MISC_AUTOSTART_FAILED",
    "MISC_AUTOUPDATE",
    "MISC_CLICKOUND_EXTERNAL",
    "MISC_CLICKOUND_INTERNAL",
    "MISC_CLICKSOUND",
    "MISC_DBLANGUAGE_ST",
    "MISC_DISPLAYLOGO",
    "MISC_DISPLAYSPLASH",
    "MISC_LANGUAGE_ST",
    "MISC_LOGONMODE",
    "MISC_LOGONMODE_FAILED",
    "MISC_LOGONMODE_NO_PKEXEC",
    "MISC_LOGONMODE_REFUSED",
    "MISC_QUITASK",
    "MISC_SETTINGS_BACKUP",
    "MISC_SETTINGS_RESTORE",
    "MISC_SETTINGS_ST",
    "MISC_SHIFTEDONRIGHT",
    "MISC_TOUCHSCREENMODE",
    "MK_APPLY",
    "MK_AUTOSPACE",
    "MK_AUTOSWITCHBACK",
    "MK_CLEAR",
    "MK_DEFAULTLABEL",
    "MK_LABEL",
    "MK_LABEL_TOO_LONG",
    "MK_LIST",
    "MK_RESET",
    "MK_TEXT",
    "MK_TEXT_TOO_LONG",
    "NEW_VERSION_AVAILABLE_HTML",
    "NO_UPDATE_AVAILABLE_HTML",
    "REQUIRES_2000_XP",
    "SCM_CLICKMODE_DWELL",
    "SCM_CLICKMODE_SCANAUTO",
    "SCM_CLICKMODE_SCANMANUAL",
    "SCM_CLICKMODE_STANDARD",
    "SCM_SECONDS",
    "SC_BACKGROUNDCOLOR",
    "SC_INFOTEXT",
    "SC_KEYBGCOLOR",
    "SC_KEYBGCOLOR_HIGH",
    "SC_KEYBORDERCOLOR",
    "SC_KEYTEXTCOLOR",
    "SC_KEYTEXTCOLOR_HIGH",
    "SDT_EMAIL",
    "SDT_EMAIL_FAIL",
    "SDT_EMAIL_SUCCESS",
    "SDT_EXTENDED_DEBUG",
    "SDT_OPENUSERDIR",
    "SDT_SAVE",
    "SDT_SAVEFILE",
    "SDT_SERVER",
    "SELECTSOUNDFILE",
    "SETTINGS_FILENAME",
    "SFXM_ADDITIONAL_RETURN",
    "SFXM_ALTERNATIVEDELETWORD",
    "SFXM_GLOBAL_BORDER",
    "SFXM_HIDE_ALT",
    "SFXM_HIDE_CONTROL",
    "SFXM_HIDE_WINDOWS",
    "SFXM_KEYBOARDEVENT_DELAY",
    "SFXM_MINIMUM_CLICK_DELAY",
    "SFXM_MOUSEHOOKALWAYSON",
    "SFXM_REPLACE_CAPS",
    "SFXM_REPLACE_TAB",
    "SFXM_SHOWCOPYPASTE",
    "SFXM_SHOWDELETEWORDMACRO",
    "SFXM_SHOWMINIMIZEFRAME",
    "SFX_COLORS",
    "SFX_MAIN",
    "SFX_SETTINGS",
    "SF_ABOUT",
    "SF_CLICKMODE",
    "SF_DEBUG",
    "SF_DICTIONARY",
    "SF_LAYOUT",
    "SF_MACROKEYS",
    "SF_MISC",
    "SF_SETTINGS",
    "SF_VISUAL",
    "SF_WORDPREDICTION",
    "SL_CHARPREDKEYS",
    "SL_COMPACTMODE",
    "SL_HIDEFKEYS",
    "SL_LANGSWITCH",
    "SL_PREDITIONPOS_ST",
    "SL_QUICKMOVERESIZE",
    "SL_SPECIALKEYS",
    "SV_BORDER",
    "SV_CLEARTYPE",
    "SV_COLORTHEME",
    "SV_FONTSIZE",
    "SV_KEYROUND",
    "SV_LAYOUT",
    "SV_POSITION",
    "SV_RATIO",
    "SV_SIZE",
    "SV_SIZE_100",
    "SV_SIZE_33",
    "SV_SIZE_50",
    "SV_SIZE_66",
    "SV_SIZE_75",
    "SV_SIZE_USER",
    "SV_TRANSPARENCY",
    "SX_ALLOW_WINDOW_OFFSCREEN",
    "SX_ALTERNATIVE_KEYHOOK",
    "SX_LOGO_DRAG",
    "SX_MACRO_RIGHTCLICK_CAPITALIZE",
    "SX_MACRO_RIGHTCLICK_RETURN",
    "TI_HELP",
    "TI_PROFILE1",
    "TI_PROFILE2",
    "TI_QUIT",
    "TI_RESTORE_WINDOW",
    "TI_SETTINGS",
    "TI_SETTINGS_EX",
    "TI_UPDATE",
    "UPDATE_DOWNLOAD",
    "UPDATE_DOWNLOAD_FAILED",
    "UPDATE_IGNORE_VERSION",
    "UPDATE_INSTALLED_HTML",
    "UPDATE_INSTALL_FAILED_HTML",
    "UPDATE_INSTALL_NO_PKEXEC_HTML",
    "UPDATE_INSTALL_REFUSED_HTML",
    "WD_APPLY",
    "WD_CONFIRMDELETE",
    "WD_CORRECT_ST",
    "WD_DELETE_QUEST",
    "WD_DELETE_WORD",
    "WD_FASTSWITCH",
    "WD_NOT_WRITABLE",
    "WD_OWNWORDSONLY",
    "WD_SORTBYUSAGE",
    "WORD_DB_COULD_NOT_OPEN",
    "WORD_DB_DISK_FULL",
    "WORD_DB_EMPTY",
    "WORD_DB_NOT_FOUND",
    "WORD_DB_NOT_SAVED",
    "WORD_DB_NOT_WRITABLE",
    "WORD_DB_REASON_DAMAGED",
    "WORD_DB_REASON_FOLDER",
    "WORD_DB_REASON_MISSING",
    "WORD_DB_REASON_NOT_DICTIONARY",
    "WORD_DB_REASON_UNREADABLE",
    "WORD_DB_UNUSABLE",
    "WP_ALPHABETICAL",
    "WP_AUTOCAPITALIZE",
    "WP_AUTOSPACE",
    "WP_AUTOSPACE_REMOVE",
    "WP_BETTER",
    "WP_BOTTOM",
    "WP_CONVERTDB",
    "WP_FREQUENCY",
    "WP_INTELLIGENT",
    "WP_LASTUSED",
    "WP_LEFT",
    "WP_NONE",
    "WP_NOWREADONLY",
    "WP_NOWREADWRITE",
    "WP_OBEY_CAPITALS",
    "WP_OBEY_CAPSLOCK",
    "WP_SCORE",
    "WP_SELECTION",
    "WP_SKIP_PASSWORD_FIELDS",
    "WP_SORT",
    "WP_TOP",
};

// Texts of start-up and its problems.
const char* const kStartUpKeys[] = {
    "APP_INFO",         "CONFIG_COULD_NOT_READ", "CONFIG_COULD_NOT_WRITE", "DATADIR_NOT_WRITABLE",
    "WORD_DB_RESTORED", "COMMAND_SERVICE_OFF"};

// The newer texts that the Slovenian file does not have yet: the extended
// settings, the colours page, the update messages and move-and-resize.
const char* const kNewerKeys[] = {
    "SFX_COLORS",
    "SFX_MAIN",
    "SFX_SETTINGS",
    "SFXM_ADDITIONAL_RETURN",
    "SFXM_ALTERNATIVEDELETWORD",
    "SFXM_GLOBAL_BORDER",
    "SFXM_HIDE_ALT",
    "SFXM_HIDE_CONTROL",
    "SFXM_HIDE_WINDOWS",
    "SFXM_KEYBOARDEVENT_DELAY",
    "SFXM_MINIMUM_CLICK_DELAY",
    "SFXM_MOUSEHOOKALWAYSON",
    "SFXM_REPLACE_CAPS",
    "SFXM_REPLACE_TAB",
    "SFXM_SHOWCOPYPASTE",
    "SFXM_SHOWDELETEWORDMACRO",
    "SFXM_SHOWMINIMIZEFRAME",
    "SX_ALLOW_WINDOW_OFFSCREEN",
    "SX_ALTERNATIVE_KEYHOOK",
    "SX_LOGO_DRAG",
    "SX_MACRO_RIGHTCLICK_CAPITALIZE",
    "SX_MACRO_RIGHTCLICK_RETURN",
    "SC_BACKGROUNDCOLOR",
    "SC_INFOTEXT",
    "SC_KEYBGCOLOR",
    "SC_KEYBGCOLOR_HIGH",
    "SC_KEYBORDERCOLOR",
    "SC_KEYTEXTCOLOR",
    "SC_KEYTEXTCOLOR_HIGH",
    "BUSY_CHECKING_FOR_UPDATE",
    "CANT_CONNECT_UPDATE_SERVER_HTML",
    "NEW_VERSION_AVAILABLE_HTML",
    "NO_UPDATE_AVAILABLE_HTML",
    "UPDATE_DOWNLOAD",
    "UPDATE_DOWNLOAD_FAILED",
    "UPDATE_IGNORE_VERSION",
    "UPDATE_INSTALLED_HTML",
    "UPDATE_INSTALL_FAILED_HTML",
    "UPDATE_INSTALL_NO_PKEXEC_HTML",
    "UPDATE_INSTALL_REFUSED_HTML",
    "DONT_ASK_AGAIN",
    "KB_MOVE_RESIZE_KEYBOARD",
    "KB_RESIZE_FINISH",
    "SL_QUICKMOVERESIZE",
};

// The three built-in translation resources; the tests on form, headers and placeholders walk all
// of them, while the completeness tests pick single files by name.
const char* const kResources[] = {"texts_de", "texts_en", "texts_sl"};

// Copies a resource's bytes into a string so the tests can slice and parse them; a blob that tests
// false gives an empty string, which parseResource reports as a failure.
std::string resourceBytes(const char* name) {
    klavo::resources::Blob blob = klavo::resources::find(name);
    return blob ? std::string(reinterpret_cast<const char*>(blob.data), blob.size) : std::string();
}

// Parses one built-in resource with TextManager::parseTexts, so these checks see keys and texts as
// the parser yields them rather than as raw lines.
TextTable parseResource(const char* name) {
    std::string bytes = resourceBytes(name);
    // Non-fatal on purpose: a missing resource is reported, yet the caller still gets whatever
    // table parseTexts builds from no bytes, so its later lookups report their own failures as
    // well.
    EXPECT_FALSE(bytes.empty()) << name;
    TextTable table;
    TextManager::parseTexts(bytes.data(), bytes.size(), table);
    return table;
}

// The lines of a file without byte-order mark and line ends.
std::vector<std::string> lines(const std::string& bytes) {
    // The three bytes are the UTF-8 byte-order mark; on a shorter string the compare simply
    // differs, so a file of fewer than three bytes is kept whole.
    std::string body = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes;
    std::vector<std::string> out;
    size_t start = 0;
    // The <= runs one more pass after the last newline so trailing text becomes a line: "A\r\nB\n"
    // gives "A", "B" and a final empty line, which the pop below removes. An empty input gives one
    // empty line, also removed, so the result is empty.
    while (start <= body.size()) {
        size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        std::string line = body.substr(start, end - start);
        // Only one trailing carriage return is removed, so a file with CR LF line ends yields the
        // same lines as one with plain newlines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    // Drops only the empty entry left by a final newline; blank lines inside the file stay, and
    // the form test skips them itself.
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

// The printf conversions of a text, in order ("100% of" has none).
std::vector<std::string> placeholders(const wxString& text) {
    // A conversion is a percent sign, optional digits and dots, then s, d or f: "Click %d" gives
    // {"%d"}, "%d of %.1f%s" gives {"%d", "%.1f", "%s"}, and "66% of" gives none because a space
    // follows the sign. Static, so the pattern is compiled once rather than on every call.
    static const std::regex conversion("%[0-9.]*[sdf]");
    // std::regex works on bytes, so the text is matched as UTF-8; the pattern is plain ASCII and
    // no multi-byte UTF-8 sequence contains a percent byte.
    std::string s = text.utf8_string();
    std::vector<std::string> out;
    // Collects matches left to right, so two texts compare equal only when they hold the same
    // conversions in the same order.
    for (std::sregex_iterator it(s.begin(), s.end(), conversion), end; it != end; ++it)
        out.push_back(it->str());
    return out;
}

// English and German must define every looked-up key with non-empty text, carry every start-up
// key, and give the listed problem messages exactly the conversions shown, in that order.
TEST(BuiltInTranslationFiles, EnglishAndGermanDefineEveryLookedUpKey) {
    for (const char* resource : {"texts_en", "texts_de"}) {
        TextTable table = parseResource(resource);
        for (const char* key : kLookedUpKeys) {
            auto it = table.find(key);
            // Fatal, so the next line never dereferences end() for a missing key.
            ASSERT_NE(it, table.end()) << resource << " lacks " << key;
            EXPECT_FALSE(it->second.empty()) << resource << ": " << key;
        }
        // Start-up keys use a non-fatal count check, so every missing one is reported in a single
        // run.
        for (const char* key : kStartUpKeys) EXPECT_EQ(table.count(key), 1u) << resource << " lacks " << key;
        // The problems of the data files are shown with the path or reason
        // filled into their one "%s".
        for (const char* key : {"WORD_DB_RESTORED", "COMMAND_SERVICE_OFF", "CONFIG_FILE_DAMAGED"})
            EXPECT_EQ(placeholders(table[key]), std::vector<std::string>{"%s"}) << resource << ": " << key;
        // The dictionary's problems: the file, then the reasons, then where
        // the unusable files were kept.
        for (const auto& [key, count] :
             std::vector<std::pair<const char*, size_t>>{{"WORD_DB_COULD_NOT_OPEN", 2},
                                                         {"WORD_DB_NOT_WRITABLE", 1},
                                                         {"WORD_DB_DISK_FULL", 1},
                                                         {"WORD_DB_NOT_SAVED", 2},
                                                         {"WORD_DB_UNUSABLE", 4}})
            EXPECT_EQ(placeholders(table[key]), std::vector<std::string>(count, "%s"))
                << resource << ": " << key;
        // The length of a macro text, then the most a macro types.
        for (const char* key : {"MK_TEXT_TOO_LONG", "MK_LABEL_TOO_LONG"})
            EXPECT_EQ(placeholders(table[key]), (std::vector<std::string>{"%d", "%d"}))
                << resource << ": " << key;
    }
}

// No built-in file may define this key, and a TextManager asked for it must hand back the key name
// itself, as the last check expects.
TEST(BuiltInTranslationFiles, NotifyOnModeChangeIsDefinedNowhere) {
    for (const char* resource : kResources)
        EXPECT_EQ(parseResource(resource).count("WP_NOTIFY_ON_MODE_CHANGE"), 0u) << resource;
    TempProgramDir dir;
    TextManager tm("de", dir.path(), testOptions("de_DE", true));
    EXPECT_EQ(tm.getText("WP_NOTIFY_ON_MODE_CHANGE"), "WP_NOTIFY_ON_MODE_CHANGE");
}

// Each file must start with the byte-order mark and then the lines KLAVO=Klavo and APPNAME=Klavo;
// lines() removes the mark, so the first line is compared without it.
TEST(BuiltInTranslationFiles, BeginWithByteOrderMarkAndProductNames) {
    for (const char* resource : kResources) {
        std::string bytes = resourceBytes(resource);
        ASSERT_EQ(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0) << resource;
        std::vector<std::string> l = lines(bytes);
        // Guards the two indexed reads below against a file of fewer than two lines.
        ASSERT_GE(l.size(), 2u);
        EXPECT_EQ(l[0], "KLAVO=Klavo") << resource;
        EXPECT_EQ(l[1], "APPNAME=Klavo") << resource;
    }
    // THISLANGUAGE is pinned only for English and German; the Slovenian value is not checked here.
    EXPECT_EQ(parseResource("texts_en")["THISLANGUAGE"], "English");
    EXPECT_EQ(parseResource("texts_de")["THISLANGUAGE"], "Deutsch");
}

// Apart from blanks and comments, each line must look like KEY=text with an upper-case key, decode
// as UTF-8, and define a key not defined earlier in the same file, SFX_SETTINGS excepted.
TEST(BuiltInTranslationFiles, EveryLineIsACommentBlankOrDefinition) {
    // regex_match needs the whole line to fit: "KB_DEL=Entf" passes, while "kb_del=x", " KB=x"
    // with a leading space, or a line without '=' fail. The text after '=' may be empty.
    static const std::regex definition("[A-Z][A-Z0-9_]*=.*");
    for (const char* resource : kResources) {
        std::map<std::string, int> seen;
        for (const std::string& line : lines(resourceBytes(resource))) {
            // Only lines starting with // count as comments; an indented // line falls through to
            // the definition check and fails it.
            if (line.empty() || line.compare(0, 2, "//") == 0) continue;
            ASSERT_TRUE(std::regex_match(line, definition)) << resource << ": " << line;
            // wxString::FromUTF8 yields an empty string for bytes that are not valid UTF-8, and
            // the line is already known to be non-empty, so a non-empty result means it decodes.
            ASSERT_EQ(wxString::FromUTF8(line.data(), line.size()).empty(), false)
                << resource << ": " << line;
            // The key is everything before the first '='; a later '=' belongs to the text, so
            // "X=a=b" counts X.
            ++seen[line.substr(0, line.find('='))];
        }
        for (const auto& [key, count] : seen) {
            // The double definition is expected; LaterDefinitionOfTheOptionsTitleWins checks which
            // of the two the TextManager returns.
            if (key == "SFX_SETTINGS") continue;  // defined twice on purpose
            EXPECT_EQ(count, 1) << resource << " defines " << key << " twice";
        }
    }
}

// Every German and Slovenian key must exist in English and carry the same conversions in the same
// order, so each text takes the same printf arguments as its English one: English "Click %d"
// requires exactly one %d in the translation.
TEST(BuiltInTranslationFiles, TranslationsKeepTheEnglishPlaceholders) {
    TextTable english = parseResource("texts_en");
    for (const char* resource : {"texts_de", "texts_sl"}) {
        TextTable table = parseResource(resource);
        for (const auto& [key, text] : table) {
            auto en = english.find(key);
            // Fatal: a key English lacks has nothing to compare with, and the first such key ends
            // the test.
            ASSERT_NE(en, english.end()) << resource << " has a key that English lacks: " << key;
            EXPECT_EQ(placeholders(text), placeholders(en->second)) << resource << ": " << key;
        }
    }
}

// SFX_SETTINGS is defined twice in the files; the TextManager must return the later text in
// English and, after switching, in German.
TEST(BuiltInTranslationFiles, LaterDefinitionOfTheOptionsTitleWins) {
    TempProgramDir dir;
    TextManager tm("en", dir.path(), testOptions("en_US", true));
    EXPECT_EQ(tm.getText("SFX_SETTINGS"), "Additional options");
    // The same TextManager must return the German title after setLanguage, so the switch itself is
    // checked too.
    tm.setLanguage("de");
    EXPECT_EQ(tm.getText("SFX_SETTINGS"), utf8("Zus\xC3\xA4tzliche Optionen"));
}

// One expected text; text is a UTF-8 byte string passed through utf8() before it is compared with
// getText.
struct Wording {
    const char* key;
    const char* text;
};

// Pins the exact English wording of texts the program shows, start-up problems included; the
// update offer below is checked by fragments and by its conversions only.
TEST(BuiltInTranslationFiles, EnglishWording) {
    const Wording cases[] = {
        {"APP_QUIT", "Quit Klavo?"},
        {"ASK_RESTART", "Klavo needs to get restarted to apply the changes."},
        {"ASK_RESTART_ACTION", "Klavo needs to get restarted for this operation."},
        {"REQUIRES_2000_XP", " requires Windows 2000, XP or later."},
        {"KB_LANGSWITCH", "change dictionary Language"},
        {"KB_DELETE_LAST_WORD", "Delete last word"},
        {"SFXM_SHOWCOPYPASTE", "Show additional keys for Copy && Paste"},
        {"SFXM_SHOWDELETEWORDMACRO", "Replace one word prediction key with \"Delete last word\" key."},
        {"SC_INFOTEXT",
         "In order to use the above colors, the color scheme \"user defined\"\nmust be selected."},
        {"WP_CONVERTDB",
         "The format of the word database has changed, it will be converted now.\n"
         "This may take a few minutes. Please don't interrupt the process."},
        {"NO_UPDATE_AVAILABLE_HTML",
         "This <b>Klavo</b> version is up to date. No newer version is available.<br>"},
        {"BUSY_CHECKING_FOR_UPDATE", "Searching for new Klavo version. Please wait..."},
        {"DICTIONARY", "Klavo Dictionary"},
        {"FILE_ZIP", "Zip files (*.zip)|*.zip"},
        {"SETTINGS_FILENAME", "Klavo-settings.zip"},
        {"AUTOCLOSE_MSG", "This window will close automatically in %d seconds."},
        {"MISC_CLICKOUND_INTERNAL", "Click %d"},
        {"MK_AUTOSWITCHBACK", "Switch back to word prediction keys after use"},
        {"SV_SIZE_66", "66% of screen width"},
        {"TI_QUIT", "Quit Klavo"},
        {"SF_ABOUT", "Info"},
        {"CONFIG_COULD_NOT_READ",
         "The settings file %s could not be read. Klavo starts with the default "
         "settings and will not overwrite the file."},
        {"CONFIG_COULD_NOT_WRITE", "The settings could not be saved to %s."},
        {"DATADIR_NOT_WRITABLE",
         "The data folder %s cannot be written. Your settings and dictionary changes "
         "will not be saved in this session."},
    };
    TempProgramDir dir;
    TextManager tm("en", dir.path(), testOptions("en_US", true));
    // The key is streamed on failure so a mismatch names the text that changed.
    for (const Wording& c : cases) EXPECT_EQ(tm.getText(c.key), utf8(c.text)) << c.key;

    const wxString& offer = tm.getText("NEW_VERSION_AVAILABLE_HTML");
    EXPECT_NE(offer.Find("New Klavo version (V%s) available!"), wxNOT_FOUND);
    EXPECT_NE(offer.Find("<a href=\"autoupdate\">Install new version automatically.</a>"), wxNOT_FOUND);
    // &amp; is the HTML escape for & inside the link, so the file must keep it escaped.
    EXPECT_NE(offer.Find("page=history&amp;lang=en"), wxNOT_FOUND);
    // Besides the fragments, the whole offer must hold exactly one conversion, the %s inside the
    // version fragment.
    EXPECT_EQ(placeholders(offer), std::vector<std::string>{"%s"});
}

// Key caps must match the labels on physical keyboards of each language; one TextManager is
// checked in English, then switched to German.
TEST(BuiltInTranslationFiles, KeyLabelsOfRealKeyboards) {
    // Each row holds a key with its English and German label; a German literal is split where a \x
    // escape is followed by a letter that is a hex digit, since the escape would otherwise swallow
    // that letter.
    struct Label {
        const char* key;
        const char* english;
        const char* german;
    } cases[] = {
        {"KB_BACKSPACE", "Backspace",
         "R\xC3\xBC"
         "cktaste"},
        {"KB_DELETE", "Del", "Entf"},
        {"KB_INSERT", "Ins", "Einfg"},
        {"KB_HOME", "Home", "Pos1"},
        {"KB_END", "End", "Ende"},
        {"KB_PRIOR", "PgUp", "Bild\xE2\x86\x91"},
        {"KB_NEXT", "PgDn", "Bild\xE2\x86\x93"},
        {"KB_CTRL", "Ctrl", "Strg"},
        {"KB_SPACE", "Space", "Leertaste"},
    };
    TempProgramDir dir;
    TextManager tm("en", dir.path(), testOptions("en_US", true));
    for (const Label& c : cases) EXPECT_EQ(tm.getText(c.key), utf8(c.english)) << c.key;
    tm.setLanguage("de");
    for (const Label& c : cases) EXPECT_EQ(tm.getText(c.key), utf8(c.german)) << c.key;
}

// Among the looked-up keys, Slovenian must lack exactly kNewerKeys: set equality fails both when
// another key goes missing and when a newer key gets translated.
TEST(BuiltInTranslationFiles, SlovenianLacksExactlyTheNewerTexts) {
    TextTable sl = parseResource("texts_sl");
    std::set<std::string> missing;
    for (const char* key : kLookedUpKeys)
        if (!sl.count(key)) missing.insert(key);
    std::set<std::string> newer(std::begin(kNewerKeys), std::end(kNewerKeys));
    EXPECT_EQ(missing, newer);
    // kNewerKeys lists 44 distinct names, so the set holds 44, inside the 35 to 45 band; the band
    // fails if entries are dropped or added beyond it.
    EXPECT_GE(newer.size(), 35u);
    EXPECT_LE(newer.size(), 45u);
    // The basics are there.
    for (const char* key : {"KB_QUIT", "KB_BACKSPACE", "SF_SETTINGS", "TI_QUIT", "APP_QUIT", "ASK_RESTART",
                            "MISC_LANGUAGE_ST", "WP_SELECTION", "WD_DELETE_WORD", "MK_TEXT", "SV_LAYOUT"})
        EXPECT_EQ(sl.count(key), 1u) << key;
}

// With Slovenian chosen, keys the file lacks must come out in English while keys it has come out
// in Slovenian.
TEST(BuiltInTranslationFiles, SlovenianShowsTheNewerTextsInEnglish) {
    TempProgramDir dir;
    TextManager tm("sl", dir.path(), testOptions("en_US", true));
    // Fatal, so the fallback checks run only when Slovenian was actually selected and not some
    // other language.
    ASSERT_EQ(tm.getLanguage(), "sl");
    EXPECT_EQ(tm.getText("SFX_COLORS"), "Colors");
    EXPECT_EQ(tm.getText("UPDATE_DOWNLOAD_FAILED"), "Download failed.");
    EXPECT_EQ(tm.getText("KB_QUIT"), "Zapri Klavo");
    // Split literal: the \x escape would otherwise read the following letter, a hex digit, as part
    // of its byte.
    EXPECT_EQ(tm.getText("KB_BACKSPACE"), utf8("Vra\xC4\x8D"
                                               "alka"));
}

}  // namespace
