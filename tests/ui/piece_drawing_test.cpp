// Marks, pieces and the glide, on plain sprites whose every pixel is known: each sprite a
// solid colour with the key colour in its bottom-left corner.

#include "support/positions.h"
#include "support/recording_toolkit.h"
#include "window_fixture.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace pelmo::testing {
namespace {

QRgb SpriteColor(int sprite) {
    return PlainSpriteColors[sprite].rgb();
}

constexpr QRgb LightSquare = 0xffffffff; // scheme 1, flat
constexpr QRgb DarkSquare = 0xff000000;

class PieceDrawingTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ReplacePicture("figurky.png", PlainSpriteSheet(PlainSpriteColors));
        settings_.ApplyScheme(1, ui_);
        settings_.UseTextures = false;
        settings_.MarkCapturable = true;
        settings_.Animations = true;
        sprites_.Load(ui_);
    }

    // Paints the board and draws on it, as a repaint of the window does.
    void Render(const TFigurky& pieces, int boardSize = 400) {
        if (!board_ || board_->BoardSize != boardSize) {
            image1_.resize(boardSize + 160, boardSize);
            board_.emplace(ui_, image1_, canvas_, random_);
        }
        board_->Paint(settings_);
        sprites_.RescaleSprites(*board_);
        sprites_.Draw(canvas_, pieces, referee_, settings_, *board_);
    }

    QRgb Pixel(int x, int y) const { return canvas_.pixel(x, y) | 0xff000000; }

    // The top-left pixel of a cell and the edge of a sprite at the current size.
    QPoint CellCorner(int X, int Y) const {
        const double cell = board_->BoardSize / 8.0;
        return {static_cast<int>(X * cell), static_cast<int>(Y * cell)};
    }
    int SpriteEdge() const { return board_->BoardSize / 8; }

    RecordingToolkit ui_;
    TNastavenia settings_;
    TRozhodca referee_;
    QWidget image1_;
    QImage canvas_{kBitmapSize, kBitmapSize, QImage::Format_RGB32};
    std::mt19937 random_{1};
    std::optional<TPlocha> board_;
    PieceSprites sprites_;
};

TEST(MarkPenWidthTest, IsATwentiethOfTheCellWithHalvesToEven) {
    struct Case {
        double cell;
        int width;
    };
    const Case cases[] = {
        {50, 2},    // 2.5: the even neighbour
        {51.25, 3}, // 2.5625
        {102.5, 5}, // 5.125
        {55, 3},    // 2.75
        {60, 3},    // exactly 3
        {70, 4},    // 3.5: the even neighbour above
        {90, 4},    // 4.5: the even neighbour below
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkPenWidth(c.cell), c.width) << c.cell;
    }
}

TEST_F(PieceDrawingTest, SpritesAreRecutOnlyWhenTheCellSizeChanges) {
    struct Step {
        int boardSize;
        int edge;
        bool recut;
    };
    const Step steps[] = {
        {400, 50, true}, {407, 50, false}, {408, 51, true}, {820, 102, true}, {400, 50, true},
    };
    const TFigurky pieces;
    qint64 previous = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.boardSize);
        Render(pieces, step.boardSize);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(sprites_.Sprites[i].size(), QSize(step.edge, step.edge));
        }
        EXPECT_EQ(sprites_.Sprites[1].cacheKey() != previous, step.recut);
        previous = sprites_.Sprites[1].cacheKey();
    }
}

TEST_F(PieceDrawingTest, AlivePiecesStandOnTheirCellsWithTheirSprite) {
    TFigurky pieces = MakePosition({{Black, false, 1, 0},
                                    {Black, true, 4, 3},
                                    {White, false, 2, 5},
                                    {White, true, 7, 6},
                                    {White, false, 5, 2}});
    pieces.Alive[White][3] = false; // taken on (5, 2)
    struct Expected {
        int X, Y, sprite;
    };
    const Expected drawn[] = {{1, 0, 1}, {4, 3, 3}, {2, 5, 2}, {7, 6, 4}};
    for (int size : {400, 405, 820}) {
        SCOPED_TRACE(size);
        Render(pieces, size);
        const int s = SpriteEdge();
        for (const Expected& piece : drawn) {
            SCOPED_TRACE(::testing::Message() << "piece on " << piece.X << ", " << piece.Y);
            const QPoint at = CellCorner(piece.X, piece.Y);
            EXPECT_EQ(Pixel(at.x(), at.y()), SpriteColor(piece.sprite));
            EXPECT_EQ(Pixel(at.x() + s - 1, at.y()), SpriteColor(piece.sprite));
            EXPECT_EQ(Pixel(at.x() + s - 1, at.y() + s - 1), SpriteColor(piece.sprite));
            // The key colour in the sprite's corner lets the dark square show through.
            EXPECT_EQ(Pixel(at.x(), at.y() + s - 1), DarkSquare);
        }
        const QPoint taken = CellCorner(5, 2);
        EXPECT_EQ(Pixel(taken.x() + s / 2, taken.y() + s / 2), DarkSquare);
    }
}

TEST_F(PieceDrawingTest, AlphaInTheSheetIsHonoured) {
    QImage sheet = PlainSpriteSheet(PlainSpriteColors).convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&sheet);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(180, 0, 20, 20, Qt::transparent); // top-right corner of the white man
    painter.end();
    ReplacePicture("figurky.png", sheet);
    sprites_.Load(ui_);
    Render(MakePosition({{White, false, 2, 5}}));
    const QPoint at = CellCorner(2, 5);
    EXPECT_EQ(Pixel(at.x() + 49, at.y()), DarkSquare);
    EXPECT_EQ(Pixel(at.x() + 25, at.y() + 25), SpriteColor(2));
}

TEST_F(PieceDrawingTest, MarksLieUnderThePiecesInTheirColours) {
    const QRgb board = LightSquare; // the squares above the probed cells are light
    struct Case {
        const char* what;
        TFigurky pieces;
        bool markCapturable;
        int huffMode;
        Cell probed;
        std::optional<MarkColors> mark;
    };
    TFigurky selectedMover = MakePosition({{White, false, 2, 5}, {Black, false, 5, 0}});
    selectedMover.Select(2, 5);
    // A man boxed in by its own side has no move.
    TFigurky selectedStuck = MakePosition(
        {{White, false, 1, 4}, {White, false, 0, 3}, {White, false, 2, 3}, {Black, false, 5, 0}});
    selectedStuck.Select(1, 4);
    TFigurky selectedEmpty = MakePosition({{White, false, 2, 5}, {Black, false, 5, 0}});
    selectedEmpty.Select(4, 5);
    const TFigurky huff =
        MakePosition({{Black, false, 3, 2}, {Black, false, 6, 3}, {White, false, 2, 5}});
    const std::vector<Case> cases = {
        {"selected piece with a move", selectedMover, true, 0, {2, 5}, SelectionWithMove},
        {"selected piece without a move", selectedStuck, true, 0, {1, 4}, SelectionWithoutMove},
        {"selected cell without a piece", selectedEmpty, true, 0, {4, 5}, SelectionWithoutMove},
        {"piece that may be taken", huff, true, Black, {3, 2}, HuffMark},
        {"piece that could not capture", huff, true, Black, {6, 3}, std::nullopt},
        {"marks switched off", huff, false, Black, {3, 2}, std::nullopt},
        {"huff mode off", huff, true, 0, {3, 2}, std::nullopt},
    };
    referee_.MaxCaptures[Black][1] = 1; // the piece on (3, 2); the one on (6, 3) has 0
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFigurky pieces = c.pieces;
        pieces.HuffMode = c.huffMode;
        settings_.MarkCapturable = c.markCapturable;
        Render(pieces);
        const QPoint at = CellCorner(c.probed.X, c.probed.Y);
        const bool piece = pieces.ColorAt(c.probed.X, c.probed.Y) != 0;
        // What a mark leaves visible around a piece: the square's colour in the sprite's keyed
        // corner, the circle's fill where it bulges past the middle of the cell's top edge,
        // and nothing a little further out.
        const QRgb keyedCorner = Pixel(at.x() + 2, at.y() + 47);
        const QRgb above = Pixel(at.x() + 25, at.y() - 5);
        const QRgb further = Pixel(at.x() + 25, at.y() - 14);
        if (c.mark) {
            EXPECT_EQ(keyedCorner, c.mark->Square.rgb());
            EXPECT_EQ(above, c.mark->CircleFill.rgb());
        } else {
            EXPECT_EQ(keyedCorner, DarkSquare);
            EXPECT_EQ(above, board);
        }
        EXPECT_EQ(further, board);
        if (piece) {
            EXPECT_EQ(Pixel(at.x() + 25, at.y() + 25),
                      SpriteColor(pieces.ColorAt(c.probed.X, c.probed.Y)));
        }
    }
}

// A mark on an edge cell is cut at the board's edge: the bitmap beside and under the board
// (where the panel and the window's bottom are) keeps every pixel.
TEST_F(PieceDrawingTest, MarksOnTheEdgeStayWithinTheBoard) {
    const QRgb outside = qRgb(1, 2, 3);
    const struct {
        const char* what;
        Cell at;
        bool huff;
    } cases[] = {
        {"selected on the rightmost column", {7, 4}, false},
        {"selected in the bottom row", {2, 7}, false},
        {"selected in the bottom-right corner", {7, 7}, false},
        {"huff mark on the rightmost column", {7, 2}, true},
    };
    referee_.MaxCaptures[Black][1] = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int color = c.huff ? Black : White;
        TFigurky pieces =
            MakePosition({{color, false, c.at.X, c.at.Y}, {OtherColor(color), false, 3, 3}});
        if (c.huff) {
            pieces.HuffMode = Black;
        } else {
            pieces.Select(c.at.X, c.at.Y);
        }
        canvas_.fill(outside);
        Render(pieces);
        const int edge = board_->BoardSize;
        int spilled = 0;
        for (int y = 0; y < canvas_.height(); ++y) {
            for (int x = 0; x < canvas_.width(); ++x) {
                spilled += (x >= edge || y >= edge) && Pixel(x, y) != (outside | 0xff000000);
            }
        }
        EXPECT_EQ(spilled, 0);
        // The mark itself is drawn: its fill just inside the edge, above the cell.
        const QPoint corner = CellCorner(c.at.X, c.at.Y);
        EXPECT_NE(Pixel(corner.x() + 25, corner.y() - 5), LightSquare);
    }
}

TEST_F(PieceDrawingTest, TheGlidingPieceIsDrawnOnItsWayOverEverything) {
    struct Glide {
        const char* what;
        Cell from, to;
    };
    const Glide glides[] = {
        {"right and down", {2, 1}, {3, 2}},
        {"left and up", {3, 6}, {2, 5}},
    };
    for (const Glide& glide : glides) {
        for (int n = 0; n <= 15; ++n) {
            SCOPED_TRACE(::testing::Message() << glide.what << ", tick " << n);
            TFigurky pieces = MakePosition({{Black, false, glide.to.X, glide.to.Y}});
            pieces.Select(glide.to.X, glide.to.Y);
            pieces.AnimColor = pieces.LastColor = Black;
            pieces.AnimIndex = pieces.LastIndex = 1;
            pieces.FromX = glide.from.X;
            pieces.FromY = glide.from.Y;
            pieces.ToX = glide.to.X;
            pieces.ToY = glide.to.Y;
            const int sx = glide.to.X > glide.from.X ? 1 : -1;
            const int sy = glide.to.Y > glide.from.Y ? 1 : -1;
            pieces.OffsetX = sx * n;
            pieces.OffsetY = sy * n;
            Render(pieces);
            // Truncated toward zero: a glide to the left moves by whole pixels ahead.
            const int x = static_cast<int>(glide.from.X * 50 + sx * n * 3.125);
            const int y = static_cast<int>(glide.from.Y * 50 + sy * n * 3.125);
            EXPECT_EQ(Pixel(x, y), SpriteColor(1));
            EXPECT_NE(Pixel(x - 1, y), SpriteColor(1));
            EXPECT_NE(Pixel(x, y - 1), SpriteColor(1));
            EXPECT_EQ(Pixel(x + 49, y + 40), SpriteColor(1));
            EXPECT_NE(Pixel(x + 50, y + 40), SpriteColor(1));
            if (n == 0) { // not on its destination as well
                const QPoint to = CellCorner(glide.to.X, glide.to.Y);
                EXPECT_NE(Pixel(to.x() + 30, to.y() + 30), SpriteColor(1));
            }
        }
    }
}

TEST_F(PieceDrawingTest, WithAnimationsOffAGlidingPieceIsNotDrawnAtAll) {
    TFigurky pieces = MakePosition({{White, false, 3, 4}});
    pieces.AnimColor = pieces.LastColor = White;
    pieces.AnimIndex = pieces.LastIndex = 1;
    pieces.FromX = 2;
    pieces.FromY = 5;
    pieces.ToX = 3;
    pieces.ToY = 4;
    pieces.OffsetX = 4;
    pieces.OffsetY = -4;
    settings_.Animations = false;
    Render(pieces);
    for (int x = 0; x < 400; x += 5) {
        for (int y = 0; y < 400; y += 5) {
            ASSERT_NE(Pixel(x, y), SpriteColor(2)) << x << ", " << y;
        }
    }
}

TEST_F(PieceDrawingTest, AMissingSheetIsReportedAndNothingIsDrawnWithIt) {
    for (bool spoiled : {false, true}) {
        SCOPED_TRACE(spoiled ? "undecodable" : "missing");
        ui_ = RecordingToolkit();
        sprites_ = PieceSprites();
        if (spoiled) {
            SpoilPicture("figurky.png");
        } else {
            RemovePicture("figurky.png");
        }
        sprites_.Load(ui_);
        EXPECT_EQ(ui_.messages,
                  std::vector<std::string>{"Nepodarilo sa načítať súbor \"figurky.png\""});
        EXPECT_TRUE(ui_.terminationRequested);
        TFigurky pieces;
        pieces.Select(1, 6);
        Render(pieces); // the marks are drawn, the pieces cannot be
        EXPECT_EQ(Pixel(60, 320), SelectionWithMove.Square.rgb());
        EXPECT_EQ(Pixel(25, 375), DarkSquare); // the man on (0, 7) has no picture
        ReplacePicture("figurky.png", PlainSpriteSheet(PlainSpriteColors));
    }
}

// Colour keys and smooth scaling

// A sheet as a hand-made one is: opaque, each sprite a disc on the key colour, with no
// alpha channel at all.
QImage OpaqueKeyedSheet() {
    QImage sheet(400, 100, QImage::Format_RGB32);
    sheet.fill(KeyMagenta);
    QPainter painter(&sheet);
    for (int i = 1; i <= 4; ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(PlainSpriteColors[i]);
        painter.drawEllipse(QPoint((i - 1) * 100 + 50, 50), 42, 42);
    }
    return sheet;
}

// The largest distance, channel by channel, of a sprite pixel's own colour (alpha taken
// out) from the colour it should have; fully transparent pixels have no colour to judge.
int WorstTint(const QImage& sprite, QColor expected) {
    const QImage straight = sprite.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb pixel = straight.pixel(x, y);
            if (qAlpha(pixel) < 32) {
                continue; // too faint for its colour to be read back exactly
            }
            worst = std::max({worst, std::abs(qRed(pixel) - expected.red()),
                              std::abs(qGreen(pixel) - expected.green()),
                              std::abs(qBlue(pixel) - expected.blue())});
        }
    }
    return worst;
}

TEST_F(PieceDrawingTest, AnOpaqueKeyedSheetLeavesNoKeyColouredFringeAtAnySize) {
    ReplacePicture("figurky.png", OpaqueKeyedSheet());
    sprites_.Load(ui_);
    for (int size : {400, 405, 560, 640, 800, 813, 820}) {
        SCOPED_TRACE(size);
        Render(TFigurky(), size);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_LE(WorstTint(sprites_.Sprites[i], PlainSpriteColors[i]), 8) << "sprite " << i;
            // The corners are the board's, the centre the piece's.
            const int s = SpriteEdge();
            EXPECT_EQ(qAlpha(sprites_.Sprites[i].pixel(0, 0)), 0);
            EXPECT_EQ(qAlpha(sprites_.Sprites[i].pixel(s - 1, s - 1)), 0);
            EXPECT_EQ(sprites_.Sprites[i].pixel(s / 2, s / 2) | 0xff000000,
                      PlainSpriteColors[i].rgb());
        }
    }
}

// The shipped sheet's sprites as the game cut them before the key came first: scaled, then
// keyed on the scaled sprite's bottom-left pixel.
QImage SpriteCutAfterScaling(const QImage& sheet, int sprite, int edge) {
    QImage cut = sheet.copy((sprite - 1) * 100, 0, 100, 100)
                     .scaled(edge, edge, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb key = cut.pixel(0, edge - 1);
    for (int y = 0; y < edge; ++y) {
        auto* line = reinterpret_cast<QRgb*>(cut.scanLine(y));
        for (int x = 0; x < edge; ++x) {
            if (line[x] == key) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return cut;
}

TEST_F(PieceDrawingTest, TheShippedSheetLooksAsWhenTheKeyWasAppliedAfterScaling) {
    LinkPictures();
    sprites_.Load(ui_);
    const QImage sheet(Picture("figurky.png"));
    for (int size : {400, 405, 640, 813, 820}) {
        SCOPED_TRACE(size);
        Render(TFigurky(), size);
        for (int i = 1; i <= 4; ++i) {
            const QImage before = SpriteCutAfterScaling(sheet, i, SpriteEdge());
            const QImage& now = sprites_.Sprites[i];
            ASSERT_EQ(now.size(), before.size());
            int worst = 0;
            for (int y = 0; y < now.height(); ++y) {
                for (int x = 0; x < now.width(); ++x) {
                    const QRgb a = now.pixel(x, y);
                    const QRgb b = before.pixel(x, y);
                    worst = std::max(
                        {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                }
            }
            EXPECT_LE(worst, 1) << "sprite " << i;
        }
    }
}

// High-density screens: the same board in device pixels

class HighDensityDrawingTest : public PieceDrawingTest {
  protected:
    // Paints and draws at the given ratio on a canvas of that many device pixels.
    void RenderAt(double ratio, const TFigurky& pieces, int boardSize = 400) {
        canvas_ = QImage(static_cast<int>(std::ceil(kBitmapSize * ratio)),
                         static_cast<int>(std::ceil(kBitmapSize * ratio)), QImage::Format_RGB32);
        canvas_.fill(Qt::green);
        image1_.resize(boardSize, boardSize);
        board_.emplace(ui_, image1_, canvas_, random_);
        board_->PixelRatio = ratio;
        board_->TilesDirty = true;
        board_->CutTiles(settings_);
        board_->Paint(settings_);
        sprites_.RescaleSprites(*board_);
        sprites_.Draw(canvas_, pieces, referee_, settings_, *board_);
    }
};

TEST_F(HighDensityDrawingTest, SquaresKeepTheirLogicalEdgesAtEveryRatio) {
    for (double ratio : {2.0, 1.5}) {
        for (int size : {400, 405}) {
            SCOPED_TRACE(::testing::Message() << "ratio " << ratio << ", size " << size);
            RenderAt(ratio, TFigurky(), size);
            for (int X = 0; X < 8; ++X) {
                for (int Y = 0; Y < 8; ++Y) {
                    const QRect logical = board_->SquareRect(X, Y);
                    const QRect device = board_->ToDevice(logical);
                    // Each edge is the logical edge times the ratio, rounded.
                    EXPECT_EQ(device.left(), std::lround(logical.left() * ratio));
                    EXPECT_EQ(device.right() + 1, std::lround((logical.right() + 1) * ratio));
                    const QRgb expected = (X + Y) % 2 == 0 ? LightSquare : DarkSquare;
                    for (const QPoint corner : {device.topLeft(), device.bottomRight()}) {
                        ASSERT_EQ(Pixel(corner.x(), corner.y()), expected)
                            << "square " << X << ", " << Y;
                    }
                }
            }
            // Nothing beyond the board is painted.
            const int edge = board_->ToDevice(size);
            EXPECT_EQ(Pixel(edge, edge), qRgb(0, 255, 0));
        }
    }
}

TEST_F(HighDensityDrawingTest, PiecesAndMarksAreDrawnAtFullResolution) {
    RemovePicture("figurky@2x.png"); // the plain sheet is the fixture's own
    sprites_.Load(ui_);
    TFigurky pieces = MakePosition({{White, false, 2, 5}, {Black, true, 5, 0}});
    pieces.Select(2, 5);
    RenderAt(2.0, pieces);
    const int s = 2 * 50; // a 50-pixel cell, twice over
    EXPECT_EQ(sprites_.Sprites[2].size(), QSize(s, s));
    const QPoint man(2 * 2 * 50, 2 * 5 * 50);
    EXPECT_EQ(Pixel(man.x() + s / 2, man.y() + s / 2), SpriteColor(2));
    EXPECT_EQ(Pixel(man.x() + s - 1, man.y()), SpriteColor(2));
    // The selection's square shows where the sprite's keyed corner lets it through.
    EXPECT_EQ(Pixel(man.x(), man.y() + s - 1), SelectionWithMove.Square.rgb());
    // The mark's circle reaches past the square by the same share of a cell as at 1×.
    const int reach = static_cast<int>(50 / 2.0 * 0.41421356237309503);
    EXPECT_EQ(Pixel(man.x() + s / 2, man.y() - 2 * reach + 6), SelectionWithMove.CircleFill.rgb());
    const QPoint king(2 * 5 * 50, 0);
    EXPECT_EQ(Pixel(king.x() + s / 2, king.y() + s / 2), SpriteColor(3));
}

TEST_F(HighDensityDrawingTest, TheDoubleSizeSheetAndStripsAreUsedWhereTheyExist) {
    std::array<QColor, 5> hiresColors = PlainSpriteColors;
    hiresColors[2] = QColor(250, 120, 0);
    QImage hiresSheet = PlainSpriteSheet(hiresColors).scaled(800, 200);
    ReplacePicture("figurky@2x.png", hiresSheet);
    ReplacePicture("textury/biela.jpg", PlainTextureStrip(200, 0));
    ReplacePicture("textury/biela@2x.jpg", PlainTextureStrip(0, 200).scaled(3200, 200));
    settings_.UseTextures = true;
    sprites_.Load(ui_);
    const TFigurky pieces = MakePosition({{White, false, 2, 5}});
    const QPoint man(2 * 2 * 50, 2 * 5 * 50);
    const auto red = [&](QPoint at) { return QColor::fromRgb(Pixel(at.x(), at.y())).red(); };

    RenderAt(2.0, pieces);
    EXPECT_EQ(Pixel(man.x() + 50, man.y() + 50), hiresColors[2].rgb());
    EXPECT_EQ(board_->Tiles[1][1].size(), QSize(100, 100)); // half the @2x strip's 200
    EXPECT_LT(red({50, 50}), 30); // the top-left square is light: from the @2x strip

    RenderAt(1.0, pieces);
    EXPECT_EQ(Pixel(2 * 50 + 25, 5 * 50 + 25), SpriteColor(2));
    EXPECT_EQ(board_->Tiles[1][1].size(), QSize(50, 50)); // half the plain strip's 100
    EXPECT_GT(red({25, 25}), 170);

    // Without the variants the plain pictures serve at 2× as well, and nobody is told.
    RemovePicture("figurky@2x.png");
    RemovePicture("textury/biela@2x.jpg");
    sprites_.Load(ui_);
    RenderAt(2.0, pieces);
    EXPECT_EQ(Pixel(man.x() + 50, man.y() + 50), SpriteColor(2));
    EXPECT_GT(red({50, 50}), 170);
    EXPECT_TRUE(ui_.messages.empty());
}

} // namespace
} // namespace pelmo::testing
