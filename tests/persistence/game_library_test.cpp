// The library of games played: every game that ends is kept whole or not at all, a damaged
// library is set aside with its readable games kept, and the player's record against each
// opponent is counted from it.

#include "persistence/game_library.h"
#include "persistence/pdn.h"
#include "persistence/write_faults.h"
#include "temp_folder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace pelmo {
namespace {

using GameLibraryTest = testing::TempFolderTest;

// Only the parsed Record is kept. The result and tags in the PDN text go no further, so each
// caller sets the result, names and date on the FinishedGame itself.
GameRecord RecordOf(const std::string& pdn) {
    return ParsePdn(pdn, PlayOptions{}).Record;
}

// Two turns from the start, where a resignation or a clock ends the game.
const std::string kOpening = "[GameType \"29,W,8,8,N2,0\"]\n1. 26-22 6-10 *";
// White takes Black's last piece.
const std::string kWonOnTheBoard = "[GameType \"29,W,8,8,N2,0\"]\n[FEN \"W:W18:B14\"]\n1. 18x9 2-0";

// The computer plays Black here, so the human is White and "2-0" is the human's win. The opening
// itself decides nothing, which means the result and its ending can only come from these fields.
FinishedGame Resigned() {
    FinishedGame game;
    game.Record = RecordOf(kOpening);
    game.Result = "2-0";
    game.Ending = GameEnding::Resigned;
    game.Date = "2027.01.04";
    game.White = "Hráč";
    game.Black = "Počítač";
    game.ComputerSide = Black;
    game.ComputerLevel = 5;
    // The time control is written to the file as "60+1". Clocks holds one reading for each of the
    // record's two turns, in the order they were played.
    game.Clock = TimeControl{1, 1};
    game.Clocks = {59'000, 57'000};
    return game;
}

// Ending, names, computer side, level and clock keep their defaults. They come back from the
// library as OnTheBoard, "Biely" and "Čierny", 0, 0 and an empty TimeControl.
FinishedGame WonOnTheBoard() {
    FinishedGame game;
    game.Record = RecordOf(kWonOnTheBoard);
    game.Result = "2-0";
    game.Date = "2027.01.05";
    game.NoMoveIsDraw = true;
    return game;
}

// The texts are in library order, so comparing two such lists checks the order and the exact bytes
// of the games, as well as which games are there.
std::vector<std::string> TextsOf(const GameLibrary& library) {
    std::vector<std::string> texts;
    for (const LibraryEntry& game : library.Games) {
        texts.push_back(game.Text);
    }
    return texts;
}

TEST_F(GameLibraryTest, KeepsEachGameWithWhoPlayedHowItEndedAndTheClock) {
    // Nothing has been written yet: a missing library reads as one without games. The adds below
    // go to a nested folder the test never creates, so adding has to make the whole path.
    EXPECT_TRUE(ReadGameLibrary("hry").Games.empty());
    FinishedGame onTime = Resigned();
    onTime.Ending = GameEnding::OnTime;
    onTime.Result = "0-2";
    onTime.ComputerSide = White;
    onTime.ComputerLevel = 2;
    onTime.White = "Počítač";
    // Carriage return and line feed each come back as one space, which is why the table below
    // expects two spaces between "Line" and the bracket.
    onTime.Black = "Line\r\n[Event \"x\"]"; // a name cannot break the file's lines
    // This starts from the won game, so it keeps that date and NoMoveIsDraw, but takes the opening
    // as its record. The won record ends 2-0 on the board and would contradict an agreed draw.
    FinishedGame agreed = WonOnTheBoard();
    agreed.Result = "1-1";
    agreed.Ending = GameEnding::DrawAgreed;
    agreed.Record = RecordOf(kOpening);
    const FinishedGame games[] = {Resigned(), WonOnTheBoard(), onTime, agreed};
    for (const FinishedGame& game : games) {
        ASSERT_EQ(AddToGameLibrary("hry/deeper", game), std::nullopt);
    }

    // Games are read in the order they were added, so row k of the table, game k of the library
    // and games[k] all describe the same game.
    const GameLibrary library = ReadGameLibrary("hry/deeper");
    EXPECT_EQ(library.SetAside, std::nullopt);
    ASSERT_EQ(library.Games.size(), 4u);
    const struct {
        const char* date;
        const char* white;
        const char* black;
        const char* result;
        GameEnding ending;
        int computerSide;
        int level;
        TimeControl clock;
        bool noMoveIsDraw;
        int turns;
    } expected[] = {
        {"2027.01.04", "Hráč", "Počítač", "2-0", GameEnding::Resigned, Black, 5, {1, 1}, false, 2},
        {"2027.01.05", "Biely", "Čierny", "2-0", GameEnding::OnTheBoard, 0, 0, {}, true, 1},
        {"2027.01.04",
         "Počítač",
         "Line  [Event \"x\"]",
         "0-2",
         GameEnding::OnTime,
         White,
         2,
         {1, 1},
         false,
         2},
        {"2027.01.05", "Biely", "Čierny", "1-1", GameEnding::DrawAgreed, 0, 0, {}, true, 2},
    };
    for (std::size_t k = 0; k < library.Games.size(); ++k) {
        SCOPED_TRACE(k);
        const LibraryEntry& game = library.Games[k];
        EXPECT_EQ(game.Date, expected[k].date);
        EXPECT_EQ(game.White, expected[k].white);
        EXPECT_EQ(game.Black, expected[k].black);
        EXPECT_EQ(game.Result, expected[k].result);
        EXPECT_EQ(game.Ending, expected[k].ending);
        EXPECT_EQ(game.ComputerSide, expected[k].computerSide);
        EXPECT_EQ(game.ComputerLevel, expected[k].level);
        EXPECT_EQ(game.Clock, expected[k].clock);
        EXPECT_EQ(game.NoMoveIsDraw, expected[k].noMoveIsDraw);
        EXPECT_EQ(game.Turns, expected[k].turns);
        // An entry's Text is exactly what FormatLibraryGame gives, without the separator between
        // games. The deletion and damage tests below rely on this when they compare or pass texts.
        EXPECT_EQ(game.Text, FormatLibraryGame(games[k]));
    }
}

// The library's PDN is an export's with more tags: the game's own reader takes each game, and
// opening one keeps a result the rules alone did not give.
TEST_F(GameLibraryTest, OpensEachGameAsItWasPlayed) {
    // The formatted text is checked before any file is involved. WhiteType is "human" and
    // BlackType "program" because ComputerSide is Black.
    const std::string text = FormatLibraryGame(Resigned());
    for (const char* tag :
         {"[Termination \"resignation\"]", "[TimeControl \"60+1\"]", "[WhiteType \"human\"]",
          "[BlackType \"program\"]", "[PelmoLevel \"5\"]", "[Result \"2-0\"]"}) {
        EXPECT_NE(text.find(tag), std::string::npos) << tag;
    }
    ASSERT_EQ(AddToGameLibrary(".", Resigned()), std::nullopt);
    ASSERT_EQ(AddToGameLibrary(".", WonOnTheBoard()), std::nullopt);
    const GameLibrary library = ReadGameLibrary(".");
    ASSERT_EQ(library.Games.size(), 2u);

    // Two opening turns leave the game undecided by the rules, so "2-0" has to be taken from what
    // was stored, and End says that the players decided it.
    const ImportedGame resigned = OpenLibraryGame(library.Games[0]);
    EXPECT_EQ(resigned.Result, "2-0");
    EXPECT_EQ(resigned.End, PdnEnd::ByPlayers);
    EXPECT_EQ(resigned.Tags.Termination, PdnTerminationResignation);
    EXPECT_EQ(resigned.Tags.TimeControl, "60+1");
    EXPECT_EQ(resigned.Clocks, (std::vector<std::optional<std::int64_t>>{59'000, 57'000}));
    EXPECT_EQ(resigned.Record.Steps, Resigned().Record.Steps);
    EXPECT_EQ(resigned.Tags.White, "Hráč");
    // Under the rule it was played with: without a move, a side draws.
    const ImportedGame won = OpenLibraryGame(library.Games[1]);
    // White's 18x9 takes Black's only piece. Losing the last piece is a loss even with
    // NoMoveIsDraw set, so the rules alone arrive at 2-0 and no stored result is needed.
    EXPECT_EQ(won.End, PdnEnd::ByRules);
    EXPECT_EQ(won.Result, "2-0");
    // The whole library reads as a file of several games, as an import reads it.
    const std::vector<PdnGameEntry> imported =
        ReadPdnGames(GameLibraryFileName, PlayOptions{.NoMoveIsDraw = true});
    // One set of options serves the whole import, although the two games were played under
    // different NoMoveIsDraw settings. The resigned game never reaches a position without moves,
    // so it reads the same either way.
    ASSERT_EQ(imported.size(), 2u);
    for (const PdnGameEntry& game : imported) {
        EXPECT_TRUE(game.Game.has_value()) << game.Refusal;
    }
}

// A write failing at any byte, or at its rename, with either kind of temporary file, leaves
// the library as it was, and the player gets the message.
TEST_F(GameLibraryTest, AFailedAddKeepsTheLibraryAsItWas) {
    ASSERT_EQ(AddToGameLibrary(".", Resigned()), std::nullopt);
    const std::string before = ReadFile(GameLibraryFileName);
    // This is the length of the file a successful add would write: the old library, two bytes of
    // "\r\n" between games, and the new game. A fault at any offset below it therefore strikes
    // before the write is complete.
    const std::size_t size = before.size() + 2 + FormatLibraryGame(WonOnTheBoard()).size();
    std::vector<internal::WriteFaults> faults;
    for (const bool named : {false, true}) {
        // Offsets 0, 61, 122 and so on sample the file instead of trying every byte. The very last
        // byte is added separately, since steps of 61 may jump over it.
        for (std::size_t at = 0; at < size; at += 61) {
            faults.push_back({at, false, named});
        }
        faults.push_back({size - 1, false, named});
        // With no byte limit the whole temporary file gets written, and only the rename fails.
        faults.push_back({std::nullopt, true, named});
    }
    for (const internal::WriteFaults& fault : faults) {
        SCOPED_TRACE(fault.failAfterBytes ? "fails after " + std::to_string(*fault.failAfterBytes)
                                          : std::string("rename fails"));
        EXPECT_EQ(internal::AddToGameLibraryWithFaults(".", WonOnTheBoard(), fault),
                  std::optional<std::string>(LibraryNotKeptMessage));
        EXPECT_EQ(ReadFile(GameLibraryFileName), before);
        // The folder must hold the library alone: a failed add also has to remove its temporary
        // file, of either kind.
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{GameLibraryFileName});
    }
    {
        // Here the system itself refuses the write, with no injected fault. There is room for the
        // old library and 100 bytes more, too little for the second game. The block ends the limit
        // before the add below, which has to succeed.
        const testing::FileSizeLimit fullDisk(before.size() + 100);
        EXPECT_EQ(AddToGameLibrary(".", WonOnTheBoard()),
                  std::optional<std::string>(LibraryNotKeptMessage));
    }
    EXPECT_EQ(ReadFile(GameLibraryFileName), before);
    // The same add now goes through, so the failures before it left nothing behind that blocks a
    // later write.
    EXPECT_EQ(AddToGameLibrary(".", WonOnTheBoard()), std::nullopt);
    EXPECT_EQ(ReadGameLibrary(".").Games.size(), 2u);
}

// Writers killed at random moments while they add games: every read gives whole games only,
// as many as were kept, and nothing is ever set aside.
TEST_F(GameLibraryTest, KilledWritersLeaveOnlyWholeGames) {
    // The fixed seed repeats the same delays on every run, from 200 to 3199 microseconds, though
    // what the writer has reached by then still varies.
    std::mt19937 random(20270104);
    std::size_t kept = 0;
    for (int round = 0; round < 40; ++round) {
        const FinishedGame game = round % 2 == 0 ? Resigned() : WonOnTheBoard();
        // AddToGameLibrary returns a message on failure and nothing on success, so the negation
        // hands KillWhileWriting true for a game that was kept.
        ASSERT_TRUE(testing::KillWhileWriting([&] { return !AddToGameLibrary(".", game); },
                                              std::chrono::microseconds(200 + random() % 3000)));

        const GameLibrary library = ReadGameLibrary(".");
        ASSERT_EQ(library.SetAside, std::nullopt) << "round " << round;
        // A writer may finish any number of adds before it is killed, so the exact count is
        // unknown. What must hold is that games kept in earlier rounds are still there.
        ASSERT_GE(library.Games.size(), kept);
        kept = library.Games.size();
    }
}

// A library damaged anywhere goes aside under a name with its date, whole; the games that
// read stay in the library, and the next read finds nothing more to set aside.
TEST_F(GameLibraryTest, ADamagedLibraryIsSetAsideAndItsReadableGamesKept) {
    const std::string first = FormatLibraryGame(Resigned());
    const std::string second = FormatLibraryGame(WonOnTheBoard());
    const std::string sound = first + "\r\n" + second;
    // Each case gives a damaged text and the games that must survive it. Cutting 6 bytes off the
    // second game removes its closing result, so only the first stays. Replacing the last 5 bytes
    // of the first, "2-0" and its line end, makes the moves end in "0-2" while the Result tag
    // still says "2-0", and that game is dropped. The zero byte needs its length given, or the
    // string would be empty. A record with another GameType costs neither game, yet the file still
    // counts as damaged.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> kept;
    } cases[] = {
        {"the last game cut short", first + "\r\n" + second.substr(0, second.size() - 6), {first}},
        {"the first game cut in its tags", first.substr(0, 40) + "\r\n" + second, {second}},
        {"text before the first game", "garbage\r\n" + sound, {first, second}},
        {"a game's result changed",
         first.substr(0, first.size() - 5) + "0-2\r\n\r\n" + second,
         {second}},
        {"a binary byte in a game",
         first + "\r\n" + second.substr(0, 30) + std::string("\0", 1) + second.substr(30),
         {first}},
        {"another game's record",
         "[Event \"x\"]\r\n[GameType \"20\"]\r\n\r\n1. 32-28 1-0\r\n\r\n" + sound,
         {first, second}},
        {"nothing readable", "\x01\x02\x03", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, so the file set aside in one cannot be mistaken for
        // another's.
        std::filesystem::create_directory(c.name);
        const std::filesystem::path library = std::filesystem::path(c.name) / GameLibraryFileName;
        WriteFile(library, c.text);
        const GameLibrary read = ReadGameLibrary(c.name);
        EXPECT_EQ(TextsOf(read), c.kept);
        ASSERT_TRUE(read.SetAside.has_value());
        const std::string name = read.SetAside->filename().string();
        // rfind with position 0 only matches at the start of the name. The check stops at "20"
        // because the rest of the date depends on the day the test runs.
        EXPECT_EQ(name.rfind("moje_hry-poskodene-20", 0), 0u) << name;
        EXPECT_EQ(ReadFile(*read.SetAside), c.text);

        // The first read also rewrote the library with only its readable games, so a second read
        // finds it sound. This holds even when no game could be read.
        const GameLibrary again = ReadGameLibrary(c.name);
        EXPECT_EQ(again.SetAside, std::nullopt);
        EXPECT_EQ(TextsOf(again), c.kept);
    }
}

// Where the folder may not be written, a damaged library is neither set aside nor mended,
// and its readable games are listed all the same.
TEST_F(GameLibraryTest, ADamagedLibraryInAFolderThatCannotBeWrittenStillLists) {
    const std::string first = FormatLibraryGame(Resigned());
    const std::string damaged = first + "\r\n[Event \"Pelmo\"]\r\n[Date";
    std::filesystem::create_directory("locked");
    WriteFile(std::filesystem::path("locked") / GameLibraryFileName, damaged);
    // Without write permission on the folder, no file in it can be created or renamed. Read and
    // search rights stay for the owner and for others, because the check below may run as a
    // different user.
    std::filesystem::permissions(
        "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                      std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    std::filesystem::permissions(std::filesystem::path("locked") / GameLibraryFileName,
                                 std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    // Root is not stopped by permission bits, so the read has to run as an ordinary user. Only a
    // number comes back, hence a separate code for each way to fail. Codes from 100 up mean that
    // the switch of user did not work.
    const int result = RunUnprivileged([&] {
        const GameLibrary library = ReadGameLibrary("locked");
        if (library.SetAside) {
            return 1;
        }
        return TextsOf(library) == std::vector<std::string>{first} ? 0 : 2;
    });
    ASSERT_LT(result, 100) << "could not run as an ordinary user";
    EXPECT_EQ(result, 0) << "1: set aside, 2: the readable game not listed";
    EXPECT_EQ(ReadFile(std::filesystem::path("locked") / GameLibraryFileName), damaged);
}

// Adding has to mend the library first: the readable game is kept, the damaged file goes aside
// whole, and the new game follows the old one.
TEST_F(GameLibraryTest, AGameAddedToADamagedLibraryJoinsItsReadableGames) {
    const std::string first = FormatLibraryGame(Resigned());
    WriteFile(GameLibraryFileName, first + "\r\n[Event \"Pelmo\"]\r\n[Date");
    ASSERT_EQ(AddToGameLibrary(".", WonOnTheBoard()), std::nullopt);
    EXPECT_EQ(TextsOf(ReadGameLibrary(".")),
              (std::vector<std::string>{first, FormatLibraryGame(WonOnTheBoard())}));
    EXPECT_EQ(FolderEntries().size(), 2u); // the library and the damaged one set aside
}

TEST_F(GameLibraryTest, DeletesOneGame) {
    for (const FinishedGame& game : {Resigned(), WonOnTheBoard(), Resigned()}) {
        ASSERT_EQ(AddToGameLibrary(".", game), std::nullopt);
    }
    const std::string resigned = FormatLibraryGame(Resigned());
    const std::string won = FormatLibraryGame(WonOnTheBoard());
    // A game is found by its full text. Deleting one that is no longer there, or from a folder
    // that does not exist, returns false.
    EXPECT_TRUE(DeleteFromGameLibrary(".", won));
    EXPECT_EQ(TextsOf(ReadGameLibrary(".")), (std::vector<std::string>{resigned, resigned}));
    EXPECT_FALSE(DeleteFromGameLibrary(".", won));
    // The two resigned games have identical texts, and each call removes just one of them, so two
    // calls are needed to empty the library.
    EXPECT_TRUE(DeleteFromGameLibrary(".", resigned));
    EXPECT_TRUE(DeleteFromGameLibrary(".", resigned));
    EXPECT_TRUE(ReadGameLibrary(".").Games.empty());
    EXPECT_FALSE(DeleteFromGameLibrary("none", won));
}

// A library at its limit is closed as a volume beside the new one, which starts with the game.
TEST_F(GameLibraryTest, AFullLibraryBecomesAVolumeOfItsOwn) {
    const std::string game = FormatLibraryGame(WonOnTheBoard());
    std::string full = game;
    // Games are added until one more, with its two-byte separator, would exceed the limit. The
    // test counts on the resigned game not fitting into the remaining room either.
    while (full.size() + game.size() + 2 <= MaxGameLibrarySize) {
        full += "\r\n" + game;
    }
    WriteFile(GameLibraryFileName, full);
    ASSERT_EQ(AddToGameLibrary(".", Resigned()), std::nullopt);
    EXPECT_EQ(TextsOf(ReadGameLibrary(".")),
              std::vector<std::string>{FormatLibraryGame(Resigned())});
    const std::vector<std::string> entries = FolderEntries();
    ASSERT_EQ(entries.size(), 2u);
    // Indexing entry 0 counts on the closed volume being listed before the new library. It must
    // hold the full library byte for byte.
    EXPECT_EQ(entries[0].rfind("moje_hry-do-20", 0), 0u) << entries[0];
    EXPECT_EQ(ReadFile(entries[0]), full);
}

// Sets only what the record is counted from. Side 0 with level 0 is a game between two people, and
// the result always gives White's points first.
LibraryEntry Played(int computerSide, int level, const char* result) {
    LibraryEntry game;
    game.ComputerSide = computerSide;
    game.ComputerLevel = level;
    game.Result = result;
    return game;
}

TEST(PlayerRecord, CountsEachOpponentFromThePlayersSideWithTheCurrentStreak) {
    using enum GameOutcome;
    // A record reads: level, wins, draws, losses, outcome of the current streak, its length. In
    // the third case the player loses as White (0-2), loses as Black (2-0), then draws, which
    // gives {3, 0, 1, 2, Draw, 1}. Games between people are counted from White's side and listed
    // under level 0, after the real levels. A "*" game neither counts nor breaks a streak.
    const struct {
        const char* name;
        std::vector<LibraryEntry> games;
        std::vector<OpponentRecord> record;
    } cases[] = {
        {"no games", {}, {}},
        {"the player wins as White and as Black",
         {Played(Black, 3, "2-0"), Played(White, 3, "0-2")},
         {{3, 2, 0, 0, Win, 2}}},
        {"losses and a draw; the last outcome makes the streak",
         {Played(Black, 3, "0-2"), Played(White, 3, "2-0"), Played(Black, 3, "1-1")},
         {{3, 0, 1, 2, Draw, 1}}},
        {"levels apart, weakest first, people last",
         {Played(0, 0, "0-2"), Played(Black, 5, "0-2"), Played(Black, 1, "2-0"),
          Played(0, 0, "2-0")},
         {{1, 1, 0, 0, Win, 1}, {5, 0, 0, 1, Loss, 1}, {0, 1, 0, 1, Win, 1}}},
        {"a streak broken and begun again",
         {Played(Black, 2, "2-0"), Played(Black, 2, "2-0"), Played(Black, 2, "0-2"),
          Played(Black, 2, "0-2"), Played(Black, 2, "0-2")},
         {{2, 2, 0, 3, Loss, 3}}},
        {"games of other levels do not break a streak",
         {Played(Black, 2, "2-0"), Played(Black, 4, "0-2"), Played(Black, 2, "2-0")},
         {{2, 2, 0, 0, Win, 2}, {4, 0, 0, 1, Loss, 1}}},
        {"a game without a result is not counted",
         {Played(Black, 2, "2-0"), Played(Black, 2, "*"), Played(Black, 2, "2-0")},
         {{2, 2, 0, 0, Win, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerRecord(c.games), c.record);
    }
}

TEST(PlayerRecord, ALevelBeatenThreeTimesInARowSuggestsTheNext) {
    using enum GameOutcome;
    // Advice names the level beaten, the next one and a message. Only the current winning streak
    // matters: level 4 with a streak of three is chosen over level 2 with five, despite its one
    // loss. Level 5 has no successor, so its next level is 0. Level 0 stands for people and gives
    // no advice even after nine wins.
    const struct {
        const char* name;
        std::vector<OpponentRecord> record;
        std::optional<LevelAdvice> advice;
    } cases[] = {
        {"two wins in a row", {{3, 2, 0, 0, Win, 2}}, std::nullopt},
        {"three", {{3, 3, 0, 0, Win, 3}}, LevelAdvice{3, 4, kNextLevelAdvice}},
        {"three draws", {{3, 0, 3, 0, Draw, 3}}, std::nullopt},
        {"the strongest of two such levels",
         {{2, 5, 0, 0, Win, 5}, {4, 3, 0, 1, Win, 3}},
         LevelAdvice{4, 5, kNextLevelAdvice}},
        {"the strongest level", {{5, 3, 0, 0, Win, 3}}, LevelAdvice{5, 0, kStrongestLevelAdvice}},
        {"people are no level", {{0, 9, 0, 0, Win, 9}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AdviceOf(c.record), c.advice);
    }
}

} // namespace
} // namespace pelmo
