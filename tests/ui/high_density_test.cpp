// The window on a high-density screen (the executable runs under QT_SCALE_FACTOR 2 and 1.5):
// the board and side panel are painted at the screen's density while every logical size and
// position stays as on an ordinary screen.

#include "window_fixture.h"

#include <QGuiApplication>
#include <QLabel>
#include <cmath>

namespace pelmo::testing {
namespace {

class HighDensityWindowTest : public WindowTest {
  protected:
    static double Ratio() { return qGuiApp->devicePixelRatio(); }
};

TEST_F(HighDensityWindowTest, TheBoardIsPaintedInDevicePixelsWithTheLogicalGeometry) {
    ASSERT_GT(Ratio(), 1.0) << "run with QT_SCALE_FACTOR above 1";
    WritePlainSettings();
    TForm1& form = ShowForm();
    EXPECT_EQ(form.size(), QSize(560, 420));
    EXPECT_EQ(form.BoardView().BoardSize, 400);
    EXPECT_EQ(form.BoardView().PixelRatio, Ratio());
    EXPECT_EQ(form.Bitmap().width(), static_cast<int>(std::ceil(kBitmapSize * Ratio())));

    // Column 1 begins at logical pixel 50: in device pixels at 50 times the ratio.
    const int edge = static_cast<int>(std::lround(50 * Ratio()));
    const auto device = [&](int x, int y) { return form.Bitmap().pixel(x, y) | 0xff000000; };
    EXPECT_EQ(device(edge - 1, 10), qRgb(255, 255, 255));
    EXPECT_EQ(device(edge, 10), qRgb(0, 0, 0));

    // The widget shows the bitmap device pixel for device pixel.
    const QImage shown = form.Image1->grab().toImage();
    EXPECT_EQ(shown.devicePixelRatio(), Ratio());
    for (const QPoint at : {QPoint(edge - 1, 10), QPoint(edge, 10), QPoint(edge * 3 + 7, 500)}) {
        EXPECT_EQ(shown.pixel(at) | 0xff000000, device(at.x(), at.y())) << at.x() << ", " << at.y();
    }

    // The side panel's picture has the screen's density where a variant for it exists.
    const double panelRatio = Ratio() > 1.0 ? 2.0 : 1.0;
    EXPECT_EQ(form.Image2->pixmap().devicePixelRatio(), panelRatio);
    EXPECT_EQ(form.Image2->pixmap().deviceIndependentSize().toSize(), QSize(160, 800));
}

TEST_F(HighDensityWindowTest, ClicksFindTheirCellsAsOnAnOrdinaryScreen) {
    WritePlainSettings();
    TForm1& form = ShowForm();
    ClickCell(1, 6);
    EXPECT_TRUE(form.Controller().Game().Pieces.Selected);
    EXPECT_EQ(form.Controller().Game().Pieces.SelX, 1);
    EXPECT_EQ(form.Controller().Game().Pieces.SelY, 6);
    ClickCell(0, 5);
    EXPECT_EQ(form.Controller().Game().Pieces.ColorAt(0, 5), White);
    // The moved man is drawn where its cell is, in device pixels.
    const int cell = static_cast<int>(std::lround(50 * Ratio()));
    const QRgb centre = form.Bitmap().pixel(cell / 2, 5 * cell + cell / 2) | 0xff000000;
    EXPECT_NE(centre, qRgb(0, 0, 0));
}

} // namespace
} // namespace pelmo::testing
