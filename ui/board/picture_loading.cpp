#include "picture_loading.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QString>
#include <algorithm>

namespace pelmo {

bool JpegIsComplete(const QByteArray& data) {
    // The entropy-coded data escapes every 0xFF byte it holds, so after the last start of
    // scan the bytes FF D9 can only be the end-of-image marker.
    const qsizetype lastScan = data.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
    return lastScan >= 0 && data.indexOf(QByteArrayView("\xFF\xD9", 2), lastScan + 2) >= 0;
}

bool PngIsComplete(const QByteArray& data) {
    // Signature, then chunks of length (4), type (4), data and CRC (4) up to IEND.
    constexpr qsizetype kSignature = 8;
    constexpr qsizetype kChunkFrame = 12;
    const auto byteAt = [&](qsizetype i) { return static_cast<unsigned char>(data[i]); };
    qsizetype at = kSignature;
    while (at + kChunkFrame <= data.size()) {
        const quint32 length = (quint32(byteAt(at)) << 24) | (quint32(byteAt(at + 1)) << 16) |
                               (quint32(byteAt(at + 2)) << 8) | quint32(byteAt(at + 3));
        if (data.mid(at + 4, 4) == "IEND") {
            return true;
        }
        if (length > quint32(data.size())) {
            return false;
        }
        at += kChunkFrame + qsizetype(length);
    }
    return false;
}

namespace {

// Decodes the data at eighths/8 of its size.
QImage Decode(const QByteArray& data, int eighths) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (eighths < 8) {
        const QSize size = reader.size();
        const auto part = [eighths](int side) { return std::max(1, (side * eighths + 4) / 8); };
        reader.setScaledSize(QSize(part(size.width()), part(size.height())));
    }
    QImage image = reader.read();
    // Told apart by their signatures, as the reader itself does: the name may say anything.
    const bool jpeg = data.startsWith(QByteArrayView("\xFF\xD8", 2));
    const bool png = data.startsWith(QByteArrayView("\x89PNG\r\n\x1A\n", 8));
    if (image.isNull() || (jpeg && !JpegIsComplete(data)) || (png && !PngIsComplete(data))) {
        return {};
    }
    return image;
}

QByteArray ReadFile(const char* path) {
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QImage DecodePicture(const QByteArray& data) {
    return Decode(data, 8);
}

QSize PictureSize(const char* path) {
    QImageReader reader(QString::fromUtf8(path));
    reader.setDecideFormatFromContent(true);
    return reader.size();
}

bool PictureDecodes(const char* path) {
    return !Decode(ReadFile(path), 1).isNull();
}

QImage LoadPicture(const char* path) {
    return LoadPicture(path, 8);
}

QImage LoadPicture(const char* path, int eighths) {
    // The format comes from the content, whatever the name says.
    return Decode(ReadFile(path), std::clamp(eighths, 1, 8));
}

} // namespace pelmo
