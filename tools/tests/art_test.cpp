// Checks of the generated pictures: the geometry the game relies on, the transparency of
// the sprite sheet, textures whose tiles really differ, legibility on the side panel and
// output that is the same on every run.
#include "art/art.h"
#include "ui/board/picture_files.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace pelmo::art {
namespace {

double luminance(QRgb pixel) {
    return 0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel);
}

double meanLuminance(const QImage& image, const QRect& area) {
    double sum = 0.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            sum += luminance(image.pixel(x, y));
        }
    }
    return sum / (area.width() * area.height());
}

// Mean absolute difference of two equally sized blocks, over the three channels.
double meanDifference(const QImage& image, const QRect& a, const QRect& b) {
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = image.pixel(a.left() + x, a.top() + y);
            const QRgb q = image.pixel(b.left() + x, b.top() + y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// WCAG contrast ratio of two colours, from their relative luminance.
double contrast(QColor a, QColor b) {
    auto relative = [](QColor c) {
        auto channel = [](double v) {
            v /= 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = relative(a);
    const double lb = relative(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRect tileRect(int index) {
    return QRect(index * TileSize, 0, TileSize, TileSize);
}

class PicturesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { pictures_ = new std::map<QString, QImage>(); }
    static void TearDownTestSuite() {
        delete pictures_;
        pictures_ = nullptr;
    }
    // Generating everything takes a moment; the cases share one set.
    static const std::map<QString, QImage>& pictures() {
        if (pictures_->empty()) {
            for (Picture& picture : allPictures()) {
                pictures_->emplace(picture.path, picture.image);
            }
        }
        return *pictures_;
    }
    static const QImage& picture(const QString& path) {
        const auto found = pictures().find(path);
        EXPECT_NE(found, pictures().end()) << qPrintable(path);
        static const QImage none;
        return found == pictures().end() ? none : found->second;
    }

  private:
    static std::map<QString, QImage>* pictures_;
};

std::map<QString, QImage>* PicturesTest::pictures_ = nullptr;

TEST_F(PicturesTest, EveryFileHasItsNameAndSize) {
    struct Expected {
        const char* path;
        int width;
        int height;
    };
    const Expected expected[] = {
        {"textury/biela.jpg", 1600, 100},
        {"textury/cervena.jpg", 1600, 100},
        {"textury/cierna1.jpg", 1600, 100},
        {"textury/cierna2.jpg", 1600, 100},
        {"textury/hneda.jpg", 1600, 100},
        {"textury/seda.jpg", 1600, 100},
        {"figurky.png", 400, 100},
        {"bok.jpg", 160, 800},
        {"ikony/koniec_tahu.png", 144, 48},
        {"ikony/fuk.png", 144, 48},
        {"ikony/remiza.png", 144, 48},
        {"ikony/nova_hra.png", 16, 16},
        {"ikony/otvorit.png", 16, 16},
        {"ikony/ulozit.png", 16, 16},
        {"ikony/ukoncit.png", 16, 16},
        {"ikony/nastavenia.png", 16, 16},
        {"ikony/nova_hra@2x.png", 32, 32},
        {"ikony/otvorit@2x.png", 32, 32},
        {"ikony/ulozit@2x.png", 32, 32},
        {"ikony/ukoncit@2x.png", 32, 32},
        {"ikony/nastavenia@2x.png", 32, 32},
        {"ikony/pelmo.png", 128, 128},
        {"ikony/pelmo-16.png", 16, 16},
        {"ikony/pelmo-24.png", 24, 24},
        {"ikony/pelmo-32.png", 32, 32},
        {"ikony/pelmo-48.png", 48, 48},
        {"ikony/pelmo-64.png", 64, 64},
        {"ikony/pelmo-256.png", 256, 256},
        // The variants for high-density screens: every length doubled.
        {"textury/biela@2x.jpg", 3200, 200},
        {"textury/cervena@2x.jpg", 3200, 200},
        {"textury/cierna1@2x.jpg", 3200, 200},
        {"textury/cierna2@2x.jpg", 3200, 200},
        {"textury/hneda@2x.jpg", 3200, 200},
        {"textury/seda@2x.jpg", 3200, 200},
        {"figurky@2x.png", 800, 200},
        {"bok@2x.jpg", 320, 1600},
        {"ikony/koniec_tahu@2x.png", 288, 96},
        {"ikony/fuk@2x.png", 288, 96},
        {"ikony/remiza@2x.png", 288, 96},
    };
    EXPECT_EQ(pictures().size(), std::size(expected));
    for (const Expected& row : expected) {
        SCOPED_TRACE(row.path);
        const QImage& image = picture(QString::fromLatin1(row.path));
        EXPECT_EQ(image.width(), row.width);
        EXPECT_EQ(image.height(), row.height);
        if (QString::fromLatin1(row.path).endsWith(QLatin1String(".png"))) {
            EXPECT_TRUE(image.hasAlphaChannel());
        }
    }
}

TEST_F(PicturesTest, SpriteBackgroundIsTransparentKeyColourWherePiecesDoNotReach) {
    const QImage& sheet = picture("figurky.png");
    for (int block = 0; block < 4; ++block) {
        SCOPED_TRACE(block + 1);
        const int left = block * SpriteSize;
        // The game takes its transparent colour from the block's bottom-left pixel.
        EXPECT_EQ(sheet.pixel(left, SpriteSize - 1), SpriteKey);
        // Scaled down to 50 pixels the corner pixel samples a few source pixels around it;
        // they must all be background.
        for (int y = SpriteSize - 6; y < SpriteSize; ++y) {
            for (int x = left; x < left + 6; ++x) {
                ASSERT_EQ(sheet.pixel(x, y), SpriteKey) << x << "," << y;
            }
        }
        // The piece covers the middle of its block and stays inside it.
        EXPECT_EQ(qAlpha(sheet.pixel(left + 50, 50)), 255);
        for (int i = 0; i < SpriteSize; ++i) {
            EXPECT_EQ(qAlpha(sheet.pixel(left + i, 0)), 0);
            EXPECT_EQ(qAlpha(sheet.pixel(left, i)), 0);
            EXPECT_EQ(qAlpha(sheet.pixel(left + SpriteSize - 1, i)), 0);
        }
    }
}

TEST_F(PicturesTest, SpriteEdgesKeepThePieceColourNotTheKey) {
    // A half-covered edge pixel that carried the key colour would show a magenta fringe
    // once alpha is honoured; a fully covered one would be punched out by the key.
    const QImage& sheet = picture("figurky.png");
    int edgePixels = 0;
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            const QRgb pixel = sheet.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                continue;
            }
            ++edgePixels;
            ASSERT_NE(qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)), qRgb(255, 0, 255))
                << x << "," << y;
        }
    }
    EXPECT_GT(edgePixels, 0);
}

TEST_F(PicturesTest, PiecesOfTheTwoSidesAndKingsDiffer) {
    const QImage& sheet = picture("figurky.png");
    const QRect centre(35, 35, 30, 30);
    const double blackMan = meanLuminance(sheet, centre);
    const double whiteMan = meanLuminance(sheet, centre.translated(SpriteSize, 0));
    EXPECT_GT(whiteMan - blackMan, 100.0);
    for (int man = 0; man < 2; ++man) {
        SCOPED_TRACE(man);
        const QRect manBlock = centre.translated(man * SpriteSize, 0);
        const QRect kingBlock = centre.translated((man + 2) * SpriteSize, 0);
        EXPECT_GT(meanDifference(sheet, manBlock, kingBlock), 20.0);
    }
}

// Each @2x variant is its plain picture drawn at twice the resolution: brought down to the
// plain size it differs from it only by the finer detail and JPEG's losses.
TEST_F(PicturesTest, HighDensityVariantsShowThePlainPictures) {
    const char* plain[] = {"textury/biela.jpg",     "textury/cervena.jpg",
                           "textury/cierna1.jpg",   "textury/cierna2.jpg",
                           "textury/hneda.jpg",     "textury/seda.jpg",
                           "figurky.png",           "bok.jpg",
                           "ikony/koniec_tahu.png", "ikony/fuk.png",
                           "ikony/remiza.png"};
    for (const char* path : plain) {
        SCOPED_TRACE(path);
        const QImage& small = picture(QString::fromLatin1(path));
        const QImage reduced =
            picture(QString::fromStdString(pelmo::HiresVariant(path)))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                .scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage base = small.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Side by side in one picture, so that the tiles' own measure compares them.
        QImage both(small.width() * 2, small.height(), QImage::Format_ARGB32_Premultiplied);
        both.fill(Qt::transparent);
        QPainter painter(&both);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, base);
        painter.drawImage(small.width(), 0, reduced);
        painter.end();
        const QRect left(0, 0, small.width(), small.height());
        EXPECT_LT(meanDifference(both, left, left.translated(small.width(), 0)), 6.0);
    }
}

TEST_F(PicturesTest, EveryTextureTileIsVisiblyDifferent) {
    for (int i = 1; i <= 6; ++i) {
        const char* name = InPictureFolder(kTextureFiles[i]);
        SCOPED_TRACE(name);
        const QImage& strip = picture(QString::fromUtf8(name));
        for (int a = 0; a < TileCount; ++a) {
            for (int b = a + 1; b < TileCount; ++b) {
                EXPECT_GT(meanDifference(strip, tileRect(a), tileRect(b)), 3.0)
                    << "tiles " << a + 1 << " and " << b + 1;
            }
        }
    }
}

QColor meanColour(const QImage& image) {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            r += qRed(pixel);
            g += qGreen(pixel);
            b += qBlue(pixel);
        }
    }
    const double n = static_cast<double>(image.width()) * image.height();
    return QColor(qRound(r / n), qRound(g / n), qRound(b / n));
}

TEST_F(PicturesTest, LightAndDarkSquaresStandApartInEveryScheme) {
    for (int scheme = 1; scheme <= 4; ++scheme) {
        SCOPED_TRACE(scheme);
        const TexturePair pair = TexturesOfScheme(scheme);
        const auto strip = [&](int index) {
            return picture(QString::fromUtf8(InPictureFolder(kTextureFiles[index])));
        };
        const QColor light = meanColour(strip(pair.Light));
        const QColor dark = meanColour(strip(pair.Dark));
        EXPECT_GT(luminance(light.rgb()), luminance(dark.rgb()));
        // Red against slate differs more in hue than in brightness, so the distance is
        // measured in colour, not in luminance alone.
        const double distance = std::hypot(light.red() - dark.red(), light.green() - dark.green(),
                                           light.blue() - dark.blue());
        EXPECT_GT(distance, 80.0);
    }
}

TEST_F(PicturesTest, SidePanelIsDarkEnoughForItsLabels) {
    const QImage& panel = picture("bok.jpg");
    const QRect whole(0, 0, panel.width(), panel.height());
    const double level = meanLuminance(panel, whole);
    const QColor mean(qRound(level), qRound(level), qRound(level));
    // The bold counters and the turn label must stand out clearly.
    EXPECT_GE(contrast(QColor(140, 100, 26), mean), 2.5);
    EXPECT_GE(contrast(QColor(216, 184, 124), mean), 6.0);
}

TEST_F(PicturesTest, ButtonStripsShowNormalDisabledAndPressed) {
    for (const char* name : {"koniec_tahu", "fuk", "remiza"}) {
        SCOPED_TRACE(name);
        const QImage& strip = picture(QStringLiteral("ikony/%1.png").arg(name));
        int coloured = 0;
        int glow = 0;
        for (int y = 0; y < GlyphSize; ++y) {
            for (int x = 0; x < GlyphSize; ++x) {
                const QRgb normal = strip.pixel(x, y);
                const QRgb disabled = strip.pixel(GlyphSize + x, y);
                const QRgb pressed = strip.pixel(2 * GlyphSize + x, y);
                // Greyed out: no hue left, and never more opaque than the normal image.
                EXPECT_EQ(qRed(disabled), qGreen(disabled));
                EXPECT_EQ(qGreen(disabled), qBlue(disabled));
                EXPECT_LE(qAlpha(disabled), qAlpha(normal));
                if (qAlpha(normal) == 255 && std::abs(qRed(normal) - qGreen(normal)) > 60) {
                    ++coloured;
                }
                if (qAlpha(normal) == 0 && qAlpha(pressed) > 0) {
                    ++glow;
                }
            }
        }
        EXPECT_GT(coloured, 20) << "the normal glyph has its colours";
        EXPECT_GT(glow, 200) << "the pressed glyph glows around the symbol";
    }
}

TEST_F(PicturesTest, IconsAreDrawnOnATransparentBackground) {
    for (const auto& [path, image] : pictures()) {
        if (!path.startsWith(QLatin1String("ikony/")) || path.contains(QLatin1String("@")) ||
            image.width() == GlyphSize * 3) {
            continue;
        }
        SCOPED_TRACE(qPrintable(path));
        int opaque = 0;
        int clear = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                opaque += alpha == 255;
                clear += alpha == 0;
            }
        }
        const int area = image.width() * image.height();
        EXPECT_GT(opaque, area / 5);
        EXPECT_GT(clear, area / 20);
    }
}

TEST(ArtOutputTest, SameOutputOnEveryRun) {
    EXPECT_EQ(makeTextureStrip(Texture::Hneda), makeTextureStrip(Texture::Hneda));
    EXPECT_EQ(makeSpriteSheet(), makeSpriteSheet());
    EXPECT_EQ(makeSidePanel(), makeSidePanel());
    EXPECT_EQ(makeAppIcon(32), makeAppIcon(32));
}

TEST(ArtOutputTest, WrittenFilesReadBackInTheirFormats) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(writeAll(folder.path()), QString());
    for (const Picture& picture : allPictures()) {
        SCOPED_TRACE(qPrintable(picture.path));
        QImageReader reader(QDir(folder.path()).filePath(picture.path));
        const bool jpeg = picture.path.endsWith(QLatin1String(".jpg"));
        EXPECT_EQ(reader.format(), jpeg ? QByteArray("jpeg") : QByteArray("png"));
        const QImage read = reader.read();
        ASSERT_FALSE(read.isNull()) << qPrintable(reader.errorString());
        EXPECT_EQ(read.size(), picture.image.size());
        if (!jpeg) {
            // PNG is lossless: the file holds exactly what was drawn, key colour included.
            EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32),
                      picture.image.convertToFormat(QImage::Format_ARGB32));
        }
    }
}

TEST(ArtOutputTest, UnwritableFolderIsReported) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A plain file where the output folder should be.
    const QString blocked = QDir(folder.path()).filePath("file");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(writeAll(blocked).isEmpty());
}

TEST(ArtOutputTest, PreviewNeedsThePicturesOnDisk) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_TRUE(makePreview(folder.path()).isNull());
    ASSERT_EQ(writeAll(folder.path()), QString());
    EXPECT_FALSE(makePreview(folder.path()).isNull());
}

} // namespace
} // namespace pelmo::art

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
