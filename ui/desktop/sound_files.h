#pragma once

// The game's sounds: what each is for and the file it is read from, in the zvuky folder beside
// obr. Plain C++ on purpose: the window plays them by these names, and the tool that makes
// them (tools/sounds) writes the files under them.

#include <array>
#include <cstddef>

namespace pelmo {

enum class Sound {
    Step,        // a man or a king moved
    Capture,     // a piece was jumped
    Crown,       // a man became a king
    Huff,        // a piece was huffed
    GameEnd,     // the game is over
    LastSeconds, // a tick of a clock in its last seconds
};
inline constexpr std::size_t kSoundCount = 6;

inline constexpr const char* kSoundFolder = "zvuky";

// Indexed by Sound.
inline constexpr std::array<const char*, kSoundCount> kSoundFiles{
    "krok.wav", "branie.wav", "koruna.wav", "fuk.wav", "koniec.wav", "cas.wav",
};

constexpr const char* SoundFile(Sound sound) {
    return kSoundFiles[static_cast<std::size_t>(sound)];
}

} // namespace pelmo
