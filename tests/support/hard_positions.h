#pragma once

// Positions on which the literal capture search works hardest, for the tests that compare the
// fast search with it and for the benchmarks. The first is the position reported as slow; the
// others were found by tests/capture/find_hard_positions (hill-climbing on the number of
// KingCaptureDepth calls the literal search makes for all pieces of the position). Each line
// is the text form of ParsePosition; the comment gives that number of calls.

#include <cstdint>

namespace pelmo::testing {

// The position reported as slow: the White king (W1) among eight Black men takes all eight in
// eight jumps.
inline constexpr const char* kEightPieceChain =
    "W K 0 3; W M 6 1; W M 0 1; B M 1 6; B M 2 3; B M 2 5; B M 4 3; B M 5 2; B M 1 2; "
    "B M 4 5; B M 5 6";

inline constexpr const char* kHardPositions[] = {
    kEightPieceChain,                                                                  // 48122
    "W K 0 1; W K 4 7; W K 7 0; B K 2 3; B K 5 4; B K 2 5; B K 5 6",                   // 42460
    "W K 7 0; W K 7 2; W K 0 3; B K 6 3; B K 4 3; B K 2 3; B K 3 6",                   // 41315
    "W K 7 0; W K 4 7; B K 5 6; B K 2 5; B K 5 4; B K 1 2; B K 4 1",                   // 40764
    "W K 6 7; W K 0 7; W K 7 4; W K 7 6; B K 5 2; B K 5 6; B K 1 2; B K 3 2",          // 33086
    "W K 1 2; W K 6 1; W K 4 5; W K 3 2; W K 2 5; B K 2 7; B K 7 0",                   // 38469
    "W K 3 4; W K 3 2; W K 6 3; W K 6 5; B K 0 7",                                     // 24116
    "W K 0 7; W K 0 1; B K 2 1; B K 1 4; B K 4 1; B K 3 4; B K 5 4",                   // 54570
    "W K 3 2; W K 3 4; W K 3 6; W K 6 3; B K 0 3; B K 6 7; B K 1 0; B K 7 4; B K 7 6", // 50086
    "W K 6 7; W K 7 6; W K 4 7; W K 0 7; B K 4 1; B K 4 5; B K 4 3; B K 1 2; B K 1 4", // 75124
    "W K 3 2; W K 1 2; W K 3 4; W K 1 4; W K 6 3; B K 0 7",                            // 31307
    "W K 2 7; W K 5 0; W K 0 7; B K 4 1; B K 1 4; B K 4 3; B K 4 5",                   // 50050
    "W K 3 6; W K 3 2; W K 5 6; W K 5 2; B K 0 7; B K 0 3; B K 0 5",                   // 34693
    "W K 4 5; W K 6 5; W K 2 5; W K 6 3; W K 3 2; B K 6 7; B K 1 0",                   // 37198
    "W K 0 7; W K 7 4; B K 5 6; B K 1 4; B K 5 2; B K 1 2; B K 5 4",                   // 38958
    "W K 2 5; W K 5 4; W K 5 2; W K 2 3; B K 7 2; B K 0 7",                            // 36036
    "W K 0 1; W K 6 7; W K 7 4; W K 3 6; W K 5 0; "
    "W K 7 2; B K 4 5; B K 2 3; B K 6 3; B K 4 3",                   // 49262
    "W K 4 1; W K 2 1; W K 5 4; W K 1 4; W K 3 4; B K 0 3; B K 1 0", // 51716
    "W K 0 5; W K 7 2; W K 0 7; W K 4 7; W K 6 7; "
    "B K 4 5; B K 4 3; B K 6 3; B K 3 2; B K 6 5",                                     // 50321
    "W K 1 0; W K 0 7; B K 4 3; B K 2 3; B K 6 3; B K 3 6",                            // 41817
    "W K 0 1; W K 2 7; W K 4 7; W K 0 7; B K 5 2; B K 6 5; B K 4 5; B K 1 4; B K 2 1", // 58725
    "W K 2 1; W K 4 3; W K 4 5; W K 1 4; W K 4 1; W K 6 5; B K 0 7",                   // 39804
    "W K 2 5; W K 5 2; W K 3 2; W K 4 5; B K 7 0",                                     // 21765
    "W K 0 7; W K 7 2; W K 1 4; B K 4 1; B K 4 5; B K 4 3; B K 6 3",                   // 36021
    "W K 7 0; B K 3 4; B K 5 6; B K 6 3; B K 3 6; B K 2 3; B K 5 4",                   // 39862
    "W K 3 6; W K 5 6; W K 2 3; W K 4 3; W K 6 3; B K 0 7; "
    "B K 7 6; B K 7 2; B K 0 3; B K 3 0; B K 5 0; B K 0 1", // 87584
    "W K 4 1; W K 4 3; W K 3 6; W K 2 3; W K 6 3; W K 5 6; B K 7 2; "
    "B K 0 1; B K 7 4; B K 0 3; B K 3 0; B K 5 0; B K 6 7; B K 0 5", // 87784
    "W K 6 7; W K 0 5; W K 3 0; W K 7 4; W K 0 1; W K 7 2; W K 4 7; "
    "W K 2 7; B K 1 4; B K 1 2; B K 6 3; B K 4 1; B K 4 5; B K 4 3", // 87784
    "W K 5 6; W K 2 3; W K 6 3; W K 4 3; W K 3 6; B K 6 7; "
    "B K 0 7; B K 3 0; B K 7 6; B K 0 3; B K 5 0; B K 2 7", // 87584
    "W K 1 0; W K 7 6; W K 0 5; W K 3 0; W K 0 3; W K 0 1; "
    "B K 6 1; B K 6 5; B K 6 3; B K 4 5; B K 2 5; B K 3 2", // 71844
    "W K 3 0; W K 7 0; W K 7 2; W K 6 7; W K 0 3; W K 0 5; "
    "W K 7 6; B K 6 3; B K 6 5; B K 3 6; B K 3 4; B K 3 2", // 87584
};

// Every stored position makes the literal search do at least this many calls.
inline constexpr std::int64_t kHardPositionMinCalls = 20000;

} // namespace pelmo::testing
