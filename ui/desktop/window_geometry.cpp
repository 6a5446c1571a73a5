#include "window_geometry.h"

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
