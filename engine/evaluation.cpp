/*
 * Sums the header's terms as plain values rather than weights and lists the nonzero ones, and
 * tests whether a huff or capture is pending.
 */
#include "evaluation.h"

namespace pelmo::engine {

namespace {

// Adds up each term's value.
struct TermTotals {
    std::array<double, term::kCount> Value{};
    void Add(int t, int times) { Value[t] += times; }
    void AddFraction(int t, int numerator, int denominator) {
        // Cast before dividing, or a lead of 100 in 700 would count as 0.
        Value[t] += static_cast<double>(numerator) / denominator;
    }
};

} // namespace

std::vector<TermValue> ListTerms(const Position& position) {
    TermTotals totals;
    VisitTerms(position, totals);
    std::vector<TermValue> terms;
    for (int t = 0; t < term::kCount; ++t) {
        // The sides add with opposite signs, so three home-row men each give 3 - 3 = 0 and no
        // entry.
        if (totals.Value[t] != 0) {
            terms.push_back({t, totals.Value[t]});
        }
    }
    return terms;
}

bool IsQuiet(const Position& position) {
    // The mover's captures are read from ChainBest, so BeginTurn or FromGame must have set it;
    // only the opponent's are worked out from the board.
    return position.Huff == 0 && position.ChainBest == 0 &&
           !CanCapture(position, OtherColor(position.Side));
}

} // namespace pelmo::engine
