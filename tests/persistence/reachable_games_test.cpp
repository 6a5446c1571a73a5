// Every state the game can reach saves to a file the reader accepts, and reads back as the
// same game: random play from the start through the window's handlers, checked after every
// event (see play_driver.h).

#include "play_driver.h"
#include "temp_folder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>

namespace pelmo {
namespace {

using ReachableGamesTest = testing::TempFolderTest;

TEST_F(ReachableGamesTest, EveryStateOfRandomPlaySavesToAFileTheReaderAccepts) {
    std::mt19937 random(151226);
    std::uniform_int_distribution<int> byte(0, 255);
    // Weights of the events: mostly useful clicks and the finishing keys, so that games go
    // on to captures, chains, huffs, promotions and their ends.
    std::discrete_distribution<int> kind({20, 50, 10, 2, 6, 3, 12, 0.1, 0.1, 1});
    const auto event = [&]() -> std::uint8_t {
        const int b = byte(random);
        switch (kind(random)) {
        case 0:
            return static_cast<std::uint8_t>(b % 100); // any cell, -1..8
        case 1:
            return static_cast<std::uint8_t>(100 + b % 64); // a useful cell
        case 2:
            return static_cast<std::uint8_t>(164 + b % 8); // keys
        case 3:
            return static_cast<std::uint8_t>(172 + b % 8); // draw
        case 4:
            return static_cast<std::uint8_t>(180 + b % 8); // finish
        case 5:
            return static_cast<std::uint8_t>(188 + b % 8); // huff
        case 6:
            return static_cast<std::uint8_t>(196 + b % 36); // timer
        case 7:
            return static_cast<std::uint8_t>(232 + b % 12); // save and reopen
        case 8:
            return static_cast<std::uint8_t>(244 + b % 8); // new game
        default:
            return static_cast<std::uint8_t>(252 + b % 4); // a setting
        }
    };

    int turnsPassed = 0;
    int captures = 0;
    for (int play = 0; play < 200; ++play) {
        SCOPED_TRACE("game " + std::to_string(play));
        testing::PlayDriver driver(folder_);
        const std::string options(1, static_cast<char>(play % 8));
        std::string_view front(options);
        ASSERT_FALSE(driver.SetUp(front));
        for (int step = 0; step < 400; ++step) {
            const int turn = driver.Game().Referee.Turn;
            const int count = driver.Game().Referee.CaptureCount;
            const std::optional<std::string> finding = driver.Play(event());
            ASSERT_FALSE(finding) << "step " << step << ": " << *finding;
            turnsPassed += driver.Game().Referee.Turn != turn ? 1 : 0;
            captures += driver.Game().Referee.CaptureCount > count ? 1 : 0;
        }
    }
    // The walk must reach far into games for the check to mean something.
    std::printf("%d turns passed, %d captures\n", turnsPassed, captures);
    EXPECT_GT(turnsPassed, 4000);
    EXPECT_GT(captures, 600);
}

} // namespace
} // namespace pelmo
