// Checks of the made sounds: each is a WAV file the player's audio reads (16-bit PCM, mono, the
// header's sizes true to the data), short, audible and ending without a click, the same on every
// run, and written under the names the window plays.

#include "sounds/synth.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <unistd.h>

namespace pelmo::sounds {
namespace {

// Reads an unsigned little-endian number of up to four bytes, starting from the last byte, which
// is the highest. The bytes 11 2B 00 00 in hex give 0x2B11, which is 11025.
std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int k = size - 1; k >= 0; --k) {
        // A plain char may be signed; without the cast a byte of 0x80 or more would be
        // sign-extended and overwrite the higher bits.
        value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
    }
    return value;
}

// The header's fields as a reader takes them.
struct WavHeader {
    // ReadHeader fills the fields by position, so the order of the declarations here must match
    // its list.
    std::string riff, wave, fmt, data;
    std::uint32_t riffSize, fmtSize, format, channels, rate, byteRate, blockAlign, bits, dataSize;
};

// Reads fixed offsets and does not search for chunks, so it fits only a header of exactly 44 bytes
// with the data chunk at 36. The caller checks the length first.
WavHeader ReadHeader(const std::string& bytes) {
    return {bytes.substr(0, 4),   bytes.substr(8, 4),   bytes.substr(12, 4),  bytes.substr(36, 4),
            Little(bytes, 4, 4),  Little(bytes, 16, 4), Little(bytes, 20, 2), Little(bytes, 22, 2),
            Little(bytes, 24, 4), Little(bytes, 28, 4), Little(bytes, 32, 2), Little(bytes, 34, 2),
            Little(bytes, 40, 4)};
}

TEST(Sounds, EachIsAShortMonoWavFileWhoseHeaderTellsItsLength) {
    // The bounds are in seconds.
    const struct {
        Sound sound;
        double shortest;
        double longest;
    } cases[] = {
        {Sound::Step, 0.04, 0.15}, {Sound::Capture, 0.1, 0.3}, {Sound::Crown, 0.2, 0.7},
        {Sound::Huff, 0.15, 0.5},  {Sound::GameEnd, 0.3, 1.0}, {Sound::LastSeconds, 0.03, 0.15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SoundFile(c.sound));
        const std::vector<std::int16_t> samples = Synthesise(c.sound);
        const std::string file = WavFile(samples);
        ASSERT_GE(file.size(), 44u);
        const WavHeader header = ReadHeader(file);
        EXPECT_EQ(header.riff, "RIFF");
        EXPECT_EQ(header.wave, "WAVE");
        EXPECT_EQ(header.fmt, "fmt ");
        EXPECT_EQ(header.data, "data");
        // The RIFF size leaves out its own first 8 bytes. With 1000 samples the data takes 2000
        // bytes, the file 2044, and this field holds 2036.
        EXPECT_EQ(header.riffSize, file.size() - 8);
        EXPECT_EQ(header.fmtSize, 16u);
        EXPECT_EQ(header.format, 1u); // PCM
        EXPECT_EQ(header.channels, 1u);
        EXPECT_EQ(header.rate, static_cast<std::uint32_t>(kSampleRate));
        EXPECT_EQ(header.byteRate, header.rate * 2);
        EXPECT_EQ(header.blockAlign, 2u);
        EXPECT_EQ(header.bits, 16u);
        EXPECT_EQ(header.dataSize, file.size() - 44);
        EXPECT_EQ(header.dataSize, samples.size() * 2);
        // The cast brings back the sign: the bytes FF FF read as 65535 and become -1.
        EXPECT_EQ(static_cast<std::int16_t>(Little(file, 44, 2)), samples.front());

        const double seconds = static_cast<double>(samples.size()) / kSampleRate;
        EXPECT_GE(seconds, c.shortest);
        EXPECT_LE(seconds, c.longest);
        int peak = 0;
        for (const std::int16_t sample : samples) {
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        // Audible, well below full scale, and every sound as loud as the others.
        EXPECT_NEAR(peak, 16384, 2);
        // No click at either end.
        EXPECT_LT(std::abs(static_cast<int>(samples.front())), 400);
        // The last sample must be exactly zero, so that the sound does not stop on a step; the
        // first may be slightly off zero.
        EXPECT_EQ(samples.back(), 0);
    }
}

TEST(Sounds, AreTheSameOnEveryRunAndDifferFromEachOther) {
    std::set<std::string> files;
    // The casts rely on the values of Sound running from 0 to kSoundCount - 1.
    for (std::size_t k = 0; k < kSoundCount; ++k) {
        const std::string once = WavFile(Synthesise(static_cast<Sound>(k)));
        EXPECT_EQ(WavFile(Synthesise(static_cast<Sound>(k))), once);
        files.insert(once);
    }
    // A set keeps equal strings once, so two identical sounds would make it smaller than the
    // count.
    EXPECT_EQ(files.size(), kSoundCount);
}

TEST(Sounds, AreWrittenUnderTheNamesTheWindowPlays) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmo-sounds-XXXXXX").string();
    // mkdtemp writes the real name over the X characters in place, which is why the pattern is a
    // modifiable string.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // This subfolder does not exist yet, so WriteAll has to make it.
    const std::filesystem::path folder = std::filesystem::path(pattern) / "zvuky";
    EXPECT_EQ(WriteAll(folder.string()), "");
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    // Together with the loop below, which opens each expected name, the count shows that no extra
    // files are written.
    EXPECT_EQ(files, kSoundCount);
    for (std::size_t k = 0; k < kSoundCount; ++k) {
        std::ifstream in(folder / kSoundFiles[k], std::ios::binary);
        // A missing file reads as an empty string, which cannot equal a WAV file with its header,
        // so it fails here too.
        const std::string read{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        EXPECT_EQ(read, WavFile(Synthesise(static_cast<Sound>(k)))) << kSoundFiles[k];
    }
    // A folder that cannot be made is reported.
    std::ofstream(std::filesystem::path(pattern) / "file") << "x";
    // The parent is a plain file, so the folder cannot be created under it.
    EXPECT_NE(WriteAll((std::filesystem::path(pattern) / "file" / "zvuky").string()), "");
    std::filesystem::remove_all(pattern);
}

} // namespace
} // namespace pelmo::sounds
