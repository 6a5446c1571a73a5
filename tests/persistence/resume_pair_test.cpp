// The game kept for "Pokračovať v poslednej hre": its saved game and its record are written
// whole or not at all, and a pair that does not belong together is never read. Each window
// keeps its own game under a lock the kernel lets go of at its end, so that the next start
// finds every game whose window ended abnormally, and sets aside every kept game that does
// not read.

#include "core/game_keeper.h"
#include "core/notation.h"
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
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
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

// A game played by the real handlers for some steps, as the journal keeps it.
ResumePair PlayedPair(unsigned seed, int steps) {
    testing::RecordingToolkit ui;
    const PlayOptions rules{};
    TGame game(ui, rules);
    game.Referee.Update(game.Pieces, rules, ui);
    GameKeeper keeper{game};
    ::pelmo::testing::RandomPlayer player(seed);
    for (int step = 0; step < steps && !game.Referee.GameOver; ++step) {
        for (const Action& action : player.Next(game)) {
            keeper.Act([&] { PlayAction(game, action); });
        }
    }
    PdnTags tags;
    tags.White = "Človek";
    tags.Black = "Počítač";
    return {FormatSavedGame(game), FormatPdn(keeper.Journal.Record, tags, PdnResult(game))};
}

const PlayOptions kRules{};

// A window in a process of its own: it keeps its game, then is killed or closes, as asked.
class WindowProcess {
  public:
    WindowProcess(const ResumePair& pair) {
        int ready[2];
        int command[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(command), 0);
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(command[1]);
            KeptGame game(".");
            const bool kept = !game.Write(pair.SavedGame, pair.Record);
            char reply = kept ? 'k' : 'f';
            (void)!::write(ready[1], &reply, 1);
            char order = 0;
            (void)!::read(command[0], &order, 1);
            ::_exit(order == 'c' && !game.Close() ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(command[0]);
        command_ = command[1];
        char reply = 0;
        EXPECT_EQ(::read(ready[0], &reply, 1), 1);
        EXPECT_EQ(reply, 'k');
        ::close(ready[0]);
    }
    WindowProcess(const WindowProcess&) = delete;
    WindowProcess& operator=(const WindowProcess&) = delete;
    ~WindowProcess() { ::close(command_); }

    void Kill() {
        ASSERT_EQ(::kill(child_, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child_, &status, 0), child_);
        EXPECT_TRUE(WIFSIGNALED(status));
    }
    void Close() {
        ASSERT_EQ(::write(command_, "c", 1), 1);
        int status = 0;
        ASSERT_EQ(::waitpid(child_, &status, 0), child_);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

  private:
    pid_t child_ = -1;
    int command_ = -1;
};

std::vector<std::string> SavedGamesOf(const std::vector<InterruptedGame>& games) {
    std::vector<std::string> saved;
    for (const InterruptedGame& game : games) {
        saved.push_back(FormatSavedGame(game.Game.State));
    }
    return saved;
}

// Two windows of one player, each a process of its own, end in every order: the next start
// offers back the game of every window killed, the game of the window closed last is the last
// game, and no window's game is written over by the other's.
TEST_F(ResumePairTest, TwoWindowsOfOneFolderKeepBothGames) {
    const ResumePair a = PlayedPair(1, 14);
    const ResumePair b = PlayedPair(2, 9);
    ASSERT_NE(a.SavedGame, b.SavedGame);
    const struct {
        const char* order;
        std::vector<std::pair<char, char>> ends; // ('a' or 'b', 'k'ill or 'c'lose)
        std::vector<std::string> offered;        // newest first
        std::optional<std::string> last;
    } cases[] = {
        {"A killed, then B closed", {{'a', 'k'}, {'b', 'c'}}, {a.SavedGame}, b.SavedGame},
        {"B closed, then A killed", {{'b', 'c'}, {'a', 'k'}}, {a.SavedGame}, b.SavedGame},
        {"B killed, then A closed", {{'b', 'k'}, {'a', 'c'}}, {b.SavedGame}, a.SavedGame},
        {"A closed, then B killed", {{'a', 'c'}, {'b', 'k'}}, {b.SavedGame}, a.SavedGame},
        {"both killed", {{'a', 'k'}, {'b', 'k'}}, {b.SavedGame, a.SavedGame}, std::nullopt},
        {"A closed, then B closed", {{'a', 'c'}, {'b', 'c'}}, {}, b.SavedGame},
        {"B closed, then A closed", {{'b', 'c'}, {'a', 'c'}}, {}, a.SavedGame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        std::filesystem::remove_all(WindowGamesFolderName);
        std::filesystem::remove(ResumePairFileName);
        // A plays first, B writes after it: the newer game is B's.
        WindowProcess windowA(a);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        WindowProcess windowB(b);
        // While both run, neither game is offered.
        EXPECT_TRUE(ExamineKeptGames(".", kRules, 0).Interrupted.empty());
        for (const auto& [window, end] : c.ends) {
            WindowProcess& process = window == 'a' ? windowA : windowB;
            if (end == 'k') {
                process.Kill();
            } else {
                process.Close();
                // Every close writes its own game as the last one.
                const std::optional<ResumePair> last = ReadResumePair(".");
                ASSERT_TRUE(last);
                EXPECT_EQ(last->SavedGame, (window == 'a' ? a : b).SavedGame);
            }
        }
        KeptGamesAtStart found = ExamineKeptGames(".", kRules, 0);
        EXPECT_EQ(SavedGamesOf(found.Interrupted), c.offered);
        EXPECT_TRUE(found.Damaged.empty());
        for (const InterruptedGame& game : found.Interrupted) {
            const ResumePair& pair = FormatSavedGame(game.Game.State) == a.SavedGame ? a : b;
            EXPECT_EQ(game.Turns, SplitTurns(ParsePdn(pair.Record, kRules).Record).size());
            EXPECT_GT(game.Turns, 0u);
            EXPECT_EQ(game.White, "Človek");
            EXPECT_EQ(game.Black, "Počítač");
        }
        const std::optional<ResumePair> last = ReadResumePair(".");
        EXPECT_EQ(last ? std::optional<std::string>(last->SavedGame) : std::nullopt, c.last);
        // Held by this start, the games are not offered to a second one meanwhile.
        EXPECT_TRUE(ExamineKeptGames(".", kRules, 0).Interrupted.empty());
    }
}

// The games offered and not taken: the newest becomes the last game unless the last game is
// newer still, and none is offered again.
TEST_F(ResumePairTest, GamesNotTakenBackAreLetGoOf) {
    const ResumePair a = PlayedPair(3, 6);
    const ResumePair b = PlayedPair(4, 8);
    for (const ResumePair* pair : {&a, &b}) {
        KeptGame game(".");
        ASSERT_FALSE(game.Write(pair->SavedGame, pair->Record));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } // both let go of as a kill would: the files stay, their locks go
    KeptGamesAtStart found = ExamineKeptGames(".", kRules, 0);
    ASSERT_EQ(SavedGamesOf(found.Interrupted),
              (std::vector<std::string>{b.SavedGame, a.SavedGame}));
    LetGoOfInterruptedGames(".", std::move(found.Interrupted));
    EXPECT_TRUE(ExamineKeptGames(".", kRules, 0).Interrupted.empty());
    EXPECT_EQ(ReadResumePair(".")->SavedGame, b.SavedGame);
    EXPECT_TRUE(std::filesystem::is_empty(WindowGamesFolderName));

    // A game interrupted before the last game was closed does not take its place.
    {
        KeptGame game(".");
        ASSERT_FALSE(game.Write(a.SavedGame, a.Record));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(WriteResumePair(".", b.SavedGame, b.Record));
    found = ExamineKeptGames(".", kRules, 0);
    ASSERT_EQ(found.Interrupted.size(), 1u);
    LetGoOfInterruptedGames(".", std::move(found.Interrupted));
    EXPECT_EQ(ReadResumePair(".")->SavedGame, b.SavedGame);
}

// A game taken over goes on in its own file: the file keeps its lock through every write.
TEST_F(ResumePairTest, AGameTakenOverStaysLockedThroughItsWrites) {
    const ResumePair a = PlayedPair(5, 6);
    const ResumePair b = PlayedPair(6, 10);
    { ASSERT_FALSE(KeptGame(".").Write(a.SavedGame, a.Record)); }
    KeptGamesAtStart found = ExamineKeptGames(".", kRules, 0);
    ASSERT_EQ(found.Interrupted.size(), 1u);
    InterruptedGame& interrupted = found.Interrupted.front();
    KeptGame taken(".", interrupted.File, std::move(interrupted.Lock));
    for (int write = 0; write < 3; ++write) {
        ASSERT_FALSE(taken.Write(b.SavedGame, b.Record));
        EXPECT_TRUE(ExamineKeptGames(".", kRules, 0).Interrupted.empty());
    }
    EXPECT_FALSE(taken.Close());
    EXPECT_EQ(ReadResumePair(".")->SavedGame, b.SavedGame);
    EXPECT_TRUE(std::filesystem::is_empty(WindowGamesFolderName));
}

// The named temporary file a killed window's write left (where the file system has no unnamed
// ones) goes at the next start; one whose writer lives stays.
TEST_F(ResumePairTest, TheTemporaryFileOfAKilledWriteGoes) {
    const pid_t dead = ::fork();
    if (dead == 0) {
        ::_exit(0);
    }
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const auto temporary = [](pid_t writer) {
        char name[128];
        std::snprintf(
            name, sizeof name, "%s/.20270101-000000-00000001%08x.dvojica.tmp-%08x1234abcd",
            WindowGamesFolderName, static_cast<unsigned>(writer), static_cast<unsigned>(writer));
        return std::string(name);
    };
    std::filesystem::create_directories(WindowGamesFolderName);
    WriteFile(temporary(dead), "half a game");
    WriteFile(temporary(::getpid()), "a write under way");
    const KeptGamesAtStart found = ExamineKeptGames(".", kRules, 0);
    EXPECT_TRUE(found.Interrupted.empty() && found.Damaged.empty());
    EXPECT_FALSE(std::filesystem::exists(temporary(dead)));
    EXPECT_TRUE(std::filesystem::exists(temporary(::getpid())));
}

// A close that cannot make the game the last one (a folder in its place) says so and leaves
// the game where it is, to be offered back.
TEST_F(ResumePairTest, AGameThatCannotBecomeTheLastIsOfferedBack) {
    const ResumePair a = PlayedPair(7, 6);
    std::filesystem::create_directory(ResumePairFileName);
    WriteFile(std::string(ResumePairFileName) + "/inside", "the player's own");
    KeptGame game(".");
    ASSERT_FALSE(game.Write(a.SavedGame, a.Record));
    EXPECT_EQ(game.Close(), std::optional<std::string>(ResumeNotKeptMessage));
    const KeptGamesAtStart found = ExamineKeptGames(".", kRules, 0);
    EXPECT_EQ(SavedGamesOf(found.Interrupted), std::vector<std::string>{a.SavedGame});
    ASSERT_EQ(found.Damaged.size(), 1u); // the folder, set aside with what it holds
    EXPECT_EQ(ReadFile(found.Damaged[0].Copy + "/inside"), "the player's own");
}

// The layout of earlier versions: a pair beside a mark "hra_bezi.<process>" is the game of a
// window that did not close, whatever the mark names (a live process of another program, as
// after a reboot, a dead one, a FIFO, a folder, no number), and is offered once. Only a mark
// naming a running game of an earlier version is left as it is, with its pair.
TEST_F(ResumePairTest, TheFilesOfEarlierVersionsAreReadOnce) {
    const ResumePair a = PlayedPair(8, 6);
    const pid_t dead = ::fork();
    if (dead == 0) {
        ::_exit(0);
    }
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const auto mark = [](const std::string& name) { return OldRunningMarkPrefix + name; };
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a live process of another program",
         [&] { WriteFile(mark(std::to_string(::getppid())), ""); }},
        {"this very process", [&] { WriteFile(mark(std::to_string(::getpid())), ""); }},
        {"a dead process", [&] { WriteFile(mark(std::to_string(dead)), ""); }},
        {"a FIFO",
         [&] { ASSERT_EQ(::mkfifo(mark(std::to_string(::getppid())).c_str(), 0600), 0); }},
        {"a folder",
         [&] {
             std::filesystem::create_directory(mark(std::to_string(::getppid())));
             WriteFile(mark(std::to_string(::getppid())) + "/x", "");
         }},
        {"no number", [&] { WriteFile(mark("abc"), ""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(WindowGamesFolderName);
        ASSERT_FALSE(WriteResumePair(".", a.SavedGame, a.Record));
        c.make();
        KeptGamesAtStart found = ExamineKeptGames(".", kRules, 0);
        EXPECT_EQ(SavedGamesOf(found.Interrupted), std::vector<std::string>{a.SavedGame});
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{WindowGamesFolderName});
        found.Interrupted.clear(); // let go of unread: offered at the next start again
        EXPECT_EQ(ExamineKeptGames(".", kRules, 0).Interrupted.size(), 1u);
    }

    // Without a mark the pair is the last closed game; halves of a version before are one.
    std::filesystem::remove_all(WindowGamesFolderName);
    ASSERT_FALSE(WriteResumePair(".", a.SavedGame, a.Record));
    EXPECT_TRUE(ExamineKeptGames(".", kRules, 0).Interrupted.empty());
    EXPECT_TRUE(ResumePairExists("."));
    std::filesystem::remove(ResumePairFileName);
    WriteFile(OldResumeGameFileName, a.SavedGame);
    WriteFile(OldResumeRecordFileName, a.Record);
    WriteFile(mark(std::to_string(dead)), "");
    EXPECT_EQ(SavedGamesOf(ExamineKeptGames(".", kRules, 0).Interrupted),
              std::vector<std::string>{a.SavedGame});
    EXPECT_FALSE(ResumePairExists("."));

    // A running game of an earlier version still writes the pair: both stay.
    std::filesystem::remove_all(WindowGamesFolderName);
    ASSERT_FALSE(WriteResumePair(".", a.SavedGame, a.Record));
    const pid_t running = ::fork();
    if (running == 0) {
        ::prctl(PR_SET_NAME, "pelmo");
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(running, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    WriteFile(mark(std::to_string(running)), "");
    WriteFile(mark(std::to_string(dead)), "");
    EXPECT_TRUE(ExamineKeptGames(".", kRules, 0).Interrupted.empty());
    EXPECT_TRUE(std::filesystem::exists(mark(std::to_string(running))));
    EXPECT_TRUE(std::filesystem::exists(ResumePairFileName));
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    EXPECT_EQ(ExamineKeptGames(".", kRules, 0).Interrupted.size(), 1u);
}

// A kept game that does not read, the last one or a window's, is set aside under its date
// with what its reader said, and named; never read as a game, never written over.
TEST_F(ResumePairTest, ADamagedKeptGameIsSetAsideAndNamed) {
    const ResumePair a = PlayedPair(9, 8);
    const std::string sound = FormatResumePair(a);
    std::string flipped = sound;
    flipped[sound.size() - 40] ^= 1;
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    } damages[] = {
        {"one byte flipped", [&](const auto& path) { WriteFile(path, flipped); }, "damaged"},
        {"cut in half",
         [&](const auto& path) { WriteFile(path, sound.substr(0, sound.size() / 2)); },
         "cut short"},
        {"empty", [&](const auto& path) { WriteFile(path, ""); }, "cut short"},
        {"6 MB", [&](const auto& path) { WriteFile(path, sound + std::string(6 << 20, 'x')); },
         "too large"},
        {"a FIFO", [&](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "not a regular file"},
        {"a folder", [&](const auto& path) { std::filesystem::create_directory(path); },
         "not a regular file"},
    };
    const std::filesystem::path places[] = {
        ResumePairFileName,
        std::filesystem::path(WindowGamesFolderName) /
            ("20270101-000000-0000000100000000" + std::string(KeptGameExtension))};
    std::time_t when = 1'800'000'000;
    for (const std::filesystem::path& place : places) {
        for (const auto& damage : damages) {
            SCOPED_TRACE(place.string() + ": " + damage.name);
            std::filesystem::create_directories(WindowGamesFolderName);
            damage.make(place);
            struct stat before {};
            ASSERT_EQ(::lstat(place.c_str(), &before), 0);
            const KeptGamesAtStart found = ExamineKeptGames(".", kRules, ++when);
            EXPECT_TRUE(found.Interrupted.empty());
            ASSERT_EQ(found.Damaged.size(), 1u);
            const SetAsideGame& damaged = found.Damaged[0];
            EXPECT_EQ(std::filesystem::path(damaged.File), std::filesystem::path(".") / place);
            EXPECT_NE(damaged.Reason.find(damage.reason), std::string::npos) << damaged.Reason;
            // The very file, moved: a rename keeps the kind, the bytes and the inode.
            struct stat after {};
            ASSERT_EQ(::lstat(damaged.Copy.c_str(), &after), 0) << damaged.Copy;
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(std::filesystem::path(damaged.Copy).parent_path().filename(),
                      DamagedGamesFolderName);
            EXPECT_NE(damaged.Copy.find("posledna_hra."), std::string::npos);
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(place)));
            // Said once: the next start finds nothing.
            const KeptGamesAtStart next = ExamineKeptGames(".", kRules, ++when);
            EXPECT_TRUE(next.Damaged.empty() && next.Interrupted.empty());
        }
    }
    // Only the few newest copies stay.
    std::size_t copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DamagedGamesFolderName)) {
        (void)entry;
        ++copies;
    }
    EXPECT_EQ(copies, KeptDamagedCopies);
}

} // namespace
} // namespace pelmo
