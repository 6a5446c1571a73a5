// Thousands of random games through the turn flow, checking after every event that the
// position stays sound and the referee's bookkeeping matches the rules.

#include "core/game.h"
#include "support/recording_toolkit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#ifndef PELMO_RANDOM_GAMES
#define PELMO_RANDOM_GAMES 1000
#endif

namespace pelmo {
namespace {

using testing::RecordingToolkit;

class RandomGames {
  public:
    explicit RandomGames(unsigned seed) : rng_(seed) {}

    void PlayOne() {
        RecordingToolkit ui;
        settings_.Animations = Chance(2);
        settings_.MarkCapturable = true; // no explanatory message boxes
        settings_.NoMoveIsDraw = Chance(2);
        TGame game(ui, settings_);
        game.Referee.Update(game.Pieces, settings_, ui);
        for (int event = 0; event < 1500 && !game.Referee.GameOver; ++event) {
            Act(game, ui);
            CheckSound(game, ui);
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
        finishedGames += game.Referee.GameOver;
    }

    int finishedGames = 0;

  private:
    std::mt19937 rng_;
    PlayOptions settings_;

    bool Chance(int oneIn) { return std::uniform_int_distribution<int>(0, oneIn - 1)(rng_) == 0; }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    void Act(TGame& game, RecordingToolkit& ui) {
        // After a move the player mostly ends the turn; otherwise games would never end.
        const int roll = game.Referee.ChainActive && Chance(2) ? 0 : Below(100);
        if (roll < 8) {
            // The finish keys and button, as a player would press them; most do nothing.
            const int key = Below(3);
            const int before = game.Referee.Turn;
            const bool allowed = ui.ButtonEnabled(Button::FinishMove);
            if (key == 0) {
                game.FormKeyPress(kKeyEnter);
            }
            if (key == 1) {
                game.FormKeyPress(kKeySpace);
            }
            if (key == 2 && allowed) {
                game.SpeedButton2Click();
            }
            EXPECT_EQ(game.Referee.Turn != before, allowed);
            if (allowed) {
                CheckFreshMaxCaptures(game);
            }
        } else if (roll < 11) {
            if (ui.ButtonEnabled(Button::Huff)) {
                game.SpeedButton3Click();
            }
        } else if (roll < 12) {
            if (ui.ButtonEnabled(Button::Draw)) {
                game.SpeedButton1Click();
            }
        } else if (roll < 20) {
            if (ui.timerEnabled) { // ticks come only while the timer runs
                game.Timer1Timer();
            }
        } else if (roll < 30) {
            game.BoardClick(Below(10) - 1, Below(10) - 1); // anywhere, off the board too
        } else {
            ClickTowardsAMove(game);
        }
    }

    // Most clicks select a piece of the side to move or a cell the selected piece may
    // reach, so that games get somewhere.
    void ClickTowardsAMove(TGame& game) {
        TFigurky& p = game.Pieces;
        if (p.HuffMode != 0) {
            const int i = 1 + Below(8);
            game.BoardClick(p.Pos[p.HuffMode][i].X, p.Pos[p.HuffMode][i].Y);
            return;
        }
        const int color = p.ColorAt(p.SelX, p.SelY);
        const int index = p.IndexAt(color, p.SelX, p.SelY);
        if (p.Selected && index != 0 && !Chance(4)) {
            std::vector<Cell> targets;
            for (int x = 0; x < 8; ++x) {
                for (int y = 0; y < 8; ++y) {
                    if (p.CanMoveTo(color, index, x, y)) {
                        targets.push_back({x, y});
                    }
                }
            }
            if (!targets.empty()) {
                const Cell t = targets[Below(static_cast<int>(targets.size()))];
                game.BoardClick(t.X, t.Y);
                return;
            }
        }
        const int i = 1 + Below(8);
        const int side = Chance(5) ? OtherColor(game.Referee.Turn) : game.Referee.Turn;
        game.BoardClick(p.Pos[side][i].X, p.Pos[side][i].Y);
    }

    static void CheckFreshMaxCaptures(const TGame& game) {
        for (int i = 1; i <= 8; ++i) {
            EXPECT_EQ(game.Referee.MaxCaptures[game.Referee.Turn][i],
                      game.Pieces.LongestCapture(game.Referee.Turn, i));
        }
    }

    static void CheckSound(const TGame& game, const RecordingToolkit& ui) {
        const TFigurky& p = game.Pieces;
        EXPECT_TRUE(p.IsSound());
        for (int c : {Black, White}) {
            const auto alive = std::count(p.Alive[c].begin() + 1, p.Alive[c].end(), true);
            EXPECT_EQ(p.CountPieces(c, false) + p.CountPieces(c, true), alive);
        }
        ForEachPiece([&](int c, int i) {
            EXPECT_GE(game.Referee.MaxCaptures[c][i], 0);
            EXPECT_LE(game.Referee.MaxCaptures[c][i], 8);
            // A man still on its far row after a click would have been crowned.
            if (p.Alive[c][i] && !p.King[c][i] && p.OnPromotionRow(c, i)) {
                EXPECT_TRUE(game.Settings.Animations && p.LastColor == c && p.LastIndex == i);
            }
        });
        EXPECT_TRUE(game.Referee.Turn == Black || game.Referee.Turn == White);
        EXPECT_GE(game.Referee.CaptureCount, 0);
        if (!game.Referee.GameOver) {
            EXPECT_EQ(ui.buttons.at(Button::FinishMove), game.Referee.ChainActive);
            EXPECT_TRUE(p.HuffMode == 0 || p.HuffMode == OtherColor(game.Referee.Turn));
        }
        if (game.Referee.ChainActive) {
            EXPECT_TRUE(p.Selected);
            EXPECT_EQ(p.ColorAt(p.SelX, p.SelY), game.Referee.Turn);
        }
    }
};

TEST(RandomGames, StaySoundThroughout) {
    RandomGames games(20261215);
    for (int n = 0; n < PELMO_RANDOM_GAMES; ++n) {
        SCOPED_TRACE(n);
        games.PlayOne();
        if (HasFailure()) {
            return;
        }
    }
    // The games must reach their endings, or the checks above prove little.
    EXPECT_GT(games.finishedGames, PELMO_RANDOM_GAMES / 2);
}

} // namespace
} // namespace pelmo
