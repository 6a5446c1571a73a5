/*
 * Turns an index back into a board, undoing IndexIn: BoardAt splits off each group's rank, Unrank
 * makes it cells, and PositionAt rejects what cannot stand between turns.
 */
#include "endgame_index.h"

#include <bit>

namespace pelmo::engine::endgame {

namespace {

Bitboard Unrank(std::uint64_t r, int k, const Squares& s) {
    Bitboard b = 0;
    int c = s.Count - 1;
    for (int i = k; i >= 1; --i) {
        // The largest c with Choose(c, i) <= r is the highest cell left: rank 4 of two cells gives
        // c = 3 (4 - 3 leaves 1), then c = 1.
        while (Choose(c, i) > r) {
            --c;
        }
        r -= Choose(c, i);
        b |= Bit(s.Square[c]);
        --c;
    }
    return b;
}

} // namespace

Position BoardAt(std::uint64_t index, const int counts[4]) {
    Position p;
    p.Side = (index & 1) != 0 ? White : Black;
    index >>= 1;
    std::array<Bitboard, 4> groups{};
    // IndexIn multiplies group 0 in first, so the last group is the lowest digit and comes off
    // first.
    for (int g = 3; g >= 0; --g) {
        const std::uint64_t n = Choose(kGroups[g].Count, counts[g]);
        groups[g] = Unrank(index % n, counts[g], kGroups[g]);
        index /= n;
    }
    p.Men[0] = groups[0];
    p.Kings[0] = groups[1];
    p.Men[1] = groups[2];
    p.Kings[1] = groups[3];
    return p;
}

std::optional<Position> PositionAt(std::uint64_t index, const int counts[4]) {
    Position p = BoardAt(index, counts);
    // Pieces sharing a cell merge into one bit, so the count falls short.
    if (std::popcount(p.Occupied()) != counts[0] + counts[1] + counts[2] + counts[3]) {
        return std::nullopt;
    }
    const Bitboard kings = p.Kings[0] | p.Kings[1];
    if (!HasMove(p.Own(), p.Opponent(), kings, p.Side) ||
        !HasMove(p.Opponent(), p.Own(), kings, OtherColor(p.Side))) {
        return std::nullopt;
    }
    BeginTurn(p);
    return p;
}

std::string MaterialName(const int counts[4]) {
    const auto side = [](int men, int kings) {
        std::string s;
        if (men > 0) {
            s += std::to_string(men) + "m";
        }
        if (kings > 0) {
            s += std::to_string(kings) + "k";
        }
        return s;
    };
    return side(counts[0], counts[1]) + "-" + side(counts[2], counts[3]);
}

} // namespace pelmo::engine::endgame
