// Building the endgame database: every material solved by retrograde analysis, fewer pieces
// first, each material's values packed and handed on as soon as it is solved, kept only
// while a material still to come leads to it.

#include "endgame.h"
#include "endgame_format.h"
#include "endgame_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <thread>

namespace pelmo::engine {

using namespace endgame;

namespace {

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
    // For any thread: whether a stop was asked for.
    bool Requested() const {
        return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed);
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

// The cells a king on `square` reaches in one move over `empty` ones: along each diagonal up to
// the first piece.
template <typename Reach> void KingReach(int square, Bitboard empty, Reach&& reach) {
    for (int d = 0; d < 4; ++d) {
        for (int at = square; (Bit(at) & kOneStep[d]) != 0 && (empty & Bit(at + kShift[d])) != 0;) {
            at += kShift[d];
            reach(at);
        }
    }
}

// The steps of the side to move of `p` that stay within its material: a king's along each
// diagonal, a man's forward but not onto the row that crowns it.
template <typename Step> void StepsOf(const Position& p, Step&& step) {
    const int side = p.Side - 1;
    const Bitboard empty = kDark & ~p.Occupied();
    for (Bitboard b = p.Kings[side]; b != 0;) {
        const int from = PopLowest(b);
        KingReach(from, empty, [&](int to) { step(from, to); });
    }
    const int forward = p.Side == Black ? 0 : 2;
    const Bitboard crowning = RowMask(p.Side == Black ? 7 : 0);
    for (Bitboard b = p.Men[side]; b != 0;) {
        const int from = PopLowest(b);
        for (int d = forward; d < forward + 2; ++d) {
            if ((Bit(from) & kOneStep[d]) != 0 &&
                (empty & ~crowning & Bit(from + kShift[d])) != 0) {
                step(from, from + kShift[d]);
            }
        }
    }
}

// The pieces offered for a huff after a step from `from` to `to`: those that could capture,
// the one that stepped taking its mark along.
Bitboard Moved(Bitboard capturers, int from, int to) {
    return (capturers & Bit(from)) != 0 ? (capturers & ~Bit(from)) | Bit(to) : capturers;
}

} // namespace

// Solves one material after every material its turns can lead to (fewer pieces, or a man
// crowned) has been solved and packed into the database under construction.
//
// Only a few bytes are kept per position: its state, its best value so far and the number of
// its turns within the material whose value is not known yet. The turns that lead to a
// position are not stored but worked out backwards when its value is settled: within a
// material a turn is a single step (a capture, a huff or a crowning leaves it), and a step
// is easily undone.
class EndgameBuilder {
  public:
    EndgameBuilder(EndgameDatabase& db, const Rules& rules, int maxPieces, int threads)
        : db_(db), rules_(rules), threads_(std::max(1, threads)) {
        db_.maxPieces_ = maxPieces;
        db_.rules_ = rules;
    }

    // Nothing when the build was stopped meanwhile. `before` positions of other materials
    // were done before this one.
    std::optional<EndgameMaterialStats> Solve(const int counts[4], BuildControl& control,
                                              std::uint64_t before);
    // The bytes of the material solved last, as a file keeps them.
    const std::vector<std::uint8_t>& LastBlock() const { return *lastBlock_; }

  private:
    // A position's state: no position, settled, or open with the number of its turns within
    // the material still unsettled above kOpen (a byte a position instead of two).
    enum State : std::uint8_t { kNoPosition, kSettled, kOpen };
    bool Open(std::uint32_t i) const { return state_[i] >= kOpen; }
    // Whether the turns still open of position `i` can no longer change how it is settled:
    // it has a draw at least, so it is never lost, and a win settles it when the wins of its
    // length come up whatever its other turns are; a draw is what is never settled. Its
    // turns that can only lose or draw need not be told to it, and a huff's value need not
    // be worked out for them.
    bool Settles(std::uint32_t i) const { return Best(i) >= 0; }
    // By turns: the positions with a turn whose value is known only once the opponent's best
    // against the huff it was offered is, waiting for the turns of that distance to be settled.
    using Waits = std::vector<std::vector<std::uint32_t>>;
    // The positions are looked at in chunks of these, a chunk by one thread (which alone
    // writes the chunk's bytes of capturers_).
    static constexpr std::uint64_t kChunk = 256;
    // The pieces of the side to move of position `board` (number `i`) that could capture:
    // with any, every step it takes offers the opponent a huff over them, whose value is
    // worked out again wherever it is needed rather than kept for every step (where kings
    // face kings nearly every step offers one, several times as many steps as positions).
    // Kept as a mark for each of its pieces in the order of their cells, half a byte.
    Bitboard CapturersOf(std::uint32_t i, const Position& board) const {
        unsigned marks = capturers_[i / 2] >> (4 * (i % 2)) & 0xf;
        Bitboard capturers = 0;
        for (Bitboard own = board.Own(); marks != 0; marks >>= 1) {
            const Bitboard piece = own & (~own + 1);
            own ^= piece;
            capturers |= (marks & 1) != 0 ? piece : 0;
        }
        return capturers;
    }
    void MarkCapturers(std::uint32_t i, const Position& p);

    bool SameMaterial(const Position& p) const {
        const std::array<Bitboard, 4> groups = GroupsOf(p);
        for (int g = 0; g < 4; ++g) {
            if (std::popcount(groups[g]) != counts_[g]) {
                return false;
            }
        }
        return true;
    }
    // The scratch of one thread.
    struct Lists {
        std::vector<Turn> Turns;
        EndgameDatabase::TurnLists Huffs;
        std::vector<std::uint16_t> Distances; // of the huffs the position looked at waits for
        Lists() { Huffs.Known.resize(std::size_t{1} << 16); }
    };
    void Look(std::uint32_t i, Lists& lists, Waits& waits);
    void NoteHuffStep(std::uint32_t i, std::int16_t huff, Lists& lists, Waits& waits);
    // The first pass's share-out of chunks to its threads.
    struct ChunkQueue {
        std::atomic<std::uint64_t> Next{0}; // the first position of the next chunk
        std::atomic<bool> Stop{false};
    };
    void LookAtChunks(BuildControl& control, std::uint64_t before, bool reports, ChunkQueue& queue,
                      Waits& waits);
    bool FirstPass(BuildControl& control, std::uint64_t before);
    bool Retrograde(BuildControl& control);
    void FillBuckets();
    bool SettleWins(int turns, BuildControl& control);
    bool SettleFound(int turns, BuildControl& control);
    void Settle(std::uint32_t i) {
        state_[i] = kSettled;
        work_.push_back(i);
    }
    void Resolve(std::uint32_t parent, std::int16_t value);
    bool FromMirror(BuildControl& control);
    bool SolveHere(BuildControl& control, std::uint64_t before);
    bool Propagate(BuildControl& control);
    void HandBack(std::uint32_t child);
    // A position stepped into, the huffs offered there worked out as they are asked for: its
    // huff bookkeeping, and the value of taking away each of the opponent's pieces (by their
    // order on the board), which every offer of a huff there chooses from.
    struct Child {
        Position Board;
        std::uint32_t Index = 0;
        bool Begun = false;
        unsigned Known = 0; // of Taken
        std::array<std::int16_t, 4> Taken{};
    };
    std::int16_t HuffOf(Child& child, Bitboard offer);
    void Stepped(Child& child, std::int16_t v, int from, int to);
    void OfferedTurns(int turns);
    void TakeOffers(std::uint32_t i, int turns);
    void TakeOffer(std::uint32_t i, const Child& child, std::int16_t huff, int turns);
    EndgameMaterialStats Count() const;
    void Pack();

    EndgameDatabase& db_;
    Rules rules_;
    int threads_ = 1;
    int counts_[4] = {};
    std::uint64_t size_ = 0;
    std::vector<std::uint8_t> state_;
    // The best value of each position so far, a byte in the order of the values: nothing
    // known 0, a loss in d turns d, a draw 128, a win in d turns 256 - d.
    std::vector<std::uint8_t> best_;
    std::int16_t Best(std::uint32_t i) const {
        const int b = best_[i];
        return b == 0     ? kUnknown
               : b < 128  ? static_cast<std::int16_t>(b - kWin)
               : b == 128 ? std::int16_t{0}
                          : static_cast<std::int16_t>(kWin - (256 - b));
    }
    static std::uint8_t Ordered(std::int16_t v) {
        const int turns = v > 0 ? kWin - v : kWin + v;
        if (v != kUnknown && v != 0 && turns > kMaxTurns) {
            throw std::length_error("endgame distance beyond a byte");
        }
        return static_cast<std::uint8_t>(v == kUnknown ? 0
                                         : v < 0       ? turns
                                         : v == 0      ? 128
                                                       : 256 - turns);
    }
    void SetBest(std::uint32_t i, std::int16_t v) { best_[i] = Ordered(v); }
    // By turns of a win: who may have it, of those that found it by a turn within the material.
    std::vector<std::vector<std::uint32_t>> buckets_;
    int slowestFound_ = 0; // the slowest win the first pass found
    Waits waits_;
    std::vector<std::uint8_t> capturers_; // half a byte a position: see CapturersOf
    // The scratch of the huffs worked out backwards, by the one thread that does.
    EndgameDatabase::TurnLists retroLists_;
    std::vector<std::uint32_t> work_;
    std::shared_ptr<const std::vector<std::uint8_t>> lastBlock_;
};

void EndgameBuilder::MarkCapturers(std::uint32_t i, const Position& p) {
    unsigned marks = 0;
    int n = 0;
    for (Bitboard own = p.Own(); own != 0; ++n) {
        if ((p.Capturers & Bit(PopLowest(own))) != 0) {
            marks |= 1u << n;
        }
    }
    capturers_[i / 2] |= static_cast<std::uint8_t>(marks << (4 * (i % 2)));
}

// The opponent's best huff of those `offer` holds at `child`, from the values of taking each
// piece, each worked out once for the child (the steps into it from along one diagonal
// mostly offer the same).
std::int16_t EndgameBuilder::HuffOf(Child& child, Bitboard offer) {
    if (!child.Begun) {
        BeginTurn(child.Board);
        child.Begun = true;
    }
    const Position& t = child.Board;
    const int other = OtherColor(t.Side);
    std::int16_t best = kUnknown;
    int n = 0;
    for (Bitboard b = t.Opponent(); b != 0; ++n) {
        const Bitboard taken = Bit(PopLowest(b));
        if ((offer & taken) == 0) {
            continue;
        }
        if ((child.Known & (1u << n)) == 0) {
            Position r = t;
            r.Men[other - 1] &= ~taken;
            r.Kings[other - 1] &= ~taken;
            child.Taken[static_cast<std::size_t>(n)] = db_.KnownTakenScore(r, retroLists_);
            child.Known |= 1u << n;
        }
        best = std::max(best, child.Taken[static_cast<std::size_t>(n)]);
    }
    return best;
}

// A step within the material that offers the opponent a huff that wins: the distance of its
// win waited for, once for each distance, as all the turns of one are settled together.
void EndgameBuilder::NoteHuffStep(std::uint32_t i, std::int16_t huff, Lists& lists, Waits& waits) {
    if (huff <= 0) {
        return;
    }
    const auto distance = static_cast<std::uint16_t>(kWin - huff);
    if (std::find(lists.Distances.begin(), lists.Distances.end(), distance) ==
        lists.Distances.end()) {
        lists.Distances.push_back(distance);
        waits[distance].push_back(i);
    }
}

void EndgameBuilder::Look(std::uint32_t i, Lists& lists, Waits& waits) {
    std::vector<Turn>& turns = lists.Turns;
    const std::optional<Position> p = PositionAt(i, counts_);
    if (!p) {
        state_[i] = kNoPosition;
        return;
    }
    MarkCapturers(i, *p);
    GenerateTurns(*p, rules_, turns);
    std::int16_t best = kUnknown;
    int open = 0;
    for (const Turn& t : turns) {
        if (t.End != Outcome::None) {
            best = std::max(best, EndScore(t));
            continue;
        }
        const Position q = Play(*p, t);
        if (!SameMaterial(q)) {
            best = std::max(best, Negate(db_.Score(q, lists.Huffs)));
            continue;
        }
        ++open;
    }
    if (open > std::numeric_limits<std::uint8_t>::max() - kOpen) {
        throw std::length_error("endgame position with too many steps");
    }
    state_[i] = static_cast<std::uint8_t>(kOpen + open);
    SetBest(i, best);
    // A huff that wins for the opponent settles its step's value when the wins of its length
    // are settled, unless the position stepped into wins faster without it. That only matters
    // to a position that might be lost: see Settles.
    if (p->Capturers == 0 || Settles(i)) {
        return;
    }
    lists.Distances.clear();
    for (const Turn& t : turns) {
        if (t.End == Outcome::None) {
            const Position q = Play(*p, t);
            if (SameMaterial(q)) {
                NoteHuffStep(i, db_.HuffScore(q, lists.Huffs), lists, waits);
            }
        }
    }
}

// One thread's part of the first pass: the next chunk not taken yet, until none is left or a
// stop was asked for (then the queue's Stop tells the other threads). The reporting thread gives
// three quarters of the material's share of the progress to this pass.
void EndgameBuilder::LookAtChunks(BuildControl& control, std::uint64_t before, bool reports,
                                  ChunkQueue& queue, Waits& waits) {
    Lists lists;
    while (!queue.Stop.load(std::memory_order_relaxed)) {
        const std::uint64_t begin = queue.Next.fetch_add(kChunk, std::memory_order_relaxed);
        if (begin >= size_) {
            return;
        }
        if (control.Requested()) {
            queue.Stop = true;
            return;
        }
        if (reports) {
            control.Reach(before + begin * 3 / 4);
        }
        const std::uint64_t end = std::min(size_, begin + kChunk);
        for (std::uint64_t i = begin; i < end; ++i) {
            Look(static_cast<std::uint32_t>(i), lists, waits);
        }
    }
}

// The positions are looked at by several threads at once, each taking the next few hundred;
// a position's own entries are written by the thread that looks at it only.
bool EndgameBuilder::FirstPass(BuildControl& control, std::uint64_t before) {
    ChunkQueue queue;
    std::vector<Waits> waits(static_cast<std::size_t>(threads_), Waits(kWin));
    std::vector<std::thread> helpers;
    // Small materials are not worth a thread.
    const int threads = size_ < 8 * kChunk ? 1 : threads_;
    for (int t = 1; t < threads; ++t) {
        helpers.emplace_back([&, t] {
            LookAtChunks(control, before, false, queue, waits[static_cast<std::size_t>(t)]);
        });
    }
    LookAtChunks(control, before, true, queue, waits[0]);
    for (std::thread& h : helpers) {
        h.join();
    }
    if (queue.Stop) {
        return false;
    }
    // Gathered a distance at a time, each thread's share let go as soon as it is copied.
    for (std::size_t turns = 0; turns < waits_.size(); ++turns) {
        for (Waits& list : waits) {
            std::vector<std::uint32_t>& from = list[turns];
            if (waits_[turns].empty()) {
                waits_[turns] = std::move(from);
            } else {
                waits_[turns].insert(waits_[turns].end(), from.begin(), from.end());
            }
            from.clear();
            from.shrink_to_fit();
        }
    }
    return true;
}

void EndgameBuilder::Resolve(std::uint32_t parent, std::int16_t value) {
    if (!Open(parent)) {
        return;
    }
    // Only its fastest win yet needs it in a bucket: a slower one comes up after it.
    const std::int16_t best = Best(parent);
    const bool faster = value > 0 && value > best;
    if (value > best) {
        SetBest(parent, value);
    }
    if (--state_[parent] == kOpen) {
        Settle(parent);
    } else if (faster) {
        buckets_[kWin - value].push_back(parent);
    }
}

// Hands every value settled to the positions that step into it. A position is settled when
// its last unsettled turn is (its best is then exact), or, for a win, when the turn count of
// its fastest known win comes up in Retrograde (no faster win is left by then).
bool EndgameBuilder::Propagate(BuildControl& control) {
    while (!work_.empty()) {
        if (control.Stopped()) {
            return false;
        }
        const std::uint32_t child = work_.back();
        work_.pop_back();
        HandBack(child);
    }
    return true;
}

// Every piece of the side that moved last into a settled position could have stepped to where
// it stands: each such step undone is a position the value is handed to.
void EndgameBuilder::HandBack(std::uint32_t child) {
    Child c{.Board = BoardAt(child, counts_), .Index = child};
    const Position& t = c.Board;
    const int mover = OtherColor(t.Side);
    const Bitboard empty = kDark & ~t.Occupied();
    const std::int16_t v = Best(child);
    for (Bitboard b = t.Kings[mover - 1]; b != 0;) {
        const int to = PopLowest(b);
        KingReach(to, empty, [&](int from) { Stepped(c, v, from, to); });
    }
    // A man steps forward only: it came from one of the two cells behind it.
    const int forward = mover == Black ? 0 : 2;
    for (Bitboard b = t.Men[mover - 1]; b != 0;) {
        const int to = PopLowest(b);
        for (int d = forward; d < forward + 2; ++d) {
            const int back = 3 - d;
            if ((Bit(to) & kOneStep[back]) != 0 && (empty & Bit(to + kShift[back])) != 0) {
                Stepped(c, v, to + kShift[back], to);
            }
        }
    }
}

// The position before the last mover of the child stepped from `from` to `to`, told the value
// `v` of the child, unless that step offered a huff whose value decides the step's instead.
void EndgameBuilder::Stepped(Child& child, std::int16_t v, int from, int to) {
    const Position& t = child.Board;
    const int mover = OtherColor(t.Side);
    Position p = t;
    p.Side = mover;
    p.Huff = 0;
    const Bitboard move = Bit(from) | Bit(to);
    if ((t.Kings[mover - 1] & Bit(to)) != 0) {
        p.Kings[mover - 1] ^= move;
    } else {
        p.Men[mover - 1] ^= move;
    }
    const auto parent = static_cast<std::uint32_t>(IndexIn(p, counts_));
    if (!Open(parent)) {
        return;
    }
    // A position that could capture offers a huff with every step: over the pieces that could
    // capture, the one that stepped taking its mark along.
    const Bitboard capturers = CapturersOf(parent, p);
    if (capturers == 0) {
        Resolve(parent, Negate(v));
        return;
    }
    // The opponent wins anyway, huff or not: a turn that loses.
    if (Settles(parent) && v > 0) {
        return;
    }
    const std::int16_t huff = HuffOf(child, Moved(capturers, from, to));
    if (huff == kUnknown) {
        Resolve(parent, Negate(v));
        return;
    }
    if (huff > 0 && v <= huff) {
        return; // OfferedTurns settles it
    }
    Resolve(parent, Negate(std::max(huff, v)));
}

// The turns that offered the opponent a huff winning in `turns` turns, into positions not
// settled as faster wins: their value is that huff's now.
void EndgameBuilder::OfferedTurns(int turns) {
    for (const std::uint32_t i : waits_[turns]) {
        if (Open(i) && !Settles(i)) {
            TakeOffers(i, turns);
        }
    }
    waits_[turns].clear();
    waits_[turns].shrink_to_fit();
}

// The turns of position `i` that offered a huff winning in `turns` turns: its steps within the
// material, each huff's value worked out again.
void EndgameBuilder::TakeOffers(std::uint32_t i, int turns) {
    const Position p = BoardAt(i, counts_);
    const Bitboard capturers = CapturersOf(i, p);
    StepsOf(p, [&](int from, int to) {
        Child child{.Board = p};
        child.Board.Side = OtherColor(p.Side);
        const Bitboard move = Bit(from) | Bit(to);
        ((p.Kings[p.Side - 1] & Bit(from)) != 0 ? child.Board.Kings
                                                : child.Board.Men)[p.Side - 1] ^= move;
        child.Index = static_cast<std::uint32_t>(IndexIn(child.Board, counts_));
        if (state_[child.Index] != kNoPosition) { // else the step ends the game
            TakeOffer(i, child, HuffOf(child, Moved(capturers, from, to)), turns);
        }
    });
}

// A step of position `i` into `child` that offers a huff worth `huff` to the opponent.
void EndgameBuilder::TakeOffer(std::uint32_t i, const Child& child, std::int16_t huff, int turns) {
    if (huff <= 0 || kWin - huff != turns) {
        return;
    }
    if (state_[child.Index] == kSettled && Best(child.Index) > huff) {
        return; // handed over by Propagate
    }
    Resolve(i, Negate(huff));
}

// The positions the first pass left open: settled at once when every turn's value is known
// already, else waiting for the turn count of their fastest win found so far. Those wins are
// not put in the buckets but looked for when their turn count comes up: where a capture is on
// offer most positions are won by it, and a list of them would take more than the material's
// values.
void EndgameBuilder::FillBuckets() {
    slowestFound_ = 0;
    for (std::uint32_t n = 0; n < size_; ++n) {
        if (!Open(n)) {
            continue;
        }
        if (state_[n] == kOpen) {
            Settle(n);
        } else if (Best(n) > 0) {
            slowestFound_ = std::max(slowestFound_, kWin - Best(n));
        }
    }
}

// The positions still open whose fastest win is in `turns` turns: no faster one is left, so
// that win is their value.
bool EndgameBuilder::SettleWins(int turns, BuildControl& control) {
    if (turns <= slowestFound_ && !SettleFound(turns, control)) {
        return false;
    }
    std::vector<std::uint32_t>& bucket = buckets_[turns];
    // Propagate may add to the bucket while it is gone through.
    for (std::size_t k = 0; k < bucket.size(); ++k) {
        const std::uint32_t n = bucket[k];
        if (Open(n)) {
            Settle(n);
            if (!Propagate(control)) {
                return false;
            }
        }
    }
    bucket.clear();
    bucket.shrink_to_fit();
    return true;
}

// Those of them whose win the first pass found.
bool EndgameBuilder::SettleFound(int turns, BuildControl& control) {
    const std::uint8_t win = Ordered(static_cast<std::int16_t>(kWin - turns));
    for (std::uint32_t n = 0; n < size_; ++n) {
        if (best_[n] == win && Open(n)) {
            Settle(n);
            if (!Propagate(control)) {
                return false;
            }
        }
    }
    return true;
}

bool EndgameBuilder::Retrograde(BuildControl& control) {
    FillBuckets();
    if (!Propagate(control)) {
        return false;
    }
    for (int turns = 1; turns < kWin; ++turns) {
        OfferedTurns(turns);
        if (!Propagate(control) || !SettleWins(turns, control)) {
            return false;
        }
    }
    return true;
}

// The board turned half round with the colours swapped plays the same game: a material whose
// colours' mirror is solved already reads its values from there.
bool EndgameBuilder::FromMirror(BuildControl& control) {
    const auto turn = [](Bitboard b) {
        Bitboard turned = 0;
        while (b != 0) {
            const int square = PopLowest(b);
            turned |= Bit(SquareOf(7 - XOf(square), 7 - YOf(square)));
        }
        return turned;
    };
    for (std::uint64_t i = 0; i < size_; ++i) {
        if (control.Stopped()) {
            return false;
        }
        const std::optional<Position> p = PositionAt(i, counts_);
        if (!p) {
            state_[i] = kNoPosition;
            continue;
        }
        Position m;
        m.Side = OtherColor(p->Side);
        for (int c = 0; c < 2; ++c) {
            m.Men[c] = turn(p->Men[1 - c]);
            m.Kings[c] = turn(p->Kings[1 - c]);
        }
        state_[i] = kSettled;
        SetBest(i, FromByte(db_.Stored(m)));
    }
    return true;
}

// The material solved from its turns: the marks of the positions that could capture and the
// huffs worked out are only needed while it lasts.
bool EndgameBuilder::SolveHere(BuildControl& control, std::uint64_t before) {
    buckets_.assign(kWin, {});
    waits_.assign(kWin, {});
    capturers_.assign((size_ + 1) / 2, 0);
    bool solved = FirstPass(control, before);
    retroLists_.Known.assign(std::size_t{1} << 16, {});
    solved = solved && Retrograde(control);
    capturers_.clear();
    capturers_.shrink_to_fit();
    retroLists_.Known.clear();
    retroLists_.Known.shrink_to_fit();
    buckets_.clear();
    waits_.clear();
    work_.clear();
    work_.shrink_to_fit();
    return solved;
}

std::optional<EndgameMaterialStats>
EndgameBuilder::Solve(const int counts[4], BuildControl& control, std::uint64_t before) {
    const auto start = std::chrono::steady_clock::now();
    std::copy(counts, counts + 4, counts_);
    size_ = MaterialSize(counts);
    if (size_ > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("endgame material too large");
    }
    state_.assign(size_, kNoPosition);
    best_.assign(size_, 0);
    const int mirrored[4] = {counts[2], counts[3], counts[0], counts[1]};
    if (db_.byCounts_[CountsKey(mirrored)] >= 0 ? !FromMirror(control)
                                                : !SolveHere(control, before)) {
        return std::nullopt;
    }
    // What never settled can keep the game going for ever on either side: a draw.
    for (std::uint64_t i = 0; i < size_; ++i) {
        if (state_[i] != kSettled) {
            SetBest(i, 0);
        }
    }
    EndgameMaterialStats stats = Count();
    Pack();
    stats.Bytes = lastBlock_->size();
    stats.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return stats;
}

EndgameMaterialStats EndgameBuilder::Count() const {
    EndgameMaterialStats stats;
    stats.Name = MaterialName(counts_);
    for (std::uint64_t i = 0; i < size_; ++i) {
        if (state_[i] == kNoPosition) {
            continue;
        }
        ++stats.Positions;
        const std::int16_t v = Best(i);
        (v > 0 ? stats.Won : v < 0 ? stats.Lost : stats.Drawn) += 1;
        stats.LongestWin = std::max(stats.LongestWin, v > 0 ? kWin - v : 0);
    }
    return stats;
}

// Packs the material's values, each as a code of a few bits into the dictionary of the values
// it holds, into its block; the next material probes this one while it is built.
void EndgameBuilder::Pack() {
    EndgameDatabase::Material m;
    std::copy(counts_, counts_ + 4, m.Counts);
    m.Size = size_;
    m.Dictionary.push_back(0);
    std::array<int, 256> code{};
    code.fill(-1);
    code[0] = 0;
    // The bytes of the values are worked out in place of the states, no longer needed.
    std::vector<std::uint8_t>& bytes = state_;
    for (std::uint64_t i = 0; i < size_; ++i) {
        bytes[i] = ToByte(Best(i));
        if (code[bytes[i]] < 0) {
            code[bytes[i]] = static_cast<int>(m.Dictionary.size());
            m.Dictionary.push_back(bytes[i]);
        }
    }
    best_.clear();
    best_.shrink_to_fit();
    m.Bits = std::max(1, static_cast<int>(std::bit_width(m.Dictionary.size() - 1)));
    std::vector<std::uint8_t> data((size_ * m.Bits + 7) / 8 + 2, 0);
    for (std::uint64_t i = 0; i < size_; ++i) {
        const std::uint64_t bit = i * m.Bits;
        const auto c = static_cast<unsigned>(code[bytes[i]]) << (bit % 8);
        data[bit / 8] |= static_cast<std::uint8_t>(c);
        data[bit / 8 + 1] |= static_cast<std::uint8_t>(c >> 8);
    }
    state_.clear();
    state_.shrink_to_fit();
    lastBlock_ = EndgameFormat::Block(m, std::move(data));
    EndgameFormat::Add(db_, std::move(m));
}

namespace {

using Counts = std::array<int, 4>;

// Fewer pieces first, and within a number of pieces fewer men first: a capture or a huff
// leads to fewer pieces, a crowning to fewer men.
std::vector<Counts> MaterialOrder(const EndgamePlan& plan) {
    const int maxPieces = std::clamp(plan.MaxPieces, 2, kEndgameLargestPieces);
    std::vector<Counts> order;
    for (int pieces = 2; pieces <= maxPieces; ++pieces) {
        for (int men = 0; men <= pieces; ++men) {
            // Black's men and kings; White has the rest of the men and of the kings.
            for (int code = 0; code <= men * (pieces + 1) + pieces; ++code) {
                const int bm = code / (pieces + 1);
                const int bk = code % (pieces + 1);
                const int wk = pieces - men - bk;
                const int counts[4] = {bm, bk, men - bm, wk};
                if (bm <= men && wk >= 0 && bm + bk > 0 && men - bm + wk > 0 &&
                    (pieces < 5 || plan.Five == EndgameFivePieces::Every ||
                     EndgameFivePieceMaterial(counts))) {
                    order.push_back({bm, bk, men - bm, wk});
                }
            }
        }
    }
    return order;
}

Counts Mirror(const Counts& c) {
    return {c[2], c[3], c[0], c[1]};
}

// For each material of the most pieces, the last in `order` that reads it: its colours'
// mirror, copied from it, or one with a man where it has a king, which crowns into it (unless
// that one is copied from its own mirror). The materials of fewer pieces every later one may
// capture into are kept to the end.
std::vector<std::size_t> LastReaders(const std::vector<Counts>& order) {
    const auto sum = [](const Counts& c) { return c[0] + c[1] + c[2] + c[3]; };
    const int most = sum(order.back());
    const auto copied = [&](std::size_t r) {
        return std::find(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(r),
                         Mirror(order[r])) != order.begin() + static_cast<std::ptrdiff_t>(r);
    };
    std::vector<std::size_t> last(order.size(), 0);
    for (std::size_t n = 0; n < order.size(); ++n) {
        if (sum(order[n]) < most) {
            last[n] = order.size();
            continue;
        }
        const Counts& c = order[n];
        const Counts crowners[] = {{c[0] + 1, c[1] - 1, c[2], c[3]},
                                   {c[0], c[1], c[2] + 1, c[3] - 1}};
        const auto crowns = [&](const Counts& r) {
            return std::find(std::begin(crowners), std::end(crowners), r) != std::end(crowners);
        };
        for (std::size_t r = n + 1; r < order.size(); ++r) {
            if (order[r] == Mirror(c) || (crowns(order[r]) && !copied(r))) {
                last[n] = r;
            }
        }
    }
    return last;
}

// The materials an earlier build wrote that check out, in the plan's order: their headers,
// behind the front at the start of `bytes`.
std::vector<EndgameFormat::Head> SoundMaterials(std::span<const std::uint8_t> bytes,
                                                const std::vector<std::uint8_t>& front,
                                                const std::vector<Counts>& order) {
    std::vector<EndgameFormat::Head> heads;
    if (bytes.size() < front.size() || !std::equal(front.begin(), front.end(), bytes.begin())) {
        return heads;
    }
    std::size_t at = front.size();
    for (const Counts& counts : order) {
        EndgameFormat::Head head = EndgameFormat::ReadHead(bytes, at);
        std::size_t first = 0;
        if (head.State != EndgameFormat::HeadState::Sound || head.End > bytes.size() ||
            !std::equal(counts.begin(), counts.end(), head.Of.Counts) ||
            EndgameFormat::FailedBlocks(bytes, head, first) > 0) {
            break;
        }
        at = head.End;
        heads.push_back(std::move(head));
    }
    return heads;
}

std::vector<std::uint8_t> FrontOf(const EndgamePlan& plan, const std::vector<Counts>& order) {
    return EndgameFormat::Front(std::clamp(plan.MaxPieces, 2, kEndgameLargestPieces),
                                plan.GameRules, order.size());
}

// The materials an earlier build wrote into `done` that check out, those a material still to
// come reads copied into `db`; how many there are.
std::size_t ReadBack(std::span<const std::uint8_t> done, const std::vector<std::uint8_t>& front,
                     const std::vector<Counts>& order, const std::vector<std::size_t>& lastReader,
                     EndgameDatabase& db) {
    std::vector<EndgameFormat::Head> heads = SoundMaterials(done, front, order);
    for (std::size_t n = 0; n < heads.size(); ++n) {
        if (lastReader[n] < heads.size()) {
            continue;
        }
        EndgameFormat::Material& m = heads[n].Of;
        auto values = std::make_shared<const std::vector<std::uint8_t>>(
            done.begin() + static_cast<std::ptrdiff_t>(heads[n].Values),
            done.begin() + static_cast<std::ptrdiff_t>(heads[n].End));
        m.Values = values->data();
        m.Keep = std::move(values);
        EndgameFormat::Add(db, std::move(m));
    }
    return heads.size();
}

// Lets go of the materials no material after the `n`th reads.
void ForgetRead(const std::vector<Counts>& order, const std::vector<std::size_t>& lastReader,
                std::size_t n, EndgameDatabase& db) {
    for (std::size_t k = 0; k <= n; ++k) {
        if (lastReader[k] <= n) {
            EndgameFormat::Forget(db, order[k].data());
        }
    }
}

} // namespace

bool EndgameDatabase::Holds(const EndgamePlan& plan) const {
    const std::vector<Counts> order = MaterialOrder(plan);
    return std::all_of(order.begin(), order.end(),
                       [this](const Counts& c) { return byCounts_[CountsKey(c.data())] >= 0; });
}

bool EndgameFivePieceMaterial(const int counts[4]) {
    // Four kings against one piece.
    return (counts[0] == 0 && counts[1] == 4) || (counts[2] == 0 && counts[3] == 4);
}

std::size_t EndgameResumeLength(std::span<const std::uint8_t> bytes, const EndgamePlan& plan) {
    const std::vector<Counts> order = MaterialOrder(plan);
    const std::vector<std::uint8_t> front = FrontOf(plan, order);
    const std::vector<EndgameFormat::Head> heads = SoundMaterials(bytes, front, order);
    if (!heads.empty()) {
        return heads.back().End;
    }
    return bytes.size() >= front.size() && std::equal(front.begin(), front.end(), bytes.begin())
               ? front.size()
               : 0;
}

bool BuildEndgameDatabaseInto(const EndgamePlan& plan, std::span<const std::uint8_t> done,
                              const EndgameWrite& write, const EndgameProgress& progress,
                              const std::atomic<bool>* cancel, EndgameBuildReport* report,
                              int threads) {
    const std::vector<Counts> order = MaterialOrder(plan);
    const std::vector<std::size_t> lastReader = LastReaders(order);
    const std::vector<std::uint8_t> front = FrontOf(plan, order);
    EndgameDatabase db;
    EndgameBuilder builder(db, plan.GameRules, std::clamp(plan.MaxPieces, 2, kEndgameLargestPieces),
                           threads);
    std::uint64_t total = 0;
    for (const Counts& counts : order) {
        total += MaterialSize(counts.data());
    }
    BuildControl control(progress, cancel, total);
    std::uint64_t finished = 0;
    const bool resumes =
        done.size() >= front.size() && std::equal(front.begin(), front.end(), done.begin());
    if (!resumes) {
        write(front);
    }
    const std::size_t first = ReadBack(done, front, order, lastReader, db);
    for (std::size_t n = 0; n < first; ++n) {
        finished += MaterialSize(order[n].data());
    }
    control.Reach(finished);
    for (std::size_t n = first; n < order.size(); ++n) {
        if (control.StoppedNow()) {
            return false;
        }
        std::optional<EndgameMaterialStats> stats =
            builder.Solve(order[n].data(), control, finished);
        if (!stats) {
            return false;
        }
        write(builder.LastBlock());
        if (report != nullptr) {
            report->Materials.push_back(std::move(*stats));
        }
        ForgetRead(order, lastReader, n, db);
        finished += MaterialSize(order[n].data());
        control.Reach(finished);
    }
    return true;
}

std::optional<std::vector<std::uint8_t>>
BuildEndgameDatabase(int maxPieces, const Rules& rules, const EndgameProgress& progress,
                     const std::atomic<bool>* cancel, EndgameBuildReport* report, int threads) {
    std::vector<std::uint8_t> bytes;
    const auto write = [&](std::span<const std::uint8_t> more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
    };
    if (!BuildEndgameDatabaseInto(EndgamePlan{.MaxPieces = maxPieces, .GameRules = rules}, {},
                                  write, progress, cancel, report, threads)) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace pelmo::engine
