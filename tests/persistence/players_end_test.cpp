// A game its players end (a resignation, a draw agreed, a flag) is a state of the game: moves
// are refused after it, undo takes it back and redo brings it again, and its record says how
// it ended and reads back ended so.

#include "core/game_keeper.h"
#include "persistence/pdn.h"
#include "support/recording_toolkit.h"

#include <gtest/gtest.h>
#include <string>

namespace pelmo {
namespace {

using testing::RecordingToolkit;

class PlayersEndTest : public ::testing::Test {
  protected:
    PlayersEndTest() : game(ui, rules) {
        game.Referee.Update(game.Pieces, rules, ui);
        // 26-22 for White: Black is to move.
        keeper.Act([&] { game.BoardClick(3, 6); });
        keeper.Act([&] { game.BoardClick(2, 5); });
        keeper.Act([&] { game.FormKeyPress(kKeyEnter); });
    }

    bool End(PlayersEnd how, int loser) {
        return keeper.Act([&] { game.EndByPlayers(how, loser); });
    }
    std::string Record() const {
        PdnTags tags;
        tags.Termination = PdnTermination(game);
        return FormatPdn(keeper.Journal.Record, tags, PdnResult(game));
    }

    RecordingToolkit ui;
    PlayOptions rules;
    TGame game;
    GameKeeper keeper{game};
};

TEST_F(PlayersEndTest, EachEndHasItsResultTerminationAndMessage) {
    const struct {
        PlayersEnd how;
        int loser;
        const char* result;
        const char* termination;
        const char* message;
    } cases[] = {
        {PlayersEnd::Resignation, Black, "2-0", PdnTerminationResignation,
         "Čierny sa vzdal. Vyhral Biely"},
        {PlayersEnd::Resignation, White, "0-2", PdnTerminationResignation,
         "Biely sa vzdal. Vyhral Čierny"},
        {PlayersEnd::DrawAgreement, Black, "1-1", PdnTerminationDrawAgreement, "Remíza dohodou"},
        {PlayersEnd::TimeForfeit, White, "0-2", PdnTerminationTimeForfeit,
         "Bielemu uplynul čas. Vyhral Čierny"},
        {PlayersEnd::TimeForfeit, Black, "2-0", PdnTerminationTimeForfeit,
         "Čiernemu uplynul čas. Vyhral Biely"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ui.messages.clear();
        ASSERT_TRUE(End(c.how, c.loser)); // an action undo can take back
        EXPECT_TRUE(game.Referee.GameOver);
        EXPECT_EQ(ui.messages, (std::vector<std::string>{c.message}));
        EXPECT_EQ(PdnResult(game), c.result);
        EXPECT_EQ(PdnTermination(game), c.termination);

        const ImportedGame read = ParsePdn(Record(), rules);
        EXPECT_EQ(read.End, PdnEnd::ByPlayers);
        EXPECT_EQ(read.Result, c.result);
        EXPECT_EQ(read.State.Referee.EndedBy, c.how);
        EXPECT_EQ(read.Record.Steps, keeper.Journal.Record.Steps);
        // Adopted, the game read is over as the one played.
        RecordingToolkit otherUi;
        TGame other(otherUi, rules);
        GameKeeper otherKeeper(other);
        otherKeeper.Adopt(read.State, read.Record);
        EXPECT_TRUE(other.Referee.GameOver);
        EXPECT_EQ(PdnResult(other), c.result);

        ASSERT_TRUE(keeper.Undo());
        EXPECT_FALSE(game.Referee.GameOver);
        EXPECT_EQ(PdnResult(game), "*");
        EXPECT_EQ(PdnTermination(game), "");
    }
}

TEST_F(PlayersEndTest, AnEndedGameRefusesMovesUntilUndoTakesTheEndBack) {
    ASSERT_TRUE(End(PlayersEnd::Resignation, Black));
    EXPECT_FALSE(ui.buttons[Button::Huff]);
    EXPECT_FALSE(ui.buttons[Button::Draw]);
    const GameRecord ended = keeper.Journal.Record;
    EXPECT_FALSE(keeper.Act([&] { game.BoardClick(2, 1); })); // Black's man: refused
    EXPECT_FALSE(keeper.Act([&] { game.BoardClick(3, 2); }));
    EXPECT_EQ(keeper.Journal.Record.Steps, ended.Steps);
    // A second end changes nothing: the game is over.
    ui.messages.clear();
    EXPECT_FALSE(End(PlayersEnd::DrawAgreement, 0));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(PdnResult(game), "2-0");

    ASSERT_TRUE(keeper.Undo());
    ASSERT_TRUE(keeper.Redo()); // the resignation is back with its end
    EXPECT_TRUE(game.Referee.GameOver);
    EXPECT_EQ(PdnResult(game), "2-0");

    ASSERT_TRUE(keeper.Undo());
    keeper.Act([&] { game.BoardClick(2, 1); });
    EXPECT_TRUE(keeper.Act([&] { game.BoardClick(3, 2); })); // Black plays on
    EXPECT_FALSE(keeper.CanRedo());
}

TEST_F(PlayersEndTest, AGameTheRulesEndedHasNoTermination) {
    EXPECT_EQ(PdnTermination(game), "");
    game.SpeedButton1Click(); // the draw button: the result, no termination
    EXPECT_EQ(PdnResult(game), "1-1");
    EXPECT_EQ(PdnTermination(game), "");
}

} // namespace
} // namespace pelmo
