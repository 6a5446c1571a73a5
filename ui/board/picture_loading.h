#pragma once

// Reading the pictures of the obr folder.

#include <QByteArray>
#include <QImage>

namespace pelmo {

// The decoded picture, or a null image when the file is missing, cannot be decoded or ends
// before the picture does: the callers treat all of these alike.
QImage LoadPicture(const char* path);

// The same at eighths/8 of the picture's size (1..8, each side rounded to whole pixels). A
// JPEG decodes straight at that size, for a fraction of the full cost; other formats are
// decoded whole and then scaled.
QImage LoadPicture(const char* path, int eighths);

// The same for a picture already read into memory.
QImage DecodePicture(const QByteArray& data);

// The size of the picture as its header gives it, without decoding it; empty when the file
// cannot be read.
QSize PictureSize(const char* path);

// Whether LoadPicture would succeed, at a fraction of its cost where the format can decode at
// a reduced size (JPEG): the whole stream is still read and checked, only the picture made
// from it is small.
bool PictureDecodes(const char* path);

// Whether the data holds the whole of a JPEG or PNG stream. Decoders fill a cut-off picture
// with grey and call it a success, which would show grey squares on the board.
bool JpegIsComplete(const QByteArray& data);
bool PngIsComplete(const QByteArray& data);

} // namespace pelmo
