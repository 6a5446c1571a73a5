// The main window as the player meets it: start-up, the board under the mouse, the keys, the
// side panel, the menu, the square-keeping resize and shutdown.

#include "support/positions.h"
#include "ui/desktop/language.h"
#include "window_fixture.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <set>

namespace pelmo::testing {
namespace {

using Messages = std::vector<std::string>;

class Form1Test : public WindowTest {
  protected:
    std::vector<int> Counters() const {
        std::vector<int> counts;
        for (int label : {7, 8, 9, 10}) {
            counts.push_back(form_->Labels.at(label)->text().toInt());
        }
        return counts;
    }

    bool LabelShown(int n) const { return !form_->Labels.at(n)->isHidden(); }

    // Puts a position on the board with White to move, as if the game had come to it.
    void SetPosition(const TFigurky& pieces) {
        // Black's turn ends: White's starts as in a game, with its captures taken stock of.
        TRozhodca referee;
        referee.Turn = Black;
        referee.EndTurn(pieces, form_->Ui());
        form_->Controller().SetUpPosition(pieces, referee);
        form_->RefreshView();
    }

    // Ticks of the animation timer until it stops; the count, or -1 when it does not.
    int RunGlide() {
        int ticks = 0;
        while (form_->Timer1->isActive()) {
            form_->Controller().GlideTick();
            if (++ticks > 200) {
                return -1;
            }
        }
        return ticks;
    }

    // The tests tick the glide themselves, so the real timer must not slip a tick in.
    void HoldTheTimerBack() {
        EXPECT_EQ(form_->Timer1->interval(), 50);
        form_->Timer1->setInterval(24 * 3600 * 1000);
    }

    // A white man on its way from (2, 1) to the far row at (3, 0), on plain sprites.
    TForm1& StartGlideToTheFarRow() {
        ReplacePicture("figurky.png", PlainSpriteSheet(PlainSpriteColors));
        WritePlainSettings(true);
        TForm1& form = ShowForm();
        HoldTheTimerBack();
        SetPosition(MakePosition({{White, false, 2, 1}, {Black, false, 6, 3}}));
        ClickCell(2, 1);
        ClickCell(3, 0);
        return form;
    }

    // The top-left pixel of a cell, where a piece's sprite begins.
    QRgb CellCornerColor(int X, int Y) const {
        const double cell = form_->BoardView().BoardSize / 8.0;
        return BoardPixel(static_cast<int>(X * cell), static_cast<int>(Y * cell));
    }
};

// Start-up

TEST_F(Form1Test, FirstStartWritesTheDefaultsAndShowsTheStartingPosition) {
    TForm1& form = ShowForm();
    EXPECT_EQ(messages_, Messages{});
    EXPECT_FALSE(form.Ui().TerminationRequested);
    EXPECT_EQ(SettingsLines(),
              (std::vector<std::string>{"1", "TRUE", "TRUE", "TRUE", "TRUE", "560 420", "10 10"}));
    EXPECT_EQ(form.size(), QSize(560, 420));
    EXPECT_EQ(form.pos(), QPoint(10, 10));
    EXPECT_EQ(form.BoardView().BoardSize, 400);
    EXPECT_EQ(form.Image1->size(), QSize(400, 400));
    EXPECT_EQ(form.windowTitle(), "Pelmo");
    EXPECT_EQ(Counters(), (std::vector<int>{8, 0, 0, 8}));
    EXPECT_TRUE(LabelShown(12)); // "Ide biely": White moves first
    EXPECT_FALSE(LabelShown(11));
    for (GlyphButton* button : {form.SpeedButton1, form.SpeedButton2, form.SpeedButton3}) {
        EXPECT_FALSE(button->isEnabled());
    }
    for (int item : {11, 12, 13, 21, 23}) {
        EXPECT_TRUE(form.MenuItems.at(item)->isChecked()) << item;
    }
    for (int item : {14, 15, 16, 24}) {
        EXPECT_FALSE(form.MenuItems.at(item)->isChecked()) << item;
    }
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_FALSE(form.BoardView().TilesDirty); // cut by the first textured repaint
}

TEST_F(Form1Test, StartWithSettingsRestoresThemAndTheWindow) {
    WriteSettings({"3", "FALSE", "FALSE", "FALSE", "FALSE", "700 560", "30 40"});
    TForm1& form = ShowForm();
    EXPECT_EQ(messages_, Messages{});
    EXPECT_EQ(form.size(), QSize(700, 560));
    EXPECT_EQ(form.pos(), QPoint(30, 40));
    EXPECT_EQ(form.BoardView().BoardSize, 540);
    EXPECT_EQ(CellColor(0, 0), qRgb(191, 0, 0)); // flat look of scheme 3
    EXPECT_EQ(CellColor(4, 3), qRgb(0, 0, 0));
    for (int item : {15, 24}) {
        EXPECT_TRUE(form.MenuItems.at(item)->isChecked()) << item;
    }
    for (int item : {11, 12, 13, 14, 16, 21, 23}) {
        EXPECT_FALSE(form.MenuItems.at(item)->isChecked()) << item;
    }
}

TEST_F(Form1Test, AWindowStoredOffEveryScreenComesBackToTheDefaultPlace) {
    struct Case {
        const char* stored;
        QPoint expected;
    };
    const Case cases[] = {
        {"-5000 -5000", {10, 10}},
        {"30000 200", {10, 10}},
        {"-300 -100", {-300, -100}}, // partly on the screen: left where it was put
        {"50 60", {50, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteSettings({"1", "TRUE", "TRUE", "TRUE", "TRUE", "560 420", c.stored});
        TForm1& form = CreateForm();
        EXPECT_EQ(form.pos(), c.expected);
        DestroyForm();
    }
}

TEST_F(Form1Test, MissingOrUnreadablePicturesAreReportedAndEndTheApplication) {
    const std::string bok = "Nepodarilo sa správne načítať obrázok obr/bok.jpg";
    const std::string sheet = "Nepodarilo sa načítať súbor \"figurky.png\"";
    const auto texture = [](const char* file) {
        return std::string("Nenašiel sa obrázok (textura šachovnice) \"obr/textury/") + file + "\"";
    };
    struct Case {
        const char* what;
        std::vector<const char*> removed;
        std::vector<const char*> spoiled;
        Messages messages;
    };
    const std::vector<Case> cases = {
        {"side panel missing", {"bok.jpg"}, {}, {bok}},
        {"side panel unreadable", {}, {"bok.jpg"}, {bok}},
        {"sprite sheet missing", {"figurky.png"}, {}, {sheet}},
        {"sprite sheet unreadable", {}, {"figurky.png"}, {sheet}},
        {"two textures missing",
         {"textury/seda.jpg", "textury/hneda.jpg"},
         {},
         {texture("hneda.jpg"), texture("seda.jpg")}},
        {"a texture of the scheme in use unreadable",
         {},
         {"textury/biela.jpg"},
         {texture("biela.jpg")}},
        {"everything in turn",
         {"bok.jpg", "textury/cierna2.jpg", "figurky.png"},
         {"textury/cervena.jpg"},
         {bok, texture("cervena.jpg"), texture("cierna2.jpg"), sheet}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkPictures();
        QFile::remove("nastavenia.kpr");
        messages_.clear();
        for (const char* file : c.removed) {
            RemovePicture(file);
        }
        for (const char* file : c.spoiled) {
            SpoilPicture(file);
        }
        TForm1& form = CreateForm();
        EXPECT_EQ(messages_, c.messages);
        EXPECT_TRUE(form.Ui().TerminationRequested);
        // Start-up still ran to its end, and closing still saves the settings.
        EXPECT_TRUE(form.Ui().Running);
        QFile::remove("nastavenia.kpr");
        DestroyForm();
        EXPECT_EQ(SettingsLines().size(), 7u);
    }
}

// The board under the mouse

TEST_F(Form1Test, ClicksPlayATurnThroughTheWindow) {
    WritePlainSettings();
    TForm1& form = ShowForm();
    ClickCell(1, 0); // Black's piece: White moves first
    EXPECT_FALSE(form.Controller().Game().Pieces.Selected);
    ClickCell(1, 6);
    EXPECT_TRUE(form.Controller().Game().Pieces.Selected);
    EXPECT_EQ(CellCornerColor(1, 6), SelectionWithMove.Square.rgb())
        << "the selection is painted at once";
    ClickCell(2, 5);
    EXPECT_EQ(form.Controller().Game().Pieces.ColorAt(2, 5), White);
    EXPECT_TRUE(form.SpeedButton2->isEnabled());
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_TRUE(LabelShown(11));
    EXPECT_FALSE(LabelShown(12));
    EXPECT_FALSE(form.Controller().Game().Pieces.Selected);
    EXPECT_EQ(messages_, Messages{});
}

TEST_F(Form1Test, PixelsOnTheEdgesOfA405Board) {
    WritePlainSettings();
    TForm1& form = ShowForm();
    form.resize(565, 425);
    ASSERT_EQ(form.BoardView().BoardSize, 405);
    struct Case {
        int px, cellX;
    };
    for (const Case c : {Case{100, 1}, Case{101, 1}, Case{102, 2}, Case{0, 0}, Case{404, 7}}) {
        ClickPixel(c.px, 320);
        EXPECT_EQ(form.BoardView().CellX, c.cellX) << c.px;
        EXPECT_EQ(form.BoardView().CellY, 6) << c.px;
    }
    // Column 1 of row 6 holds a white man, column 2 is a light square.
    ClickPixel(101, 320);
    EXPECT_TRUE(form.Controller().Game().Pieces.Selected);
    EXPECT_EQ(form.Controller().Game().Pieces.SelX, 1);
}

TEST_F(Form1Test, EnterAndSpaceFinishTheTurnOtherKeysDoNot) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool finishes;
    };
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, true},  {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Space, Qt::NoModifier, true},   {Qt::Key_A, Qt::NoModifier, false},
        {Qt::Key_Escape, Qt::NoModifier, false},
    };
    WritePlainSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        TForm1& form = ShowForm();
        QTest::keyClick(&form, c.key, c.modifiers); // before a move: nothing to finish
        EXPECT_EQ(form.Controller().Game().Referee.Turn, White);
        ClickCell(1, 6);
        ClickCell(0, 5);
        // Wherever the focus is in the window, the key reaches the game.
        QTest::keyClick(form.Image1, c.key, c.modifiers);
        EXPECT_EQ(form.Controller().Game().Referee.Turn, c.finishes ? Black : White);
        DestroyForm();
    }
}

TEST_F(Form1Test, TheButtonsDriveTheGame) {
    WritePlainSettings();
    TForm1& form = ShowForm();
    ClickCell(1, 6);
    ClickCell(2, 5);
    QTest::mouseClick(form.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(form.Controller().Game().Referee.Turn, Black);
    // A disabled button ignores the click.
    ASSERT_FALSE(form.SpeedButton1->isEnabled());
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(messages_, Messages{});
    // Only kings left: the draw button ends the game.
    SetPosition(MakePosition({{White, true, 2, 5}, {Black, true, 5, 0}}));
    ASSERT_TRUE(form.SpeedButton1->isEnabled());
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(messages_, Messages{"Remiza"});
    EXPECT_TRUE(form.Controller().Game().Referee.GameOver);
}

TEST_F(Form1Test, CountersFollowCapturesAndPromotions) {
    WritePlainSettings();
    TForm1& form = ShowForm();
    SetPosition(MakePosition({{White, false, 3, 4},
                              {White, false, 6, 1},
                              {Black, false, 2, 3},
                              {Black, true, 0, 1},
                              {Black, false, 7, 0}}));
    EXPECT_EQ(Counters(), (std::vector<int>{2, 1, 0, 2}));
    ClickCell(3, 4);
    ClickCell(1, 2); // jumps (2, 3)
    EXPECT_EQ(Counters(), (std::vector<int>{1, 1, 0, 2}));
    QTest::keyClick(&form, Qt::Key_Space);
    ClickCell(0, 1); // Black's king takes the man on (1, 2)
    ClickCell(2, 3);
    EXPECT_EQ(Counters(), (std::vector<int>{1, 1, 0, 1}));
    QTest::keyClick(&form, Qt::Key_Space);
    ClickCell(6, 1);
    ClickCell(5, 0); // White's man reaches the far row
    EXPECT_EQ(Counters(), (std::vector<int>{1, 1, 1, 0}));
}

// Side panel and layout

TEST_F(Form1Test, ThePanelKeepsItsPlaceAsTheWindowGrows) {
    TForm1& form = ShowForm();
    struct Case {
        QSize window;
        int buttonsTop;
    };
    for (const Case c : {Case{{560, 420}, 176}, Case{{960, 820}, 376}}) {
        SCOPED_TRACE(c.window.width());
        form.resize(c.window);
        const int right = form.centralWidget()->width();
        EXPECT_EQ(form.Image2->geometry(), QRect(right - 160, 0, 160, right - 160));
        EXPECT_EQ(form.SpeedButton2->geometry(), QRect(right - 156, c.buttonsTop, 48, 48));
        EXPECT_EQ(form.SpeedButton3->geometry(), QRect(right - 104, c.buttonsTop, 48, 48));
        EXPECT_EQ(form.SpeedButton1->geometry(), QRect(right - 54, c.buttonsTop, 48, 48));
        EXPECT_EQ(form.Labels.at(1)->pos(), QPoint(right - 149, 4));
        EXPECT_EQ(form.Labels.at(11)->pos(), QPoint(right - 146, 129));
        EXPECT_EQ(form.Labels.at(2)->pos(), QPoint(right - 151, c.buttonsTop + 52));
        EXPECT_EQ(form.Labels.at(12)->pos(), QPoint(right - 146, c.buttonsTop + 177));
        EXPECT_EQ(form.Labels.at(10)->pos(), QPoint(right - 31, c.buttonsTop + 76));
    }
    const std::map<int, const char*> texts = {
        {1, "ČIERNY:"},         {2, "BIELY:"},     {3, "Počet pešiakov:"}, {4, "Počet dám:"},
        {5, "Počet pešiakov:"}, {6, "Počet dám:"}, {11, "Ide čierny"},     {12, "Ide biely"},
    };
    for (const auto& [label, text] : texts) {
        EXPECT_EQ(form.Labels.at(label)->text(), QString::fromUtf8(text)) << label;
    }
    // Every letter of the panel has a glyph in the font that shows it.
    for (const auto& [label, text] : texts) {
        const QRawFont font = QRawFont::fromFont(form.Labels.at(label)->font());
        for (const QChar letter : QString::fromUtf8(text)) {
            EXPECT_TRUE(font.supportsCharacter(letter))
                << label << ": " << QString(letter).toStdString() << " in "
                << font.familyName().toStdString();
        }
    }
    // The hover hints, word for word, keys or no keys.
    EXPECT_EQ(form.SpeedButton1->toolTip(), "Remíza");
    EXPECT_EQ(form.SpeedButton2->toolTip(), "Dokončenie ťahu");
    EXPECT_EQ(form.SpeedButton3->toolTip(),
              "Zobrať súperovy figúrku, ktorou mohol vyhodiť vašu, ale nevyhodil");
}

TEST_F(Form1Test, ResizingKeepsTheBoardSquare) {
    struct Case {
        const char* what;
        QSize start, dragged, expected;
    };
    const Case cases[] = {
        {"widened by 100", {560, 420}, {660, 420}, {660, 520}},
        {"heightened to 500", {560, 420}, {560, 500}, {640, 500}},
        {"narrowed: undone", {660, 520}, {600, 520}, {660, 520}},
        {"made lower: the width follows", {660, 520}, {660, 470}, {610, 470}},
        {"made smaller at the corner", {660, 520}, {610, 470}, {610, 470}},
        {"beyond the limits", {560, 420}, {1200, 1000}, {960, 820}},
        {"widened at the largest size", {960, 820}, {1000, 820}, {960, 820}},
        {"below the limits", {660, 520}, {100, 100}, {560, 420}},
    };
    WritePlainSettings();
    TForm1& form = ShowForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.resize(c.start);
        ASSERT_EQ(form.size(), c.start);
        form.resize(c.dragged);
        EXPECT_EQ(form.size(), c.expected);
        const int board = c.expected.height() - kMenuBarHeight;
        EXPECT_EQ(form.Image1->size(), QSize(board, board));
        EXPECT_EQ(form.BoardView().BoardSize, board); // repainted at the new size
        EXPECT_EQ(CellColor(7, 7), qRgb(255, 255, 255));
    }
}

// Rendering through the window

TEST_F(Form1Test, FlatLookFollowsTheSchemeChosenInTheMenu) {
    WritePlainSettings();
    TForm1& form = ShowForm();
    for (const auto& [scheme, light] : LightOfScheme) {
        const int item = 12 + scheme; // MenuItem13 .. MenuItem16
        SCOPED_TRACE(item);
        form.MenuItems.at(item)->trigger();
        EXPECT_EQ(CellColor(0, 0), light); // the top-left square is light
        EXPECT_EQ(CellColor(3, 3), light);
        EXPECT_EQ(CellColor(0, 3), qRgb(0, 0, 0)); // an empty dark square
        for (int other : {13, 14, 15, 16}) {
            EXPECT_EQ(form.MenuItems.at(other)->isChecked(), other == item) << other;
        }
        const QImage first = form.Bitmap().copy();
        form.RefreshView();
        EXPECT_EQ(form.Bitmap(), first);
    }
}

TEST_F(Form1Test, ASchemeChosenWithoutTexturesIsCutWhenTheyAreSwitchedOn) {
    ReplacePicture("textury/cervena.jpg", PlainTextureStrip(250, 20));
    ReplacePicture("textury/cierna2.jpg", PlainTextureStrip(10, 250));
    WritePlainSettings();
    TForm1& form = ShowForm();
    form.MenuItems.at(15)->trigger();         // "Čierna + Červená" with textures off
    EXPECT_TRUE(form.BoardView().TilesDirty); // nothing loaded yet
    form.MenuItems.at(11)->trigger();         // textures on
    EXPECT_FALSE(form.BoardView().TilesDirty);
    EXPECT_NEAR(QColor(CellColor(0, 0)).red(), 250, 3);
    EXPECT_NEAR(QColor(CellColor(0, 3)).green(), 250, 3);
    const QImage first = form.Bitmap().copy();
    form.RefreshView();
    EXPECT_EQ(form.Bitmap(), first);
}

TEST_F(Form1Test, HuffMarksShowThroughTheWindow) {
    ReplacePicture("figurky.png", PlainSpriteSheet(PlainSpriteColors));
    WritePlainSettings();
    TForm1& form = ShowForm();
    // White could have taken (3, 4) from (2, 5) and did not: Black may huff that man.
    SetPosition(MakePosition(
        {{White, false, 2, 5}, {White, false, 6, 5}, {Black, false, 3, 4}, {Black, false, 1, 0}}));
    ClickCell(6, 5);
    ClickCell(7, 4);
    QTest::keyClick(&form, Qt::Key_Return);
    ASSERT_TRUE(form.SpeedButton3->isEnabled());
    QTest::mouseClick(form.SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(form.Controller().Game().Pieces.HuffMode, White);
    EXPECT_EQ(messages_, Messages{});            // the marks explain it
    const QPoint keyed(2 * 50 + 2, 5 * 50 + 47); // the keyed corner of the man on (2, 5)
    EXPECT_EQ(BoardPixel(keyed.x(), keyed.y()), HuffMark.Square.rgb());
    EXPECT_EQ(BoardPixel(2 * 50 + 25, 5 * 50 + 25), PlainSpriteColors[2].rgb());
    EXPECT_EQ(BoardPixel(7 * 50 + 2, 4 * 50 + 47), qRgb(0, 0, 0)); // the man that moved
    ClickCell(2, 5);                                               // taken
    EXPECT_EQ(form.Controller().Game().Pieces.HuffMode, 0);
    EXPECT_EQ(CellColor(2, 5), qRgb(0, 0, 0));
    EXPECT_EQ(Counters(), (std::vector<int>{2, 0, 0, 1}));
}

// The glide through the window's timer

TEST_F(Form1Test, AGlideTakesSixteenTicksASquare) {
    struct Case {
        const char* what;
        TFigurky pieces;
        Cell from, to;
        int ticks;
    };
    const std::vector<Case> cases = {
        {"a man's step",
         MakePosition({{White, false, 2, 5}, {Black, false, 7, 0}}),
         {2, 5},
         {3, 4},
         16},
        {"a capture",
         MakePosition({{White, false, 2, 5}, {Black, false, 3, 4}, {Black, false, 7, 0}}),
         {2, 5},
         {4, 3},
         32},
        {"a king across the board",
         MakePosition({{White, true, 0, 7}, {Black, false, 7, 0}}),
         {0, 7},
         {6, 1},
         96},
    };
    WritePlainSettings(true);
    TForm1& form = ShowForm();
    HoldTheTimerBack();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetPosition(c.pieces);
        ClickCell(c.from.X, c.from.Y);
        ClickCell(c.to.X, c.to.Y);
        EXPECT_TRUE(form.Timer1->isActive());
        EXPECT_EQ(RunGlide(), c.ticks);
        EXPECT_EQ(form.Controller().Game().Pieces.AnimColor, 0);
    }
}

TEST_F(Form1Test, AManIsCrownedOnlyAfterTheLastTickOfItsGlide) {
    TForm1& form = StartGlideToTheFarRow();
    for (int tick = 1; tick <= 15; ++tick) {
        SCOPED_TRACE(tick);
        form.Controller().GlideTick();
        const int n = tick - 1; // the offset this tick shows
        const int x = static_cast<int>(100 + n * 3.125);
        const int y = static_cast<int>(50 - n * 3.125);
        EXPECT_EQ(BoardPixel(x, y), PlainSpriteColors[2].rgb()); // still a man on its way
        EXPECT_FALSE(form.Controller().Game().Pieces.King[White][1]);
    }
    form.Controller().GlideTick();
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_TRUE(form.Controller().Game().Pieces.King[White][1]);
    EXPECT_EQ(CellCornerColor(3, 0), PlainSpriteColors[4].rgb());
}

TEST_F(Form1Test, AClickDuringAGlideEndsItAtOnce) {
    TForm1& form = StartGlideToTheFarRow();
    form.Controller().GlideTick();
    form.Controller().GlideTick();
    ClickCell(0, 4); // an empty square: the click does nothing else
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_TRUE(form.Controller().Game().Pieces.King[White][1]);
    EXPECT_EQ(CellCornerColor(3, 0), PlainSpriteColors[4].rgb());
    EXPECT_EQ(CellCornerColor(2, 1), qRgb(0, 0, 0));
}

// Menu

TEST_F(Form1Test, MenuCaptionsShortcutsAndIcons) {
    TForm1& form = CreateForm();
    const std::map<int, const char*> captions = {
        {1, "Hra"},
        {4, "Nová hra"},
        {5, "Otvoriť uloženú hru"},
        {6, "Uložiť rozohratú hru"},
        {7, "Ukončiť aplikáciu"},
        {2, "Nastavenia"},
        {8, "Nastavenie vzhľadu"},
        {10, "Farba šachovnice"},
        {13, "Čierna + Biela"},
        {14, "Čierna + Šedá"},
        {15, "Čierna + Červená"},
        {16, "Čierna + Hnedá"},
        {11, "Použiť textúry"},
        {12, "Animácie"},
        {9, "Nastavenie hry"},
        {21, "Označiť figúrky \"na zobranie\""},
        {22, "Ak nie je možný ťah..."},
        {23, "Remíza"},
        {24, "Výhra/Prehra"},
        {3, "O hre..."},
    };
    for (const auto& [item, caption] : captions) {
        EXPECT_EQ(form.MenuItems.at(item)->text(), QString::fromUtf8(caption)) << item;
    }
    EXPECT_EQ(form.MenuItems.at(4)->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(form.MenuItems.at(5)->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(form.MenuItems.at(6)->shortcut(), QKeySequence("Ctrl+S"));
    for (int item : {4, 5, 6, 7, 8, 9, 10, 22}) {
        EXPECT_FALSE(form.MenuItems.at(item)->icon().isNull()) << item;
    }
    // The submenus hold their items in the designed order; the computer opponent's items,
    // which have no designer number, may sit among them.
    const std::map<int, std::vector<int>> children = {
        {1,
         {4, 5, 6, kUndoItem, kRedoItem, kMoveListItem, kExportItem, kImportItem, kResumeItem, 7}},
        {2, {8, 9}},
        {8, {10, 11, 12, kMarkLastTurnItem}},
        {10, {13, 14, 15, 16}},
        {9, {21, 22}},
        {22, {23, 24}},
    };
    std::set<const QAction*> numbered;
    for (const auto& [number, action] : form.MenuItems) {
        numbered.insert(action);
    }
    for (const auto& [parent, items] : children) {
        QList<QAction*> actions = form.MenuItems.at(parent)->menu()->actions();
        actions.removeIf([&](const QAction* action) { return !numbered.contains(action); });
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size())) << parent;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(actions[i], form.MenuItems.at(items[i])) << parent << " #" << i;
        }
    }
}

TEST_F(Form1Test, MenuCaptionsFitTheBarWhateverTheDesktopFont) {
    // A desktop whose default font has tall lines (as some stand-in sans fonts do) must not
    // push the captions into the bar's overflow button.
    const QFont desktop = QApplication::font();
    for (int pixels : {13, 16, 20}) {
        SCOPED_TRACE(pixels);
        QFont tall = desktop;
        tall.setPixelSize(pixels);
        QApplication::setFont(tall);
        TForm1& form = ShowForm();
        QMenuBar* bar = form.menuBar();
        EXPECT_EQ(bar->height(), kMenuBarHeight);
        for (int item : {1, 2, 3}) {
            const QRect place = bar->actionGeometry(form.MenuItems.at(item));
            EXPECT_LE(place.bottom(), bar->height() - 1) << item;
            EXPECT_LE(place.right(), bar->width() - 1) << item;
        }
        DestroyForm();
    }
    QApplication::setFont(desktop);
}

TEST_F(Form1Test, ClickingAMenuItemNeverChangesItsMarkByItself) {
    struct Case {
        int item;
        bool checkedAfter;
    };
    // From the defaults: every setting on, scheme 1.
    const Case clicks[] = {
        {23, true},  // already the rule: stays checked
        {13, true},  // already the scheme: stays checked
        {12, false}, // animations off
        {12, true},  // and on again
        {24, true},  {24, true}, {23, true}, {21, false},
    };
    TForm1& form = ShowForm();
    for (const Case& c : clicks) {
        SCOPED_TRACE(c.item);
        form.MenuItems.at(c.item)->trigger();
        EXPECT_EQ(form.MenuItems.at(c.item)->isChecked(), c.checkedAfter);
    }
    EXPECT_TRUE(form.MenuItems.at(23)->isChecked());
    EXPECT_FALSE(form.MenuItems.at(24)->isChecked());
    EXPECT_TRUE(form.Controller().Settings().NoMoveIsDraw);
    EXPECT_FALSE(form.Controller().Settings().MarkCapturable);
}

TEST_F(Form1Test, ShortcutsSaveStartAndOpenGames) {
    WritePlainSettings();
    TForm1& form = ShowForm();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ClickCell(1, 6);
    ClickCell(2, 5);
    QTest::keyClick(&form, Qt::Key_Return);
    saveAnswer_ = "partia.ksv";
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists("partia.ksv"));
    QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(form.Controller().Game().Pieces.ColorAt(2, 5), 0);
    EXPECT_EQ(form.Controller().Game().Referee.Turn, White);
    EXPECT_TRUE(LabelShown(12));
    openAnswer_ = "partia.ksv";
    QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(messages_, Messages{});
    EXPECT_EQ(form.Controller().Game().Pieces.ColorAt(2, 5), White);
    EXPECT_EQ(form.Controller().Game().Referee.Turn, Black);
    EXPECT_TRUE(LabelShown(11));
    EXPECT_FALSE(QFile::exists("zaloha_save.zal"));
    // The opened game is on the board, pieces and all.
    EXPECT_NE(CellColor(2, 5), qRgb(0, 0, 0));
    EXPECT_EQ(CellColor(1, 6), qRgb(0, 0, 0));
}

TEST_F(Form1Test, ANewGameLoadsTheSpriteSheetAfresh) {
    ReplacePicture("figurky.png", PlainSpriteSheet(PlainSpriteColors));
    WritePlainSettings();
    TForm1& form = ShowForm();
    std::array<QColor, 5> recoloured = PlainSpriteColors;
    recoloured[2] = QColor(250, 120, 0);
    ReplacePicture("figurky.png", PlainSpriteSheet(recoloured));
    form.RefreshView();
    EXPECT_EQ(CellColor(1, 6), PlainSpriteColors[2].rgb()); // the set in play keeps its pictures
    form.MenuItems.at(4)->trigger();
    EXPECT_EQ(CellColor(1, 6), recoloured[2].rgb());
    // An open that the player cancels keeps the piece set, and its pictures.
    ReplacePicture("figurky.png", PlainSpriteSheet(PlainSpriteColors));
    openAnswer_.reset();
    form.MenuItems.at(5)->trigger();
    EXPECT_EQ(CellColor(1, 6), recoloured[2].rgb());
}

// The about box names the game, its version and its licence, then opens the manual of the
// window's language; started from the build tree, the game has no installed manual, so the
// repository's is named and opened.
TEST_F(Form1Test, AboutShowsThreeLinesThenOpensTheManualOfTheWindowsLanguage) {
    const struct {
        Language Speaks;
        const char* Page;
        const char* Licence;
        const char* Ok;
    } cases[] = {
        {Language::Slovak, "/docs/manual/index.html", "licenciou MIT", "\"OK\""},
        {Language::English, "/docs/manual/en/index.html", "MIT License", "\"OK\""},
    };
    TForm1& form = CreateForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Page);
        const LanguageTexts texts(c.Speaks);
        messages_.clear();
        opened_.clear();
        form.Ui().Hooks.OpenUrl = [this](const QUrl& address) {
            opened_.push_back(address.toString().toStdString());
            EXPECT_EQ(messages_.size(), 1u) << "the manual opens after the message is closed";
            return true;
        };
        form.MenuItems.at(3)->trigger();
        ASSERT_EQ(messages_.size(), 1u);
        const QStringList lines = MessageText(messages_[0]).split('\n');
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines[0].contains("Pelmo " + QString::fromUtf8(PELMO_VERSION)))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.Licence))) << lines[0].toStdString();
        const QString manual = QDir::cleanPath(QStringLiteral(PELMO_SOURCE_DIR) + c.Page);
        ASSERT_TRUE(QFileInfo(manual).isFile());
        EXPECT_TRUE(lines[1].contains('"' + manual + '"')) << lines[1].toStdString();
        EXPECT_FALSE(lines[1].contains("http")) << lines[1].toStdString();
        EXPECT_TRUE(lines[2].contains(c.Ok)) << lines[2].toStdString();
        EXPECT_EQ(opened_,
                  std::vector<std::string>{QUrl::fromLocalFile(manual).toString().toStdString()});
    }
}

TEST_F(Form1Test, AboutSaysWhereTheManualIsWhenNoBrowserOpensIt) {
    TForm1& form = CreateForm();
    form.Ui().Hooks.OpenUrl = [](const QUrl&) { return false; };
    form.MenuItems.at(3)->trigger();
    ASSERT_EQ(messages_.size(), 2u);
    const QString manual = QDir::cleanPath(PELMO_SOURCE_DIR "/docs/manual/index.html");
    EXPECT_TRUE(MessageText(messages_[1]).contains('"' + manual + '"')) << messages_[1];
}

// Lays the label's text out as the label does, and tells whether `word` stands whole on one
// of its lines.
bool StandsOnOneLine(const QLabel& label, const QString& word) {
    QTextDocument document;
    document.setDefaultFont(label.font());
    QTextOption wrapped;
    wrapped.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrapped);
    document.setPlainText(label.text());
    document.setTextWidth(label.contentsRect().width());
    (void)document.size(); // lays the text out
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            QString text = block.text().mid(line.textStart(), line.textLength());
            if (text.remove(QChar(0x2060)).contains(word)) {
                return true;
            }
        }
    }
    return false;
}

// A path in a message is shown whole on one line, however the words before it fill the line
// and however long it is (as far as the screen allows).
TEST_F(Form1Test, AMessageBoxBreaksNoPathOverTwoLines) {
    TForm1& form = ShowForm();
    form.Ui().Hooks.ShowMessage = nullptr;
    const QString paths[] = {
        QStringLiteral("/usr/share/pelmo/manual/en/index.html"),
        QStringLiteral("/home/somebody/.local/share/pelmo/a-rather-long-folder-name/index.html"),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(StandsOnOneLine(*label, path)) << label->width();
            shown = true;
            box->accept();
        });
        form.Ui().ShowMessage("Hru Pelmo vytvorili autori projektu Pelmo.\r\n"
                              "Viac informácií nájdete v príručke \"" +
                              path.toStdString() + "\".");
        EXPECT_TRUE(shown);
    }
}

TEST_F(Form1Test, AFailureInAHandlerBecomesAMessage) {
    TForm1& form = ShowForm();
    form.Ui().Hooks.RunOpenDialog = []() -> std::optional<std::string> {
        throw std::runtime_error("disk gone");
    };
    form.MenuItems.at(5)->trigger();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("disk gone"), std::string::npos);
    EXPECT_TRUE(form.isVisible());
}

// Shutdown

TEST_F(Form1Test, EveryWayOfClosingSavesTheSettings) {
    const char* ways[] = {"Ukončiť aplikáciu", "close box"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        WriteSettings({"1", "TRUE", "TRUE", "TRUE", "TRUE", "560 420", "10 10"});
        TForm1& form = ShowForm();
        form.MenuItems.at(11)->trigger(); // textures off: not written at the click
        EXPECT_EQ(SettingsLines()[1], "TRUE");
        form.resize(660, 420);
        form.move(20, 30);
        if (way == ways[0]) {
            form.MenuItems.at(7)->trigger();
        } else {
            form.close();
        }
        EXPECT_FALSE(form.isVisible());
        DestroyForm();
        EXPECT_EQ(SettingsLines(), (std::vector<std::string>{"1", "FALSE", "TRUE", "TRUE", "TRUE",
                                                             "660 520", "20 30"}));
    }
}

// The four colour schemes and the two outcomes of a side without a move are each one choice:
// exclusive groups, showing the marks the settings set, and a click never clears the choice.
TEST_F(Form1Test, SchemeAndNoMoveItemsAreExclusiveChoices) {
    WriteSettings({"3", "TRUE", "TRUE", "TRUE", "FALSE", "560 420", "10 10"});
    TForm1& form = ShowForm();
    const std::vector<std::vector<int>> groups = {{13, 14, 15, 16}, {23, 24}};
    for (const auto& items : groups) {
        const QActionGroup* group = form.MenuItems.at(items.front())->actionGroup();
        ASSERT_NE(group, nullptr) << items.front();
        EXPECT_EQ(group->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
        for (int item : items) {
            EXPECT_EQ(form.MenuItems.at(item)->actionGroup(), group) << item;
        }
    }
    const auto checked = [&form](std::initializer_list<int> items) {
        std::vector<int> result;
        for (int item : items) {
            if (form.MenuItems.at(item)->isChecked()) {
                result.push_back(item);
            }
        }
        return result;
    };
    EXPECT_EQ(checked({13, 14, 15, 16}), std::vector<int>{15});
    EXPECT_EQ(checked({23, 24}), std::vector<int>{24});
    form.MenuItems.at(15)->trigger(); // the current scheme again: still chosen
    EXPECT_EQ(checked({13, 14, 15, 16}), std::vector<int>{15});
    form.MenuItems.at(14)->trigger();
    EXPECT_EQ(checked({13, 14, 15, 16}), std::vector<int>{14});
    form.MenuItems.at(23)->trigger();
    form.MenuItems.at(23)->trigger();
    EXPECT_EQ(checked({23, 24}), std::vector<int>{23});
    EXPECT_TRUE(form.Controller().Settings().NoMoveIsDraw);
}

// Keyboard and accessibility

TEST_F(Form1Test, AWholeTurnWithoutTheMouse) {
    WritePlainSettings();
    TForm1& form = ShowForm();
    const QImage untouched = form.Bitmap().copy();
    QTest::keyClick(&form, Qt::Key_V); // no cursor yet: the key does nothing
    EXPECT_FALSE(form.Controller().BoardCursor().has_value());
    EXPECT_FALSE(form.Controller().Game().Pieces.Selected);
    EXPECT_EQ(form.Bitmap(), untouched) << "no cursor is drawn before the first arrow key";

    QTest::keyClick(&form, Qt::Key_Up); // shows the cursor where it starts
    ASSERT_TRUE(form.Controller().BoardCursor().has_value());
    EXPECT_EQ(*form.Controller().BoardCursor(), kBoardCursorStart);
    EXPECT_EQ(CellCornerColor(0, 7), kBoardCursorColor.rgb());

    const auto press = [&form](std::initializer_list<Qt::Key> keys) {
        for (Qt::Key key : keys) {
            QTest::keyClick(&form, key);
        }
    };
    press({Qt::Key_Right, Qt::Key_Up, Qt::Key_V}); // (1, 6): White's man
    EXPECT_TRUE(form.Controller().Game().Pieces.Selected);
    EXPECT_EQ(form.Controller().Game().Pieces.SelX, 1);
    EXPECT_EQ(form.Controller().Game().Pieces.SelY, 6);
    press({Qt::Key_Left, Qt::Key_Up, Qt::Key_V}); // to (0, 5)
    EXPECT_EQ(form.Controller().Game().Pieces.ColorAt(0, 5), White);
    press({Qt::Key_Return});
    EXPECT_EQ(form.Controller().Game().Referee.Turn, Black);
    EXPECT_EQ(messages_, Messages{});
}

TEST_F(Form1Test, TheBoardCursorStopsAtTheEdges) {
    WritePlainSettings();
    TForm1& form = ShowForm();
    struct Case {
        Qt::Key key;
        int times;
        Cell expected;
    };
    const Case cases[] = {
        {Qt::Key_Down, 1, kBoardCursorStart}, // the first key only shows it: (0, 7)
        {Qt::Key_Down, 3, {0, 7}},
        {Qt::Key_Left, 3, {0, 7}},
        {Qt::Key_Up, 9, {0, 0}},
        {Qt::Key_Right, 12, {7, 0}},
        {Qt::Key_Down, 2, {7, 2}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.times; ++i) {
            QTest::keyClick(&form, c.key);
        }
        ASSERT_TRUE(form.Controller().BoardCursor().has_value());
        EXPECT_EQ(*form.Controller().BoardCursor(), c.expected) << c.key << " x" << c.times;
    }
    // With Ctrl or Alt an arrow belongs to someone else.
    QTest::keyClick(&form, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(*form.Controller().BoardCursor(), (Cell{7, 2}));
}

TEST_F(Form1Test, ButtonsAreNamedByTheirHintsAndHaveKeys) {
    TForm1& form = ShowForm();
    struct Case {
        Button role;
        const char* hint;
        QKeySequence key;
    };
    const Case cases[] = {
        {Button::Draw, "Remíza", QKeySequence(Qt::Key_R)},
        {Button::FinishMove, "Dokončenie ťahu", QKeySequence()},
        {Button::Huff, "Zobrať súperovy figúrku, ktorou mohol vyhodiť vašu, ale nevyhodil",
         QKeySequence(Qt::Key_F)},
    };
    for (const Case& c : cases) {
        const GlyphButton* button = form.SpeedButton(c.role);
        SCOPED_TRACE(c.hint);
        EXPECT_EQ(button->accessibleName(), QString::fromUtf8(c.hint));
        EXPECT_TRUE(button->accessibleDescription().startsWith(QString::fromUtf8(c.hint)));
        EXPECT_EQ(button->shortcut(), c.key);
        if (!c.key.isEmpty()) {
            EXPECT_TRUE(button->accessibleDescription().endsWith(c.key.toString() + ")"));
        }
    }
}

TEST_F(Form1Test, AltAndACaptionsLetterOpensItsMenu) {
    WritePlainSettings();
    TForm1& form = ShowForm();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (const auto& [key, item] : {std::pair{Qt::Key_H, 1}, std::pair{Qt::Key_N, 2}}) {
        QTest::keyClick(&form, key, Qt::AltModifier);
        EXPECT_EQ(form.menuBar()->activeAction(), form.MenuItems.at(item)) << item;
        form.menuBar()->setActiveAction(nullptr);
        for (QMenu* open : form.findChildren<QMenu*>()) {
            open->close();
        }
    }
    EXPECT_EQ(form.MenuItems.at(1)->text(), "Hra"); // the captions are unchanged
    EXPECT_EQ(form.MenuItems.at(2)->text(), "Nastavenia");
    EXPECT_EQ(form.MenuItems.at(3)->text(), "O hre...");
    QTest::keyClick(&form, Qt::Key_O, Qt::AltModifier); // "O hre..." is a command: the about box
    ASSERT_EQ(messages_.size(), 1u);
}

} // namespace
} // namespace pelmo::testing

namespace pelmo::testing {
namespace {

class PaintCounter : public QWidget {
  public:
    int Paints = 0;

  protected:
    void paintEvent(QPaintEvent*) override { Paints += 1; }
};

TEST(AfterFirstPaintTest, RunsOnceAfterTheFirstPaint) {
    PaintCounter window;
    window.resize(200, 100);
    int runs = 0;
    int paintsBefore = 0;
    const AfterFirstPaint task([&] {
        runs += 1;
        paintsBefore = window.Paints;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0); // nothing has been painted yet
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
    EXPECT_GE(paintsBefore, 1);
    // Later paints leave it alone.
    window.repaint();
    window.hide();
    window.show();
    QTest::qWait(50);
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace pelmo::testing
