#include "game_review.h"

#include "core/game_history.h"
#include "core/notation.h"
#include "engine/position.h"
#include "engine/turns.h"
#include "persistence/nastavenia.h"
#include "persistence/pdn.h"
#include "ui/board/plocha.h"
#include "ui/play/game_controller.h"
#include "ui/play/qt_toolkit.h"
#include "ui/records/move_list_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QProgressDialog>
#include <algorithm>

namespace pelmo {

namespace {

constexpr int kPollMs = 100;

TurnReview FromEngine(const engine::ReviewedTurn& t) {
    const int sign = t.Before.Side == White ? 1 : -1;
    TurnReview review;
    review.Before = sign * t.BestScore;
    review.After = sign * t.PlayedScore;
    review.Loss = t.Loss;
    review.Verdict = t.Mark;
    review.BestText = engine::TurnText(t.Before, t.Best);
    for (const Action& action : engine::ToActions(t.Best)) {
        if (action.Kind != ActionKind::Finish) {
            review.BestCells.push_back(action.At);
            review.BestKinds.push_back(action.Kind);
        }
    }
    return review;
}

} // namespace

GameReview::GameReview(GameController& controller, QWidget& window)
    : controller_(controller), window_(window) {
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, [this] {
        Reap();
        if (running_ != nullptr && progress_ != nullptr) {
            progress_->setMaximum(static_cast<int>(running_->total.load()));
            progress_->setValue(static_cast<int>(running_->searched.load()));
        }
    });
}

GameReview::~GameReview() {
    for (auto& job : jobs_) {
        job->cancel = true;
    }
    // A cancelled search returns within a few hundred positions.
    for (auto& job : jobs_) {
        job->thread.join();
    }
}

void GameReview::Start() {
    if (running_ != nullptr) {
        ShowProgress();
        return;
    }
    const GameRecord& record = controller_.Record();
    const GameSnapshot& s = record.Start;
    const engine::Rules rules{.NoMoveIsDraw = controller_.Settings().NoMoveIsDraw};
    std::optional<std::vector<engine::Turn>> played;
    engine::Position start;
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
    Drop();
    reviewed_ = std::make_unique<GameRecord>(record);
    auto job = std::make_unique<Job>();
    Job* raw = job.get();
    raw->total = played->size() + 1;
    const std::uint64_t generation = ++generation_;
    // The worker owns copies of all it reads; its answer is queued to this object, which
    // joins every worker before it goes.
    raw->thread = std::thread([this, raw, start, turns = std::move(*played), rules, limits = Limits,
                               endgame = Endgames(rules), generation] {
        auto reviewed = std::make_shared<std::vector<engine::ReviewedTurn>>(engine::ReviewGame(
            start, turns, rules, limits,
            [raw](std::size_t done, std::size_t total) {
                raw->total = total;
                raw->searched = done;
            },
            &raw->cancel, endgame.get()));
        if (!raw->cancel) {
            QMetaObject::invokeMethod(
                this, [this, generation, reviewed] { Finished(generation, std::move(*reviewed)); },
                Qt::QueuedConnection);
        }
        raw->done = true;
    });
    running_ = raw;
    jobs_.push_back(std::move(job));
    poll_.start();
    ShowProgress();
}

void GameReview::ShowProgress() {
    if (progress_ == nullptr) {
        progress_ = new QProgressDialog(&window_);
        RetranslateProgress();
        progress_->installEventFilter(this); // its texts follow a change of language
        // The game stays playable meanwhile; whatever changes its turns drops the review.
        progress_->setWindowModality(Qt::NonModal);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        progress_->setMinimumDuration(0);
        progress_->setMinimumWidth(320);
        // The button, Esc and the window's close all cancel.
        connect(progress_, &QProgressDialog::canceled, this,
                [this] { controller_.Guarded([this] { Cancel(); }); });
        connect(progress_, &QDialog::rejected, this,
                [this] { controller_.Guarded([this] { Cancel(); }); });
    }
    progress_->setMaximum(running_ != nullptr ? static_cast<int>(running_->total.load()) : 1);
    progress_->setValue(running_ != nullptr ? static_cast<int>(running_->searched.load()) : 0);
    progress_->show();
    progress_->raise();
}

void GameReview::Cancel() {
    if (running_ == nullptr) {
        return;
    }
    running_->cancel = true;
    running_ = nullptr;
    ++generation_;
    reviewed_.reset();
    if (progress_ != nullptr) {
        progress_->hide();
    }
}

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

void GameReview::Reap() {
    std::erase_if(jobs_, [](std::unique_ptr<Job>& job) {
        if (!job->done) {
            return false;
        }
        job->thread.join();
        return true;
    });
    if (jobs_.empty()) {
        poll_.stop();
    }
}

void GameReview::Finished(std::uint64_t generation, std::vector<engine::ReviewedTurn> reviewed) {
    if (generation != generation_ || running_ == nullptr) {
        return; // cancelled, or the game changed meanwhile
    }
    running_ = nullptr;
    if (progress_ != nullptr) {
        progress_->hide();
    }
    turns_.clear();
    for (const engine::ReviewedTurn& t : reviewed) {
        turns_.push_back(FromEngine(t));
    }
    Changed();
    controller_.RequestRepaint();
}

bool GameReview::StillOfThisGame() const {
    const GameRecord& now = controller_.Record();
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
        notes.push_back({t.After, NagOfVerdict(t.Verdict)});
    }
    return notes;
}

void GameReview::RetranslateProgress() {
    progress_->setWindowTitle(QCoreApplication::translate("GameReview", "Analýza hry"));
    progress_->setLabelText(QCoreApplication::translate("GameReview", "Počítač analyzuje hru…"));
    progress_->setCancelButtonText(QCoreApplication::translate("GameReview", "Zrušiť"));
}

bool GameReview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == progress_ && event->type() == QEvent::LanguageChange) {
        RetranslateProgress();
    }
    return QObject::eventFilter(watched, event);
}

void GameReview::DrawBestTurn(QImage& canvas, const TPlocha& board) const {
    if (!controller_.Browsed()) {
        return;
    }
    // The position shown is the one after the chosen turn: the turn to frame is the best
    // one there, instead of the turn played next.
    const std::size_t next = static_cast<std::size_t>(controller_.BrowsedTurn()) + 1;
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
        painter.drawRoundedRect(square.adjusted(width, width, -width - 1, -width - 1), 3 * width,
                                3 * width);
    }
}

} // namespace pelmo
