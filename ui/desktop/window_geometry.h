#pragma once

// The rules for the main window's size and place, apart from the window so that they can be
// checked for any screen.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <vector>

class QWidget;

namespace pelmo {

// Window places beyond this distance from the origin are on no screen, and numbers this size
// leave room for any arithmetic on a window's rectangle. (X11 coordinates are 16-bit anyway.)
inline constexpr int kFarthestWindowPlace = 32767;

// A stored coordinate brought into the range a window can really have.
int ClampWindowPlace(int coordinate);

// The tallest window (menu bar included, frame excluded) whose frame fits the available area
// of its screen, with room beside it for the panel; never less than the least height, never
// more than the greatest. frameExtra is what the frame adds to the window's width and height.
int TallestFittingHeight(QRect available, QSize frameExtra, int widthMinusHeight, int leastHeight,
                         int greatestHeight);

// The frame's top-left corner moved just enough for a frame of the given size to lie within the
// available area, where it fits; a frame that already lies within stays where it is.
QPoint PlaceWithin(QPoint place, QSize frame, QRect available);

// The size that keeps width − height at widthMinusHeight, so that the board stays square:
// a wider window grows taller (up to tallest); a window made lower by its bottom edge alone,
// and any other change, takes the width that matches its height; a window taller than fits
// becomes the tallest that does. Returns size itself when nothing needs to change.
QSize SquareBoardSize(QSize size, QSize oldSize, int widthMinusHeight, int tallest);

// A window stored on another set of screens could be out of reach: one that lies on no screen
// goes back to the default place, (10, 10).
void KeepOnAScreen(QWidget& window);

// The main window's resize rule: width − height stays what the size limits give, so that the
// client area is the square board beside the side panel, and the whole frame stays within the
// screen's available area. While a window manager drags the frame it sets every size itself,
// and a correction then would fight the drag (and lose the player's last moves): the rule
// waits for the mouse button to be let go.
class SquareWindowRule : public QObject {
  public:
    explicit SquareWindowRule(QWidget& window);

    // Takes width − height from the least size limits; false when the greatest disagree, for
    // the rule could not keep both.
    bool TakeLimits();
    // From the window's resize and move events.
    void Resized(QSize oldSize);
    void Moved();
    // Corrects the size now (after `oldSize`), drag or not.
    void Keep(QSize oldSize);

  private:
    void FinishDrag();
    void ResizeInPlace(QSize newSize);

    QWidget& window_;
    QTimer dragEnd_; // waits for the end of a window manager's resize drag
    int widthMinusHeight_ = 0;
    QSize sizeBeforeDrag_; // the window's size when that drag began
    QSize frameExtra_;     // what the window manager's frame adds, when not maximised
};

// Where a side window of the game (the move list, the rules, the lessons, a list to choose
// from) opens, as frames on the main window's screen.
struct SideWindowRoom {
    QRect Available;              // the available area of the main window's screen
    QRect Main;                   // the main window's frame
    std::vector<QRect> KeepClear; // what the player uses on it: the board, the panel's buttons
};

// The side window's frame, as large as `wanted` where it fits and never smaller than `least`
// where the screen has that much room, always within the available area:
// - beside the main window, `gap` pixels away, where the whole frame fits there: to its right,
//   else to its left, below, above; top or left edge level with the main window's;
// - else, made smaller, in the largest part of the screen beside the main window that holds
//   `least`; else in the largest part clear of what the player uses (over the rest of the main
//   window, as little of it as gives the same size);
// - else (a screen smaller than the main window) where it covers the least of what the player
//   uses, at its whole size or its least.
QRect SideWindowFrame(const SideWindowRoom& room, QSize wanted, QSize least, int gap);

} // namespace pelmo
