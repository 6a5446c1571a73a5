#include "window_geometry.h"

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
    std::vector<QRect> parts;
    for (const int left : lefts) {
        for (const int right : rights) {
            for (const int top : tops) {
                for (const int bottom : bottoms) {
                    const QRect part = Between(
                        std::max(left, available.left()), std::max(top, available.top()),
                        std::min(right, available.right()), std::min(bottom, available.bottom()));
                    if (!part.isEmpty() &&
                        std::none_of(grown.begin(), grown.end(),
                                     [&](const QRect& g) { return g.intersects(part); })) {
                        parts.push_back(part);
                    }
                }
            }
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

} // namespace

QRect SideWindowFrame(const SideWindowRoom& room, QSize wanted, QSize least, int gap) {
    const QSize fitting = wanted.boundedTo(room.Available.size());
    const QSize smallest = least.boundedTo(fitting);
    // As near as a part allows to the place right of the main window, level with its top.
    const QPoint ideal(room.Main.right() + 1 + gap, room.Main.top());
    const auto placed = [&](QRect part, QSize size) {
        return QRect(PlaceWithin(ideal, size, part), size);
    };
    const std::array<QRect, 4> beside = PartsBeside(room.Available, room.Main, gap);
    const std::array<QPoint, 4> near{
        ideal, QPoint(beside[1].right() + 1 - fitting.width(), room.Main.top()),
        QPoint(room.Main.left(), beside[2].top()),
        QPoint(room.Main.left(), beside[3].bottom() + 1 - fitting.height())};
    for (std::size_t side = 0; side < beside.size(); ++side) {
        if (Holds(beside.at(side), fitting)) {
            return {PlaceWithin(near.at(side), fitting, beside.at(side)), fitting};
        }
    }
    // Else the largest frame that fits a part of the screen clear of the main window; else one
    // clear of the board and the buttons (of equal ones, the one that covers less of the main
    // window, then the nearest).
    const auto largest = [&](const std::vector<QRect>& parts) {
        std::optional<QRect> best;
        for (const QRect& part : parts) {
            if (!Holds(part, smallest)) {
                continue;
            }
            const QRect frame = placed(part, fitting.boundedTo(part.size()));
            const auto key = [&](QRect f) {
                return std::make_tuple(-Area(f.size()), Area(f.intersected(room.Main).size()),
                                       Distance(f.topLeft(), ideal));
            };
            if (!best || key(frame) < key(*best)) {
                best = frame;
            }
        }
        return best;
    };
    if (const std::optional<QRect> frame =
            largest(std::vector<QRect>(beside.begin(), beside.end()))) {
        return *frame;
    }
    if (const std::optional<QRect> frame =
            largest(FreeParts(room.Available, room.KeepClear, gap))) {
        return *frame;
    }
    // A screen smaller than the main window: the frame (whole or least) where it covers the
    // least of the board and the buttons, beside one of them or in a corner.
    std::vector<QPoint> places{ideal, room.Available.topLeft(), room.Available.bottomRight()};
    for (const QRect& rect : room.KeepClear) {
        places.push_back(rect.bottomRight() + QPoint(1 + gap, 1 + gap));
        places.push_back(rect.topLeft() - QPoint(gap, gap) -
                         QPoint(fitting.width(), fitting.height()));
        places.push_back(rect.topLeft() - QPoint(gap, gap) -
                         QPoint(smallest.width(), smallest.height()));
    }
    QRect chosen;
    long long fewest = -1;
    for (const QSize size : {fitting, smallest}) {
        for (const QPoint& place : places) {
            const QRect frame(PlaceWithin(place, size, room.Available), size);
            const long long covered = Covered(frame, room.KeepClear);
            if (fewest < 0 || covered < fewest) {
                chosen = frame;
                fewest = covered;
            }
        }
    }
    return chosen;
}

} // namespace pelmo
