#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace pelmo::art {

// The six texture strips of the board; each is 16 tiles of 100 x 100 side by side. In the
// order of the game's kTextureFiles[1..6].
enum class Texture { Biela, Cervena, Cierna1, Cierna2, Hneda, Seda };

inline constexpr int TileSize = 100;
inline constexpr int TileCount = 16;
inline constexpr int SpriteSize = 100;
inline constexpr int GlyphSize = 48;

// The colour the game treats as transparent in the sprite sheet (taken from each block's
// bottom-left pixel); the fully transparent pixels carry it as their RGB.
inline constexpr QRgb SpriteKey = 0x00FF00FFu;

// Every picture of the board and panel comes at scale 1 (the game's own files) and 2 (the
// @2x variants for high-density screens: the same picture with every length doubled).
QImage makeTextureStrip(Texture texture, int scale = 1);

// Black man, white man, black king, white king, each in a 100 x 100 block.
QImage makeSpriteSheet(int scale = 1);

// Background of the 160-pixel side panel beside the board.
QImage makeSidePanel(int scale = 1);

enum class ButtonGlyph { FinishMove, Huff, Draw };
// Normal, disabled and pressed images of 48 x 48 in one strip.
QImage makeButtonStrip(ButtonGlyph glyph, int scale = 1);

// The centre of pixel `index` of a picture drawn `scale` times larger, in the units of the
// picture at scale 1: at scale 1 simply the index.
inline double toUnits(int index, int scale) {
    return (index + 0.5) / scale - 0.5;
}

enum class MenuIcon { NewGame, Open, Save, Quit, Settings };
QImage makeMenuIcon(MenuIcon icon, int size);

QImage makeAppIcon(int size);

// One picture that the generator writes: a path under the output folder and its content.
struct Picture {
    QString path;
    QImage image;
};

std::vector<Picture> allPictures();

// Writes every picture under `folder`, creating subfolders. Returns an empty string on
// success, otherwise what went wrong.
QString writeAll(const QString& folder);

// A screenshot-like composition of the four colour schemes at game scale, read back from
// the files under `folder` so that JPEG losses show as they will in the game.
QImage makePreview(const QString& folder);

} // namespace pelmo::art
