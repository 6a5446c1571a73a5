// Looks for positions on which the literal capture search works hardest, by hill-climbing:
// start from a crowd of opponents around a king, change one thing at a time (move a piece,
// capture or bring back a piece, crown or uncrown one) and keep the change when the literal
// search needs more KingCaptureDepth calls for the whole position than before. A change that
// neither helps nor hurts is kept too, so that the climb can drift across a plateau.
//
//   find_hard_positions [positions] [seed] [call limit]
//
// Prints one line per position: the text form of ParsePosition, then the number of calls.
// The climb of a position ends after 2000 changes in a row that did not help, or once the
// count passes the call limit (default 400000), which keeps the found positions usable in
// tests and benchmarks.

#include "random_positions.h"
#include "support/positions.h"
#include "support/reference_capture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using pelmo::Black;
using pelmo::TFigurky;
using pelmo::White;

std::int64_t KingCalls(const TFigurky& position) {
    std::int64_t calls = 0;
    pelmo::ForEachPiece([&](int color, int index) {
        pelmo::testing::ReferenceLongestCapture(position, color, index, &calls);
    });
    return calls;
}

bool HasAliveKing(const TFigurky& position) {
    bool any = false;
    pelmo::ForEachPiece([&](int color, int index) {
        any = any || (position.Alive[color][index] && position.King[color][index]);
    });
    return any;
}

// One random change. Every piece, captured ones too, keeps a dark cell of its own.
TFigurky Mutate(const TFigurky& position, pelmo::testing::RandomPositions& random) {
    TFigurky next = position;
    const int color = random.Pick(Black, White);
    const int index = random.Pick(1, 8);
    switch (random.Pick(0, 3)) {
    case 0:
    case 1: { // move it to a free dark cell
        for (;;) {
            const int y = random.Pick(0, 7);
            const int x = 2 * random.Pick(0, 3) + (y % 2 == 0 ? 1 : 0);
            bool free = true;
            pelmo::ForEachPiece([&](int c, int i) {
                free = free && !(next.Pos[c][i] == pelmo::Cell{x, y});
            });
            if (free) {
                next.Pos[color][index] = {x, y};
                break;
            }
        }
        break;
    }
    case 2:
        next.Alive[color][index] = !next.Alive[color][index];
        break;
    default:
        next.King[color][index] = !next.King[color][index];
        break;
    }
    return next;
}

} // namespace

int main(int argc, char** argv) {
    const int positions = argc > 1 ? std::atoi(argv[1]) : 24;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
    const std::int64_t limit = argc > 3 ? std::atoll(argv[3]) : 400000;

    pelmo::testing::RandomPositions random(seed);
    for (int n = 0; n < positions; ++n) {
        TFigurky best = random.DenseAroundKings();
        std::int64_t bestCalls = KingCalls(best);
        for (int failures = 0; failures < 2000 && bestCalls < limit;) {
            const TFigurky next = Mutate(best, random);
            if (!HasAliveKing(next)) {
                continue;
            }
            const std::int64_t calls = KingCalls(next);
            failures = calls > bestCalls ? 0 : failures + 1;
            if (calls >= bestCalls) {
                best = next;
                bestCalls = calls;
            }
        }
        std::printf("%s  # %lld\n", pelmo::testing::FormatPosition(best).c_str(),
                    static_cast<long long>(bestCalls));
        std::fflush(stdout);
    }
    return 0;
}
