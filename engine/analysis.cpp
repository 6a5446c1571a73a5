#include "analysis.h"

#include <algorithm>

namespace pelmo::engine {

namespace {

Cell CellOf(int square) {
    return Cell{XOf(square), YOf(square)};
}

// The diagonal direction from one cell to another on it.
int DirectionOf(int from, int to) {
    const bool down = YOf(to) > YOf(from);
    const bool right = XOf(to) > XOf(from);
    return down ? (right ? 1 : 0) : (right ? 3 : 2);
}

} // namespace

RecordedTurn ToRecordedTurn(const Position& before, const Turn& turn) {
    RecordedTurn recorded;
    recorded.Color = before.Side;
    Bitboard opponent = before.Opponent();
    if (turn.Huff >= 0) {
        recorded.Huff = CellOf(turn.Huff);
        opponent &= ~Bit(turn.Huff);
    }
    recorded.Finished = turn.End == Outcome::None;
    if (turn.From < 0) {
        return recorded;
    }
    recorded.Path.push_back(CellOf(turn.From));
    int at = static_cast<unsigned char>(turn.From);
    for (int i = 0; i < turn.Steps; ++i) {
        const int to = static_cast<unsigned char>(turn.To[i]);
        const int d = DirectionOf(at, to);
        // A step jumped a piece when one of the opponent's stood between its ends.
        bool captured = false;
        for (int cell = at + kShift[d]; cell != to; cell += kShift[d]) {
            if ((opponent & Bit(cell)) != 0) {
                opponent &= ~Bit(cell);
                captured = true;
            }
        }
        recorded.Path.push_back(CellOf(to));
        recorded.Captures.push_back(captured);
        at = to;
    }
    return recorded;
}

std::string TurnText(const Position& before, const Turn& turn) {
    return FormatTurn(ToRecordedTurn(before, turn));
}

std::string LineText(const Position& start, const std::vector<Turn>& line) {
    std::string text;
    Position p = start;
    for (const Turn& turn : line) {
        text += (text.empty() ? "" : " ") + TurnText(p, turn);
        if (turn.End != Outcome::None) {
            break;
        }
        p = Play(p, turn);
    }
    return text;
}

std::optional<std::vector<Turn>> TurnsOfRecord(const Position& start,
                                               const std::vector<RecordedTurn>& recorded,
                                               const Rules& rules) {
    std::vector<Turn> turns;
    std::vector<Turn> candidates;
    Position p = start;
    for (const RecordedTurn& r : recorded) {
        GenerateTurns(p, rules, candidates);
        const std::string text = FormatTurn(r);
        // A turn that ended the game is complete without the player's finish.
        const auto match = std::find_if(candidates.begin(), candidates.end(), [&](const Turn& t) {
            return TurnText(p, t) == text && (r.Finished || t.End != Outcome::None);
        });
        if (match == candidates.end()) {
            if (!r.Finished) {
                break;
            }
            return std::nullopt;
        }
        turns.push_back(*match);
        if (match->End != Outcome::None) {
            break;
        }
        p = Play(p, *match);
    }
    return turns;
}

int ShownScore(int searchScore) {
    if (searchScore > kWinBound) {
        return kDecidedScore;
    }
    if (searchScore < -kWinBound) {
        return -kDecidedScore;
    }
    return std::clamp(searchScore, -kDecidedScore + 1, kDecidedScore - 1);
}

const char* Verdict(int loss) {
    return loss >= kBlunderLoss      ? "??"
           : loss >= kMistakeLoss    ? "?"
           : loss >= kInaccuracyLoss ? "?!"
                                     : "";
}

SearchLimits ReviewLimits() {
    return {.MaxDepth = 64, .MaxNodes = kReviewNodes, .TimeMs = kSafetyTimeMs, .Noise = 0};
}

namespace {

// The search of each position in turn; fewer when cancelled (a search cut short is no
// judgement and is left out).
std::vector<SearchResult> SearchEach(const std::vector<Position>& positions, const Rules& rules,
                                     const SearchLimits& limits, const ReviewProgress& progress,
                                     const std::atomic<bool>* cancel,
                                     const EndgameDatabase* endgame) {
    const auto cancelled = [cancel] { return cancel != nullptr && cancel->load(); };
    Searcher searcher;
    searcher.SetEndgameDatabase(endgame);
    std::vector<SearchResult> results;
    for (const Position& p : positions) {
        SearchResult r = searcher.Search(p, rules, limits, 0, cancel);
        if (cancelled()) {
            break;
        }
        results.push_back(std::move(r));
        if (progress) {
            progress(results.size(), positions.size());
        }
    }
    return results;
}

// The evaluation with the turn played, from the mover's view; nothing when the position
// after it was not searched.
std::optional<int> PlayedScore(const Turn& played, const SearchResult& before,
                               const SearchResult* after) {
    if (played == before.Best) {
        return ShownScore(before.Score);
    }
    if (played.End != Outcome::None) {
        return played.End == Outcome::MoverWins ? kDecidedScore : 0;
    }
    if (after == nullptr) {
        return std::nullopt;
    }
    return -ShownScore(after->Score);
}

} // namespace

std::vector<ReviewedTurn> ReviewGame(const Position& start, const std::vector<Turn>& played,
                                     const Rules& rules, const SearchLimits& limits,
                                     const ReviewProgress& progress,
                                     const std::atomic<bool>* cancel,
                                     const EndgameDatabase* endgame) {
    // The positions before each turn, and after the last unless it ended the game.
    std::vector<Position> positions{start};
    for (const Turn& t : played) {
        if (t.End != Outcome::None) {
            break;
        }
        positions.push_back(Play(positions.back(), t));
    }
    const std::vector<SearchResult> results =
        SearchEach(positions, rules, limits, progress, cancel, endgame);
    std::vector<ReviewedTurn> reviewed;
    for (std::size_t i = 0; i < played.size() && i < results.size(); ++i) {
        const SearchResult& r = results[i];
        const std::optional<int> after =
            PlayedScore(played[i], r, i + 1 < results.size() ? &results[i + 1] : nullptr);
        if (!after) {
            break;
        }
        const int best = ShownScore(r.Score);
        reviewed.push_back(
            {positions[i], played[i], r.Best, r.Pv, best, *after, std::max(0, best - *after)});
    }
    return reviewed;
}

} // namespace pelmo::engine
