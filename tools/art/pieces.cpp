// The sprite sheet: four draughts pieces seen from above, each drawn four times larger than
// its block and scaled down, which gives clean antialiased rims and ridges.
#include "art/art.h"
#include "art/colour.h"
#include "art/piece_painter.h"

#include <QPainter>
#include <QRadialGradient>

namespace pelmo::art {

namespace {

constexpr int Oversample = 4;

struct PiecePalette {
    Rgb light;
    Rgb body;
    Rgb shade;
    Rgb outline;
    Rgb ridgeLight;
    Rgb ridgeDark;
    int highlightAlpha;
};

const PiecePalette WhitePiece{{255, 251, 240},
                              {232, 220, 194},
                              {150, 128, 96},
                              {92, 72, 48},
                              {255, 255, 250},
                              {166, 142, 104},
                              150};
// The black piece keeps a clearly lighter rim and highlight, otherwise it would vanish on
// the near-black squares it stands on.
const PiecePalette BlackPiece{{120, 116, 112}, {46, 44, 44}, {12, 11, 12}, {4, 4, 4},
                              {138, 134, 128}, {0, 0, 0},    120};

void drawShadow(QPainter& painter) {
    QRadialGradient shadow(QPointF(51.5, 53.0), 45.5);
    shadow.setColorAt(0.0, QColor(0, 0, 0, 150));
    shadow.setColorAt(0.86, QColor(0, 0, 0, 120));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(QPointF(51.5, 53.0), 45.5, 45.5);
}

void drawRing(QPainter& painter, double radius, const PiecePalette& colours, int alpha) {
    // An embossed groove: dark on the side away from the light, light on the near side.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(toQColor(colours.ridgeDark, alpha), 1.2));
    painter.drawEllipse(QPointF(50.45, 50.45), radius, radius);
    painter.setPen(QPen(toQColor(colours.ridgeLight, alpha), 1.0));
    painter.drawEllipse(QPointF(49.55, 49.55), radius, radius);
}

void drawCrown(QPainter& painter) {
    const QPolygonF crown{{35.5, 62.0}, {33.0, 41.0}, {42.0, 51.0}, {50.0, 36.0},
                          {58.0, 51.0}, {67.0, 41.0}, {64.5, 62.0}};

    QLinearGradient gold(QPointF(0, 36), QPointF(0, 63));
    gold.setColorAt(0.0, QColor(255, 236, 150));
    gold.setColorAt(0.45, QColor(236, 184, 54));
    gold.setColorAt(1.0, QColor(150, 96, 14));
    painter.setPen(QPen(QColor(70, 42, 6), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(gold);
    painter.drawPolygon(crown);

    // Band across the bottom of the crown, a little darker, with three stones.
    const QLinearGradient band =
        gradient(QPointF(0, 56), QPointF(0, 64), QColor(246, 206, 96), QColor(160, 104, 20));
    painter.setBrush(band);
    painter.drawRoundedRect(QRectF(34.5, 56.5, 31.0, 7.5), 1.5, 1.5);

    const QColor stones[] = {QColor(40, 110, 200), QColor(200, 20, 30), QColor(40, 110, 200)};
    for (int i = 0; i < 3; ++i) {
        painter.setPen(QPen(QColor(60, 20, 10), 0.6));
        painter.setBrush(stones[i]);
        painter.drawEllipse(QPointF(41.0 + 9.0 * i, 60.25), 2.0, 2.0);
    }

    const QPointF tips[] = {{33.0, 41.0}, {50.0, 36.0}, {67.0, 41.0}};
    painter.setPen(QPen(QColor(70, 42, 6), 1.2));
    painter.setBrush(QColor(255, 226, 120));
    for (const QPointF& tip : tips) {
        painter.drawEllipse(tip, 2.8, 2.8);
    }
}

void drawPiece(QPainter& painter, const PiecePalette& colours, bool king, PieceDetail detail) {
    const QPointF centre(50.0, 50.0);
    const bool full = detail == PieceDetail::Full;
    if (full) {
        drawShadow(painter);
    }

    // Side wall: the bevel of the piece, lit from the upper left.
    QLinearGradient wall(QPointF(18, 14), QPointF(84, 88));
    wall.setColorAt(0.0, toQColor(colours.light));
    wall.setColorAt(0.5, toQColor(colours.body));
    wall.setColorAt(1.0, toQColor(colours.shade));
    painter.setPen(QPen(toQColor(colours.outline), 1.0));
    painter.setBrush(wall);
    painter.drawEllipse(centre, 41.5, 41.5);

    // Top face, slightly domed.
    QRadialGradient face(QPointF(44, 42), 44, QPointF(36, 32));
    face.setColorAt(0.0, toQColor(colours.light));
    face.setColorAt(0.55, toQColor(colours.body));
    face.setColorAt(1.0, toQColor(mix(colours.body, colours.shade, 0.6)));
    painter.setPen(QPen(toQColor(colours.shade, 200), 0.9));
    painter.setBrush(face);
    painter.drawEllipse(centre, 36.0, 36.0);

    if (full) {
        drawRing(painter, 30.5, colours, 170);
        drawRing(painter, 25.0, colours, 140);
    }

    if (king) {
        drawCrown(painter);
    } else if (full) {
        // A shallow dish in the middle: shaded the opposite way to the dome.
        const QLinearGradient dish = gradient(QPointF(38, 38), QPointF(62, 62),
                                              toQColor(mix(colours.body, colours.shade, 0.55)),
                                              toQColor(mix(colours.body, colours.light, 0.5)));
        painter.setPen(QPen(toQColor(colours.ridgeDark, 150), 1.0));
        painter.setBrush(dish);
        painter.drawEllipse(centre, 13.0, 13.0);
    }

    // Soft highlight of the light source on the upper left of the dome.
    painter.save();
    painter.translate(36.0, 31.0);
    painter.rotate(-40.0);
    QRadialGradient gloss(QPointF(0, 0), 20.0);
    gloss.setColorAt(0.0, QColor(255, 255, 255, colours.highlightAlpha));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    painter.scale(1.0, 0.55);
    painter.drawEllipse(QPointF(0, 0), 20.0, 20.0);
    painter.restore();

    // Rim light along the upper-left edge of the wall.
    QConicalGradient rim(centre, 135.0);
    rim.setColorAt(0.0, QColor(255, 255, 255, 110));
    rim.setColorAt(0.18, QColor(255, 255, 255, 0));
    rim.setColorAt(0.82, QColor(255, 255, 255, 0));
    rim.setColorAt(1.0, QColor(255, 255, 255, 110));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(rim), 1.4));
    painter.drawEllipse(centre, 40.2, 40.2);
}

QImage renderSprite(const PiecePalette& colours, bool king, int scale) {
    const int edge = SpriteSize * scale;
    QImage large(edge * Oversample, edge * Oversample, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::transparent);
    {
        QPainter painter(&large);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(Oversample * scale, Oversample * scale);
        drawPiece(painter, colours, king, PieceDetail::Full);
    }
    return large.scaled(edge, edge, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

void paintPiece(QPainter& painter, PieceColour colour, PieceDetail detail) {
    drawPiece(painter, colour == PieceColour::White ? WhitePiece : BlackPiece, false, detail);
}

QImage makeSpriteSheet(int scale) {
    const int edge = SpriteSize * scale;
    QImage sheet(edge * 4, edge, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    {
        QPainter painter(&sheet);
        painter.drawImage(0 * edge, 0, renderSprite(BlackPiece, false, scale));
        painter.drawImage(1 * edge, 0, renderSprite(WhitePiece, false, scale));
        painter.drawImage(2 * edge, 0, renderSprite(BlackPiece, true, scale));
        painter.drawImage(3 * edge, 0, renderSprite(WhitePiece, true, scale));
    }
    // Straight (not premultiplied) alpha keeps the piece's own colour in the half-covered
    // edge pixels; only the fully transparent ones get the key colour, which is what a
    // reader that ignores alpha and keys on the corner pixel needs.
    QImage result = sheet.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if (qAlpha(line[x]) == 0) {
                line[x] = SpriteKey;
            }
        }
    }
    return result;
}

} // namespace pelmo::art
