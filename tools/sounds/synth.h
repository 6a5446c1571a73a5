#pragma once

// The game's sounds, made from sines and noise under envelopes with fixed seeds, so that every
// run writes the same bytes. Plain C++: no audio library is needed to make them.

#include "ui/desktop/sound_files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelmo::sounds {

inline constexpr int kSampleRate = 11025;

// The sound's samples, 16-bit mono at kSampleRate.
std::vector<std::int16_t> Synthesise(Sound sound);

// The samples as a WAV file: the RIFF header of 16-bit PCM, mono, then the samples.
std::string WavFile(const std::vector<std::int16_t>& samples);

// Writes every sound into the folder (made when missing). Returns an error message, or an
// empty string.
std::string WriteAll(const std::string& folder);

} // namespace pelmo::sounds
