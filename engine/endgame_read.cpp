// Lookups in the endgame database: a stored value, or for a huff on offer the best of the
// positions the huff leads to.

#include "endgame.h"
#include "endgame_index.h"

#include <algorithm>
#include <bit>

namespace pelmo::engine {

using namespace endgame;

const EndgameDatabase::Material* EndgameDatabase::MaterialOf(const Position& p) const {
    const int counts[4] = {std::popcount(p.Men[0]), std::popcount(p.Kings[0]),
                           std::popcount(p.Men[1]), std::popcount(p.Kings[1])};
    if (counts[0] + counts[1] + counts[2] + counts[3] > maxPieces_) {
        return nullptr;
    }
    const int index = byCounts_[CountsKey(counts)];
    return index < 0 ? nullptr : &materials_[index];
}

std::uint8_t EndgameDatabase::Stored(const Position& p) const {
    const Material& m = *MaterialOf(p);
    const std::uint64_t bit = IndexIn(p, m.Counts) * m.Bits;
    const std::uint8_t* at = m.Values + bit / 8;
    const unsigned word = at[0] | (unsigned{at[1]} << 8);
    return m.Dictionary[(word >> (bit % 8)) & ((1u << m.Bits) - 1)];
}

namespace {

std::size_t KnownSlot(const Position& p, std::size_t slots) {
    std::uint64_t h = p.Men[0] * 0x9E3779B97F4A7C15ull;
    for (const std::uint64_t v :
         {p.Men[1], p.Kings[0], p.Kings[1], p.Capturers, std::uint64_t(p.ChainBest * 2 + p.Side)}) {
        h = (h ^ v) * 0xC2B2AE3D27D4EB4Full;
    }
    return static_cast<std::size_t>(h >> 40) & (slots - 1);
}

} // namespace

// Taking a piece away and playing on is mostly just the position without that piece: its
// value is stored, unless the piece taken changes what the side to move could capture (its
// huff bookkeeping was fixed before the huff). Only then are the turns from the position
// without the piece worked out, with the bookkeeping of before.
std::int16_t EndgameDatabase::TakenScore(const Position& r, TurnLists& lists) const {
    const Bitboard kings = r.Kings[0] | r.Kings[1];
    const Outcome end = Judge(r.Own(), r.Opponent(), kings, r.Side, rules_);
    if (end != Outcome::None) {
        return end == Outcome::MoverWins ? static_cast<std::int16_t>(kWin - 1) : std::int16_t{0};
    }
    Position fresh = r;
    BeginTurn(fresh);
    if (MaterialOf(r) != nullptr && fresh.Capturers == r.Capturers &&
        fresh.ChainBest == r.ChainBest) {
        return FromByte(Stored(r));
    }
    std::vector<Turn>& turns =
        lists.ByPieces[static_cast<std::size_t>(std::popcount(r.Occupied())) + 1];
    GenerateTurns(r, rules_, turns);
    std::int16_t value = kUnknown;
    for (const Turn& t : turns) {
        value = std::max(value,
                         t.End != Outcome::None ? EndScore(t) : Negate(Score(Play(r, t), lists)));
    }
    return value;
}

std::int16_t EndgameDatabase::KnownTakenScore(const Position& r, TurnLists& lists) const {
    if (lists.Known.empty()) {
        return TakenScore(r, lists);
    }
    TurnLists::Played& known = lists.Known[KnownSlot(r, lists.Known.size())];
    if (!known.Set || known.After != r) {
        known = {r, TakenScore(r, lists), true};
    }
    return known.Value;
}

std::int16_t EndgameDatabase::HuffScore(const Position& p, TurnLists& lists) const {
    std::int16_t best = kUnknown;
    const int other = OtherColor(p.Side);
    for (Bitboard b = p.Huff; b != 0;) {
        const Bitboard taken = Bit(PopLowest(b));
        Position r = p;
        r.Huff = 0;
        r.Men[other - 1] &= ~taken;
        r.Kings[other - 1] &= ~taken;
        best = std::max(best, KnownTakenScore(r, lists));
    }
    return best;
}

std::int16_t EndgameDatabase::Score(const Position& p, TurnLists& lists) const {
    if (p.Huff == 0) {
        return FromByte(Stored(p));
    }
    Position plain = p;
    plain.Huff = 0;
    return std::max(FromByte(Stored(plain)), HuffScore(p, lists));
}

std::int16_t EndgameDatabase::Score(const Position& p) const {
    if (p.Huff == 0) {
        return FromByte(Stored(p));
    }
    TurnLists lists;
    return Score(p, lists);
}

bool EndgameDatabase::Covers(const Position& p, const Rules& rules) const {
    return rules.NoMoveIsDraw == rules_.NoMoveIsDraw && p.Own() != 0 && p.Opponent() != 0 &&
           MaterialOf(p) != nullptr;
}

std::optional<EndgameValue> EndgameDatabase::Probe(const Position& p) const {
    if (p.Own() == 0 || p.Opponent() == 0 || MaterialOf(p) == nullptr) {
        return std::nullopt;
    }
    const std::int16_t v = Score(p);
    if (v == 0) {
        return EndgameValue{};
    }
    return v > 0 ? EndgameValue{EndgameValue::Result::Win, kWin - static_cast<int>(v)}
                 : EndgameValue{EndgameValue::Result::Loss, kWin + static_cast<int>(v)};
}

} // namespace pelmo::engine
