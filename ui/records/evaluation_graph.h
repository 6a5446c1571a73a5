#pragma once

// The review's evaluation graph under the move list: a point per turn, the evaluation after
// it, White's advantage upwards and Black's downwards. A click on a point asks for the
// position after that turn.

#include <QWidget>
#include <functional>
#include <vector>

namespace pelmo {

class EvaluationGraph : public QWidget {
  public:
    // Evaluations beyond this many hundredths of a man are drawn at the edge.
    static constexpr int kScale = 500;

    explicit EvaluationGraph(QWidget* parent);

    // The evaluations after each turn (hundredths of a man, White's view) and the turn shown.
    void SetPoints(std::vector<int> points, int highlighted);
    const std::vector<int>& Points() const { return points_; }
    // Where turn k's point is drawn, in the widget's pixels.
    QPoint PointOf(int turn) const;

    std::function<void(int turn)> TurnChosen;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();

    std::vector<int> points_;
    int highlighted_ = -1;
};

} // namespace pelmo
