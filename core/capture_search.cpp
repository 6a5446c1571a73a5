#include <algorithm>
#include <array>

#include "figurky.h"

// Placeholder: the plain exhaustive search. To be replaced by the fast exact search.
namespace pelmo {

namespace {

struct Search {
    const TFigurky& pieces;
    int color;

    bool CanCapture(int x, int y, int dx, int dy, int k) const {
        const int ax = x + (k + 1) * dx, ay = y + (k + 1) * dy;
        const int bx = x + (k + 2) * dx, by = y + (k + 2) * dy;
        return pieces.IsOccupied(ax, ay) && TFigurky::OnBoard(ax, ay) &&
               pieces.CountBetween(x, y, ax, ay) == 0 && pieces.ColorAt(ax, ay) != color &&
               !pieces.IsOccupied(bx, by) && TFigurky::OnBoard(bx, by);
    }

    int Man(int x, int y, int depth) const {
        if (depth == 0) return 0;
        const int dy = color == Black ? 1 : -1;
        int best = 0;
        for (int dx : {-1, 1}) {
            if (CanCapture(x, y, dx, dy, 0)) best = std::max(best, 1 + Man(x + 2 * dx, y + 2 * dy, depth - 1));
        }
        return best;
    }

    int King(int x, int y, int depth, std::array<bool, 9> marks) const {
        const int marked = static_cast<int>(std::count(marks.begin() + 1, marks.end(), true));
        if (depth == 0) return marked;
        static constexpr int dirs[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
        int best = marked;
        for (int k = 0; k <= 5; ++k) {
            for (const auto& d : dirs) {
                if (!CanCapture(x, y, d[0], d[1], k)) continue;
                auto copy = marks;
                copy[pieces.IndexAt(OtherColor(color), x + (k + 1) * d[0], y + (k + 1) * d[1])] = true;
                for (int j = 0; j <= 5; ++j) {
                    const int lx = x + (k + 2 + j) * d[0], ly = y + (k + 2 + j) * d[1];
                    if (!TFigurky::OnBoard(lx, ly) || pieces.IsOccupied(lx, ly)) break;
                    best = std::max(best, King(lx, ly, depth - 1, copy));
                }
            }
        }
        return best;
    }
};

}  // namespace

int TFigurky::LongestCapture(int Color, int Index) const {
    if (!Alive[Color][Index]) return 0;
    const Search search{*this, Color};
    const Cell at = Pos[Color][Index];
    return King[Color][Index] ? search.King(at.X, at.Y, 8, {}) : search.Man(at.X, at.Y, 8);
}

}  // namespace pelmo
