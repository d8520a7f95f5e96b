// Recording sound: what was played, in order.
#pragma once

#include <string>
#include <vector>

#include "platform/sound.h"

namespace klavo {
namespace platform {

class FakeSound : public Sound {
public:
    // Files by path, data as "<data:SIZE>".
    std::vector<std::string> soundsPlayed;

    bool playSoundFile(const std::string& path) override {
        soundsPlayed.push_back(path);
        return true;
    }
    bool playSoundData(const std::vector<std::uint8_t>& wav) override {
        soundsPlayed.push_back("<data:" + std::to_string(wav.size()) + ">");
        return true;
    }
};

}  // namespace platform
}  // namespace klavo
