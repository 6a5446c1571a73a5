#pragma once

// "Analyzovať hru": the game in the move list reviewed off the window's thread, as the
// computer searches. The window shows its progress where it shows its messages, and may
// cancel it at once; a new game, an undo or anything else that changes the turns already
// played drops the review, running or done. The finished review is taken over on the
// window's thread: the move list shows its verdicts and graph, the export writes its notes,
// and the board frames the best turn of a position shown from the move list.

#include "core/turn_action.h"
#include "core/types.h"
#include "engine/analysis.h"
#include "ui/desktop/background_job.h"

#include <QColor>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QImage;

namespace pelmo {

class GameController;
class MessagePlace;
class TPlocha;
struct GameRecord;
struct PdnTurnNote;
struct TurnAnnotation;

// What the review says of one turn. Evaluations are in hundredths of a man from White's view
// (White ahead above zero); a won or lost game counts as ±engine::kDecidedScore.
struct TurnReview {
    int Before = 0;       // the position the turn was played in, with its best turn
    int After = 0;        // the position after the turn played
    int Loss = 0;         // what the turn cost its player, never below 0
    std::string Verdict;  // "", "?!", "?" or "??"
    std::string BestText; // the best turn as the move list writes it
    std::vector<Cell> BestCells;
    std::vector<ActionKind> BestKinds;
};

class GameReview {
  public:
    explicit GameReview(GameController& controller);
    ~GameReview();
    GameReview(const GameReview&) = delete;
    GameReview& operator=(const GameReview&) = delete;

    // The search each position gets; tests shorten it.
    engine::SearchLimits Limits = engine::ReviewLimits();
    // The computer's endgame database for the rules, when it has one ready: the review judges
    // the positions it holds exactly.
    std::function<std::shared_ptr<const engine::EndgameDatabase>(const engine::Rules&)> Endgames =
        [](const engine::Rules&) { return nullptr; };
    // The review was taken over, or dropped: the move list and the board show it afresh.
    std::function<void()> Changed = [] {};
    // A review's verdicts and graph have just been taken over.
    std::function<void()> Reviewed = [] {};
    // Where the review's progress shows while it runs, with a click that cancels it.
    void SetMessagePlace(MessagePlace* place) { messages_ = place; }

    // The menu item: reviews the turns recorded so far. A review already running goes on.
    void Start();
    // Drops a running review; nothing of it is taken over. Never waits for the worker.
    void Cancel();
    bool IsRunning() const { return job_.Running(); }
    // How far a running review is, 0..100.
    int Percent() const;
    // Its progress again, in the language now chosen.
    void TellProgress();
    // Per turn of the record, from the first; empty until a review is done.
    const std::vector<TurnReview>& Turns() const { return turns_; }
    // The record changed: a review of turns that are no longer the game's goes.
    void RecordChanged();
    // For the export: each turn's evaluation after it and its verdict.
    std::vector<PdnTurnNote> Notes() const;
    // The best turn in the position shown from the move list, framed as the hint frames.
    void DrawBestTurn(QImage& canvas, const TPlocha& board) const;

  private:
    void Finished(const std::vector<engine::ReviewedTurn>& reviewed);
    void Drop();
    bool StillOfThisGame() const;

    GameController& controller_;
    MessagePlace* messages_ = nullptr;
    // The record the review (running or done) belongs to: its start and steps.
    std::unique_ptr<GameRecord> reviewed_;
    std::vector<TurnReview> turns_;
    BackgroundJob job_; // last: its end waits for the worker
};

// The move list's view of a review: each turn's verdict, a tooltip with the evaluations and
// the best turn, and the evaluation after it.
std::vector<TurnAnnotation> AnnotationsOf(const std::vector<TurnReview>& turns);

// The frames of a turn to play on the board (the hint, the review's best turn): the piece to
// move in green, its landings in white, a piece taken by the huff in red, with rounded
// corners, unlike the square outlines of the last turn (gold, purple) and the cursor (cyan).
inline const QColor kFrameFrom{40, 200, 90};
inline const QColor kFrameLanding{240, 240, 240};
inline const QColor kFrameHuff{220, 50, 40};
void DrawTurnFrames(QImage& canvas, const TPlocha& board, const std::vector<Cell>& cells,
                    const std::vector<ActionKind>& kinds);

} // namespace pelmo
