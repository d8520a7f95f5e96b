// The sound played when a key is pressed: one of the four built-in clicks
// ("click1" ... "click4" of the built-in resources) or a wave file the user
// chose.  Playing never waits for the sound to end.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

class ClickSound {
public:
    // Highest number of a built-in click.
    static constexpr int kBuiltInCount = 4;

    // Loads the sound of a click sound mode: 1 to 4 the built-in click of
    // that number, 0 the file at externalPath when that file exists.  Any
    // other mode, or a file that does not exist, leaves no sound loaded
    // (false).  A sound loaded before is dropped in every case.
    bool load(int mode, const wxString& externalPath);
    void unload();

    bool loaded() const { return !data_.empty() || !file_.empty(); }
    // The mode of the loaded sound, -1 when none is loaded.
    int mode() const { return loaded() ? mode_ : -1; }

    // Starts playing the loaded sound through the platform.  false when
    // nothing is loaded or the platform could not play it.
    bool play() const;

private:
    int mode_ = -1;
    std::vector<std::uint8_t> data_;  // a built-in click
    std::string file_;                // the user's wave file
};
