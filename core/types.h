#pragma once

// Small types shared by every layer. No Qt, no I/O.

#include <cstdint>

namespace pelmo {

// Colours: 1-based so that arrays indexed [colour][index] match the saved-game order.
inline constexpr int Black = 1;
inline constexpr int White = 2;

inline constexpr int OtherColor(int color) { return color == Black ? White : Black; }

// A board cell: X is the column 0..7 from the left, Y the row 0..7 from the top.
struct Cell {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// The controls of the main window the game code drives, named as the window names them.
enum class Button { SpeedButton1, SpeedButton2, SpeedButton3 };  // draw, finish move, huff
enum class Label { Label11, Label12 };                           // "Ide čierny", "Ide biely"
enum class MenuItem {
    MenuItem11,  // textures
    MenuItem12,  // animations
    MenuItem13,  // scheme 1
    MenuItem14,  // scheme 2
    MenuItem15,  // scheme 3
    MenuItem16,  // scheme 4
    MenuItem21,  // mark pieces that may be taken
    MenuItem23,  // no move: draw
    MenuItem24,  // no move: win/loss
};

}  // namespace pelmo
