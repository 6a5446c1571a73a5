// The computer's answer to a draw offered: taken in an even game and in one it is losing,
// declined in one it is winning, whichever side is to move when the offer comes.

#include "engine/draw_offer.h"
#include "make_position.h"

#include <gtest/gtest.h>

namespace pelmo::engine {
namespace {

using testing::MakePosition;

struct DrawOfferCase {
    const char* Name;
    Position At;
    int Computer;
    bool Accepts;
};

TEST(DrawOfferTest, TheComputerTakesADrawUnlessItIsWinning) {
    const Position start = StartPosition();
    const char* const kingsForWhite = "W K 1 4; W K 3 6; W K 5 2; B M 6 1";
    const DrawOfferCase cases[] = {
        {"the start, even, Black offered it", start, Black, true},
        {"the start, even, White offered it", start, White, true},
        {"three kings against a man, for White, offered by Black",
         MakePosition(kingsForWhite, Black), White, false},
        {"three kings against a man, for White, White to move", MakePosition(kingsForWhite, White),
         White, false},
        {"a man against three kings, Black to move", MakePosition(kingsForWhite, Black), Black,
         true},
        {"a man against three kings, White to move", MakePosition(kingsForWhite, White), Black,
         true},
    };
    for (const DrawOfferCase& c : cases) {
        EXPECT_EQ(AcceptsDraw(c.At, Rules{}, c.Computer), c.Accepts) << c.Name;
    }
}

} // namespace
} // namespace pelmo::engine
