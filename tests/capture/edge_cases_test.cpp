// The capture search on hand-picked positions, each with the number it must give. Every row
// runs against the product and against the literal reference, so a row with a wrong
// expectation shows up as a failure of both.

#include "support/hard_positions.h"
#include "support/positions.h"
#include "support/reference_capture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace pelmo::testing {
namespace {

struct EdgeCase {
    const char* name;
    const char* pieces; // the text form of ParsePosition
    int color;
    int index;
    bool captured; // take the piece off before asking
    int expected;
};

void PrintTo(const EdgeCase& edge, std::ostream* out) {
    *out << edge.name;
}

class CaptureEdgeCase : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(CaptureEdgeCase, ProductAndReferenceGiveTheExpectedCount) {
    const EdgeCase& edge = GetParam();
    TFigurky position = ParsePosition(edge.pieces);
    ASSERT_TRUE(position.IsSound());
    if (edge.captured) {
        position.RemovePiece(edge.color, edge.index);
    }
    EXPECT_EQ(position.LongestCapture(edge.color, edge.index), edge.expected) << "product";
    EXPECT_EQ(ReferenceLongestCapture(position, edge.color, edge.index), edge.expected)
        << "reference";
}

const EdgeCase kEdgeCases[] = {
    // Men.
    {"CapturedManGivesZero", "W M 2 5; B M 3 4", White, 1, true, 0},
    {"CapturedKingGivesZero", "W K 0 7; B M 2 5; B M 4 5", White, 1, true, 0},
    {"ManWithoutCapture", "W M 2 5; B M 5 2", White, 1, false, 0},
    {"WhiteManTakesOne", "W M 2 5; B M 3 4", White, 1, false, 1},
    {"WhiteManTakesTwoInARow", "W M 2 5; B M 3 4; B M 5 2", White, 1, false, 2},
    {"ManDoesNotTakeBackward", "W M 2 5; B M 3 4; B M 3 6", White, 1, false, 1},
    {"ManChainEndsOnFarRow", "W M 5 4; B M 4 3; B M 2 1", White, 1, false, 2},
    {"BlackManTakesDownward", "B M 1 2; W M 2 3", Black, 1, false, 1},
    {"ManNotPromotedMidChain", "W M 3 2; B M 4 1; B M 6 1", White, 1, false, 1},
    {"ManOnlyTakesAdjacentPiece", "W M 2 5; B M 4 3", White, 1, false, 0},
    {"ManDoesNotTakeOwnPiece", "W M 2 5; W M 3 4", White, 1, false, 0},
    {"ManLandingOccupied", "W M 2 5; B M 3 4; W M 4 3", White, 1, false, 0},
    {"ManLandingOffBoard", "W M 1 2; B M 0 1", White, 1, false, 0},
    {"ManTakesBestOfTwoBranches", "B M 3 0; W M 2 1; W M 4 1; W M 2 3; W M 2 5", Black, 1, false,
     3},
    // Kings.
    {"KingTakesAdjacentPiece", "W K 0 7; B M 1 6", White, 1, false, 1},
    {"KingTakesDistantPiece", "W K 0 7; B M 2 5", White, 1, false, 1},
    {"KingTurnsAfterTaking", "W K 0 7; B M 2 5; B M 4 5", White, 1, false, 2},
    // Only the fourth landing cell behind (1, 6), at (5, 2), sees the piece on (6, 3).
    {"KingLandsFarBehindThePiece", "W K 0 7; B M 1 6; B M 6 3", White, 1, false, 2},
    {"KingCannotTakeTwoInARow", "W K 0 7; B M 2 5; B M 3 4", White, 1, false, 0},
    {"KingDoesNotPassOwnPiece", "W K 0 7; W M 1 6; B M 2 5", White, 1, false, 0},
    {"KingLandingOffBoard", "W K 2 5; B M 0 7", White, 1, false, 0},
    {"KingAmongFourNeighbours", "W K 3 4; B M 2 3; B M 4 3; B M 2 5; B M 4 5", White, 1, false, 1},
    // Going back and forth over one piece uses up jumps but takes it once.
    {"BackAndForthCountsOnce", "W K 1 6; B M 6 1", White, 1, false, 1},
    // The king's starting cell stays occupied: no landing on it or behind it, which here
    // keeps the king from reaching (5, 2).
    {"StartCellStaysOccupied", "W K 4 3; B M 2 1; B M 5 2", White, 1, false, 1},
    // A jumped piece stays on its cell and has to be jumped again to get back.
    {"JumpedPieceIsJumpedAgain", "W K 7 4; B M 3 6; B M 4 1", White, 1, false, 2},
    // Two branches take different pieces; the marks of one never reach the other.
    {"SiblingBranchesKeepOwnMarks", "W K 2 3; B M 1 2; B M 3 4", White, 1, false, 1},
    // Landing cells end at the first occupied cell; none are tried beyond it.
    {"LandingsStopAtFirstPiece", "W K 3 6; B M 1 6; B M 5 4", White, 1, false, 1},
    // Four pieces are in reach, but the chain that takes them all needs more than eight
    // jumps.
    {"JumpLimitOfEight", "W K 5 2; B M 4 5; B M 0 5; B M 2 1; B M 3 4; B M 4 1", White, 1, false,
     3},
    {"BlackKing", "B K 7 0; W M 5 2; W M 3 2", Black, 1, false, 2},
    {"EightPieceChain", kEightPieceChain, White, 1, false, 8},
};

INSTANTIATE_TEST_SUITE_P(Table, CaptureEdgeCase, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The position that made the literal search slow: the reference needs tens of thousands of
// calls for it, which is what the fast search is for. If the reference's count drops far
// below, the reference no longer does what the rules say.
TEST(CaptureReference, EightPieceChainIsExpensiveForTheLiteralSearch) {
    const TFigurky position = ParsePosition(kEightPieceChain);
    std::int64_t calls = 0;
    EXPECT_EQ(ReferenceLongestCapture(position, White, 1, &calls), 8);
    EXPECT_GT(calls, 40000);
    EXPECT_LT(calls, 60000);
}

} // namespace
} // namespace pelmo::testing
