// The main window's size and place: the square-board rule with the screen's limit, and stored
// places far outside any screen.

#include "ui/desktop/window_geometry.h"
#include "window_fixture.h"

#include <algorithm>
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

// What the player uses on a main window of the given frame: the board at its left (below a
// 25-pixel title bar and the menu bar) and the row of three buttons in the middle of the panel.
std::vector<QRect> BoardAndButtons(QRect main) {
    const int board = main.height() - 46;
    const QRect onBoard(main.left() + 1, main.top() + 45, board, board);
    const QRect buttons(onBoard.right() + 9, onBoard.center().y() - 24, 150, 48);
    return {onBoard, buttons};
}

SideWindowRoom RoomOn(QRect available, QRect main) {
    return {available, main, BoardAndButtons(main)};
}

bool Covers(QRect frame, const std::vector<QRect>& kept) {
    return std::any_of(kept.begin(), kept.end(), [&](QRect k) { return k.intersects(frame); });
}

// Main windows all over a 1280 × 800 screen (a 30-pixel panel at its top) with room for the
// whole side window beside them: to the right, else to the left, else below or above, level
// with the main window and never off the screen.
TEST(SideWindowFrameTest, BesideTheMainWindowWhereTheScreenHasRoom) {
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
        {"hanging off the bottom: moved up", {100, 500, 562, 442}, {670, 300}},
        {"partly off the right: on its left", {1000, 100, 562, 442}, {692, 100}},
        {"partly off the left: to its right", {-200, 100, 562, 442}, {370, 100}},
        {"above the panel: moved down", {100, 0, 562, 442}, {670, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const QRect frame = SideWindowFrame(RoomOn(available, c.main), list, {200, 250}, 8);
        EXPECT_EQ(frame, QRect(c.expected, list));
        EXPECT_FALSE(frame.intersects(c.main));
    }
    // A wide, low window on a main window as wide as the screen: below it, then above it.
    const QSize progress(320, 92);
    EXPECT_EQ(SideWindowFrame(RoomOn(available, {0, 30, 1280, 600}), progress, progress, 8),
              QRect(QPoint(0, 638), progress));
    EXPECT_EQ(SideWindowFrame(RoomOn(available, {0, 200, 1280, 600}), progress, progress, 8),
              QRect(QPoint(0, 100), progress));
}

// Where there is no room beside the main window for the whole frame: smaller, in the largest
// part of the screen clear of the board and the buttons, off the main window where that is as
// large; on a screen smaller than the main window, covering as little of them as it can.
// Every frame lies within the available area, at least as large as its least size there.
TEST(SideWindowFrameTest, SmallerAndClearOfTheGameWhereTheScreenIsShort) {
    const QRect small(0, 0, 1024, 600);
    const QRect laptop(0, 30, 1280, 770);
    const QRect doubled(0, 0, 640, 400);   // 1280 × 800 at twice the size
    const QRect right(1280, 0, 1024, 600); // a second screen, right of the first
    const struct {
        const char* what;
        QRect available;
        QRect main;
        QSize wanted, least;
        QSize expectedSize; // empty: any size between the least and the wanted
        bool clear;         // of the board and the buttons
        bool offMain;
    } cases[] = {
        {"1024 × 600, tall list beside",
         small,
         {10, 10, 562, 442},
         {300, 640},
         {200, 250},
         {300, 600},
         true,
         true},
        {"1024 × 600, wide rules shrink into the right",
         small,
         {10, 10, 562, 442},
         {700, 335},
         {400, 300},
         {444, 335},
         true,
         true},
        {"1024 × 600, centred main: over the panel's top",
         small,
         {231, 79, 562, 442},
         {300, 450},
         {250, 200},
         {},
         true,
         false},
        {"1024 × 600, maximised main",
         small,
         {0, 0, 1024, 600},
         {300, 450},
         {250, 200},
         {},
         true,
         false},
        {"second screen, tall list",
         right,
         {1290, 10, 562, 442},
         {300, 640},
         {200, 250},
         {300, 600},
         true,
         true},
        {"twice the size: smaller than the main window",
         doubled,
         {0, 0, 562, 442},
         {300, 450},
         {250, 300},
         {},
         false,
         false},
        {"1280 × 800, main in the corner: beside",
         laptop,
         {0, 30, 562, 442},
         {700, 335},
         {400, 300},
         {700, 335},
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SideWindowRoom room = RoomOn(c.available, c.main);
        const QRect frame = SideWindowFrame(room, c.wanted, c.least, 8);
        EXPECT_TRUE(c.available.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_GE(frame.width(), std::min(c.least.width(), c.available.width()));
        EXPECT_GE(frame.height(), std::min(c.least.height(), c.available.height()));
        EXPECT_LE(frame.width(), c.wanted.width());
        EXPECT_LE(frame.height(), c.wanted.height());
        if (!c.expectedSize.isEmpty()) {
            EXPECT_EQ(frame.size(), c.expectedSize);
        }
        EXPECT_EQ(!Covers(frame, room.KeepClear), c.clear);
        EXPECT_EQ(!frame.intersects(c.main), c.offMain);
    }
}

// The least-covering place on a screen smaller than the main window keeps the board's middle
// in sight: the frame goes to the panel's side of the board.
TEST(SideWindowFrameTest, OnATinyScreenTheFrameLeavesMostOfTheBoard) {
    const QRect doubled(0, 0, 640, 400);
    const QRect main(0, 0, 562, 442);
    const SideWindowRoom room = RoomOn(doubled, main);
    const QRect frame = SideWindowFrame(room, {300, 450}, {250, 300}, 8);
    const QRect board = room.KeepClear.front();
    EXPECT_LT(frame.intersected(board).width(), board.width() / 2);
}

} // namespace
} // namespace pelmo::testing
