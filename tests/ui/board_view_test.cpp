// The board view on its own: the tile layout, the square geometry, both looks, the cutting of
// the texture tiles and the checks of the texture files at creation.

#include "support/recording_toolkit.h"
#include "window_fixture.h"

#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

namespace pelmo::testing {
namespace {

class BoardViewTest : public WindowTest {
  protected:
    TPlocha MakeBoard(int boardSize, unsigned seed = 7) {
        image1_.resize(boardSize + 160, boardSize);
        random_.seed(seed);
        return TPlocha(ui_, image1_, canvas_, random_);
    }

    TNastavenia Scheme(int n, bool textures) {
        TNastavenia settings;
        settings.ApplyScheme(n, ui_);
        settings.UseTextures = textures;
        return settings;
    }

    QRgb Pixel(int x, int y) const { return canvas_.pixel(x, y) | 0xff000000; }

    RecordingToolkit ui_;
    QWidget image1_;
    QImage canvas_{kBitmapSize, kBitmapSize, QImage::Format_RGB32};
    std::mt19937 random_;
};

TEST_F(BoardViewTest, EveryLayoutRowHoldsEachTileTwice) {
    std::vector<int> firstRows;
    for (unsigned seed = 0; seed < 20; ++seed) {
        SCOPED_TRACE(seed);
        const TPlocha board = MakeBoard(400, seed);
        for (int row = 1; row <= 2; ++row) {
            std::map<int, int> counts;
            for (int slot = 1; slot <= 32; ++slot) {
                counts[board.TileLayout[row][slot]] += 1;
            }
            ASSERT_EQ(counts.size(), 16u) << "row " << row;
            EXPECT_EQ(counts.begin()->first, 1);
            EXPECT_EQ(counts.rbegin()->first, 16);
            for (const auto& [tile, count] : counts) {
                EXPECT_EQ(count, 2) << "row " << row << " tile " << tile;
            }
        }
        firstRows.push_back(board.TileLayout[1][1] * 100 + board.TileLayout[1][2]);
    }
    // The generator is used: twenty seeds do not all give one board.
    EXPECT_GT(std::set<int>(firstRows.begin(), firstRows.end()).size(), 1u);
}

TEST_F(BoardViewTest, PixelToCellComparesWithTheExactEdges) {
    struct Case {
        int boardSize, px, py, cellX, cellY;
    };
    const Case cases[] = {
        {400, 0, 0, 0, 0},
        {400, 49, 0, 0, 0},
        {400, 50, 0, 1, 0},
        {400, 399, 399, 7, 7},
        {400, 0, 50, 0, 1},
        // 405: pixel 101 is painted in column 2 but lies before the exact edge 101.25.
        {405, 100, 0, 1, 0},
        {405, 101, 0, 1, 0},
        {405, 102, 0, 2, 0},
        {405, 0, 101, 0, 1},
        {405, 0, 102, 0, 2},
        // Not clamped: the caller deals with cells off the board.
        {400, 400, 0, 8, 0},
        {400, 455, 820, 9, 16},
        {820, 102, 103, 0, 1},
        {820, 819, 819, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.boardSize << ": " << c.px << ", " << c.py);
        TPlocha board = MakeBoard(c.boardSize);
        board.PixelToCell(c.px, c.py);
        EXPECT_EQ(board.BoardSize, c.boardSize);
        EXPECT_EQ(board.CellX, c.cellX);
        EXPECT_EQ(board.CellY, c.cellY);
    }
}

TEST_F(BoardViewTest, SquaresTileTheBoardWithTruncatedEdges) {
    const std::map<int, std::vector<int>> edges = {
        {400, {0, 50, 100, 150, 200, 250, 300, 350, 400}},
        {405, {0, 50, 101, 151, 202, 253, 303, 354, 405}},
    };
    for (const auto& [size, expected] : edges) {
        SCOPED_TRACE(size);
        TPlocha board = MakeBoard(size);
        board.UpdateSize();
        for (int n = 0; n < 8; ++n) {
            const QRect square = board.SquareRect(n, n);
            EXPECT_EQ(square.left(), expected[n]);
            EXPECT_EQ(square.top(), expected[n]);
            EXPECT_EQ(square.right() + 1, expected[n + 1]);
            EXPECT_EQ(square.bottom() + 1, expected[n + 1]);
        }
    }
}

TEST_F(BoardViewTest, FlatLookPaintsLightSquaresInTheSchemeColourAndDarkOnesBlack) {
    for (const auto& [scheme, light] : LightOfScheme) {
        for (int size : {400, 405}) {
            SCOPED_TRACE(::testing::Message() << "scheme " << scheme << ", size " << size);
            canvas_.fill(Qt::green);
            TPlocha board = MakeBoard(size);
            board.Paint(Scheme(scheme, false));
            for (int X = 0; X < 8; ++X) {
                for (int Y = 0; Y < 8; ++Y) {
                    const QRect square = board.SquareRect(X, Y);
                    const QRgb expected = IsDarkCell(X, Y) ? qRgb(0, 0, 0) : light;
                    for (const QPoint corner : {square.topLeft(), square.bottomRight()}) {
                        ASSERT_EQ(Pixel(corner.x(), corner.y()), expected)
                            << "square " << X << ", " << Y;
                    }
                }
            }
            EXPECT_EQ(Pixel(0, 0), light);
            // Nothing beyond the board is touched.
            EXPECT_EQ(Pixel(size, 0), qRgb(0, 255, 0));
            EXPECT_EQ(Pixel(0, size), qRgb(0, 255, 0));
        }
    }
    // At 405 the painted edge between columns 1 and 2 is pixel 101.
    TPlocha board = MakeBoard(405);
    board.Paint(Scheme(1, false));
    EXPECT_EQ(Pixel(100, 10), qRgb(0, 0, 0));
    EXPECT_EQ(Pixel(101, 10), qRgb(255, 255, 255));
}

TEST_F(BoardViewTest, TwoRepaintsGiveTheSamePicture) {
    for (bool textures : {false, true}) {
        SCOPED_TRACE(textures ? "textures" : "flat");
        TPlocha board = MakeBoard(405);
        const TNastavenia settings = Scheme(4, textures);
        board.TilesDirty = true;
        board.CutTiles(settings);
        board.Paint(settings);
        const QImage first = canvas_.copy();
        board.Paint(settings);
        EXPECT_EQ(canvas_, first);
    }
}

TEST_F(BoardViewTest, TexturedLookShowsTheLayoutsTiles) {
    ReplacePicture("textury/hneda.jpg", PlainTextureStrip(200, 0));
    ReplacePicture("textury/cierna2.jpg", PlainTextureStrip(0, 200));
    TPlocha board = MakeBoard(400);
    const TNastavenia settings = Scheme(4, true);
    board.TilesDirty = true;
    board.CutTiles(settings);
    board.Paint(settings);
    // Light squares take layout row 2 slot by slot, column by column; dark squares show
    // tiles of the dark strip.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 3; }; // JPEG
    int k = 1;
    for (int X = 0; X < 8; ++X) {
        for (int Y = 0; Y < 8; ++Y) {
            SCOPED_TRACE(::testing::Message() << "square " << X << ", " << Y);
            const QColor centre = QColor::fromRgb(Pixel(X * 50 + 25, Y * 50 + 25));
            if (!IsDarkCell(X, Y)) {
                EXPECT_TRUE(near(centre.red(), 200) && near(centre.green(), 0));
                EXPECT_TRUE(near(centre.blue(), board.TileLayout[2][k] * 10)) << centre.blue();
                k += 1;
            } else {
                EXPECT_TRUE(near(centre.red(), 0) && near(centre.green(), 200));
                EXPECT_TRUE(centre.blue() >= 7 && centre.blue() <= 163) << centre.blue();
            }
        }
    }
}

TEST_F(BoardViewTest, CutTilesTakesTheCurrentSchemesPairOnlyWhenDirty) {
    // Each strip its own colour: (index in kTextureFiles · 20, 100).
    for (int i = 1; i <= 6; ++i) {
        ReplacePicture(InPictureFolder(kTextureFiles[i]), PlainTextureStrip(i * 20, 100));
    }
    for (int scheme = 1; scheme <= 4; ++scheme) {
        SCOPED_TRACE(scheme);
        const TexturePair files = TexturesOfScheme(scheme);
        TPlocha board = MakeBoard(400);
        board.TilesDirty = true;
        board.CutTiles(Scheme(scheme, true));
        EXPECT_FALSE(board.TilesDirty);
        const auto centre = [&](int row, int j) {
            const QImage& tile = board.Tiles[row][j];
            return QColor(tile.pixel(tile.width() / 2, tile.height() / 2));
        };
        for (int j = 1; j <= 16; ++j) {
            EXPECT_NEAR(centre(1, j).red(), files.Light * 20, 3);
            EXPECT_NEAR(centre(2, j).red(), files.Dark * 20, 3);
            EXPECT_NEAR(centre(1, j).blue(), j * 10, 3);
        }
        // Clean tiles are not cut again, whatever the scheme says now.
        const QImage cut = board.Tiles[1][5];
        board.CutTiles(Scheme(scheme % 4 + 1, true));
        EXPECT_EQ(board.Tiles[1][5], cut);
    }
}

TEST_F(BoardViewTest, TilesAreDecodedNoLargerThanTheSquaresNeed) {
    // Each edge is the fewest eighths of the strip's tile (100, or 200 at @2x) that cover the
    // widest square and come out as whole pixels.
    struct Case {
        int boardSize;
        double ratio;
        int tileEdge;
    };
    const Case cases[] = {
        {400, 1.0, 50},  // squares of 50: half the strip
        {405, 1.0, 75},  // some squares of 51
        {600, 1.0, 75},  // squares of 75
        {608, 1.0, 100}, // squares of 76 take the whole strip
        {820, 1.0, 100}, // squares larger than the tiles
        {400, 2.0, 100}, // @2x, half of it
        {400, 1.5, 75},  // @2x, three eighths
        {820, 2.0, 200}, // @2x, all of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.boardSize << " at " << c.ratio);
        TPlocha board = MakeBoard(c.boardSize);
        board.PixelRatio = c.ratio;
        board.TilesDirty = true;
        board.CutTiles(Scheme(1, true));
        EXPECT_EQ(board.Tiles[1][1].size(), QSize(c.tileEdge, c.tileEdge));
        EXPECT_EQ(board.Tiles[2][16].size(), QSize(c.tileEdge, c.tileEdge));
    }
}

TEST_F(BoardViewTest, ABoardThatOutgrowsItsTilesCutsThemAgain) {
    TPlocha board = MakeBoard(400);
    const TNastavenia settings = Scheme(1, true);
    board.TilesDirty = true;
    board.CutTiles(settings);
    ASSERT_EQ(board.Tiles[1][1].width(), 50);
    struct Step {
        int boardSize;
        int tileEdge;
    };
    // Growing past the tiles cuts larger ones; shrinking cuts smaller ones; a size within
    // the same tiles keeps them as they are.
    const Step steps[] = {{500, 75}, {560, 75}, {700, 100}, {400, 50}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.boardSize);
        const QImage before = board.Tiles[1][1];
        image1_.resize(step.boardSize + 160, step.boardSize);
        board.CutTiles(settings);
        EXPECT_EQ(board.Tiles[1][1].width(), step.tileEdge);
        EXPECT_EQ(board.Tiles[1][1].cacheKey() == before.cacheKey(),
                  before.width() == step.tileEdge);
        board.Paint(settings);
        const QColor corner = QColor::fromRgb(Pixel(1, 1));
        EXPECT_NE(corner, QColor(Qt::black)); // the whole board is textured at every size
        EXPECT_NE(QColor::fromRgb(Pixel(step.boardSize - 2, step.boardSize - 2)),
                  QColor(Qt::black));
    }
}

TEST_F(BoardViewTest, CutTilesLeavesTheTilesAloneWhenItCannotCut) {
    struct Case {
        const char* what;
        int scheme;
        const char* spoiled; // a strip of the scheme that cannot be decoded
    };
    const Case cases[] = {
        {"scheme without textures", 0, nullptr},
        {"scheme without textures", 5, nullptr},
        {"undecodable light strip", 1, "textury/biela.jpg"},
        {"undecodable dark strip", 2, "textury/cierna2.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPlocha board = MakeBoard(400);
        if (c.spoiled != nullptr) {
            SpoilPicture(c.spoiled);
        }
        const QImage before = board.Tiles[1][1];
        board.TilesDirty = true;
        board.CutTiles(Scheme(c.scheme, true));
        EXPECT_TRUE(board.TilesDirty); // the next repaint tries again
        EXPECT_EQ(board.Tiles[1][1], before);
        board.Paint(Scheme(c.scheme, true)); // and painting with uncut tiles is fine
        LinkPictures();                      // fresh pictures for the next case
    }
}

TEST_F(BoardViewTest, CreateReportsEachMissingOrUnreadableStripInTableOrder) {
    struct Case {
        std::vector<const char*> removed;
        std::vector<const char*> spoiled;
        std::vector<std::string> messages;
    };
    const auto message = [](const char* file) {
        return std::string("Nenašiel sa obrázok (textura šachovnice) \"") + file + "\"";
    };
    const std::vector<Case> cases = {
        {{}, {}, {}},
        {{"textury/seda.jpg", "textury/hneda.jpg"},
         {},
         {message("obr/textury/hneda.jpg"), message("obr/textury/seda.jpg")}},
        {{}, {"textury/cierna1.jpg"}, {message("obr/textury/cierna1.jpg")}},
        {{"textury/biela.jpg", "textury/cervena.jpg", "textury/cierna1.jpg", "textury/cierna2.jpg",
          "textury/hneda.jpg", "textury/seda.jpg"},
         {},
         {message("obr/textury/biela.jpg"), message("obr/textury/cervena.jpg"),
          message("obr/textury/cierna1.jpg"), message("obr/textury/cierna2.jpg"),
          message("obr/textury/hneda.jpg"), message("obr/textury/seda.jpg")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.messages.size());
        LinkPictures();
        for (const char* file : c.removed) {
            RemovePicture(file);
        }
        for (const char* file : c.spoiled) {
            SpoilPicture(file);
        }
        ui_ = RecordingToolkit();
        const TPlocha board = MakeBoard(400);
        EXPECT_EQ(ui_.messages, c.messages);
        EXPECT_EQ(ui_.terminationRequested, !c.messages.empty());
        // Creation completes all the same.
        EXPECT_FALSE(board.TilesDirty);
        EXPECT_EQ(board.Tiles[2][16].size(), QSize(100, 100));
    }
}

} // namespace
} // namespace pelmo::testing
