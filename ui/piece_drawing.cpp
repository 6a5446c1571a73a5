#include "piece_drawing.h"

#include "picture_files.h"
#include "plocha.h"

#include <QPainter>
#include <cmath>

namespace pelmo {

namespace {

// (cell / 2) · (√2 − 1): how far the circle through a square's corners reaches past its sides.
constexpr double CircleReach = 0.41421356237309503;

} // namespace

int MarkPenWidth(double cell) {
    const double width = cell / 20.0;
    const double lower = std::floor(width);
    const double fraction = width - lower;
    if (fraction > 0.5) {
        return static_cast<int>(lower) + 1;
    }
    if (fraction < 0.5) {
        return static_cast<int>(lower);
    }
    const int even = static_cast<int>(lower);
    return even % 2 == 0 ? even : even + 1;
}

void PieceSprites::Load(Toolkit& Ui) {
    SpriteSheet = LoadPicture(SpriteSheetFile);
    Sprites = {};
    KeyColors = {};
    if (SpriteSheet.isNull()) {
        Ui.ShowMessage("Nepodarilo sa načítať súbor \"figurky.png\"");
        Ui.RequestTermination();
    }
}

void PieceSprites::RescaleSprites(TPlocha& Board) {
    Board.UpdateSize();
    const int s = Board.BoardSize / 8;
    // No sheet (the application is ending), the sprites are current, or no board to speak of.
    if (SpriteSheet.isNull() || Sprites[1].width() == s || s <= 0) {
        return;
    }
    for (int i = 1; i <= 4; ++i) {
        QImage sprite = SpriteSheet.copy((i - 1) * SpriteBlock, 0, SpriteBlock, SpriteBlock)
                            .scaled(s, s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (!KeyColors[i]) {
            KeyColors[i] = reinterpret_cast<const QRgb*>(sprite.constScanLine(s - 1))[0];
        }
        // The colour key: every pixel of the sheet's background colour is left out. An alpha
        // channel in the sheet is honoured as well.
        const QRgb key = *KeyColors[i];
        for (int y = 0; y < s; ++y) {
            auto* line = reinterpret_cast<QRgb*>(sprite.scanLine(y));
            for (int x = 0; x < s; ++x) {
                if (line[x] == key) {
                    line[x] = qRgba(0, 0, 0, 0);
                }
            }
        }
        Sprites[i] = sprite;
    }
}

void PieceSprites::DrawMark(QPainter& Painter, Cell At, const MarkColors& Colors,
                            double CellSize) const {
    const double d = CellSize / 2 * CircleReach;
    const int x1 = static_cast<int>(At.X * CellSize - d);
    const int y1 = static_cast<int>(At.Y * CellSize - d);
    const int x2 = static_cast<int>((At.X + 1) * CellSize + d);
    const int y2 = static_cast<int>((At.Y + 1) * CellSize + d);
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setPen(QPen(Colors.CircleOutline, MarkPenWidth(CellSize)));
    Painter.setBrush(Colors.CircleFill);
    Painter.drawEllipse(QRectF(x1, y1, x2 - x1, y2 - y1));
    Painter.setRenderHint(QPainter::Antialiasing, false);

    const int left = static_cast<int>(At.X * CellSize);
    const int top = static_cast<int>(At.Y * CellSize);
    const int right = static_cast<int>((At.X + 1) * CellSize);
    const int bottom = static_cast<int>((At.Y + 1) * CellSize);
    // The square's 1-pixel outline has the fill's colour: one filled rectangle.
    Painter.fillRect(QRect(left, top, right - left, bottom - top), Colors.Square);
}

void PieceSprites::Draw(QImage& Canvas, const TFigurky& Pieces, const TRozhodca& Referee,
                        const PlayOptions& Settings, const TPlocha& Board) const {
    const double cell = Board.BoardSize / 8.0;
    QPainter painter(&Canvas);

    // A hand-edited saved game could hold any number here; only a colour can be marked.
    const int huff = Pieces.HuffMode;
    if ((huff == Black || huff == White) && Settings.MarkCapturable) {
        for (int i = 1; i <= 8; ++i) {
            if (Referee.MaxCaptures[huff][i] > 0) {
                DrawMark(painter, Pieces.Pos[huff][i], HuffMark, cell);
            }
        }
    }

    if (Pieces.Selected) {
        const int c = Pieces.ColorAt(Pieces.SelX, Pieces.SelY);
        // Nothing alive on the selected cell (an opened hand-edited game): no move to ask about.
        const bool hasMove =
            c != 0 && Pieces.HasMove(c, Pieces.IndexAt(c, Pieces.SelX, Pieces.SelY));
        DrawMark(painter, {Pieces.SelX, Pieces.SelY},
                 hasMove ? SelectionWithMove : SelectionWithoutMove, cell);
    }

    if (SpriteSheet.isNull()) {
        return; // the sheet is missing and the application is ending: nothing to draw with
    }
    for (int color = Black; color <= White; ++color) {
        for (int index = 1; index <= 8; ++index) {
            if (!Pieces.Alive[color][index] ||
                (color == Pieces.AnimColor && index == Pieces.AnimIndex)) {
                continue;
            }
            const Cell at = Pieces.Pos[color][index];
            const int sprite = color + (Pieces.King[color][index] ? 2 : 0);
            painter.drawImage(QPoint(static_cast<int>(at.X * cell), static_cast<int>(at.Y * cell)),
                              Sprites[sprite]);
        }
    }

    const int last = Pieces.LastColor;
    if (Settings.Animations && Pieces.AnimColor != 0 && Pieces.AnimIndex != 0 &&
        (last == Black || last == White) && Pieces.LastIndex >= 1 && Pieces.LastIndex <= 8) {
        const int sprite = last + (Pieces.King[last][Pieces.LastIndex] ? 2 : 0);
        const int x = static_cast<int>(Pieces.FromX * cell + Pieces.OffsetX * cell / 16);
        const int y = static_cast<int>(Pieces.FromY * cell + Pieces.OffsetY * cell / 16);
        painter.drawImage(QPoint(x, y), Sprites[sprite]);
    }
}

} // namespace pelmo
