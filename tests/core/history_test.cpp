// The game's memory: the numeric notation, the record a game writes as it is played, and
// undo/redo over whole states.

#include "core/game_keeper.h"
#include "core/notation.h"
#include "core/record_replay.h"
#include "support/positions.h"
#include "support/random_player.h"
#include "support/recording_toolkit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pelmo {
namespace {

using testing::ParsePosition;
using testing::RecordingToolkit;

TEST(Notation, SquaresAreNumberedAlongTheRowsFromBlacksSide) {
    const struct {
        Cell cell;
        int square;
    } cases[] = {
        {{1, 0}, 1},  {{7, 0}, 4},  {{0, 1}, 5},  {{6, 1}, 8}, {{1, 2}, 9},
        {{0, 7}, 29}, {{6, 7}, 32}, {{0, 0}, 0},  {{7, 7}, 0}, {{-1, 0}, 0},
        {{8, 1}, 0},  {{1, 8}, 0},  {{3, 4}, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cell.X << "," << c.cell.Y);
        EXPECT_EQ(SquareNumber(c.cell), c.square);
    }
    for (int square = 1; square <= 32; ++square) {
        ASSERT_TRUE(SquareCell(square).has_value());
        EXPECT_EQ(SquareNumber(*SquareCell(square)), square);
    }
    EXPECT_FALSE(SquareCell(0).has_value());
    EXPECT_FALSE(SquareCell(33).has_value());
}

TEST(Notation, TurnsReadBackAsWritten) {
    const struct {
        const char* text;
        int huff;
        std::vector<int> squares;
        std::vector<bool> captures;
    } cases[] = {
        {"22-18", 0, {22, 18}, {false}},
        {"26x17x10", 0, {26, 17, 10}, {true, true}},
        {"22-18x9", 0, {22, 18, 9}, {false, true}},
        {"h12 22-18", 12, {22, 18}, {false}},
        {"h7", 7, {}, {}},
        {"1x32", 0, {1, 32}, {true}},
        {"15", 0, {15}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ParsedTurn> turn = ParseTurn(c.text);
        ASSERT_TRUE(turn.has_value());
        EXPECT_EQ(turn->HuffSquare, c.huff);
        EXPECT_EQ(turn->Squares, c.squares);
        EXPECT_EQ(turn->Captures, c.captures);

        RecordedTurn recorded;
        if (c.huff != 0) {
            recorded.Huff = SquareCell(c.huff);
        }
        for (int square : c.squares) {
            recorded.Path.push_back(*SquareCell(square));
        }
        recorded.Captures = c.captures;
        EXPECT_EQ(FormatTurn(recorded), c.text);
    }
}

TEST(Notation, NonsenseIsNoTurn) {
    for (const char* text :
         {"",       "22-",   "-18",    "22-18-14", "22x18-14", "0-5",  "05-9",    "33-1",
          "22x",    "h",     "h0",     "h33",      "h12 h13",  "h12 ", "22-18 9", " 22-18",
          "22-18 ", "22–18", "x22-18", "22-18x",   "h12x",     "123-4"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseTurn(text).has_value());
    }
}

// A game in a recording window with its keeper, as the main window holds them.
class KeptGame {
  public:
    explicit KeptGame(const std::string& position = "", int turn = White) : game(ui, rules) {
        rules.MarkCapturable = true;
        if (!position.empty()) {
            game.Pieces = ParsePosition(position);
        }
        game.Referee.Turn = turn;
        for (int i = 1; i <= 8; ++i) {
            game.Referee.MaxCaptures[turn][i] = game.Pieces.LongestCapture(turn, i);
        }
        game.Referee.Update(game.Pieces, rules, ui);
        keeper.Journal.Record.Start = TakeSnapshot(game);
    }

    bool Click(int x, int y) {
        return keeper.Act([&] { game.BoardClick(x, y); });
    }
    bool Finish() {
        return keeper.Act([&] { game.FormKeyPress(kKeyEnter); });
    }
    bool Huff() {
        return keeper.Act([&] { game.SpeedButton3Click(); });
    }
    std::vector<std::string> Turns() const {
        std::vector<std::string> texts;
        for (const RecordedTurn& turn : SplitTurns(keeper.Journal.Record)) {
            texts.push_back(FormatTurn(turn) + (turn.Finished ? "" : "…"));
        }
        return texts;
    }

    RecordingToolkit ui;
    PlayOptions rules;
    TGame game;
    GameKeeper keeper{game};
};

TEST(GameRecord, OnlyActionsAreRecorded) {
    KeptGame kept;
    EXPECT_FALSE(kept.Click(0, 1)); // Black's piece: ignored
    EXPECT_FALSE(kept.Click(1, 6)); // a selection
    EXPECT_FALSE(kept.Click(3, 6)); // another selection
    EXPECT_FALSE(kept.Finish());    // nothing moved yet
    EXPECT_FALSE(kept.Click(3, 3)); // out of reach
    EXPECT_TRUE(kept.Click(2, 5));  // 26-22
    EXPECT_FALSE(kept.Click(1, 4)); // a second plain step is refused
    EXPECT_TRUE(kept.Finish());
    EXPECT_EQ(kept.Turns(), (std::vector<std::string>{"26-22"}));
    EXPECT_EQ(kept.keeper.Journal.History.UndoCount(), 2u);
    const std::vector<RecordStep> expected = {
        {StepKind::From, {3, 6}}, {StepKind::To, {2, 5}, false}, {StepKind::Finish, {}}};
    EXPECT_EQ(kept.keeper.Journal.Record.Steps, expected);
}

TEST(GameRecord, ChainThroughPromotion) {
    // White (3,2) jumps (2,1), is crowned on (1,0) and flies over (4,3) to (5,4).
    KeptGame kept("W M 3 2; W M 2 5; W M 6 7; B M 2 1; B M 4 3; B M 3 4; B M 1 2; B M 5 0");
    EXPECT_FALSE(kept.Click(3, 2));
    EXPECT_TRUE(kept.Click(1, 0));
    EXPECT_TRUE(kept.game.Pieces.King[White][1]);
    EXPECT_TRUE(kept.Click(5, 4));
    EXPECT_TRUE(kept.Finish());
    EXPECT_EQ(kept.Turns(), (std::vector<std::string>{"10x1x19"}));
}

TEST(GameRecord, ShortenedChainGivesAHuffThatIsRecordedBeforeTheMove) {
    // White (2,5) could jump (3,4) and then (3,2); it stops after the first.
    KeptGame kept("W M 2 5; W M 6 7; B M 3 4; B M 3 2; B M 7 0");
    kept.Click(2, 5);
    EXPECT_TRUE(kept.Click(4, 3));
    EXPECT_TRUE(kept.Finish());
    EXPECT_TRUE(kept.ui.buttons[Button::Huff]);
    EXPECT_FALSE(kept.Huff());      // the mode alone changes nothing recorded
    EXPECT_FALSE(kept.Click(6, 7)); // a White piece that could not capture
    EXPECT_TRUE(kept.Click(4, 3));  // the one that could
    kept.Click(3, 2);
    EXPECT_TRUE(kept.Click(2, 3));
    EXPECT_TRUE(kept.Finish());
    EXPECT_EQ(kept.Turns(), (std::vector<std::string>{"22x15", "h15 10-14"}));
}

TEST(GameRecord, TheLastFinishedTurnIsMarkedWithWhatItTook) {
    KeptGame kept("W M 2 5; W M 6 7; B M 3 4; B M 3 2; B M 7 0");
    EXPECT_TRUE(LastTurnMarks(kept.keeper.Journal.Record, kept.rules).Move.empty());
    kept.Click(2, 5);
    kept.Click(4, 3);
    // Until the turn is finished the marks show the turn before it: none here.
    EXPECT_TRUE(LastTurnMarks(kept.keeper.Journal.Record, kept.rules).Move.empty());
    kept.Finish();
    TurnMarks marks = LastTurnMarks(kept.keeper.Journal.Record, kept.rules);
    EXPECT_EQ(marks.Move, (std::vector<Cell>{{2, 5}, {4, 3}}));
    EXPECT_EQ(marks.Taken, (std::vector<Cell>{{3, 4}}));
    kept.Huff();
    kept.Click(4, 3);
    kept.Click(3, 2);
    kept.Click(2, 3);
    kept.Finish();
    marks = LastTurnMarks(kept.keeper.Journal.Record, kept.rules);
    EXPECT_EQ(marks.Move, (std::vector<Cell>{{3, 2}, {2, 3}}));
    EXPECT_EQ(marks.Taken, (std::vector<Cell>{{4, 3}})); // the huffed piece
}

TEST(GameRecord, AHuffThatEndsTheGameIsATurnOfItsOwn) {
    KeptGame kept("W M 2 5; B M 3 4; B M 3 2");
    kept.Click(2, 5);
    kept.Click(4, 3);
    kept.Finish();
    kept.Huff();
    EXPECT_TRUE(kept.Click(4, 3));
    EXPECT_TRUE(kept.game.Referee.GameOver);
    EXPECT_EQ(kept.Turns(), (std::vector<std::string>{"22x15", "h15…"}));
}

TEST(GameHistory, UndoAndRedoWalkTheActionsBothWays) {
    KeptGame kept;
    EXPECT_FALSE(kept.keeper.CanUndo());
    EXPECT_FALSE(kept.keeper.Undo());
    EXPECT_FALSE(kept.keeper.Redo());
    kept.Click(3, 6);
    kept.Click(2, 5);
    kept.Finish();
    const GameSnapshot afterTurn = TakeSnapshot(kept.game);

    ASSERT_TRUE(kept.keeper.Undo()); // back to the moved piece, before the finish
    EXPECT_TRUE(kept.game.Referee.ChainActive);
    EXPECT_TRUE(kept.ui.buttons[Button::FinishMove]);
    EXPECT_EQ(kept.Turns(), (std::vector<std::string>{"26-22…"}));
    ASSERT_TRUE(kept.keeper.Undo()); // back to the selection
    EXPECT_TRUE(kept.game.Pieces.Selected);
    EXPECT_TRUE(kept.game.Pieces.Alive[White][4]);
    EXPECT_EQ(kept.game.Pieces.Pos[White][4], (Cell{3, 6}));
    EXPECT_FALSE(kept.ui.buttons[Button::FinishMove]);
    EXPECT_TRUE(kept.Turns().empty());
    EXPECT_FALSE(kept.keeper.CanUndo());

    ASSERT_TRUE(kept.keeper.Redo());
    ASSERT_TRUE(kept.keeper.Redo());
    EXPECT_FALSE(kept.keeper.CanRedo());
    EXPECT_TRUE(SameSavedState(TakeSnapshot(kept.game), afterTurn));
    EXPECT_TRUE(kept.ui.labels[Label::BlackToMove]);
    EXPECT_EQ(kept.Turns(), (std::vector<std::string>{"26-22"}));

    // A new action after an undo drops what could be redone.
    kept.keeper.Undo();
    EXPECT_TRUE(kept.keeper.CanRedo());
    kept.Click(2, 5); // the moved piece itself: nothing happens
    EXPECT_TRUE(kept.keeper.CanRedo());
    kept.Finish();
    EXPECT_FALSE(kept.keeper.CanRedo());
}

TEST(GameHistory, UndoToTheHumansTurnTakesTheRepliesBackToo) {
    KeptGame kept;
    kept.Click(3, 6);
    kept.Click(2, 5);
    kept.Finish(); // White (the person)
    kept.Click(2, 1);
    kept.Click(3, 2);
    kept.Finish(); // Black (the computer)
    ASSERT_TRUE(kept.keeper.UndoToTurnOf(White));
    EXPECT_EQ(kept.game.Referee.Turn, White);
    EXPECT_FALSE(kept.game.Referee.ChainActive);
    EXPECT_TRUE(kept.Turns().empty());
    EXPECT_EQ(kept.game.Pieces.Pos[White][4], (Cell{3, 6}));

    // In the middle of the person's own turn: back to its start.
    kept.keeper.Redo();
    kept.keeper.Redo();
    ASSERT_TRUE(kept.keeper.UndoToTurnOf(White));
    EXPECT_EQ(kept.game.Pieces.Pos[White][4], (Cell{3, 6}));
    EXPECT_FALSE(kept.keeper.CanUndo());
}

// Redo to the person's turn is the mirror of undo to it: each redo lands where the matching
// undo started, the person's turn and the replies back exactly, and stops where nothing is left.
TEST(GameHistory, RedoToTheHumansTurnMirrorsUndo) {
    KeptGame kept;
    for (const auto& [from, to] : std::vector<std::pair<Cell, Cell>>{
             {{3, 6}, {2, 5}}, {{2, 1}, {3, 2}}, {{2, 5}, {3, 4}}, {{3, 2}, {2, 3}}}) {
        kept.Click(from.X, from.Y);
        kept.Click(to.X, to.Y);
        kept.Finish();
    }
    const std::vector<std::string> turns = kept.Turns();
    std::vector<GameSnapshot> landings{TakeSnapshot(kept.game)};
    while (kept.keeper.UndoToTurnOf(White)) {
        landings.push_back(TakeSnapshot(kept.game));
    }
    ASSERT_EQ(landings.size(), 3u); // two rounds back, then nothing older
    for (std::size_t k = landings.size() - 1; k-- > 0;) {
        ASSERT_TRUE(kept.keeper.RedoToTurnOf(White));
        EXPECT_TRUE(SameSavedState(TakeSnapshot(kept.game), landings[k])) << k;
    }
    EXPECT_EQ(kept.Turns(), turns);
    EXPECT_FALSE(kept.keeper.CanRedo());
    EXPECT_FALSE(kept.keeper.RedoToTurnOf(White));

    // Undone to the middle of a round, redo goes on to the next start of the person's turn.
    kept.keeper.Undo();
    kept.keeper.Undo();
    kept.keeper.Undo();
    ASSERT_TRUE(kept.keeper.RedoToTurnOf(White));
    EXPECT_TRUE(SameSavedState(TakeSnapshot(kept.game), landings[0]));
}

TEST(GameHistory, AReplacedGameComesBack) {
    KeptGame kept;
    kept.Click(3, 6);
    kept.Click(2, 5);
    const GameSnapshot beforeNew = TakeSnapshot(kept.game);
    kept.keeper.Replace([&] {
        kept.game.Pieces = TFigurky();
        kept.game.Referee = TRozhodca::Create(kept.ui);
        kept.game.Referee.Update(kept.game.Pieces, kept.rules, kept.ui);
    });
    EXPECT_TRUE(kept.Turns().empty());
    EXPECT_TRUE(kept.keeper.Journal.Record.FromInitial());
    ASSERT_TRUE(kept.keeper.Undo());
    EXPECT_TRUE(SameSavedState(TakeSnapshot(kept.game), beforeNew));
    EXPECT_EQ(kept.Turns(), (std::vector<std::string>{"26-22…"}));

    // A command that changed nothing (a cancelled dialog) is no step of the history.
    const std::size_t steps = kept.keeper.Journal.History.UndoCount();
    KeptGame fresh;
    fresh.keeper.Replace([] {});
    EXPECT_FALSE(fresh.keeper.CanUndo());
    EXPECT_EQ(kept.keeper.Journal.History.UndoCount(), steps);
}

TEST(RecordReplay, ReplaysTheRecordToTheSameStateAtEveryStep) {
    testing::RandomPlayer player(7);
    for (int g = 0; g < 20; ++g) {
        KeptGame kept;
        std::vector<GameSnapshot> states{TakeSnapshot(kept.game)};
        std::vector<std::size_t> stepCounts{0};
        for (int n = 0; n < 300 && !kept.game.Referee.GameOver; ++n) {
            const std::vector<Action> actions = player.Next(kept.game);
            if (actions.empty()) {
                break;
            }
            for (const Action& action : actions) {
                kept.keeper.Act([&] { ASSERT_TRUE(PlayAction(kept.game, action)); });
            }
            states.push_back(TakeSnapshot(kept.game));
            stepCounts.push_back(kept.keeper.Journal.Record.Steps.size());
        }
        for (std::size_t k = 0; k < states.size(); k += 7) {
            const auto state =
                StateAfterSteps(kept.keeper.Journal.Record, stepCounts[k], kept.rules);
            ASSERT_TRUE(state.has_value());
            EXPECT_TRUE(SameSavedState(*state, states[k])) << "game " << g << " step " << k;
        }
    }
}

TEST(RecordReplay, RefusesAStepTheRulesRefuseAndChangesNothing) {
    RecordReplay replay(NewGameSnapshot(), PlayOptions{});
    EXPECT_FALSE(replay.Play({StepKind::From, {0, 1}})); // Black's piece, White to move
    EXPECT_FALSE(replay.Play({StepKind::Finish, {}}));
    EXPECT_FALSE(replay.Play({StepKind::Huff, {0, 1}}));
    EXPECT_TRUE(replay.Play({StepKind::From, {1, 6}}));
    EXPECT_FALSE(replay.Play({StepKind::To, {1, 4}}));
    EXPECT_TRUE(replay.Record().Steps.empty());
    EXPECT_TRUE(replay.Play({StepKind::To, {0, 5}}));
    EXPECT_EQ(replay.Record().Steps.size(), 2u);
}

} // namespace
} // namespace pelmo
