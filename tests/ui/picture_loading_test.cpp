// Pictures cut short: every picture the game loads, truncated at several lengths, counts as
// undecodable, both when read on its own and at the window's start-up.

#include "ui/picture_loading.h"
#include "window_fixture.h"

#include <QFile>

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
        EXPECT_TRUE(form.Ui.TerminationRequested);
        DestroyForm();
    }
}

} // namespace
} // namespace pelmo::testing
