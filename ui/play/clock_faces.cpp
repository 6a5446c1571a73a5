#include "clock_faces.h"

#include "game_controller.h"
#include "ui/desktop/menu_bar_note.h"

#include <QEvent>
#include <QMenuBar>
#include <QPainter>

namespace pelmo {

namespace {

constexpr int kDisc = 10;   // the disc of the side's colour before its time
constexpr int kPad = 5;     // inside a face, left and right
constexpr int kBetween = 6; // between the two faces
constexpr int kMargin = 4;  // from the bar's right end

} // namespace

ClockFaces::ClockFaces(QMenuBar& bar, GameController& controller)
    : QWidget(&bar), bar_(bar), controller_(controller) {
    setProperty(kBarEndProperty, true);
    setAccessibleName(tr("Hodiny"));
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    bar_.installEventFilter(this);
    hide();
}

void ClockFaces::Follow() {
    const GameClock& clock = controller_.Clock();
    if (!controller_.HasGame() || !clock.Enabled()) {
        timer_.stop();
        if (isVisible()) {
            hide();
            // The notes and messages of the free part may take its room again.
            QCoreApplication::postEvent(&bar_, new QEvent(QEvent::LayoutRequest));
        }
        return;
    }
    if (!isVisible()) {
        Place();
        show();
        raise();
        QCoreApplication::postEvent(&bar_, new QEvent(QEvent::LayoutRequest));
    }
    // While the game goes on: a stopped clock (the computer's, its turn chosen) runs again
    // without the record changing.
    if (controller_.Game().Referee.GameOver) {
        timer_.stop();
    } else if (!timer_.isActive()) {
        timer_.start();
    }
    update();
}

void ClockFaces::Tick() {
    controller_.CheckClock();
    const GameClock& clock = controller_.Clock();
    if (clock.Running() && clock.InLastSeconds(clock.ToMove(), controller_.ClockNow())) {
        const ClockMs left = clock.TimeLeft(clock.ToMove(), controller_.ClockNow());
        const long long second = (left + 999) / 1000;
        if (second != lastTicked_) {
            lastTicked_ = second;
            Sounded(Sound::LastSeconds);
        }
    }
    Follow();
}

QString ClockFaces::FaceText(int color) const {
    const GameClock& clock = controller_.Clock();
    return QString::fromStdString(ClockFace(clock.TimeLeft(color, controller_.ClockNow())));
}

bool ClockFaces::MarksLastSeconds(int color) const {
    const GameClock& clock = controller_.Clock();
    const ClockMs now = controller_.ClockNow();
    return clock.InLastSeconds(color, now) || clock.Flagged(now) == color;
}

int ClockFaces::FaceWidth() const {
    return kPad + kDisc + kPad + fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + kPad;
}

void ClockFaces::Place() {
    setFont(bar_.font());
    const int width = 2 * FaceWidth() + kBetween;
    const QRect place(bar_.width() - kMargin - width, 0, width, bar_.height());
    if (place != geometry()) {
        setGeometry(place);
        if (isVisible()) {
            QCoreApplication::postEvent(&bar_, new QEvent(QEvent::LayoutRequest));
        }
    }
}

void ClockFaces::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const GameClock& clock = controller_.Clock();
    const int faceWidth = FaceWidth();
    const QColor ink = palette().color(QPalette::WindowText);
    // White's face first, as the record names White first.
    int left = 0;
    for (const int color : {White, Black}) {
        const QRectF face(left + 0.5, 1.5, faceWidth - 1.0, height() - 3.0);
        const bool toMove = clock.ToMove() == color && !controller_.Game().Referee.GameOver;
        if (toMove) {
            QColor lit = palette().color(QPalette::Highlight);
            lit.setAlpha(clock.Running() ? 90 : 45);
            painter.setPen(Qt::NoPen);
            painter.setBrush(lit);
            painter.drawRoundedRect(face, 3, 3);
        }
        const QRectF disc(left + kPad, (height() - kDisc) / 2.0, kDisc, kDisc);
        painter.setPen(QPen(QColor(40, 40, 40), 1));
        painter.setBrush(color == White ? QColor(245, 245, 240) : QColor(20, 20, 20));
        painter.drawEllipse(disc);
        QFont font = this->font();
        font.setBold(toMove);
        painter.setFont(font);
        painter.setPen(MarksLastSeconds(color) ? kLastSecondsColor : ink);
        const QRect text(left + kPad + kDisc + kPad, 0, faceWidth - 2 * kPad - kDisc - kPad,
                         height());
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, FaceText(color));
        left += faceWidth + kBetween;
    }
}

bool ClockFaces::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &bar_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
        Place();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelmo
