/*
 * Turns a sprite sheet into pieces at the board's scale and paints marks, square outlines, pieces
 * and the gliding piece onto a canvas. PieceSprites::Load cuts the sheet into keyed blocks,
 * RescaleSprites scales those into Sprites, and Draw paints from Sprites, so the calls belong in
 * that order, with RescaleSprites repeated after a change of board size or pixel ratio. Positions
 * are worked out in logical pixels from BoardSize, then turned into device pixels through the
 * board or its PixelRatio.
 */
#include "piece_drawing.h"

#include "picture_files.h"
#include "picture_loading.h"
#include "plocha.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace pelmo {

namespace {

// (cell / 2) · (√2 − 1): how far the circle through a square's corners reaches past its sides.
constexpr double CircleReach = 0.41421356237309503;

// Sprites 1..4: black man, white man, black king, white king.
int SpriteOf(const TFigurky& Pieces, int Color, int Index) {
    return Color + (Pieces.King[Color][Index] ? 2 : 0);
}

} // namespace

int MarkPenWidth(double cell) {
    const double width = cell / 20.0;
    const double lower = std::floor(width);
    const double fraction = width - lower;
    if (fraction > 0.5) {
        return static_cast<int>(lower) + 1;
    }
    if (fraction < 0.5) {
        // A cell below 10 ends up here with 0, which Qt draws as a cosmetic pen one pixel wide, so
        // the circle keeps an outline on a tiny board.
        return static_cast<int>(lower);
    }
    // Exactly half: a cell of 50 gives 2.5 and becomes 2, a cell of 70 gives 3.5 and becomes 4.
    const int even = static_cast<int>(lower);
    return even % 2 == 0 ? even : even + 1;
}

// The blocks lie side by side in one row, so with an edge of 100 block 3 starts at x = 200. Entry
// 0 stays a null image, which lets sprite numbers index the array directly.
std::array<QImage, 5> KeyedBlocks(const QImage& Sheet, int Edge) {
    std::array<QImage, 5> blocks;
    for (int i = 1; i <= 4; ++i) {
        QImage block =
            Sheet.copy((i - 1) * Edge, 0, Edge, Edge).convertToFormat(QImage::Format_ARGB32);
        // Taken before the loop, which clears this very pixel too. The ARGB32 conversion above is
        // what allows the scan lines to be read as QRgb.
        const QRgb key = reinterpret_cast<const QRgb*>(block.constScanLine(Edge - 1))[0];
        for (int y = 0; y < Edge; ++y) {
            auto* line = reinterpret_cast<QRgb*>(block.scanLine(y));
            for (int x = 0; x < Edge; ++x) {
                // The match is exact and includes alpha: a pixel one shade away from the key stays
                // as it is.
                if (line[x] == key) {
                    line[x] = qRgba(0, 0, 0, 0);
                }
            }
        }
        blocks[i] = block;
    }
    return blocks;
}

void PieceSprites::Load(Toolkit& Ui) {
    Load(Ui, LoadPicture(kSpriteSheetFile));
}

void PieceSprites::Load(Toolkit& Ui, QImage sheet) {
    SpriteSheet = std::move(sheet);
    // Everything cut from the earlier sheet goes before the null check, so a failed load cannot
    // leave old sprites behind.
    Sprites = {};
    Blocks_ = {};
    HiresBlocks_ = {};
    HiresLooked_ = false;
    // RescaleSprites cuts only for a positive edge, so 0 never counts as current and forces a new
    // cut.
    CutEdge_ = 0;
    if (SpriteSheet.isNull()) {
        Ui.ShowMessage(
            QT_TRANSLATE_NOOP("Messages", "Nepodarilo sa načítať súbor \"figurky.png\""));
        Ui.RequestTermination();
        return;
    }
    Blocks_ = KeyedBlocks(SpriteSheet, SpriteBlock);
}

const std::array<QImage, 5>& PieceSprites::SourceBlocks(double ratio) {
    if (ratio <= 1.0) {
        return Blocks_;
    }
    if (!HiresLooked_) {
        // Optional: without a sheet of twice the size the pieces are cut from the plain one.
        HiresLooked_ = true;
        // The flag is already set, so a missing or unsuitable variant is not read from disk again
        // until the next Load.
        const QImage hires = LoadPicture(HiresVariant(kSpriteSheetFile).c_str());
        if (!hires.isNull() && hires.size() == SpriteSheet.size() * 2) {
            HiresBlocks_ = KeyedBlocks(hires, 2 * SpriteBlock);
        }
    }
    // KeyedBlocks fills blocks 1 to 4 together, so block 1 answers for all of them; block 0 is
    // null in either case.
    return HiresBlocks_[1].isNull() ? Blocks_ : HiresBlocks_;
}

void PieceSprites::RescaleSprites(TPlocha& Board) {
    Board.UpdateSize();
    // Whole division: boards of 800 to 807 pixels share the edge 100, so resizing within that
    // range cuts nothing.
    const int s = Board.BoardSize / 8;
    // No sheet (the application is ending), the sprites are current, or no board to speak of.
    if (SpriteSheet.isNull() || (CutEdge_ == s && CutRatio_ == Board.PixelRatio) || s <= 0) {
        return;
    }
    const int edge = Board.ToDevice(s);
    const std::array<QImage, 5>& blocks = SourceBlocks(Board.PixelRatio);
    // Scaling starts from the untouched blocks each time, never from the previous sprites, so
    // repeated resizing does not blur them further.
    for (int i = 1; i <= 4; ++i) {
        Sprites[i] = blocks[i]
                         .scaled(edge, edge, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    CutEdge_ = s;
    CutRatio_ = Board.PixelRatio;
}

void DrawMark(QPainter& Painter, Cell At, const MarkColors& Colors, const TPlocha& Board) {
    const double cell = Board.BoardSize / 8.0;
    // With a cell of 100, d is about 20.71. For column 2 the circle runs from 179 to 320; for
    // column 0 the cast truncates -20.71 towards zero, giving -20.
    const double d = cell / 2 * CircleReach;
    const int x1 = static_cast<int>(At.X * cell - d);
    const int y1 = static_cast<int>(At.Y * cell - d);
    const int x2 = static_cast<int>((At.X + 1) * cell + d);
    const int y2 = static_cast<int>((At.Y + 1) * cell + d);
    // The geometry is the logical one; the canvas is in device pixels. A circle on an edge cell
    // is cut at the board's edge: the bitmap beyond it is no part of the board.
    const double r = Board.PixelRatio;
    // Clip, antialiasing, pen and brush apply to the circle alone; restoring them keeps the square
    // below sharp-edged and later drawing unaffected.
    Painter.save();
    Painter.setClipRect(Board.ToDevice(QRect(0, 0, Board.BoardSize, Board.BoardSize)));
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setPen(QPen(Colors.CircleOutline, MarkPenWidth(cell) * r));
    Painter.setBrush(Colors.CircleFill);
    Painter.drawEllipse(QRectF(x1 * r, y1 * r, (x2 - x1) * r, (y2 - y1) * r));
    Painter.restore();
    // The square's 1-pixel outline has the fill's colour: one filled rectangle.
    Painter.fillRect(Board.ToDevice(Board.SquareRect(At.X, At.Y)), Colors.Square);
}

void DrawSquareOutline(QPainter& Painter, const SquareOutline& Outline, const TPlocha& Board) {
    const QRect square = Board.ToDevice(Board.SquareRect(Outline.At.X, Outline.At.Y));
    // The inner max keeps the upper bound at 1 or more for a square under two pixels wide, since
    // std::clamp needs its bounds in order.
    const int w = std::clamp(Board.ToDevice(Outline.Width), 1, std::max(1, square.width() / 2));
    Painter.fillRect(QRect(square.left(), square.top(), square.width(), w), Outline.Color);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: with top 0, height 100
    // and w = 4 the bar covers rows 96 to 99.
    Painter.fillRect(QRect(square.left(), square.bottom() - w + 1, square.width(), w),
                     Outline.Color);
    Painter.fillRect(QRect(square.left(), square.top(), w, square.height()), Outline.Color);
    Painter.fillRect(QRect(square.right() - w + 1, square.top(), w, square.height()),
                     Outline.Color);
}

void PieceSprites::Draw(QImage& Canvas, const TFigurky& Pieces, const TRozhodca& Referee,
                        const PlayOptions& Settings, const TPlocha& Board,
                        std::span<const SquareOutline> Outlines) const {
    QPainter painter(&Canvas);
    DrawHuffMarks(painter, Pieces, Referee, Settings, Board);
    // Painted after the huff marks, so on a shared cell the selection's colours win.
    DrawSelection(painter, Pieces, Board);
    for (const SquareOutline& outline : Outlines) {
        DrawSquareOutline(painter, outline, Board);
    }
    if (SpriteSheet.isNull()) {
        return; // the sheet is missing and the application is ending: nothing to draw with
    }
    DrawPieces(painter, Pieces, Board);
    DrawGlide(painter, Pieces, Settings, Board);
}

void PieceSprites::DrawHuffMarks(QPainter& Painter, const TFigurky& Pieces,
                                 const TRozhodca& Referee, const PlayOptions& Settings,
                                 const TPlocha& Board) const {
    // A hand-edited saved game could hold any number here; only a colour can be marked.
    const int huff = Pieces.HuffMode;
    if ((huff != Black && huff != White) || !Settings.MarkCapturable) {
        return;
    }
    for (int i = 1; i <= 8; ++i) {
        if (Referee.MaxCaptures[huff][i] > 0) {
            DrawMark(Painter, Pieces.Pos[huff][i], HuffMark, Board);
        }
    }
}

void PieceSprites::DrawSelection(QPainter& Painter, const TFigurky& Pieces,
                                 const TPlocha& Board) const {
    if (!Pieces.Selected) {
        return;
    }
    const int c = Pieces.ColorAt(Pieces.SelX, Pieces.SelY);
    // Nothing alive on the selected cell (an opened hand-edited game): no move to ask about.
    const bool hasMove = c != 0 && Pieces.HasMove(c, Pieces.IndexAt(c, Pieces.SelX, Pieces.SelY));
    DrawMark(Painter, {Pieces.SelX, Pieces.SelY},
             hasMove ? SelectionWithMove : SelectionWithoutMove, Board);
}

void PieceSprites::DrawPieces(QPainter& Painter, const TFigurky& Pieces,
                              const TPlocha& Board) const {
    const double cell = Board.BoardSize / 8.0;
    for (int color = Black; color <= White; ++color) {
        for (int index = 1; index <= 8; ++index) {
            // The gliding piece is drawn last, over everything.
            if (!Pieces.Alive[color][index] ||
                (color == Pieces.AnimColor && index == Pieces.AnimIndex)) {
                continue;
            }
            const Cell at = Pieces.Pos[color][index];
            // Truncated just as SquareRect does, so a piece starts at its square's corner. On a
            // board of 803 column 7 starts at 702 and is 101 wide, while the sprite's logical edge
            // is 100.
            const QPoint corner(static_cast<int>(at.X * cell), static_cast<int>(at.Y * cell));
            Painter.drawImage(Board.ToDevice(corner), Sprites[SpriteOf(Pieces, color, index)]);
        }
    }
}

void PieceSprites::DrawGlide(QPainter& Painter, const TFigurky& Pieces, const PlayOptions& Settings,
                             const TPlocha& Board) const {
    const int last = Pieces.LastColor;
    // The range checks on the last colour and index guard the King lookup in SpriteOf, which in
    // turn keeps the sprite number within 1 to 4.
    if (!Settings.Animations || Pieces.AnimColor == 0 || Pieces.AnimIndex == 0 ||
        (last != Black && last != White) || Pieces.LastIndex < 1 || Pieces.LastIndex > 8) {
        return;
    }
    const double cell = Board.BoardSize / 8.0;
    // Offsets count sixteenths of a cell: with a cell of 100, FromX 2 and OffsetX 8 give 250,
    // halfway to column 3, and OffsetX -8 gives 150.
    const int x = static_cast<int>(Pieces.FromX * cell + Pieces.OffsetX * cell / 16);
    const int y = static_cast<int>(Pieces.FromY * cell + Pieces.OffsetY * cell / 16);
    Painter.drawImage(Board.ToDevice(QPoint(x, y)),
                      Sprites[SpriteOf(Pieces, last, Pieces.LastIndex)]);
}

} // namespace pelmo
