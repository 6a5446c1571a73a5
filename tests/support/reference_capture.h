#pragma once

// The capture search exactly as the rules describe it: exhaustive, no memory of positions
// already seen. Too slow for the product; it is the oracle the fast search is tested
// against, and the baseline of the benchmarks.

#include "core/figurky.h"

#include <cstdint>

namespace pelmo::testing {

// LongestCapture of piece (color, index), counting KingCaptureDepth calls in *kingCalls.
int ReferenceLongestCapture(const TFigurky& pieces, int color, int index,
                            std::int64_t* kingCalls = nullptr);

} // namespace pelmo::testing
