// The list of every picture the game ships and the code that writes them.
#include "art/art.h"
#include "ui/board/picture_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QtEndian>
#include <array>
#include <cstdint>

namespace pelmo::art {

namespace {

// At quality 75 the textures differ from quality 90 by nothing the eye finds, even at twice
// the board's largest tile, and the strips are half the size (the package carries them).
constexpr int JpegQuality = 75;

// The pictures the package carries inside its xz archive: the glyphs and menu icons built into
// the program, and the sprite sheet beside it. Their PNGs hold the pixels stored, unfiltered
// and not deflated: xz packs such rows of these flat drawings a quarter tighter than it packs
// deflated ones, which it cannot compress any further. The app icons go into the desktop's
// icon theme and stay deflated; the @2x variants outside ikony/ are not packaged.
bool StoredRaw(const QString& path) {
    if (path.startsWith(QLatin1String("ikony/"))) {
        return !path.startsWith(QLatin1String("ikony/pelmo"));
    }
    return path == QLatin1String(InPictureFolder(kSpriteSheetFile));
}

std::uint32_t Crc32(const QByteArray& bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char byte : bytes) {
        crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFFU] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFU;
}

void AppendChunk(QByteArray& png, const char* type, const QByteArray& body) {
    const QByteArray typed = QByteArray(type) + body;
    png += QByteArray(4, '\0');
    qToBigEndian(static_cast<std::uint32_t>(body.size()), png.data() + png.size() - 4);
    png += typed;
    png += QByteArray(4, '\0');
    qToBigEndian(Crc32(typed), png.data() + png.size() - 4);
}

// An 8-bit RGBA PNG whose rows are unfiltered and whose zlib stream only stores them.
QByteArray StoredPng(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QByteArray header(13, '\0');
    qToBigEndian(static_cast<std::uint32_t>(rgba.width()), header.data());
    qToBigEndian(static_cast<std::uint32_t>(rgba.height()), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 6; // RGBA
    QByteArray rows;
    const qsizetype rowBytes = static_cast<qsizetype>(rgba.width()) * 4;
    for (int y = 0; y < rgba.height(); ++y) {
        rows += '\0'; // filter: none
        rows.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), rowBytes);
    }
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", qCompress(rows, 0).mid(4)); // past qCompress's length prefix
    AppendChunk(png, "IEND", {});
    return png;
}

bool WriteStoredPng(const QString& path, const QImage& image) {
    QFile file(path);
    const QByteArray png = StoredPng(image);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(png) == png.size();
}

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
        if (StoredRaw(picture.path)) {
            if (!WriteStoredPng(path, picture.image)) {
                return path + ": cannot write";
            }
            continue;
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
