#include "endgame.h"

#include "turns.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <unordered_map>

namespace pelmo::engine {

namespace {

// Values while solving, from the side to move's view: a win in d turns is kWin - d, a loss in
// d turns -(kWin - d), a draw 0. Larger is better for the side to move.
constexpr std::int16_t kWin = 1000;
constexpr std::int16_t kUnknown = std::numeric_limits<std::int16_t>::min();
constexpr int kMaxTurns = 127; // what a value byte holds

// A turn that ends the game: won at once, or drawn.
constexpr std::int16_t EndScore(const Turn& t) {
    return t.End == Outcome::MoverWins ? static_cast<std::int16_t>(kWin - 1) : std::int16_t{0};
}

// The value one turn earlier, seen by the other side.
constexpr std::int16_t Negate(std::int16_t v) {
    return static_cast<std::int16_t>(v > 0 ? -v + 1 : v < 0 ? -v - 1 : 0);
}

std::uint8_t ToByte(std::int16_t v) {
    if (v == 0) {
        return 0;
    }
    const int turns = v > 0 ? kWin - v : kWin + v;
    if (turns > kMaxTurns) {
        throw std::length_error("endgame distance beyond a byte");
    }
    return static_cast<std::uint8_t>(v > 0 ? 2 * turns - 1 : 2 * turns);
}

std::int16_t FromByte(std::uint8_t b) {
    if (b == 0) {
        return 0;
    }
    return static_cast<std::int16_t>((b & 1) != 0 ? kWin - (b + 1) / 2 : -kWin + b / 2);
}

// The cells a group of pieces may stand on, numbered 0.. in cell order: men never stand on
// the row that crowns them.
struct Squares {
    std::array<std::int8_t, 64> Local{};
    std::array<std::int8_t, 32> Square{};
    int Count = 0;
};

Squares MakeSquares(Bitboard allowed) {
    Squares s;
    s.Local.fill(-1);
    for (Bitboard b = allowed; b != 0;) {
        const int square = PopLowest(b);
        s.Local[square] = static_cast<std::int8_t>(s.Count);
        s.Square[s.Count++] = static_cast<std::int8_t>(square);
    }
    return s;
}

// [group]: black men, black kings, white men, white kings.
const std::array<Squares, 4> kGroups = {MakeSquares(kDark & ~RowMask(7)), MakeSquares(kDark),
                                        MakeSquares(kDark & ~RowMask(0)), MakeSquares(kDark)};

struct Binomials {
    std::array<std::array<std::uint64_t, 6>, 33> C{};
    Binomials() {
        for (int n = 0; n <= 32; ++n) {
            C[n][0] = 1;
            for (int k = 1; k <= 5; ++k) {
                C[n][k] = n == 0 ? 0 : C[n - 1][k - 1] + C[n - 1][k];
            }
        }
    }
};
const Binomials kBinomials;

std::uint64_t Choose(int n, int k) {
    return kBinomials.C[n][k];
}

// The rank of a set of cells among the sets of its size (combinatorial number system).
std::uint64_t Rank(Bitboard b, const Squares& s) {
    std::uint64_t r = 0;
    for (int i = 1; b != 0; ++i) {
        r += Choose(s.Local[PopLowest(b)], i);
    }
    return r;
}

Bitboard Unrank(std::uint64_t r, int k, const Squares& s) {
    Bitboard b = 0;
    int c = s.Count - 1;
    for (int i = k; i >= 1; --i) {
        while (Choose(c, i) > r) {
            --c;
        }
        r -= Choose(c, i);
        b |= Bit(s.Square[c]);
        --c;
    }
    return b;
}

std::array<Bitboard, 4> GroupsOf(const Position& p) {
    return {p.Men[0], p.Kings[0], p.Men[1], p.Kings[1]};
}

int CountsKey(const int counts[4]) {
    return ((counts[0] * 5 + counts[1]) * 5 + counts[2]) * 5 + counts[3];
}

std::uint64_t IndexIn(const Position& p, const int counts[4]) {
    const std::array<Bitboard, 4> groups = GroupsOf(p);
    std::uint64_t index = 0;
    for (int g = 0; g < 4; ++g) {
        index = index * Choose(kGroups[g].Count, counts[g]) + Rank(groups[g], kGroups[g]);
    }
    return index * 2 + (p.Side == White ? 1 : 0);
}

// The position of an index, or nothing when two pieces would share a cell or it is no
// position between turns (a side without a move has ended the game before it).
std::optional<Position> PositionAt(std::uint64_t index, const int counts[4]) {
    Position p;
    p.Side = (index & 1) != 0 ? White : Black;
    index >>= 1;
    std::array<Bitboard, 4> groups{};
    for (int g = 3; g >= 0; --g) {
        const std::uint64_t n = Choose(kGroups[g].Count, counts[g]);
        groups[g] = Unrank(index % n, counts[g], kGroups[g]);
        index /= n;
    }
    const Bitboard all = groups[0] | groups[1] | groups[2] | groups[3];
    if (std::popcount(all) != counts[0] + counts[1] + counts[2] + counts[3]) {
        return std::nullopt;
    }
    p.Men[0] = groups[0];
    p.Kings[0] = groups[1];
    p.Men[1] = groups[2];
    p.Kings[1] = groups[3];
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

constexpr char kMagic[8] = {'P', 'E', 'L', 'M', 'O', 'E', 'G', 'B'};
constexpr std::uint8_t kVersion = 1;

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

std::uint64_t GetU64(const std::uint8_t* at) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        v |= std::uint64_t{at[i]} << (8 * i);
    }
    return v;
}

// What a build reports and obeys while it runs: the share done, in positions over every
// material, and the caller's request to stop, looked at every few thousand positions so that
// a stop takes effect within milliseconds even inside a large material.
class BuildControl {
  public:
    BuildControl(const EndgameProgress& progress, const std::atomic<bool>* cancel,
                 std::uint64_t total)
        : progress_(progress), cancel_(cancel), total_(total) {}

    // Cheap enough for every position: the flag is read once in kPollEvery calls.
    bool Stopped() {
        if (--countdown_ > 0) {
            return stopped_;
        }
        countdown_ = kPollEvery;
        stopped_ = stopped_ || (cancel_ != nullptr && cancel_->load(std::memory_order_relaxed));
        return stopped_;
    }
    bool StoppedNow() {
        countdown_ = 1;
        return Stopped();
    }
    // `done` positions of all are finished; reported when it moved on.
    void Reach(std::uint64_t done) {
        done = std::min(done, total_);
        if (progress_ && done > reported_) {
            reported_ = done;
            progress_(static_cast<std::size_t>(done), static_cast<std::size_t>(total_));
        }
    }

  private:
    static constexpr int kPollEvery = 1024;
    const EndgameProgress& progress_;
    const std::atomic<bool>* cancel_;
    std::uint64_t total_;
    std::uint64_t reported_ = 0;
    int countdown_ = kPollEvery;
    bool stopped_ = false;
};

std::uint64_t MaterialSize(const int counts[4]) {
    std::uint64_t size = 2;
    for (int g = 0; g < 4; ++g) {
        size *= Choose(kGroups[g].Count, counts[g]);
    }
    return size;
}

} // namespace

// Solves one material after every material its turns can lead to (fewer pieces, or a man
// crowned) has been solved and packed into the database under construction.
class EndgameBuilder {
  public:
    EndgameBuilder(EndgameDatabase& db, const Rules& rules, int maxPieces)
        : db_(db), rules_(rules) {
        db_.maxPieces_ = maxPieces;
        db_.rules_ = rules;
    }

    // Nothing when the build was stopped meanwhile. `before` positions of other materials
    // were done before this one.
    std::optional<EndgameMaterialStats> Solve(const int counts[4], std::vector<std::uint8_t>& data,
                                              BuildControl& control, std::uint64_t before);
    // The header's entry for the material solved last.
    void Describe(std::vector<std::uint8_t>& header) const {
        const EndgameDatabase::Material& m = db_.materials_.back();
        for (int c : m.Counts) {
            header.push_back(static_cast<std::uint8_t>(c));
        }
        header.push_back(static_cast<std::uint8_t>(m.Bits));
        header.push_back(static_cast<std::uint8_t>(m.Dictionary.size() - 1));
        header.insert(header.end(), m.Dictionary.begin(), m.Dictionary.end());
        PutU64(header, m.Offset);
    }

  private:
    // The graph of the material's positions: nodes [0, size) are the positions without a
    // huff on offer, the nodes above them positions with one; predecessors by node, the top
    // bit marking the link from a position to itself with a huff on offer (no turn between).
    static constexpr std::uint32_t kSameTurn = 0x8000'0000u;

    bool SameMaterial(const Position& p) const {
        const std::array<Bitboard, 4> groups = GroupsOf(p);
        for (int g = 0; g < 4; ++g) {
            if (std::popcount(groups[g]) != counts_[g]) {
                return false;
            }
        }
        return true;
    }
    std::uint32_t HuffNode(const Position& q, bool create);
    std::uint32_t ChildNode(const Position& q, bool create);
    std::int16_t FirstLook(const Position& p, const Turn& t, std::uint64_t node);
    bool FirstPass(std::vector<Turn>& turns, BuildControl& control, std::uint64_t before);
    EndgameMaterialStats Count() const;
    void Pack(std::vector<std::uint8_t>& data);
    bool SecondPass(std::vector<Turn>& turns, BuildControl& control, std::uint64_t before);
    bool Retrograde(BuildControl& control);
    void Finalize(std::uint32_t node, std::int16_t value);
    bool Propagate(BuildControl& control);

    EndgameDatabase& db_;
    Rules rules_;
    int counts_[4] = {};
    std::uint64_t size_ = 0;
    std::vector<std::uint8_t> valid_;
    std::vector<std::int16_t> best_;
    std::vector<std::int16_t> value_;
    std::vector<std::uint16_t> unresolved_;
    std::vector<std::uint32_t> predCount_;
    std::vector<std::uint64_t> predStart_;
    std::vector<std::uint32_t> preds_;
    std::unordered_map<std::uint64_t, std::uint32_t> huffNodes_;
    std::vector<std::uint32_t> huffTarget_;
    std::vector<std::vector<std::uint32_t>> buckets_;
    std::vector<std::uint32_t> work_;
};

std::uint32_t EndgameBuilder::HuffNode(const Position& q, bool create) {
    Position plain = q;
    plain.Huff = 0;
    const std::uint64_t target = IndexIn(plain, counts_);
    // The offer as a set of the opponent's pieces, by their order on the board.
    std::uint64_t offer = 0;
    int n = 0;
    for (Bitboard b = q.Opponent(); b != 0; ++n) {
        if ((q.Huff & Bit(PopLowest(b))) != 0) {
            offer |= 1u << n;
        }
    }
    const std::uint64_t key = target << 8 | offer;
    const auto found = huffNodes_.find(key);
    if (found != huffNodes_.end() || !create) {
        return found->second;
    }
    const auto node = static_cast<std::uint32_t>(size_ + huffTarget_.size());
    huffNodes_.emplace(key, node);
    huffTarget_.push_back(static_cast<std::uint32_t>(target));
    best_.push_back(db_.HuffScore(q)); // the huffs lead to materials already solved
    unresolved_.push_back(1);
    predCount_.push_back(0);
    ++predCount_[target];
    return node;
}

std::uint32_t EndgameBuilder::ChildNode(const Position& q, bool create) {
    return q.Huff == 0 ? static_cast<std::uint32_t>(IndexIn(q, counts_)) : HuffNode(q, create);
}

// A turn's value when it ends the game or leaves the material (known already); an edge of
// the graph, counted, when it stays.
std::int16_t EndgameBuilder::FirstLook(const Position& p, const Turn& t, std::uint64_t node) {
    if (t.End != Outcome::None) {
        return EndScore(t);
    }
    const Position q = Play(p, t);
    if (!SameMaterial(q)) {
        return Negate(db_.Score(q));
    }
    ++unresolved_[node];
    ++predCount_[ChildNode(q, true)];
    return kUnknown;
}

// Each pass reports half the material's positions as it goes.
constexpr std::uint64_t kReportEvery = 1 << 16;

bool EndgameBuilder::FirstPass(std::vector<Turn>& turns, BuildControl& control,
                               std::uint64_t before) {
    for (std::uint64_t i = 0; i < size_; ++i) {
        if (control.Stopped()) {
            return false;
        }
        if (i % kReportEvery == 0) {
            control.Reach(before + i / 2);
        }
        const std::optional<Position> p = PositionAt(i, counts_);
        if (!p) {
            continue;
        }
        valid_[i] = 1;
        GenerateTurns(*p, rules_, turns);
        for (const Turn& t : turns) {
            best_[i] = std::max(best_[i], FirstLook(*p, t, i));
        }
    }
    return true;
}

bool EndgameBuilder::SecondPass(std::vector<Turn>& turns, BuildControl& control,
                                std::uint64_t before) {
    const std::size_t nodes = best_.size();
    predStart_.assign(nodes + 1, 0);
    for (std::size_t n = 0; n < nodes; ++n) {
        predStart_[n + 1] = predStart_[n] + predCount_[n];
    }
    preds_.assign(predStart_[nodes], 0);
    std::vector<std::uint64_t> fill(predStart_.begin(), predStart_.end() - 1);
    for (std::uint64_t i = 0; i < size_; ++i) {
        if (control.Stopped()) {
            return false;
        }
        if (i % kReportEvery == 0) {
            control.Reach(before + (size_ + i) / 2);
        }
        if (valid_[i] == 0) {
            continue;
        }
        const Position p = *PositionAt(i, counts_);
        GenerateTurns(p, rules_, turns);
        for (const Turn& t : turns) {
            const Position q = t.End == Outcome::None ? Play(p, t) : Position{};
            if (t.End == Outcome::None && SameMaterial(q)) {
                preds_[fill[ChildNode(q, false)]++] = static_cast<std::uint32_t>(i);
            }
        }
    }
    for (std::size_t h = 0; h < huffTarget_.size(); ++h) {
        preds_[fill[huffTarget_[h]]++] = static_cast<std::uint32_t>(size_ + h) | kSameTurn;
    }
    return true;
}

void EndgameBuilder::Finalize(std::uint32_t node, std::int16_t value) {
    value_[node] = value;
    work_.push_back(node);
}

// Hands every value settled to the positions that lead to it. A position is settled when
// its last unsettled successor is (its best is then exact), or, for a win, when the turn
// count of its fastest known win comes up in Retrograde (no faster win is left by then).
bool EndgameBuilder::Propagate(BuildControl& control) {
    while (!work_.empty()) {
        if (control.Stopped()) {
            return false;
        }
        const std::uint32_t child = work_.back();
        work_.pop_back();
        const std::int16_t v = value_[child];
        for (std::uint64_t e = predStart_[child]; e < predStart_[child + 1]; ++e) {
            const std::uint32_t parent = preds_[e] & ~kSameTurn;
            if (value_[parent] != kUnknown) {
                continue;
            }
            const std::int16_t pv = (preds_[e] & kSameTurn) != 0 ? v : Negate(v);
            best_[parent] = std::max(best_[parent], pv);
            if (--unresolved_[parent] == 0) {
                Finalize(parent, best_[parent]);
            } else if (pv > 0) {
                buckets_[kWin - pv].push_back(parent);
            }
        }
    }
    return true;
}

bool EndgameBuilder::Retrograde(BuildControl& control) {
    const std::size_t nodes = best_.size();
    value_.assign(nodes, kUnknown);
    buckets_.assign(kWin, {});
    for (std::uint32_t n = 0; n < nodes; ++n) {
        if (n < size_ && valid_[n] == 0) {
            value_[n] = 0;
        } else if (unresolved_[n] == 0) {
            Finalize(n, best_[n]);
        } else if (best_[n] > 0) {
            buckets_[kWin - best_[n]].push_back(n);
        }
    }
    if (!Propagate(control)) {
        return false;
    }
    for (int turns = 1; turns < kWin; ++turns) {
        for (std::size_t k = 0; k < buckets_[turns].size(); ++k) {
            const std::uint32_t n = buckets_[turns][k];
            if (value_[n] == kUnknown) {
                Finalize(n, best_[n]);
                if (!Propagate(control)) {
                    return false;
                }
            }
        }
        buckets_[turns].clear();
        buckets_[turns].shrink_to_fit();
    }
    // What never settled can keep the game going for ever on either side: a draw.
    for (std::int16_t& v : value_) {
        if (v == kUnknown) {
            v = 0;
        }
    }
    return true;
}

std::optional<EndgameMaterialStats> EndgameBuilder::Solve(const int counts[4],
                                                          std::vector<std::uint8_t>& data,
                                                          BuildControl& control,
                                                          std::uint64_t before) {
    std::copy(counts, counts + 4, counts_);
    size_ = MaterialSize(counts);
    valid_.assign(size_, 0);
    best_.assign(size_, kUnknown);
    unresolved_.assign(size_, 0);
    predCount_.assign(size_, 0);
    huffNodes_.clear();
    huffTarget_.clear();
    std::vector<Turn> turns;
    if (!FirstPass(turns, control, before) || !SecondPass(turns, control, before) ||
        !Retrograde(control)) {
        return std::nullopt;
    }

    EndgameMaterialStats stats = Count();
    Pack(data);
    return stats;
}

EndgameMaterialStats EndgameBuilder::Count() const {
    EndgameMaterialStats stats;
    stats.Name = MaterialName(counts_);
    for (std::uint64_t i = 0; i < size_; ++i) {
        if (valid_[i] == 0) {
            continue;
        }
        ++stats.Positions;
        const std::int16_t v = value_[i];
        (v > 0 ? stats.Won : v < 0 ? stats.Lost : stats.Drawn) += 1;
        stats.LongestWin = std::max(stats.LongestWin, v > 0 ? kWin - v : 0);
    }
    return stats;
}

// Appends the material's values to `data`, each as a code of a few bits into the
// dictionary of the values it holds.
void EndgameBuilder::Pack(std::vector<std::uint8_t>& data) {
    EndgameDatabase::Material m;
    std::copy(counts_, counts_ + 4, m.Counts);
    m.Size = size_;
    m.Dictionary.push_back(0);
    std::array<int, 256> code{};
    code.fill(-1);
    code[0] = 0;
    std::vector<std::uint8_t> bytes(size_);
    for (std::uint64_t i = 0; i < size_; ++i) {
        bytes[i] = ToByte(value_[i]);
        if (code[bytes[i]] < 0) {
            code[bytes[i]] = static_cast<int>(m.Dictionary.size());
            m.Dictionary.push_back(bytes[i]);
        }
    }
    m.Bits = std::max(1, static_cast<int>(std::bit_width(m.Dictionary.size() - 1)));
    m.Offset = data.size();
    data.resize(data.size() + (size_ * m.Bits + 7) / 8 + 2, 0);
    for (std::uint64_t i = 0; i < size_; ++i) {
        const std::uint64_t bit = i * m.Bits;
        const auto c = static_cast<unsigned>(code[bytes[i]]) << (bit % 8);
        data[m.Offset + bit / 8] |= static_cast<std::uint8_t>(c);
        data[m.Offset + bit / 8 + 1] |= static_cast<std::uint8_t>(c >> 8);
    }
    // The next material probes this one while it is built.
    db_.bytes_ = data;
    db_.byCounts_[CountsKey(counts_)] = static_cast<std::int16_t>(db_.materials_.size());
    db_.materials_.push_back(std::move(m));
}

namespace {

// Fewer pieces first, and within a number of pieces fewer men first: a capture or a huff
// leads to fewer pieces, a crowning to fewer men.
std::vector<std::array<int, 4>> MaterialOrder(int maxPieces) {
    std::vector<std::array<int, 4>> order;
    for (int pieces = 2; pieces <= maxPieces; ++pieces) {
        for (int men = 0; men <= pieces; ++men) {
            // Black's men and kings; White has the rest of the men and of the kings.
            for (int code = 0; code <= men * (pieces + 1) + pieces; ++code) {
                const int bm = code / (pieces + 1);
                const int bk = code % (pieces + 1);
                const int wk = pieces - men - bk;
                if (bm <= men && wk >= 0 && bm + bk > 0 && men - bm + wk > 0) {
                    order.push_back({bm, bk, men - bm, wk});
                }
            }
        }
    }
    return order;
}

} // namespace

std::optional<std::vector<std::uint8_t>> BuildEndgameDatabase(int maxPieces, const Rules& rules,
                                                              const EndgameProgress& progress,
                                                              const std::atomic<bool>* cancel,
                                                              EndgameBuildReport* report) {
    maxPieces = std::clamp(maxPieces, 2, kEndgameMaxPieces);
    const std::vector<std::array<int, 4>> order = MaterialOrder(maxPieces);
    EndgameDatabase db;
    std::vector<std::uint8_t> data;
    EndgameBuilder builder(db, rules, maxPieces);
    std::uint64_t total = 0;
    for (const std::array<int, 4>& counts : order) {
        total += MaterialSize(counts.data());
    }
    BuildControl control(progress, cancel, total);
    std::uint64_t done = 0;
    std::vector<std::uint8_t> header(std::begin(kMagic), std::end(kMagic));
    header.push_back(kVersion);
    header.push_back(static_cast<std::uint8_t>(maxPieces));
    header.push_back(rules.NoMoveIsDraw ? 1 : 0);
    header.push_back(static_cast<std::uint8_t>(order.size()));
    for (std::size_t n = 0; n < order.size(); ++n) {
        if (control.StoppedNow()) {
            return std::nullopt;
        }
        std::optional<EndgameMaterialStats> stats =
            builder.Solve(order[n].data(), data, control, done);
        if (!stats) {
            return std::nullopt;
        }
        if (report != nullptr) {
            report->Materials.push_back(std::move(*stats));
        }
        builder.Describe(header);
        done += MaterialSize(order[n].data());
        control.Reach(done);
    }
    PutU64(header, data.size());
    header.insert(header.end(), data.begin(), data.end());
    return header;
}

std::optional<EndgameDatabase::Material>
EndgameDatabase::ReadMaterial(const std::vector<std::uint8_t>& bytes, std::size_t& at) {
    if (at + 6 > bytes.size()) {
        return std::nullopt;
    }
    Material m;
    m.Size = 2;
    for (int g = 0; g < 4; ++g) {
        m.Counts[g] = std::min<int>(bytes[at + g], 4);
        m.Size *= Choose(kGroups[g].Count, m.Counts[g]);
    }
    m.Bits = bytes[at + 4];
    const std::size_t words = std::size_t{bytes[at + 5]} + 1;
    at += 6;
    if (m.Bits < 1 || m.Bits > 8 || at + words + 8 > bytes.size()) {
        return std::nullopt;
    }
    m.Dictionary.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + words));
    // Codes the dictionary does not name read as draws rather than past its end.
    m.Dictionary.resize(std::size_t{1} << m.Bits, 0);
    at += words;
    m.Offset = GetU64(&bytes[at]);
    at += 8;
    return m;
}

std::optional<EndgameDatabase> EndgameDatabase::FromBytes(std::vector<std::uint8_t> bytes) {
    constexpr std::size_t kFixed = sizeof kMagic + 4;
    if (bytes.size() < kFixed || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 ||
        bytes[8] != kVersion || bytes[9] < 2 || bytes[9] > kEndgameMaxPieces) {
        return std::nullopt;
    }
    EndgameDatabase db;
    db.maxPieces_ = bytes[9];
    db.rules_.NoMoveIsDraw = bytes[10] != 0;
    std::size_t at = kFixed;
    for (int n = 0; n < bytes[11]; ++n) {
        std::optional<Material> m = ReadMaterial(bytes, at);
        if (!m) {
            return std::nullopt;
        }
        db.byCounts_[CountsKey(m->Counts)] = static_cast<std::int16_t>(db.materials_.size());
        db.materials_.push_back(std::move(*m));
    }
    if (at + 8 > bytes.size() || bytes.size() - at - 8 != GetU64(&bytes[at])) {
        return std::nullopt;
    }
    at += 8;
    const std::size_t dataSize = bytes.size() - at;
    for (Material& m : db.materials_) {
        if (m.Offset + (m.Size * m.Bits + 7) / 8 + 2 > dataSize) {
            return std::nullopt;
        }
        m.Offset += at;
    }
    db.bytes_ = std::move(bytes);
    return db;
}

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
    const std::size_t at = m.Offset + bit / 8;
    const unsigned word = bytes_[at] | (unsigned{bytes_[at + 1]} << 8);
    return m.Dictionary[(word >> (bit % 8)) & ((1u << m.Bits) - 1)];
}

std::int16_t EndgameDatabase::HuffScore(const Position& p) const {
    std::vector<Turn> turns;
    GenerateTurns(p, rules_, turns);
    std::int16_t best = kUnknown;
    for (const Turn& t : turns) {
        if (t.Huff < 0) {
            continue;
        }
        const std::int16_t v = t.End != Outcome::None ? EndScore(t) : Negate(Score(Play(p, t)));
        best = std::max(best, v);
    }
    return best;
}

std::int16_t EndgameDatabase::Score(const Position& p) const {
    if (p.Huff == 0) {
        return FromByte(Stored(p));
    }
    Position plain = p;
    plain.Huff = 0;
    return std::max(FromByte(Stored(plain)), HuffScore(p));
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

namespace {

bool LossWithin(const Position& p, const Rules& rules, int turns);

// Whether the side to move can force a win within `turns` turns.
bool WinWithin(const Position& p, const Rules& rules, int turns) {
    if (turns <= 0) {
        return false;
    }
    std::vector<Turn> list;
    GenerateTurns(p, rules, list);
    return std::any_of(list.begin(), list.end(), [&](const Turn& t) {
        return t.End == Outcome::MoverWins ||
               (t.End == Outcome::None && LossWithin(Play(p, t), rules, turns - 1));
    });
}

// Whether every turn of the side to move lets the opponent force a win within `turns` turns.
bool LossWithin(const Position& p, const Rules& rules, int turns) {
    if (turns <= 1) {
        return false; // the side to move has a turn of its own first
    }
    std::vector<Turn> list;
    GenerateTurns(p, rules, list);
    return std::all_of(list.begin(), list.end(), [&](const Turn& t) {
        return t.End == Outcome::None && WinWithin(Play(p, t), rules, turns - 1);
    });
}

// Up to `maxPieces` pieces on distinct cells, each side at least one; nothing when two
// fell on one cell.
std::optional<Position> PlacePieces(std::mt19937_64& rng, int maxPieces) {
    const int pieces = std::uniform_int_distribution<int>(2, maxPieces)(rng);
    const int black = std::uniform_int_distribution<int>(1, pieces - 1)(rng);
    Position p;
    Bitboard used = 0;
    for (int n = 0; n < pieces; ++n) {
        const int color = n < black ? Black : White;
        const bool king = std::bernoulli_distribution(0.5)(rng);
        const Squares& s = kGroups[(color == Black ? 0 : 2) + (king ? 1 : 0)];
        const int square = s.Square[std::uniform_int_distribution<int>(0, s.Count - 1)(rng)];
        if ((used & Bit(square)) != 0) {
            return std::nullopt;
        }
        used |= Bit(square);
        (king ? p.Kings : p.Men)[color - 1] |= Bit(square);
    }
    return p;
}

// A position between turns the database covers, a quarter of them with a huff on offer.
std::optional<Position> RandomPosition(std::mt19937_64& rng, int maxPieces) {
    std::optional<Position> p = PlacePieces(rng, maxPieces);
    if (!p) {
        return std::nullopt;
    }
    p->Side = std::bernoulli_distribution(0.5)(rng) ? White : Black;
    const Bitboard kings = p->Kings[0] | p->Kings[1];
    if (!HasMove(p->Own(), p->Opponent(), kings, p->Side) ||
        !HasMove(p->Opponent(), p->Own(), kings, OtherColor(p->Side))) {
        return std::nullopt;
    }
    BeginTurn(*p);
    if (std::bernoulli_distribution(0.25)(rng)) {
        for (Bitboard b = p->Opponent(); b != 0;) {
            const Bitboard piece = Bit(PopLowest(b));
            p->Huff |= std::bernoulli_distribution(0.5)(rng) ? piece : 0;
        }
    }
    return p;
}

std::string Describe(const Position& p, const EndgameValue& v) {
    std::string text = p.Side == White ? "White to move:" : "Black to move:";
    const char* names[] = {"bm", "bk", "wm", "wk"};
    const std::array<Bitboard, 4> groups = GroupsOf(p);
    for (int g = 0; g < 4; ++g) {
        for (Bitboard b = groups[g]; b != 0;) {
            const int square = PopLowest(b);
            text += std::string(" ") + names[g] + "(" + std::to_string(XOf(square)) + "," +
                    std::to_string(YOf(square)) + ")";
        }
    }
    if (p.Huff != 0) {
        text += " huff offered";
    }
    const char* results[] = {"draw", "win", "loss"};
    return text + "; database: " + results[static_cast<int>(v.Outcome)] + " in " +
           std::to_string(v.Turns);
}

// Whether the plain search agrees with the database's value within `depth` turns.
bool Agrees(const Position& p, const Rules& rules, const EndgameValue& v, int depth) {
    using R = EndgameValue::Result;
    if (v.Outcome != R::Draw && v.Turns <= depth) {
        const auto within = v.Outcome == R::Win ? WinWithin : LossWithin;
        return within(p, rules, v.Turns) && !within(p, rules, v.Turns - 1) &&
               (v.Outcome == R::Win || !WinWithin(p, rules, depth));
    }
    return !WinWithin(p, rules, depth) && !LossWithin(p, rules, depth);
}

} // namespace

EndgameCheck VerifyEndgameDatabase(const EndgameDatabase& db, int positions, int depth,
                                   std::uint64_t seed) {
    EndgameCheck check;
    std::mt19937_64 rng(seed);
    while (check.Checked < static_cast<std::uint64_t>(positions)) {
        const std::optional<Position> p = RandomPosition(rng, db.MaxPieces());
        if (!p) {
            continue;
        }
        const EndgameValue v = *db.Probe(*p);
        ++check.Checked;
        if (v.Outcome != EndgameValue::Result::Draw && v.Turns <= depth) {
            ++check.Decided;
        }
        if (!Agrees(*p, db.GameRules(), v, depth)) {
            if (check.Mismatches++ == 0) {
                check.FirstMismatch = Describe(*p, v);
            }
        }
    }
    return check;
}

} // namespace pelmo::engine
