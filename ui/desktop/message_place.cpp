#include "message_place.h"

#include "menu_bar_note.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelmo {

namespace {

constexpr int kDots = 8;
constexpr int kRingWidth = 16;   // the turning ring before a busy message
constexpr int kCancelWidth = 14; // the cross after one that may be cancelled
constexpr int kGap = 12;         // from the last caption
constexpr int kMargin = 4;       // from the bar's right end
constexpr int kLeastWidth = 48;  // narrower, the place says nothing

} // namespace

MessagePlace::MessagePlace(QMenuBar* bar) : QWidget(bar), bar_(*bar) {
    QFont font = this->font();
    font.setPixelSize(kTextPixels);
    setFont(font);
    ring_.setInterval(kFrameMs);
    connect(&ring_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % kDots;
        update();
    });
    // The bar's size and captions decide the free part.
    bar_.installEventFilter(this);
    hide();
}

void MessagePlace::Say(Topic topic, Message message) {
    const auto index = static_cast<std::size_t>(topic);
    QTimer*& expiry = expiries_.at(index);
    if (message.ForMs > 0) {
        if (expiry == nullptr) {
            expiry = new QTimer(this);
            expiry->setSingleShot(true);
            connect(expiry, &QTimer::timeout, this, [this, topic] { Clear(topic); });
        }
        expiry->start(message.ForMs);
    } else if (expiry != nullptr) {
        expiry->stop();
    }
    messages_.at(index) = std::move(message);
    Refresh();
}

const MessagePlace::Message* MessagePlace::Shown() const {
    return shown_ >= 0 && isVisible() ? &messages_.at(static_cast<std::size_t>(shown_)) : nullptr;
}

std::optional<MessagePlace::Topic> MessagePlace::ShownTopic() const {
    return Shown() != nullptr ? std::optional(static_cast<Topic>(shown_)) : std::nullopt;
}

QRect MessagePlace::FreePart() const {
    int left = 0;
    for (QAction* action : bar_.actions()) {
        if (action->isVisible()) {
            left = std::max(left, bar_.actionGeometry(action).right() + 1);
        }
    }
    left += kGap;
    const int right = FreeRightEnd(bar_) - kMargin;
    return right - left < kLeastWidth ? QRect() : QRect(left, 0, right - left, bar_.height());
}

int MessagePlace::NoteLeft() const {
    int left = 0;
    for (MenuBarNote* note : bar_.findChildren<MenuBarNote*>(Qt::FindDirectChildrenOnly)) {
        // Its size and text decide where the place may be beside it.
        note->installEventFilter(const_cast<MessagePlace*>(this));
        if (note->isVisible() && !note->text().isEmpty()) {
            const int textLeft =
                note->geometry().right() + 1 - note->fontMetrics().horizontalAdvance(note->text());
            left = left == 0 ? textLeft : std::min(left, textLeft);
        }
    }
    return left;
}

void MessagePlace::Refresh() {
    const auto first = std::find_if(messages_.begin(), messages_.end(),
                                    [](const Message& m) { return !m.Text.isEmpty(); });
    shown_ = first == messages_.end() ? -1 : static_cast<int>(first - messages_.begin());
    const QRect free = FreePart();
    if (shown_ < 0 || free.isEmpty()) {
        ring_.stop();
        hide();
        return;
    }
    const Message& message = *first;
    setGeometry(free);
    // Beside the bar's own note (who plays) where both fit, else over it.
    if (const int noteLeft = NoteLeft(); noteLeft > free.left()) {
        const QRect beside(free.left(), 0, noteLeft - kGap - free.left(), free.height());
        const int needed =
            fontMetrics().horizontalAdvance(message.Text) + 2 + free.width() - RoomForText();
        if (beside.width() >= needed) {
            setGeometry(beside);
        }
    }
    elided_ = ShownText() != message.Text;
    setToolTip(message.Cancel ? message.Text + "\n" + tr("Kliknutím zrušíte") : message.Text);
    setAccessibleName(message.Text);
    setCursor(message.Cancel ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (message.Busy) {
        ring_.start();
    } else {
        ring_.stop();
    }
    show();
    raise();
    update();
}

int MessagePlace::RoomForText() const {
    const Message& message = messages_.at(static_cast<std::size_t>(std::max(shown_, 0)));
    return width() - (message.Busy ? kRingWidth : 0) - (message.Cancel ? kCancelWidth : 0);
}

const QString& MessagePlace::Wording() const {
    const Message& message = messages_.at(static_cast<std::size_t>(std::max(shown_, 0)));
    const int room = RoomForText();
    const bool fits = fontMetrics().horizontalAdvance(message.Text) + 2 <= room;
    return !fits && !message.Short.isEmpty() &&
                   fontMetrics().horizontalAdvance(message.Short) + 2 <= room
               ? message.Short
               : message.Text;
}

QRect MessagePlace::TextRect() const {
    const Message& message = messages_.at(static_cast<std::size_t>(std::max(shown_, 0)));
    const int right = message.Cancel ? kCancelWidth : 0;
    // Right-aligned, so that a short text sits at the window's edge, away from the captions.
    const int width = std::min(fontMetrics().horizontalAdvance(Wording()) + 2, RoomForText());
    return {this->width() - right - width, 0, width, height() - 3};
}

QString MessagePlace::ShownText() const {
    return fontMetrics().elidedText(Wording(), Qt::ElideRight, TextRect().width());
}

void MessagePlace::paintEvent(QPaintEvent* /*event*/) {
    if (shown_ < 0) {
        return;
    }
    const Message& message = messages_.at(static_cast<std::size_t>(shown_));
    QPainter painter(this);
    // The bar's own empty area under the message: whatever else the bar says in its free
    // part (who plays) waits under the place while it speaks.
    QStyleOptionMenuItem empty;
    empty.initFrom(&bar_);
    empty.menuItemType = QStyleOptionMenuItem::EmptyArea;
    empty.checkType = QStyleOptionMenuItem::NotCheckable;
    empty.rect = QRect(-pos(), bar_.size());
    empty.menuRect = empty.rect;
    bar_.style()->drawControl(QStyle::CE_MenuBarEmptyArea, &empty, &painter, &bar_);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    const QRect text = TextRect();
    painter.setPen(ink);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, ShownText());
    if (message.Percent >= 0) {
        // A thin bar under the text, as long as the text.
        const QRectF bar(text.left() + 0.5, height() - 3.5, text.width() - 1.0, 2.0);
        QColor faint = ink;
        faint.setAlpha(60);
        painter.fillRect(bar, faint);
        painter.fillRect(QRectF(bar.left(), bar.top(),
                                bar.width() * std::clamp(message.Percent, 0, 100) / 100.0,
                                bar.height()),
                         palette().color(QPalette::Highlight));
    }
    if (message.Busy) {
        // A ring of dots, the brightest one going round.
        constexpr double kRadius = 4.5;
        const QPointF centre(text.left() - kRingWidth / 2.0, height() / 2.0);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < kDots; ++i) {
            const double angle = 2 * std::numbers::pi * i / kDots;
            QColor dot = ink;
            dot.setAlpha(i == frame_ ? 255 : 70);
            painter.setBrush(dot);
            painter.drawEllipse(
                centre + QPointF(kRadius * std::cos(angle), kRadius * std::sin(angle)), 1.4, 1.4);
        }
    }
    if (message.Cancel) {
        // A small cross: the place cancels when clicked.
        const QPointF centre(width() - kCancelWidth / 2.0, height() / 2.0);
        painter.setPen(QPen(ink, 1.4));
        painter.drawLine(centre + QPointF(-3, -3), centre + QPointF(3, 3));
        painter.drawLine(centre + QPointF(-3, 3), centre + QPointF(3, -3));
    }
}

void MessagePlace::mousePressEvent(QMouseEvent* event) {
    const Message* message = Shown();
    if (message != nullptr && message->Cancel && event->button() == Qt::LeftButton) {
        const std::function<void()> cancel = message->Cancel;
        cancel();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool MessagePlace::eventFilter(QObject* watched, QEvent* event) {
    // The bar's size and captions, and the size and place of its note, decide where the place
    // may be: it looks again once the bar has laid them out anew.
    const QEvent::Type type = event->type();
    const bool bar =
        watched == &bar_ &&
        (type == QEvent::Resize || type == QEvent::ActionAdded || type == QEvent::ActionChanged ||
         type == QEvent::ActionRemoved || type == QEvent::LanguageChange ||
         type == QEvent::FontChange || type == QEvent::LayoutRequest);
    const bool note = watched != &bar_ && (type == QEvent::Show || type == QEvent::Hide ||
                                           type == QEvent::Move || type == QEvent::Resize);
    if (bar || note) {
        QMetaObject::invokeMethod(
            this, [this] { Refresh(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelmo
