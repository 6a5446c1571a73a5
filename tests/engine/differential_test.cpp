// The turn generator against the game itself. From each position, every action sequence the
// game's handlers accept as a turn is found by trying every action on every cell through
// PlayAction; the generator must produce exactly the same sequences, each leading to the same
// position (with the same huff offer) or ending the game the same way.

#include "core/game.h"
#include "core/turn_action.h"
#include "engine/turns.h"
#include "random_positions.h"
#include "support/positions.h"
#include "support/recording_toolkit.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>

#ifndef PELMO_DIFFERENTIAL_POSITIONS
#define PELMO_DIFFERENTIAL_POSITIONS 600
#endif

namespace pelmo::engine {
namespace {

using pelmo::testing::FormatPosition;
using pelmo::testing::RecordingToolkit;

// One game in a given state, with its own window.
struct Replay {
    explicit Replay(const PlayOptions& options) : settings(options), game(ui, settings) {}
    Replay(const Replay& other) : settings(other.settings), game(ui, settings) {
        ui = other.ui; // after the game's creation, which disables buttons
        game.Pieces = other.game.Pieces;
        game.Referee = other.game.Referee;
        game.AnimTicks = other.game.AnimTicks;
    }
    RecordingToolkit ui;
    PlayOptions settings;
    TGame game;
};

std::string Describe(const Position& p) {
    const GameState g = ToGame(p);
    return FormatPosition(g.Pieces) + " | side " + std::to_string(p.Side) + " huff " +
           std::to_string(p.Huff) + " capturers " + std::to_string(p.Capturers) + " best " +
           std::to_string(p.ChainBest);
}

// The pieces on the board in a fixed order, whatever their numbers in the game.
std::string BoardText(const TFigurky& pieces) {
    const Position board = FromGame(pieces, TRozhodca{}, false);
    return FormatPosition(ToGame(board).Pieces);
}

std::string Ending(const Replay& r) {
    return BoardText(r.game.PositionAfterGlide()) + " | " + r.ui.messages.back();
}

class GameTurns {
  public:
    explicit GameTurns(std::map<std::string, std::string>& found) : found_(found) {}

    enum class Phase { Start, AfterHuff, AfterFrom, AfterTo };

    void Explore(const Replay& r, const std::string& sequence, Phase phase) {
        if (r.game.Referee.GameOver) {
            found_[sequence] = Ending(r);
            return;
        }
        if (phase == Phase::AfterTo) {
            Replay finished(r);
            if (PlayAction(finished.game, {ActionKind::Finish, {}})) {
                const Position after = FromGame(finished.game.Pieces, finished.game.Referee,
                                                finished.ui.ButtonEnabled(Button::Huff));
                found_[sequence + "finish"] = Describe(after);
            }
        }
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (phase == Phase::Start) {
                    Try(r, sequence, {ActionKind::Huff, {x, y}}, Phase::AfterHuff);
                }
                if (phase == Phase::Start || phase == Phase::AfterHuff) {
                    Try(r, sequence, {ActionKind::From, {x, y}}, Phase::AfterFrom);
                } else {
                    Try(r, sequence, {ActionKind::To, {x, y}}, Phase::AfterTo);
                }
            }
        }
    }

  private:
    void Try(const Replay& r, const std::string& sequence, Action action, Phase next) {
        if (!CanPlayAction(r.game, action)) {
            return;
        }
        Replay played(r);
        EXPECT_TRUE(PlayAction(played.game, action));
        Explore(played, sequence + FormatAction(action) + ", ", next);
    }

    std::map<std::string, std::string>& found_;
};

std::map<std::string, std::string> GeneratorTurns(const Position& p, const Rules& rules) {
    std::map<std::string, std::string> found;
    std::vector<Turn> turns;
    GenerateTurns(p, rules, turns);
    for (const Turn& turn : turns) {
        std::string sequence;
        for (const Action& action : ToActions(turn)) {
            sequence += FormatAction(action) + (action.Kind == ActionKind::Finish ? "" : ", ");
        }
        std::string result;
        if (turn.End == Outcome::None) {
            const Position next = Play(p, turn);
            EXPECT_TRUE(next.IsSound()) << sequence;
            result = Describe(next);
        } else {
            Position board = p;
            board.Men[p.Side - 1] = turn.Own & ~turn.Kings;
            board.Kings[p.Side - 1] = turn.Own & turn.Kings;
            const int other = OtherColor(p.Side);
            board.Men[other - 1] = turn.Opp & ~turn.Kings;
            board.Kings[other - 1] = turn.Opp & turn.Kings;
            const std::string winner = p.Side == Black ? "Vyhral Čierny" : "Vyhral Biely";
            result = BoardText(ToGame(board).Pieces) + " | " +
                     (turn.End == Outcome::Draw ? "Remiza" : winner);
        }
        EXPECT_TRUE(found.emplace(sequence, result).second) << "generated twice: " << sequence;
    }
    EXPECT_EQ(found.size(), CountTurns(p, rules));
    return found;
}

void Compare(const Position& p, const Rules& rules, bool animations) {
    const PlayOptions options{.UseTextures = false,
                              .Animations = animations,
                              .MarkCapturable = true,
                              .NoMoveIsDraw = rules.NoMoveIsDraw};
    Replay start(options);
    const GameState state = ToGame(p);
    start.game.Pieces = state.Pieces;
    start.game.Referee = state.Referee;
    start.ui.buttons[Button::Huff] = state.HuffButtonEnabled;
    start.game.Referee.Update(start.game.Pieces, start.settings, start.ui);
    ASSERT_FALSE(start.game.Referee.GameOver);
    ASSERT_EQ(FromGame(start.game.Pieces, start.game.Referee, state.HuffButtonEnabled), p);

    std::map<std::string, std::string> byGame;
    GameTurns(byGame).Explore(start, "", GameTurns::Phase::Start);
    const std::map<std::string, std::string> byGenerator = GeneratorTurns(p, rules);
    for (const auto& [sequence, result] : byGame) {
        const auto it = byGenerator.find(sequence);
        if (it == byGenerator.end()) {
            ADD_FAILURE() << "not generated: " << sequence << " -> " << result;
        } else {
            EXPECT_EQ(it->second, result) << sequence;
        }
    }
    for (const auto& [sequence, result] : byGenerator) {
        EXPECT_TRUE(byGame.contains(sequence)) << "the game refuses: " << sequence;
    }
}

class DifferentialTest : public ::testing::Test {
  protected:
    void Run(const std::vector<Position>& positions, std::mt19937& rng) {
        for (const Position& p : positions) {
            const Rules rules{.NoMoveIsDraw = std::bernoulli_distribution(0.5)(rng)};
            // Huge king positions take long through the handlers; the generator's count decides.
            if (CountTurns(p, rules) > 1500) {
                continue;
            }
            SCOPED_TRACE(Describe(p));
            Compare(p, rules, std::bernoulli_distribution(0.3)(rng));
            if (HasFailure()) {
                return;
            }
        }
    }
};

TEST_F(DifferentialTest, ScatteredPositions) {
    std::mt19937 rng(20261215);
    std::vector<Position> positions;
    for (int n = 0; n < PELMO_DIFFERENTIAL_POSITIONS; ++n) {
        positions.push_back(testing::ScatteredPosition(rng, Rules{}));
    }
    Run(positions, rng);
}

TEST_F(DifferentialTest, PositionsFromRandomGames) {
    std::mt19937 rng(7);
    Run(testing::PlayedPositions(rng, Rules{}, PELMO_DIFFERENTIAL_POSITIONS), rng);
}

} // namespace
} // namespace pelmo::engine
