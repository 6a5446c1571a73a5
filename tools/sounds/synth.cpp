#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <numbers>

namespace pelmo::sounds {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Noise of its own, the same everywhere: xorshift32, scaled to -1..1.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

  private:
    std::uint32_t state_;
};

// A rise of `attack` seconds, then an exponential fall with the time constant `decay`.
double Envelope(double t, double attack, double decay) {
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / decay);
}

// A one-pole low pass: `amount` 0..1 of the new sample taken each step.
class LowPass {
  public:
    explicit LowPass(double amount) : amount_(amount) {}
    double operator()(double x) {
        value_ += amount_ * (x - value_);
        return value_;
    }

  private:
    double amount_;
    double value_ = 0.0;
};

// One struck tone: a sine with two weaker overtones, under its envelope.
double Tone(double t, double frequency, double attack, double decay) {
    const double phase = kTwoPi * frequency * t;
    return Envelope(t, attack, decay) *
           (std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.12 * std::sin(3.0 * phase));
}

// A piece set down on wood: a short burst of low-passed noise over a low knock.
double Knock(double t, Noise& noise, LowPass& wood, double pitch, double sharpness) {
    if (t < 0.0) {
        return 0.0;
    }
    const double burst = wood(noise.Next()) * Envelope(t, 0.0008, 0.006 * sharpness);
    const double body = std::sin(kTwoPi * pitch * t) * Envelope(t, 0.001, 0.018);
    return 1.6 * burst + 0.7 * body;
}

// What a sound's samples are drawn from: its noise and the filters that shape it.
struct Voices {
    explicit Voices(Sound sound) : noise(0x9E3779B9u + static_cast<std::uint32_t>(sound)) {}
    Noise noise;
    LowPass wood{0.35};
    LowPass second{0.35};
    LowPass breath{0.08};
};

// A note of a chime: when it starts, its pitch, its level and how long it rings.
struct Note {
    double Start;
    double Frequency;
    double Level;
    double Decay;
};

double Notes(double t, std::initializer_list<Note> notes) {
    double x = 0.0;
    for (const Note& note : notes) {
        if (t >= note.Start) {
            x += note.Level * Tone(t - note.Start, note.Frequency, 0.004, note.Decay);
        }
    }
    return x;
}

double StepAt(double t, double /*seconds*/, Voices& v) {
    return Knock(t, v.noise, v.wood, 190.0, 1.0);
}

// Two knocks: the jumping piece lands, the jumped one is lifted.
double CaptureAt(double t, double /*seconds*/, Voices& v) {
    return Knock(t, v.noise, v.wood, 240.0, 1.3) +
           0.8 * Knock(t - 0.07, v.noise, v.second, 300.0, 1.0);
}

// Two bright notes, a fifth apart.
double CrownAt(double t, double /*seconds*/, Voices& /*v*/) {
    return Notes(t, {{0.0, 784.0, 0.5, 0.08}, {0.09, 1175.0, 0.5, 0.08}});
}

// A breath: noise under a slow swell, filtered soft.
double HuffAt(double t, double seconds, Voices& v) {
    return 2.2 * v.breath(v.noise.Next()) * std::sin(std::numbers::pi * t / seconds) *
           Envelope(t, 0.05, 0.12);
}

// Three notes going up, the last held.
double GameEndAt(double t, double /*seconds*/, Voices& /*v*/) {
    return Notes(t,
                 {{0.0, 523.25, 0.4, 0.08}, {0.12, 659.25, 0.4, 0.08}, {0.24, 783.99, 0.4, 0.12}});
}

// A short high tick.
double TickAt(double t, double /*seconds*/, Voices& /*v*/) {
    return Notes(t, {{0.0, 1320.0, 0.6, 0.015}});
}

struct Recipe {
    double Seconds;
    double (*At)(double t, double seconds, Voices& voices);
};
// Indexed by Sound.
constexpr std::array<Recipe, kSoundCount> kRecipes{{
    {0.08, StepAt},
    {0.16, CaptureAt},
    {0.30, CrownAt},
    {0.20, HuffAt},
    {0.50, GameEndAt},
    {0.06, TickAt},
}};

std::vector<double> Make(Sound sound) {
    const Recipe& recipe = kRecipes[static_cast<std::size_t>(sound)];
    const int count = static_cast<int>(recipe.Seconds * kSampleRate);
    std::vector<double> samples(count);
    Voices voices(sound);
    for (int i = 0; i < count; ++i) {
        samples[i] = recipe.At(static_cast<double>(i) / kSampleRate, recipe.Seconds, voices);
    }
    // The last few milliseconds fade out, so that no sound ends on a click.
    const int fade = std::min(count, kSampleRate / 200);
    for (int k = 0; k < fade; ++k) {
        samples[count - 1 - k] *= static_cast<double>(k) / fade;
    }
    return samples;
}

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) {
        out += static_cast<char>((value >> (8 * k)) & 0xFF);
    }
}

} // namespace

std::vector<std::int16_t> Synthesise(Sound sound) {
    const std::vector<double> samples = Make(sound);
    double peak = 0.0;
    for (const double x : samples) {
        peak = std::max(peak, std::abs(x));
    }
    // Every sound peaks at the same level, well below full scale: the game is a quiet one.
    const double gain = peak > 0.0 ? 0.5 * 32767.0 / peak : 0.0;
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (const double x : samples) {
        pcm.push_back(static_cast<std::int16_t>(std::lround(x * gain)));
    }
    return pcm;
}

std::string WavFile(const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    PutLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLittleEndian(out, 16, 4);              // the format chunk's size
    PutLittleEndian(out, 1, 2);               // PCM
    PutLittleEndian(out, 1, 2);               // mono
    PutLittleEndian(out, kSampleRate, 4);     // samples a second
    PutLittleEndian(out, kSampleRate * 2, 4); // bytes a second
    PutLittleEndian(out, 2, 2);               // bytes a sample
    PutLittleEndian(out, 16, 2);              // bits a sample
    out += "data";
    PutLittleEndian(out, dataBytes, 4);
    for (const std::int16_t sample : samples) {
        PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out;
}

std::string WriteAll(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return folder + ": " + error.message();
    }
    for (std::size_t k = 0; k < kSoundCount; ++k) {
        const std::filesystem::path path = std::filesystem::path(folder) / kSoundFiles[k];
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << WavFile(Synthesise(static_cast<Sound>(k)));
        if (!file.flush()) {
            return path.string() + ": cannot write";
        }
    }
    return {};
}

} // namespace pelmo::sounds
