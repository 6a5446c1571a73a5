// The side panel: one dark board of wood with vertical grain, darker towards its edges so
// that the gold labels on it stand out.
#include "art/art.h"
#include "art/colour.h"
#include "art/noise.h"

#include <cmath>

namespace pelmo::art {

QImage makeSidePanel(int scale) {
    constexpr int Width = 160;
    constexpr int Height = 800;
    constexpr std::uint32_t Seed = 0xB0Cu;
    // Around the window's own background (65, 29, 7).
    const Rgb light{74, 34, 9};
    const Rgb dark{44, 19, 4};
    const Rgb figure{84, 42, 13};

    QImage panel(Width * scale, Height * scale, QImage::Format_RGB32);
    for (int row = 0; row < Height * scale; ++row) {
        auto* line = reinterpret_cast<QRgb*>(panel.scanLine(row));
        const double y = toUnits(row, scale);
        for (int column = 0; column < Width * scale; ++column) {
            const double x = toUnits(column, scale);
            const double across = x + 0.03 * y;
            const double along = y;
            const double dx = across + 260.0;
            const double dy = (along - 380.0) * 0.06;
            const double warp = fbm(across * 0.012, along * 0.003, Seed, 4) - 0.5;
            const double radius = std::sqrt(dx * dx + dy * dy) + warp * 40.0;
            const double ring = radius / 10.0 - std::floor(radius / 10.0);
            const double lateWood =
                smoothstep(0.5, 0.8, ring) * (1.0 - smoothstep(0.86, 1.0, ring));
            const double fibres = fbm(across * 0.5, along * 0.012, Seed + 1u, 3);
            const double flame =
                smoothstep(0.5, 0.8, fbm(across * 0.04, along * 0.01, Seed + 2u, 3));

            // Softer grain than on the board: labels are read over it.
            Rgb colour = mix(light, dark, 0.55 * lateWood);
            colour = mix(colour, dark, clamp01((fibres - 0.42) * 0.6));
            colour = mix(colour, figure, 0.3 * flame);

            // Vignette: strongest at the top and bottom, a little at the sides.
            const double ny = (y - Height / 2.0) / (Height / 2.0);
            const double nx = (x - Width / 2.0) / (Width / 2.0);
            const double vignette = 1.0 - 0.28 * ny * ny * ny * ny - 0.22 * nx * nx * nx * nx;
            colour = art::scale(colour, vignette);

            // A bevel along the left edge where the panel meets the board.
            const int unit = column / scale;
            if (unit == 0) {
                colour = Rgb{18, 7, 1};
            } else if (unit == 1) {
                colour = mix(colour, Rgb{130, 74, 30}, 0.6);
            } else if (unit == 2) {
                colour = mix(colour, Rgb{130, 74, 30}, 0.2);
            }
            const double speckle = (hashUnit(column, row, Seed + 3u) - 0.5) * 3.0;
            line[column] = toQRgb({colour.r + speckle, colour.g + speckle, colour.b + speckle});
        }
    }
    return panel;
}

} // namespace pelmo::art
