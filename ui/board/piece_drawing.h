#pragma once

// The pictures of the piece set: the sprite sheet, the sprites at the board's scale, and the
// drawing of marks, pieces and the gliding piece. The positions themselves live in the core's
// TFigurky; this class only reads them.

#include "core/figurky.h"
#include "core/options.h"
#include "core/rozhodca.h"
#include "core/toolkit.h"

#include <QColor>
#include <QImage>
#include <QRgb>
#include <array>
#include <span>

class QPainter;

namespace pelmo {

class TPlocha;

inline constexpr int SpriteBlock = 100; // edge of one sprite in the sheet

// The colours of a mark: the circle's fill and outline, and the square's.
struct MarkColors {
    QColor CircleFill;
    QColor CircleOutline;
    QColor Square;
};

inline const MarkColors HuffMark{QColor(60, 155, 250), QColor(0, 100, 195), QColor(0, 100, 195)};
inline const MarkColors SelectionWithMove{QColor(140, 180, 35), QColor(115, 150, 30),
                                          QColor(115, 150, 30)};
inline const MarkColors SelectionWithoutMove{QColor(225, 95, 30), QColor(185, 75, 35),
                                             QColor(185, 75, 35)};

// A square outlined in one colour, drawn over the marks and under the pieces: the way to
// show another fact about a square (a last move, a cursor) without disturbing the marks.
struct SquareOutline {
    Cell At;
    QColor Color;
    int Width = 2; // pixels, inside the square's edges
};

// A mark: the circle through the square's corners with the square filled over it.
void DrawMark(QPainter& Painter, Cell At, const MarkColors& Colors, const TPlocha& Board);

// The outline's frame, inside the square's truncated edges.
void DrawSquareOutline(QPainter& Painter, const SquareOutline& Outline, const TPlocha& Board);

// The outline width of a mark's circle: cell / 20, halves rounded to the even neighbour.
int MarkPenWidth(double cell);

class PieceSprites {
  public:
    QImage SpriteSheet; // null when the file could not be loaded
    // [1..4], in device pixels: the edge is BoardSize div 8 times the board's pixel ratio.
    // 0 × 0 until the first RescaleSprites.
    std::array<QImage, 5> Sprites;

    // The sprite side of a new piece set: loads the sheet afresh and forgets the sprites, so
    // the next RescaleSprites cuts them from it. A missing or unreadable sheet: a message,
    // a termination request, and no sprites at all (pieces are then not drawn).
    void Load(Toolkit& Ui);
    // The same with the sheet decoded already (a null image when it could not be).
    void Load(Toolkit& Ui, QImage Sheet);

    // Cuts the sprites anew when BoardSize div 8 or the board's pixel ratio has changed since
    // the last cut.
    void RescaleSprites(TPlocha& Board);

    // Marks, then pieces, then the gliding piece over everything, at Board.BoardSize.
    // Outlines, when given, go over the marks and under the pieces.
    void Draw(QImage& Canvas, const TFigurky& Pieces, const TRozhodca& Referee,
              const PlayOptions& Settings, const TPlocha& Board,
              std::span<const SquareOutline> Outlines = {}) const;

  private:
    // The sheet's four blocks with the colour key made transparent, so that smooth scaling,
    // which weighs colours by their alpha, blends a piece's rim with nothing rather than with
    // the key colour (keying after scaling left key-tinted fringes on opaque sheets). The
    // high-resolution blocks come from the sheet's @2x variant, read the first time the
    // board is drawn at more than one device pixel per pixel.
    std::array<QImage, 5> Blocks_;
    std::array<QImage, 5> HiresBlocks_;
    bool HiresLooked_ = false;
    int CutEdge_ = 0;
    double CutRatio_ = 0.0;

    const std::array<QImage, 5>& SourceBlocks(double ratio);
    void DrawHuffMarks(QPainter& Painter, const TFigurky& Pieces, const TRozhodca& Referee,
                       const PlayOptions& Settings, const TPlocha& Board) const;
    void DrawSelection(QPainter& Painter, const TFigurky& Pieces, const TPlocha& Board) const;
    void DrawPieces(QPainter& Painter, const TFigurky& Pieces, const TPlocha& Board) const;
    void DrawGlide(QPainter& Painter, const TFigurky& Pieces, const PlayOptions& Settings,
                   const TPlocha& Board) const;
};

// The four blocks of a sheet with its colour key applied: each block's bottom-left pixel
// gives the colour left out of it; an alpha channel in the sheet is honoured as well.
std::array<QImage, 5> KeyedBlocks(const QImage& Sheet, int Edge);

} // namespace pelmo
