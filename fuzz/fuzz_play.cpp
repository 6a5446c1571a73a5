// Plays the game from arbitrary bytes: the first byte picks the options and whether the game
// starts from the starting position or from a sound position the next 17 bytes build (which
// goes through a file first); every further byte is an event a player could cause. After
// every event the pieces must be sound, the game must save to a file the reader accepts and
// read back unchanged, and a turn that has just passed must have stored the capture search's
// longest captures (see tests/persistence/play_driver.h).

#include "persistence/play_driver.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_play: %s\n", what.c_str());
    std::abort();
}

// Saves and reopens get a folder of their own (under TMPDIR: a memory file system there
// spares the disk's flushes).
std::filesystem::path FileFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pelmo-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            Fail("no folder for the saved games");
        }
        return std::filesystem::path(pattern);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    pelmo::testing::PlayDriver driver(FileFolder());
    if (const std::optional<std::string> finding = driver.SetUp(bytes)) {
        Fail(*finding);
    }
    for (const char event : bytes) {
        if (const std::optional<std::string> finding =
                driver.Play(static_cast<std::uint8_t>(event))) {
            Fail(*finding);
        }
    }
    return 0;
}
