#pragma once

// The keyboard's way onto the board: the arrows move the board's cursor (the first one shows
// it where it starts, each one after moves it a square, stopping at the board's edge), V
// clicks its square ("vybrať", since Enter and Space end the turn), and Escape goes back from
// a past position of the move list to the game. Enter and Space are the game's own keys.

#include <Qt>

namespace pelmo {

class GameController;

inline constexpr int kBoardCursorClickKey = Qt::Key_V;
// The huff and draw buttons have a key each.
inline constexpr int kHuffKey = Qt::Key_F; // "fúknuť"
inline constexpr int kDrawKey = Qt::Key_R; // "remíza"

// Plays the key when it is one of the board's, and says whether it was. A key held with Ctrl
// or Alt (`commandKey`) is a menu's shortcut, not the board's, unless it is Escape.
bool PlayBoardKey(GameController& controller, int key, bool commandKey);

// Enter and Space as the game's FormKeyPress takes them (kKeyEnter, kKeySpace); 0 for any
// other key.
char TurnKey(int key);

} // namespace pelmo
