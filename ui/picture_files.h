#pragma once

// Pictures the game reads from the obr folder of the working directory.

#include <QImage>
#include <QImageReader>
#include <QString>

namespace pelmo {

// The decoded picture, or a null image when the file is missing or cannot be decoded: the
// callers treat both alike.
inline QImage LoadPicture(const char* path) {
    QImageReader reader(QString::fromUtf8(path));
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

} // namespace pelmo
