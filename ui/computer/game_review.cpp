/*
 * Reviews the recorded game on a background job and keeps the outcome as scores, verdicts and best
 * turns that the move list, the export and the board read. Start copies the record into reviewed_
 * and launches the job; Finished converts the engine's turns into turns_ and tells the listeners.
 * reviewed_ and turns_ belong together: RecordChanged compares the first with the current record
 * and drops both when the turns reviewed are no longer the game's. An entry of turns_ has the
 * index of its turn in the record.
 */
#include "game_review.h"

#include "core/game_history.h"
#include "core/notation.h"
#include "engine/position.h"
#include "engine/turns.h"
#include "persistence/nastavenia.h"
#include "persistence/pdn.h"
#include "ui/board/plocha.h"
#include "ui/desktop/message_place.h"
#include "ui/play/game_controller.h"
#include "ui/play/qt_toolkit.h"
#include "ui/records/move_list_window.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>

namespace pelmo {

namespace {

// The engine scores a turn for the side that plays it, so Black's scores change sign here to give
// White's view. With Black to play, a best score of 150 and a played score of 50 become Before
// -150 and After -50; Loss is the player's own and keeps its sign.
TurnReview FromEngine(const engine::ReviewedTurn& t) {
    const int sign = t.Before.Side == White ? 1 : -1;
    TurnReview review;
    review.Before = sign * t.BestScore;
    review.After = sign * t.PlayedScore;
    review.Loss = t.Loss;
    review.Verdict = t.Mark;
    review.BestText = engine::TurnText(t.Before, t.Best);
    for (const Action& action : engine::ToActions(t.Best)) {
        // Finish gets no frame. Cell and kind are pushed in pairs, because DrawTurnFrames matches
        // the two lists by index.
        if (action.Kind != ActionKind::Finish) {
            review.BestCells.push_back(action.At);
            review.BestKinds.push_back(action.Kind);
        }
    }
    return review;
}

} // namespace

GameReview::GameReview(GameController& controller) : controller_(controller) {
    job_.Progressed = [this](std::size_t, std::size_t) { TellProgress(); };
}

GameReview::~GameReview() = default;

void GameReview::Start() {
    controller_.LeaveEditing(); // the review is of the game, shown on the board again
    if (IsRunning()) {
        return;
    }
    const GameRecord& record = controller_.Record();
    const GameSnapshot& s = record.Start;
    const engine::Rules rules{.NoMoveIsDraw = controller_.Settings().NoMoveIsDraw};
    std::optional<std::vector<engine::Turn>> played;
    engine::Position start;
    // A record that starts in the middle of a turn is not converted, so played stays without a
    // value and ends in the same message as a record with no whole turn.
    if (engine::IsBetweenTurns(s.Pieces, s.Referee)) {
        start = engine::FromGame(s);
        played = engine::TurnsOfRecord(start, SplitTurns(record), rules);
    }
    if (!played || played->empty()) {
        controller_.Ui().ShowMessage(
            QCoreApplication::translate("GameReview", "V zázname hry nie je žiadny celý ťah, "
                                                      "ktorý by sa dal analyzovať.")
                .toStdString());
        return;
    }
    // Drop comes after the check above, so a refused start leaves the earlier review shown, and
    // before reviewed_ is set, because it resets that pointer.
    Drop();
    reviewed_ = std::make_unique<GameRecord>(record);
    // The worker owns copies of all it reads.
    job_.Start(
        [start, turns = std::move(*played), rules, limits = Limits,
         endgame = Endgames(rules)](const JobControl& job) {
            // The captured shared_ptr keeps the endgame database alive while the engine uses the
            // bare pointer, which is null when Endgames gave none.
            return engine::ReviewGame(
                start, turns, rules, limits,
                [&job](std::size_t done, std::size_t total) { job.Progress(done, total); },
                job.CancelFlag(), endgame.get());
        },
        [this](const std::vector<engine::ReviewedTurn>& reviewed) { Finished(reviewed); });
    TellProgress();
}

// Multiplied before dividing, since integer division would otherwise give 0 until the end: 3 of 8
// gives 300 / 8 = 37. A total of zero counts as 0 percent.
int GameReview::Percent() const {
    return job_.Total() == 0 ? 0 : static_cast<int>(job_.Done() * 100 / job_.Total());
}

// With no job running this takes the message away, which is why Cancel and Finished call it too.
void GameReview::TellProgress() {
    if (messages_ == nullptr) {
        return;
    }
    if (!IsRunning()) {
        messages_->Clear(MessagePlace::Topic::Review);
        return;
    }
    messages_->Say(
        MessagePlace::Topic::Review,
        {.Text = QCoreApplication::translate("GameReview", "Analýza hry %1 %").arg(Percent()),
         .Percent = Percent(),
         .Cancel = [this] { controller_.Guarded([this] { Cancel(); }); }});
}

// turns_ needs no clearing here: Start emptied it through Drop before the job began.
void GameReview::Cancel() {
    if (!IsRunning()) {
        return;
    }
    job_.Cancel();
    reviewed_.reset();
    TellProgress();
}

// Listeners are told only when there were verdicts to lose, so dropping an empty or still running
// review redraws nothing.
void GameReview::Drop() {
    Cancel();
    const bool had = !turns_.empty();
    turns_.clear();
    reviewed_.reset();
    if (had) {
        Changed();
        controller_.RequestRepaint();
    }
}

// turns_ is complete before Changed is called, as its listeners may read Turns(). Reviewed follows
// only here, never after a drop.
void GameReview::Finished(const std::vector<engine::ReviewedTurn>& reviewed) {
    turns_.clear();
    for (const engine::ReviewedTurn& t : reviewed) {
        turns_.push_back(FromEngine(t));
    }
    TellProgress();
    Changed();
    Reviewed();
    controller_.RequestRepaint();
}

bool GameReview::StillOfThisGame() const {
    const GameRecord& now = controller_.Record();
    // The reviewed steps must be the beginning of the current ones: after 12 reviewed steps,
    // playing on to 15 keeps the review, going back to 11 ends it. The size is compared first
    // because std::equal reads as many steps from the current record as were reviewed.
    return reviewed_ != nullptr && now.Start == reviewed_->Start &&
           now.Steps.size() >= reviewed_->Steps.size() &&
           std::equal(reviewed_->Steps.begin(), reviewed_->Steps.end(), now.Steps.begin());
}

void GameReview::RecordChanged() {
    if (reviewed_ != nullptr && !StillOfThisGame()) {
        Drop();
    }
}

std::vector<PdnTurnNote> GameReview::Notes() const {
    std::vector<PdnTurnNote> notes;
    for (const TurnReview& t : turns_) {
        notes.push_back({t.After, NagOfVerdict(t.Verdict), std::nullopt});
    }
    return notes;
}

void GameReview::DrawBestTurn(QImage& canvas, const TPlocha& board) const {
    if (!controller_.Browsed() || controller_.BrowsedTurn() < 0) {
        return; // the game, or a position off its record
    }
    // The position shown is the one after the chosen turn: the turn to frame is the best
    // one there, instead of the turn played next.
    const std::size_t next = static_cast<std::size_t>(controller_.BrowsedTurn()) + 1;
    // With ten turns reviewed, browsing turn 4 frames turns_[5]; turn 9 gives 10, past the end,
    // and frames nothing.
    if (next < turns_.size()) {
        DrawTurnFrames(canvas, board, turns_[next].BestCells, turns_[next].BestKinds);
    }
}

std::vector<TurnAnnotation> AnnotationsOf(const std::vector<TurnReview>& turns) {
    const auto men = [](int hundredths) { return QString::number(hundredths / 100.0, 'f', 2); };
    std::vector<TurnAnnotation> annotations;
    for (const TurnReview& t : turns) {
        const QString tip =
            QCoreApplication::translate("GameReview",
                                        "Hodnotenie pred ťahom %1, po ňom %2 (kladné: prevaha "
                                        "bieleho). Najlepší ťah: %3.")
                .arg(men(t.Before), men(t.After), QString::fromStdString(t.BestText));
        annotations.push_back({QString::fromStdString(t.Verdict), tip, t.After});
    }
    return annotations;
}

void DrawTurnFrames(QImage& canvas, const TPlocha& board, const std::vector<Cell>& cells,
                    const std::vector<ActionKind>& kinds) {
    if (cells.empty()) {
        return;
    }
    QPainter painter(&canvas);
    // A board size of 800 gives a width of 5; one of 300 would give 1 and is raised to 2.
    const int width = std::max(2, board.BoardSize / 160);
    for (std::size_t i = 0; i < cells.size() && i < kinds.size(); ++i) {
        const QColor color = kinds[i] == ActionKind::Huff   ? kFrameHuff
                             : kinds[i] == ActionKind::From ? kFrameFrom
                                                            : kFrameLanding;
        QPen pen(color, width);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Rounded, so that a frame is never taken for the square outline of the last turn or
        // of the keyboard's cursor.
        const QRect square = board.SquareRect(cells[i].X, cells[i].Y);
        // Drawn inside the square by the pen's width, because a stroke lies on both sides of its
        // outline and would spill into the neighbouring squares.
        painter.drawRoundedRect(square.adjusted(width, width, -width - 1, -width - 1), 3 * width,
                                3 * width);
    }
}

} // namespace pelmo
