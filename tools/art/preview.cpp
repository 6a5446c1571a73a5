// A look at the pictures as the game will show them: for each colour scheme a 400-pixel
// board in the opening position with two kings added, and the side panel beside it.
#include "art/art.h"
#include "art/noise.h"
#include "core/types.h"
#include "ui/board/picture_files.h"

#include <QDir>
#include <QFont>
#include <QPainter>

namespace pelmo::art {

namespace {

constexpr int Board = 400;
constexpr int Cell = Board / 8;
constexpr int PanelWidth = 160;

// A picture of the game's set, read from the output folder.
QImage picture(const QDir& folder, const char* gamePath) {
    return QImage(folder.filePath(QString::fromUtf8(InPictureFolder(gamePath))));
}

QImage tile(const QImage& strip, int index) {
    return strip.copy(index * TileSize, 0, TileSize, TileSize);
}

// Sprite `number` (1..4) at the scale of the board, as the game cuts it.
QImage sprite(const QImage& sheet, int number) {
    return sheet.copy((number - 1) * SpriteSize, 0, SpriteSize, SpriteSize)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied)
        .scaled(Cell, Cell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The sprite (1..4) on a dark square of the preview: the men of the opening position and the
// two kings added to it; 0 for an empty square.
int previewSprite(int x, int y) {
    if (y <= 1) {
        return 1;
    }
    if (y >= 6) {
        return 2;
    }
    if (x == 2 && y == 3) {
        return 3;
    }
    return x == 5 && y == 4 ? 4 : 0;
}

void drawBoard(QPainter& painter, const QImage& light, const QImage& dark, const QImage& sheet,
               Rng& rng) {
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            const bool isLight = !IsDarkCell(x, y);
            const QImage& strip = isLight ? light : dark;
            painter.drawImage(QRect(x * Cell, y * Cell, Cell, Cell),
                              tile(strip, rng.below(TileCount)));
            if (isLight) {
                continue;
            }
            if (const int number = previewSprite(x, y); number != 0) {
                painter.drawImage(x * Cell, y * Cell, sprite(sheet, number));
            }
        }
    }
}

void drawPanel(QPainter& painter, const QImage& panel, const QDir& folder) {
    painter.drawImage(0, 0, panel);
    QFont script(QStringLiteral("Dancing Script"));
    QFont digits(QStringLiteral("Carlito"));
    digits.setPixelSize(48);
    digits.setBold(true);

    auto label = [&](int x, int y, const QString& text, int pixels, bool bold, QColor colour,
                     const QFont& base) {
        QFont font = base;
        font.setPixelSize(pixels);
        font.setBold(bold);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRect(x, y, 150, 70), Qt::AlignLeft | Qt::AlignTop, text);
    };
    const QColor gold(140, 100, 26);
    const QColor brown(80, 57, 5);
    const QColor pale(216, 184, 124);
    for (int block = 0; block < 2; ++block) {
        const int top = block == 0 ? 4 : 228;
        label(11, top, block == 0 ? QStringLiteral("ČIERNY:") : QStringLiteral("BIELY:"), 27, true,
              gold, script);
        label(129, top + 24, QStringLiteral("8"), 48, true, gold, digits);
        label(22, top + 40, QStringLiteral("Počet pešiakov:"), 13, false, brown, script);
        label(105, top + 64, QStringLiteral("1"), 48, true, gold, digits);
        label(25, top + 80, QStringLiteral("Počet dám:"), 13, false, brown, script);
    }
    label(14, 353, QStringLiteral("Ide biely"), 24, true, pale, script);

    const char* glyphs[] = {"koniec_tahu.png", "fuk.png", "remiza.png"};
    const int lefts[] = {4, 56, 106};
    for (int i = 0; i < 3; ++i) {
        const QImage strip(folder.filePath(QStringLiteral("ikony/") + glyphs[i]));
        // Normal, disabled, normal: the middle button shows the greyed look.
        const int frame = i == 1 ? 1 : 0;
        painter.drawImage(lefts[i], 176, strip.copy(frame * GlyphSize, 0, GlyphSize, GlyphSize));
    }
}

} // namespace

QImage makePreview(const QString& folderPath) {
    const QDir folder(folderPath);
    const QImage sheet = picture(folder, kSpriteSheetFile);
    const QImage panel = picture(folder, kSidePanelFile);
    if (sheet.isNull() || panel.isNull()) {
        return {};
    }
    QImage preview((Board + PanelWidth) * 2, Board * 2, QImage::Format_RGB32);
    preview.fill(QColor(65, 29, 7));
    QPainter painter(&preview);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    Rng rng(42);
    for (int i = 0; i < 4; ++i) {
        const TexturePair pair = TexturesOfScheme(i + 1);
        const QImage light = picture(folder, kTextureFiles[pair.Light]);
        const QImage dark = picture(folder, kTextureFiles[pair.Dark]);
        if (light.isNull() || dark.isNull()) {
            return {};
        }
        painter.save();
        const int column = i % 2;
        const int row = i / 2;
        painter.translate(column * (Board + PanelWidth), row * Board);
        drawBoard(painter, light, dark, sheet, rng);
        painter.translate(Board, 0);
        drawPanel(painter, panel, folder);
        painter.restore();
    }
    return preview;
}

} // namespace pelmo::art
