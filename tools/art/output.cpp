// The list of every picture the game ships and the code that writes them.
#include "art/art.h"
#include "ui/picture_files.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

namespace pelmo::art {

namespace {

// At quality 75 the textures differ from quality 90 by nothing the eye finds, even at twice
// the board's largest tile, and the strips are half the size (the package carries them).
constexpr int JpegQuality = 75;

struct NamedMenuIcon {
    MenuIcon icon;
    const char* name;
};

constexpr NamedMenuIcon MenuIcons[] = {
    {MenuIcon::NewGame, "nova_hra"}, {MenuIcon::Open, "otvorit"},        {MenuIcon::Save, "ulozit"},
    {MenuIcon::Quit, "ukoncit"},     {MenuIcon::Settings, "nastavenia"},
};

} // namespace

std::vector<Picture> allPictures() {
    std::vector<Picture> pictures;
    const Texture textures[] = {Texture::Biela,   Texture::Cervena, Texture::Cierna1,
                                Texture::Cierna2, Texture::Hneda,   Texture::Seda};
    // The plain picture and its @2x variant beside it.
    const auto both = [&pictures](const QString& path, const auto& make) {
        pictures.push_back({path, make(1)});
        pictures.push_back({QString::fromStdString(HiresVariant(path.toStdString())), make(2)});
    };
    for (int i = 1; i <= 6; ++i) {
        both(InPictureFolder(kTextureFiles[i]),
             [&](int scale) { return makeTextureStrip(textures[i - 1], scale); });
    }
    both(InPictureFolder(kSpriteSheetFile), [](int scale) { return makeSpriteSheet(scale); });
    both(InPictureFolder(kSidePanelFile), [](int scale) { return makeSidePanel(scale); });

    const std::pair<ButtonGlyph, const char*> glyphs[] = {
        {ButtonGlyph::FinishMove, "ikony/koniec_tahu.png"},
        {ButtonGlyph::Huff, "ikony/fuk.png"},
        {ButtonGlyph::Draw, "ikony/remiza.png"},
    };
    for (const auto& [glyph, path] : glyphs) {
        both(path, [glyph = glyph](int scale) { return makeButtonStrip(glyph, scale); });
    }
    for (const NamedMenuIcon& entry : MenuIcons) {
        const QString name = QString::fromLatin1(entry.name);
        pictures.push_back({"ikony/" + name + ".png", makeMenuIcon(entry.icon, 16)});
        pictures.push_back({"ikony/" + name + "@2x.png", makeMenuIcon(entry.icon, 32)});
    }
    pictures.push_back({"ikony/pelmo.png", makeAppIcon(128)});
    for (int size : {16, 24, 32, 48, 64, 256}) {
        pictures.push_back({QStringLiteral("ikony/pelmo-%1.png").arg(size), makeAppIcon(size)});
    }
    return pictures;
}

QString writeAll(const QString& folder) {
    const QDir root(folder);
    for (const Picture& picture : allPictures()) {
        const QString path = root.filePath(picture.path);
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            return "cannot create the folder of " + path;
        }
        QImageWriter writer(path);
        const bool jpeg = path.endsWith(QLatin1String(".jpg"));
        if (jpeg) {
            writer.setQuality(JpegQuality);
            writer.setOptimizedWrite(true);
        }
        const QImage image =
            jpeg ? picture.image.convertToFormat(QImage::Format_RGB32) : picture.image;
        if (!writer.write(image)) {
            return path + ": " + writer.errorString();
        }
    }
    return {};
}

} // namespace pelmo::art
