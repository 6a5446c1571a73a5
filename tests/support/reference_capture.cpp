#include "reference_capture.h"

#include <algorithm>
#include <array>

namespace pelmo::testing {

namespace {

using Marks = std::array<bool, 9>; // [index 1..8] of the other colour

struct Reference {
    const TFigurky& pieces;
    int color;
    std::int64_t* kingCalls;

    // A piece of the other colour k + 1 cells away along (dx, dy), nothing between, and
    // the cell right behind it empty and on the board.
    bool CaptureTest(int x, int y, int dx, int dy, int k) const {
        const int ax = x + (k + 1) * dx, ay = y + (k + 1) * dy;
        const int bx = x + (k + 2) * dx, by = y + (k + 2) * dy;
        return pieces.IsOccupied(ax, ay) && TFigurky::OnBoard(ax, ay) &&
               pieces.CountBetween(x, y, ax, ay) == 0 && pieces.ColorAt(ax, ay) != color &&
               !pieces.IsOccupied(bx, by) && TFigurky::OnBoard(bx, by);
    }

    int ManCaptureDepth(int x, int y, int depth) const {
        if (depth == 0) {
            return 0;
        }
        const int dy = color == Black ? 1 : -1;
        int best = 0;
        for (int dx : {-1, 1}) {
            if (CaptureTest(x, y, dx, dy, 0)) {
                best = std::max(best, 1 + ManCaptureDepth(x + 2 * dx, y + 2 * dy, depth - 1));
            }
        }
        return best;
    }

    static int CountMarked(const Marks& marks) {
        return static_cast<int>(std::count(marks.begin() + 1, marks.end(), true));
    }

    int KingCaptureDepth(int x, int y, int depth, const Marks& captured) const {
        if (kingCalls) {
            ++*kingCalls;
        }
        if (depth == 0) {
            return CountMarked(captured);
        }
        static constexpr int directions[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
        bool anyCapture = false;
        int best = 0;
        for (int k = 0; k <= 5; ++k) {
            for (const auto& d : directions) {
                if (!CaptureTest(x, y, d[0], d[1], k)) {
                    continue;
                }
                anyCapture = true;
                Marks copy = captured;
                copy[pieces.IndexAt(OtherColor(color), x + (k + 1) * d[0], y + (k + 1) * d[1])] =
                    true;
                for (int j = 0; j <= 5; ++j) {
                    const int lx = x + (k + 2 + j) * d[0], ly = y + (k + 2 + j) * d[1];
                    if (!TFigurky::OnBoard(lx, ly) || pieces.IsOccupied(lx, ly)) {
                        break;
                    }
                    best = std::max(best, KingCaptureDepth(lx, ly, depth - 1, copy));
                }
            }
        }
        return anyCapture ? best : CountMarked(captured);
    }
};

} // namespace

int ReferenceLongestCapture(const TFigurky& pieces, int color, int index, std::int64_t* kingCalls) {
    if (!pieces.Alive[color][index]) {
        return 0;
    }
    const Reference search{pieces, color, kingCalls};
    const Cell at = pieces.Pos[color][index];
    return pieces.King[color][index] ? search.KingCaptureDepth(at.X, at.Y, 8, Marks{})
                                     : search.ManCaptureDepth(at.X, at.Y, 8);
}

} // namespace pelmo::testing
