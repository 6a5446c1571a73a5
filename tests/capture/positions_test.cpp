// The test position helpers: the stored hard positions and many test tables are only as
// good as the parser that reads them, so a typo must fail loudly, never give a quietly
// different position.

#include "random_positions.h"
#include "support/positions.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelmo::testing {
namespace {

// Same alive pieces under the same indices, on the same cells, of the same kind.
bool SamePieces(const TFigurky& a, const TFigurky& b) {
    bool same = true;
    ForEachPiece([&](int color, int index) {
        same = same && a.Alive[color][index] == b.Alive[color][index] &&
               (!a.Alive[color][index] || (a.Pos[color][index] == b.Pos[color][index] &&
                                           a.King[color][index] == b.King[color][index]));
    });
    return same;
}

TEST(MakePosition, NumbersEachColourInListOrderAndLeavesTheRestCaptured) {
    const TFigurky position = MakePosition(
        {{Black, false, 1, 0}, {White, true, 2, 3}, {Black, true, 5, 4}, {White, false, 7, 6}});
    EXPECT_EQ(position.Pos[Black][1], (Cell{1, 0}));
    EXPECT_EQ(position.Pos[Black][2], (Cell{5, 4}));
    EXPECT_TRUE(position.King[Black][2]);
    EXPECT_EQ(position.Pos[White][1], (Cell{2, 3}));
    EXPECT_TRUE(position.King[White][1]);
    EXPECT_EQ(position.Pos[White][2], (Cell{7, 6}));
    EXPECT_FALSE(position.King[White][2]);
    EXPECT_EQ(position.CountPieces(Black, false) + position.CountPieces(Black, true), 2);
    EXPECT_EQ(position.CountPieces(White, false) + position.CountPieces(White, true), 2);
    // Nothing of the starting position is left behind.
    EXPECT_FALSE(position.IsOccupied(0, 1));
    EXPECT_FALSE(position.IsOccupied(0, 7));
}

TEST(MakePosition, RefusesANinthPieceAndAnUnknownColour) {
    EXPECT_THROW(MakePosition({{0, false, 1, 0}}), std::invalid_argument);
    EXPECT_THROW(MakePosition({{3, false, 1, 0}}), std::invalid_argument);
    std::vector<PieceAt> nine;
    for (int n = 0; n < 9; ++n) {
        nine.push_back({White, false, n % 8, n / 8});
    }
    EXPECT_THROW(MakePosition(nine), std::invalid_argument);
}

TEST(ParsePosition, ReadsTheSamePositionAsMakePosition) {
    EXPECT_TRUE(SamePieces(ParsePosition("B M 1 0; W K 2 3;B K 5 4 ;  W M 7 6;"),
                           MakePosition({{Black, false, 1, 0},
                                         {White, true, 2, 3},
                                         {Black, true, 5, 4},
                                         {White, false, 7, 6}})));
    EXPECT_TRUE(SamePieces(ParsePosition(""), MakePosition({})));
}

TEST(ParsePosition, RefusesMalformedPieces) {
    const char* const malformed[] = {
        "X M 1 0",          // colour
        "W Q 1 0",          // kind
        "w m 1 0",          // letters are upper case
        "W M 1",            // a coordinate missing
        "W M 1 0 2",        // one too many
        "W M a 0",          // not a number
        "W M 1 0, B M 2 1", // wrong separator
        "W M 0 1; W M 0 3; W M 0 5; W M 0 7; W M 1 0; W M 1 2; W M 1 4; W M 1 6; W M 2 1",
    };
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParsePosition(text), std::invalid_argument);
    }
}

TEST(FormatPosition, ParsesBackToTheSamePieces) {
    RandomPositions random(3);
    for (int n = 0; n < 200; ++n) {
        const TFigurky position = n % 2 == 0 ? random.Spread() : random.DenseAroundKings();
        const std::string text = FormatPosition(position);
        SCOPED_TRACE(text);
        // Captured pieces leave no gaps in the text, so the indices may differ; the cells,
        // colours and kinds may not.
        const TFigurky parsed = ParsePosition(text);
        EXPECT_EQ(FormatPosition(parsed), text);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int color = position.ColorAt(x, y);
                ASSERT_EQ(parsed.ColorAt(x, y), color);
                if (color != 0) {
                    ASSERT_EQ(parsed.King[color][parsed.IndexAt(color, x, y)],
                              position.King[color][position.IndexAt(color, x, y)]);
                }
            }
        }
    }
}

} // namespace
} // namespace pelmo::testing
