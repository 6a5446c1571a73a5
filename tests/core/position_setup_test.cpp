// The position editor's board: what a click puts on a cell, what a set-up position must be to
// start a game, and the game it starts.

#include "core/position_setup.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>

namespace pelmo {
namespace {

using Piece = SetupPiece;

// "W M 2 5; B K 7 0" on an empty board.
PositionSetup SetupOf(std::initializer_list<std::tuple<Piece, int, int>> pieces, int toMove) {
    PositionSetup setup = PositionSetup::Cleared();
    for (const auto& [piece, x, y] : pieces) {
        setup.Put(Cell{x, y}, piece);
    }
    setup.ToMove = toMove;
    return setup;
}

std::set<std::tuple<int, int, int, bool>> LivingPieces(const TFigurky& pieces) {
    std::set<std::tuple<int, int, int, bool>> living;
    ForEachPiece([&](int color, int index) {
        if (pieces.Alive[color][index]) {
            const Cell at = pieces.Pos[color][index];
            living.emplace(color, at.X, at.Y, pieces.King[color][index]);
        }
    });
    return living;
}

TEST(PositionSetup, AClickCyclesTheDarkCellsAndSkipsAManWhereItWouldBeAKing) {
    const struct {
        Cell cell;
        std::vector<Piece> cycle; // what each click leaves, from an empty cell
    } cases[] = {
        {{3, 4},
         {Piece::WhiteMan, Piece::WhiteKing, Piece::BlackMan, Piece::BlackKing, Piece::Empty}},
        // White's man is crowned on row 0, Black's on row 7.
        {{1, 0}, {Piece::WhiteKing, Piece::BlackMan, Piece::BlackKing, Piece::Empty}},
        {{0, 7}, {Piece::WhiteMan, Piece::WhiteKing, Piece::BlackKing, Piece::Empty}},
        // A light cell holds nothing, and a cell off the board is no cell.
        {{0, 0}, {Piece::Empty}},
        {{8, 3}, {Piece::Empty}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell.X) + " " + std::to_string(c.cell.Y));
        PositionSetup setup = PositionSetup::Cleared();
        for (const Piece expected : c.cycle) {
            setup.Cycle(c.cell);
            EXPECT_EQ(setup.At(c.cell), expected);
        }
    }
}

TEST(PositionSetup, EveryPositionAGameCannotStartFromIsRefusedWithItsReason) {
    // Rows 4 and 5 full of White's men, and one more on row 3.
    PositionSetup nine = SetupOf({{Piece::WhiteMan, 0, 3}, {Piece::BlackKing, 1, 0}}, White);
    for (int x = 0; x < 8; ++x) {
        nine.Put(Cell{x, 4}, Piece::WhiteMan); // only the dark cells take them
        nine.Put(Cell{x, 5}, Piece::WhiteMan);
    }
    const struct {
        const char* what;
        PositionSetup setup;
        std::string refusal;
    } cases[] = {
        {"nine white", nine, "Biely má viac ako osem figúrok."},
        {"a white man crowned", SetupOf({{Piece::WhiteMan, 1, 0}, {Piece::BlackMan, 2, 1}}, White),
         "Pešiak na súperovom zadnom rade by už bol dámou. Kliknutím naň ho zmeníte na dámu."},
        {"a black man crowned", SetupOf({{Piece::WhiteMan, 3, 4}, {Piece::BlackMan, 0, 7}}, Black),
         "Pešiak na súperovom zadnom rade by už bol dámou. Kliknutím naň ho zmeníte na dámu."},
        {"no white", SetupOf({{Piece::BlackMan, 2, 1}}, Black),
         "Biely nemá na šachovnici žiadnu figúrku."},
        {"no black", SetupOf({{Piece::WhiteKing, 2, 1}}, White),
         "Čierny nemá na šachovnici žiadnu figúrku."},
        {"white stuck", SetupOf({{Piece::WhiteMan, 0, 1}, {Piece::BlackMan, 1, 0}}, White),
         "Biely je na ťahu, ale nemá žiadny možný ťah: hra by sa už skončila."},
        {"black stuck", SetupOf({{Piece::BlackMan, 7, 6}, {Piece::WhiteMan, 6, 7}}, Black),
         "Čierny je na ťahu, ale nemá žiadny možný ťah: hra by sa už skončila."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char* refusal = SetupRefusal(c.setup);
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(std::string(refusal), c.refusal);
    }
    EXPECT_EQ(SetupRefusal(PositionSetup::StartPosition()), nullptr);
    // The stuck side's opponent may well move: only the side to move counts.
    EXPECT_EQ(SetupRefusal(SetupOf({{Piece::WhiteMan, 0, 1}, {Piece::BlackMan, 1, 0}}, Black)),
              nullptr);
}

TEST(PositionSetup, TheGameItStartsHoldsItsPiecesWithTheChainsCounted) {
    EXPECT_EQ(LivingPieces(SetupStart(PositionSetup::StartPosition()).Pieces),
              LivingPieces(GameSnapshot{}.Pieces));
    // White's man on 2 5 can take Black's man on 3 4 and then the one on 5 2.
    const PositionSetup setup = SetupOf({{Piece::WhiteMan, 2, 5},
                                         {Piece::BlackMan, 3, 4},
                                         {Piece::BlackMan, 5, 2},
                                         {Piece::BlackKing, 7, 0}},
                                        White);
    ASSERT_EQ(SetupRefusal(setup), nullptr);
    const GameSnapshot start = SetupStart(setup);
    EXPECT_EQ(start.Referee.Turn, White);
    EXPECT_FALSE(start.HuffButtonEnabled);
    EXPECT_TRUE(start.Pieces.IsSound());
    const int man = start.Pieces.IndexAt(White, 2, 5);
    ASSERT_NE(man, 0);
    EXPECT_EQ(start.Referee.MaxCaptures[White][man], 2);
    const int king = start.Pieces.IndexAt(Black, 7, 0);
    ASSERT_NE(king, 0);
    EXPECT_TRUE(start.Pieces.King[Black][king]);
    // Numbered in square order: 7 0 is square 4, before 5 2 and 3 4.
    EXPECT_EQ(king, 1);
    EXPECT_EQ(PositionSetup::Of(start), setup);
}

} // namespace
} // namespace pelmo
