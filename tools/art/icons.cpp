// Button glyphs, menu icons and the application icon. The larger pictures are drawn
// oversampled and scaled down; the 16 to 32 pixel ones are drawn at their own size on the
// pixel grid, because scaling down blurs one-pixel outlines into grey.
#include "art/art.h"
#include "art/colour.h"
#include "art/piece_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

namespace pelmo::art {

namespace {

using Paint = std::function<void(QPainter&)>;

// Draws `paint` in a `units` x `units` coordinate box onto a `size` x `size` picture,
// `oversample` times larger first.
QImage render(int size, double units, int oversample, const Paint& paint) {
    // Painting, blending and smooth scaling all work on premultiplied colour, so transparent
    // pixels do not bleed their RGB into the edges. A 48-pixel button at `oversample` 4 is painted
    // on a 192 x 192 canvas.
    QImage large(size * oversample, size * oversample, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it must be cleared before anything is blended
    // onto it.
    large.fill(Qt::transparent);
    {
        // The inner block ends the painter before `large` is read and replaced below; an image
        // must not be reassigned while a painter is active on it.
        QPainter painter(&large);
        painter.setRenderHint(QPainter::Antialiasing);
        // Callers draw in `units` whatever the pixel size. For a button at scale 2 this is 96 * 4
        // / 48 = 8 canvas pixels per unit.
        painter.scale(size * oversample / units, size * oversample / units);
        paint(painter);
    }
    if (oversample > 1) {
        large = large.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Straight alpha again, because disabledLook reads the channels as plain colour values.
    return large.convertToFormat(QImage::Format_ARGB32);
}

// Takes a brush rather than a colour so that the same helper serves the flat dark outlines and the
// gradient strokes laid over them.
QPen roundPen(const QBrush& brush, double width) {
    return QPen(brush, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A small piece for icons: domed body, a 1-pixel-ish outline and, when there is room, the
// inner ring of the sprite pieces.
void drawToken(QPainter& painter, QPointF centre, double radius, PieceColour colour, double outline,
               bool ring) {
    const bool white = colour == PieceColour::White;
    const QColor light = white ? QColor(255, 252, 242) : QColor(150, 146, 140);
    const QColor body = white ? QColor(230, 218, 192) : QColor(58, 56, 56);
    const QColor shade = white ? QColor(168, 146, 110) : QColor(14, 13, 14);
    const QColor edge = white ? QColor(96, 74, 48) : QColor(0, 0, 0);

    // The focal point sits up and to the left, about 0.67 of the radius from the centre, so the
    // light seems to come from there. It has to stay inside the gradient circle. That circle is
    // 1.1 times the token, so the lower right rim reaches only about 0.94 of the way to `shade`.
    QRadialGradient dome(centre, radius * 1.1, centre + QPointF(-radius * 0.45, -radius * 0.5));
    dome.setColorAt(0.0, light);
    dome.setColorAt(0.6, body);
    dome.setColorAt(1.0, shade);
    // The pen straddles the edge, so a token extends to `radius` plus half of `outline`. In the
    // new-game icon that is 10.5 + 4.8 + 0.5 = 15.8, just inside the 16-unit box.
    painter.setPen(QPen(edge, outline));
    painter.setBrush(dome);
    painter.drawEllipse(centre, radius, radius);
    if (ring) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(
            QPen(white ? QColor(150, 126, 92, 190) : QColor(120, 116, 110, 170), outline * 0.8));
        painter.drawEllipse(centre, radius * 0.62, radius * 0.62);
    }
}

// The sprite piece, centred on `centre` with the given radius.
void drawFullPiece(QPainter& painter, QPointF centre, double radius, PieceColour colour,
                   PieceDetail detail) {
    // Saved and restored because callers go on drawing in their own units, as drawAppIconLarge
    // does with its crosses.
    painter.save();
    // Maps the point (50, 50) of the piece's own coordinates to `centre` and a length of 41.5 to
    // `radius`. For radius 9.5, k is about 0.229. The translation comes before the scaling, so it
    // is in the caller's units and the 50 has to be multiplied by k.
    const double k = radius / 41.5;
    painter.translate(centre.x() - 50.0 * k, centre.y() - 50.0 * k);
    painter.scale(k, k);
    paintPiece(painter, colour, detail);
    painter.restore();
}

// ---- Button glyphs (48 x 48) --------------------------------------------------------------

void drawBox(QPainter& painter) {
    // Both points have x = 0, so the colour changes with y only; the other vertical gradients here
    // are built the same way.
    const QLinearGradient face =
        gradient(QPointF(0, 16), QPointF(0, 40), QColor(255, 255, 255), QColor(206, 211, 220));
    painter.setPen(QPen(QColor(64, 70, 82), 1.6));
    painter.setBrush(face);
    painter.drawRoundedRect(QRectF(8.5, 16.5, 23.0, 23.0), 3.5, 3.5);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(10.0, 18.0, 20.0, 20.0), 2.5, 2.5);
}

// Strokes the same path twice: 9.0 wide in dark green, then 5.5 wide in the gradient, which leaves
// a dark border of 1.75 units on each side. The long arm runs past the top and right edge of the
// box, so the box has to be drawn first.
void drawCheck(QPainter& painter) {
    QPainterPath tick;
    tick.moveTo(13.5, 27.0);
    tick.lineTo(21.0, 35.5);
    tick.lineTo(40.0, 8.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(QColor(16, 80, 18), 9.0));
    painter.drawPath(tick);
    const QLinearGradient green =
        gradient(QPointF(0, 8), QPointF(0, 36), QColor(150, 236, 90), QColor(38, 160, 34));
    painter.setPen(roundPen(green, 5.5));
    painter.drawPath(tick);
}

// Shared by the huff button and the quit menu icon, so everything follows from `half` and `width`.
// The red stroke is 0.6 of the dark one: a width of 8.5 leaves a border of 1.7 on each side, a
// width of 4.2 one of 0.84.
void drawRedCross(QPainter& painter, QPointF centre, double half, double width) {
    QPainterPath cross;
    cross.moveTo(centre + QPointF(-half, -half));
    cross.lineTo(centre + QPointF(half, half));
    cross.moveTo(centre + QPointF(half, -half));
    cross.lineTo(centre + QPointF(-half, half));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(QColor(110, 0, 0), width));
    painter.drawPath(cross);
    const QLinearGradient red = gradient(centre + QPointF(0, -half), centre + QPointF(0, half),
                                         QColor(255, 96, 80), QColor(196, 14, 14));
    painter.setPen(roundPen(red, width * 0.6));
    painter.drawPath(cross);
}

// Draws a quadratic curve with an arrowhead at `to`. `control` and `to` must differ, because the
// distance between them is a divisor.
void drawArrow(QPainter& painter, QPointF from, QPointF control, QPointF to) {
    QPainterPath arc;
    arc.moveTo(from);
    arc.quadTo(control, to);

    // Arrowhead along the curve's direction at its end.
    const QPointF direction = to - control;
    // A quadratic curve arrives at its end point along the line from the control point, so this
    // direction lines the head up with the shaft.
    const double length = std::hypot(direction.x(), direction.y());
    const QPointF unit = direction / length;
    const QPointF normal(-unit.y(), unit.x());
    // The tip lies 4.5 units beyond the end of the curve and the base 1.5 units before it, so the
    // head is 6 long and 9 wide and overlaps the shaft without a gap.
    const QPointF tip = to + unit * 4.5;
    QPolygonF head;
    head << tip << to - unit * 1.5 + normal * 4.5 << to - unit * 1.5 - normal * 4.5;

    const QColor dark(14, 42, 96);
    const QLinearGradient blue =
        gradient(QPointF(0, 4), QPointF(0, 44), QColor(120, 186, 255), QColor(40, 110, 220));
    painter.setBrush(Qt::NoBrush);
    // Both dark shapes go down before both blue ones. Finishing the shaft first and then the head
    // would put the head's dark edge across the blue shaft. The dark shaft shows 1.2 units on each
    // side, and the head's 2.0 pen adds 1 unit around it.
    painter.setPen(roundPen(dark, 5.0));
    painter.drawPath(arc);
    painter.setBrush(dark);
    painter.setPen(roundPen(dark, 2.0));
    painter.drawPolygon(head);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(blue, 2.6));
    painter.drawPath(arc);
    painter.setBrush(blue);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(head);
}

// The lower arrow is the upper one turned by half a circle about (24, 24), so the two suggest an
// exchange between the pieces. A quadratic curve goes only halfway towards its control point: the
// upper arc peaks near y = 6, not at 1.5.
void drawDrawGlyph(QPainter& painter) {
    drawFullPiece(painter, QPointF(12.5, 24.0), 9.5, PieceColour::Black, PieceDetail::Simple);
    drawFullPiece(painter, QPointF(35.5, 24.0), 9.5, PieceColour::White, PieceDetail::Simple);
    drawArrow(painter, QPointF(14.0, 11.5), QPointF(24.0, 1.5), QPointF(32.5, 10.0));
    drawArrow(painter, QPointF(34.0, 36.5), QPointF(24.0, 46.5), QPointF(15.5, 38.0));
}

// Picks the drawing for render() to call later. A value outside the enum gets a painter that does
// nothing, which gives a fully transparent picture.
Paint glyphPainter(ButtonGlyph glyph) {
    switch (glyph) {
    case ButtonGlyph::FinishMove:
        return [](QPainter& painter) {
            drawBox(painter);
            drawCheck(painter);
        };
    case ButtonGlyph::Huff:
        return [](QPainter& painter) {
            drawBox(painter);
            drawRedCross(painter, QPointF(27.0, 22.0), 10.5, 8.5);
        };
    case ButtonGlyph::Draw:
        return drawDrawGlyph;
    }
    return [](QPainter&) {};
}

// Only the hue matters here, since pressedLook sets the alpha itself.
QColor glowOf(ButtonGlyph glyph) {
    switch (glyph) {
    case ButtonGlyph::FinishMove:
        return QColor(200, 240, 40);
    case ButtonGlyph::Huff:
        return QColor(255, 140, 20);
    case ButtonGlyph::Draw:
        return QColor(60, 150, 255);
    }
    return Qt::white;
}

// Greyed like a disabled control: no hue, less contrast, partly transparent.
QImage disabledLook(const QImage& normal) {
    // The loop treats each scan line as QRgb words with straight alpha, which this format
    // guarantees. Writing through scanLine() detaches the copy, so `normal` stays intact for the
    // pressed image.
    QImage grey = normal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = line[x];
            const double luma = 0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel);
            // Halves the distance to a middle grey of 120: luma 0 becomes 60 and luma 240 becomes
            // 180.
            const int level = toByte(120.0 + (luma - 120.0) * 0.5);
            // Integer arithmetic: an opaque pixel gets alpha 153, and a fully transparent one
            // stays at 0.
            line[x] = qRgba(level, level, level, qAlpha(pixel) * 3 / 5);
        }
    }
    return grey;
}

// Lays a round halo under the normal image. `glow` is passed by value because its alpha is changed
// for each gradient stop. `scale` turns the one-unit shift into pixels, so the @2x image moves by
// two.
QImage pressedLook(const QImage& normal, QColor glow, int scale) {
    QImage pressed(normal.size(), QImage::Format_ARGB32_Premultiplied);
    pressed.fill(Qt::transparent);
    {
        QPainter painter(&pressed);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(normal.width() / 2.0, normal.height() / 2.0);
        QRadialGradient halo(centre, normal.width() / 2.0);
        glow.setAlpha(210);
        halo.setColorAt(0.0, glow);
        glow.setAlpha(130);
        halo.setColorAt(0.55, glow);
        glow.setAlpha(0);
        halo.setColorAt(1.0, glow);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(centre, centre.x(), centre.y());
        // Pushed in: the glyph moves one pixel down and right.
        painter.drawImage(scale, scale, normal);
    }
    return pressed.convertToFormat(QImage::Format_ARGB32);
}

// ---- Menu icons (16 units, drawn at 16 or 32 pixels) ---------------------------------------

// Menu icons use one-unit outlines: one pixel at 16, two at 32, which a HiDPI screen shows
// at the same apparent weight. `detailed` adds what only the 32-pixel version has room for.
void drawNewGame(QPainter& painter, bool detailed) {
    // The white token is drawn second and covers part of the black one: the centres are about 7.1
    // units apart, less than two radii.
    drawToken(painter, QPointF(10.5, 5.5), 4.8, PieceColour::Black, 1.0, detailed);
    drawToken(painter, QPointF(5.5, 10.5), 4.8, PieceColour::White, 1.0, detailed);
}

void drawFolder(QPainter& painter) {
    const QColor line(122, 80, 16);
    // The corners lie on half units so that a one-unit pen covers whole pixels: at size 16 an edge
    // at 1.5 fills the pixel from 1 to 2. The slanted sides are the exception.
    const QPolygonF back{{1.5, 13.5}, {1.5, 3.0},  {6.0, 3.0},
                         {7.5, 4.5},  {13.5, 4.5}, {13.5, 13.5}};
    painter.setPen(QPen(line, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(QColor(206, 150, 44));
    painter.drawPolygon(back);

    // The sheet goes between the back and the front flap. It reaches down to 10.5, but the flap
    // starts at 7.5 and hides the lower part.
    painter.setBrush(QColor(252, 252, 248));
    painter.setPen(QPen(QColor(150, 150, 150), 1.0));
    painter.drawRect(QRectF(3.5, 5.5, 8.0, 5.0));

    const QPolygonF front{{4.0, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}};
    const QLinearGradient flap =
        gradient(QPointF(0, 7.5), QPointF(0, 13.5), QColor(255, 228, 130), QColor(232, 176, 56));
    painter.setPen(QPen(line, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(flap);
    painter.drawPolygon(front);
}

void drawFloppy(QPainter& painter, bool detailed) {
    const QLinearGradient shell =
        gradient(QPointF(0, 1.5), QPointF(0, 14.5), QColor(84, 128, 210), QColor(32, 64, 140));
    painter.setPen(QPen(QColor(18, 32, 78), 1.0));
    painter.setBrush(shell);
    // The cut corner at the upper right is what makes the outline read as a floppy disk.
    painter.drawPolygon(QPolygonF{{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}});

    const QLinearGradient metal =
        gradient(QPointF(4, 0), QPointF(11, 0), QColor(236, 238, 242), QColor(168, 172, 182));
    painter.setPen(QPen(QColor(86, 90, 104), 1.0));
    painter.setBrush(metal);
    painter.drawRect(QRectF(4.5, 1.5, 7.0, 4.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 44, 60));
    painter.drawRect(QRectF(9.0, 2.5, 1.5, 2.5));

    painter.setPen(QPen(QColor(150, 160, 184), 1.0));
    painter.setBrush(QColor(250, 250, 246));
    // The bottom edge of the label falls on the shell's own edge at 14.5, and the shutter above
    // shares the top edge at 1.5 in the same way.
    painter.drawRect(QRectF(3.5, 8.5, 9.0, 6.0));
    painter.setPen(QPen(QColor(110, 140, 200), 1.0));
    painter.drawLine(QPointF(5.0, 10.5), QPointF(11.0, 10.5));
    if (detailed) {
        painter.drawLine(QPointF(5.0, 12.5), QPointF(11.0, 12.5));
    }
}

void drawPlusMinus(QPainter& painter) {
    const QLinearGradient badge =
        gradient(QPointF(0, 1), QPointF(0, 15), QColor(96, 160, 230), QColor(36, 84, 164));
    painter.setPen(QPen(QColor(22, 50, 104), 1.0));
    painter.setBrush(badge);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 13.0, 13.0), 3.0, 3.0);
    // Two-pixel strokes centred on whole pixels stay sharp at 16 pixels.
    painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(8.0, 3.5), QPointF(8.0, 9.5));
    painter.drawLine(QPointF(5.0, 6.5), QPointF(11.0, 6.5));
    painter.drawLine(QPointF(5.0, 12.0), QPointF(11.0, 12.0));
}

// ---- Application icon -------------------------------------------------------------------

void drawGoldCross(QPainter& painter, QPointF centre, double arm, double width, double outline) {
    // Two separate subpaths in one path, so both bars are stroked in one go.
    QPainterPath cross;
    cross.moveTo(centre + QPointF(-arm, 0));
    cross.lineTo(centre + QPointF(arm, 0));
    cross.moveTo(centre + QPointF(0, -arm));
    cross.lineTo(centre + QPointF(0, arm));
    painter.setBrush(Qt::NoBrush);
    if (outline > 0.0) {
        // The outline is added on both sides: width 6.0 with outline 1.5 gives a dark stroke of
        // 9.0. Square caps extend by half the stroke width, so the ends get the same 1.5 border as
        // the sides.
        painter.setPen(QPen(QColor(70, 40, 4), width + 2.0 * outline, Qt::SolidLine, Qt::SquareCap,
                            Qt::MiterJoin));
        painter.drawPath(cross);
    }
    const QLinearGradient gold = gradient(centre + QPointF(0, -arm), centre + QPointF(0, arm),
                                          QColor(255, 232, 140), QColor(206, 142, 26));
    painter.setPen(QPen(QBrush(gold), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(cross);
}

// Black piece behind on the upper right, white piece in front on the lower left, in a box
// of 128 units.
void drawAppIconLarge(QPainter& painter) {
    // With radius 37 the pieces span 8 to 120 across and 9 to 119 down, which leaves a margin in
    // the 128-unit box. They overlap, so the black piece must be complete, cross included, before
    // the white one is drawn.
    const QPointF black(83.0, 46.0);
    const QPointF white(45.0, 82.0);
    const double radius = 37.0;
    drawFullPiece(painter, black, radius, PieceColour::Black, PieceDetail::Full);
    drawGoldCross(painter, black, 12.0, 6.0, 1.5);
    drawFullPiece(painter, white, radius, PieceColour::White, PieceDetail::Full);
    drawGoldCross(painter, white, 12.0, 6.0, 1.5);
}

// The same design at 16 to 32 pixels: one-pixel outlines and a plainer cross, in device
// pixels so that the edges fall on the grid.
void drawAppIconSmall(QPainter& painter, int size) {
    // Positions and radii grow with the size, 1.5 times at 24 pixels, while the token outline
    // stays at 1.0. That is one device pixel only because makeAppIcon passes `size` as both the
    // pixel size and the units.
    const double s = size / 16.0;
    const double radius = 5.0 * s;
    const QPointF black(10.5 * s, 5.5 * s);
    const QPointF white(5.5 * s, 10.5 * s);
    drawToken(painter, black, radius, PieceColour::Black, 1.0, false);
    // Below 24 pixels the gold bars are about one pixel wide, and the dark border is left out.
    drawGoldCross(painter, black, 2.0 * s, 1.0 * s, size >= 24 ? 0.5 : 0.0);
    drawToken(painter, white, radius, PieceColour::White, 1.0, false);
    drawGoldCross(painter, white, 2.0 * s, 1.0 * s, size >= 24 ? 0.5 : 0.0);
}

} // namespace

QImage makeButtonStrip(ButtonGlyph glyph, int scale) {
    const int edge = GlyphSize * scale;
    // The glyph is rendered once, and the other two states are derived from this image, so the
    // three always match in shape.
    const QImage normal = render(edge, GlyphSize, 4, glyphPainter(glyph));
    QImage strip(edge * 3, edge, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    // Source mode copies colour and alpha as they are instead of blending them with the strip.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, normal);
    painter.drawImage(edge, 0, disabledLook(normal));
    painter.drawImage(2 * edge, 0, pressedLook(normal, glowOf(glyph), scale));
    return strip;
}

QImage makeMenuIcon(MenuIcon icon, int size) {
    // Adds the token rings and the second label line from 32 pixels up; the remaining icons look
    // the same at both sizes apart from scale.
    const bool detailed = size >= 32;
    // Drawn with `oversample` 1, so there is no scaling step to soften edges that lie on the pixel
    // grid.
    return render(size, 16.0, 1, [icon, detailed](QPainter& painter) {
        switch (icon) {
        case MenuIcon::NewGame:
            drawNewGame(painter, detailed);
            break;
        case MenuIcon::Open:
            drawFolder(painter);
            break;
        case MenuIcon::Save:
            drawFloppy(painter, detailed);
            break;
        case MenuIcon::Quit:
            drawRedCross(painter, QPointF(8.0, 8.0), 4.5, 4.2);
            break;
        case MenuIcon::Settings:
            drawPlusMinus(painter);
            break;
        }
    });
}

QImage makeAppIcon(int size) {
    // Sizes 16, 24 and 32 take the grid-aligned drawing; 48 and above take the detailed one,
    // painted at twice the size and scaled down.
    if (size < 48) {
        return render(size, size, 1,
                      [size](QPainter& painter) { drawAppIconSmall(painter, size); });
    }
    return render(size, 128.0, 2, drawAppIconLarge);
}

} // namespace pelmo::art
