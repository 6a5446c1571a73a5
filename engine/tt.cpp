#include "tt.h"

#include <algorithm>

namespace pelmo::engine {

TranspositionTable::TranspositionTable(int bits)
    : buckets_(std::size_t{1} << std::max(0, bits - kBucketBits)),
      mask_((std::uint64_t{1} << std::max(0, bits - kBucketBits)) - 1) {}

void TranspositionTable::Clear() {
    std::fill(buckets_.begin(), buckets_.end(), Bucket{});
    age_ = 0;
}

} // namespace pelmo::engine
