#include "thinking_mark.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace pelmo {

namespace {

constexpr int kDots = 8;
// The parchment of the panel's captions, bright enough on the dark wood.
const QColor kMarkColor(236, 214, 168);

} // namespace

ThinkingMark::ThinkingMark(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(Caption());
    timer_.setInterval(kFrameMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % kDots;
        update();
    });
    hide();
}

void ThinkingMark::SetThinking(bool thinking) {
    if (thinking) {
        timer_.start();
        show();
        raise();
    } else {
        timer_.stop();
        hide();
    }
}

void ThinkingMark::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A ring of dots, the brightest one going round, over the words in two lines.
    constexpr double kRadius = 5.0;
    const QPointF centre(width() / 2.0, kRadius + 2);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < kDots; ++i) {
        const double angle = 2 * std::numbers::pi * i / kDots;
        QColor dot = kMarkColor;
        dot.setAlpha(i == frame_ ? 255 : 80);
        painter.setBrush(dot);
        painter.drawEllipse(centre + QPointF(kRadius * std::cos(angle), kRadius * std::sin(angle)),
                            1.6, 1.6);
    }
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(kMarkColor);
    const int textTop = static_cast<int>(2 * kRadius) + 5;
    painter.drawText(QRect(0, textTop, width(), height() - textTop),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, Caption());
}

QString ThinkingMark::Caption() {
    return QCoreApplication::translate("ThinkingMark", "Počítač premýšľa…");
}

void ThinkingMark::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(Caption());
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace pelmo
