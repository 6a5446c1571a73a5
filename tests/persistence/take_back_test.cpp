// Take-back against saved games: at every step of undo and redo the game is byte for byte
// the saved game it was when that step was first reached, and its record the one it had.

#include "core/game_keeper.h"
#include "persistence/saved_game.h"
#include "support/positions.h"
#include "support/random_player.h"
#include "support/recording_toolkit.h"
#include "temp_folder.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pelmo {
namespace {

using testing::ParsePosition;
using testing::RecordingToolkit;

class TakeBackTest : public testing::TempFolderTest {
  protected:
    TakeBackTest() : game(ui, rules) { game.Referee.Update(game.Pieces, rules, ui); }

    // Runs a handler as the window does; remembers the saved game before every step that
    // undo will come back to.
    void Act(const std::function<void()>& handler) {
        Keep([&] { keeper.Act(handler); });
    }
    void Replace(const std::function<void()>& command) {
        Keep([&] { keeper.Replace(command); });
    }
    void Click(int x, int y) {
        Act([&] { game.BoardClick(x, y); });
    }
    void Finish() {
        Act([&] { game.SpeedButton2Click(); });
    }
    void Huff() {
        Act([&] { game.SpeedButton3Click(); });
    }
    // A position as if opened from a file: White to move, its chains ready.
    void OpenPosition(const char* position) {
        Replace([&] {
            game.Pieces = ParsePosition(position);
            game.Referee = TRozhodca::Create(ui);
            for (int i = 1; i <= 8; ++i) {
                game.Referee.MaxCaptures[White][i] = game.Pieces.LongestCapture(White, i);
            }
            game.Referee.Update(game.Pieces, rules, ui);
        });
    }

    // The saved game and its record, as one comparable text.
    std::string Kept() const {
        const GameRecord& record = keeper.Journal.Record;
        std::string text = FormatSavedGame(game) + "record from " +
                           FormatSavedGame(record.Start.Pieces, record.Start.Referee,
                                           record.Start.HuffButtonEnabled);
        for (const RecordStep& step : record.Steps) {
            text += std::to_string(static_cast<int>(step.Kind)) + std::to_string(step.At.X) +
                    std::to_string(step.At.Y) + (step.Capture ? "x " : " ");
        }
        return text;
    }

    // Undo to the beginning and redo to the end, checking every state and record on the way.
    void CheckUndoRedo() {
        const std::string last = Kept();
        ASSERT_EQ(befores.size(), keeper.Journal.History.UndoCount());
        std::vector<std::string> redone;
        for (std::size_t k = befores.size(); k-- > 0;) {
            redone.push_back(Kept());
            ASSERT_TRUE(keeper.CanUndo());
            ASSERT_TRUE(keeper.Undo());
            ASSERT_EQ(Kept(), befores[k]) << "undo to step " << k;
            ASSERT_TRUE(keeper.CanRedo());
        }
        EXPECT_FALSE(keeper.CanUndo());
        for (std::size_t k = redone.size(); k-- > 0;) {
            ASSERT_TRUE(keeper.Redo());
            ASSERT_EQ(Kept(), redone[k]) << "redo " << k;
        }
        EXPECT_FALSE(keeper.CanRedo());
        EXPECT_EQ(Kept(), last);
    }

    RecordingToolkit ui;
    PlayOptions rules{.MarkCapturable = true};
    TGame game;
    GameKeeper keeper{game};
    std::vector<std::string> befores;

  private:
    void Keep(const std::function<void()>& step) {
        const std::string before = Kept();
        const std::size_t count = keeper.Journal.History.UndoCount();
        step();
        if (keeper.Journal.History.UndoCount() > count) {
            befores.push_back(before);
        }
    }
};

TEST_F(TakeBackTest, ScriptedGamesWithPromotionHuffNewGameAndOpenedGame) {
    // A chain through promotion: crowned on (1,0), the king flies on over (4,3).
    OpenPosition("W M 3 2; W M 6 7; B M 2 1; B M 4 3; B M 5 0; B M 7 0");
    Click(3, 2);
    Click(1, 0);
    Click(5, 4);
    Finish();
    SaveGame(game, "chain.ksv");
    Click(5, 0);
    Click(4, 1);
    Finish();

    // A shortened chain, the huff offered and taken, then the move of that turn.
    OpenPosition("W M 2 5; W M 6 7; B M 3 4; B M 3 2; B M 7 0");
    Click(2, 5);
    Click(4, 3);
    Finish();
    ASSERT_TRUE(ui.buttons[Button::Huff]);
    Huff();
    Click(4, 3);
    Click(3, 2);
    Click(2, 3);
    Finish();

    // A new game in the middle of a turn, and a move in it.
    Click(6, 7);
    Click(7, 6);
    Replace([&] { NewGame(game); });
    Click(3, 6);
    Click(2, 5);
    Finish();

    // An opened game, and a move in it.
    ui.openAnswer = "chain.ksv";
    Replace([&] { OpenGame(game); });
    ASSERT_TRUE(ui.messages.empty());
    Click(5, 0);
    Click(6, 1);
    Finish();

    // A cancelled open is no step.
    ui.openAnswer.reset();
    Replace([&] { OpenGame(game); });
    CheckUndoRedo();
}

TEST_F(TakeBackTest, TwoHundredTurnsEveryActionAndBack) {
    testing::RandomPlayer player(12);
    int turns = 0;
    while (turns < 200) {
        if (game.Referee.GameOver) {
            Replace([&] { NewGame(game); });
        }
        const std::vector<Action> actions = player.Next(game);
        ASSERT_FALSE(actions.empty());
        for (const Action& action : actions) {
            Act([&] { ASSERT_TRUE(PlayAction(game, action)); });
            turns += action.Kind == ActionKind::Finish;
        }
    }
    CheckUndoRedo();

    // Halfway back, a new action drops the redo list; the way back stays whole.
    for (std::size_t k = 0; k < befores.size() / 2; ++k) {
        keeper.Undo();
    }
    befores.resize(befores.size() - befores.size() / 2);
    for (const Action& action : player.Next(game)) {
        Act([&] { ASSERT_TRUE(PlayAction(game, action)); });
    }
    EXPECT_FALSE(keeper.CanRedo());
    CheckUndoRedo();
}

TEST_F(TakeBackTest, RestoringIsOpeningASavedGame) {
    // The same state put back by undo and by opening its saved game: the same buttons, labels
    // and saved game.
    Click(3, 6);
    Click(2, 5);
    const std::string moved = FormatSavedGame(game);
    SaveGame(game, "moved.ksv");
    Finish();
    keeper.Undo();
    const RecordingToolkit undone = ui;
    ui.openAnswer = "moved.ksv";
    OpenGame(game);
    EXPECT_EQ(FormatSavedGame(game), moved);
    EXPECT_EQ(ui.buttons, undone.buttons);
    EXPECT_EQ(ui.labels, undone.labels);
}

} // namespace
} // namespace pelmo
