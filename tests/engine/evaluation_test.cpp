// The evaluation's terms: the search adds up exactly the terms the fitting tool fits, and
// only quiet positions are left to them.

#include "engine/eval_weights.h"
#include "engine/evaluation.h"
#include "engine/search.h"
#include "make_position.h"
#include "random_positions.h"
#include "support/positions.h"

#include <gtest/gtest.h>
#include <random>

namespace pelmo::engine {
namespace {

using testing::MakePosition;

TEST(Evaluation, SearchWeighsTheTermsTheToolFits) {
    std::mt19937 rng(21);
    int quiet = 0;
    for (int n = 0; n < 3000; ++n) {
        Position p = testing::ScatteredPosition(rng, Rules{});
        p.Huff = 0;
        BeginTurn(p);
        if (!IsQuiet(p)) {
            continue;
        }
        ++quiet;
        double weighted = 0;
        for (const TermValue& t : ListTerms(p)) {
            weighted += kEvalWeights[t.Term] * t.Value;
        }
        // The trade term's fraction is rounded towards zero in the search.
        ASSERT_NEAR(Searcher::Evaluate(p), weighted, 1.0) << n;
    }
    EXPECT_GT(quiet, 300);
}

TEST(Evaluation, TermsOfASmallPosition) {
    // White to move: a man on (2, 5), two rows forward, and a king on (7, 0); Black a man on
    // its home row. White's cells are read with the board turned round.
    const Position p = MakePosition("W M 2 5; W K 7 0; B M 1 0", White);
    const std::vector<TermValue> terms = ListTerms(p);
    const auto value = [&](int t) {
        for (const TermValue& v : terms) {
            if (v.Term == t) {
                return v.Value;
            }
        }
        return 0.0;
    };
    EXPECT_EQ(value(term::kManOn + 63 - SquareOf(2, 5)), 1);
    EXPECT_EQ(value(term::kKingOn + 63 - SquareOf(7, 0)), 1);
    EXPECT_EQ(value(term::kManOn + SquareOf(1, 0)), -1);
    EXPECT_EQ(value(term::kTempo), 1);
    EXPECT_EQ(value(term::kSoleKings), 1);
    // Black's man is on its home row and White has men to crown there; White's man is not.
    EXPECT_EQ(value(term::kHomeRow), -1);
    // Material 500 against 100.
    EXPECT_DOUBLE_EQ(value(term::kTrade), 400.0 / 600.0);
}

TEST(Evaluation, QuietMeansNoHuffAndNoCaptureForEitherSide) {
    struct Case {
        const char* name;
        const char* pieces;
        int side;
        bool huff;
        bool quiet;
    };
    const Case cases[] = {
        {"nothing to take", "W M 2 5; B M 5 2", White, false, true},
        {"the side to move can capture", "W M 2 5; B M 3 4", White, false, false},
        {"the opponent threatens a capture", "W M 4 5; B M 3 4; B M 2 3", White, false, false},
        {"a king far off flies to a capture", "W K 7 0; B M 3 4", White, false, false},
        {"a piece in the king's way", "W K 7 0; W M 5 2; B M 3 4", White, false, true},
        {"a man never captures backwards", "W M 3 4; B M 2 5", White, false, true},
        {"a huff on offer", "W M 2 5; B M 5 2", White, true, false},
    };
    for (const Case& c : cases) {
        Position p = MakePosition(c.pieces, c.side);
        if (c.huff) {
            p.Huff = p.Opponent();
        }
        EXPECT_EQ(IsQuiet(p), c.quiet) << c.name;
    }
}

} // namespace
} // namespace pelmo::engine
