#pragma once

// Small types shared by every layer. No Qt, no I/O.

#include <cstdint>

namespace pelmo {

// Colours: 1-based so that arrays indexed [colour][index] match the saved-game order.
inline constexpr int Black = 1;
inline constexpr int White = 2;

inline constexpr int OtherColor(int color) {
    return color == Black ? White : Black;
}

// A board cell: X is the column 0..7 from the left, Y the row 0..7 from the top.
struct Cell {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Pieces stand only on the dark cells, those whose column and row differ in parity; the
// top-left cell (0, 0) is light. The remainders are compared as they are (not the parity of
// X + Y), so that a cell off the board gets the answer the move rules have always given it.
inline constexpr bool IsDarkCell(int x, int y) {
    return x % 2 != y % 2;
}

// The controls of the main window the game code drives. Each keeps the name the window's
// layout gives it; call sites use the role alias beside it.
enum class Button {
    SpeedButton1,
    SpeedButton2,
    SpeedButton3,
    Draw = SpeedButton1,       // ends the game as a draw when only kings are left
    FinishMove = SpeedButton2, // ends the turn
    Huff = SpeedButton3,       // huff mode on/off
};
enum class Label {
    Label11,
    Label12,
    BlackToMove = Label11, // "Ide čierny"
    WhiteToMove = Label12, // "Ide biely"
};
enum class MenuItem {
    MenuItem11,
    MenuItem12,
    MenuItem13,
    MenuItem14,
    MenuItem15,
    MenuItem16,
    MenuItem21,
    MenuItem23,
    MenuItem24,
    Textures = MenuItem11,
    Animations = MenuItem12,
    Scheme1 = MenuItem13,
    Scheme2 = MenuItem14,
    Scheme3 = MenuItem15,
    Scheme4 = MenuItem16,
    MarkCapturable = MenuItem21,
    NoMoveDraw = MenuItem23,
    NoMoveWins = MenuItem24,
};

// The keys that end a turn, as the window passes them to TGame::FormKeyPress.
inline constexpr char kKeyEnter = 13;
inline constexpr char kKeySpace = 32;

} // namespace pelmo
