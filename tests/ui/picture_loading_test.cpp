// Pictures cut short: every picture the game loads, truncated at several lengths, counts as
// undecodable, both when read on its own and at the window's start-up.

#include "ui/board/picture_loading.h"
#include "window_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace pelmo::testing {
namespace {

QByteArray ShippedPicture(const char* path) {
    QFile file(QStringLiteral(PELMO_SOURCE_DIR "/") + QString::fromUtf8(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

// Lengths that cut a picture inside its headers, inside its pixel data, and just before
// its very end (a JPEG's end marker, a PNG's closing chunk).
std::vector<qsizetype> CutLengths(qsizetype size) {
    return {100, 2000, size / 2, size - 2, size - 1};
}

TEST(PictureLoading, EveryShippedPictureDecodesWholeAndNotWhenCutShort) {
    for (const char* path : kLoadedPictureFiles) {
        SCOPED_TRACE(path);
        const QByteArray whole = ShippedPicture(path);
        ASSERT_GT(whole.size(), 2000);
        EXPECT_FALSE(DecodePicture(whole).isNull());
        for (const qsizetype length : CutLengths(whole.size())) {
            EXPECT_TRUE(DecodePicture(whole.left(length)).isNull()) << "cut at " << length;
        }
    }
}

TEST(PictureLoading, TrailingBytesAfterACompletePictureAreHarmless) {
    for (const char* path : {kSidePanelFile, kSpriteSheetFile}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(DecodePicture(ShippedPicture(path) + QByteArray(64, '\0')).isNull());
    }
}

// How far apart two pictures of one size are: the mean difference of their channels, taken
// premultiplied so that the colour of a transparent pixel does not count.
double MeanDifference(const QImage& first, const QImage& second) {
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return sum / (4.0 * a.width() * a.height());
}

TEST(PictureLoading, AReducedDecodeIsThePictureAtThatSize) {
    // The JPEG strips decode straight at the reduced size, the PNG sheet is scaled; either
    // way the picture is the one a full decode scaled down shows.
    const char* pictures[] = {kTextureFiles[1], kTextureFiles[4], kSpriteSheetFile};
    for (const char* picture : pictures) {
        const std::string path = std::string(PELMO_SOURCE_DIR "/") + picture;
        const QImage whole = LoadPicture(path.c_str());
        ASSERT_FALSE(whole.isNull()) << picture;
        for (int eighths : {2, 4, 6}) {
            SCOPED_TRACE(::testing::Message() << picture << " at " << eighths << "/8");
            const QImage reduced = LoadPicture(path.c_str(), eighths);
            const QSize size(whole.width() * eighths / 8, whole.height() * eighths / 8);
            ASSERT_EQ(reduced.size(), size);
            const QImage scaled =
                whole.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            EXPECT_LT(MeanDifference(reduced, scaled), 3.0);
        }
    }
}

TEST(PictureLoading, AReducedDecodeOfAPictureCutShortFails) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray whole = ShippedPicture(kTextureFiles[1]);
    const std::string cut = folder.filePath("cut.jpg").toStdString();
    QFile file(QString::fromStdString(cut));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(whole.left(whole.size() - 2));
    file.close();
    for (int eighths : {1, 4, 8}) {
        EXPECT_TRUE(LoadPicture(cut.c_str(), eighths).isNull()) << eighths;
    }
    EXPECT_FALSE(PictureSize(cut.c_str()).isEmpty()); // the header alone is whole
    EXPECT_FALSE(PictureDecodes(cut.c_str()));
}

TEST(PictureLoading, CompletenessChecksOnHandMadeStreams) {
    const QByteArray soi("\xFF\xD8", 2);
    const QByteArray sos("\xFF\xDA", 2);
    const QByteArray eoi("\xFF\xD9", 2);
    struct JpegCase {
        const char* what;
        QByteArray data;
        bool complete;
    };
    const JpegCase jpegs[] = {
        {"scan then end", soi + sos + "data" + eoi, true},
        {"no end", soi + sos + "data", false},
        {"end only before the last scan", soi + sos + "a" + eoi + sos + "b", false},
        {"no scan", soi + eoi, false},
        {"empty", QByteArray(), false},
    };
    for (const JpegCase& c : jpegs) {
        EXPECT_EQ(JpegIsComplete(c.data), c.complete) << c.what;
    }

    const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    const auto chunk = [](const char* type, const QByteArray& body) {
        QByteArray out;
        const auto n = static_cast<quint32>(body.size());
        out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
        return out + type + body + QByteArray(4, '\0'); // the CRC is not checked here
    };
    const QByteArray head = signature + chunk("IHDR", QByteArray(13, '\1'));
    const QByteArray end = chunk("IEND", {});
    struct PngCase {
        const char* what;
        QByteArray data;
        bool complete;
    };
    const PngCase pngs[] = {
        {"closing chunk", head + chunk("IDAT", "pixels") + end, true},
        {"closing chunk cut", head + end.left(11), false},
        {"no closing chunk", head + chunk("IDAT", "pixels"), false},
        {"IEND only inside a chunk's data", head + chunk("tEXt", "IEND...."), false},
        {"a length beyond the data", head + QByteArray("\x7f\xff\xff\xffIDAT", 8), false},
    };
    for (const PngCase& c : pngs) {
        EXPECT_EQ(PngIsComplete(c.data), c.complete) << c.what;
    }
}

class TruncatedPictureTest : public WindowTest {
  protected:
    static void TruncatePicture(const char* name, qsizetype length) {
        const QByteArray whole = ShippedPicture((std::string("obr/") + name).c_str());
        QFile::remove(Picture(name));
        QFile file(Picture(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(whole.left(length));
    }
};

TEST_F(TruncatedPictureTest, StartUpReportsAPictureCutShortLikeAnUnreadableOne) {
    const auto texture = [](const char* path) {
        return std::string("Nenašiel sa obrázok (textura šachovnice) \"") + path + "\"";
    };
    for (const char* path : kLoadedPictureFiles) {
        SCOPED_TRACE(path);
        LinkPictures();
        messages_.clear();
        TruncatePicture(InPictureFolder(path), 2000);
        std::string expected = texture(path);
        if (std::string_view(path) == kSidePanelFile) {
            expected = "Nepodarilo sa správne načítať obrázok obr/bok.jpg";
        } else if (std::string_view(path) == kSpriteSheetFile) {
            expected = "Nepodarilo sa načítať súbor \"figurky.png\"";
        }
        TForm1& form = CreateForm();
        EXPECT_EQ(messages_, std::vector<std::string>{expected});
        EXPECT_TRUE(form.Ui().TerminationRequested);
        DestroyForm();
    }
}

} // namespace
} // namespace pelmo::testing
