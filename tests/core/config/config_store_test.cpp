/*
 * Checks ConfigStore, which loads one INI file through the wxWidgets configuration classes, acts
 * as the process-wide wxConfigBase while it lives, and writes the file back on flush or
 * destruction. ConfigWriter objects join the live store when constructed, are called in
 * registration order by writeAll and leave its list when destroyed; add() can attach a writer
 * explicitly or move it from another store. Reading is checked for defaults, the number, flag and
 * text helpers, several encodings and damaged input, where the original bytes are copied to a
 * numbered ".broken" file before anything is written and problem() reports what happened. Writing
 * is checked to replace the file in one step, keep its permission bits, follow a symbolic link and
 * create missing folders, and never to touch a file that could not be read or copied. Most tests
 * work inside a TempDir and compare the file's bytes with readFile, hasLine and rootKeys.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "config_test_support.h"
#include "core/config/config_store.h"
#include "core/config/global_settings.h"

namespace {

// A settings owner that records when it is asked to write.
class RecordingWriter : public ConfigWriter {
public:
    // The log pointer may be null, as several tests pass, and then nothing is recorded. The name
    // feeds both the log entry and the key "/w_<name>". The tests show that a writer built while a
    // store lives reports that store from store(), so construction alone registers it.
    RecordingWriter(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    // Returns the result of Write so that writeAll and writeNow reflect it. The key sits at the
    // root, so a save shows it as the line "w_<name>=1", which the tests look for.
    bool WriteConfig(wxConfigBase* config) override {
        if (log_) log_->push_back(name_);
        return config->Write("/w_" + name_, 1L);
    }

private:
    std::string name_;
    // Not owned; must outlive the writer when it is not null.
    std::vector<std::string>* log_;
};

// The keyboard model's keys as a writer.
class KeyboardWriter : public ConfigWriter {
public:
    // Public so that a test can read the defaults into it before writeAll asks it to write them
    // back.
    GlobalKeyboardSettings settings;
    bool WriteConfig(wxConfigBase* config) override { return settings.write(config); }
};

// Collects every entry wxDir yields for the folder and sorts them, so comparisons with an expected
// list do not depend on directory order. It is used to prove that no ".new" or ".broken" file, or
// anything else, is left behind.
std::vector<wxString> filesIn(const wxString& folder) {
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// An effective user id of 0 is not stopped by permission bits, so the permission tests skip
// themselves instead of failing.
bool runningAsRoot() { return geteuid() == 0; }

}  // namespace

// ---- new file, writers, lifetime ----------------------------------------------

TEST(ConfigStore, NewFileStartsWithDefaultsAndSaveWritesEveryKeyInOrder) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    {
        // The file does not exist yet; that is no problem and does not make the store read-only.
        ConfigStore store("Klavo", "Norvex", path);
        EXPECT_TRUE(store.problem().empty());
        EXPECT_FALSE(store.readOnly());
        ASSERT_NE(store.config(), nullptr);
        EXPECT_EQ(store.path(), path);

        KeyboardWriter keyboard;
        // Every key is missing from the empty configuration, so read() falls back to each default
        // checked below.
        keyboard.settings.read(store.config());
        EXPECT_EQ(keyboard.settings.dwellDelayMs, 700);
        EXPECT_EQ(keyboard.settings.dwellDelayIndex, 8);
        EXPECT_EQ(keyboard.settings.scanAutoDelayMs, 1000);
        EXPECT_EQ(keyboard.settings.scanAutoDelayIndex, 5);
        EXPECT_EQ(keyboard.settings.scancodeAction, 122);
        EXPECT_EQ(keyboard.settings.scancodeAdvance, 123);
        EXPECT_TRUE(keyboard.settings.autoCapitalize);
        EXPECT_FALSE(keyboard.settings.touchScreen);
        // Opening a store never creates the file; only a save does.
        EXPECT_FALSE(wxFileExists(path)) << "nothing is written before a save";
        EXPECT_TRUE(store.writeAll());
    }
    // The store's destructor has run at the closing brace, so the file on disk holds what writeAll
    // put into memory.
    const std::string text = readFile(path);
    std::vector<std::string> expected;
    // keyOrder() gives keys with a leading slash; Mid(1) turns "/dwelldelayms" into
    // "dwelldelayms", the form rootKeys takes from the file, so the comparison checks both the set
    // and the order of the keys written.
    for (const wxString& key : GlobalKeyboardSettings::keyOrder())
        expected.push_back(key.Mid(1).ToStdString());
    EXPECT_EQ(rootKeys(text), expected);
    for (const char* line :
         {"act_profile=0", "clickmode=0", "keyboardevent_delay_ms=0", "dwelldelayms=700", "clickdelayms=0",
          "scanautodelayms=1000", "scancode_action=122", "scancode_advance=123", "autorepeat=0",
          "obey_capital_macrokey=1", "clicksoundmode=1", "clicksound_pathname=", "displaylogo=1",
          "logosettings=0", "usecleartype=1", "autocapitalize=1"})
        EXPECT_TRUE(hasLine(text, line)) << line << "\n" << text;

    // Read back, the values are the defaults again and nothing is reported.
    ConfigStore again("Klavo", "Norvex", path);
    // A file written by the store reads back as valid: no damage, conversion or copy is reported.
    EXPECT_TRUE(again.problem().empty());
    GlobalKeyboardSettings read;
    read.read(again.config());
    EXPECT_EQ(read.dwellDelayMs, 700);
    EXPECT_TRUE(read.obeyCapitalMacroKey);
}

TEST(ConfigStore, IsTheProcessWideConfigurationWhileItLives) {
    TempDir dir;
    {
        ConfigStore store("Klavo", "Norvex", dir / "Klavo.ini");
        // Construction installs the store both as ConfigStore::current() and as the toolkit's
        // global object, so code that only knows wxConfigBase reaches the same data.
        EXPECT_EQ(ConfigStore::current(), &store);
        EXPECT_EQ(wxConfigBase::Get(false), store.config());
        EXPECT_EQ(store.config()->GetAppName(), "Klavo");
        EXPECT_EQ(store.config()->GetVendorName(), "Norvex");
    }
    // Destruction clears both globals; nothing keeps a pointer to the freed store.
    EXPECT_EQ(ConfigStore::current(), nullptr);
    EXPECT_EQ(wxConfigBase::Get(false), nullptr);
    // The toolkit never makes a configuration file of its own.
    EXPECT_EQ(wxConfigBase::Get(true), nullptr);
}

TEST(ConfigStore, WritersAreCalledInRegistrationOrderAndLeaveWhenDestroyed) {
    TempDir dir;
    std::vector<std::string> log;
    ConfigStore store("Klavo", "Norvex", dir / "Klavo.ini");
    RecordingWriter a("a", &log);
    auto b = std::make_unique<RecordingWriter>("b", &log);
    RecordingWriter c("c", &log);
    EXPECT_EQ(a.store(), &store);
    // The three writers are registered in construction order, including the one owned by a
    // unique_ptr.
    EXPECT_EQ(store.writers(), (std::vector<ConfigWriter*>{&a, b.get(), &c}));

    // Destroying a writer removes it from the list; writeAll below then calls only the remaining
    // two, still in order.
    b.reset();
    EXPECT_EQ(store.writers(), (std::vector<ConfigWriter*>{&a, &c}));
    EXPECT_TRUE(store.writeAll());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    // Only "w_c" is checked because "w_a" is written the same way; the line proves the save
    // reached the file.
    EXPECT_TRUE(hasLine(readFile(dir / "Klavo.ini"), "w_c=1"));
}

TEST(ConfigStore, WriterMadeBeforeTheStoreIsAttachedExplicitly) {
    TempDir dir;
    std::vector<std::string> log;
    RecordingWriter early("early", &log);
    EXPECT_EQ(early.store(), nullptr);
    EXPECT_FALSE(early.writeNow());

    ConfigStore store("Klavo", "Norvex", dir / "Klavo.ini");
    // This writer registers itself on construction, so it is listed before the earlier one that is
    // added by hand.
    RecordingWriter later("later", &log);
    // The second argument true attaches the writer to this store; the repeated call below leaves
    // the list unchanged.
    store.add(&early, true);
    store.add(&early, true);  // a second add does not list it twice
    EXPECT_EQ(early.store(), &store);
    EXPECT_EQ(store.writers(), (std::vector<ConfigWriter*>{&later, &early}));
    // writeNow runs only this writer, which is why "later" never appears in the log.
    EXPECT_TRUE(early.writeNow());
    EXPECT_EQ(log, (std::vector<std::string>{"early"}));
}

TEST(ConfigStore, AttachMovesAWriterBetweenStoresAndPlainAddLeavesIt) {
    TempDir dir;
    std::vector<std::string> log;
    auto first = std::make_unique<ConfigStore>("Klavo", "Norvex", dir / "one.ini");
    RecordingWriter writer("w", &log);
    ConfigStore second("Klavo", "Norvex", dir / "two.ini");

    // With false, add leaves a writer that already belongs to another store where it is: the
    // writer still points at the first store and the second lists nothing.
    second.add(&writer, false);
    EXPECT_EQ(writer.store(), first.get());
    EXPECT_TRUE(second.writers().empty());

    // With true, the writer is taken out of the first store's list and appended to the second's.
    second.add(&writer, true);
    EXPECT_EQ(writer.store(), &second);
    EXPECT_TRUE(first->writers().empty());
    EXPECT_EQ(second.writers(), (std::vector<ConfigWriter*>{&writer}));
    // Destroying the first store no longer affects the writer, since it has left that store's
    // list.
    first.reset();
    EXPECT_EQ(writer.store(), &second);
}

TEST(ConfigStore, WritersOutlivingTheStoreAreDetached) {
    TempDir dir;
    std::vector<std::string> log;
    auto store = std::make_unique<ConfigStore>("Klavo", "Norvex", dir / "Klavo.ini");
    auto writer = std::make_unique<RecordingWriter>("w", &log);
    // The store dies first; it must detach every writer still listed, as the null store() and
    // failing writeNow show.
    store.reset();
    EXPECT_EQ(writer->store(), nullptr);
    EXPECT_FALSE(writer->writeNow());
    EXPECT_TRUE(log.empty());
    // The writer's destructor runs after the store is gone and must not reach back into it.
    writer.reset();  // leaves no store behind to touch
}

TEST(ConfigStore, WriteNowDoesNotFlushButFlushAndTheDestructorDo) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    auto store = std::make_unique<ConfigStore>("Klavo", "Norvex", path);
    RecordingWriter writer("w", nullptr);
    // writeNow changes only the configuration in memory; the file is not created.
    EXPECT_TRUE(writer.writeNow());
    EXPECT_FALSE(wxFileExists(path));
    // Code that flushes through the toolkit's object reaches the store.
    EXPECT_TRUE(wxConfigBase::Get(false)->Flush());
    EXPECT_TRUE(hasLine(readFile(path), "w_w=1"));

    // Written without a flush: the destructor saves it, and the key lands as "mainx=17" under its
    // group.
    store->config()->Write("/UI/mainx", 17L);
    store.reset();
    EXPECT_TRUE(hasLine(readFile(path), "mainx=17"));
}

// ---- values and texts ------------------------------------------------------------

TEST(ConfigStore, ReadingHelpersTakeTheDefaultForWhatIsNotANumber) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    writeFile(path,
              "n_plain=42\nn_neg=-7\nn_space= 12 \nn_word=abc\nn_tail=12x\nn_hex=0x10\nn_empty=\n"
              "n_float=1.5\nn_huge=99999999999999999999999\n");
    // The cases show the rule readNumber keeps: the whole value must be a decimal number,
    // surrounding spaces allowed (" 12 " gives 12). Words, trailing letters, hex, decimals, an
    // empty value, a number too large for long and a missing key all give the default 5.
    ConfigStore store("Klavo", "Norvex", path);
    wxConfigBase* c = store.config();
    const struct {
        const char* key;
        long expected;
    } cases[] = {{"/n_plain", 42}, {"/n_neg", -7},  {"/n_space", 12}, {"/n_word", 5}, {"/n_tail", 5},
                 {"/n_hex", 5},    {"/n_empty", 5}, {"/n_float", 5},  {"/n_huge", 5}, {"/n_missing", 5}};
    for (const auto& t : cases) EXPECT_EQ(readNumber(c, t.key, 5), t.expected) << t.key;

    // A null configuration gives the default from all three helpers instead of failing.
    EXPECT_EQ(readNumber(nullptr, "/n_plain", 5), 5);
    EXPECT_TRUE(readFlag(nullptr, "/x", true));
    EXPECT_EQ(readText(nullptr, "/x", "d"), "d");
}

TEST(ConfigStore, TextsComeBackExactlyAsWritten) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    // Each value holds something the INI format or wxFileConfig could alter: environment-variable
    // forms, which the toolkit's file configuration expands by default, surrounding spaces, a
    // backslash, comment marks, a line break and non-ASCII text.
    const wxString tricky[] = {"$HOME/klick.wav", "%PATH%",
                               "${USER}",         " leading and trailing ",
                               "back\\slash",     "semi;colon # hash",
                               "line\nbreak",     wxString::FromUTF8("Grüße €")};
    {
        ConfigStore store("Klavo", "Norvex", path);
        // Written as "/t0" to "/t7" and saved when this store goes out of scope, then read back by
        // a new store below.
        for (size_t i = 0; i < WXSIZEOF(tricky); ++i)
            store.config()->Write(wxString::Format("/t%zu", i), tricky[i]);
    }
    ConfigStore store("Klavo", "Norvex", path);
    for (size_t i = 0; i < WXSIZEOF(tricky); ++i)
        EXPECT_EQ(readText(store.config(), wxString::Format("/t%zu", i), "-"), tricky[i]) << i;

    // Environment variables in a file written by hand are not expanded either.
    writeFile(dir / "hand.ini", "clicksound_pathname=$HOME/x %PATH%\n");
    // The same holds for a value typed into the file by hand, not written through the store.
    ConfigStore hand("Klavo", "Norvex", dir / "hand.ini");
    EXPECT_EQ(readText(hand.config(), "/clicksound_pathname", ""), "$HOME/x %PATH%");
}

TEST(ConfigStore, CommentsAndUnknownKeysSurviveASave) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    // Carriage-return line ends, a comment, a key the program does not know and a group.
    writeFile(path,
              "; written by hand\r\nact_profile=1\r\nfuture_key=keep me\r\n[macrokeys]\r\nm1=Hello\r\n");
    {
        ConfigStore store("Klavo", "Norvex", path);
        EXPECT_TRUE(store.problem().empty());
        store.config()->Write("/act_profile", 0L);
    }
    const std::string text = readFile(path);
    // Only the changed value differs; the comment, the unknown key and the group stay, and line
    // ends become plain newlines.
    EXPECT_EQ(text, "; written by hand\nact_profile=0\nfuture_key=keep me\n[macrokeys]\nm1=Hello\n");
}

// ---- encodings -------------------------------------------------------------------

TEST(ConfigStore, Utf8WithAndWithoutByteOrderMarkIsReadAndWrittenAsUtf8) {
    // Valid UTF-8 text, read once after a UTF-8 byte-order mark and once without one.
    const std::string body = "clicksound_pathname=/home/j\xC3\xBCrgen/Kl\xC3\xA4nge \xE2\x82\xAC.wav\n";
    for (const std::string& prefix : {std::string("\xEF\xBB\xBF"), std::string()}) {
        TempDir dir;
        const wxString path = dir / "Klavo.ini";
        writeFile(path, prefix + body);
        {
            ConfigStore store("Klavo", "Norvex", path);
            EXPECT_TRUE(store.problem().empty()) << store.problem();
            EXPECT_EQ(readText(store.config(), "/clicksound_pathname", ""),
                      wxString::FromUTF8("/home/jürgen/Klänge €.wav"));
            store.config()->Write("/playsound", true);
        }
        // Either way the file is saved as UTF-8 without a byte-order mark, with the new key
        // appended; valid text makes no ".broken" copy.
        EXPECT_EQ(readFile(path), body + "playsound=1\n") << "byte-order mark: " << !prefix.empty();
        EXPECT_FALSE(wxFileExists(path + ".broken"));
    }
}

TEST(ConfigStore, Utf16FileWithByteOrderMarkIsRead) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    // UTF-16 little-endian with its byte-order mark. The length 10 is given because the literal
    // holds zero bytes, where a plain char pointer would end the string.
    const std::string utf16le(
        "\xFF\xFE"
        "a\0=\0\xE4\0\n\0",
        10);
    writeFile(path, utf16le);
    ConfigStore store("Klavo", "Norvex", path);
    EXPECT_EQ(readText(store.config(), "/a", ""), wxString::FromUTF8("ä"));
}

TEST(ConfigStore, FileInAnOlderEightBitEncodingIsConvertedAndTheOriginalKept) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    // These bytes are not valid UTF-8; the expected value shows them read as Windows-1252.
    const std::string original = "clicksound_pathname=Kl\xE4nge \x80\n";
    writeFile(path, original);
    {
        ConfigStore store("Klavo", "Norvex", path);
        // A file that is whole but in another encoding is reported as converted, not damaged, and
        // stays writable; its original bytes go to the ".broken" copy.
        EXPECT_EQ(store.problem(), configproblem::kFileConverted);
        EXPECT_EQ(store.problemPath(), path + ".broken");
        EXPECT_FALSE(store.readOnly());
        EXPECT_EQ(readText(store.config(), "/clicksound_pathname", ""), wxString::FromUTF8("Klänge €"));
    }
    EXPECT_EQ(readFile(path + ".broken"), original);
    // The save writes the same text as UTF-8, so the next store reads it without complaint.
    EXPECT_EQ(readFile(path), "clicksound_pathname=Kl\xC3\xA4nge \xE2\x82\xAC\n");
    ConfigStore again("Klavo", "Norvex", path);
    EXPECT_TRUE(again.problem().empty());
}

// ---- files that cannot be read ------------------------------------------------------

TEST(ConfigStore, FolderAtTheFilesPlaceGivesDefaultsAndIsNeverWritten) {
    TempDir dir;
    // mkdir returns the folder with a trailing separator; RemoveLast drops it so the path names
    // the folder itself.
    const wxString path = dir.mkdir("Klavo.ini").RemoveLast();
    {
        ConfigStore store("Klavo", "Norvex", path);
        // A folder cannot be read as a file: the store reports it, names the path itself and
        // becomes read-only, but still gives a usable configuration with defaults.
        EXPECT_EQ(store.problem(), configproblem::kCouldNotRead);
        EXPECT_EQ(store.problemPath(), path);
        EXPECT_TRUE(store.readOnly());
        ASSERT_NE(store.config(), nullptr);
        KeyboardWriter keyboard;
        keyboard.settings.read(store.config());
        EXPECT_EQ(keyboard.settings.dwellDelayMs, 700);
        keyboard.settings.dwellDelayMs = 2000;
        // writeAll returns false because nothing may be written, yet the value the writer put into
        // memory stays readable for the rest of the session.
        EXPECT_FALSE(store.writeAll());
        // The settings of this session are still there in memory.
        EXPECT_EQ(readNumber(store.config(), "/dwelldelayms", 0), 2000);
    }
    // The folder still exists, is still empty, and nothing was created beside it.
    EXPECT_TRUE(wxDirExists(path));
    EXPECT_TRUE(filesIn(path).empty());
    EXPECT_EQ(filesIn(dir.path()), std::vector<wxString>{"Klavo.ini"});
}

TEST(ConfigStore, FileWhoseReadingFailsIsNeverWritten) {
    // Reading this file fails with an input/output error at its first byte.
    const wxString path = "/proc/self/mem";
    ConfigStore store("Klavo", "Norvex", path);
    EXPECT_EQ(store.problem(), configproblem::kCouldNotRead);
    // problemDetail carries the system's error text for the failed read.
    EXPECT_FALSE(store.problemDetail().empty());
    EXPECT_TRUE(store.readOnly());
    store.config()->Write("/act_profile", 1L);
    // A failed flush keeps the original problem; it is not replaced by a write error.
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.problem(), configproblem::kCouldNotRead);
}

TEST(ConfigStore, FileWithoutReadPermissionIsNeverWritten) {
    if (runningAsRoot()) GTEST_SKIP() << "file permissions do not stop root from reading";
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    writeFile(path, "dwelldelayms=1500\n");
    // Mode 0 takes away every permission, so opening the file for reading fails.
    chmod(path.fn_str(), 0);
    {
        ConfigStore store("Klavo", "Norvex", path);
        EXPECT_EQ(store.problem(), configproblem::kCouldNotRead);
        EXPECT_TRUE(store.readOnly());
        // The value in the file is not seen; the default 700 is returned.
        EXPECT_EQ(readNumber(store.config(), "/dwelldelayms", 700), 700);
        store.config()->Write("/dwelldelayms", 100L);
    }
    // Read permission comes back so the unchanged contents can be compared.
    chmod(path.fn_str(), 0600);
    EXPECT_EQ(readFile(path), "dwelldelayms=1500\n");
}

// ---- damaged files ---------------------------------------------------------------

TEST(ConfigStore, DamagedLinesAreSetAsideInACopyAndLeaveTheFile) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    // Four lines the reader cannot use: a line without "=", an empty key, a key of only white
    // space and an unclosed group.
    const std::string original =
        "act_profile=1\ngarbage line\n=5\n  \t=7\n[Broken\ndwelldelayms=1500\n[UI]\nmainx=10\n";
    writeFile(path, original);
    // Counts toolkit assertion failures while it lives; the damaged lines must not trigger any.
    AssertCounter asserts;
    {
        ConfigStore store("Klavo", "Norvex", path);
        EXPECT_EQ(store.problem(), configproblem::kFileDamaged);
        EXPECT_EQ(store.problemPath(), path + ".broken");
        EXPECT_FALSE(store.readOnly());
        // The copy is there before anything is written.
        EXPECT_EQ(readFile(path + ".broken"), original);
        EXPECT_EQ(readFile(path), original);

        GlobalKeyboardSettings keyboard;
        keyboard.read(store.config());
        EXPECT_EQ(keyboard.actProfile, 1);
        EXPECT_EQ(keyboard.dwellDelayMs, 1500);
        // readWindowGeometry reads the "UI" group; the value after the damaged lines is still
        // found.
        EXPECT_EQ(readWindowGeometry(store.config(), kMainWindowGeometry).x, 10);
    }
    EXPECT_EQ(asserts.failures(), 0);
    // The file keeps what can be read; the copy keeps the rest.
    EXPECT_EQ(readFile(path), "act_profile=1\ndwelldelayms=1500\n[UI]\nmainx=10\n");
    EXPECT_EQ(readFile(path + ".broken"), original);

    // The repaired file is read without complaint; no second copy is made.
    ConfigStore again("Klavo", "Norvex", path);
    EXPECT_TRUE(again.problem().empty());
    // The repaired file is not damaged, so no numbered second copy appears.
    EXPECT_FALSE(wxFileExists(path + ".broken2"));
}

// A group written twice (a hand-edited file) makes the INI reader assert;
// every value stays, a later value of the same key wins.
struct RepeatCase {
    // Label printed with a failing check.
    const char* name;
    // The file's whole contents.
    const char* text;
    // Full path of the key looked up.
    const char* key;
    // Expected value: the one the later occurrence gives.
    const char* want;
};

class RepeatedGroups : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatedGroups, AreMergedWithoutAssertionAndTheLaterValueWins) {
    const RepeatCase& c = GetParam();
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    writeFile(path, c.text);
    AssertCounter asserts;
    {
        ConfigStore store("Klavo", "Norvex", path);
        EXPECT_EQ(readText(store.config(), c.key, "absent"), c.want) << c.name;
        // Every case gives "mainx" the value 10 in its last group spelled as "UI", so this checks
        // that the later value wins there too.
        EXPECT_EQ(readText(store.config(), "/UI/mainx", "absent"), "10") << c.name;
        // A repeated group is no damage: no problem is reported and no copy is made.
        EXPECT_TRUE(store.problem().empty()) << c.name;
        // Changes the configuration so the destructor saves the file.
        store.config()->Write("/UI/touched", 1L);
    }
    EXPECT_EQ(asserts.failures(), 0) << c.name;
    // The file written back holds each group once, and nothing was lost.
    const std::string saved = readFile(path);
    // find and rfind agree only if "[UI]" appears once: the merged groups are written as one.
    EXPECT_EQ(saved.find("[UI]"), saved.rfind("[UI]")) << saved;
    // The rewritten file gives the same values, so merging lost nothing.
    ConfigStore again("Klavo", "Norvex", path);
    EXPECT_EQ(readText(again.config(), c.key, "absent"), c.want) << c.name;
    EXPECT_EQ(readText(again.config(), "/UI/touched", "absent"), "1") << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RepeatedGroups,
    ::testing::Values(
        RepeatCase{"new key in the repeated group",
                   "[UI]\nmainx=10\n[macrokeys]\nlabel_00=A\n[UI]\nmainy=20\n", "/UI/mainy", "20"},
        RepeatCase{"same key again", "[UI]\nmainx=5\nmainw=1\n[UI]\nmainx=10\n", "/UI/mainw", "1"},
        RepeatCase{"other group kept",
                   "[UI]\nmainx=10\n[macrokeys]\ntext_00=Hi\n[UI]\n[macrokeys]\ntext_01=Ho\n",
                   "/macrokeys/text_00", "Hi"},
        RepeatCase{"spelled differently", "[UI]\nmainx=1\n[/UI]\nmainx=10\n[ x ]\n[a/../UI/.]\nmainh=3\n",
                   "/UI/mainh", "3"},
        // The reader skips a "." part without ending it: "./UI" is ".UI".
        RepeatCase{"dot part", "[UI]\nmainx=10\n[./UI]\nk=1\n[.UI]\nj=2\n", "/.UI/j", "2"},
        RepeatCase{"root key twice", "mainx=1\ndwelldelayms=200\ndwelldelayms=900\n[UI]\nmainx=10\n",
                   "/dwelldelayms", "900"},
        // The reader compares group and key names without regard to case.
        RepeatCase{"white space before", "[UI]\nmainx=10\n\f\v [UI]\nk=1\n", "/UI/k", "1"},
        RepeatCase{"read-only mark", "[UI]\nmainx=10\n!k=1\nk=2\n", "/UI/k", "2"},
        RepeatCase{"other case", "[UI]\nmainx=1\nMainW=5\n[ui]\nMAINX=10\nmainw=7\n", "/UI/mainw", "7"},
        RepeatCase{"escaped name", "[U\\I]\nmainx=10\n[UI]\nmainx=10\n[U\\I]\nk=v\n", "/UI/k", "v"}));

// The INI reader ends a line at a lone carriage return too: what follows
// one is a line of its own, checked like any other.
TEST(ConfigStore, ALoneCarriageReturnEndsALine) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    // Lone carriage returns split "=5" and "junk" into lines of their own; both are damaged and
    // dropped, while "a" and "b" keep their values.
    writeFile(path, "a=1\r=5\nb=2\rjunk\r\n[UI]\nmainx=10\n");
    AssertCounter asserts;
    {
        ConfigStore store("Klavo", "Norvex", path);
        EXPECT_EQ(store.problem(), configproblem::kFileDamaged);
        EXPECT_EQ(readNumber(store.config(), "/a", 0), 1);
        EXPECT_EQ(readNumber(store.config(), "/b", 0), 2);
        EXPECT_EQ(readNumber(store.config(), "/UI/mainx", 0), 10);
    }
    EXPECT_EQ(asserts.failures(), 0);
    // The saved file holds only the readable lines, each ending in a plain newline.
    EXPECT_EQ(readFile(path), "a=1\nb=2\n[UI]\nmainx=10\n");
}

// Some 100 KB of random bytes among good lines (a file damaged on disk):
// the good lines stay as they were, UTF-8 text and comments included, the
// bytes go into the copy only, and the file holds no trace of them.
TEST(ConfigStore, GarbageAmongGoodLinesIsSetAsideAndTheGoodTextKept) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    const std::string head = "; my settings\ndisplaysplash=0\ndwelldelayms=1500\n";
    const std::string tail =
        "\n[macrokeys]\nlabel_00=Gr\xC3\xBC\xC3\x9F"
        "e\ntext_00=Sch\xC3\xB6ne Gr\xC3\xBC\xC3\x9F"
        "e\n";
    // A fixed seed gives the same bytes on every run.
    std::mt19937 noise(27);
    std::string garbage(100000, '\0');
    // The low eight bits of each draw fill one byte.
    for (char& c : garbage) c = char(noise() & 0xFF);
    // Lines of bytes that the reader alone would take for settings: a name
    // and a value, a group.
    garbage += "\n\x8F\x01k=\x02\n\x13\x9D=\xFF\n[\x02\xFEgroup]\n\xE9t\xE9=\x07\x81";
    const std::string original = head + garbage + tail;
    writeFile(path, original);
    AssertCounter asserts;
    {
        // The good lines before and after the noise are read, UTF-8 values included.
        ConfigStore store("Klavo", "Norvex", path);
        EXPECT_EQ(store.problem(), configproblem::kFileDamaged);
        EXPECT_EQ(store.problemPath(), path + ".broken");
        EXPECT_FALSE(store.readOnly());
        EXPECT_EQ(readNumber(store.config(), "/dwelldelayms", 0), 1500);
        EXPECT_EQ(readText(store.config(), "/macrokeys/label_00", ""), wxString::FromUTF8("Grüße"));
        EXPECT_EQ(readText(store.config(), "/macrokeys/text_00", ""), wxString::FromUTF8("Schöne Grüße"));
        // The explicit flush succeeds: a damaged file whose copy was made stays writable.
        EXPECT_TRUE(store.flush());
    }
    EXPECT_EQ(asserts.failures(), 0);
    EXPECT_EQ(readFile(path + ".broken"), original);
    // What random bytes leave looks like nothing Klavo writes, at most a
    // bare comment mark: the good lines, in their order, and hardly more.
    const std::string saved = readFile(path);
    const wxString text = wxString::FromUTF8(saved.data(), saved.size());
    EXPECT_FALSE(text.empty());
    // No control character other than newline and no C1 character survives into the saved file.
    EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](wxUniChar c) {
        const wxUint32 v = c.GetValue();
        return (v < 0x20 && v != '\n') || (v >= 0x7F && v <= 0x9F);
    }));
    std::string good;
    // Splits the saved text at newlines and drops lines that are only ";" or "#", which the check
    // below allows as what noise can leave.
    for (size_t start = 0, end; start < saved.size(); start = end + 1) {
        end = saved.find('\n', start);
        if (end == std::string::npos) end = saved.size();
        const std::string line = saved.substr(start, end - start);
        if (line != ";" && line != "#") good += line + "\n";
    }
    // head ends with a newline and tail starts with one; substr(1) drops the second, so the good
    // lines must match the original good lines exactly and in order.
    EXPECT_EQ(good, head + tail.substr(1));
    // At most 8 bytes beyond the good lines, room for a few bare comment marks and their newlines.
    EXPECT_LE(saved.size(), good.size() + 8);

    // The clean file is read without complaint; no second copy is made.
    ConfigStore again("Klavo", "Norvex", path);
    EXPECT_TRUE(again.problem().empty());
    EXPECT_FALSE(wxFileExists(path + ".broken2"));
}

// A line of an older file in Windows-1252 is text and is converted; bytes
// beside it that are no text in any encoding are set aside.
TEST(ConfigStore, OlderEightBitLinesAreConvertedWhileGarbageBesideThemIsSetAside) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    // First line Windows-1252, second line control bytes and a non-ASCII name, third line UTF-8.
    const std::string original =
        "clicksound_pathname=Kl\xE4nge \x80\n\x01\xE4=\x02\xFF\nlabel=Gr\xC3\xBC\xC3\x9F"
        "e\n";
    writeFile(path, original);
    {
        ConfigStore store("Klavo", "Norvex", path);
        // Mixed content counts as damaged rather than converted, yet the old line is still
        // converted and the UTF-8 line kept as it is.
        EXPECT_EQ(store.problem(), configproblem::kFileDamaged);
        EXPECT_EQ(readText(store.config(), "/clicksound_pathname", ""), wxString::FromUTF8("Klänge €"));
        EXPECT_EQ(readText(store.config(), "/label", ""), wxString::FromUTF8("Grüße"));
    }
    EXPECT_EQ(readFile(path + ".broken"), original);
    // Only the line of control bytes is gone; the rest is saved as UTF-8.
    EXPECT_EQ(readFile(path),
              "clicksound_pathname=Kl\xC3\xA4nge \xE2\x82\xAC\nlabel=Gr\xC3\xBC\xC3\x9F"
              "e\n");
}

// A UTF-32 file can hold numbers that are no characters; the file is written
// back as UTF-8, which has no form for them.
TEST(ConfigStore, NumbersThatAreNoCharactersBecomeReplacementCharacters) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    // The length 24 is given because the literal holds zero bytes; the value holds the two numbers
    // meant by the comment above.
    writeFile(path, std::string("\0\0\xFE\xFF\0\0\0x\0\0\0=\0\0\xD8\x01\x7F\xFF\xFF\xFF\0\0\0\n", 24));
    AssertCounter asserts;
    {
        ConfigStore store("Klavo", "Norvex", path);
        // Each number that is no character is read as U+FFFD.
        EXPECT_EQ(readText(store.config(), "/x", ""), wxString(2, wxUniChar(0xFFFD)));
        store.config()->Write("/y", 1L);
    }
    EXPECT_EQ(asserts.failures(), 0);
    // Each U+FFFD is written as its three UTF-8 bytes, after "x=" and before the new key.
    EXPECT_EQ(readFile(path), "x=\xEF\xBF\xBD\xEF\xBF\xBD\ny=1\n");
}

// A line longer than any setting (a damaged or hostile file) is dropped:
// the INI reader would spend seconds on a few of them.
TEST(ConfigStore, OverlongLinesAreDroppedAndKeptOnlyInTheCopy) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    // A value of 1 MiB, far past the line limit.
    const std::string longLine = "text_00=" + std::string(1024 * 1024, 'x');
    const std::string original =
        "dwelldelayms=1500\n" + longLine + "\n" + std::string(70000, 'y') + "\n[UI]\nmainx=10\n";
    writeFile(path, original);
    {
        ConfigStore store("Klavo", "Norvex", path);
        EXPECT_EQ(store.problem(), configproblem::kFileDamaged);
        EXPECT_EQ(readFile(path + ".broken"), original);
        // The overlong line is not read at all; the lines around it still are.
        EXPECT_EQ(readText(store.config(), "/text_00", "absent"), "absent");
        EXPECT_EQ(readNumber(store.config(), "/dwelldelayms", 0), 1500);
        EXPECT_EQ(readNumber(store.config(), "/UI/mainx", 0), 10);
    }
    EXPECT_EQ(readFile(path), "dwelldelayms=1500\n[UI]\nmainx=10\n");

    // A line just under the limit is a setting like any other.
    const std::string fits = "text_00=" + std::string(64 * 1024 - 8, 'z');
    writeFile(path, fits + "\n");
    ConfigStore store("Klavo", "Norvex", path);
    EXPECT_TRUE(store.problem().empty());
    EXPECT_EQ(readText(store.config(), "/text_00", "").length(), 64u * 1024 - 8);
}

// Nothing the program writes comes near 2 MiB: lines past that are dropped
// like broken ones, so that an enormous file cannot hold up the start.
TEST(ConfigStore, LinesPastTheSizeLimitAreDroppedAndKeptOnlyInTheCopy) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    std::string original = "dwelldelayms=1500\n[UI]\nmainx=10\n[many]\n";
    for (int i = 0; original.size() < 3 * 1024 * 1024; ++i)
        original += "key_" + std::to_string(i) + "=" + std::string(100, 'v') + "\n";
    writeFile(path, original);
    {
        ConfigStore store("Klavo", "Norvex", path);
        EXPECT_EQ(store.problem(), configproblem::kFileDamaged);
        EXPECT_EQ(readFile(path + ".broken"), original);
        EXPECT_EQ(readNumber(store.config(), "/dwelldelayms", 0), 1500);
        EXPECT_EQ(readNumber(store.config(), "/UI/mainx", 0), 10);
        EXPECT_EQ(readText(store.config(), "/many/key_0", ""), std::string(100, 'v'));
        EXPECT_EQ(readText(store.config(), "/many/key_25000", "absent"), "absent");
    }
    const size_t saved = readFile(path).size();
    // Whole lines are kept up to the limit, so the saved file ends between 200 bytes short of 2
    // MiB and 2 MiB.
    EXPECT_LE(saved, 2u * 1024 * 1024);
    EXPECT_GE(saved, 2u * 1024 * 1024 - 200);
}

TEST(ConfigStore, EarlierCopiesOfDamagedFilesAreNotReplaced) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    // An existing copy is never overwritten; the next free name gets a number.
    writeFile(path + ".broken", "older copy\n");
    // A line without "=" makes the file damaged.
    writeFile(path, "broken again\n");
    ConfigStore store("Klavo", "Norvex", path);
    EXPECT_EQ(store.problemPath(), path + ".broken2");
    EXPECT_EQ(readFile(path + ".broken"), "older copy\n");
    EXPECT_EQ(readFile(path + ".broken2"), "broken again\n");
}

TEST(ConfigStore, DamagedFileWithoutRoomForACopyIsNeverWritten) {
    // A damaged file (no line has "=") in a folder where nothing can be made.
    const wxString path = "/proc/self/status";
    // The file must have contents for the case to mean anything: its lines hold no "=".
    const bool damaged = !readFile(path).empty();
    ASSERT_TRUE(damaged);
    ConfigStore store("Klavo", "Norvex", path);
    // The copy cannot be created in that folder, so the store becomes read-only and never rewrites
    // the file it could not keep.
    EXPECT_EQ(store.problem(), configproblem::kCouldNotKeepCopy);
    EXPECT_TRUE(store.readOnly());
    store.config()->Write("/act_profile", 1L);
    EXPECT_FALSE(store.flush());
}

TEST(ConfigLine, WhatTheReaderUnderstands) {
    const struct {
        const char* line;
        bool understood;
    } cases[] = {
        {"", true},
        {"   ", true},
        {"; comment", true},
        {"# comment", true},
        {"key=value", true},
        {" key = value", true},
        {"key with space=1", true},
        {"key=", true},
        {"a==b", true},
        {"a\\=b=1", true},
        {"[UI]", true},
        {"[UI] ; note", true},
        {"[]", true},
        {"[a\\]b]", true},
        {"key", false},
        {"=5", false},
        {"  =5", false},
        {"\\=1", false},
        {"[UI", false},
        {"[UI\\]", false},
        {"key\\", false},
    };
    for (const auto& t : cases)
        EXPECT_EQ(configLineIsUnderstood(t.line), t.understood) << "'" << t.line << "'";
    // The explicit length 5 keeps the zero character inside the string; a line holding one is not
    // understood.
    EXPECT_FALSE(configLineIsUnderstood(wxString("a=1\0b", 5)));
}

TEST(ConfigLine, WhatKlavoCanRead) {
    const struct {
        const char* line;
        bool wholeLine;
        bool readable;
    } cases[] = {
        {"key=value", false, true},
        {"key=value", true, true},
        {" key with space = value", false, true},
        {"!k=1", false, true},
        {"a\\=b=1", false, true},
        {"key", false, false},  // what the reader does not understand
        {"ke\x01y=value", false, false},
        {"key\x7F=value", false, false},
        {"k\\\x02=value", false, false},  // escaped, still part of the name
        {"[U\x02I]", false, false},
        {"[ x ]", false, true},
        {"[UI] ; a note", false, true},
        {"[UI] ; \x02", false, false},
        {"; a note", false, true},
        {";", false, true},
        {"; \x01\x02", false, false},
        {"\f\v [UI]", true, true},
        // A value may hold what was typed into Klavo; a line that was no
        // UTF-8 is text or nothing.
        {"key=va\x01lue", false, true},
        {"key=va\x01lue", true, false},
        {"key=\tvalue", true, true},
    };
    for (const auto& t : cases)
        EXPECT_EQ(configLineIsReadable(t.line, t.wholeLine), t.readable)
            << "'" << t.line << "' whole line " << t.wholeLine;
    // Names are ASCII; values in other scripts are text.  C1 control
    // characters are what undefined Windows-1252 bytes become.
    EXPECT_FALSE(configLineIsReadable(wxString(L"gr\u00F6\u00DFe=1"), false));
    EXPECT_FALSE(configLineIsReadable(wxString(L"[\u00FC]"), false));
    EXPECT_FALSE(configLineIsReadable(wxString(L"k\u0085=v"), false));
    EXPECT_FALSE(configLineIsReadable(wxString(L"k=\u008Fv"), true));
    EXPECT_TRUE(configLineIsReadable(wxString(L"k=Gr\u00FC\u00DFe \u20AC"), true));
    EXPECT_TRUE(configLineIsReadable(wxString(L"; Gr\u00FC\u00DFe"), true));
}

// ---- writing ------------------------------------------------------------------------

TEST(ConfigStore, SaveReplacesTheFileInOneStep) {
    TempDir dir;
    const wxString path = dir / "Klavo.ini";
    writeFile(path, "act_profile=0\n");
    // Mode 0640 must survive the save.
    chmod(path.fn_str(), 0640);
    // A second name for the old file: an in-place rewrite would change it too.
    ASSERT_EQ(link(path.fn_str(), (dir / "old.ini").fn_str()), 0);
    // A stale file at the name of the temporary file must neither block the save nor remain
    // afterwards.
    writeFile(path + ".new", "leftover of an interrupted save");
    {
        ConfigStore store("Klavo", "Norvex", path);
        store.config()->Write("/act_profile", 1L);
        EXPECT_TRUE(store.flush());
        EXPECT_TRUE(store.problem().empty());
    }
    EXPECT_EQ(readFile(path), "act_profile=1\n");
    EXPECT_EQ(readFile(dir / "old.ini"), "act_profile=0\n");
    // Only the saved file and the link remain; no temporary file is left.
    EXPECT_EQ(filesIn(dir.path()), (std::vector<wxString>{"Klavo.ini", "old.ini"}));
    struct stat st;
    ASSERT_EQ(stat(path.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(ConfigStore, SymbolicLinkAtTheFilesPlaceIsFollowed) {
    TempDir dir;
    const wxString target = dir.mkdir("dotfiles") + "klavo.ini";
    writeFile(target, "act_profile=0\n");
    const wxString path = dir / "Klavo.ini";
    // The configuration path is a symbolic link to a file in another folder.
    ASSERT_EQ(symlink(target.fn_str(), path.fn_str()), 0);
    {
        ConfigStore store("Klavo", "Norvex", path);
        store.config()->Write("/act_profile", 1L);
    }
    // The link is still a link after the save, and the new contents went to its target.
    EXPECT_TRUE(wxFileName::Exists(path, wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_EQ(readFile(target), "act_profile=1\n");
}

TEST(ConfigStore, MissingDataFolderIsCreatedOnSave) {
    TempDir dir;
    // Neither "Klavo" nor "sub" exists; the save creates both.
    const wxString path = dir.path() + "Klavo/sub/Klavo.ini";
    {
        ConfigStore store("Klavo", "Norvex", path);
        store.config()->Write("/act_profile", 1L);
    }
    EXPECT_EQ(readFile(path), "act_profile=1\n");
}

TEST(ConfigStore, UnwritableFolderGivesAProblemAndKeepsTheSettingsInMemory) {
    struct Case {
        const char* what;
        wxString path;
    };
    TempDir dir;
    writeFile(dir / "plainfile", "x");
    // Two places where the file's folder cannot be created or written: below a plain file, and
    // inside a system folder.
    const Case cases[] = {
        {"folder below a plain file", dir.path() + "plainfile/Klavo.ini"},
        {"folder of the system that takes no files", "/proc/self/Klavo.ini"},
    };
    for (const Case& c : cases) {
        ConfigStore store("Klavo", "Norvex", c.path);
        // Opening succeeds with no problem because a missing file is normal; the failure only
        // shows on save.
        EXPECT_TRUE(store.problem().empty()) << c.what;
        // Registers with the store, so writeAll calls it and then fails on the save.
        RecordingWriter writer("w", nullptr);
        EXPECT_FALSE(store.writeAll()) << c.what;
        EXPECT_EQ(store.problem(), configproblem::kCouldNotWrite) << c.what;
        EXPECT_EQ(store.problemPath(), c.path) << c.what;
        EXPECT_FALSE(store.problemDetail().empty()) << c.what;
        // The writer's value is in memory even though it could not be saved.
        EXPECT_EQ(readNumber(store.config(), "/w_w", 0), 1) << c.what;
        // A later attempt tries again rather than believing it is saved.
        EXPECT_FALSE(store.flush()) << c.what;
    }
    // The plain file that blocked the folder is unchanged.
    EXPECT_EQ(readFile(dir / "plainfile"), "x");
}

TEST(ConfigStore, ReadOnlyFolderKeepsTheOldFile) {
    if (runningAsRoot()) GTEST_SKIP() << "folder permissions do not stop root from writing";
    TempDir dir;
    const wxString folder = dir.mkdir("data");
    writeFile(folder + "Klavo.ini", "act_profile=0\n");
    // Mode 0555 forbids creating files in the folder, so the new file cannot be made there; the
    // old one is left as it was.
    chmod(folder.fn_str(), 0555);
    {
        ConfigStore store("Klavo", "Norvex", folder + "Klavo.ini");
        store.config()->Write("/act_profile", 1L);
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(store.problem(), configproblem::kCouldNotWrite);
    }
    chmod(folder.fn_str(), 0755);
    EXPECT_EQ(readFile(folder + "Klavo.ini"), "act_profile=0\n");
}
