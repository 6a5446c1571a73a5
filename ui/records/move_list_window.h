#pragma once

// "Priebeh hry": the turns of the game in a separate window beside the main one, a row per
// full move with White's and Black's turn side by side. A click on a turn, or the arrow keys
// and Enter landing on one, ask for that position; the return button or Esc asks for the game
// again; while it is shown, "Hrať od tejto pozície" asks for a new game from there.

#include "core/notation.h"

#include <QCoreApplication>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace pelmo {

class EvaluationGraph;

// What a game review adds to the list, per turn: the verdict beside it, a tooltip, and the
// evaluation after it for the graph (hundredths of a man, White's view).
struct TurnAnnotation {
    QString Verdict;
    QString Tip;
    int After = 0;
};

class MoveListWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(MoveListWindow)

  public:
    explicit MoveListWindow(QWidget* parent);

    // The turns to list and the one to highlight: the last turn in play, or the turn whose
    // position is shown; -1 for none.
    void ShowTurns(const std::vector<RecordedTurn>& turns, int highlighted);
    // A review's verdicts beside the turns and its graph beneath them (after ShowTurns);
    // none hides the graph.
    void ShowReview(const std::vector<TurnAnnotation>& turns, int highlighted);
    EvaluationGraph* Graph() const { return graph_; }
    // While a past position is shown: the note saying so and the return button.
    void SetBrowsing(bool browsing);

    std::function<void(int turn)> TurnChosen;
    std::function<void()> BackToGame;
    std::function<void()> PlayOn;

    // "Hrať od tejto pozície", shown only while a past position is.
    QPushButton* PlayOnButton() const { return playOn_; }

    // The text shown for each turn, in table order (for tests).
    QString CellText(int row, int column) const;
    QString CellToolTip(int row, int column) const;
    int RowCount() const;
    // The cell of a turn: row and column (0 White, 1 Black).
    std::pair<int, int> CellOfTurn(int turn) const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void CellClicked(int row, int column);
    void Retranslate();
    void ShowNote();

    QTableWidget* table_ = nullptr;
    EvaluationGraph* graph_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* playOn_ = nullptr;
    std::vector<std::pair<int, int>> cells_; // per turn
    bool browsing_ = false;
};

} // namespace pelmo
