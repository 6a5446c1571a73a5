#include "window_geometry.h"

#include "display.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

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

namespace {

long long Area(QSize size) {
    return static_cast<long long>(std::max(0, size.width())) * std::max(0, size.height());
}

bool Holds(QRect part, QSize size) {
    return part.width() >= size.width() && part.height() >= size.height();
}

// The rectangle from its inclusive corners, or an empty one where they cross. (QRect's own
// intersection would turn a crossed rectangle round instead.)
QRect Between(int left, int top, int right, int bottom) {
    if (left > right || top > bottom) {
        return {};
    }
    return {QPoint(left, top), QPoint(right, bottom)};
}

// The parts of the available area beside the obstacle, `gap` pixels away from it, in the
// order they are tried: right, left, below, above.
std::array<QRect, 4> PartsBeside(QRect available, QRect obstacle, int gap) {
    const QRect a = available;
    return {
        Between(std::max(a.left(), obstacle.right() + 1 + gap), a.top(), a.right(), a.bottom()),
        Between(a.left(), a.top(), std::min(a.right(), obstacle.left() - 1 - gap), a.bottom()),
        Between(a.left(), std::max(a.top(), obstacle.bottom() + 1 + gap), a.right(), a.bottom()),
        Between(a.left(), a.top(), a.right(), std::min(a.bottom(), obstacle.top() - 1 - gap))};
}

// The largest rectangles of the available area that keep `gap` pixels from every obstacle:
// each edge is the area's or lies just beside an obstacle's, so trying every such edge finds
// them all (a few obstacles make a few hundred tries).
std::vector<QRect> FreeParts(QRect available, const std::vector<QRect>& obstacles, int gap) {
    std::vector<int> lefts{available.left()}, rights{available.right()};
    std::vector<int> tops{available.top()}, bottoms{available.bottom()};
    std::vector<QRect> grown;
    for (const QRect& obstacle : obstacles) {
        lefts.push_back(obstacle.right() + 1 + gap);
        rights.push_back(obstacle.left() - 1 - gap);
        tops.push_back(obstacle.bottom() + 1 + gap);
        bottoms.push_back(obstacle.top() - 1 - gap);
        grown.push_back(obstacle.adjusted(-gap, -gap, gap, gap));
    }
    // Every choice of the four edges, one index for all of them.
    const std::size_t n = lefts.size();
    std::vector<QRect> parts;
    for (std::size_t k = 0; k < n * n * n * n; ++k) {
        const QRect part = Between(std::max(lefts[k % n], available.left()),
                                   std::max(tops[k / n % n], available.top()),
                                   std::min(rights[k / n / n % n], available.right()),
                                   std::min(bottoms[k / n / n / n], available.bottom()));
        const auto touches = [&part](const QRect& g) { return g.intersects(part); };
        if (!part.isEmpty() && std::none_of(grown.begin(), grown.end(), touches)) {
            parts.push_back(part);
        }
    }
    return parts;
}

long long Covered(QRect frame, const std::vector<QRect>& kept) {
    long long covered = 0;
    for (const QRect& rect : kept) {
        covered += Area(frame.intersected(rect).size());
    }
    return covered;
}

int Distance(QPoint a, QPoint b) {
    return (a - b).manhattanLength();
}

// What the rule knows of one frame it places.
struct Placing {
    const SideWindowRoom& Room;
    QSize Fitting;  // the wanted size, no larger than the available area
    QSize Smallest; // the least size, no larger than that
    QPoint Ideal;   // right of the main window, level with its top
    int Gap;
};

// The whole frame in the first part beside the main window that holds it.
std::optional<QRect> WholeBeside(const Placing& p, const std::array<QRect, 4>& beside) {
    const QRect main = p.Room.Main;
    const std::array<QPoint, 4> near{
        p.Ideal, QPoint(beside[1].right() + 1 - p.Fitting.width(), main.top()),
        QPoint(main.left(), beside[2].top()),
        QPoint(main.left(), beside[3].bottom() + 1 - p.Fitting.height())};
    for (std::size_t side = 0; side < beside.size(); ++side) {
        if (Holds(beside.at(side), p.Fitting)) {
            return QRect(PlaceWithin(near.at(side), p.Fitting, beside.at(side)), p.Fitting);
        }
    }
    return std::nullopt;
}

// The largest frame that fits one of the parts holding the least size; of equal ones, the one
// that covers less of the main window, then the nearest.
std::optional<QRect> LargestIn(const Placing& p, const std::vector<QRect>& parts) {
    const auto key = [&p](QRect frame) {
        return std::make_tuple(-Area(frame.size()), Area(frame.intersected(p.Room.Main).size()),
                               Distance(frame.topLeft(), p.Ideal));
    };
    std::optional<QRect> best;
    for (const QRect& part : parts) {
        if (Holds(part, p.Smallest)) {
            const QSize size = p.Fitting.boundedTo(part.size());
            const QRect frame(PlaceWithin(p.Ideal, size, part), size);
            if (!best || key(frame) < key(*best)) {
                best = frame;
            }
        }
    }
    return best;
}

// The frame (whole or least) where it covers the least of the board and the buttons, beside
// one of them or in a corner.
QRect LeastCovering(const Placing& p) {
    const QRect available = p.Room.Available;
    const QPoint gap(p.Gap, p.Gap);
    std::vector<QPoint> places{p.Ideal, available.topLeft(), available.bottomRight()};
    for (const QRect& rect : p.Room.KeepClear) {
        places.push_back(rect.bottomRight() + gap + QPoint(1, 1));
        for (const QSize size : {p.Fitting, p.Smallest}) {
            places.push_back(rect.topLeft() - gap - QPoint(size.width(), size.height()));
        }
    }
    QRect chosen;
    long long fewest = -1;
    for (const QSize size : {p.Fitting, p.Smallest}) {
        for (const QPoint& place : places) {
            const QRect frame(PlaceWithin(place, size, available), size);
            const long long covered = Covered(frame, p.Room.KeepClear);
            if (fewest < 0 || covered < fewest) {
                chosen = frame;
                fewest = covered;
            }
        }
    }
    return chosen;
}

} // namespace

QRect SideWindowFrame(const SideWindowRoom& room, QSize wanted, QSize least, int gap) {
    const QSize fitting = wanted.boundedTo(room.Available.size());
    const Placing placing{room, fitting, least.boundedTo(fitting),
                          QPoint(room.Main.right() + 1 + gap, room.Main.top()), gap};
    const std::array<QRect, 4> beside = PartsBeside(room.Available, room.Main, gap);
    if (const std::optional<QRect> frame = WholeBeside(placing, beside)) {
        return *frame;
    }
    // Smaller, in a part of the screen clear of the main window; else in one clear of the
    // board and the buttons; else (a screen smaller than the main window) covering the least.
    if (const std::optional<QRect> frame =
            LargestIn(placing, std::vector<QRect>(beside.begin(), beside.end()))) {
        return *frame;
    }
    if (const std::optional<QRect> frame =
            LargestIn(placing, FreeParts(room.Available, room.KeepClear, gap))) {
        return *frame;
    }
    return LeastCovering(placing);
}

} // namespace pelmo
