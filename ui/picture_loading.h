#pragma once

// Reading the pictures of the obr folder.

#include <QImage>

namespace pelmo {

// The decoded picture, or a null image when the file is missing or cannot be decoded: the
// callers treat both alike.
QImage LoadPicture(const char* path);

} // namespace pelmo
