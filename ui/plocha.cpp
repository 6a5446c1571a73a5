#include "plocha.h"

#include "picture_loading.h"

#include <QColor>
#include <QPainter>
#include <QWidget>

namespace pelmo {

TPlocha::TPlocha(Toolkit& Ui, const QWidget& image1, QImage& canvas, std::mt19937& Random)
    : Image1(&image1), Canvas(&canvas) {
    TilesDirty = false;
    for (int i = 1; i <= 6; ++i) {
        // A strip that is there but cannot be decoded would fail later, at the first
        // textured repaint; it is reported here like a missing one instead.
        if (LoadPicture(kTextureFiles[i]).isNull()) {
            Ui.ShowMessage(std::string("Nenašiel sa obrázok (textura šachovnice) \"") +
                           kTextureFiles[i] + "\"");
            Ui.RequestTermination();
        }
    }
    for (int row = 1; row <= 2; ++row) {
        for (int slot = 1; slot <= 16; ++slot) {
            Tiles[row][slot] = QImage(TileSize, TileSize, QImage::Format_RGB32);
            Tiles[row][slot].fill(Qt::black);
        }
    }
    // Every tile number twice per row, in an order drawn without replacement.
    for (int row = 1; row <= 2; ++row) {
        std::array<int, 33> pool{};
        for (int i = 1; i <= 16; ++i) {
            pool[i] = i;
            pool[i + 16] = i;
        }
        int n = 32;
        for (int slot = 1; slot <= 32; ++slot) {
            const int r = std::uniform_int_distribution<int>(0, n - 1)(Random) + 1;
            TileLayout[row][slot] = pool[r];
            pool[r] = pool[n];
            n -= 1;
        }
    }
}

void TPlocha::UpdateSize() {
    BoardSize = Image1->height();
}

QRect TPlocha::SquareRect(int X, int Y) const {
    const double cell = BoardSize / 8.0;
    const int left = static_cast<int>(X * cell);
    const int top = static_cast<int>(Y * cell);
    const int right = static_cast<int>((X + 1) * cell);
    const int bottom = static_cast<int>((Y + 1) * cell);
    return QRect(left, top, right - left, bottom - top);
}

namespace {

bool IsLight(int X, int Y) {
    return !IsDarkCell(X, Y);
}

// Calls paint(X, Y) for the 64 squares in painting order: column by column, rows top to
// bottom.
template <typename PaintSquare>
void ForEachSquare(PaintSquare paint) {
    for (int X = 0; X <= 7; ++X) {
        for (int Y = 0; Y <= 7; ++Y) {
            paint(X, Y);
        }
    }
}

// The tile each square shows, in painting order (column by column, rows top to bottom).
// Light squares take layout row 2 slot by slot; a dark square reads layout row 1 at the
// counter the light squares advance, so the painting stays the same from one repaint to
// the next.
struct SquareTile {
    int Row;  // tile row: 1 light, 2 dark
    int Slot; // slot of the layout row that names the tile
};

SquareTile TileOfSquare(int X, int Y) {
    int k = 1;
    for (int x = 0; x <= 7; ++x) {
        for (int y = 0; y <= 7; ++y) {
            if (x == X && y == Y) {
                return IsLight(x, y) ? SquareTile{1, k} : SquareTile{2, k};
            }
            if (IsLight(x, y)) {
                k += 1;
            }
        }
    }
    return {1, 1};
}

} // namespace

void TPlocha::PrepareScaledSquares() {
    if (ScaledFor == BoardSize) {
        return;
    }
    for (int X = 0; X <= 7; ++X) {
        for (int Y = 0; Y <= 7; ++Y) {
            const SquareTile square = TileOfSquare(X, Y);
            const int layoutRow = square.Row == 1 ? 2 : 1;
            const QImage& tile = Tiles[square.Row][TileLayout[layoutRow][square.Slot]];
            const QRect rect = SquareRect(X, Y);
            ScaledSquares[X * 8 + Y] =
                tile.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(Canvas->format());
        }
    }
    ScaledFor = BoardSize;
}

void TPlocha::Paint(const TNastavenia& Settings) {
    UpdateSize();
    QPainter painter(Canvas);
    painter.fillRect(0, 0, BoardSize, BoardSize, Qt::black);
    if (Settings.UseTextures) {
        PrepareScaledSquares();
        ForEachSquare([&](int X, int Y) {
            painter.drawImage(SquareRect(X, Y).topLeft(), ScaledSquares[X * 8 + Y]);
        });
    } else {
        const QColor light(Settings.LightR, Settings.LightG, Settings.LightB);
        ForEachSquare([&](int X, int Y) {
            if (IsLight(X, Y)) {
                painter.fillRect(SquareRect(X, Y), light);
            }
        });
    }
}

void TPlocha::PixelToCell(int PX, int PY) {
    UpdateSize();
    // Compared with the exact edges, not the truncated ones Paint draws: at a board size
    // that is not a multiple of 8 the two can differ by a pixel.
    const double cell = BoardSize / 8.0;
    CellX = static_cast<int>(PX / cell);
    CellY = static_cast<int>(PY / cell);
}

void TPlocha::CutTiles(const TNastavenia& Settings) {
    const TexturePair pair = TexturesOfScheme(Settings.ColorScheme);
    if (!TilesDirty || pair.Light == 0) {
        return; // nothing to cut, or a scheme (from a hand-edited file) without textures
    }
    const QImage dark = LoadPicture(kTextureFiles[pair.Dark]);
    const QImage light = LoadPicture(kTextureFiles[pair.Light]);
    if (dark.isNull() || light.isNull()) {
        // Reported at start-up already; the board keeps the tiles it has and the next
        // repaint tries again.
        return;
    }
    for (int row = 1; row <= 2; ++row) {
        const QImage& strip = row == 1 ? light : dark;
        for (int j = 1; j <= 16; ++j) {
            // Beyond a short strip QImage::copy fills with black, like an uncut tile.
            Tiles[row][j] = strip.copy((j - 1) * TileSize, 0, TileSize, TileSize)
                                .convertToFormat(QImage::Format_RGB32);
        }
    }
    TilesDirty = false;
    ScaledFor = 0;
}

} // namespace pelmo
