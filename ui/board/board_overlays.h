#pragma once

// What is drawn over the board besides the game's own marks, each by the part of the window
// it belongs to (the record's last-turn mark, the keyboard's cursor, a lesson's hint, the
// computer's hint, the review's best turn). The window hands the painter its sources once;
// every repaint asks each of them.

#include "piece_drawing.h"

#include <QImage>
#include <functional>
#include <utility>
#include <vector>

namespace pelmo {

class TPlocha;

class BoardOverlays {
  public:
    // Square outlines, drawn under the pieces, for a board of the given size.
    using Outlines = std::function<std::vector<SquareOutline>(int boardSize)>;
    // Frames drawn over the painted board.
    using Frames = std::function<void(QImage& canvas, const TPlocha& board)>;

    void AddOutlines(Outlines source) { outlines_.push_back(std::move(source)); }
    void AddFrames(Frames source) { frames_.push_back(std::move(source)); }

    std::vector<SquareOutline> OutlinesFor(int boardSize) const {
        std::vector<SquareOutline> all;
        for (const Outlines& source : outlines_) {
            for (const SquareOutline& outline : source(boardSize)) {
                all.push_back(outline);
            }
        }
        return all;
    }
    void DrawFrames(QImage& canvas, const TPlocha& board) const {
        for (const Frames& source : frames_) {
            source(canvas, board);
        }
    }

  private:
    std::vector<Outlines> outlines_;
    std::vector<Frames> frames_;
};

} // namespace pelmo
