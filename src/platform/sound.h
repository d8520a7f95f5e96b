// Sound: short WAV sounds played in the background.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klavo {
namespace platform {

class Sound {
public:
    virtual ~Sound() = default;
    // Plays a WAV file or in-memory WAV data asynchronously.
    virtual bool playSoundFile(const std::string& path) = 0;
    virtual bool playSoundData(const std::vector<std::uint8_t>& wav) = 0;
};

}  // namespace platform
}  // namespace klavo
