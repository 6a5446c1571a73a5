#pragma once

// Building a position for a test from a short list of pieces.

#include "core/figurky.h"

#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pelmo::testing {

// One piece of a test position: colour pelmo::Black or pelmo::White, a man or a king, its cell.
struct PieceAt {
    int color;
    bool king;
    int x;
    int y;
};

// A position holding exactly the listed pieces. Indices are handed out 1, 2, ... per colour
// in list order; every other piece is not alive and sits at (0, 0), out of the way of the
// rules, which only look at alive pieces. No selection, no glide, huff mode off.
// Throws std::invalid_argument on a colour other than Black/White or a ninth piece of a colour,
// so that a mistyped test fails loudly instead of writing outside the arrays.
inline TFigurky MakePosition(const std::vector<PieceAt>& pieces) {
    TFigurky position;
    ForEachPiece([&](int color, int index) {
        position.Pos[color][index] = {0, 0};
        position.King[color][index] = false;
        position.Alive[color][index] = false;
    });
    int next[3] = {0, 1, 1};
    for (const PieceAt& piece : pieces) {
        if (piece.color != Black && piece.color != White) {
            throw std::invalid_argument("MakePosition: colour must be Black or White");
        }
        const int index = next[piece.color]++;
        if (index > 8) {
            throw std::invalid_argument("MakePosition: more than eight pieces of one colour");
        }
        position.Pos[piece.color][index] = {piece.x, piece.y};
        position.King[piece.color][index] = piece.king;
        position.Alive[piece.color][index] = true;
    }
    return position;
}

inline TFigurky MakePosition(std::initializer_list<PieceAt> pieces) {
    return MakePosition(std::vector<PieceAt>(pieces));
}

// The same list as text, one piece per item separated by ';': colour "B" or "W", "M" for a man
// or "K" for a king, then the column and the row, e.g. "W K 0 3; B M 1 6; B M 2 3".
// Throws std::invalid_argument on anything else.
inline TFigurky ParsePosition(std::string_view text) {
    TFigurky position = MakePosition({});
    int next[3] = {0, 1, 1};
    std::istringstream items{std::string(text)};
    std::string item;
    while (std::getline(items, item, ';')) {
        if (item.find_first_not_of(" \t\n") == std::string::npos) {
            continue; // a trailing ';' or an empty text
        }
        std::istringstream fields(item);
        std::string color, kind, rest;
        int x = 0, y = 0;
        if (!(fields >> color >> kind >> x >> y) || (fields >> rest) ||
            (color != "B" && color != "W") || (kind != "M" && kind != "K")) {
            throw std::invalid_argument("ParsePosition: bad piece \"" + item + "\"");
        }
        const int c = color == "B" ? Black : White;
        const int index = next[c]++;
        if (index > 8) {
            throw std::invalid_argument("ParsePosition: more than eight pieces of one colour");
        }
        position.Pos[c][index] = {x, y};
        position.King[c][index] = kind == "K";
        position.Alive[c][index] = true;
    }
    return position;
}

// The alive pieces of a position in the text form above, White first (the side that starts),
// each colour in index order. Parsing it back gives the same pieces on the same cells,
// renumbered 1, 2, ... per colour where captured pieces left gaps.
inline std::string FormatPosition(const TFigurky& position) {
    std::string text;
    for (int c : {White, Black}) {
        for (int i = 1; i <= 8; ++i) {
            if (!position.Alive[c][i]) {
                continue;
            }
            if (!text.empty()) {
                text += "; ";
            }
            text += c == White ? "W " : "B ";
            text += position.King[c][i] ? "K " : "M ";
            text +=
                std::to_string(position.Pos[c][i].X) + " " + std::to_string(position.Pos[c][i].Y);
        }
    }
    return text;
}

} // namespace pelmo::testing
