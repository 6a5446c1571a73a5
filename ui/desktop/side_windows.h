#pragma once

// The game's side windows (the move list, the rules, the lessons, the list of a file's games,
// any other window marked as one) open beside the main window by one rule (SideWindowFrame), as
// large as their content where the screen has room and smaller where it has not. They stay
// whole on the main window's screen when it goes to another screen or changes its size, and
// when their own texts change language.

#include "window_geometry.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

class QLabel;
class QWidget;
class QWindow;

namespace pelmo {

class SideWindows : public QObject {
  public:
    // `keepClear` tells where the board and the panel's buttons are, in the screen's
    // coordinates. Every window of the main window's that is marked as a side window is looked
    // after from its first showing on.
    SideWindows(QWidget& main, std::function<std::vector<QRect>()> keepClear);

    // The main window's screen as the rule sees it.
    SideWindowRoom Room() const;
    // Puts the window where the rule says, at the size it wants (or less).
    void Place(QWidget& side) const;
    // The window's content has changed its size: the window follows, within the screen and
    // clear of the board and the buttons; where it is now if it can stay there.
    void Fit(QWidget& side) const;

    // The side windows of the main window of `anyWindow` (itself or its parent's), if any.
    static SideWindows* Of(const QWidget& anyWindow);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void MainWindowEvent(QEvent& event);
    void SideWindowEvent(QWidget& side, QEvent& event);
    bool IsSideWindow(const QWidget& widget) const;
    bool WholeAndClear(const QRect& frame) const;
    QRect FrameOf(const QWidget& side) const;
    void FollowMainWindow();

    QWidget& main_;
    std::function<std::vector<QRect>()> keepClear_;
    std::vector<QPointer<QWidget>> shown_; // every side window shown so far
    bool followPending_ = false;
    QPointer<QWindow> watchedHandle_; // the main window's, whose screen changes are followed
};

// Marks a window of the game's (its parent is the main window) as a side window.
void MakeSideWindow(QWidget& side);
// The side window's content has changed its size (SideWindows::Fit, where there is one).
void FitSideWindow(QWidget& side);

// The height that the tallest of the texts takes in a word-wrapped label like `like`, `width`
// pixels wide: a side window keeps that room, so that it neither cuts a text nor changes its
// size from one text to the next.
int TallestWrappedText(const QLabel& like, const QStringList& texts, int width);

// The gap between the main window's frame and a side window's.
inline constexpr int kSideWindowGap = 8;

} // namespace pelmo
