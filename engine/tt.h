#pragma once

// The transposition table: what the search learnt about a position (its score and how far it
// was searched, the bound the score is, the best turn) kept under the position's hash, so that
// the same position reached by another order of turns, in a later iteration or in the next
// search, is not searched again.
//
// Buckets of four entries fill a cache line; a position's bucket is picked by the hash of its
// pieces without the huff, so that the search can fetch a child's bucket from memory before
// the turn is played. Each search is a generation: an entry written in an earlier one counts
// as worth less when a place is to be made.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelmo::engine {

class TranspositionTable {
  public:
    // What a stored score says of the position's true score.
    enum Bound : std::uint8_t { kExact = 1, kLower = 2, kUpper = 3 };

    // 16 bytes; four share a cache line.
    struct Entry {
        std::uint64_t Key = 0;
        std::uint32_t Move = 0; // TurnKey of the best turn, 0 for none
        std::int16_t Score = 0;
        std::int8_t Depth = -1;    // -1: empty
        std::uint8_t BoundAge = 0; // bound in the low 2 bits, the generation above

        int BoundOf() const { return BoundAge & 3; }
    };

    // 2^bits entries.
    explicit TranspositionTable(int bits);

    // Forgets every entry, and starts the generations anew.
    void Clear();
    // The next search's generation begins.
    void NewSearch() { age_ = static_cast<std::uint8_t>((age_ + 1) & kAgeMask); }

    // The entry of the position with the full hash `key`, in the bucket of `bucketHash`;
    // nullptr when it has none.
    const Entry* Probe(std::uint64_t bucketHash, std::uint64_t key) const {
        for (const Entry& e : buckets_[bucketHash & mask_].Entries) {
            if (e.Key == key && e.Depth >= 0) {
                return &e;
            }
        }
        return nullptr;
    }
    // Keeps a search's result (depth capped at 127) in the position's bucket.
    void Save(std::uint64_t bucketHash, std::uint64_t key, int score, int depth, Bound bound,
              std::uint32_t move);
    // Starts fetching a bucket that is about to be probed.
    void Prefetch(std::uint64_t bucketHash) const {
        __builtin_prefetch(&buckets_[bucketHash & mask_]);
    }

  private:
    static constexpr int kBucketBits = 2; // four entries a bucket
    static constexpr int kAgeMask = 63;   // the generations the six bits above the bound hold
    struct alignas(64) Bucket {
        std::array<Entry, 4> Entries;
    };
    // The entry of the bucket least worth keeping.
    Entry& LeastWorth(Bucket& bucket) const;

    std::vector<Bucket> buckets_;
    std::uint64_t mask_;
    std::uint8_t age_ = 0;
};

// Probe and Save are called at every node of the search: they are inline, so that they cost
// what they did as the search's own functions.

// The same position replaces its own entry unless that is deeper; otherwise the entry least
// worth keeping goes: an empty one, else the shallowest, where every search since an entry
// was written counts against it as much as two turns of depth.
inline void TranspositionTable::Save(std::uint64_t bucketHash, std::uint64_t key, int score,
                                     int depth, Bound bound, std::uint32_t move) {
    Bucket& bucket = buckets_[bucketHash & mask_];
    Entry* victim = nullptr;
    for (Entry& e : bucket.Entries) {
        if (e.Key == key) {
            victim = &e;
            break;
        }
    }
    if (victim != nullptr && victim->Depth > depth && bound != kExact) {
        // A shallower result (a reduced search's) does not overwrite a deeper one: only its
        // turn is taken, and the entry counts as this search's.
        if (move != 0) {
            victim->Move = move;
        }
        victim->BoundAge = static_cast<std::uint8_t>((victim->BoundAge & 3) | (age_ << 2));
        return;
    }
    if (victim == nullptr) {
        victim = &LeastWorth(bucket);
    } else if (move == 0) {
        move = victim->Move;
    }
    victim->Key = key;
    victim->Move = move;
    victim->Score = static_cast<std::int16_t>(score);
    victim->Depth = static_cast<std::int8_t>(std::min(depth, 127));
    victim->BoundAge = static_cast<std::uint8_t>(bound | (age_ << 2));
}

inline TranspositionTable::Entry& TranspositionTable::LeastWorth(Bucket& bucket) const {
    Entry* least = &bucket.Entries[0];
    int leastWorth = 1 << 30;
    for (Entry& e : bucket.Entries) {
        const int staleness = (age_ - (e.BoundAge >> 2)) & kAgeMask;
        const int worth = e.Depth < 0 ? -1000 : e.Depth - 2 * staleness;
        if (worth < leastWorth) {
            leastWorth = worth;
            least = &e;
        }
    }
    return *least;
}

} // namespace pelmo::engine
