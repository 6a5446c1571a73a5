#include "clock_faces.h"

#include "game_controller.h"
#include "ui/desktop/menu_bar_note.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>
#include <QPainter>
#include <algorithm>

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
    return (compact_ ? 0 : kDisc + kPad) + 2 * kPad +
           fontMetrics().horizontalAdvance(QStringLiteral("00:00"));
}

void ClockFaces::Place() {
    setFont(bar_.font());
    int menusEnd = 0;
    for (QAction* action : bar_.actions()) {
        if (action->isVisible()) {
            menusEnd = std::max(menusEnd, bar_.actionGeometry(action).right() + 1);
        }
    }
    // Never over a menu's caption: where both faces with their discs do not fit beside the
    // menus, they go without the discs (White's stays first), and at worst they are cut short.
    const int room = bar_.width() - kMargin - kBetween - menusEnd;
    compact_ = false;
    compact_ = 2 * FaceWidth() + kBetween > room;
    const int width = std::min(2 * FaceWidth() + kBetween, std::max(room, 0));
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
    // White's face first, as the record names White first.
    DrawFace(painter, White, 0);
    DrawFace(painter, Black, FaceWidth() + kBetween);
}

void ClockFaces::DrawFace(QPainter& painter, int color, int left) const {
    const GameClock& clock = controller_.Clock();
    const int faceWidth = FaceWidth();
    const bool toMove = clock.ToMove() == color && !controller_.Game().Referee.GameOver;
    if (toMove) {
        QColor lit = palette().color(QPalette::Highlight);
        lit.setAlpha(clock.Running() ? 90 : 45);
        painter.setPen(Qt::NoPen);
        painter.setBrush(lit);
        painter.drawRoundedRect(QRectF(left + 0.5, 1.5, faceWidth - 1.0, height() - 3.0), 3, 3);
    }
    if (!compact_) {
        const QRectF disc(left + kPad, (height() - kDisc) / 2.0, kDisc, kDisc);
        painter.setPen(QPen(QColor(40, 40, 40), 1));
        painter.setBrush(color == White ? QColor(245, 245, 240) : QColor(20, 20, 20));
        painter.drawEllipse(disc);
    }
    QFont font = this->font();
    font.setBold(toMove);
    painter.setFont(font);
    painter.setPen(MarksLastSeconds(color) ? kLastSecondsColor
                                           : palette().color(QPalette::WindowText));
    const int textLeft = left + kPad + (compact_ ? 0 : kDisc + kPad);
    const QRect text(textLeft, 0, left + faceWidth - kPad - textLeft, height());
    painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, FaceText(color));
}

bool ClockFaces::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == &bar_ && (type == QEvent::Resize || type == QEvent::FontChange ||
                             type == QEvent::ActionAdded || type == QEvent::ActionChanged ||
                             type == QEvent::LanguageChange || type == QEvent::LayoutRequest)) {
        // Once the bar has laid its captions out anew.
        QMetaObject::invokeMethod(
            this, [this] { Place(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelmo
