#pragma once

// The board view: paints the 64 squares onto the board bitmap and turns mouse positions on
// the board image into cells.

#include "core/toolkit.h"
#include "persistence/nastavenia.h"
#include "picture_files.h"

#include <QImage>
#include <QRect>
#include <array>
#include <random>

class QColor;
class QPainter;
class QWidget;

namespace pelmo {

inline constexpr int TileSize = 100;

// [1..6]: whether each texture strip of kTextureFiles decodes; [0] is unused.
using StripChecks = std::array<bool, 7>;

class TPlocha {
  public:
    int BoardSize = 0;
    int CellX = 0;
    int CellY = 0;
    // [row 1..2][slot 1..32]: row 1 light-square tiles, row 2 dark-square tiles. Only slots
    // 1..16 are ever cut; slot 0 and 17..32 stay empty.
    std::array<std::array<QImage, 33>, 3> Tiles;
    // [row 1..2][slot 1..32]: tile numbers 1..16, each twice per row. Row 2 serves the light
    // squares, row 1 the dark ones.
    std::array<std::array<int, 33>, 3> TileLayout{};
    bool TilesDirty = false;
    // Device pixels per logical pixel: the window's device pixel ratio. The canvas holds
    // device pixels; every geometry rule (BoardSize, SquareRect, PixelToCell) stays logical.
    double PixelRatio = 1.0;

    // Create: checks the six texture strips (a message per missing or unreadable one, then a
    // termination request), prepares blank tiles and shuffles the layout. Image1 gives the
    // board size (its height); Canvas is the bitmap painted on.
    TPlocha(Toolkit& Ui, const QWidget& Image1, QImage& Canvas, std::mt19937& Random);
    // The same with the strips checked already (by CheckStrips).
    TPlocha(Toolkit& Ui, const QWidget& Image1, QImage& Canvas, std::mt19937& Random,
            const StripChecks& Strips);

    // Decodes each texture strip, at an eighth of its size, to see whether it can be.
    static StripChecks CheckStrips();

    void UpdateSize();
    void Paint(const TNastavenia& Settings);
    void PixelToCell(int PX, int PY);
    void CutTiles(const TNastavenia& Settings);

    // The pixel rectangle of square (X, Y) at the current BoardSize: truncated edges, so the
    // squares tile the board without gaps.
    QRect SquareRect(int X, int Y) const;

    // Logical pixels to the canvas's device pixels; a rectangle's edges are each rounded, so
    // rectangles that tile the board in logical pixels tile it in device pixels too.
    int ToDevice(int Logical) const;
    QPoint ToDevice(QPoint Logical) const;
    QRect ToDevice(const QRect& Logical) const;

  private:
    const QWidget* Image1;
    QImage* Canvas;

    // The tiles stretched to the square each one is painted on, so that a repaint only
    // copies pixels. Valid while ScaledFor and ScaledRatio match the board and the tiles
    // have not been cut again.
    std::array<QImage, 64> ScaledSquares;
    int ScaledFor = 0;
    double ScaledRatio = 0.0;

    // Whether the tiles were cut for a pixel ratio above 1 (from the @2x strips where they
    // exist), and at how many eighths of the strip's size they were decoded.
    bool TilesHires = false;
    int TilesEighths = 0;

    struct TileStrip {
        QImage Image;
        int TileEdge;
    };

    void PrepareScaledSquares();
    void PaintTextures(QPainter& painter);
    // The dark squares are left as the black background shows them.
    void PaintLightSquares(QPainter& painter, const QColor& light) const;
    // The widest square in device pixels; the squares differ by a pixel at most.
    int LargestSquareEdge() const;
    // The fewest eighths of a tile's edge that still cover a square and come out as whole
    // pixels, or 8 when the squares are larger than the tiles.
    static int TileEighths(int TileEdge, int SquareEdge);
    // A strip decoded at the size the squares need; TileEdge is the size of one tile in it.
    TileStrip Strip(int Index, bool Hires, int SquareEdge);
};

} // namespace pelmo
