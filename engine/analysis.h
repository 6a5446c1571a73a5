#pragma once

// Reviewing a game: every position searched once, and for each turn played the evaluation
// before and after it, the best turn and a verdict by the evaluation lost. Also the engine's
// turns written as the move list writes them. Runs on any thread; the caller sees progress
// through a callback and may cancel through a flag.

#include "core/notation.h"
#include "search.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelmo::engine {

// The turn as the move list records it, from the position it is played in.
RecordedTurn ToRecordedTurn(const Position& before, const Turn& turn);
// "h12 22-18x9".
std::string TurnText(const Position& before, const Turn& turn);
// Turns played one after another from `start`, separated by blanks.
std::string LineText(const Position& start, const std::vector<Turn>& line);

// The engine's turns for a recorded game from `start`: each recorded turn matched to the
// position's turn that the move list writes the same way. Stops before a turn left
// unfinished; nothing when a recorded turn is none of the position's.
std::optional<std::vector<Turn>>
TurnsOfRecord(const Position& start, const std::vector<RecordedTurn>& recorded, const Rules& rules);

// Evaluations for people are in hundredths of a man, from the mover's view; a won or lost
// game counts as kDecidedScore, so that a lost win costs more than any material.
inline constexpr int kDecidedScore = 3000;
int ShownScore(int searchScore);

// The verdict thresholds: the evaluation lost, in hundredths of a man.
inline constexpr int kInaccuracyLoss = 30; // "?!"
inline constexpr int kMistakeLoss = 90;    // "?"
inline constexpr int kBlunderLoss = 200;   // "??"
// "", "?!", "?" or "??".
const char* Verdict(int loss);

// A turn the first look finds costly is looked at again: the positions after it and after
// the best turn, each searched with this many times the nodes. Only the loss both looks see
// makes its verdict: one search scores the turns it compares by lines that a search of the
// next position often refutes, and small differences between them are mostly its own noise.
inline constexpr std::uint64_t kConfirmNodesFactor = 4;
// The first turns of a game get no "?!": the evaluation cannot yet tell openings apart by a
// third of a man. A turn there that loses a mistake's worth or more is still marked.
inline constexpr std::size_t kOpeningTurns = 3;
// The verdict of the turn played `turnIndex`-th (from 0) of its game, by the loss the first
// look saw and the loss the deeper look confirmed.
const char* ReviewVerdict(int loss, int confirmedLoss, std::size_t turnIndex);

// The search a review gives each position when not told otherwise: the top level's nodes.
inline constexpr std::uint64_t kReviewNodes = 400'000;
SearchLimits ReviewLimits();

struct ReviewedTurn {
    Position Before; // the position the turn was played in
    Turn Played;
    Turn Best;            // the search's best turn there
    std::vector<Turn> Pv; // its principal variation, Best first
    int BestScore = 0;    // the position's evaluation with the best turn (ShownScore)
    int PlayedScore = 0;  // with the turn played
    int Loss = 0;         // BestScore - PlayedScore, never below 0
    // The loss a deeper search of the positions after the turn and after the best one sees
    // (kConfirmNodesFactor); the first look's Loss where that found nothing to confirm.
    int ConfirmedLoss = 0;
    const char* Mark = ""; // ReviewVerdict: "", "?!", "?" or "??"
};

// (done, total) after each position searched.
using ReviewProgress = std::function<void(std::size_t, std::size_t)>;

// Reviews `played`, the turns of a game from `start` (as TurnsOfRecord gives them). One
// table serves the whole game, so neighbouring positions reuse each other's work. A turn
// whose first look costs an inaccuracy or more is confirmed by a deeper look before it gets
// its Mark. Progress counts the positions; a confirmation is part of its position's step. Returns
// fewer turns than played when `cancel` was set. An endgame database, when given, answers
// the positions it holds exactly (it must outlive the call).
std::vector<ReviewedTurn> ReviewGame(const Position& start, const std::vector<Turn>& played,
                                     const Rules& rules, const SearchLimits& limits,
                                     const ReviewProgress& progress = {},
                                     const std::atomic<bool>* cancel = nullptr,
                                     const EndgameDatabase* endgame = nullptr);

// One of a position's best lines: its first turn, the line from there, its evaluation from
// the mover's view (ShownScore) and the depth its search reached.
struct AnalysisLine {
    Turn First;
    std::vector<Turn> Pv; // First, the expected reply, ...
    int Score = 0;
    int Depth = 0;
};

// The `count` best turns of a position between turns, best first, each with its line. One
// line is the search's own best; several are each turn's line by a search of the position
// after it, one turn less deep, so that their scores compare. Fewer when the position has
// fewer turns; none when the game is over there.
std::vector<AnalysisLine> BestLines(const Position& position, const Rules& rules,
                                    const SearchLimits& limits, std::size_t count,
                                    const EndgameDatabase* endgame = nullptr);

// What an analysis that runs until stopped knows after each depth.
struct AnalysisUpdate {
    int Depth = 0;           // the depth every line was searched to
    std::uint64_t Nodes = 0; // positions searched so far, every line's together
    std::vector<AnalysisLine> Lines;
    bool Final = false; // nothing deeper to find: every line solved, or the deepest depth
};
using AnalysisReport = std::function<void(const AnalysisUpdate&)>;

// The deepest the analysis goes: beyond it a position of this game is long solved or
// hopeless to search further.
inline constexpr int kAnalysisMaxDepth = 40;

// Deepens the analysis of a position between turns one depth at a time, reporting the
// `count` best lines after each depth (as BestLines finds them),
// until `stop` is set, every line is solved or the deepest depth is reached. A depth cut
// short by `stop` is not reported. Nothing is reported for a position where the game is over.
// Runs on any thread; `report` is called on the caller's.
void AnalyzeUntilStopped(const Position& position, const Rules& rules, std::size_t count,
                         const AnalysisReport& report, const std::atomic<bool>* stop,
                         const EndgameDatabase* endgame = nullptr);

} // namespace pelmo::engine
