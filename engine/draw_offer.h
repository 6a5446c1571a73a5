#pragma once

// The computer's answer to a draw offered: a short search of the position, taken when it finds
// the game even or lost for the computer. Quick enough (a few milliseconds) to be asked on the
// window's thread while the person waits for the answer.

#include "position.h"

#include <cstdint>

namespace pelmo::engine {

// The search's budget for the answer, and how far ahead the computer must see itself (in
// hundredths of a man, as the evaluation shows them) to decline: within a quarter of a man
// the game counts as even.
inline constexpr std::uint64_t kDrawOfferNodes = 20'000;
inline constexpr int kDrawOfferMargin = 25;

// Whether `color` takes a draw in `position` (between turns, either side to move).
bool AcceptsDraw(const Position& position, const Rules& rules, int color);

} // namespace pelmo::engine
