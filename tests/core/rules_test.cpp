// The position queries and the move rules on small, readable positions.

#include "core/figurky.h"
#include "core/rozhodca.h"
#include "support/positions.h"

#include <gtest/gtest.h>

namespace pelmo {
namespace {

using testing::MakePosition;

// Exercises TFigurky on its own, with TRozhodca brought in only to hold the capture count.
// Positions are the starting layout or short lists given to MakePosition, which numbers each
// colour's pieces from 1 in list order, so tests can name a piece by colour and index. Playable
// cells are those where x + y is odd; White's men move towards row 0 and Black's towards row 7.
// The look-ups come first, then the verdicts of CanMoveTo, then what lies between two cells and
// gets captured, and last whether a piece or a side can move at all.
TEST(StartingPosition, PiecesStandOnTheirRowsInScanOrder) {
    const TFigurky pieces;
    const Cell black[] = {{0, 1}, {1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}, {6, 1}, {7, 0}};
    const Cell white[] = {{0, 7}, {1, 6}, {2, 7}, {3, 6}, {4, 7}, {5, 6}, {6, 7}, {7, 6}};
    // Piece indexes start at 1 while the expected arrays start at 0, so piece 3 is compared with
    // element 2: (2, 1) for Black and (2, 7) for White.
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces.Pos[Black][i], black[i - 1]);
        EXPECT_EQ(pieces.Pos[White][i], white[i - 1]);
        EXPECT_TRUE(pieces.Alive[Black][i] && pieces.Alive[White][i]);
        EXPECT_FALSE(pieces.King[Black][i] || pieces.King[White][i]);
    }
    EXPECT_FALSE(pieces.Selected);
    EXPECT_EQ(pieces.HuffMode, 0);
    // The second argument chooses what is counted: false counts men, true counts kings. Neither
    // call gives the total of both.
    EXPECT_EQ(pieces.CountPieces(Black, false), 8);
    EXPECT_EQ(pieces.CountPieces(White, true), 0);
    EXPECT_TRUE(pieces.IsSound());
}

TEST(StartingPosition, LookUpsByCell) {
    const TFigurky pieces;
    EXPECT_TRUE(pieces.IsOccupied(0, 1));
    EXPECT_EQ(pieces.ColorAt(0, 1), Black);
    EXPECT_EQ(pieces.IndexAt(Black, 0, 1), 1);
    EXPECT_EQ(pieces.ColorAt(7, 6), White);
    EXPECT_EQ(pieces.IndexAt(White, 7, 6), 8);
    EXPECT_FALSE(pieces.IsOccupied(0, 0));     // a light square
    EXPECT_EQ(pieces.IndexAt(White, 0, 1), 0); // the piece there is Black
    // Colours 0 and 3 name neither side, and 0 is also what ColorAt returns for an empty cell.
    // IndexAt has to answer 0 for them on every cell, so a caller may pass on ColorAt's result
    // without checking it first.
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            EXPECT_EQ(pieces.IndexAt(0, x, y), 0);
            EXPECT_EQ(pieces.IndexAt(3, x, y), 0);
        }
    }
}

TEST(PieceSet, RemovedPieceKeepsItsCellButReadsAsGone) {
    TFigurky pieces;
    pieces.RemovePiece(Black, 3);
    EXPECT_FALSE(pieces.IsOccupied(2, 1));
    EXPECT_EQ(pieces.ColorAt(2, 1), 0);
    EXPECT_EQ(pieces.IndexAt(Black, 2, 1), 0);
    EXPECT_EQ(pieces.CountPieces(Black, false), 7);
    // Removal clears the alive flag and leaves Pos as it was, so Pos means nothing until Alive has
    // been checked. The extra parentheses keep the comma inside the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(pieces.Pos[Black][3], (Cell{2, 1}));
}

TEST(PieceSet, OnBoardIsExactlyTheEightByEightSquare) {
    struct Row {
        int x, y;
        bool on;
    };
    // Each refused row is one step past a single edge, and the accepted rows are the four corners,
    // so an off-by-one in any of the four comparisons shows up.
    const Row rows[] = {{-1, 0, false}, {0, 8, false}, {8, 0, false}, {0, -1, false},
                        {0, 0, true},   {7, 7, true},  {7, 0, true},  {0, 7, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.x << "," << r.y);
        EXPECT_EQ(TFigurky::OnBoard(r.x, r.y), r.on);
    }
    // A cell off the board reads as empty, which lets callers look at a neighbour before checking
    // the edge.
    EXPECT_FALSE(TFigurky().IsOccupied(-1, 2));
}

TEST(PieceSet, PromotionRowIgnoresAliveAndKing) {
    TFigurky pieces =
        MakePosition({{Black, false, 2, 7}, {White, true, 3, 0}, {White, false, 1, 2}});
    // Only the flag is cleared here. The answer depends on colour and row alone, 7 for Black and 0
    // for White, so a caller that wants to crown a piece must check for itself that it is alive
    // and still a man.
    pieces.Alive[Black][1] = false;
    EXPECT_TRUE(pieces.OnPromotionRow(Black, 1));
    EXPECT_TRUE(pieces.OnPromotionRow(White, 1));
    EXPECT_FALSE(pieces.OnPromotionRow(White, 2));
}

TEST(PieceSet, KingsAreCountedOnlyWhileAlive) {
    TFigurky pieces = MakePosition({{White, true, 3, 4}, {White, false, 5, 6}});
    EXPECT_EQ(pieces.CountPieces(White, true), 1);
    EXPECT_EQ(pieces.CountPieces(White, false), 1);
    pieces.RemovePiece(White, 1);
    // The count must drop with the alive flag, whatever the king flag of the captured piece still
    // says.
    EXPECT_EQ(pieces.CountPieces(White, true), 0);
}

TEST(PieceSet, DeselectKeepsTheSelectedCell) {
    TFigurky pieces;
    pieces.Select(3, 4);
    pieces.Deselect();
    EXPECT_FALSE(pieces.Selected);
    // SelX and SelY outlive the selection, so they describe a selected cell only while Selected is
    // true.
    EXPECT_EQ(pieces.SelX, 3);
    EXPECT_EQ(pieces.SelY, 4);
}

TEST(PieceSet, SharedCellIsReportedByTheLastPieceScanned) {
    // Not a position the rules make, but the look-ups must agree with each other on it.
    TFigurky pieces =
        MakePosition({{Black, false, 3, 4}, {Black, false, 3, 4}, {White, false, 3, 4}});
    // The last match wins in both look-ups: White is scanned after Black, and Black's piece 2
    // after piece 1. If one look-up stopped at the first match instead, the colour and the index
    // could describe different pieces.
    EXPECT_EQ(pieces.ColorAt(3, 4), White);
    EXPECT_EQ(pieces.IndexAt(Black, 3, 4), 2);
    EXPECT_FALSE(pieces.IsSound());
}

// ---- CanMoveTo ----------------------------------------------------------------------------

struct MoveCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within its suite.
    const char* name;
    std::vector<testing::PieceAt> position; // the moving piece is listed first
    int x, y;
    bool legal;
};

class CanMoveToTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CanMoveToTest, Verdict) {
    const MoveCase& c = GetParam();
    const TFigurky pieces = MakePosition(c.position);
    const int color = c.position.front().color;
    // The index is 1 because the mover is listed first and numbering starts at 1 for each colour,
    // whatever pieces follow it.
    EXPECT_EQ(pieces.CanMoveTo(color, 1, c.x, c.y), c.legal);
}

constexpr bool M = false, K = true;

// A man steps one cell diagonally forward, or jumps two cells forward over an opponent. From (2,
// 5) to (4, 3) the cell jumped is (3, 4): a Black piece there makes the move legal, while a White
// piece or nothing makes it illegal. Three cells away is refused even with an opponent on the way.
INSTANTIATE_TEST_SUITE_P(
    Men, CanMoveToTest,
    ::testing::Values(
        MoveCase{"light_square", {{White, M, 2, 5}}, 2, 4, false},
        MoveCase{"occupied_target", {{White, M, 2, 5}, {Black, M, 3, 4}}, 3, 4, false},
        MoveCase{"own_cell", {{White, M, 2, 5}}, 2, 5, false},
        MoveCase{"off_diagonal", {{White, M, 2, 5}}, 3, 2, false},
        MoveCase{"white_step_left", {{White, M, 2, 5}}, 1, 4, true},
        MoveCase{"white_step_right", {{White, M, 2, 5}}, 3, 4, true},
        MoveCase{"white_step_back_left", {{White, M, 2, 5}}, 1, 6, false},
        MoveCase{"white_step_back_right", {{White, M, 2, 5}}, 3, 6, false},
        MoveCase{"white_jump_opponent", {{White, M, 2, 5}, {Black, M, 3, 4}}, 4, 3, true},
        MoveCase{"white_jump_own", {{White, M, 2, 5}, {White, M, 3, 4}}, 4, 3, false},
        MoveCase{"white_jump_empty", {{White, M, 2, 5}}, 4, 3, false},
        MoveCase{"white_jump_backward", {{White, M, 2, 5}, {Black, M, 3, 6}}, 4, 7, false},
        MoveCase{"white_three_away", {{White, M, 3, 6}, {Black, M, 4, 5}}, 6, 3, false},
        MoveCase{"black_step_0_3", {{Black, M, 1, 2}}, 0, 3, true},
        MoveCase{"black_step_2_3", {{Black, M, 1, 2}}, 2, 3, true},
        MoveCase{"black_back_0_1", {{Black, M, 1, 2}}, 0, 1, false},
        MoveCase{"black_back_2_1", {{Black, M, 1, 2}}, 2, 1, false},
        MoveCase{"black_jump", {{Black, M, 1, 2}, {White, M, 2, 3}}, 3, 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A king moves any distance in all four directions, over at most one opponent and never over its
// own piece. From (0, 7) with Black on (3, 4) and (5, 2), landing on (4, 3) passes one piece and
// is legal, but (6, 1) passes both and is not.
INSTANTIATE_TEST_SUITE_P(
    Kings, CanMoveToTest,
    ::testing::Values(
        MoveCase{"long_diagonal_end", {{White, K, 0, 7}}, 7, 0, true},
        MoveCase{"long_diagonal_middle", {{White, K, 0, 7}}, 4, 3, true},
        MoveCase{"before_opponent", {{White, K, 0, 7}, {Black, M, 3, 4}}, 2, 5, true},
        MoveCase{"capture_land_next", {{White, K, 0, 7}, {Black, M, 3, 4}}, 4, 3, true},
        MoveCase{"capture_land_far", {{White, K, 0, 7}, {Black, M, 3, 4}}, 7, 0, true},
        MoveCase{"two_opponents_first_gap",
                 {{White, K, 0, 7}, {Black, M, 3, 4}, {Black, M, 5, 2}},
                 4,
                 3,
                 true},
        MoveCase{"two_opponents_past_both",
                 {{White, K, 0, 7}, {Black, M, 3, 4}, {Black, M, 5, 2}},
                 6,
                 1,
                 false},
        MoveCase{"own_piece_between", {{White, K, 0, 7}, {White, M, 3, 4}}, 4, 3, false},
        MoveCase{"backward", {{Black, K, 5, 6}}, 2, 3, true},
        MoveCase{"light_square", {{Black, K, 5, 6}}, 5, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Between ------------------------------------------------------------------------------

TEST(Between, CountsOnlyTheCellsStrictlyBetween) {
    const TFigurky start;
    // Neighbouring cells have nothing between them, so the count is 0 even though a piece stands
    // on (2, 5).
    EXPECT_EQ(start.CountBetween(2, 5, 3, 4), 0);
    TFigurky diagonal = MakePosition({{Black, M, 1, 6},
                                      {Black, M, 2, 5},
                                      {White, M, 3, 4},
                                      {White, M, 6, 1},
                                      {Black, M, 0, 7},
                                      {White, M, 7, 0}});
    // The path has six inner cells, of which (1, 6), (2, 5), (3, 4) and (6, 1) are taken. Counting
    // the two ends as well would give 6.
    EXPECT_EQ(diagonal.CountBetween(0, 7, 7, 0), 4); // the ends themselves do not count
}

TEST(Between, SeveralPiecesReportTheOneNearestTheMover) {
    const TFigurky pieces = MakePosition({{Black, M, 2, 5}, {White, M, 4, 3}});
    EXPECT_EQ(pieces.ColorBetween(0, 7, 6, 1), Black);
    EXPECT_EQ(pieces.IndexBetween(0, 7, 6, 1), 1);
    // The order of the ends matters: the first cell is the mover's. From (0, 7) the scan meets
    // Black on (2, 5) first, and from (6, 1) it meets White on (4, 3).
    EXPECT_EQ(pieces.ColorBetween(6, 1, 0, 7), White);
    EXPECT_EQ(pieces.ColorBetween(0, 7, 1, 6), 0);
}

TEST(CaptureAlong, PlainMoveResetsTheCountAndCapturesAddUp) {
    TFigurky pieces = MakePosition({{White, K, 0, 7}, {Black, M, 2, 5}, {Black, M, 5, 6}});
    TRozhodca referee;
    // A count left over from earlier, so that the reset by the plain move can be seen.
    referee.CaptureCount = 3;
    pieces.CaptureAlong(White, 1, 1, 6, referee);
    EXPECT_EQ(referee.CaptureCount, 0);
    EXPECT_EQ(pieces.CountPieces(Black, false), 2);

    pieces.CaptureAlong(White, 1, 3, 4, referee); // over (2, 5)
    // CaptureAlong works from the piece's current cell and does not move it, so it has to run
    // before SetPosition, and SetPosition before the next capture. Without this line the second
    // path would not start at (3, 4) and would miss (5, 6).
    pieces.SetPosition(White, 1, 3, 4);
    EXPECT_FALSE(pieces.Alive[Black][1]);
    EXPECT_TRUE(pieces.Alive[Black][2]);
    pieces.CaptureAlong(White, 1, 6, 7, referee); // over (5, 6)
    EXPECT_EQ(referee.CaptureCount, 2);
    EXPECT_FALSE(pieces.Alive[Black][2]);
}

// ---- HasMove / SideHasMove ----------------------------------------------------------------

TEST(HasMove, ManOnItsFarRowHasNoForwardCell) {
    // Both men are left uncrowned on purpose: a man's forward cells are off the board here,
    // whereas a king could still go back.
    const TFigurky pieces = MakePosition({{White, M, 3, 0}, {Black, M, 4, 7}});
    EXPECT_FALSE(pieces.HasMove(White, 1));
    EXPECT_FALSE(pieces.HasMove(Black, 1));
}

TEST(HasMove, CapturedPieceHasNone) {
    // A lone king in the middle has open cells on every side, so only the alive check can make the
    // answer false.
    TFigurky pieces = MakePosition({{White, K, 3, 4}});
    pieces.RemovePiece(White, 1);
    EXPECT_FALSE(pieces.HasMove(White, 1));
}

TEST(HasMove, BlockedSideHasNoMoveWhateverItsCapturedPiecesDid) {
    // White men on the edge, each blocked by a Black piece with a guard behind it; the
    // captured White piece stands next to empty squares but counts for nothing.
    TFigurky pieces = MakePosition({{White, M, 0, 3},
                                    {White, M, 4, 5},
                                    {Black, M, 1, 2},
                                    {Black, M, 2, 1},
                                    {Black, M, 3, 4},
                                    {Black, M, 5, 4},
                                    {Black, M, 2, 3},
                                    {Black, M, 6, 3}});
    // Piece 3 is placed by hand and then captured. From (5, 6) a living man could step to the
    // empty (6, 5), so SideHasMove would wrongly return true if it did not skip captured pieces.
    pieces.Alive[White][3] = true;
    pieces.Pos[White][3] = {5, 6};
    pieces.RemovePiece(White, 3);
    EXPECT_FALSE(pieces.SideHasMove(White));
    // Black can move, for example from (2, 1) to (3, 2).
    EXPECT_TRUE(pieces.SideHasMove(Black));
}

TEST(HasMove, KingCapturesAtTheEdgeOnlyWithRoomBehind) {
    // All four neighbours are Black. Behind three of them lies the edge, and behind (2, 5) stands
    // the man on (3, 4), so there is no cell to land on.
    EXPECT_FALSE(MakePosition({{White, K, 1, 6},
                               {Black, M, 0, 7},
                               {Black, M, 0, 5},
                               {Black, M, 2, 7},
                               {Black, M, 2, 5},
                               {Black, M, 3, 4}})
                     .HasMove(White, 1));
    // The same position without the man on (3, 4): the king can now take (2, 5) and land there.
    EXPECT_TRUE(MakePosition({{White, K, 1, 6},
                              {Black, M, 0, 7},
                              {Black, M, 0, 5},
                              {Black, M, 2, 7},
                              {Black, M, 2, 5}})
                    .HasMove(White, 1));
}

} // namespace
} // namespace pelmo
