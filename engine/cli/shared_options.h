#pragma once

// The arguments and options more than one command takes, declared once.

#include "engine/position.h"
#include "options.h"

#include <optional>
#include <string>

namespace pelmo::engine::cli {

// FILE: the game to read (see game_file.h).
Option GameFileArgument(std::string& fileName);
// --movetime MS: a time of its own for every search, capped at the longest a search is given.
Option MoveTimeOption(std::optional<int>& moveTime, std::string_view help);
// --no-move-loses: a side left without a move loses instead of drawing.
Option NoMoveLosesOption(Rules& rules);

} // namespace pelmo::engine::cli
