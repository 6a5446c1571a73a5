// The referee on its own: turn passing, the huff offer and the end of the game.

#include "core/figurky.h"
#include "core/rozhodca.h"
#include "support/positions.h"
#include "support/recording_toolkit.h"

#include <gtest/gtest.h>

namespace pelmo {
namespace {

using testing::MakePosition;
using testing::RecordingToolkit;

constexpr bool M = false, K = true;

class RefereeTest : public ::testing::Test {
  protected:
    RecordingToolkit ui;
    PlayOptions settings{
        .UseTextures = true, .Animations = false, .MarkCapturable = true, .NoMoveIsDraw = true};
};

TEST_F(RefereeTest, NewRefereeAfterUpdate) {
    ui.buttons[Button::Draw] = ui.buttons[Button::Huff] = true;
    ui.buttons[Button::FinishMove] = true;
    TRozhodca referee = TRozhodca::Create(ui);
    EXPECT_FALSE(ui.buttons[Button::Draw]);
    EXPECT_FALSE(ui.buttons[Button::Huff]);
    EXPECT_TRUE(ui.buttons[Button::FinishMove]) << "left for the Update that follows";
    referee.Update(TFigurky(), settings, ui);
    EXPECT_EQ(referee.Turn, White);
    EXPECT_EQ(referee.CaptureCount, 0);
    ForEachPiece([&](int c, int i) { EXPECT_EQ(referee.MaxCaptures[c][i], 0); });
    EXPECT_FALSE(ui.buttons[Button::Draw]);
    EXPECT_FALSE(ui.buttons[Button::FinishMove]);
    EXPECT_FALSE(ui.buttons[Button::Huff]);
    EXPECT_TRUE(ui.labels[Label::WhiteToMove]);
    EXPECT_FALSE(ui.labels[Label::BlackToMove]);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(RefereeTest, EndTurnSwitchesSideAndClearsTheTurnState) {
    for (int turn : {Black, White}) {
        SCOPED_TRACE(turn);
        TRozhodca referee;
        referee.Turn = turn;
        referee.ChainActive = true;
        referee.CaptureCount = 2;
        referee.EndTurn(TFigurky(), ui);
        EXPECT_EQ(referee.Turn, OtherColor(turn));
        EXPECT_FALSE(referee.ChainActive);
        EXPECT_EQ(referee.CaptureCount, 0);
    }
}

// The huff button after a turn: the finishing side's best chain at the start of its turn
// against what it took.
TEST_F(RefereeTest, HuffOfferComparesBestChainWithCapturesMade) {
    struct Row {
        int best;
        int captured;
        bool offered;
    };
    const Row rows[] = {{2, 2, false}, {2, 1, true}, {2, 0, true}, {0, 0, false}, {1, 3, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.best << " vs " << r.captured);
        TRozhodca referee;
        referee.Turn = White;
        referee.MaxCaptures[White][5] = r.best;
        referee.MaxCaptures[White][2] = r.best > 0 ? 1 : 0;
        referee.CaptureCount = r.captured;
        referee.EndTurn(TFigurky(), ui);
        EXPECT_EQ(ui.buttons[Button::Huff], r.offered);
    }
}

TEST_F(RefereeTest, EndTurnRefreshesOnlyTheNewSidesRow) {
    // Black to move next has a man that can take two White pieces.
    const TFigurky pieces =
        MakePosition({{Black, M, 1, 2}, {Black, M, 7, 0}, {White, M, 2, 3}, {White, M, 4, 5}});
    TRozhodca referee;
    referee.Turn = White;
    referee.MaxCaptures[White][1] = 7; // stale, must stay
    referee.MaxCaptures[Black][2] = 5; // stale, must be rewritten
    referee.EndTurn(pieces, ui);
    EXPECT_EQ(referee.MaxCaptures[Black][1], 2);
    EXPECT_EQ(referee.MaxCaptures[Black][2], 0);
    EXPECT_EQ(referee.MaxCaptures[Black][3], 0) << "not alive";
    EXPECT_EQ(referee.MaxCaptures[White][1], 7);
}

TEST_F(RefereeTest, TwoCapturingTurnsInARow) {
    // White took 1 (no chain was on offer); Black, whose best was 2, took 1.
    TRozhodca referee;
    referee.Turn = White;
    referee.CaptureCount = 1;
    referee.EndTurn(TFigurky(), ui);
    EXPECT_FALSE(ui.buttons[Button::Huff]);
    referee.MaxCaptures[Black][4] = 2;
    referee.CaptureCount = 1;
    referee.EndTurn(TFigurky(), ui);
    EXPECT_TRUE(ui.buttons[Button::Huff]);
}

TEST_F(RefereeTest, OnlyKingsLeft) {
    struct Row {
        const char* name;
        std::vector<testing::PieceAt> position;
        bool kingsOnly;
    };
    const Row rows[] = {
        {"one king each", {{Black, K, 1, 0}, {White, K, 6, 7}}, true},
        {"a black man too", {{Black, K, 1, 0}, {Black, M, 3, 2}, {White, K, 6, 7}}, false},
        {"a white man too", {{Black, K, 1, 0}, {White, M, 3, 2}, {White, K, 6, 7}}, false},
        {"white has no king", {{Black, K, 1, 0}, {Black, K, 3, 0}}, false},
        {"start", {}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const TFigurky pieces = r.position.empty() ? TFigurky() : MakePosition(r.position);
        EXPECT_EQ(TRozhodca::OnlyKingsLeft(pieces), r.kingsOnly);
        TRozhodca referee;
        referee.Update(pieces, settings, ui);
        EXPECT_EQ(ui.buttons[Button::Draw], r.kingsOnly && !referee.GameOver);
    }
}

TEST_F(RefereeTest, WinnerIsNobodyWhileBothSidesCanPlay) {
    EXPECT_EQ(TRozhodca().Winner(TFigurky(), settings), 0);
    settings.NoMoveIsDraw = false;
    EXPECT_EQ(TRozhodca().Winner(TFigurky(), settings), 0);
}

TEST_F(RefereeTest, LastPieceTakenAnnouncesTheWinnerOnceWhateverTheNoMoveRule) {
    for (bool draw : {true, false}) {
        SCOPED_TRACE(draw);
        RecordingToolkit fresh;
        settings.NoMoveIsDraw = draw;
        const TFigurky pieces = MakePosition({{White, M, 3, 4}});
        TRozhodca referee;
        fresh.buttons[Button::Huff] = true;
        referee.ChainActive = true;
        referee.Update(pieces, settings, fresh);
        EXPECT_EQ(fresh.messages, std::vector<std::string>{"Vyhral Biely"});
        EXPECT_TRUE(referee.GameOver);
        EXPECT_FALSE(fresh.buttons[Button::Draw]);
        EXPECT_FALSE(fresh.buttons[Button::FinishMove]);
        EXPECT_FALSE(fresh.buttons[Button::Huff]);
    }
}

TEST_F(RefereeTest, SideWithoutAMoveEndsTheGameByTheSetting) {
    // Black's only man is blocked; White, who just moved, can still move.
    const TFigurky pieces =
        MakePosition({{Black, M, 0, 5}, {White, M, 1, 6}, {White, M, 2, 7}, {White, M, 5, 6}});
    struct Row {
        bool draw;
        int turn;
        const char* message;
    };
    const Row rows[] = {{true, White, "Remiza"},
                        {false, White, "Vyhral Biely"},
                        // The side whose turn it still is wins, whoever is stuck.
                        {false, Black, "Vyhral Čierny"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        RecordingToolkit fresh;
        settings.NoMoveIsDraw = r.draw;
        TRozhodca referee;
        referee.Turn = r.turn;
        referee.Update(pieces, settings, fresh);
        EXPECT_EQ(fresh.messages, std::vector<std::string>{r.message});
        EXPECT_TRUE(referee.GameOver);
    }
}

TEST_F(RefereeTest, DrawButtonEndsTheGameWithoutTouchingTheButtons) {
    TRozhodca referee;
    ui.buttons[Button::Draw] = true;
    referee.DeclareDraw(ui);
    EXPECT_TRUE(referee.GameOver);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Remiza"});
    EXPECT_TRUE(ui.buttons[Button::Draw]);
}

} // namespace
} // namespace pelmo
