#include "controls.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <utility>

namespace pelmo {

AfterFirstPaint::AfterFirstPaint(std::function<void()> task) : Task(std::move(task)) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && Task) {
        QCoreApplication::instance()->removeEventFilter(this);
        // Queued, so that it runs after the paint under way has been flushed.
        QTimer::singleShot(0, this, std::exchange(Task, nullptr));
    }
    return QObject::eventFilter(watched, event);
}

BoardImage::BoardImage(const QImage& bitmap, QWidget* parent) : QWidget(parent), Bitmap(bitmap) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
}

void BoardImage::paintEvent(QPaintEvent* event) {
    if (devicePixelRatioF() != PixelRatio && PixelRatioChanged) {
        PixelRatioChanged();
    }
    QPainter painter(this);
    // The board is as high as the image; only that square of the bitmap is ever painted. A
    // resize that has not been squared yet may leave a strip beside it.
    const QRect board(0, 0, height(), height());
    if (width() > height()) {
        painter.fillRect(QRect(height(), 0, width() - height(), height()), Qt::black);
    }
    if (PixelRatio == 1.0) {
        const QRect shown = event->rect() & board;
        painter.drawImage(shown.topLeft(), Bitmap, shown);
        return;
    }
    // Device pixel for device pixel, so that no edge is resampled.
    const QRectF source(0, 0, height() * PixelRatio, height() * PixelRatio);
    painter.drawImage(QRectF(board), Bitmap, source);
}

void BoardImage::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (MouseDown) {
        MouseDown(at.x(), at.y());
    }
}

void BoardImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (Resized) {
        Resized();
    }
}

GlyphButton::GlyphButton(const QPixmap& strip, const QString& hint, QWidget* parent)
    : QAbstractButton(parent), Strip(strip) {
    setToolTip(hint);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    resize(48, 48);
}

void GlyphButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool hovered = isEnabled() && underMouse() && !isDown();
    if (hovered) {
        painter.setPen(QColor(255, 230, 180, 90));
        painter.setBrush(QColor(255, 230, 180, 45));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
    const int glyph = !isEnabled() ? 1 : (isDown() ? 2 : 0);
    const int edge = Strip.height();
    if (edge > 0) {
        const QRect source(glyph * edge, 0, edge, edge);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), Strip, source);
    }
}

void ClientArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (Resized) {
        Resized();
    }
}

} // namespace pelmo
