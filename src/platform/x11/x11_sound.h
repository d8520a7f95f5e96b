// Click sounds on Linux through libcanberra (the desktop's sound service).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace klavo {
namespace platform {
namespace sound {

// Plays a WAV file without waiting; false when there is no sound service or
// the file cannot be played.
bool playFile(const std::string& path);
// Plays WAV data: the data is written once to a private file of the user's
// runtime folder (keyed by its content), which is then played.
bool playData(const std::vector<std::uint8_t>& wav);
// The private file playData() uses for this data (written if missing).
std::string fileForData(const std::vector<std::uint8_t>& wav);

}  // namespace sound
namespace x11 {

// Sounds of the X11 backend (see above).
class X11Sound : public Sound {
public:
    bool playSoundFile(const std::string& path) override { return sound::playFile(path); }
    bool playSoundData(const std::vector<std::uint8_t>& wav) override { return sound::playData(wav); }
};

}  // namespace x11

}  // namespace platform
}  // namespace klavo
