#include "start_up_pictures.h"

#include "picture_files.h"
#include "picture_loading.h"

#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace pelmo {

namespace {

int BitmapEdge(double ratio) {
    return static_cast<int>(std::ceil(kBitmapSize * ratio));
}

// Every board is at least as high as the smallest window's client area, so the first paint
// writes at least that many rows of the bitmap; a row is shorter than a memory page, so that
// touches every page of them. Touched here, on the worker thread, they are in memory before
// the first paint needs them.
QImage PreparedBoardBitmap(double ratio, int leastBoardHeight) {
    const int edge = BitmapEdge(ratio);
    QImage bitmap(edge, edge, QImage::Format_RGB32);
    const auto rows =
        std::min<qsizetype>(edge, static_cast<qsizetype>(std::ceil(leastBoardHeight * ratio)));
    std::memset(bitmap.bits(), 0, static_cast<std::size_t>(bitmap.bytesPerLine() * rows));
    return bitmap;
}

} // namespace

std::future<StartUpPictures> DecodeStartUpPictures(double ratio, int leastBoardHeight) {
    return std::async(std::launch::async, [ratio, leastBoardHeight] {
        return StartUpPictures{LoadPicture(kSidePanelFile), LoadPicture(kSpriteSheetFile),
                               TPlocha::CheckStrips(),
                               PreparedBoardBitmap(ratio, leastBoardHeight)};
    });
}

QImage BoardBitmapFor(double ratio, QImage prepared) {
    const int edge = BitmapEdge(ratio);
    return prepared.width() == edge ? std::move(prepared)
                                    : QImage(edge, edge, QImage::Format_RGB32);
}

void ShowSidePanel(QLabel& label, QImage plain) {
    if (label.devicePixelRatioF() > 1.0) {
        QImage hires = LoadPicture(HiresVariant(kSidePanelFile).c_str());
        if (!hires.isNull() && hires.size() == plain.size() * 2) {
            hires.setDevicePixelRatio(2.0);
            label.setPixmap(QPixmap::fromImage(std::move(hires)));
            return;
        }
    }
    label.setPixmap(QPixmap::fromImage(std::move(plain)));
}

} // namespace pelmo
