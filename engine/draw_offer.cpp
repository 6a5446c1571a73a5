#include "draw_offer.h"

#include "analysis.h"
#include "search.h"

namespace pelmo::engine {

bool AcceptsDraw(const Position& position, const Rules& rules, int color) {
    // A small table of its own: the answer is the same whatever the computer thought before.
    Searcher searcher(14);
    SearchLimits limits;
    limits.MaxNodes = kDrawOfferNodes;
    const SearchResult result = searcher.Search(position, rules, limits);
    if (!result.HasTurn) {
        return true; // the game is over already: nothing to play for
    }
    const int moverView = ShownScore(result.Score);
    const int computerView = position.Side == color ? moverView : -moverView;
    return computerView <= kDrawOfferMargin;
}

} // namespace pelmo::engine
