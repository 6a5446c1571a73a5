// The main window's size and place: the square-board rule with the screen's limit, and stored
// places far outside any screen.

#include "ui/desktop/window_geometry.h"
#include "window_fixture.h"

#include <climits>

namespace pelmo::testing {
namespace {

constexpr int kWidthMinusHeight = 140;

TEST(SquareBoardSizeTest, KeepsTheBoardSquareWithinTheTallestThatFits) {
    struct Case {
        const char* what;
        QSize size, oldSize;
        int tallest;
        QSize expected;
    };
    const Case cases[] = {
        {"square already", {560, 420}, {560, 420}, 820, {560, 420}},
        {"widened: grows taller", {660, 420}, {560, 420}, 820, {660, 520}},
        {"heightened: width follows", {560, 500}, {560, 420}, 820, {640, 500}},
        {"narrowed: undone", {600, 520}, {660, 520}, 820, {660, 520}},
        {"made lower alone: width follows", {660, 470}, {660, 520}, 820, {610, 470}},
        {"widened to the greatest", {960, 420}, {560, 420}, 820, {960, 820}},
        // A laptop screen: 768 available, a 25-pixel frame leaves 743.
        {"widened past what fits", {960, 420}, {560, 420}, 743, {560, 420}},
        {"widened to what fits", {883, 420}, {560, 420}, 743, {883, 743}},
        {"maximised on a short screen", {960, 743}, {560, 420}, 743, {883, 743}},
        {"stored taller than fits", {960, 820}, {960, 820}, 743, {883, 743}},
        {"taller and narrow", {700, 800}, {700, 560}, 600, {740, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SquareBoardSize(c.size, c.oldSize, kWidthMinusHeight, c.tallest), c.expected);
    }
}

TEST(TallestFittingHeightTest, TheFrameFitsTheAvailableAreaWithinTheLimits) {
    struct Case {
        const char* what;
        QRect available;
        QSize frameExtra;
        int expected;
    };
    const Case cases[] = {
        {"large screen: the greatest height", {0, 0, 1920, 1080}, {2, 25}, 820},
        {"laptop screen", {0, 0, 1366, 768}, {2, 25}, 743},
        {"laptop screen with a panel", {0, 32, 1366, 736}, {2, 25}, 711},
        {"not framed yet", {0, 0, 1366, 768}, {0, 0}, 768},
        {"narrow screen: the width decides", {0, 0, 700, 1024}, {2, 25}, 558},
        {"tiny screen: never below the least", {0, 0, 600, 400}, {2, 25}, 420},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TallestFittingHeight(c.available, c.frameExtra, kWidthMinusHeight, 420, 820),
                  c.expected);
    }
}

TEST(PlaceWithinTest, AFrameMovesOnlyAsFarAsItMustToLieWithinTheArea) {
    const QRect laptop(0, 0, 1366, 768);
    struct Case {
        const char* what;
        QPoint place;
        QSize frame;
        QPoint expected;
    };
    const Case cases[] = {
        {"within already", {100, 100}, {590, 475}, {100, 100}},
        {"grown past the bottom", {10, 10}, {885, 768}, {10, 0}},
        {"grown past the right", {900, 50}, {600, 400}, {766, 50}},
        {"off to the left and top", {-50, -20}, {600, 400}, {0, 0}},
        {"larger than the area", {30, 30}, {1400, 800}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceWithin(c.place, c.frame, laptop), c.expected);
    }
}

class WindowPlaceTest : public WindowTest {};

// Places near the ends of the integer range used to overflow the on-screen check; now they
// are brought near the screens, the window is put on one, and the file keeps where it was.
TEST_F(WindowPlaceTest, FarPlacesOpenOnTheScreenAndAreSavedAsTheWindowHadThem) {
    const char* places[] = {"2147483647 2147483647", "-2147483648 -2147483648", "-5000 900",
                            "40000 -40000"};
    for (const char* place : places) {
        SCOPED_TRACE(place);
        WriteSettings({"1", "TRUE", "TRUE", "TRUE", "TRUE", "560 420", place});
        TForm1& form = ShowForm();
        EXPECT_EQ(form.pos(), QPoint(10, 10));
        DestroyForm();
        EXPECT_EQ(SettingsLines().at(6), "10 10");
    }
    for (int coordinate : {INT_MIN, -32768, -32767, 0, 32767, 32768, INT_MAX}) {
        EXPECT_LE(std::abs(static_cast<long long>(ClampWindowPlace(coordinate))),
                  kFarthestWindowPlace)
            << coordinate;
    }
    EXPECT_EQ(ClampWindowPlace(-250), -250);
    EXPECT_EQ(ClampWindowPlace(1900), 1900);
}

// The move list's place for main windows all over a 1280 × 800 screen (a 30-pixel panel at
// its top): never off the screen; to the right where there is room, else to the left, else
// over the main window.
TEST(MoveListPlaceTest, TheListOpensOnTheSideWithRoomAndNeverOffTheScreen) {
    const QRect available(0, 30, 1280, 770);
    const QSize list(300, 500);
    const struct {
        const char* where;
        QRect main;
        QPoint expected;
    } cases[] = {
        {"left edge: to the right", {0, 30, 562, 442}, {570, 30}},
        {"middle: to the right", {300, 100, 562, 442}, {870, 100}},
        {"just room on the right", {410, 100, 562, 442}, {980, 100}},
        {"right edge: to the left", {700, 100, 562, 442}, {392, 100}},
        {"no room either side: over it", {300, 100, 822, 662}, {822, 100}},
        {"hanging off the bottom: moved up", {100, 500, 562, 442}, {670, 300}},
        {"partly off the right: on its left", {1000, 100, 562, 442}, {692, 100}},
        {"partly off the left: to its right", {-200, 100, 562, 442}, {370, 100}},
        {"above the panel: moved down", {100, 0, 562, 442}, {670, 30}},
        {"maximised: over it", {0, 30, 1280, 770}, {980, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const QPoint place = MoveListPlace(c.main, list, available, 8);
        EXPECT_EQ(place, c.expected);
        EXPECT_TRUE(available.contains(QRect(place, list))) << place.x() << "," << place.y();
    }
}

} // namespace
} // namespace pelmo::testing
