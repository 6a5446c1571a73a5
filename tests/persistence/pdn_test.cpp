// Game records in PDN: the text we write, the round trip of random games through it, and
// the files we refuse.

#include "core/game_keeper.h"
#include "core/notation.h"
#include "persistence/pdn.h"
#include "persistence/saved_game.h"
#include "support/positions.h"
#include "support/random_player.h"
#include "support/recording_toolkit.h"
#include "temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifndef PELMO_RECORD_GAMES
#define PELMO_RECORD_GAMES 200
#endif

namespace pelmo {
namespace {

using testing::RecordingToolkit;

struct KeptGame {
    KeptGame() : game(ui, rules) { game.Referee.Update(game.Pieces, rules, ui); }
    void Play(const Action& action) {
        keeper.Act([&] { ASSERT_TRUE(PlayAction(game, action)) << FormatAction(action); });
    }
    RecordingToolkit ui;
    PlayOptions rules{.MarkCapturable = true};
    TGame game;
    GameKeeper keeper{game};
};

constexpr const char* kTwoTurns = "[Event \"Pelmo\"]\r\n"
                                  "[Date \"2026.12.15\"]\r\n"
                                  "[White \"Biely\"]\r\n"
                                  "[Black \"Čierny\"]\r\n"
                                  "[Result \"*\"]\r\n"
                                  "[GameType \"Pelmo\"]\r\n"
                                  "[Variant \"Pelmo\"]\r\n"
                                  "\r\n"
                                  "1. 26-22 6-10 *\r\n";

TEST(Pdn, WritesTheTagsTheTurnsAndTheResult) {
    KeptGame kept;
    kept.Play({ActionKind::From, {3, 6}});
    kept.Play({ActionKind::To, {2, 5}});
    kept.Play({ActionKind::Finish, {}});
    kept.Play({ActionKind::From, {2, 1}});
    kept.Play({ActionKind::To, {3, 2}});
    kept.Play({ActionKind::Finish, {}});
    PdnTags tags;
    tags.Date = "2026.12.15";
    EXPECT_EQ(FormatPdn(kept.keeper.Journal.Record, tags, PdnResult(kept.game)), kTwoTurns);

    const ImportedGame imported = ParsePdn(kTwoTurns, kept.rules);
    EXPECT_EQ(imported.Tags.Date, "2026.12.15");
    EXPECT_EQ(imported.Tags.Black, "Čierny");
    EXPECT_EQ(imported.Result, "*");
    EXPECT_EQ(FormatSavedGame(imported.State.Pieces, imported.State.Referee,
                              imported.State.HuffButtonEnabled),
              FormatSavedGame(kept.game));
}

TEST(Pdn, ReadsWhatOtherProgramsWriteAroundTheMoves) {
    // Comments, alternatives, glued move numbers, annotations, LF line ends, a BOM, and a
    // second game that is not read.
    const std::string text = "\xEF\xBB\xBF[GameType \"Pelmo\"]\n[Event \"a \\\"quoted\\\" name\"]\n"
                             "1.26-22! {a plain move} 6-10 (6-9 22-18) 2. 22-18?! *\n"
                             "[GameType \"20\"]\n1. 32-28 *\n";
    const ImportedGame imported = ParsePdn(text, PlayOptions{});
    EXPECT_EQ(imported.Tags.Event, "a \"quoted\" name");
    std::vector<std::string> turns;
    for (const RecordedTurn& turn : SplitTurns(imported.Record)) {
        turns.push_back(FormatTurn(turn));
    }
    EXPECT_EQ(turns, (std::vector<std::string>{"26-22", "6-10", "22-18"}));
    EXPECT_EQ(imported.State.Referee.Turn, Black);
}

TEST(Pdn, FenNamesTheStartAndReadsBack) {
    const GameSnapshot start = NewGameSnapshot();
    EXPECT_EQ(FormatFen(start), "W:W25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8");
    for (const char* fen :
         {"W:W25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8", "B:WK1,18:B9,K30", "W:W:B3"}) {
        SCOPED_TRACE(fen);
        EXPECT_EQ(FormatFen(ParseFen(fen)), fen);
    }
    EXPECT_EQ(FormatFen(ParseFen(" B : W 18 , 21-23 : B K1 .")), "B:W18,21,22,23:BK1");
    // The side to move has its capture chains ready, as at the start of a turn.
    const GameSnapshot ready = ParseFen("B:W18:B14");
    EXPECT_EQ(ready.Referee.MaxCaptures[Black][1], 1);
    for (const char* bad : {"", "X:W1:B2", "W:W1", "W:W1:W2", "W:W0:B2", "W:W33:B2", "W:W1,1:B2",
                            "W:W1:B1", "W:W1-9:B2", "W:W4-2:B1", "W:Wx:B1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ParseFen(bad), PdnError);
    }
}

TEST(Pdn, AThirdPartyFenWithoutOurStateStillPlays) {
    const ImportedGame imported =
        ParsePdn("[GameType \"Pelmo\"]\n[FEN \"B:W18,K29:B14\"]\n1... 14x23 *", PlayOptions{});
    EXPECT_FALSE(imported.Record.FromInitial());
    EXPECT_EQ(imported.State.Referee.Turn, White);
    EXPECT_EQ(imported.State.Pieces.CountPieces(White, false), 0);
}

// The bad-input table: every one is refused with a message for the player.
TEST(Pdn, RefusesWhatIsNoRecordOfOurGame) {
    const std::string head = "[GameType \"Pelmo\"]\r\n";
    const struct {
        const char* name;
        std::string text;
        const char* message; // a part of it
    } cases[] = {
        {"empty", "", "žiadny záznam"},
        {"blanks", " \r\n\t\r\n", "žiadny záznam"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), "nie je textový"},
        {"not UTF-8", head + "1. 26-22 \xff\xfe *", "nie je textový"},
        {"huge", head + std::string(MaxPdnFileSize, ' '), "príliš veľký"},
        {"truncated tag", "[GameType \"Pel", "neúplný"},
        {"tag without bracket", "[GameType \"Pelmo\"\r\n1. 26-22", "neúplný"},
        {"open comment", head + "1. 26-22 {a comment", "neúplný"},
        {"open alternative", head + "1. 26-22 (6-10", "neúplný"},
        {"other variant", "[GameType \"20\"]\r\n1. 32-28 *", "inej hre"},
        {"no variant", "[Event \"x\"]\r\n1. 26-22 *", "inej hre"},
        {"bad start", head + "[FEN \"W:W1\"]\r\n*", "Počiatočná pozícia"},
        {"start disagreeing with our state", head + "[FEN \"W:W25:B1\"]\r\n[PelmoState \"x\"]\r\n*",
         "Počiatočná pozícia"},
        {"unreadable turn", head + "1. 26/22 *", "Ťah 1. bieleho „26/22“ sa nedá prečítať"},
        {"truncated turn", head + "1. 26-22 6-", "Ťah 1. čierneho „6-“ sa nedá prečítať"},
        {"illegal turn", head + "1. 26-21 *", "Ťah 1. bieleho „26-21“ nie je podľa pravidiel"},
        {"a plain move as a capture", head + "1. 26x22 *", "„26x22“ nie je podľa"},
        {"Black's piece first", head + "1. 6-10 *", "Ťah 1. bieleho „6-10“"},
        {"second turn", head + "1. 26-22 6-10 2. 22-18 10-17 *", "Ťah 2. čierneho „10-17“"},
        {"a huff not offered", head + "1. h6 26-22 *", "„h6 26-22“ nie je podľa"},
        {"a turn of a huff alone", head + "1. 26-22 6-10 2. h10 22-18 *", "nie je podľa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParsePdn(c.text, PlayOptions{});
            ADD_FAILURE() << "accepted";
        } catch (const PdnError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

class PdnFileTest : public testing::TempFolderTest {};

TEST_F(PdnFileTest, ReadsAtMostTheLimitAndWritesWhole) {
    {
        std::ofstream huge("huge.pdn", std::ios::binary);
        huge << "[GameType \"Pelmo\"]\n" << std::string(MaxPdnFileSize, ' ') << "*";
    }
    EXPECT_THROW(ReadPdnFile("huge.pdn", PlayOptions{}), PdnError);
    EXPECT_THROW(ReadPdnFile("missing.pdn", PlayOptions{}), PdnError);
    std::filesystem::create_directory("folder.pdn");
    EXPECT_THROW(ReadPdnFile("folder.pdn", PlayOptions{}), PdnError);
    EXPECT_THROW(WritePdnFile("folder.pdn", kTwoTurns), TextFileError);

    WritePdnFile("game.pdn", kTwoTurns);
    EXPECT_EQ(ReadPdnFile("game.pdn", PlayOptions{}).Record.Steps.size(), 6u);
}

// Export then import is the identity: the same saved game byte for byte, the same record,
// the same file. Random games through the real handlers, some stopped in the middle of a
// turn, some started from a position that was opened rather than a new game.
TEST(Pdn, RandomGamesRoundTrip) {
    testing::RandomPlayer player(20261215);
    int finished = 0, opened = 0, open = 0;
    for (int g = 0; g < PELMO_RECORD_GAMES; ++g) {
        SCOPED_TRACE(g);
        KeptGame kept;
        kept.rules.NoMoveIsDraw = player.Chance(2);
        const int openAt = player.Chance(4) ? player.Below(40) : -1;
        const int stopAt = player.Chance(3) ? player.Below(120) : 100000;
        for (int n = 0; n < stopAt && !kept.game.Referee.GameOver; ++n) {
            if (n == openAt) {
                // This position saved and opened again.
                kept.keeper.Replace([&] {
                    ApplySavedGame(kept.game, ParseSavedGame(FormatSavedGame(kept.game)));
                    kept.game.Referee.Update(kept.game.Pieces, kept.rules, kept.ui);
                });
                kept.keeper.Journal.Record = GameRecord{TakeSnapshot(kept.game), {}};
                ++opened;
            }
            const std::vector<Action> actions = player.Next(kept.game);
            if (actions.empty()) {
                break;
            }
            for (const Action& action : actions) {
                kept.Play(action);
            }
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
        finished += kept.game.Referee.GameOver;
        const GameRecord& record = kept.keeper.Journal.Record;
        const std::vector<RecordedTurn> turns = SplitTurns(record);
        open += !turns.empty() && !turns.back().Finished && !kept.game.Referee.GameOver;

        const std::string text = FormatPdn(record, PdnTags{}, PdnResult(kept.game));
        ImportedGame imported;
        try {
            imported = ParsePdn(text, kept.rules);
        } catch (const PdnError& error) {
            FAIL() << error.what() << "\n" << text;
        }
        ASSERT_EQ(FormatSavedGame(imported.State.Pieces, imported.State.Referee,
                                  imported.State.HuffButtonEnabled),
                  FormatSavedGame(kept.game))
            << text;
        ASSERT_EQ(imported.Record.Steps, record.Steps) << text;
        ASSERT_EQ(FormatPdn(imported.Record, imported.Tags, imported.Result), text);
    }
    // The paths above must all have been taken, or the round trip proves little.
    EXPECT_GT(finished, PELMO_RECORD_GAMES / 4);
    EXPECT_GT(opened, 0);
    EXPECT_GT(open, 0);
}

} // namespace
} // namespace pelmo
