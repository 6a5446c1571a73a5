#pragma once

// The pictures the main window needs before its first paint, decoded on a worker thread while
// the window builds its controls, and the board's bitmap and the panel's picture at the
// screen's density.

#include "piece_drawing.h"
#include "plocha.h"

#include <QImage>
#include <future>

class QLabel;

namespace pelmo {

inline constexpr int kBitmapSize = 820; // the board bitmap: the window's greatest height

struct StartUpPictures {
    QImage SidePanel;
    QImage SpriteSheet;
    StripChecks Strips{};
    // The board bitmap for the screen's pixel ratio, with the rows that every board covers
    // already in memory: the first paint would otherwise fault them in one page at a time.
    QImage BoardBitmap;
};

// Starts decoding them; `leastBoardHeight` is the smallest window's client height, which
// every board covers.
std::future<StartUpPictures> DecodeStartUpPictures(double ratio, int leastBoardHeight);

// The board bitmap in device pixels for the ratio: `prepared` when it was made for it, else a
// new one. It is left unfilled: every repaint paints the part of it that the board shows.
QImage BoardBitmapFor(double ratio, QImage prepared = {});

// The panel's picture at the label's density: the @2x variant where there is one. The pixmap
// takes over the decoded pixels instead of copying them.
void ShowSidePanel(QLabel& label, QImage plain);

} // namespace pelmo
