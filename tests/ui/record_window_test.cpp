// Take-back, the move list, records and resume in the real window: the menu items, the
// browsing of past positions, the last-turn mark's pixels, and the game kept at the close.

#include "core/notation.h"
#include "persistence/saved_game.h"
#include "ui/records/move_list_window.h"
#include "window_fixture.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QSettings>

namespace pelmo::testing {
namespace {

class RecordWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
    }

    TForm1& Start(bool shown = false) {
        TForm1& form = shown ? ShowForm() : CreateForm();
        form.Records().ResumeFolder = QDir::current().filePath("data");
        form.Records().RunRecordDialog = [this](bool save) {
            return save ? exportAnswer_ : importAnswer_;
        };
        return form;
    }

    void Trigger(int item) { form_->MenuItems.at(item)->trigger(); }
    bool Enabled(int item) const { return form_->MenuItems.at(item)->isEnabled(); }
    std::string Saved() const { return FormatSavedGame(form_->Controller().Game()); }

    // White 26-22, Black 6-10, White 22-18: three turns through the board.
    void PlayThreeTurns() {
        for (const auto& [from, to] : std::vector<std::pair<Cell, Cell>>{
                 {{3, 6}, {2, 5}}, {{2, 1}, {3, 2}}, {{2, 5}, {3, 4}}}) {
            ClickCell(from.X, from.Y);
            ClickCell(to.X, to.Y);
            QTest::keyClick(form_.get(), Qt::Key_Return);
        }
    }

    std::optional<std::string> exportAnswer_;
    std::optional<std::string> importAnswer_;
};

TEST_F(RecordWindowTest, UndoAndRedoFollowTheGameAndBringBackAReplacedOne) {
    TForm1& form = Start();
    const std::string start = Saved();
    EXPECT_FALSE(Enabled(kUndoItem));
    EXPECT_FALSE(Enabled(kRedoItem));
    EXPECT_EQ(form.MenuItems.at(kUndoItem)->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(form.MenuItems.at(kRedoItem)->shortcut(), QKeySequence("Ctrl+Shift+Z"));

    PlayThreeTurns();
    const std::string played = Saved();
    EXPECT_TRUE(Enabled(kUndoItem));
    Trigger(4); // Ctrl+N
    EXPECT_EQ(Saved(), start);
    Trigger(kUndoItem); // Ctrl+Z brings the game back
    EXPECT_EQ(Saved(), played);
    EXPECT_FALSE(form.Labels.at(kBlackToMoveLabel)->isHidden());
    EXPECT_TRUE(Enabled(kRedoItem));

    // Back through the finish of the last turn: its finish button is live again.
    Trigger(kUndoItem);
    EXPECT_TRUE(form.SpeedButton2->isEnabled());
    EXPECT_TRUE(form.Controller().Game().Referee.ChainActive);
    Trigger(kRedoItem);
    Trigger(kRedoItem);
    EXPECT_EQ(Saved(), start);
    EXPECT_FALSE(Enabled(kRedoItem));
}

TEST_F(RecordWindowTest, TheMoveListShowsTheGameAndBrowsesWithoutChangingIt) {
    TForm1& form = Start();
    PlayThreeTurns();
    Trigger(kMoveListItem);
    ASSERT_NE(form.Records().MoveList(), nullptr);
    EXPECT_TRUE(form.Records().MoveList()->isVisible());
    EXPECT_EQ(form.Records().MoveList()->RowCount(), 2);
    EXPECT_EQ(form.Records().MoveList()->CellText(0, 0), "26-22");
    EXPECT_EQ(form.Records().MoveList()->CellText(0, 1), "6-10");
    EXPECT_EQ(form.Records().MoveList()->CellText(1, 0), "22-18");

    const std::string game = Saved();
    const QImage present = form.Bitmap().copy();
    // The panel names the side to move in the position shown: White after Black's 6-10,
    // Black in the game itself.
    const auto whiteToMoveShown = [&] {
        return !form.Labels.at(kWhiteToMoveLabel)->isHidden() &&
               form.Labels.at(kBlackToMoveLabel)->isHidden();
    };
    ASSERT_FALSE(whiteToMoveShown());
    form.Records().MoveList()->TurnChosen(1);
    EXPECT_TRUE(whiteToMoveShown());
    form.Records().MoveList()->TurnChosen(0);
    EXPECT_FALSE(whiteToMoveShown());
    ASSERT_TRUE(form.Controller().Browsed().has_value());
    EXPECT_EQ(form.Controller().Browsed()->Pieces.Pos[White][4], (Cell{2, 5})); // after 26-22 only
    EXPECT_EQ(form.Controller().Browsed()->Pieces.Pos[Black][3], (Cell{2, 1}));
    EXPECT_NE(form.Bitmap(), present);
    // Read-only: clicks and keys do nothing to the game.
    ClickCell(1, 6);
    ClickCell(0, 5);
    QTest::keyClick(form_.get(), Qt::Key_Return);
    EXPECT_EQ(Saved(), game);
    // Esc returns to the present.
    form.Records().MoveList()->TurnChosen(1);
    QTest::keyClick(form.Records().MoveList(), Qt::Key_Escape);
    EXPECT_FALSE(form.Controller().Browsed().has_value());
    EXPECT_FALSE(whiteToMoveShown());
    EXPECT_EQ(form.Bitmap(), present);
    EXPECT_EQ(Saved(), game);
}

TEST_F(RecordWindowTest, ExportImportRoundTripAndARefusedImportChangesNothing) {
    TForm1& form = Start();
    PlayThreeTurns();
    const std::string played = Saved();
    exportAnswer_ = QDir::current().filePath("game.pdn").toStdString();
    Trigger(kExportItem);
    Trigger(4);
    importAnswer_ = exportAnswer_;
    Trigger(kImportItem);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(Saved(), played);
    EXPECT_EQ(SplitTurns(form.Controller().Keeper().Journal.Record).size(), 3u);

    // A record with an illegal turn: a message naming it, and the game as it was.
    {
        std::ofstream bad("bad.pdn", std::ios::binary);
        bad << "[GameType \"Pelmo\"]\r\n1. 26-22 6-10 2. 22-15 *\r\n";
    }
    importAnswer_ = "bad.pdn";
    const std::size_t undoSteps = form.Controller().Keeper().Journal.History.UndoCount();
    Trigger(kImportItem);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("Ťah 2. bieleho „22-15“"), std::string::npos) << messages_[0];
    EXPECT_EQ(Saved(), played);
    EXPECT_EQ(form.Controller().Keeper().Journal.History.UndoCount(), undoSteps);

    // An export that cannot be written: a message.
    exportAnswer_ = "no such folder/game.pdn";
    Trigger(kExportItem);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1], "Nepodarilo sa uložiť záznam hry");
}

TEST_F(RecordWindowTest, TheLastTurnMarkIsOffByDefaultAndOutlinesTheTurnAtEverySize) {
    TForm1& form = Start(true);
    EXPECT_FALSE(form.MenuItems.at(kMarkLastTurnItem)->isChecked());
    ClickCell(3, 6);
    ClickCell(2, 5);
    QTest::keyClick(form_.get(), Qt::Key_Return);
    const auto hasColour = [&](QColor colour) {
        for (int y = 0; y < form.BoardView().BoardSize; ++y) {
            for (int x = 0; x < form.BoardView().BoardSize; ++x) {
                if (BoardPixel(x, y) == colour.rgb()) {
                    return true;
                }
            }
        }
        return false;
    };
    const auto board = [&] {
        return form.Bitmap().copy(0, 0, form.BoardView().BoardSize, form.BoardView().BoardSize);
    };
    const QImage unmarked = board();
    EXPECT_FALSE(hasColour(QColor(255, 200, 0)));

    Trigger(kMarkLastTurnItem);
    EXPECT_TRUE(form.MenuItems.at(kMarkLastTurnItem)->isChecked());
    EXPECT_TRUE(QSettings("pelmo-game", "Pelmo").value("vzhlad/oznacitPoslednyTah").toBool());
    for (int size : {400, 800}) {
        SCOPED_TRACE(size);
        form.resize(size + 160, size + kMenuBarHeight);
        form.RefreshView();
        const double cell = form.BoardView().BoardSize / 8.0;
        // The corners of both squares of the move (a round piece leaves them free), and the
        // middle of every edge of the square it left.
        for (const Cell at : {Cell{3, 6}, Cell{2, 5}}) {
            const int left = static_cast<int>(at.X * cell);
            const int top = static_cast<int>(at.Y * cell);
            EXPECT_EQ(BoardPixel(left, top), QColor(255, 200, 0).rgb());
        }
        const int left = static_cast<int>(3 * cell), top = static_cast<int>(6 * cell);
        const int right = static_cast<int>(4 * cell) - 1, bottom = static_cast<int>(7 * cell) - 1;
        const int middle = static_cast<int>(cell / 2);
        for (const QPoint edge : {QPoint(left, top + middle), QPoint(right, top + middle),
                                  QPoint(left + middle, top), QPoint(left + middle, bottom)}) {
            EXPECT_EQ(BoardPixel(edge.x(), edge.y()), QColor(255, 200, 0).rgb());
        }
    }
    Trigger(kMarkLastTurnItem);
    form.resize(400 + 160, 400 + kMenuBarHeight);
    form.RefreshView();
    EXPECT_EQ(board(), unmarked);
}

TEST_F(RecordWindowTest, AGameInProgressIsKeptAtTheCloseAndResumed) {
    Start();
    PlayThreeTurns();
    ClickCell(4, 1); // Black selects a piece of the next turn: not part of the record
    const std::string played = Saved();
    DestroyForm();
    ASSERT_TRUE(QFile::exists("data/posledna_hra.dvojica"));

    TForm1& form = Start();
    EXPECT_EQ(Saved(), FormatSavedGame(TFigurky(), TRozhodca(), false)); // a new start
    Trigger(kResumeItem);
    EXPECT_EQ(Saved(), played);
    EXPECT_EQ(SplitTurns(form.Controller().Keeper().Journal.Record).size(), 3u);
    EXPECT_TRUE(messages_.empty());
    Trigger(kUndoItem); // the new start it replaced
    EXPECT_EQ(Saved(), FormatSavedGame(TFigurky(), TRozhodca(), false));

    // A damaged file: a message, nothing replaced.
    DestroyForm();
    {
        std::ofstream damaged("data/posledna_hra.dvojica", std::ios::binary | std::ios::trunc);
        damaged << "nonsense\r\n";
    }
    Start();
    const std::string fresh = Saved();
    Trigger(kResumeItem);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(Saved(), fresh);
}

} // namespace
} // namespace pelmo::testing
