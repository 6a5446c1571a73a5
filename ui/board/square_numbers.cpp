/*
 * Paints a number plate over each square for which SquareNumber gives a nonzero number. Figure
 * size, padding and plates are all worked out in device pixels from the board's present scale, so
 * the canvas must already hold the finished board at that scale.
 */
#include "square_numbers.h"

#include "core/notation.h"
#include "plocha.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

namespace pelmo {

namespace {

// A fifth of the square high, and never so small that the figures blur.
constexpr int kSquaresPerFigure = 5;
constexpr int kSmallestFigure = 7;
const QColor kFigureColor(250, 240, 215);
const QColor kPlateColor(0, 0, 0, 150);

} // namespace

void DrawSquareNumbers(QImage& canvas, const TPlocha& board) {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font;
    const int square = board.ToDevice(board.BoardSize / 8);
    // A square of 100 pixels gives figures of 20 and a pad of 20 / 6 = 3; one of 30 would give 6,
    // so the minimum of 7 applies.
    font.setPixelSize(std::max(kSmallestFigure, square / kSquaresPerFigure));
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int pad = std::max(1, font.pixelSize() / 6);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int number = SquareNumber({x, y});
            if (number == 0) {
                continue;
            }
            const QString text = QString::number(number);
            const QRect cell = board.ToDevice(board.SquareRect(x, y));
            const QRect plate(cell.left() + pad, cell.top() + pad,
                              metrics.horizontalAdvance(text) + 2 * pad, metrics.height());
            // The previous square's text left the figure pen set, which would outline this plate.
            painter.setPen(Qt::NoPen);
            painter.setBrush(kPlateColor);
            painter.drawRoundedRect(plate, pad, pad);
            painter.setPen(kFigureColor);
            painter.drawText(plate, Qt::AlignCenter, text);
        }
    }
}

} // namespace pelmo
