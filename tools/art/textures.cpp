// Board textures: wood and stone drawn pixel by pixel from noise. Every tile of a strip
// takes its own random parameters (grain angle, ring centre, vein direction), so the
// shuffled board never shows two squares alike side by side.
#include "art/art.h"
#include "art/colour.h"
#include "art/noise.h"

#include <cmath>
#include <cstdint>

namespace pelmo::art {

namespace {

constexpr double Pi = 3.14159265358979323846;

struct Wood {
    Rgb light;
    Rgb dark;
    Rgb figure;      // colour of the soft broad flames across the rings
    double rings;    // mean ring spacing in pixels of a 100-pixel tile
    double contrast; // how far the late-wood bands reach towards `dark`
    double pores;    // share of the grain that shows open pores
};

struct Stone {
    Rgb base;
    Rgb cloud; // second base colour, mottled in by low-frequency noise
    Rgb vein;
    Rgb fine; // colour of the thin secondary veins
    double veinStrength;
    double fineStrength;
};

// Parameters one tile draws from its own generator.
struct TileParameters {
    double angle = 0.0;
    double centre = 0.0;
    double stretch = 0.0;
    double shift = 0.0;
    double spacing = 0.0;
    double tone = 0.0;
};

double fract(double x) {
    return x - std::floor(x);
}

Rgb woodPixel(const Wood& wood, const TileParameters& tile, std::uint32_t seed, double x,
              double y) {
    const double u = x - 50.0;
    const double v = y - 50.0;
    const double c = std::cos(tile.angle);
    const double s = std::sin(tile.angle);
    const double across = u * c - v * s + tile.shift;
    const double along = u * s + v * c;

    // Rings of a log cut lengthwise: distance from a centre far beside the tile, squeezed
    // along the grain so the rings become long arches, then bent by noise.
    const double dx = across - tile.centre;
    const double dy = along * tile.stretch;
    const double warp = fbm(across * 0.011, along * 0.0045, seed, 4) - 0.5;
    const double radius = std::sqrt(dx * dx + dy * dy) + warp * 34.0;
    const double ring = fract(radius / tile.spacing);
    // Late-wood bands of uneven width, as a tree grows faster in some years than in others.
    const double year = fbm(radius / tile.spacing * 0.35, 3.7, seed + 505u, 2);
    const double start = 0.35 + 0.35 * year;
    const double lateWood =
        smoothstep(start, start + 0.25, ring) * (1.0 - smoothstep(0.88, 1.0, ring));

    const double fibres = fbm(across * 0.55, along * 0.018, seed + 101u, 3);
    const double broad = fbm(across * 0.012, along * 0.008, seed + 202u, 3);
    const double flame = smoothstep(0.45, 0.8, fbm(across * 0.05, along * 0.012, seed + 303u, 3));

    Rgb colour = mix(wood.light, wood.dark, clamp01(wood.contrast * lateWood));
    colour = mix(colour, wood.dark, clamp01((fibres - 0.42) * 0.9));
    colour = mix(colour, wood.figure, 0.35 * flame);
    colour = scale(colour, 0.90 + 0.22 * broad + tile.tone);

    // Pores: short dark dashes along the grain.
    const double pore = hashUnit(static_cast<int>(std::floor(across * 0.9)),
                                 static_cast<int>(std::floor(along * 0.16)), seed + 404u);
    if (pore > 1.0 - wood.pores) {
        colour = scale(colour, 0.86);
    }
    return colour;
}

Rgb stonePixel(const Stone& stone, const TileParameters& tile, std::uint32_t seed, double x,
               double y) {
    const double px = x + tile.shift;
    const double py = y - tile.shift * 0.7;

    const double cloud = fbm(px * 0.016, py * 0.016, seed, 5);
    Rgb colour = mix(stone.base, stone.cloud, smoothstep(0.30, 0.72, cloud));

    // Main veins: the zero lines of a sine, pushed around by turbulence.
    const double turbulence = fbm(px * 0.011, py * 0.011, seed + 11u, 5);
    const double along = px * std::cos(tile.angle) + py * std::sin(tile.angle);
    const double wave = std::abs(std::sin(along * tile.spacing + turbulence * 9.0));
    const double vein = std::pow(1.0 - wave, 14.0);
    colour = mix(colour, stone.vein, clamp01(vein * stone.veinStrength));

    // Thin secondary veins crossing the first ones at a steeper angle.
    const double turbulence2 = fbm(px * 0.02, py * 0.02, seed + 23u, 4);
    const double along2 = px * std::cos(tile.angle + 1.1) + py * std::sin(tile.angle + 1.1);
    const double wave2 = std::abs(std::sin(along2 * tile.spacing * 1.7 + turbulence2 * 11.0));
    const double fine = std::pow(1.0 - wave2, 28.0);
    colour = mix(colour, stone.fine, clamp01(fine * stone.fineStrength));

    const double grain = fbm(px * 0.25, py * 0.25, seed + 37u, 2);
    return scale(colour, 0.93 + 0.12 * grain + tile.tone);
}

// Slate: thin layers along one direction, a faint cleavage sheen and specks of mica.
Rgb slatePixel(const TileParameters& tile, std::uint32_t seed, double x, double y) {
    const Rgb deep{30, 33, 38};
    const Rgb mid{52, 56, 63};
    const Rgb sheen{74, 80, 90};
    const double c = std::cos(tile.angle);
    const double s = std::sin(tile.angle);
    const double along = (x - 50.0) * c + (y - 50.0) * s + tile.shift;
    const double across = -(x - 50.0) * s + (y - 50.0) * c + tile.shift * 0.5;

    const double layers = fbm(along * 0.008, across * 0.06, seed, 5);
    Rgb colour = mix(deep, mid, smoothstep(0.25, 0.75, layers));
    const double cleave = fbm(along * 0.02, across * 0.02, seed + 7u, 4);
    colour = mix(colour, sheen, 0.45 * smoothstep(0.58, 0.8, cleave));
    const double ridge = std::pow(1.0 - std::abs(std::sin(across * 0.21 + layers * 6.0)), 10.0);
    colour = mix(colour, sheen, 0.25 * ridge);
    colour = mix(colour, deep, 0.35 * smoothstep(0.6, 0.9, fbm(x * 0.04, y * 0.04, seed + 9u, 3)));
    if (hashUnit(static_cast<int>(x), static_cast<int>(y), seed + 13u) > 0.992) {
        colour = mix(colour, Rgb{120, 124, 130}, 0.6);
    }
    return scale(colour, 1.0 + tile.tone);
}

// A faint bevel: the inner edge of a tile a little darker, so that neighbouring squares of
// the same colour still read as separate inlays.
double bevel(double x, double y) {
    const double edge = std::min(std::min(x, y), std::min(TileSize - 1 - x, TileSize - 1 - y));
    return 0.91 + 0.09 * smoothstep(0.0, 4.0, edge);
}

enum class Material { Wood, Stone, Slate };

struct Look {
    Material material;
    Wood wood;
    Stone stone;
    std::uint32_t seed;
};

Look lookOf(Texture texture) {
    switch (texture) {
    case Texture::Biela:
        // Pale maple: creamy ivory with honey rings.
        return {Material::Wood,
                {{238, 224, 193}, {206, 178, 132}, {248, 238, 214}, 9.5, 0.7, 0.012},
                {},
                0x1B1E1Au};
    case Texture::Cierna1:
        // Ebony-like: near-black wood whose rings show a warm brown.
        return {Material::Wood,
                {{60, 42, 30}, {18, 12, 9}, {80, 57, 40}, 7.0, 0.95, 0.03},
                {},
                0xC1E71Au};
    case Texture::Hneda:
        // Walnut.
        return {Material::Wood,
                {{142, 106, 48}, {84, 57, 20}, {164, 124, 62}, 8.0, 0.85, 0.03},
                {},
                0x4ED4Au};
    case Texture::Seda:
        // Grey marble with dark and white veins.
        return {Material::Stone,
                {},
                {{176, 177, 176}, {200, 200, 197}, {96, 98, 102}, {236, 236, 232}, 0.75, 0.7},
                0x5EDAu};
    case Texture::Cervena:
        // Deep red marble.
        return {Material::Stone,
                {},
                {{158, 14, 12}, {186, 32, 24}, {88, 4, 6}, {226, 128, 112}, 0.8, 0.5},
                0xCE7EAu};
    case Texture::Cierna2:
        return {Material::Slate, {}, {}, 0x51A7Eu};
    }
    return {Material::Slate, {}, {}, 1u};
}

TileParameters drawParameters(Material material, Rng& rng) {
    TileParameters tile;
    tile.tone = rng.range(-0.05, 0.05);
    tile.shift = rng.range(-400.0, 400.0);
    switch (material) {
    case Material::Wood:
        tile.angle = rng.range(-0.10, 0.10);
        tile.centre = (rng.unit() < 0.5 ? -1.0 : 1.0) * rng.range(70.0, 380.0);
        tile.stretch = rng.range(0.04, 0.22);
        break;
    case Material::Stone:
        tile.angle = rng.range(0.0, Pi);
        tile.spacing = rng.range(0.035, 0.075);
        break;
    case Material::Slate:
        tile.angle = rng.range(-0.35, 0.35);
        break;
    }
    return tile;
}

} // namespace

QImage makeTextureStrip(Texture texture, int scale) {
    const Look look = lookOf(texture);
    const int edge = TileSize * scale;
    QImage strip(edge * TileCount, edge, QImage::Format_RGB32);
    Rng rng(0x5EED0000ull + look.seed);
    for (int tileIndex = 0; tileIndex < TileCount; ++tileIndex) {
        TileParameters tile = drawParameters(look.material, rng);
        if (look.material == Material::Wood) {
            tile.spacing = look.wood.rings * rng.range(0.75, 1.3);
        }
        const std::uint32_t seed = look.seed * 31u + static_cast<std::uint32_t>(tileIndex) * 977u;
        for (int row = 0; row < edge; ++row) {
            auto* line = reinterpret_cast<QRgb*>(strip.scanLine(row));
            // Each pixel samples the tile's pattern at its centre, in the tile's 100 units.
            const double y = toUnits(row, scale);
            for (int column = 0; column < edge; ++column) {
                const double x = toUnits(column, scale);
                Rgb colour;
                switch (look.material) {
                case Material::Wood:
                    colour = woodPixel(look.wood, tile, seed, x, y);
                    break;
                case Material::Stone:
                    colour = stonePixel(look.stone, tile, seed, x, y);
                    break;
                case Material::Slate:
                    colour = slatePixel(tile, seed, x, y);
                    break;
                }
                const double speckle = (hashUnit(column, row, seed + 555u) - 0.5) * 4.0;
                colour = art::scale(colour, bevel(x, y));
                colour = {colour.r + speckle, colour.g + speckle, colour.b + speckle};
                line[tileIndex * edge + column] = toQRgb(colour);
            }
        }
    }
    return strip;
}

} // namespace pelmo::art
