#include "plocha.h"

#include "picture_loading.h"

#include <QColor>
#include <QCoreApplication>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace pelmo {

StripChecks TPlocha::CheckStrips() {
    StripChecks decodes{};
    for (int i = 1; i <= 6; ++i) {
        decodes[i] = PictureDecodes(kTextureFiles[i]);
    }
    return decodes;
}

TPlocha::TPlocha(Toolkit& Ui, const QWidget& image1, QImage& canvas, std::mt19937& Random)
    : TPlocha(Ui, image1, canvas, Random, CheckStrips()) {}

TPlocha::TPlocha(Toolkit& Ui, const QWidget& image1, QImage& canvas, std::mt19937& Random,
                 const StripChecks& strips)
    : Image1(&image1), Canvas(&canvas) {
    TilesDirty = false;
    for (int i = 1; i <= 6; ++i) {
        // A strip that is there but cannot be decoded would fail later, at the first
        // textured repaint; it is reported here like a missing one instead. Only the strips
        // of the scheme in use are decoded again, at the size their cut needs.
        if (!strips[i]) {
            Ui.ShowMessage(QCoreApplication::translate(
                               "Messages", "Nenašiel sa obrázok (textura šachovnice) \"%1\"")
                               .arg(QString::fromUtf8(kTextureFiles[i]))
                               .toStdString());
            Ui.RequestTermination();
        }
    }
    // One black tile serves every slot until the first cut: QImage shares its pixels.
    QImage blank(TileSize, TileSize, QImage::Format_RGB32);
    blank.fill(Qt::black);
    for (int row = 1; row <= 2; ++row) {
        for (int slot = 1; slot <= 16; ++slot) {
            Tiles[row][slot] = blank;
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

int TPlocha::ToDevice(int logical) const {
    return static_cast<int>(std::lround(logical * PixelRatio));
}

QPoint TPlocha::ToDevice(QPoint logical) const {
    return {ToDevice(logical.x()), ToDevice(logical.y())};
}

QRect TPlocha::ToDevice(const QRect& logical) const {
    const int left = ToDevice(logical.left());
    const int top = ToDevice(logical.top());
    return QRect(left, top, ToDevice(logical.left() + logical.width()) - left,
                 ToDevice(logical.top() + logical.height()) - top);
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
    if (ScaledFor == BoardSize && ScaledRatio == PixelRatio) {
        return;
    }
    for (int X = 0; X <= 7; ++X) {
        for (int Y = 0; Y <= 7; ++Y) {
            const SquareTile square = TileOfSquare(X, Y);
            const int layoutRow = square.Row == 1 ? 2 : 1;
            const QImage& tile = Tiles[square.Row][TileLayout[layoutRow][square.Slot]];
            const QRect rect = ToDevice(SquareRect(X, Y));
            ScaledSquares[X * 8 + Y] =
                tile.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(Canvas->format());
        }
    }
    ScaledFor = BoardSize;
    ScaledRatio = PixelRatio;
}

void TPlocha::Paint(const TNastavenia& Settings) {
    UpdateSize();
    QPainter painter(Canvas);
    painter.fillRect(ToDevice(QRect(0, 0, BoardSize, BoardSize)), Qt::black);
    if (Settings.UseTextures) {
        PaintTextures(painter);
    } else {
        PaintLightSquares(painter, QColor(Settings.LightR, Settings.LightG, Settings.LightB));
    }
}

void TPlocha::PaintTextures(QPainter& painter) {
    PrepareScaledSquares();
    for (int X = 0; X <= 7; ++X) {
        for (int Y = 0; Y <= 7; ++Y) {
            painter.drawImage(ToDevice(SquareRect(X, Y)).topLeft(), ScaledSquares[X * 8 + Y]);
        }
    }
}

void TPlocha::PaintLightSquares(QPainter& painter, const QColor& light) const {
    for (int X = 0; X <= 7; ++X) {
        for (int Y = 0; Y <= 7; ++Y) {
            if (IsLight(X, Y)) {
                painter.fillRect(ToDevice(SquareRect(X, Y)), light);
            }
        }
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

namespace {

// A tile of a strip, sharing the strip's pixels instead of copying them: the tile keeps the
// strip alive as long as any copy of the tile lives. Beyond a short strip the tile is a copy,
// which QImage::copy fills with black, like an uncut tile.
QImage TileOfStrip(const QImage& strip, const QRect& tile) {
    if (!strip.rect().contains(tile)) {
        return strip.copy(tile);
    }
    auto* keep = new QImage(strip);
    const uchar* first = keep->constScanLine(tile.top()) + std::ptrdiff_t{tile.left()} * 4;
    return {first,
            tile.width(),
            tile.height(),
            keep->bytesPerLine(),
            QImage::Format_RGB32,
            [](void* image) { delete static_cast<QImage*>(image); },
            keep};
}

} // namespace

int TPlocha::LargestSquareEdge() const {
    int edge = 0;
    for (int X = 0; X <= 7; ++X) {
        // The diagonal holds every column's width and every row's height.
        const QRect square = ToDevice(SquareRect(X, X));
        edge = std::max({edge, square.width(), square.height()});
    }
    return edge;
}

int TPlocha::TileEighths(int tileEdge, int squareEdge) {
    for (int eighths = 1; eighths < 8; ++eighths) {
        if (tileEdge * eighths % 8 == 0 && tileEdge * eighths / 8 >= squareEdge) {
            return eighths;
        }
    }
    return 8;
}

TPlocha::TileStrip TPlocha::Strip(int index, bool hires, int squareEdge) {
    if (hires) {
        // Optional: without a strip of twice the size the tiles come from the plain one.
        const std::string path = HiresVariant(kTextureFiles[index]);
        if (PictureSize(path.c_str()).height() == 2 * TileSize) {
            const int eighths = TileEighths(2 * TileSize, squareEdge);
            const QImage strip = LoadPicture(path.c_str(), eighths);
            if (!strip.isNull()) {
                return {strip, 2 * TileSize * eighths / 8};
            }
        }
    }
    const int eighths = TileEighths(TileSize, squareEdge);
    return {LoadPicture(kTextureFiles[index], eighths), TileSize * eighths / 8};
}

void TPlocha::CutTiles(const TNastavenia& Settings) {
    const TexturePair pair = TexturesOfScheme(Settings.ColorScheme);
    const bool hires = PixelRatio > 1.0;
    UpdateSize();
    const int squareEdge = LargestSquareEdge();
    // The tiles are decoded no larger than the squares need, so a board that grows past
    // them has its tiles cut again.
    const int eighths = TileEighths(hires ? 2 * TileSize : TileSize, squareEdge);
    const bool fit = TilesHires == hires && TilesEighths == eighths;
    if ((!TilesDirty && fit) || pair.Light == 0) {
        return; // nothing to cut, or a scheme (from a hand-edited file) without textures
    }
    const TileStrip dark = Strip(pair.Dark, hires, squareEdge);
    const TileStrip light = Strip(pair.Light, hires, squareEdge);
    if (dark.Image.isNull() || light.Image.isNull()) {
        // Reported at start-up already; the board keeps the tiles it has and the next
        // repaint tries again.
        return;
    }
    for (int row = 1; row <= 2; ++row) {
        const TileStrip& strip = row == 1 ? light : dark;
        const QImage pixels = strip.Image.convertToFormat(QImage::Format_RGB32);
        const int edge = strip.TileEdge;
        for (int j = 1; j <= 16; ++j) {
            Tiles[row][j] = TileOfStrip(pixels, QRect((j - 1) * edge, 0, edge, edge));
        }
    }
    TilesDirty = false;
    TilesHires = hires;
    TilesEighths = eighths;
    ScaledFor = 0;
}

} // namespace pelmo
