#include "side_windows.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace pelmo {

namespace {

constexpr const char* kSideWindowProperty = "pelmoSideWindow";

// What the window manager's frame adds on each side: the window's own once it is framed, the
// main window's until then (the window manager gives both the same frame).
QMargins FrameMargins(const QWidget& side, const QWidget& main) {
    for (const QWidget* window : {&side, &main}) {
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        if (!margins.isNull()) {
            return margins;
        }
    }
    return {};
}

QSize Extra(const QMargins& margins) {
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

// The window's client area for a frame: set so, since a window not yet framed would take a
// place given for its frame as its client's, and its title bar would go above the frame.
void SetFrame(QWidget& side, const QRect& frame, const QMargins& margins) {
    side.setGeometry(frame.marginsRemoved(margins));
}

// The size the content asks for, word-wrapped texts at the width they get.
QSize ContentSize(const QWidget& side) {
    QSize size = side.sizeHint().expandedTo(side.minimumSizeHint());
    if (const QLayout* layout = side.layout(); layout != nullptr && layout->hasHeightForWidth()) {
        size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    }
    return size.expandedTo(side.minimumSize()).boundedTo(side.maximumSize());
}

QSize LeastSize(const QWidget& side) {
    return side.minimumSizeHint().expandedTo(side.minimumSize()).expandedTo(QSize(1, 1));
}

} // namespace

SideWindows::SideWindows(QWidget& main, std::function<std::vector<QRect>()> keepClear)
    : QObject(&main), main_(main), keepClear_(std::move(keepClear)) {
    setObjectName(QStringLiteral("SideWindows"));
    main_.installEventFilter(this);
    for (QObject* child : main_.children()) {
        if (child->isWidgetType()) {
            child->installEventFilter(this);
        }
    }
}

SideWindows* SideWindows::Of(const QWidget& anyWindow) {
    const QWidget* main = anyWindow.parentWidget() != nullptr ? anyWindow.parentWidget()->window()
                                                              : anyWindow.window();
    return main->findChild<SideWindows*>(QStringLiteral("SideWindows"), Qt::FindDirectChildrenOnly);
}

SideWindowRoom SideWindows::Room() const {
    const QScreen* screen = main_.screen();
    SideWindowRoom room;
    room.Main = main_.frameGeometry();
    room.Available = screen != nullptr ? screen->availableGeometry() : room.Main;
    if (keepClear_) {
        room.KeepClear = keepClear_();
    }
    return room;
}

void SideWindows::Place(QWidget& side) const {
    const QMargins margins = FrameMargins(side, main_);
    const QSize extra = Extra(margins);
    const QSize wanted = side.testAttribute(Qt::WA_Resized) ? side.size() : ContentSize(side);
    const QRect frame = SideWindowFrame(Room(), wanted + extra,
                                        LeastSize(side).boundedTo(wanted) + extra, kSideWindowGap);
    SetFrame(side, frame, margins);
}

void SideWindows::Fit(QWidget& side) const {
    const QMargins margins = FrameMargins(side, main_);
    const QSize extra = Extra(margins);
    const SideWindowRoom room = Room();
    const QSize wanted = side.size().expandedTo(ContentSize(side));
    const QRect frame(FrameOf(side).topLeft(), (wanted + extra).boundedTo(room.Available.size()));
    if (WholeAndClear(frame)) {
        SetFrame(side, frame, margins);
        return;
    }
    side.resize(wanted);
    Place(side);
}

// The window's frame from its client area: a window not yet framed tells its client area for
// its frame.
QRect SideWindows::FrameOf(const QWidget& side) const {
    return side.geometry().marginsAdded(FrameMargins(side, main_));
}

bool SideWindows::WholeAndClear(const QRect& frame) const {
    const SideWindowRoom room = Room();
    return room.Available.contains(frame) &&
           std::none_of(room.KeepClear.begin(), room.KeepClear.end(),
                        [&](const QRect& kept) { return kept.intersects(frame); });
}

bool SideWindows::IsSideWindow(const QWidget& widget) const {
    return widget.isWindow() && &widget != &main_ && widget.property(kSideWindowProperty).toBool();
}

bool SideWindows::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &main_) {
        MainWindowEvent(*event);
    } else if (auto* side = qobject_cast<QWidget*>(watched);
               side != nullptr && IsSideWindow(*side)) {
        SideWindowEvent(*side, *event);
    }
    return false;
}

void SideWindows::MainWindowEvent(QEvent& event) {
    switch (event.type()) {
    case QEvent::ChildAdded:
        // A window made now is not yet what it will be (its constructor is still running):
        // it is known for a side window when it is shown.
        if (QObject* child = static_cast<QChildEvent&>(event).child(); child->isWidgetType()) {
            child->installEventFilter(this);
        }
        break;
    case QEvent::Show:
        if (QWindow* handle = main_.windowHandle(); handle != nullptr && handle != watchedHandle_) {
            watchedHandle_ = handle;
            connect(handle, &QWindow::screenChanged, this, [this] { FollowMainWindow(); });
        }
        break;
    case QEvent::Resize:
        FollowMainWindow();
        break;
    default:
        break;
    }
}

void SideWindows::SideWindowEvent(QWidget& side, QEvent& event) {
    if (event.type() == QEvent::Show && !event.spontaneous()) {
        // Opened again: where it was, if that is still whole on the screen and clear of the
        // game; else where the rule says.
        const bool known = std::find(shown_.begin(), shown_.end(), &side) != shown_.end();
        if (!known) {
            shown_.emplace_back(&side);
        }
        if (!known || !WholeAndClear(FrameOf(side))) {
            Place(side);
        }
    } else if (event.type() == QEvent::LanguageChange) {
        // After the window's own texts have changed, which happens after this filter.
        QTimer::singleShot(0, &side, [this, &side] {
            if (side.isVisible()) {
                Fit(side);
            }
        });
    }
}

// The main window has changed its size or its screen: a side window now over the board or
// the buttons, or off the screen, moves. A resize by the mouse sends many sizes; the last one
// decides.
void SideWindows::FollowMainWindow() {
    if (followPending_) {
        return;
    }
    followPending_ = true;
    QTimer::singleShot(100, this, [this] {
        followPending_ = false;
        for (const QPointer<QWidget>& side : shown_) {
            if (side != nullptr && side->isVisible() && !WholeAndClear(FrameOf(*side))) {
                Place(*side);
            }
        }
    });
}

int TallestWrappedText(const QLabel& like, const QStringList& texts, int width) {
    QLabel measure;
    measure.setFont(like.font());
    measure.setTextFormat(like.textFormat());
    measure.setWordWrap(true);
    measure.setMargin(like.margin());
    measure.setIndent(like.indent());
    int tallest = 0;
    for (const QString& text : texts) {
        measure.setText(text);
        tallest = std::max(tallest, measure.heightForWidth(width));
    }
    return tallest;
}

void MakeSideWindow(QWidget& side) {
    side.setProperty(kSideWindowProperty, true);
}

void FitSideWindow(QWidget& side) {
    if (const SideWindows* windows = SideWindows::Of(side); windows != nullptr) {
        windows->Fit(side);
    }
}

} // namespace pelmo
