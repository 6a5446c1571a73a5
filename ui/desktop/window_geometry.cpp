#include "window_geometry.h"

#include "display.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace pelmo {

int ClampWindowPlace(int coordinate) {
    return std::clamp(coordinate, -kFarthestWindowPlace, kFarthestWindowPlace);
}

int TallestFittingHeight(QRect available, QSize frameExtra, int widthMinusHeight, int leastHeight,
                         int greatestHeight) {
    const int byHeight = available.height() - frameExtra.height();
    const int byWidth = available.width() - frameExtra.width() - widthMinusHeight;
    return std::clamp(std::min(byHeight, byWidth), leastHeight, greatestHeight);
}

QPoint PlaceWithin(QPoint place, QSize frame, QRect available) {
    const auto within = [](int at, int length, int first, int room) {
        return std::max(first, std::min(at, first + room - length));
    };
    return {within(place.x(), frame.width(), available.left(), available.width()),
            within(place.y(), frame.height(), available.top(), available.height())};
}

QSize SquareBoardSize(QSize size, QSize oldSize, int widthMinusHeight, int tallest) {
    const int width = size.width();
    const int height = size.height();
    if (height > tallest) {
        return {tallest + widthMinusHeight, tallest};
    }
    // Dragging the bottom edge up alone would otherwise be undone by the first rule, and the
    // window could then only shrink from a corner.
    const bool onlyLower = height < oldSize.height() && width == oldSize.width();
    const int matchingHeight = width - widthMinusHeight;
    if (matchingHeight > height && matchingHeight <= tallest && !onlyLower) {
        return {width, matchingHeight};
    }
    return {height + widthMinusHeight, height};
}

// (The toolkit has already brought the stored numbers into a range where this sum cannot
// overflow.)
void KeepOnAScreen(QWidget& window) {
    const QRect frame(window.pos(), window.size());
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        onScreen = onScreen || screen->geometry().intersects(frame);
    }
    if (!onScreen) {
        window.move(10, 10);
    }
}

SquareWindowRule::SquareWindowRule(QWidget& window) : QObject(&window), window_(window) {
    dragEnd_.setInterval(50);
    connect(&dragEnd_, &QTimer::timeout, this, [this] { FinishDrag(); });
}

bool SquareWindowRule::TakeLimits() {
    widthMinusHeight_ = window_.minimumWidth() - window_.minimumHeight();
    return window_.maximumWidth() - window_.maximumHeight() == widthMinusHeight_;
}

void SquareWindowRule::Resized(QSize oldSize) {
    if (PointerButtonHeld()) {
        if (!dragEnd_.isActive()) {
            sizeBeforeDrag_ = oldSize;
            dragEnd_.start();
        }
        return;
    }
    Keep(oldSize);
}

// The window manager's frame is known once the window has been placed in it; a maximised
// frame has no borders, so the frame is taken while the window is not maximised.
void SquareWindowRule::Moved() {
    if (!window_.isMaximized()) {
        frameExtra_ = frameExtra_.expandedTo(window_.frameGeometry().size() - window_.size());
    }
}

void SquareWindowRule::FinishDrag() {
    if (PointerButtonHeld()) {
        return;
    }
    dragEnd_.stop();
    Keep(sizeBeforeDrag_);
}

void SquareWindowRule::Keep(QSize oldSize) {
    // A maximised frame has no borders, and the window manager may say that the window is
    // maximised only after its new size: the largest frame seen is the one the window gets
    // back, and the size chosen now is for that frame. Before the window manager has framed
    // the window, the frame adds nothing.
    frameExtra_ = frameExtra_.expandedTo(window_.frameGeometry().size() - window_.size());
    const int tallest =
        TallestFittingHeight(window_.screen()->availableGeometry(), frameExtra_, widthMinusHeight_,
                             window_.minimumHeight(), window_.maximumHeight());
    const QSize wanted = SquareBoardSize(window_.size(), oldSize, widthMinusHeight_, tallest);
    if (wanted != window_.size()) {
        ResizeInPlace(wanted);
    }
}

// A place is the frame's top-left corner, as the settings file stores it. Qt moves a window
// by its frame but resizes it by its client area, and on the way tells the window manager that
// the position it sends is now the client's; openbox then shifts the window by its title bar.
// Setting the frame's place again after the new size keeps one meaning throughout.
void SquareWindowRule::ResizeInPlace(QSize newSize) {
    const QRect available = window_.screen()->availableGeometry();
    // A maximised window that must shrink to fit starts at the corner of the available area
    // (the window manager may report the maximised state only after the new size).
    const QPoint place = window_.isMaximized() ? available.topLeft() : window_.pos();
    window_.resize(newSize);
    if (window_.isVisible() && window_.windowHandle() != nullptr) {
        // A window that grows near the screen's edge is moved just enough to stay on it.
        window_.windowHandle()->setFramePosition(
            PlaceWithin(place, newSize + frameExtra_, available));
    }
}

} // namespace pelmo

namespace pelmo {

QPoint MoveListPlace(QRect mainFrame, QSize listFrame, QRect available, int gap) {
    const int right = mainFrame.right() + 1 + gap;
    const int left = mainFrame.left() - gap - listFrame.width();
    int x = mainFrame.right() + 1 - listFrame.width(); // over the main window
    if (right + listFrame.width() <= available.right() + 1) {
        x = right;
    } else if (left >= available.left()) {
        x = left;
    }
    return PlaceWithin({x, mainFrame.top()}, listFrame, available);
}

} // namespace pelmo
