// The list of every picture the game ships and the code that writes them.
#include "art/art.h"
#include "ui/picture_files.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

namespace pelmo::art {

namespace {

// Quality 90 keeps the fine grain of the textures without the files growing large.
constexpr int JpegQuality = 90;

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
    for (int i = 1; i <= 6; ++i) {
        pictures.push_back({InPictureFolder(kTextureFiles[i]), makeTextureStrip(textures[i - 1])});
    }
    pictures.push_back({InPictureFolder(kSpriteSheetFile), makeSpriteSheet()});
    pictures.push_back({InPictureFolder(kSidePanelFile), makeSidePanel()});

    pictures.push_back({"ikony/koniec_tahu.png", makeButtonStrip(ButtonGlyph::FinishMove)});
    pictures.push_back({"ikony/fuk.png", makeButtonStrip(ButtonGlyph::Huff)});
    pictures.push_back({"ikony/remiza.png", makeButtonStrip(ButtonGlyph::Draw)});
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
