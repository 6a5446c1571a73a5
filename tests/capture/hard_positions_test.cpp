// The stored positions that are slowest for the literal capture search: fast and reference
// must agree on every piece of each.

#include "support/hard_positions.h"
#include "support/positions.h"
#include "support/reference_capture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace pelmo::testing {
namespace {

class HardPosition : public ::testing::TestWithParam<const char*> {};

TEST_P(HardPosition, FastSearchEqualsReferenceForEveryPiece) {
    const TFigurky position = ParsePosition(GetParam());
    ASSERT_TRUE(position.IsSound());
    std::int64_t calls = 0;
    ForEachPiece([&](int color, int index) {
        SCOPED_TRACE(std::string(color == White ? "W" : "B") + std::to_string(index));
        EXPECT_EQ(position.LongestCapture(color, index),
                  ReferenceLongestCapture(position, color, index, &calls));
    });
    // The set is here for the work it makes: an easy position crept in, or the reference
    // lost branches of its walk.
    EXPECT_GE(calls, kHardPositionMinCalls);
}

INSTANTIATE_TEST_SUITE_P(Stored, HardPosition, ::testing::ValuesIn(kHardPositions),
                         [](const auto& info) { return "Position" + std::to_string(info.index); });

} // namespace
} // namespace pelmo::testing
