/*
 * Shows a running analysis of the position on the board: the score, the leading lines, an endgame
 * database's verdict and, while the computer searches, its thinking instead. Follow compares the
 * position shown with the one analysed, and Start runs the search as a job whose updates come back
 * through Show. FollowComputer takes the view over for the computer's search and hands it back
 * through Follow. Scores and lines are read against position_, so it is set before their updates
 * are shown. Clicking a line puts its positions on the board through the controller; updates
 * arriving meanwhile wait in held_ until StopStepping.
 */
#include "analysis_window.h"

#include "engine/turns.h"
#include "persistence/saved_game.h"
#include "ui/desktop/side_windows.h"
#include "ui/play/game_controller.h"
#include "ui/play/qt_toolkit.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace pelmo {

namespace {

// The bar shows up to this many men of advantage either way; a won game fills it.
constexpr double kBarMen = 5.0;

// The evaluation of a line from White's side: the engine scores from the side to move's.
int WhitesScore(int moversScore, int sideToMove) {
    // With Black to move, a score of -150 comes out as +150, which the view shows as +1.50 for
    // White.
    return sideToMove == White ? moversScore : -moversScore;
}

// The bar of the evaluation: White's share of it light, Black's dark, even in the middle.
class EvaluationBar : public QWidget {
  public:
    explicit EvaluationBar(QWidget* parent) : QWidget(parent) { setFixedHeight(12); }
    void SetMen(double men) {
        // Clamped so that the light part can't be drawn past either end; a lead of 8 men fills the
        // bar just as 5 does.
        men_ = std::clamp(men, -kBarMen, kBarMen);
        update();
    }

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        // drawRect outlines one pixel beyond the rectangle's width and height, so the right and
        // bottom edges are pulled in to keep the frame inside the widget.
        const QRect all = rect().adjusted(0, 0, -1, -1);
        // Half the width is an even game. At +2.5 men the share is 0.5 + 2.5 / 5 / 2 = 0.75 of the
        // bar, at -5 it is 0.
        const int white = static_cast<int>(std::lround(all.width() * (0.5 + men_ / kBarMen / 2)));
        painter.fillRect(all, QColor(40, 40, 40));
        painter.fillRect(QRect(all.left(), all.top(), white, all.height()), QColor(235, 228, 210));
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(all);
        // Drawn after both fills, so that the middle stays marked whichever side covers it.
        painter.drawLine(all.center().x(), all.top(), all.center().x(), all.bottom());
    }

  private:
    double men_ = 0;
};

// A line of the view, which a click steps through.
class LineLabel : public QLabel {
  public:
    LineLabel(QWidget* parent, std::function<void()> clicked)
        : QLabel(parent), clicked_(std::move(clicked)) {
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void mousePressEvent(QMouseEvent* /*event*/) override { clicked_(); }

  private:
    std::function<void()> clicked_;
};

// The buttons the view shares with the move list say what the move list's say, in its words.
QString MoveListText(const char* text) {
    // The context has to be the move list's class name: tr() here would look the text up under
    // this window's own context.
    return QCoreApplication::translate("MoveListWindow", text);
}

// The text by which a step shown on the board is recognised again: ShowStep stores it and Follow
// compares it, so both must build it here.
std::string SavedForm(const GameSnapshot& shown) {
    return FormatSavedGame(shown.Pieces, shown.Referee, false);
}

} // namespace

// Qt::Window makes this a window of its own although it has a parent, which still owns it.
// Retranslate comes last because it writes to labels and buttons that must all exist by then.
AnalysisWindow::AnalysisWindow(GameController& controller, EndgameFor endgames, QWidget* parent)
    : QWidget(parent, Qt::Window), controller_(controller), endgames_(std::move(endgames)) {
    setObjectName(QStringLiteral("analysisWindow"));
    auto* layout = new QVBoxLayout(this);
    // The evaluation, and beside it whose thinking it is while the computer's is shown.
    auto* top = new QHBoxLayout;
    evaluation_ = new QLabel(this);
    QFont large = evaluation_->font();
    large.setPointSizeF(large.pointSizeF() * 1.6);
    large.setBold(true);
    evaluation_->setFont(large);
    top->addWidget(evaluation_);
    heading_ = new QLabel(this);
    heading_->setWordWrap(true);
    heading_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    // Its room is kept while it is hidden, so that the window keeps its size as the
    // computer's thinking comes and goes.
    QSizePolicy keepRoom = heading_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    heading_->setSizePolicy(keepRoom);
    top->addWidget(heading_, 1);
    layout->addLayout(top);
    // Show casts bar_ back to EvaluationBar without a check, so nothing else may be put here.
    bar_ = new EvaluationBar(this);
    layout->addWidget(bar_);
    depth_ = new QLabel(this);
    layout->addWidget(depth_);
    for (std::size_t i = 0; i < kLines; ++i) {
        // A click goes to the position after the line's first turn, also when a later turn of the
        // same line is on the board.
        lines_[i] = new LineLabel(this, [this, i] { StepThrough(i, 1); });
        lines_[i]->setMinimumWidth(1); // a long line is shortened, never widens the window
        layout->addWidget(lines_[i]);
    }
    auto* steps = new QHBoxLayout;
    back_ = new QPushButton(QStringLiteral("◀"), this);
    forward_ = new QPushButton(QStringLiteral("▶"), this);
    toGame_ = new QPushButton(this);
    playOn_ = new QPushButton(this);
    for (QPushButton* arrow : {back_, forward_}) {
        // One and a half times as wide as high: a hint 24 pixels high gives a button 36 wide.
        arrow->setFixedWidth(arrow->sizeHint().height() * 3 / 2);
    }
    connect(back_, &QPushButton::clicked, this, [this] { StepBack(); });
    connect(forward_, &QPushButton::clicked, this, [this] { StepForward(); });
    connect(toGame_, &QPushButton::clicked, this,
            [this] { controller_.Guarded([this] { controller_.ReturnToGame(); }); });
    connect(playOn_, &QPushButton::clicked, this, [this] {
        if (PlayOn) {
            controller_.Guarded([this] { PlayOn(); });
        }
    });
    for (QPushButton* button : {back_, forward_, toGame_, playOn_}) {
        button->setFocusPolicy(Qt::NoFocus); // the arrow keys stay the view's
        steps->addWidget(button);
    }
    steps->addStretch();
    layout->addLayout(steps);
    endgameLabel_ = new QLabel(this);
    endgameLabel_->setWordWrap(true);
    layout->addWidget(endgameLabel_);
    // The computer's last thinking, on one line shortened as the lines are, in room kept for
    // it so that the window does not grow when it comes.
    computersTurnLabel_ = new QLabel(this);
    computersTurnLabel_->setMinimumWidth(1);
    QSizePolicy keepLine = computersTurnLabel_->sizePolicy();
    keepLine.setRetainSizeWhenHidden(true);
    computersTurnLabel_->setSizePolicy(keepLine);
    layout->addWidget(computersTurnLabel_);
    layout->addStretch();
    ShowStepButtons();
    resize(360, sizeHint().height());
    MakeSideWindow(*this); // beside the main window, whole on its screen
    Retranslate();
}

AnalysisWindow::~AnalysisWindow() = default;

// Besides a change of language, this redraws the whole view after its state changed: Start,
// FollowComputer and showEvent call it. With no result yet it puts the waiting texts in place of
// the old evaluation and lines.
void AnalysisWindow::Retranslate() {
    setWindowTitle(tr("Analýza pozície — Pelmo"));
    back_->setToolTip(tr("O ťah späť (šípka doľava)"));
    forward_->setToolTip(tr("O ťah ďalej (šípka doprava)"));
    toGame_->setText(MoveListText("Späť k hre"));
    toGame_->setToolTip(MoveListText("Zobraziť opäť hru tak, ako práve stojí (Esc)"));
    playOn_->setText(MoveListText("Hrať od tejto pozície"));
    playOn_->setToolTip(MoveListText("Začať novú hru z pozície na šachovnici"));
    heading_->setText(HeadingText());
    heading_->setVisible(ShowsComputersThinking());
    if (latest_) {
        Show(*latest_);
    } else {
        evaluation_->setText(QStringLiteral("…"));
        depth_->setText(analysed_ || ShowsComputersThinking() ? tr("Počítač premýšľa…")
                                                              : tr("Analýza čaká na koniec ťahu."));
        for (QLabel* line : lines_) {
            line->clear();
        }
    }
    endgameLabel_->setText(EndgameText());
    ShowComputersTurn();
}

// Brings the view in line with the board. The checks run in order: the view's own steps are left
// alone, then the computer's thinking keeps its place, and only then is a new search considered. A
// hidden window does nothing, and showEvent catches up.
void AnalysisWindow::Follow() {
    if (!isVisible()) {
        return;
    }
    if (Stepping()) {
        const std::optional<GameSnapshot>& browsed = controller_.Browsed();
        if (browsed && SavedForm(*browsed) == steppedShown_) {
            return; // the view's own step along a line
        }
        StopStepping(); // back to the game, or to a turn of the move list
    }
    const std::optional<Analysed> shown = ShownForm();
    // Has to run before computer_ can turn Off below: it does nothing until then, and the branch
    // below records the position that follows the computer's turn itself.
    KeepComputersTurn(shown);
    // After the choice the board still holds the position the computer thought about. The hashes
    // are compared so that its lines stay up until the board moves on.
    if (computer_ == Computer::Thinking ||
        (computer_ == Computer::Chosen && ShownPosition() == computersPosition_)) {
        return; // the computer's thinking stays until its turn is played
    }
    if (computer_ != Computer::Off) {
        computer_ = Computer::Off;
        // The computer's search replaced the view's own results, so a search must start even if
        // the position equals the one last analysed.
        restart_ = true;
        if (computersTurn_) {
            computersTurn_->After = shown; // none yet while its capture glides
        }
    }
    // Nothing new to think about, so the running search keeps the depth it has reached. A changed
    // rule also counts as new, since Analysed holds it beside the hash.
    if (shown == analysed_ && !restart_) {
        return;
    }
    restart_ = false;
    analysed_ = shown;
    Start();
}

// Takes each report of the computer's search. The first running one clears the view's own
// analysis, later ones only show their lines. A finished search either holds the chosen turn on
// view or, when no turn was chosen, gives the view back to its own analysis.
void AnalysisWindow::FollowComputer(const ComputerPlayer::Thinking& thinking) {
    if (thinking.Running) {
        if (computer_ != Computer::Thinking) {
            // The view's own analysis gives the processor to the computer's search.
            job_.Cancel();
            held_.reset();
            latest_.reset();
            computer_ = Computer::Thinking;
            computersTurn_.reset();
            computersPosition_ = engine::Hash(thinking.Position);
            // Set before ProbeEndgame, which looks up position_, and before Show, which needs its
            // side to move to turn the scores to White's side.
            position_ = thinking.Position;
            ProbeEndgame();
            clock_.start();
            Retranslate();
        }
        if (!thinking.Update.Lines.empty()) {
            Show(thinking.Update);
        }
        return;
    }
    if (computer_ != Computer::Thinking) {
        return;
    }
    if (thinking.TurnChosen) {
        computer_ = Computer::Chosen;
        if (!thinking.Update.Lines.empty()) {
            Show(thinking.Update); // the turn it will play
            // After is left empty because the turn has not been played yet; Follow or
            // KeepComputersTurn fills it in once the board shows the position it led to.
            computersTurn_ = ComputersTurn{thinking.Position, thinking.Update.Lines.front(),
                                           thinking.Update.Depth, std::nullopt};
        }
    } else {
        computer_ = Computer::Off;
        restart_ = true;
    }
    Follow();
}

// What a search would be about, or nothing in mid-turn and after the game's end. Follow compares
// two of these to tell whether to start again.
std::optional<AnalysisWindow::Analysed> AnalysisWindow::ShownForm() const {
    const TFigurky& pieces = controller_.ShownPieces();
    const TRozhodca& referee = controller_.ShownReferee();
    // In the middle of a turn there is no position to think about yet.
    if (!engine::IsBetweenTurns(pieces, referee) || referee.GameOver) {
        return std::nullopt;
    }
    return Analysed{ShownPosition(), controller_.Game().Settings.NoMoveIsDraw};
}

// The Huff button's state goes into the position here just as it does in Start, so that a right to
// huff makes a different position with its own hash.
std::uint64_t AnalysisWindow::ShownPosition() const {
    return engine::Hash(engine::FromGame(controller_.ShownPieces(), controller_.ShownReferee(),
                                         controller_.Ui().ButtonEnabled(Button::Huff)));
}

// Looks up position_, which must already be set, and leaves endgame_ empty when there is no
// database or no entry. The database is returned so that Start can hand the same one to the
// search.
std::shared_ptr<const engine::EndgameDatabase> AnalysisWindow::ProbeEndgame() {
    endgame_.reset();
    const engine::Rules rules{.NoMoveIsDraw = controller_.Game().Settings.NoMoveIsDraw};
    std::shared_ptr<const engine::EndgameDatabase> database =
        endgames_ ? endgames_(rules) : nullptr;
    if (database) {
        endgame_ = database->Probe(position_);
    }
    return database;
}

void AnalysisWindow::Start() {
    // The old job is stopped before its results are dropped, so that the new position begins with
    // none of them.
    job_.Cancel();
    held_.reset();
    latest_.reset();
    endgame_.reset();
    if (analysed_) {
        const TFigurky& pieces = controller_.ShownPieces();
        const TRozhodca& referee = controller_.ShownReferee();
        position_ = engine::FromGame(pieces, referee, controller_.Ui().ButtonEnabled(Button::Huff));
        const engine::Rules rules{.NoMoveIsDraw = controller_.Game().Settings.NoMoveIsDraw};
        std::shared_ptr<const engine::EndgameDatabase> database = ProbeEndgame();
        clock_.start();
        // The job gets copies of the position and the rules, and its own share in the database, so
        // the window can move on to another position while it runs.
        job_.Start(
            [this, position = position_, rules, database](const JobControl& control) {
                engine::AnalyzeUntilStopped(
                    position, rules, kLines,
                    [this, &control](const engine::AnalysisUpdate& update) {
                        // Show changes widgets, which Qt allows only on the window's thread, so
                        // the update is copied and posted instead of shown from the search.
                        control.Post([this, update] { Show(update); });
                    },
                    control.CancelFlag(), database.get());
                return 0;
            },
            [](int) {});
    }
    // Also needed when there is nothing to analyse: it clears the previous lines and says that the
    // analysis is waiting.
    Retranslate();
}

// Scores are in hundredths of a man: 135 is shown as +1.35. From kDecidedScore on, either way, the
// winner is named instead, since the number no longer measures men.
QString AnalysisWindow::EvaluationText() const {
    if (!latest_ || latest_->Lines.empty()) {
        return {};
    }
    const int score = WhitesScore(latest_->Lines.front().Score, position_.Side);
    if (std::abs(score) >= engine::kDecidedScore) {
        return score > 0 ? tr("Biely vyhráva") : tr("Čierny vyhráva");
    }
    return QString::asprintf("%+.2f", score / 100.0);
}

QString AnalysisWindow::LineText(std::size_t line) const {
    if (!latest_ || line >= latest_->Lines.size()) {
        return {};
    }
    const engine::AnalysisLine& l = latest_->Lines[line];
    const int score = WhitesScore(l.Score, position_.Side);
    const QString value = std::abs(score) >= engine::kDecidedScore
                              ? (score > 0 ? tr("výhra bieleho") : tr("výhra čierneho"))
                              : QString::asprintf("%+.2f", score / 100.0);
    // The value and the turns are filled in by one call, so a percent sign in the first could not
    // be taken for a place of the second.
    return QStringLiteral("%1. %2   %3")
        .arg(line + 1)
        .arg(value, QString::fromStdString(engine::LineText(position_, l.Pv)));
}

// Reads the turn against the position kept with it, not position_, which has moved on by now.
// Empty while the computer's thinking fills the view itself.
QString AnalysisWindow::ComputersTurnText() const {
    if (!computersTurn_ || computer_ != Computer::Off) {
        return {};
    }
    const ComputersTurn& turn = *computersTurn_;
    const int score = WhitesScore(turn.Line.Score, turn.Before.Side);
    const QString value = std::abs(score) >= engine::kDecidedScore
                              ? (score > 0 ? tr("výhra bieleho") : tr("výhra čierneho"))
                              : QString::asprintf("%+.2f", score / 100.0);
    return tr("Počítač k svojmu ťahu: %1 v hĺbke %2: %3")
        .arg(value)
        .arg(turn.Depth)
        .arg(QString::fromStdString(engine::LineText(turn.Before, turn.Line.Pv)));
}

// The computer's last turn stays told until a position after the one it led to is shown.
void AnalysisWindow::KeepComputersTurn(const std::optional<Analysed>& shown) {
    if (!computersTurn_ || !shown || computer_ != Computer::Off) {
        return;
    }
    // The first settled position after the turn is taken as the one it led to; a capture still
    // gliding gives none, so this may come several calls later. Any different position after that
    // drops the text.
    if (!computersTurn_->After) {
        computersTurn_->After = shown;
    } else if (*computersTurn_->After != *shown) {
        computersTurn_.reset();
    }
    ShowComputersTurn();
}

void AnalysisWindow::ShowComputersTurn() {
    const QString whole = ComputersTurnText();
    computersTurnLabel_->setText(computersTurnLabel_->fontMetrics().elidedText(
        whole, Qt::ElideRight, computersTurnLabel_->width()));
    computersTurnLabel_->setToolTip(whole);
    computersTurnLabel_->setVisible(!whole.isEmpty());
}

QString AnalysisWindow::HeadingText() const {
    return ShowsComputersThinking() ? tr("Vlastná úvaha počítača") : QString();
}

// The result is the side to move's, so a Win with Black to move and a Loss with White to move both
// name Black as the winner.
QString AnalysisWindow::EndgameText() const {
    if (!endgame_) {
        return {};
    }
    const bool whiteToMove = position_.Side == White;
    switch (endgame_->Outcome) {
    case engine::EndgameValue::Result::Draw:
        return tr("Databáza koncoviek: remíza.");
    case engine::EndgameValue::Result::Win:
        return (whiteToMove ? tr("Databáza koncoviek: biely vyhrá, ťahov do konca: %1.")
                            : tr("Databáza koncoviek: čierny vyhrá, ťahov do konca: %1."))
            .arg(endgame_->Turns);
    case engine::EndgameValue::Result::Loss:
        return (whiteToMove ? tr("Databáza koncoviek: čierny vyhrá, ťahov do konca: %1.")
                            : tr("Databáza koncoviek: biely vyhrá, ťahov do konca: %1."))
            .arg(endgame_->Turns);
    }
    return {};
}

// Shows an update of the view's own search or of the computer's. During stepping it is only kept,
// the newest replacing the one before, because the steps belong to the lines as they stood at the
// click.
void AnalysisWindow::Show(const engine::AnalysisUpdate& update) {
    if (Stepping()) {
        held_ = update; // the lines stay as they were clicked until the stepping ends
        return;
    }
    latest_ = update;
    evaluation_->setText(EvaluationText());
    // An update without lines has no score to draw, so the bar keeps its last one.
    if (!update.Lines.empty()) {
        static_cast<EvaluationBar*>(bar_)->SetMen(
            WhitesScore(update.Lines.front().Score, position_.Side) / 100.0);
    }
    // The floor of a millisecond avoids dividing by zero when the first update comes at once.
    // 3,000,000 positions in 2 seconds are shown as 1.50.
    const double seconds = std::max(0.001, static_cast<double>(clock_.elapsed()) / 1000.0);
    const QString speed =
        QString::number(static_cast<double>(update.Nodes) / seconds / 1e6, 'f', 2);
    depth_->setText(update.Final
                        ? tr("Hĺbka %1 · hotovo").arg(update.Depth)
                        : tr("Hĺbka %1 · %2 M pozícií za sekundu").arg(update.Depth).arg(speed));
    ShowLines();
}

// Each line on a line of its own, shortened to the window's width with the whole line in its
// tooltip.
void AnalysisWindow::ShowLines() {
    for (std::size_t i = 0; i < kLines; ++i) {
        QFont font = lines_[i]->font();
        // steppedLine_ keeps its number after the stepping ends, so it counts only while
        // Stepping() holds.
        font.setBold(Stepping() && i == steppedLine_); // the line on the board
        lines_[i]->setFont(font);
        // Shortened by the font it is shown in, the bold one wider.
        const QString whole = LineText(i);
        lines_[i]->setText(
            QFontMetrics(font).elidedText(whole, Qt::ElideRight, lines_[i]->width()));
        lines_[i]->setToolTip(whole);
    }
    ShowStepButtons();
}

// The shortened texts fit one width only, so they are cut anew from the whole lines.
void AnalysisWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ShowLines();
    ShowComputersTurn();
}

void AnalysisWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Hiding cancelled the job but left analysed_ as it may be, so without this Follow could find
    // the same position and leave the search stopped.
    restart_ = true;
    Follow();
    Retranslate();
}

void AnalysisWindow::hideEvent(QHideEvent* event) {
    job_.Cancel();
    QWidget::hideEvent(event);
}

// Shows the position after `turns` turns of a line, where 0 is the position the line starts from.
// Returns false and leaves the board alone when there is no such line or it is too short.
bool AnalysisWindow::StepThrough(std::size_t line, std::size_t turns) {
    if (!latest_ || line >= latest_->Lines.size()) {
        return false;
    }
    // Built once for a line and then reused. Four turns give five positions, steps 0 to 4, so a
    // step of 5 is refused below.
    if (!Stepping() || line != steppedLine_) {
        steps_.clear();
        engine::Position at = position_;
        steps_.push_back(engine::ToGame(at));
        for (const engine::Turn& turn : latest_->Lines[line].Pv) {
            at = engine::Play(at, turn);
            const bool ends = turn.End != engine::Outcome::None;
            steps_.push_back(engine::ToGame(at));
            // The snapshot is marked as over by the engine's outcome, which ShowStepButtons reads
            // to refuse playing on from it.
            steps_.back().Referee.GameOver = ends;
            if (ends) {
                break;
            }
        }
        steppedLine_ = line;
    }
    if (turns >= steps_.size()) {
        return false;
    }
    step_ = static_cast<int>(turns);
    ShowStep();
    return true;
}

void AnalysisWindow::StepForward() {
    const int next = step_ + 1; // the first turn of the first line when none is shown
    StepThrough(Stepping() ? steppedLine_ : 0, static_cast<std::size_t>(next));
}

void AnalysisWindow::StepBack() {
    if (step_ > 0) {
        const int previous = step_ - 1;
        StepThrough(steppedLine_, static_cast<std::size_t>(previous));
    }
}

void AnalysisWindow::ShowStep() {
    const GameSnapshot& shown = steps_[static_cast<std::size_t>(step_)];
    // Stored before the controller shows the position, so that a Follow called in answer
    // recognises the step and does not end the stepping.
    steppedShown_ = SavedForm(shown);
    ShowStepButtons();
    ShowLines();
    controller_.Guarded([&] { controller_.ShowPosition(shown); });
}

// Leaves the line without touching the board, which has already moved elsewhere when Follow calls
// this.
void AnalysisWindow::StopStepping() {
    steps_.clear();
    // Must come before Show below, which would otherwise take the view for still stepping and hold
    // the update again.
    step_ = -1;
    steppedShown_.clear();
    ShowStepButtons();
    if (held_) {
        // held_ is emptied as its update is taken out, so the same one can't be shown again after
        // a later stepping.
        Show(*std::exchange(held_, std::nullopt));
    } else {
        ShowLines();
    }
}

void AnalysisWindow::ShowStepButtons() {
    back_->setEnabled(step_ > 0);
    // With five positions the button works up to step 3 and goes grey at step 4, the last.
    forward_->setEnabled(Stepping() ? static_cast<std::size_t>(step_) + 1 < steps_.size()
                                    : latest_.has_value() && !latest_->Lines.empty());
    toGame_->setEnabled(Stepping());
    playOn_->setEnabled(Stepping() && !steps_[static_cast<std::size_t>(step_)].Referee.GameOver);
}

void AnalysisWindow::closeEvent(QCloseEvent* event) {
    if (Stepping()) {
        // The board must not be left on a position of a line once the window that steps through it
        // is gone.
        controller_.Guarded([this] { controller_.ReturnToGame(); });
    }
    job_.Cancel();
    analysed_.reset();
    QWidget::closeEvent(event);
}

void AnalysisWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // The first Esc leaves the line and returns to the game; with no line shown, Esc closes
        // the window.
        if (Stepping()) {
            controller_.Guarded([this] { controller_.ReturnToGame(); });
        } else {
            close();
        }
        return;
    case Qt::Key_Right:
        StepForward();
        return;
    case Qt::Key_Left:
        StepBack();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void AnalysisWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QWidget::changeEvent(event);
}

} // namespace pelmo
