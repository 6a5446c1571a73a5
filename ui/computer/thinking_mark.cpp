/*
 * Paints a small corner mark in one of two states: a turning ring over a caption, or a note with
 * an optional progress bar. Both setters store their state and go through ShowOrHide, which
 * decides visibility and asks for a repaint. Thinking wins over the note, which is kept meanwhile
 * and reappears when thinking ends.
 */
#include "thinking_mark.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <algorithm>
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
        // Wraps from 7 to 0, so a full turn takes 8 × 120 ms = 960 ms.
        frame_ = (frame_ + 1) % kDots;
        update();
    });
    // Hidden explicitly, as Qt would otherwise show a child along with its parent.
    hide();
}

void ThinkingMark::SetThinking(bool thinking) {
    thinking_ = thinking;
    if (thinking) {
        // frame_ is not reset, so the ring goes on from the dot where it last stopped.
        timer_.start();
    } else {
        timer_.stop();
    }
    ShowOrHide();
}

void ThinkingMark::SetNote(const QString& note, int percent) {
    if (note == note_ && percent == percent_) {
        return;
    }
    note_ = note;
    // An empty note drops the bar too, whatever percent came with it.
    percent_ = note.isEmpty() ? -1 : percent;
    ShowOrHide();
}

void ThinkingMark::ShowOrHide() {
    setAccessibleName(thinking_ || note_.isEmpty() ? Caption() : note_);
    if (thinking_ || !note_.isEmpty()) {
        show();
        raise();
        update();
    } else {
        hide();
    }
}

void ThinkingMark::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    if (!thinking_) {
        // The note alone, with the build's bar above it when there is one.
        int textTop = 0;
        if (percent_ >= 0) {
            const QRectF bar(6.5, 4.5, width() - 13.0, 5.0);
            QColor faint = kMarkColor;
            faint.setAlpha(80);
            painter.setPen(faint);
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(bar, 2, 2);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kMarkColor);
            // At the width of 62 the bar is 49 wide, so 50 percent fills 24.5; the clamp keeps a
            // figure above 100 inside the frame.
            painter.drawRoundedRect(QRectF(bar.left(), bar.top(),
                                           bar.width() * std::clamp(percent_, 0, 100) / 100.0,
                                           bar.height()),
                                    2, 2);
            textTop = 12;
        }
        painter.setPen(kMarkColor);
        const Qt::Alignment align =
            Qt::AlignHCenter | (percent_ >= 0 ? Qt::AlignTop : Qt::AlignVCenter);
        painter.drawText(QRect(0, textTop, width(), height() - textTop),
                         static_cast<int>(align.toInt()) | Qt::TextWordWrap, note_);
        return;
    }
    // A ring of dots, the brightest one going round, over the words in two lines.
    constexpr double kRadius = 5.0;
    // The top dot reaches up to 7 - 5 - 1.6 = 0.4, just inside the widget.
    const QPointF centre(width() / 2.0, kRadius + 2);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < kDots; ++i) {
        // Dot 0 lies at the right; y grows downwards, so rising indices run clockwise.
        const double angle = 2 * std::numbers::pi * i / kDots;
        QColor dot = kMarkColor;
        dot.setAlpha(i == frame_ ? 255 : 80);
        painter.setBrush(dot);
        painter.drawEllipse(centre + QPointF(kRadius * std::cos(angle), kRadius * std::sin(angle)),
                            1.6, 1.6);
    }
    painter.setPen(kMarkColor);
    // Gives 15, below the lowest dot's edge at 13.6.
    const int textTop = static_cast<int>(2 * kRadius) + 5;
    painter.drawText(QRect(0, textTop, width(), height() - textTop),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, Caption());
}

QString ThinkingMark::Caption() {
    return QCoreApplication::translate("ThinkingMark", "Počítač premýšľa…");
}

void ThinkingMark::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The accessible name is stored text and must be set again; the painted caption is
        // translated at each paint.
        setAccessibleName(thinking_ || note_.isEmpty() ? Caption() : note_);
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace pelmo
