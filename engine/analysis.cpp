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

const char* ReviewVerdict(int loss, int confirmedLoss, std::size_t turnIndex) {
    const int judged = std::min(loss, confirmedLoss);
    if (turnIndex < kOpeningTurns && judged < kMistakeLoss) {
        return "";
    }
    return Verdict(judged);
}

namespace {

// The evaluation, from the mover's view, of a turn that ended the game.
int EndScore(const Turn& turn) {
    return turn.End == Outcome::MoverWins ? kDecidedScore : 0;
}

// The evaluation with the turn played, from the mover's view; nothing when the position
// after it was not searched.
std::optional<int> PlayedScore(const Turn& played, const SearchResult& before,
                               const SearchResult* after) {
    if (played == before.Best) {
        return ShownScore(before.Score);
    }
    if (played.End != Outcome::None) {
        return EndScore(played);
    }
    if (after == nullptr) {
        return std::nullopt;
    }
    return -ShownScore(after->Score);
}

// The review's searches, one table for the whole game.
class Reviewer {
  public:
    Reviewer(const Rules& rules, const SearchLimits& limits, const std::atomic<bool>* cancel,
             const EndgameDatabase* endgame)
        : rules_(rules), limits_(limits), deeper_(limits), cancel_(cancel) {
        deeper_.MaxNodes = limits.MaxNodes * kConfirmNodesFactor;
        searcher_.SetEndgameDatabase(endgame);
    }

    bool Cancelled() const { return cancel_ != nullptr && cancel_->load(); }

    SearchResult Search(const Position& p) {
        return searcher_.Search(p, rules_, limits_, 0, cancel_);
    }

    // The judgement of a turn played in `before` (searched as `searched`), once its score is
    // known: nothing yet when the position after it is still to be searched, and nothing
    // when the deeper look was cancelled.
    std::optional<ReviewedTurn> Judge(const Position& before, const Turn& played,
                                      const SearchResult& searched, const SearchResult* after,
                                      std::size_t turnIndex) {
        const std::optional<int> score = PlayedScore(played, searched, after);
        if (!score) {
            return std::nullopt;
        }
        const int best = ShownScore(searched.Score);
        ReviewedTurn t{
            before, played, searched.Best, searched.Pv, best, *score, std::max(0, best - *score)};
        t.ConfirmedLoss = t.Loss >= kInaccuracyLoss ? ConfirmedLoss(t) : t.Loss;
        if (Cancelled()) {
            return std::nullopt;
        }
        t.Mark = ReviewVerdict(t.Loss, t.ConfirmedLoss, turnIndex);
        return t;
    }

    // Judges the turns after the last judged whose scores the searches so far tell: a turn
    // once the position after it is searched, or at once when it ended the game or was the
    // best turn.
    void JudgeWhatIsKnown(const std::vector<Position>& positions, const std::vector<Turn>& played,
                          const std::vector<SearchResult>& results,
                          std::vector<ReviewedTurn>& reviewed) {
        while (reviewed.size() < played.size() && reviewed.size() < results.size()) {
            const std::size_t i = reviewed.size();
            const SearchResult* after = i + 1 < results.size() ? &results[i + 1] : nullptr;
            std::optional<ReviewedTurn> t = Judge(positions[i], played[i], results[i], after, i);
            if (!t) {
                return;
            }
            reviewed.push_back(std::move(*t));
        }
    }

  private:
    // The loss the deeper look sees between the best turn and the one played.
    int ConfirmedLoss(const ReviewedTurn& t) {
        const auto scoreOf = [&](const Turn& turn) {
            if (turn.End != Outcome::None) {
                return EndScore(turn);
            }
            return -ShownScore(
                searcher_.Search(Play(t.Before, turn), rules_, deeper_, 0, cancel_).Score);
        };
        const int best = scoreOf(t.Best);
        return std::max(0, best - scoreOf(t.Played));
    }

    const Rules& rules_;
    SearchLimits limits_;
    SearchLimits deeper_;
    const std::atomic<bool>* cancel_;
    Searcher searcher_;
};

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
    Reviewer reviewer(rules, limits, cancel, endgame);
    std::vector<SearchResult> results;
    std::vector<ReviewedTurn> reviewed;
    for (const Position& p : positions) {
        // A search cut short is no judgement and is left out.
        results.push_back(reviewer.Search(p));
        if (reviewer.Cancelled()) {
            return reviewed;
        }
        reviewer.JudgeWhatIsKnown(positions, played, results, reviewed);
        if (reviewer.Cancelled()) {
            return reviewed;
        }
        if (progress) {
            progress(results.size(), positions.size());
        }
    }
    return reviewed;
}

namespace {

// A search that needs to go no deeper: it ran to the end of every line, or found a forced end.
bool Settled(const SearchResult& r) {
    return r.Solved || r.Score > kWinBound || r.Score < -kWinBound;
}

// A line, and the search's own score of it, which still tells a faster win from a slower one
// (and a longer loss from a shorter) where the shown score says only "won".
struct RankedLine {
    AnalysisLine Line;
    int Rank = 0;
};

// The line that starts with `t`, by a search of the position after it.
RankedLine LineAfter(Searcher& searcher, const Position& position, const Turn& t,
                     const Rules& rules, const SearchLimits& limits, std::uint64_t& nodes,
                     bool& solved) {
    if (t.End != Outcome::None) {
        // A win now is the fastest there is.
        return {{t, {t}, EndScore(t), 1}, t.End == Outcome::MoverWins ? kWinScore : 0};
    }
    const SearchResult reply = searcher.Search(Play(position, t), rules, limits);
    nodes += reply.Nodes;
    solved = solved && Settled(reply);
    RankedLine ranked{{t, {t}, -ShownScore(reply.Score), reply.Depth + 1}, -reply.Score};
    ranked.Line.Pv.insert(ranked.Line.Pv.end(), reply.Pv.begin(), reply.Pv.end());
    return ranked;
}

// The lines, each searched to `limits` by one searcher (so that every line's search reuses
// the others' work); adds the positions searched to `nodes` and tells whether every line's
// search needs to go no deeper.
std::vector<AnalysisLine> LinesBy(Searcher& searcher, const Position& position, const Rules& rules,
                                  const SearchLimits& limits, std::size_t count,
                                  std::uint64_t& nodes, bool& solved) {
    std::vector<Turn> turns;
    GenerateTurns(position, rules, turns);
    std::vector<AnalysisLine> lines;
    solved = true;
    if (turns.empty() || count == 0) {
        return lines;
    }
    if (count == 1 && turns.size() > 1) {
        const SearchResult best = searcher.Search(position, rules, limits);
        nodes += best.Nodes;
        solved = Settled(best);
        lines.push_back({best.Best, best.Pv, ShownScore(best.Score), best.Depth});
        return lines;
    }
    // Several lines, or a lone turn the search would not look past: each turn's line by a
    // search of the position after it one turn less deep, the same search for every line, so
    // that their scores compare.
    SearchLimits after = limits;
    after.MaxDepth = std::max(1, limits.MaxDepth - 1);
    std::vector<RankedLine> ranked;
    for (const Turn& t : turns) {
        ranked.push_back(LineAfter(searcher, position, t, rules, after, nodes, solved));
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const RankedLine& a, const RankedLine& b) { return a.Rank > b.Rank; });
    ranked.resize(std::min(ranked.size(), count));
    for (RankedLine& r : ranked) {
        lines.push_back(std::move(r.Line));
    }
    return lines;
}

} // namespace

std::vector<AnalysisLine> BestLines(const Position& position, const Rules& rules,
                                    const SearchLimits& limits, std::size_t count,
                                    const EndgameDatabase* endgame) {
    Searcher searcher;
    searcher.SetEndgameDatabase(endgame);
    std::uint64_t nodes = 0;
    bool solved = false;
    return LinesBy(searcher, position, rules, limits, count, nodes, solved);
}

void AnalyzeUntilStopped(const Position& position, const Rules& rules, std::size_t count,
                         const AnalysisReport& report, const std::atomic<bool>* stop,
                         const EndgameDatabase* endgame) {
    const auto stopped = [stop] { return stop != nullptr && stop->load(); };
    Searcher searcher;
    searcher.SetEndgameDatabase(endgame);
    AnalysisUpdate update;
    for (int depth = 1; depth <= kAnalysisMaxDepth && !stopped(); ++depth) {
        const SearchLimits limits{.MaxDepth = depth, .MaxNodes = 0, .TimeMs = 0, .Noise = 0};
        bool solved = false;
        std::vector<AnalysisLine> lines =
            LinesBy(searcher, position, rules, limits, count, update.Nodes, solved);
        if (stopped() || lines.empty()) {
            return;
        }
        update.Depth = depth;
        update.Lines = std::move(lines);
        update.Final = solved || depth == kAnalysisMaxDepth;
        report(update);
        if (update.Final) {
            return;
        }
    }
}

} // namespace pelmo::engine
