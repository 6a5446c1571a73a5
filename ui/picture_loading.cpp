#include "picture_loading.h"

#include <QImageReader>
#include <QString>

namespace pelmo {

QImage LoadPicture(const char* path) {
    QImageReader reader(QString::fromUtf8(path));
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

} // namespace pelmo
