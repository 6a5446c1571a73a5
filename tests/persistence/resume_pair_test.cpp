// The game kept for "Pokračovať v poslednej hre": its saved game and its record are written
// whole or not at all, and a pair that does not belong together is never read.

#include "core/game_keeper.h"
#include "persistence/pdn.h"
#include "persistence/resume_pair.h"
#include "persistence/saved_game.h"
#include "persistence/text_file.h"
#include "persistence/write_faults.h"
#include "support/random_player.h"
#include "support/recording_toolkit.h"
#include "temp_folder.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pelmo {
namespace {

using ResumePairTest = testing::TempFolderTest;

// Two pairs of different sizes; each half names its pair, so a torn one shows.
const ResumePair kOld{std::string(360, 'k') + "old", "[Event \"old\"]\r\n" + std::string(900, 'p')};
const ResumePair kNew{std::string(371, 'K') + "new",
                      "[Event \"new\"]\r\n" + std::string(4200, 'P')};

bool Same(const std::optional<ResumePair>& read, const ResumePair& expected) {
    return read && read->SavedGame == expected.SavedGame && read->Record == expected.Record;
}

TEST_F(ResumePairTest, WritesAndReadsThePairInTheFolderItMakes) {
    EXPECT_FALSE(ResumePairExists("kept"));
    EXPECT_FALSE(ReadResumePair("kept"));

    EXPECT_FALSE(WriteResumePair("kept/deeper", kOld.SavedGame, kOld.Record));
    EXPECT_TRUE(ResumePairExists("kept/deeper"));
    EXPECT_TRUE(Same(ReadResumePair("kept/deeper"), kOld));

    EXPECT_FALSE(WriteResumePair("kept/deeper", kNew.SavedGame, kNew.Record));
    EXPECT_TRUE(Same(ReadResumePair("kept/deeper"), kNew));
    EXPECT_FALSE(WriteResumePair("kept/deeper", "", ""));
    EXPECT_TRUE(Same(ReadResumePair("kept/deeper"), ResumePair{}));
}

// A write failing at any byte, or at its rename, with either kind of temporary file, leaves
// the pair kept before whole, and the player gets the message.
TEST_F(ResumePairTest, AFailedWriteKeepsThePreviousPairWhole) {
    const std::size_t size = FormatResumePair(kNew).size();
    std::vector<internal::WriteFaults> faults;
    for (const bool named : {false, true}) {
        for (std::size_t at = 0; at < size; at += 97) {
            faults.push_back({at, false, named});
        }
        faults.push_back({size - 1, false, named});
        faults.push_back({std::nullopt, true, named});
    }
    ASSERT_FALSE(WriteResumePair(".", kOld.SavedGame, kOld.Record));
    for (const internal::WriteFaults& fault : faults) {
        SCOPED_TRACE(fault.failAfterBytes ? "fails after " + std::to_string(*fault.failAfterBytes)
                                          : std::string("rename fails"));
        EXPECT_EQ(internal::WriteResumePairWithFaults(".", kNew.SavedGame, kNew.Record, fault),
                  std::optional<std::string>(ResumeNotKeptMessage));
        EXPECT_TRUE(Same(ReadResumePair("."), kOld));
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{ResumePairFileName});
    }
}

TEST_F(ResumePairTest, AFullDiskKeepsThePreviousPairWhole) {
    ASSERT_FALSE(WriteResumePair(".", kOld.SavedGame, kOld.Record));
    {
        const testing::FileSizeLimit fullDisk(2000);
        EXPECT_TRUE(WriteResumePair(".", kNew.SavedGame, kNew.Record));
    }
    EXPECT_TRUE(Same(ReadResumePair("."), kOld));
}

TEST_F(ResumePairTest, AFolderThatCannotBeMadeIsReported) {
    WriteFile("file", "a file where the folder should be");
    EXPECT_EQ(WriteResumePair("file/kept", kNew.SavedGame, kNew.Record),
              std::optional<std::string>(ResumeNotKeptMessage));
    EXPECT_EQ(ReadFile("file"), "a file where the folder should be");
}

// Writers killed at random moments while they keep one pair and then the other: every read
// gives one whole pair, never a saved game beside another game's record.
TEST_F(ResumePairTest, KilledWritersLeaveAPairThatBelongsTogether) {
    ASSERT_FALSE(WriteResumePair(".", kOld.SavedGame, kOld.Record));
    std::mt19937 random(20261216);
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (bool odd = false;; odd = !odd) {
                const ResumePair& pair = odd ? kNew : kOld;
                if (WriteResumePair(".", pair.SavedGame, pair.Record)) {
                    ::_exit(1);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 3000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

        const std::optional<ResumePair> read = ReadResumePair(".");
        ASSERT_TRUE(Same(read, kOld) || Same(read, kNew)) << "round " << round;
    }
}

// A file that is damaged, or is not ours, is refused whole; the reader never guesses a pair.
TEST_F(ResumePairTest, ADamagedPairIsRefused) {
    const std::string sound = FormatResumePair(kNew);
    const std::size_t body = sound.find("\r\n", sound.find("\r\n") + 2) + 2;
    std::string flipped = sound;
    flipped[body + 10] ^= 1;
    std::string moved = sound; // one byte of the game moved into the record: sizes still add up
    const std::string sizesLine = std::to_string(kNew.SavedGame.size()) + ' ';
    moved.replace(moved.find(sizesLine), sizesLine.size(),
                  std::to_string(kNew.SavedGame.size() - 1) + ' ');
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut in the header", sound.substr(0, 5)},
        {"cut after the sizes", sound.substr(0, body)},
        {"cut in the record", sound.substr(0, sound.size() - 1)},
        {"a byte too many", sound + "x"},
        {"a byte changed", flipped},
        {"the halves' border moved", moved},
        {"another header", "Pelmo pokracovanie 2" + sound.substr(sound.find("\r\n"))},
        {"a saved game, not a pair", kNew.SavedGame},
        {"a size that is not a number", "Pelmo pokracovanie 1\r\nx 0 0000000000000000\r\n"},
        {"a signed size", "Pelmo pokracovanie 1\r\n+0 0 cbf29ce484222325\r\n"},
        {"no check sum", "Pelmo pokracovanie 1\r\n0 0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ParseResumePair(c.text), TextFileError);
        WriteFile(ResumePairFileName, c.text);
        EXPECT_THROW(ReadResumePair("."), TextFileError);
    }
    EXPECT_TRUE(
        Same(ParseResumePair("Pelmo pokracovanie 1\r\n0 0 cbf29ce484222325\r\n"), ResumePair{}));
}

// The two files an earlier version kept are read while there is no pair yet, and go once a
// pair is written.
TEST_F(ResumePairTest, TheHalvesOfAnEarlierVersionAreReadThenReplaced) {
    WriteFile(OldResumeGameFileName, kOld.SavedGame);
    EXPECT_TRUE(ResumePairExists("."));
    EXPECT_TRUE(Same(ReadResumePair("."), ResumePair{kOld.SavedGame, ""}));
    WriteFile(OldResumeRecordFileName, kOld.Record);
    EXPECT_TRUE(Same(ReadResumePair("."), kOld));

    ASSERT_FALSE(WriteResumePair(".", kNew.SavedGame, kNew.Record));
    EXPECT_TRUE(Same(ReadResumePair("."), kNew));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{ResumePairFileName});
}

// A game played for some turns and kept comes back with its record; a record that leads
// elsewhere, or does not read, leaves the game with a record that starts where it stands.
TEST_F(ResumePairTest, AKeptGameComesBackWithTheRecordThatLeadsToIt) {
    testing::RecordingToolkit ui;
    const PlayOptions rules{.MarkCapturable = true};
    TGame game(ui, rules);
    game.Referee.Update(game.Pieces, rules, ui);
    GameKeeper keeper{game};
    ::pelmo::testing::RandomPlayer player(5);
    for (int step = 0; step < 40 && !game.Referee.GameOver; ++step) {
        for (const Action& action : player.Next(game)) {
            keeper.Act([&] { PlayAction(game, action); });
        }
    }
    // A piece selected for the next turn, which no record holds, is part of the kept game.
    for (int i = 1; i <= 8 && !game.Referee.ChainActive; ++i) {
        const Cell at = game.Pieces.Pos[game.Referee.Turn][i];
        if (game.Pieces.Alive[game.Referee.Turn][i]) {
            keeper.Act([&] { game.BoardClick(at.X, at.Y); });
            break;
        }
    }
    const GameRecord& record = keeper.Journal.Record;
    const std::string pdn = FormatPdn(record, {}, PdnResult(game));
    ASSERT_FALSE(WriteResumePair(".", FormatSavedGame(game), pdn));

    std::optional<ResumedGame> resumed = ReadResumedGame(".", rules);
    ASSERT_TRUE(resumed);
    EXPECT_EQ(FormatSavedGame(resumed->State), FormatSavedGame(game));
    EXPECT_EQ(resumed->Record.Steps, record.Steps);
    EXPECT_FALSE(resumed->Record.Steps.empty());
    EXPECT_TRUE(resumed->State.Pieces.Selected);

    for (const std::string& other : {FormatPdn(GameRecord{}, {}, "*"), std::string("garbage")}) {
        SCOPED_TRACE(other);
        ASSERT_FALSE(WriteResumePair(".", FormatSavedGame(game), other));
        resumed = ReadResumedGame(".", rules);
        ASSERT_TRUE(resumed);
        EXPECT_EQ(FormatSavedGame(resumed->State), FormatSavedGame(game));
        EXPECT_TRUE(resumed->Record.Steps.empty());
        EXPECT_TRUE(SameSavedState(resumed->Record.Start, resumed->State));
    }

    ASSERT_FALSE(WriteResumePair(".", "not a saved game", pdn));
    EXPECT_THROW(ReadResumedGame(".", rules), TextFileError);
    std::filesystem::remove(ResumePairFileName);
    EXPECT_FALSE(ReadResumedGame(".", rules));
}

} // namespace
} // namespace pelmo
