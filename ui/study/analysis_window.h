#pragma once

// The analysis view (Hra → Analýza pozície): a side window in which the engine thinks about the
// position on the board (the game's, or a past one the move list shows) until that position
// changes or the view closes: the evaluation in men from White's side with its bar, the depth
// reached, positions a second, the three best lines in the move list's notation, and in a
// position the endgame database holds its verdict. The thinking runs on the window's one kind
// of background job; it reads the position once, at the start, and never touches the game.
// A click on a line steps through it on the board read-only, as the move list shows a past
// position: the arrow keys and buttons go forward and back along it, Esc back to the game,
// and "Hrať od tejto pozície" starts a new game where the line stands.
// While the computer opponent thinks of its turn, the view shows the computer's own search
// instead (what the window hands on from it), and its own analysis waits, so that the two do
// not share the processor; it takes up its own again on the position after the computer's turn.

#include "core/game_snapshot.h"
#include "engine/analysis.h"
#include "engine/endgame.h"
#include "ui/computer/computer_player.h"
#include "ui/desktop/background_job.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace pelmo {

class GameController;

class AnalysisWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(AnalysisWindow)

  public:
    // The database for the rules when there is one ready, else nothing.
    using EndgameFor =
        std::function<std::shared_ptr<const engine::EndgameDatabase>(const engine::Rules&)>;

    AnalysisWindow(GameController& controller, EndgameFor endgames, QWidget* parent);
    ~AnalysisWindow() override;
    AnalysisWindow(const AnalysisWindow&) = delete;
    AnalysisWindow& operator=(const AnalysisWindow&) = delete;

    // The position shown may have changed: the thinking starts anew when it has, and only
    // while the view is open.
    void Follow();
    // What the computer opponent tells of its thinking of its turn: the view shows it while it
    // runs, and once the computer has chosen its turn until the position shown changes; its
    // own analysis starts again then, or at once when the computer's thinking was dropped.
    void FollowComputer(const ComputerPlayer::Thinking& thinking);

    // For tests: what the view knows of the position it thinks about.
    bool Thinking() const { return job_.Running(); }
    const std::optional<engine::AnalysisUpdate>& Latest() const { return latest_; }
    QString EvaluationText() const;
    QString LineText(std::size_t line) const;
    QString EndgameText() const;
    // The computer's thinking is what the view shows.
    bool ShowsComputersThinking() const { return computer_ != Computer::Off; }
    QString HeadingText() const;
    // What the computer thought of the turn it played last, its evaluation from White's side,
    // its depth and its line; kept under the view's own analysis of the position after that
    // turn, until the next turn. Empty when there is none.
    QString ComputersTurnText() const;

    // Stepping through a line: the position after `turns` of its turns (from 0, the position
    // thought about) shown on the board; false when there is no such line or turn.
    bool StepThrough(std::size_t line, std::size_t turns);
    void StepForward();
    void StepBack();
    // The turns of the line shown so far, -1 while none is.
    int Step() const { return step_; }
    QPushButton* PlayOnButton() const { return playOn_; }

    // "Hrať od tejto pozície": a new game from the position of the line shown.
    std::function<void()> PlayOn;

    static constexpr std::size_t kLines = 3;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Whose thinking the view shows: its own, or the computer's while it thinks of its turn,
    // and once it has chosen until that turn is played.
    enum class Computer { Off, Thinking, Chosen };

    // What the view thinks about: the position by its hash and the rule it is judged by. A
    // piece picked up leaves it as it was, so the analysis goes on.
    struct Analysed {
        std::uint64_t Position = 0;
        bool NoMoveIsDraw = false;
        bool operator==(const Analysed&) const = default;
    };
    // The position shown; none in the middle of a turn or after the game.
    std::optional<Analysed> ShownForm() const;
    // The pieces, side and huff shown, by the engine's hash: what a selection leaves as it was.
    std::uint64_t ShownPosition() const;
    void Start();
    // The database for the game's rules, and its verdict on the position thought about.
    std::shared_ptr<const engine::EndgameDatabase> ProbeEndgame();
    void Show(const engine::AnalysisUpdate& update);
    void Retranslate();
    void ShowLines();
    void ShowStep();
    void ShowStepButtons();
    void StopStepping();
    bool Stepping() const { return step_ >= 0; }

    GameController& controller_;
    EndgameFor endgames_;
    std::optional<Analysed> analysed_; // the position thought about
    // The next Follow starts the view's own analysis even of the position it had.
    bool restart_ = false;
    Computer computer_ = Computer::Off;
    std::uint64_t computersPosition_ = 0; // the hash of the position the computer thinks about
    // The computer's last turn as it chose it, and the position it was seen to lead to.
    struct ComputersTurn {
        engine::Position Before;
        engine::AnalysisLine Line;
        int Depth = 0;
        std::optional<Analysed> After;
    };
    std::optional<ComputersTurn> computersTurn_;
    void KeepComputersTurn(const std::optional<Analysed>& shown);
    void ShowComputersTurn();
    engine::Position position_;
    std::optional<engine::AnalysisUpdate> latest_;
    std::optional<engine::EndgameValue> endgame_;
    QElapsedTimer clock_;
    QLabel* heading_ = nullptr;
    QLabel* evaluation_ = nullptr;
    QWidget* bar_ = nullptr;
    QLabel* depth_ = nullptr;
    std::array<QLabel*, kLines> lines_{};
    QLabel* endgameLabel_ = nullptr;
    QLabel* computersTurnLabel_ = nullptr;
    // The line stepped through: the positions along it, the thought-about one first, and the
    // one on the board as its saved game, so that the view knows its own browsing from another.
    std::vector<GameSnapshot> steps_;
    int step_ = -1;
    std::size_t steppedLine_ = 0;
    std::string steppedShown_;
    std::optional<engine::AnalysisUpdate> held_; // what came while a line was stepped through
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* toGame_ = nullptr;
    QPushButton* playOn_ = nullptr;
    // Declared last, so that it goes (and waits for its worker) before what the work reads.
    BackgroundJob job_;
};

} // namespace pelmo
