#include "evaluation_graph.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace pelmo {

namespace {

constexpr int kMargin = 6;

} // namespace

EvaluationGraph::EvaluationGraph(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(100);
    setCursor(Qt::PointingHandCursor);
    Retranslate();
}

void EvaluationGraph::Retranslate() {
    setToolTip(QCoreApplication::translate(
        "EvaluationGraph", "Hodnotenie po každom ťahu: hore prevaha bieleho, dole čierneho. "
                           "Kliknutím zobrazíte pozíciu."));
}

void EvaluationGraph::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QWidget::changeEvent(event);
}

void EvaluationGraph::SetPoints(std::vector<int> points, int highlighted) {
    points_ = std::move(points);
    highlighted_ = highlighted;
    update();
}

QPoint EvaluationGraph::PointOf(int turn) const {
    const int n = static_cast<int>(points_.size());
    const int span = width() - 2 * kMargin;
    const int x = kMargin + (n <= 1 ? span / 2 : span * turn / (n - 1));
    const int value = std::clamp(points_.at(static_cast<std::size_t>(turn)), -kScale, kScale);
    const int half = height() / 2 - kMargin;
    return {x, height() / 2 - half * value / kScale};
}

void EvaluationGraph::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // White's half light, Black's half dark, like the pieces.
    painter.fillRect(0, 0, width(), height() / 2, QColor(244, 232, 204));
    painter.fillRect(0, height() / 2, width(), height() - height() / 2, QColor(90, 60, 30));
    painter.setPen(QPen(QColor(200, 170, 120), 1));
    painter.drawLine(0, height() / 2, width(), height() / 2);
    if (points_.empty()) {
        return;
    }
    QPainterPath line;
    line.moveTo(PointOf(0));
    for (int k = 1; k < static_cast<int>(points_.size()); ++k) {
        line.lineTo(PointOf(k));
    }
    painter.setPen(QPen(QColor(140, 100, 26), 2));
    painter.drawPath(line);
    painter.setPen(Qt::NoPen);
    for (int k = 0; k < static_cast<int>(points_.size()); ++k) {
        const bool shown = k == highlighted_;
        painter.setBrush(shown ? QColor(220, 50, 40) : QColor(140, 100, 26));
        const int r = shown ? 5 : 3;
        painter.drawEllipse(PointOf(k), r, r);
    }
}

void EvaluationGraph::mousePressEvent(QMouseEvent* event) {
    if (points_.empty() || !TurnChosen) {
        return;
    }
    // The point nearest the click across the graph: points are far closer in x than in y.
    int nearest = 0;
    for (int k = 1; k < static_cast<int>(points_.size()); ++k) {
        if (std::abs(PointOf(k).x() - event->position().x()) <
            std::abs(PointOf(nearest).x() - event->position().x())) {
            nearest = k;
        }
    }
    TurnChosen(nearest);
}

} // namespace pelmo
