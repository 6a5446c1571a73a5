// The board as a picture: the PNG holds the board as the window paints it (its size, its
// squares and the pieces where they stand), with the squares' numbers and the last turn's
// marks when asked; a file that cannot be written says so. "Čísla polí" puts the numbers on
// the board itself, kept for the next start, and with it off the board is as it always was.

#include "core/notation.h"
#include "ui/desktop/stored_options.h"
#include "ui/main_menu.h"
#include "ui/study/board_picture.h"
#include "window_fixture.h"

#include <QAction>
#include <algorithm>

namespace pelmo::testing {
namespace {

class BoardPictureTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
    }

    // Saves the picture through the menu item, as the dialog would have chosen.
    void SavePicture(TForm1& form, const QString& path, bool numbers, bool lastTurn) {
        form.Picture().RunSaveDialog = [=] {
            return std::optional<PictureChoice>(PictureChoice{path, numbers, lastTurn});
        };
        form.Menu().Item(MenuRole::SavePicture)->trigger();
    }

    QImage BoardGrab(const TForm1& form) const {
        const int edge = form.BoardView().BoardSize;
        return form.Bitmap().copy(0, 0, edge, edge).convertToFormat(QImage::Format_RGB32);
    }

    static QImage Loaded(const QString& path) {
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    // The top-left corner of a dark square, where its number stands, and its centre.
    static QPoint NumberPlace(const TForm1& form, Cell at) {
        const QRect square = form.BoardView().SquareRect(at.X, at.Y);
        return square.topLeft() + QPoint(square.width() / 10, square.height() / 10);
    }
};

TEST_F(BoardPictureTest, ThePictureIsTheBoardAsTheWindowPaintsIt) {
    TForm1& form = ShowForm();
    ClickCell(1, 6); // 25-22: a piece away from where it started
    ClickCell(2, 5);
    QTest::keyClick(&form, Qt::Key_Return);
    SavePicture(form, "board.png", false, false);
    ASSERT_TRUE(messages_.empty()) << messages_.front();
    const QImage picture = Loaded("board.png");
    const QImage board = BoardGrab(form);
    ASSERT_EQ(picture.size(), board.size());
    // The moved piece, the square it left, a Black piece, an empty dark and a light square.
    for (const Cell at : {Cell{2, 5}, Cell{1, 6}, Cell{0, 1}, Cell{3, 4}, Cell{0, 0}}) {
        const QRect square = form.BoardView().SquareRect(at.X, at.Y);
        EXPECT_EQ(picture.pixel(square.center()), board.pixel(square.center()))
            << at.X << "," << at.Y;
    }
    EXPECT_EQ(picture, board) << "the same painters, pixel for pixel";
}

TEST_F(BoardPictureTest, ThePictureShowsTheNumbersAndTheLastTurnWhenAsked) {
    TForm1& form = ShowForm();
    ClickCell(1, 6); // 25-22
    ClickCell(2, 5);
    QTest::keyClick(&form, Qt::Key_Return);
    SavePicture(form, "plain.png", false, false);
    SavePicture(form, "numbers.png", true, false);
    SavePicture(form, "marks.png", false, true);
    const QImage plain = Loaded("plain.png");
    const QImage numbers = Loaded("numbers.png");
    const QImage marks = Loaded("marks.png");
    ASSERT_FALSE(plain.isNull());
    // Every dark square carries its number in its corner; its middle is left to the piece.
    for (const Cell at : {Cell{1, 0}, Cell{3, 4}, Cell{6, 7}}) {
        const QPoint corner = NumberPlace(form, at);
        EXPECT_NE(numbers.pixel(corner), plain.pixel(corner)) << at.X << "," << at.Y;
        const QPoint middle = form.BoardView().SquareRect(at.X, at.Y).center();
        EXPECT_EQ(numbers.pixel(middle), plain.pixel(middle)) << at.X << "," << at.Y;
    }
    // The light squares have no number.
    EXPECT_EQ(numbers.pixel(NumberPlace(form, {0, 0})), plain.pixel(NumberPlace(form, {0, 0})));
    // The last turn's squares framed, whether or not the board marks them.
    const QRect left = form.BoardView().SquareRect(1, 6);
    const QPoint edge = left.topLeft() + QPoint(1, left.height() / 2);
    EXPECT_EQ(marks.pixel(edge) | 0xff000000, qRgb(255, 200, 0));
    EXPECT_NE(plain.pixel(edge), marks.pixel(edge));
}

// Light figures on a dark plate: on every scheme, flat or textured, empty square or a piece's
// rim, the number's corner holds a bright figure pixel and a dark plate pixel.
TEST_F(BoardPictureTest, TheNumbersReadOnEverySchemeAndTexture) {
    TForm1& form = ShowForm();
    const MenuRole schemes[] = {MenuRole::Scheme1, MenuRole::Scheme2, MenuRole::Scheme3,
                                MenuRole::Scheme4};
    for (const bool textures : {false, true}) {
        if (textures) {
            form.Menu().Item(MenuRole::Textures)->trigger();
        }
        ASSERT_EQ(form.Controller().Settings().UseTextures, textures);
        for (const MenuRole scheme : schemes) {
            form.Menu().Item(scheme)->trigger();
            const QImage picture = form.Picture().Draw(true, false);
            for (const Cell at : {Cell{1, 4}, Cell{0, 1}}) { // 17 empty, 5 under a Black man
                SCOPED_TRACE(::testing::Message()
                             << "textures " << textures << ", scheme " << static_cast<int>(scheme)
                             << ", square " << SquareNumber(at));
                const QRect square = form.BoardView().SquareRect(at.X, at.Y);
                int brightest = 0;
                int darkest = 255;
                for (int y = square.top(); y < square.top() + square.height() / 4; ++y) {
                    for (int x = square.left(); x < square.left() + square.width() / 3; ++x) {
                        const int lightness = QColor(picture.pixel(x, y)).lightness();
                        brightest = std::max(brightest, lightness);
                        darkest = std::min(darkest, lightness);
                    }
                }
                EXPECT_GE(brightest, 200);
                EXPECT_LE(darkest, 40);
            }
        }
    }
}

TEST_F(BoardPictureTest, AFileThatCannotBeWrittenSaysSo) {
    TForm1& form = ShowForm();
    SavePicture(form, "no such folder/board.png", false, false);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_.front().rfind("Obrázok pozície sa nepodarilo uložiť.", 0), 0u)
        << messages_.front();
    EXPECT_NE(messages_.front().find("no such folder/board.png"), std::string::npos);
    EXPECT_FALSE(QFile::exists("no such folder/board.png"));

    // Cancelled, nothing is written and nothing said.
    form.Picture().RunSaveDialog = [] { return std::optional<PictureChoice>(); };
    form.Menu().Item(MenuRole::SavePicture)->trigger();
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(BoardPictureTest, TheNumbersOnTheBoardAreKeptAndOffLeaveItAsItWas) {
    TForm1& form = ShowForm();
    QAction* item = form.Menu().Item(MenuRole::SquareNumbers);
    EXPECT_FALSE(item->isChecked()) << "off until chosen";
    const QImage before = BoardGrab(form);
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    const QImage numbered = BoardGrab(form);
    const QPoint corner = NumberPlace(form, {1, 0});
    EXPECT_NE(numbered.pixel(corner), before.pixel(corner));
    // The board's numbers are the picture's.
    SavePicture(form, "numbers.png", true, false);
    EXPECT_EQ(Loaded("numbers.png"), numbered);
    item->trigger();
    EXPECT_EQ(BoardGrab(form), before) << "off, the board is pixel for pixel as before";
    item->trigger();

    // Kept with Qt's settings, not in nastavenia.kpr.
    DestroyForm();
    EXPECT_EQ(SettingsLines().size(), 7u);
    EXPECT_TRUE(StoredOptions().Boolean(BoardPicture::kNumbersKey, false));
    TForm1& again = ShowForm();
    EXPECT_TRUE(again.Menu().Item(MenuRole::SquareNumbers)->isChecked());
    EXPECT_EQ(BoardGrab(again), numbered);
}

} // namespace
} // namespace pelmo::testing
