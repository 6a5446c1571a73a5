// The compact position against the game's own objects: conversions both ways, and the
// engine's capture counts and move tests against the game's.

#include "core/game.h"
#include "engine/position.h"
#include "make_position.h"
#include "random_positions.h"
#include "support/positions.h"
#include "support/recording_toolkit.h"

#include <gtest/gtest.h>
#include <random>

namespace pelmo::engine {
namespace {

using pelmo::testing::ParsePosition;

// The piece layout and the side to move of a freshly built game must both match StartPosition, or
// a search begun from StartPosition would play from another board than the one shown.
TEST(Position, StartIsTheNewGame) {
    pelmo::testing::RecordingToolkit ui;
    const PlayOptions options;
    TGame game(ui, options);
    EXPECT_EQ(FromGame(game.Pieces, game.Referee, false), StartPosition());
    EXPECT_TRUE(IsBetweenTurns(game.Pieces, game.Referee));
}

// Converts in both directions and compares with the original, so anything lost on the way into the
// game's objects shows up as a difference.
TEST(Position, RandomPositionsRoundTripThroughTheGame) {
    std::mt19937 rng(11);
    for (int n = 0; n < 2000; ++n) {
        const Position p = testing::ScatteredPosition(rng, Rules{});
        ASSERT_TRUE(p.IsSound());
        const GameState g = ToGame(p);
        ASSERT_TRUE(g.Pieces.IsSound());
        // The button state has to go back in with the pieces: with false, FromGame leaves Huff at
        // 0, and a position carrying a huff offer would not come back equal.
        ASSERT_EQ(FromGame(g.Pieces, g.Referee, g.HuffButtonEnabled), p);
    }
}

TEST(Position, ChainsAndMovesAgreeWithTheGame) {
    std::mt19937 rng(12);
    for (int n = 0; n < 3000; ++n) {
        const Position p = testing::ScatteredPosition(rng, Rules{});
        const TFigurky pieces = ToGame(p).Pieces;
        // One mask holds the kings of both colours; the men and kings of a side are told apart by
        // combining it with that side's pieces.
        const Bitboard kings = p.Kings[0] | p.Kings[1];
        // Both colours are checked on each board, not just the side to move, since neither count
        // depends on whose turn it is.
        for (int c = Black; c <= White; ++c) {
            EXPECT_EQ(HasMove(p.PiecesOf(c), p.PiecesOf(OtherColor(c)), kings, c),
                      pieces.SideHasMove(c));
            bool anyCapture = false;
            // The game numbers a side's pieces from 1 to 8, so slot 0 is skipped.
            for (int i = 1; i <= 8; ++i) {
                if (pieces.Alive[c][i]) {
                    const Cell at = pieces.Pos[c][i];
                    // The two sides are matched by cell, because the compact position knows
                    // squares and not piece numbers.
                    ASSERT_EQ(LongestChain(p, c, SquareOf(at.X, at.Y)), pieces.LongestCapture(c, i))
                        << pelmo::testing::FormatPosition(pieces) << " piece " << c << "/" << i;
                    anyCapture = anyCapture || pieces.LongestCapture(c, i) > 0;
                }
            }
            ASSERT_EQ(CanCapture(p, c), anyCapture)
                << pelmo::testing::FormatPosition(pieces) << " colour " << c;
        }
    }
}

// How the referee's huff bookkeeping reads into the position.
TEST(Position, HuffBookkeepingComesFromTheReferee) {
    // White to move. Black piece 1 could capture when Black's turn began; piece 2 could not;
    // piece 3 is captured but its entry still says 2.
    TFigurky pieces = ParsePosition("W M 2 5; W M 6 5; B M 1 2; B M 5 2; B M 7 2");
    // Removing the piece leaves the referee's table alone, so the 2 entered for it below is stale
    // and must not put (7, 2) into the offer.
    pieces.RemovePiece(Black, 3);
    TRozhodca referee;
    referee.Turn = White;
    // Entries are indexed by piece number, with slot 0 unused.
    referee.MaxCaptures[Black] = {0, 1, 0, 2, 0, 0, 0, 0, 0};
    // White's man on (6, 5) has nothing next to it to take, so the 3 can reach ChainBest only from
    // this table, not from a recount of the board.
    referee.MaxCaptures[White] = {0, 0, 3, 0, 0, 0, 0, 0, 0};

    const Position offered = FromGame(pieces, referee, true);
    EXPECT_EQ(offered.Huff, Bit(SquareOf(1, 2))); // only alive pieces with a chain
    EXPECT_EQ(offered.Capturers, Bit(SquareOf(6, 5)));
    EXPECT_EQ(offered.ChainBest, 3);

    EXPECT_EQ(FromGame(pieces, referee, false).Huff, 0u); // the button decides the offer
}

// Each case breaks one rule of a sound position, starting from a sound one.
TEST(Position, IsSoundNamesEachBrokenRule) {
    const Position sound = testing::MakePosition("W M 2 5; W K 4 1; B M 1 2; B K 5 6", White);
    ASSERT_TRUE(sound.IsSound());
    EXPECT_TRUE(StartPosition().IsSound());
    // Works on a copy, so one case's damage never reaches the next.
    const auto changed = [&](auto change) {
        Position p = sound;
        change(p);
        return p;
    };
    const struct {
        const char* broken;
        Position position;
    } cases[] = {
        {"a man on a light cell", changed([](Position& p) { p.Men[1] |= Bit(SquareOf(2, 2)); })},
        {"a man and a king on one cell",
         changed([](Position& p) { p.Kings[1] |= Bit(SquareOf(2, 5)); })},
        {"both colours on one cell", changed([](Position& p) { p.Men[0] |= Bit(SquareOf(4, 1)); })},
        {"more than eight pieces a side",
         changed([](Position& p) { p.Men[1] |= (RowMask(3) | RowMask(4)) & kDark; })},
        {"a black man on the row that crowns it",
         changed([](Position& p) { p.Men[0] |= Bit(SquareOf(0, 7)); })},
        {"a white man on the row that crowns it",
         changed([](Position& p) { p.Men[1] |= Bit(SquareOf(1, 0)); })},
        {"nobody to move", changed([](Position& p) { p.Side = 0; })},
        {"the huff offers the mover's own piece",
         changed([](Position& p) { p.Huff = Bit(SquareOf(2, 5)); })},
        {"a capturer of the other colour", changed([](Position& p) {
             // (1, 2) holds Black's man while White is to move. ChainBest is set as well, so that
             // the rule about capturers without a chain is not what rejects the position.
             p.Capturers = Bit(SquareOf(1, 2));
             p.ChainBest = 1;
         })},
        {"capturers without a chain",
         changed([](Position& p) { p.Capturers = Bit(SquareOf(2, 5)); })},
        {"a chain longer than any", changed([](Position& p) { p.ChainBest = 9; })},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.position.IsSound()) << c.broken;
    }
}

TEST(Position, BetweenTurns) {
    TFigurky pieces;
    TRozhodca referee;
    EXPECT_TRUE(IsBetweenTurns(pieces, referee));
    referee.ChainActive = true;
    EXPECT_FALSE(IsBetweenTurns(pieces, referee));
    referee.ChainActive = false;
    // HuffMode holds a colour, with 0 for none. Each condition is put back before the next is set,
    // so every refusal has a single cause.
    pieces.HuffMode = Black;
    EXPECT_FALSE(IsBetweenTurns(pieces, referee));
    pieces.HuffMode = 0;
    referee.GameOver = true;
    EXPECT_FALSE(IsBetweenTurns(pieces, referee));
}

} // namespace
} // namespace pelmo::engine
