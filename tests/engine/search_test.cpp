// The search: it finds what a position forces, stays within the rules, repeats itself for a
// seed, stops when told, and judges both colours alike.

#include "engine/search.h"
#include "random_positions.h"
#include "support/positions.h"

#include <atomic>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>

namespace pelmo::engine {
namespace {

Position Make(const char* pieces, int side, Bitboard huff = 0) {
    TRozhodca referee;
    referee.Turn = side;
    Position p = FromGame(pelmo::testing::ParsePosition(pieces), referee, false);
    BeginTurn(p);
    p.Huff = huff;
    return p;
}

std::string Text(const Turn& turn) {
    std::string s;
    for (const Action& a : ToActions(turn)) {
        s += (s.empty() ? "" : ", ") + FormatAction(a);
    }
    return s;
}

constexpr SearchLimits kQuick{.MaxDepth = 6, .MaxNodes = 200'000, .TimeMs = 0, .Noise = 0};

struct Puzzle {
    const char* name;
    const char* pieces;
    int side;
    Bitboard huff;
    bool noMoveIsDraw;
    const char* best;
};

const Puzzle kPuzzles[] = {
    // The huff takes Black's last piece: the game is won at once.
    {"huff_wins", "W M 2 5; B K 3 0", White, Bit(SquareOf(3, 0)), true, "huff 3 0"},
    // Both captures of the chain, and with them the game.
    {"whole_chain_wins", "W M 2 5; B M 3 4; B M 5 2", White, 0, true, "from 2 5, to 4 3, to 6 1"},
    // Blocking Black's last man wins when a side without a move loses.
    {"block_wins", "W M 5 6; W M 7 6; B M 7 4", White, 0, false, "from 7 6, to 6 5"},
    // Crowned on (1, 0), the man flies on over (4, 3) and takes Black's last piece.
    {"crown_and_fly", "W M 3 2; B M 2 1; B M 4 3", White, 0, true, "from 3 2, to 1 0, to 5 4"},
};

class PuzzleTest : public ::testing::TestWithParam<Puzzle> {};

TEST_P(PuzzleTest, FindsTheForcedTurn) {
    const Puzzle& c = GetParam();
    Searcher searcher(16);
    const SearchResult r = searcher.Search(Make(c.pieces, c.side, c.huff),
                                           Rules{.NoMoveIsDraw = c.noMoveIsDraw}, kQuick);
    ASSERT_TRUE(r.HasTurn);
    EXPECT_EQ(Text(r.Best), c.best);
    EXPECT_GT(r.Score, kWinBound);
}

INSTANTIATE_TEST_SUITE_P(Search, PuzzleTest, ::testing::ValuesIn(kPuzzles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Search, StepsThenCapturesWhereNoRecaptureFollows) {
    // Either step of White's man on (4, 5) may go on to take a Black man; only the capture
    // landing on (7, 2) cannot be answered ((0, 1) would take back on (1, 2)).
    const Position p = Make("W M 4 5; W M 6 7; B M 2 3; B M 6 3; B M 0 1", White);
    Searcher searcher(16);
    EXPECT_EQ(Text(searcher.Search(p, Rules{}, kQuick).Best), "from 4 5, to 5 4, to 7 2, finish");
}

TEST(Search, TheChosenTurnIsAlwaysOneOfThePosition) {
    std::mt19937 rng(3);
    Searcher searcher(16);
    std::vector<Turn> turns;
    for (int n = 0; n < 60; ++n) {
        const Position p = testing::ScatteredPosition(rng, Rules{});
        const SearchLimits limits{
            .MaxDepth = 3, .MaxNodes = 20'000, .TimeMs = 0, .Noise = n % 2 == 0 ? 0 : 100};
        const SearchResult r = searcher.Search(p, Rules{}, limits, n);
        ASSERT_TRUE(r.HasTurn);
        GenerateTurns(p, Rules{}, turns);
        EXPECT_NE(std::find(turns.begin(), turns.end(), r.Best), turns.end());
    }
}

TEST(Search, SameSeedSameTurnAndNoiseVariesWithTheSeed) {
    const Position start = StartPosition();
    const SearchLimits noisy = LevelInfo(1).Limits;
    std::set<std::string> chosen;
    for (std::uint64_t seed = 0; seed < 12; ++seed) {
        Searcher a(16), b(16);
        const std::string first = Text(a.Search(start, Rules{}, noisy, seed).Best);
        EXPECT_EQ(Text(b.Search(start, Rules{}, noisy, seed).Best), first);
        chosen.insert(first);
    }
    EXPECT_GT(chosen.size(), 1u);

    Searcher a(16), b(16);
    const SearchResult x = a.Search(start, Rules{}, kQuick, 1);
    const SearchResult y = b.Search(start, Rules{}, kQuick, 2);
    EXPECT_EQ(x.Best, y.Best);
    EXPECT_EQ(x.Nodes, y.Nodes);
}

TEST(Search, StopsWhenToldAndStillAnswers) {
    const std::atomic<bool> stop{true};
    Searcher searcher(16);
    const SearchResult r =
        searcher.Search(StartPosition(), Rules{},
                        {.MaxDepth = 64, .MaxNodes = 0, .TimeMs = 0, .Noise = 0}, 0, &stop);
    ASSERT_TRUE(r.HasTurn);
    std::vector<Turn> turns;
    GenerateTurns(StartPosition(), Rules{}, turns);
    EXPECT_NE(std::find(turns.begin(), turns.end(), r.Best), turns.end());
    EXPECT_LT(r.Nodes, 1000u);
}

TEST(Search, ThePrincipalVariationIsAPlayableLineFromTheBestTurn) {
    std::mt19937 rng(7);
    Searcher searcher(16);
    std::vector<Turn> turns;
    for (int n = 0; n < 30; ++n) {
        Position p = testing::ScatteredPosition(rng, Rules{});
        const SearchResult r = searcher.Search(p, Rules{}, kQuick);
        ASSERT_FALSE(r.Pv.empty());
        EXPECT_EQ(r.Pv.front(), r.Best);
        for (const Turn& t : r.Pv) {
            GenerateTurns(p, Rules{}, turns);
            ASSERT_NE(std::find(turns.begin(), turns.end(), t), turns.end());
            if (t.End != Outcome::None) {
                break;
            }
            p = Play(p, t);
        }
    }
}

TEST(Search, WhatItLearntServesTheNextSearchUntilCleared) {
    const Position p = StartPosition();
    const SearchLimits deep{.MaxDepth = 8, .MaxNodes = 0, .TimeMs = 0, .Noise = 0};
    Searcher searcher(16);
    const SearchResult first = searcher.Search(p, Rules{}, deep);
    const SearchResult again = searcher.Search(p, Rules{}, deep);
    EXPECT_LT(again.Nodes, first.Nodes / 2);
    EXPECT_EQ(again.Best, first.Best);
    searcher.Clear();
    EXPECT_EQ(searcher.Search(p, Rules{}, deep).Nodes, first.Nodes);
}

TEST(Search, EndsWhenEveryLineIsSolved) {
    // White's king can only take Black's last man or step aside into a quick loss: the
    // whole tree ends within a few turns, so even an unlimited search returns at once.
    const Position p = Make("W K 0 7; B M 1 6", White);
    Searcher searcher(16);
    const SearchResult r =
        searcher.Search(p, Rules{}, {.MaxDepth = 64, .MaxNodes = 0, .TimeMs = 0, .Noise = 0});
    EXPECT_TRUE(r.Solved || r.Score > kWinBound);
    EXPECT_LT(r.Depth, 10);
}

TEST(Search, APartlySearchedIterationStillCounts) {
    // Within a budget that ends the search inside an iteration, the turn is that of the
    // last iteration or a better one found by it, never an unsearched one.
    const Position p =
        Make("W M 1 6; W M 3 6; W M 0 5; W M 4 5; W M 6 5; W M 7 6; W M 2 7; B M 1 0; B M 2 1; "
             "B M 4 1; B M 3 2; B M 5 2; B M 7 2; B M 6 1",
             White);
    for (std::uint64_t nodes : {3'000u, 7'000u, 20'000u}) {
        Searcher searcher(16);
        const SearchResult r = searcher.Search(
            p, Rules{}, {.MaxDepth = 64, .MaxNodes = nodes, .TimeMs = 0, .Noise = 0});
        ASSERT_FALSE(r.Pv.empty());
        EXPECT_EQ(r.Pv.front(), r.Best) << nodes;
        EXPECT_GT(r.Depth, 0) << nodes;
    }
}

TEST(Search, ReportsEachDepthWithoutChangingWhatItFinds) {
    // A level's own budget, watched and unwatched from the same empty table: every depth told
    // once, in order, its line starting with its best turn, and the same turn, score and
    // count of positions at the end.
    const Position p =
        Make("W M 1 6; W M 3 6; W M 0 5; W M 4 5; W M 6 5; W M 7 6; W M 2 7; B M 1 0; B M 2 1; "
             "B M 4 1; B M 3 2; B M 5 2; B M 7 2; B M 6 1",
             White);
    for (const int level : {3, 4, 5}) {
        const SearchLimits limits = LevelInfo(level).Limits;
        Searcher plain(16), watched(16);
        const SearchResult unwatched = plain.Search(p, Rules{}, limits, 9);
        std::vector<SearchResult> told;
        watched.SetIterationReport([&](const SearchResult& r) { told.push_back(r); });
        const SearchResult r = watched.Search(p, Rules{}, limits, 9);
        EXPECT_EQ(r.Best, unwatched.Best) << level;
        EXPECT_EQ(r.Score, unwatched.Score) << level;
        EXPECT_EQ(r.Nodes, unwatched.Nodes) << level;
        ASSERT_FALSE(told.empty()) << level;
        for (std::size_t i = 0; i < told.size(); ++i) {
            EXPECT_EQ(told[i].Depth, static_cast<int>(i) + 1) << level;
            ASSERT_FALSE(told[i].Pv.empty()) << level;
            EXPECT_EQ(told[i].Pv.front(), told[i].Best) << level;
            EXPECT_GT(told[i].Nodes, i == 0 ? 0u : told[i - 1].Nodes) << level;
        }
        EXPECT_EQ(told.back().Depth, r.Depth) << level;
    }
}

TEST(Search, ARootTheDatabaseAnswersIsToldOnce) {
    const Rules rules{};
    const std::optional<std::vector<std::uint8_t>> bytes = BuildEndgameDatabase(3, rules);
    ASSERT_TRUE(bytes.has_value());
    const std::optional<EndgameDatabase> database = EndgameDatabase::FromBytes(*bytes);
    ASSERT_TRUE(database.has_value());
    Searcher searcher(16);
    searcher.SetEndgameDatabase(&*database);
    int told = 0;
    searcher.SetIterationReport([&](const SearchResult& r) {
        ++told;
        EXPECT_TRUE(r.Solved);
        EXPECT_FALSE(r.Pv.empty());
    });
    const SearchResult r = searcher.Search(Make("W K 0 7; W M 2 5; B K 7 0", White), rules, kQuick);
    EXPECT_TRUE(r.Solved);
    EXPECT_EQ(told, 1);
}

// The same position with the colours swapped and the board turned half round.
Position Mirrored(const Position& p) {
    const auto turn = [](Bitboard b) {
        Bitboard r = 0;
        while (b != 0) {
            r |= Bit(63 - PopLowest(b));
        }
        return r;
    };
    Position m;
    m.Men[0] = turn(p.Men[1]);
    m.Men[1] = turn(p.Men[0]);
    m.Kings[0] = turn(p.Kings[1]);
    m.Kings[1] = turn(p.Kings[0]);
    m.Side = OtherColor(p.Side);
    m.Huff = turn(p.Huff);
    m.Capturers = turn(p.Capturers);
    m.ChainBest = p.ChainBest;
    return m;
}

TEST(Evaluate, JudgesBothColoursAlike) {
    std::mt19937 rng(5);
    for (int n = 0; n < 500; ++n) {
        const Position p = testing::ScatteredPosition(rng, Rules{});
        EXPECT_EQ(Searcher::Evaluate(p), Searcher::Evaluate(Mirrored(p)));
    }
}

TEST(Evaluate, AManNothingCanStopIsWorthNearlyAKing) {
    // White's man on (2, 2) is two rows from crowning. Black's man on (7, 0) is out of its
    // way; on (3, 0) it meets it. Nothing else differs but a step of Black's mobility.
    const Position free = Make("W M 2 2; B M 7 0", White);
    const Position met = Make("W M 2 2; B M 3 0", White);
    const int runaway = Searcher::Evaluate(free) - Searcher::Evaluate(met);
    EXPECT_GT(runaway, 100);
    // A king of Black's can catch it anywhere: Black's man where it was, and the same gap
    // shrinks to what the cells themselves are worth.
    const Position caught = Make("W M 2 2; B M 7 0; B K 7 6", White);
    const Position stillCaught = Make("W M 2 2; B M 3 0; B K 7 6", White);
    EXPECT_LT(Searcher::Evaluate(caught) - Searcher::Evaluate(stillCaught), runaway - 100);
}

TEST(Levels, FiveNamedLevelsGrowingStronger) {
    const char* names[] = {"Začiatočník", "Mierne pokročilý", "Pokročilý", "Majster", "Veľmajster"};
    for (int level = 1; level <= kLevelCount; ++level) {
        EXPECT_STREQ(LevelInfo(level).Name, names[level - 1]);
        if (level > 1) {
            EXPECT_LE(LevelInfo(level).Limits.Noise, LevelInfo(level - 1).Limits.Noise);
        }
        // Bounded by depth or nodes; the clock is only a safety net.
        const SearchLimits& limits = LevelInfo(level).Limits;
        EXPECT_TRUE(limits.MaxNodes > 0 || limits.MaxDepth < 64) << level;
        EXPECT_EQ(limits.TimeMs, kSafetyTimeMs);
    }
}

} // namespace
} // namespace pelmo::engine
