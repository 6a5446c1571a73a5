// Complete turns on small positions that show the rules a turn must follow, and perft.

#include "engine/turns.h"
#include "support/positions.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pelmo::engine {
namespace {

Position Make(const char* pieces, int side, const char* huffCells = "") {
    TRozhodca referee;
    referee.Turn = side;
    Position p = FromGame(pelmo::testing::ParsePosition(pieces), referee, false);
    BeginTurn(p);
    const std::string cells = huffCells;
    for (size_t i = 0; i + 2 < cells.size() + 1; i += 4) {
        p.Huff |= Bit(SquareOf(cells[i] - '0', cells[i + 2] - '0'));
    }
    return p;
}

std::vector<std::string> Sequences(const Position& p, const Rules& rules = {}) {
    std::vector<Turn> turns;
    GenerateTurns(p, rules, turns);
    std::vector<std::string> out;
    for (const Turn& t : turns) {
        std::string s;
        for (const Action& a : ToActions(t)) {
            s += (s.empty() ? "" : ", ") + FormatAction(a);
        }
        if (t.End == Outcome::Draw) {
            s += " =draw";
        }
        if (t.End == Outcome::MoverWins) {
            s += " =win";
        }
        out.push_back(s);
    }
    return out;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

struct TurnCase {
    const char* name;
    const char* pieces;
    int side;
    const char* huff;
    bool noMoveIsDraw;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

const TurnCase kTurnCases[] = {
    {"huff_takes_the_last_piece",
     "W M 2 5; B M 3 2",
     White,
     "3 2",
     true,
     {"huff 3 2 =win", "from 2 5, to 1 4, finish"},
     {"huff 3 2, from 2 5, to 1 4, finish"}},
    {"huff_then_move",
     "W M 2 5; B M 3 2; B M 7 0",
     White,
     "3 2",
     true,
     {"huff 3 2, from 2 5, to 1 4, finish", "huff 3 2, from 2 5, to 3 4, finish"},
     {"huff 7 0, from 2 5, to 1 4, finish"}},
    // White's capture leaves Black's last man boxed in on (7, 6): the game ends mid-turn.
    {"game_ends_mid_chain_as_a_draw",
     "W M 2 5; W M 6 7; B M 3 4; B M 7 6",
     White,
     "",
     true,
     {"from 2 5, to 4 3 =draw"},
     {"from 2 5, to 4 3, finish"}},
    {"game_ends_mid_chain_as_a_win",
     "W M 2 5; W M 6 7; B M 3 4; B M 7 6",
     White,
     "",
     false,
     {"from 2 5, to 4 3 =win"},
     {"from 2 5, to 4 3, finish"}},
    // A plain step can end the game too: it leaves White's man with nowhere to go ...
    {"step_boxes_in_the_mover",
     "W M 2 3; B M 0 1; B M 2 1; B M 3 0",
     White,
     "",
     true,
     {"from 2 3, to 1 2 =draw", "from 2 3, to 3 2, finish"},
     {"from 2 3, to 1 2, finish"}},
    // ... or takes the cell Black's last man had to step to.
    {"step_boxes_in_the_opponent",
     "W M 7 6; W M 5 6; B M 7 4",
     White,
     "",
     false,
     {"from 7 6, to 6 5 =win", "from 5 6, to 4 5, finish"},
     {"from 7 6, to 6 5, finish"}},
    {"crowned_mid_chain_goes_on_as_king",
     "W M 3 2; B M 2 1; B M 4 3; B M 7 0",
     White,
     "",
     true,
     {"from 3 2, to 1 0, finish", "from 3 2, to 1 0, to 5 4, finish",
      "from 3 2, to 1 0, to 6 5, finish", "from 3 2, to 1 0, to 7 6, finish"},
     {}},
    {"capture_after_a_plain_step",
     "W M 4 5; B M 2 3; B M 7 0",
     White,
     "",
     true,
     {"from 4 5, to 3 4, finish", "from 4 5, to 3 4, to 1 2, finish"},
     {"from 4 5, to 3 4, to 2 3, finish"}},
    {"crowned_by_a_step_then_captures",
     "W M 2 1; B M 3 2; B M 7 0",
     White,
     "",
     true,
     {"from 2 1, to 1 0, to 4 3, finish", "from 2 1, to 1 0, to 7 6, finish"},
     {"from 2 1, to 3 0, to 4 3, finish"}},
    {"men_never_capture_backwards",
     "W M 2 3; B M 3 4; B M 7 0",
     White,
     "",
     true,
     {"from 2 3, to 1 2, finish"},
     {"from 2 3, to 4 5, finish"}},
    {"king_flies_and_lands_anywhere_behind",
     "W K 0 7; B M 3 4; B M 6 1",
     White,
     "",
     true,
     {"from 0 7, to 2 5, finish", "from 0 7, to 4 3, finish", "from 0 7, to 5 2, finish"},
     {"from 0 7, to 6 1, finish", "from 0 7, to 7 0, finish"}},
};

class TurnCaseTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnCaseTest, Generates) {
    const TurnCase& c = GetParam();
    const std::vector<std::string> turns =
        Sequences(Make(c.pieces, c.side, c.huff), Rules{.NoMoveIsDraw = c.noMoveIsDraw});
    for (const std::string& s : c.present) {
        EXPECT_TRUE(Has(turns, s)) << "missing: " << s;
    }
    for (const std::string& s : c.absent) {
        EXPECT_FALSE(Has(turns, s)) << "unexpected: " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnCaseTest, ::testing::ValuesIn(kTurnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Play, HuffOfferFollowsTheCapturersAndTheChainsTaken) {
    // White's man on (2, 5) could take two; White's man on (7, 6) one.
    const Position p = Make("W M 2 5; W M 7 6; B M 3 4; B M 5 2; B M 6 5; B M 1 0", White);
    ASSERT_EQ(p.ChainBest, 2);
    std::vector<Turn> turns;
    GenerateTurns(p, Rules{}, turns);
    const auto find = [&](const std::vector<Action>& actions) {
        for (const Turn& t : turns) {
            if (ToActions(t) == actions) {
                return Play(p, t);
            }
        }
        ADD_FAILURE() << "turn not generated";
        return p;
    };
    const Action from25{ActionKind::From, {2, 5}}, finish{ActionKind::Finish, {}};
    // Both captures: no offer.
    EXPECT_EQ(find({from25, {ActionKind::To, {4, 3}}, {ActionKind::To, {6, 1}}, finish}).Huff, 0u);
    // One of two: both capturers are offered, the moved one on its new cell.
    EXPECT_EQ(find({from25, {ActionKind::To, {4, 3}}, finish}).Huff,
              Bit(SquareOf(4, 3)) | Bit(SquareOf(7, 6)));
    // A plain step elsewhere.
    const Position stepped = find({from25, {ActionKind::To, {1, 4}}, finish});
    EXPECT_EQ(stepped.Huff, Bit(SquareOf(1, 4)) | Bit(SquareOf(7, 6)));
    EXPECT_EQ(stepped.Side, Black);
}

} // namespace
} // namespace pelmo::engine

namespace pelmo::engine {
namespace {

struct PerftCase {
    const char* name;
    const char* pieces; // "" for the starting position
    int side;
    std::vector<std::uint64_t> counts; // depths 1, 2, ...
};

const PerftCase kPerftCases[] = {
    {"start", "", White, {7, 49, 392, 3214, 29038}},
    // Kings on both sides among men: long flights and chains.
    {"crowded_kings",
     "W K 0 7; W K 2 5; W M 4 7; W M 6 7; W K 6 3; W M 1 6; B K 1 0; B K 3 2; B M 5 0; B K 7 4; "
     "B M 2 1; B M 4 1",
     White,
     {30, 1106, 41357, 1379533}},
    // White's best chain takes two: anything less offers Black the huff.
    {"huff_offers",
     "W M 2 5; W M 7 6; B M 3 4; B M 5 2; B M 6 5; B M 1 0",
     White,
     {4, 63, 245, 1559, 5528}},
};

class PerftTest : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PerftTest, CountsTurnSequences) {
    const PerftCase& c = GetParam();
    const Position p = *c.pieces == '\0' ? StartPosition() : Make(c.pieces, c.side);
    EXPECT_EQ(Perft(p, Rules{}, 0), 1u);
    for (size_t d = 1; d <= c.counts.size(); ++d) {
        EXPECT_EQ(Perft(p, Rules{}, static_cast<int>(d)), c.counts[d - 1]) << "depth " << d;
    }
}

INSTANTIATE_TEST_SUITE_P(Perft, PerftTest, ::testing::ValuesIn(kPerftCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Perft, ATurnEndingTheGameCountsOnlyAsTheLastTurn) {
    // White may take Black's last piece (the game ends) or step to (1, 4). After the step,
    // Black has two steps and the huff over White's man, which had a capture and did not
    // take it: the huff takes White's last piece.
    const Position p = Make("W M 2 5; B M 3 4", White);
    EXPECT_EQ(Perft(p, Rules{}, 1), 2u);
    EXPECT_EQ(Perft(p, Rules{}, 2), 3u);
}

} // namespace
} // namespace pelmo::engine

// Perft counts the last turn without building it (quiet steps and king slides by their number,
// capture chains by a counting walk); the plain way generates every turn and plays it.
#include "random_positions.h"

namespace pelmo::engine {
namespace {

std::uint64_t PlainPerft(const Position& p, const Rules& rules, int depth) {
    if (depth == 0) {
        return 1;
    }
    std::vector<Turn> turns;
    GenerateTurns(p, rules, turns);
    if (depth == 1) {
        return turns.size();
    }
    std::uint64_t total = 0;
    for (const Turn& t : turns) {
        if (t.End == Outcome::None) {
            total += PlainPerft(Play(p, t), rules, depth - 1);
        }
    }
    return total;
}

struct BulkCase {
    const char* name;
    const char* pieces; // "" for the starting position
    int side;
    const char* huff;
    int depth;
};

const BulkCase kBulkCases[] = {
    {"start", "", White, "", 6},
    {"crowded_kings",
     "W K 0 7; W K 2 5; W M 4 7; W M 6 7; W K 6 3; W M 1 6; B K 1 0; B K 3 2; B M 5 0; B K 7 4; "
     "B M 2 1; B M 4 1",
     White, "", 3},
    {"huff_offers", "W M 2 5; W M 7 6; B M 3 4; B M 5 2; B M 6 5; B M 1 0", White, "", 5},
    // A lone king against men: every slide ends the turn except where a capture follows.
    {"king_against_men", "W K 3 4; B M 1 2; B M 5 2; B M 2 5; B M 6 1; B M 0 1", White, "", 4},
    // A king's flight over several pieces in one diagonal line, its own men in the way.
    {"kings_in_lines", "W K 0 7; W M 4 3; W K 7 6; B M 2 5; B K 5 2; B M 6 3; B K 1 2", White, "",
     4},
    // A king's capture with several landings, some with a piece to take on a crossing line.
    {"king_landings_crossing_captures", "W K 0 7; W M 6 7; B M 2 5; B M 5 4; B M 2 3; B K 7 0",
     White, "", 4},
    // After its capture the king may fly back past its old cell to take what lay behind it.
    {"king_captures_back_past_its_cell", "W K 3 4; W M 0 5; B M 4 3; B M 1 6; B K 6 5", White, "",
     4},
    // Men crowning by a step and by a capture, then capturing on as kings.
    {"crowning", "W M 2 1; W M 5 2; W M 6 1; B M 3 2; B M 4 1; B M 1 4; B M 7 6", White, "", 4},
    {"huff_on_offer", "W M 2 5; W K 5 4; B M 3 4; B M 6 3; B M 1 0; B K 7 0", White, "3 4 6 3", 4},
    // Black's last pieces can be taken or boxed in: turns that end the game mid-chain.
    {"games_end_mid_chain", "W M 2 5; W M 6 7; W K 0 3; B M 3 4; B M 7 6; B M 1 2", White, "", 4},
};

class BulkPerftTest : public ::testing::TestWithParam<BulkCase> {};

TEST_P(BulkPerftTest, MatchesGeneratingEveryTurn) {
    const BulkCase& c = GetParam();
    const Position p = *c.pieces == '\0' ? StartPosition() : Make(c.pieces, c.side, c.huff);
    for (const bool noMoveIsDraw : {true, false}) {
        const Rules rules{.NoMoveIsDraw = noMoveIsDraw};
        for (int d = 1; d <= c.depth; ++d) {
            EXPECT_EQ(Perft(p, rules, d), PlainPerft(p, rules, d))
                << "depth " << d << " noMoveIsDraw " << noMoveIsDraw;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Perft, BulkPerftTest, ::testing::ValuesIn(kBulkCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CountTurns, MatchesTheGeneratedListOnRandomPositions) {
    std::mt19937 rng(11);
    for (const bool noMoveIsDraw : {true, false}) {
        const Rules rules{.NoMoveIsDraw = noMoveIsDraw};
        std::vector<Position> positions = testing::PlayedPositions(rng, rules, 1500);
        for (int i = 0; i < 3000; ++i) {
            positions.push_back(testing::ScatteredPosition(rng, rules));
        }
        std::vector<Turn> turns;
        for (const Position& p : positions) {
            ASSERT_TRUE(p.IsSound());
            GenerateTurns(p, rules, turns);
            ASSERT_EQ(CountTurns(p, rules), turns.size())
                << "men " << p.Men[0] << " " << p.Men[1] << " kings " << p.Kings[0] << " "
                << p.Kings[1] << " side " << p.Side << " huff " << p.Huff;
            if (!turns.empty() && turns[0].End == Outcome::None) {
                const Position next = Play(p, turns[0]);
                EXPECT_EQ(Perft(next, rules, 2), PlainPerft(next, rules, 2));
            }
        }
    }
}

} // namespace
} // namespace pelmo::engine

namespace pelmo::engine {
namespace {

// The search's buffer starts small here so that lists grow it: each list holds what
// GenerateTurns gives, and a list pushed above another leaves it as it was.
TEST(TurnStack, GrowsWithoutDisturbingTheListsBelow) {
    const Position crowded =
        Make("W K 0 7; W K 2 5; W M 4 7; W M 6 7; W K 6 3; W M 1 6; B K 1 0; B K 3 2; B M 5 0; "
             "B K 7 4; B M 2 1; B M 4 1",
             White);
    const Position start = StartPosition();
    std::vector<Turn> startTurns, crowdedTurns;
    GenerateTurns(start, Rules{}, startTurns);
    GenerateTurns(crowded, Rules{}, crowdedTurns);
    TurnStack stack(2);
    const TurnStack::Range below = stack.Push(start, Rules{});
    const TurnStack::Range above = stack.Push(crowded, Rules{});
    ASSERT_EQ(below.Size(), startTurns.size());
    ASSERT_EQ(above.Size(), crowdedTurns.size());
    EXPECT_EQ(above.Begin, below.End);
    for (std::uint32_t i = 0; i < below.Size(); ++i) {
        EXPECT_EQ(stack[below.Begin + i], startTurns[i]) << i;
    }
    for (std::uint32_t i = 0; i < above.Size(); ++i) {
        EXPECT_EQ(stack[above.Begin + i], crowdedTurns[i]) << i;
    }
    stack.Pop(above);
    EXPECT_EQ(stack.Push(crowded, Rules{}).Begin, below.End);
}

} // namespace
} // namespace pelmo::engine
