#pragma once

// A turn as the actions a player makes: the words the game record, the engine and the
// pelmo-engine program share, and the way to play them through the game's own handlers.

#include "types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmo {

class TGame;

// One action of a turn. X is the column 0..7 from the left, Y the row 0..7 from the top.
//   Huff:   the huff button, then a click on the opponent's piece to take away (At);
//   From:   a click selecting a piece of the side to move (At);
//   To:     a click moving the selected piece to At (its first move, or a further capture);
//   Finish: ending the turn (the finish button); At is unused and stays (0, 0).
enum class ActionKind { Huff, From, To, Finish };

struct Action {
    ActionKind Kind = ActionKind::Finish;
    Cell At{};
    friend bool operator==(const Action&, const Action&) = default;
};

using TurnActions = std::vector<Action>;

// "huff 3 4", "from 2 5", "to 4 3", "finish": lower case, single spaces, no line end.
std::string FormatAction(const Action& action);

// The inverse of FormatAction, strict: exactly one of the four words, then for all but
// "finish" exactly two single-digit numbers 0..7, each after one space, and nothing else
// (no blanks around, no line end). Anything else gives nothing.
std::optional<Action> ParseAction(std::string_view line);

// Plays one action through the handlers a person's input reaches: Huff presses the huff
// button (TGame::SpeedButton3Click, unless the huff mode is already on) and then clicks the
// piece (TGame::BoardClick); From and To click the cell; Finish presses the finish button
// (TGame::SpeedButton2Click). It first checks that the action would do what its word says
// at this moment, and when it would not (the game is over, the huff button is disabled or
// the piece is not removable, no piece of the side to move there, a move the selected piece
// may not make, a finish before any move ...), returns false and changes nothing: no
// handler is called. Returns true when the action was played.
bool PlayAction(TGame& game, const Action& action);

// Whether PlayAction would accept the action now, without playing it.
bool CanPlayAction(const TGame& game, const Action& action);

} // namespace pelmo
