// The click sound: the four built-in clicks, the user's wave file, a missing
// file, the switch that turns the sound off, the keys that play none, and
// the stored mode loaded when the keyboard is created.
#include "key_press_test_support.h"

#include <set>

#include "core/resources/embedded.h"

using namespace kptest;

namespace {

constexpr int A = 0x41;

// The expected record for a sound played from an embedded resource holds only the resource's byte
// size, so a 1,234-byte click is expected as "<data:1234>".
std::string dataRecord(const std::string& resource) {
    const klavo::resources::Blob blob = klavo::resources::find(resource.c_str());
    return "<data:" + std::to_string(blob.size) + ">";
}

std::uint32_t le32(const unsigned char* p) {
    // Reads four bytes as a little-endian unsigned value. The last byte is widened before its
    // 24-bit shift so the result does not land in the sign bit of an int. For example, the bytes
    // 01 02 00 00 give 0x0201, which is 513.
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}

class BuiltInClickTest : public KeyPressTest, public ::testing::WithParamInterface<int> {};

TEST_P(BuiltInClickTest, PressPlaysTheBuiltInClickOfTheMode) {
    const int mode = GetParam();
    KeyPress& kp = makeOnTable({keyOf(A, 0, L"a")});
    board().globals().playSound = true;
    EXPECT_TRUE(kp.setClickSound(mode));
    EXPECT_EQ(board().globals().clickSoundMode, mode);
    EXPECT_EQ(kp.clickSound().mode(), mode);
    press(A);
    // Only one sound is recorded for the single press, and it is the embedded clip named after the
    // mode.
    EXPECT_EQ(fake().soundsPlayed, (std::vector<std::string>{dataRecord("click" + std::to_string(mode))}));
    // The sound comes with the key, not instead of it.
    EXPECT_EQ(replayText(fake().sent, "us"), "a");
}

TEST_P(BuiltInClickTest, BuiltInClickIsAShortWave) {
    const std::string name = "click" + std::to_string(GetParam());
    const klavo::resources::Blob blob = klavo::resources::find(name.c_str());
    ASSERT_TRUE(blob) << name;
    // A canonical WAV header is 44 bytes long, so anything not larger than that has no sample
    // data.
    ASSERT_GT(blob.size, 44u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.data), 4), "RIFF");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.data) + 8, 4), "WAVE");
    // The byte rate sits at offset 28 of the canonical header.
    const std::uint32_t byteRate = le32(blob.data + 28);
    ASSERT_GT(byteRate, 0u);
    // At most a tenth of a second: a click must not lag behind fast typing.
    EXPECT_LE((blob.size - 44) * 1000 / byteRate, 100u);
}

// The end of the range is exclusive, so the modes run from 1 through kBuiltInCount.
INSTANTIATE_TEST_SUITE_P(Modes, BuiltInClickTest, ::testing::Range(1, ClickSound::kBuiltInCount + 1));

TEST_F(KeyPressTest, BuiltInClicksAreFourDifferentSounds) {
    std::set<std::string> seen;
    for (int mode = 1; mode <= ClickSound::kBuiltInCount; ++mode) {
        const klavo::resources::Blob blob = klavo::resources::find(("click" + std::to_string(mode)).c_str());
        // Identical clips would collapse into one set entry, so the count only reaches four when
        // every clip's bytes differ.
        seen.insert(std::string(reinterpret_cast<const char*>(blob.data), blob.size));
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(KeyPressTest, ExternalWaveFileIsPlayedFromItsPath) {
    KeyPress& kp = makeOnTable({keyOf(A, 0, L"a")});
    const klavo::resources::Blob blob = klavo::resources::find("click3");
    // The space in the file name checks that the path is played exactly as given.
    const wxString path = dir_ / "my click.wav";
    ASSERT_TRUE(writeFile(path, std::string(reinterpret_cast<const char*>(blob.data), blob.size)));
    board().globals().playSound = true;
    board().globals().clickSoundPathname = path;
    // Mode 0 selects the file at clickSoundPathname instead of an embedded clip.
    EXPECT_TRUE(kp.setClickSound(0));
    EXPECT_EQ(board().globals().clickSoundMode, 0);
    press(A);
    EXPECT_EQ(fake().soundsPlayed, (std::vector<std::string>{path.ToStdString()}));
}

struct SilentCase {
    const char* name;
    bool playSound;
    int mode;
    const char* externalFile;  // below the test folder; "" = none
};

const SilentCase kSilentCases[] = {
    {"MissingExternalFile", true, 0, "gone.wav"}, {"NoExternalFileChosen", true, 0, ""},
    {"ModeWithoutABuiltInClick", true, 5, ""},    {"NegativeMode", true, -1, ""},
    {"SoundSwitchedOff", false, 1, ""},
};

class SilentPressTest : public KeyPressTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentPressTest, KeyIsTypedWithoutASound) {
    const SilentCase& c = GetParam();
    KeyPress& kp = makeOnTable({keyOf(A, 0, L"a")});
    board().globals().playSound = c.playSound;
    board().globals().clickSoundPathname = *c.externalFile ? dir_ / c.externalFile : wxString();
    const bool loaded = kp.setClickSound(c.mode);
    // Only mode 1 loads, even when the sound is switched off. That case stays silent because of
    // the switch at play time, not because the load failed. The mode is stored in every case,
    // including invalid ones.
    EXPECT_EQ(loaded, c.mode == 1);
    EXPECT_EQ(board().globals().clickSoundMode, c.mode);
    press(A);
    EXPECT_TRUE(fake().soundsPlayed.empty());
    EXPECT_EQ(replayText(fake().sent, "us"), "a");
}

// Each generated test is named after its case's name field, so those names must stay unique.
INSTANTIATE_TEST_SUITE_P(Cases, SilentPressTest, ::testing::ValuesIn(kSilentCases),
                         [](const ::testing::TestParamInfo<SilentCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(KeyPressTest, ProgramKeysPlayNoClickButAnEmptyProposalKeyDoes) {
    KeyPress& kp = makeOnTable({keyOf(PK_SETTINGS, KF_PROGRAM, L"@"), keyOf(PK_WORD, KF_WORD, L"")});
    RecordingWordSteps words;
    kp.setWordSteps(&words);
    board().globals().playSound = true;
    ASSERT_TRUE(kp.setClickSound(2));
    press(PK_SETTINGS);
    // The program key plays no click.
    EXPECT_TRUE(fake().soundsPlayed.empty());
    press(PK_WORD);
    // The empty proposal key still clicks.
    EXPECT_EQ(fake().soundsPlayed, (std::vector<std::string>{dataRecord("click2")}));
    // Nothing else happens for the empty proposal key.
    EXPECT_TRUE(words.calls.empty());
    EXPECT_TRUE(fake().sent.empty());
    // The only host call comes from the settings key.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"toggleSettings"}));
}

TEST_F(KeyPressTest, KeyboardLoadsTheStoredClickSoundWhenItIsCreated) {
    // The store is opened before make(), so the keyboard reads the stored mode while it is being
    // created.
    openStore("playsound=1\nclicksoundmode=4\n");
    KeyPress& kp = make();
    EXPECT_EQ(kp.clickSound().mode(), 4);
    // The layout is selected after creation so that key A exists. The click loaded at creation
    // survives the layout change.
    kp.board().selectLayout(findLayout("universal-standard"), false);
    press(A);
    EXPECT_EQ(fake().soundsPlayed, (std::vector<std::string>{dataRecord("click4")}));
}

TEST_F(KeyPressTest, NewSoundReplacesTheOldOneAndAFailedLoadLeavesNone) {
    KeyPress& kp = make();
    ASSERT_TRUE(kp.setClickSound(1));
    board().globals().clickSoundPathname = dir_ / "missing.wav";
    // The failed load leaves no sound behind, rather than keeping the mode 1 click loaded before
    // it.
    EXPECT_FALSE(kp.setClickSound(0));
    EXPECT_FALSE(kp.clickSound().loaded());
    EXPECT_FALSE(kp.clickSound().play());
    EXPECT_TRUE(fake().soundsPlayed.empty());
}

}  // namespace
