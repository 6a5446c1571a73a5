// The fast capture search against the literal reference on many random positions, and
// properties of the rules that must hold on any position.

#include "random_positions.h"
#include "support/positions.h"
#include "support/reference_capture.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

#ifndef PELMO_CAPTURE_POSITIONS
#define PELMO_CAPTURE_POSITIONS 200000
#endif

namespace pelmo::testing {
namespace {

constexpr int kPositions = PELMO_CAPTURE_POSITIONS;
// One position in this many is a crowd of opponents around kings. The literal search spends
// milliseconds on some of those, so they are kept to a share that runs in seconds.
constexpr int kDenseEvery = 40;

std::string Describe(const TFigurky& position, int color, int index) {
    return FormatPosition(position) + " | piece " + (color == White ? "W" : "B") +
           std::to_string(index);
}

TEST(CaptureDifferential, FastSearchEqualsReferenceForEveryAlivePiece) {
    RandomPositions random(20240611);
    std::array<std::array<int, 9>, 2> seen{}; // [man, king][result]: what the set covered
    int mismatches = 0;
    for (int n = 0; n < kPositions && mismatches < 5; ++n) {
        const TFigurky position =
            n % kDenseEvery == 0 ? random.DenseAroundKings() : random.Spread();
        ASSERT_TRUE(position.IsSound()) << FormatPosition(position);
        ForEachPiece([&](int color, int index) {
            if (!position.Alive[color][index]) {
                return;
            }
            const int expected = ReferenceLongestCapture(position, color, index);
            const int actual = position.LongestCapture(color, index);
            if (actual != expected) {
                ++mismatches;
                ADD_FAILURE() << Describe(position, color, index) << ": fast " << actual
                              << ", reference " << expected;
            }
            ++seen[position.King[color][index] ? 1 : 0][expected];
        });
    }
    // The comparison only means something if the positions reach the long chains.
    EXPECT_GT(seen[0][2], 0) << "no man with a two-piece chain";
    for (int value = 1; value <= 6; ++value) {
        EXPECT_GT(seen[1][value], 0) << "no king with a " << value << "-piece chain";
    }
}

TEST(CaptureProperties, ManNeverTakesMoreThanThree) {
    // Every jump of a man advances two rows; from row 7 (or 0) there are only three to make.
    RandomPositions random(7);
    for (int n = 0; n < kPositions / 10; ++n) {
        TFigurky position = random.Spread();
        ForEachPiece([&](int color, int index) { position.King[color][index] = false; });
        ForEachPiece([&](int color, int index) {
            EXPECT_LE(position.LongestCapture(color, index), 3) << Describe(position, color, index);
        });
    }
}

TEST(CaptureProperties, CapturedPieceGivesZero) {
    // A captured piece keeps its cell; from there it may well look able to capture.
    RandomPositions random(11);
    for (int n = 0; n < kPositions / 10; ++n) {
        const TFigurky position = n % 2 == 0 ? random.Spread() : random.DenseAroundKings();
        ForEachPiece([&](int color, int index) {
            if (!position.Alive[color][index]) {
                EXPECT_EQ(position.LongestCapture(color, index), 0)
                    << Describe(position, color, index);
            }
        });
    }
}

// HasMove probes only the neighbouring cells and the cells right behind them; that must be
// the same as asking CanMoveTo about every cell of the board.
TEST(MoveProperties, HasMoveExactlyWhenSomeCellCanBeReached) {
    RandomPositions random(13);
    for (int n = 0; n < kPositions / 20; ++n) {
        const TFigurky position = n % 2 == 0 ? random.Spread() : random.DenseAroundKings();
        ForEachPiece([&](int color, int index) {
            const bool hasMove = position.HasMove(color, index);
            if (!position.Alive[color][index]) {
                EXPECT_FALSE(hasMove) << Describe(position, color, index);
                return;
            }
            bool someTarget = false;
            for (int y = 0; y < 8 && !someTarget; ++y) {
                for (int x = 0; x < 8 && !someTarget; ++x) {
                    someTarget = position.CanMoveTo(color, index, x, y);
                }
            }
            EXPECT_EQ(hasMove, someTarget) << Describe(position, color, index);
        });
    }
}

} // namespace
} // namespace pelmo::testing
