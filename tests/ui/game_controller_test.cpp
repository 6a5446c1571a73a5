// The one way into the game, through the real window: a turn played with the keyboard is
// recorded as one played with the mouse, a person's input counts only while the game on the
// board is theirs to play, a cancelled or failed open keeps the game whole, redo against the
// computer brings back its reply as it was, and a past position shows its own buttons.

#include "core/notation.h"
#include "persistence/saved_game.h"
#include "support/positions.h"
#include "ui/computer/computer_player.h"
#include "ui/records/move_list_window.h"
#include "window_fixture.h"

#include <QAction>
#include <QTableWidget>
#include <fstream>
#include <functional>
#include <utility>

namespace pelmo::testing {
namespace {

class GameControllerTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
        computerPauseMs_ = 1; // the computer's turns at a test's pace
    }

    TForm1& Start() {
        TForm1& form = ShowForm();
        form.Records().ResumeFolder = QDir::current().filePath("data");
        return form;
    }

    void Trigger(int item) { form_->MenuItems.at(item)->trigger(); }
    std::string Saved() const { return FormatSavedGame(form_->Controller().Game()); }
    std::vector<std::string> Turns() const {
        std::vector<std::string> turns;
        for (const RecordedTurn& turn : SplitTurns(form_->Controller().Record())) {
            turns.push_back(FormatTurn(turn));
        }
        return turns;
    }
    std::size_t UndoCount() const {
        return form_->Controller().Keeper().Journal.History.UndoCount();
    }
    void Key(int key) { QTest::keyClick(form_.get(), static_cast<Qt::Key>(key)); }

    // Moves the keyboard's cursor onto a cell with the arrow keys, showing it first.
    void CursorTo(Cell cell) {
        if (!form_->Controller().BoardCursor()) {
            Key(Qt::Key_Up); // only shows it
        }
        const Cell at = *form_->Controller().BoardCursor();
        for (int dx = cell.X - at.X; dx != 0; dx += dx > 0 ? -1 : 1) {
            Key(dx > 0 ? Qt::Key_Right : Qt::Key_Left);
        }
        for (int dy = cell.Y - at.Y; dy != 0; dy += dy > 0 ? -1 : 1) {
            Key(dy > 0 ? Qt::Key_Down : Qt::Key_Up);
        }
        ASSERT_EQ(*form_->Controller().BoardCursor(), cell);
    }

    // White 26-22, Black 6-10, White 22-18, then Black 10-15 with its turn left open.
    static inline const std::vector<std::pair<Cell, Cell>> kMoves = {
        {{3, 6}, {2, 5}}, {{2, 1}, {3, 2}}, {{2, 5}, {3, 4}}, {{3, 2}, {2, 3}}};

    void PlayByMouse(std::size_t turns) {
        for (std::size_t k = 0; k < turns; ++k) {
            ClickCell(kMoves[k].first.X, kMoves[k].first.Y);
            ClickCell(kMoves[k].second.X, kMoves[k].second.Y);
            QTest::keyClick(form_.get(), Qt::Key_Return);
        }
    }

    void PlayByKeyboard(std::size_t turns) {
        for (std::size_t k = 0; k < turns; ++k) {
            CursorTo(kMoves[k].first);
            Key(kBoardCursorClickKey);
            CursorTo(kMoves[k].second);
            Key(kBoardCursorClickKey);
            Key(Qt::Key_Return);
        }
    }

    // Puts a position on the board with `turn` to move, as the start of that turn finds it.
    void SetPosition(const TFigurky& pieces, int turn) {
        TRozhodca referee;
        referee.Turn = turn;
        for (int i = 1; i <= 8; ++i) {
            referee.MaxCaptures[turn][i] = pieces.LongestCapture(turn, i);
        }
        form_->Controller().SetUpPosition(pieces, referee);
        form_->RefreshView();
    }
};

// The same turns, by mouse and by keyboard, give the same game, record and take-back.
TEST_F(GameControllerTest, KeyboardTurnsAreRecordedAndTakenBackLikeMouseTurns) {
    struct Play {
        std::string saved;
        std::vector<std::string> turns;
        std::vector<std::string> undone; // the game after each Ctrl+Z
        std::string redone;
    };
    const auto play = [this](bool keyboard) {
        Start();
        keyboard ? PlayByKeyboard(3) : PlayByMouse(3);
        Play result{Saved(), Turns(), {}, {}};
        while (form_->MenuItems.at(kUndoItem)->isEnabled()) {
            QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier);
            result.undone.push_back(Saved());
        }
        while (form_->MenuItems.at(kRedoItem)->isEnabled()) {
            QTest::keyClick(form_.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        result.redone = Saved();
        DestroyForm();
        return result;
    };
    const Play mouse = play(false);
    const Play keyboard = play(true);
    EXPECT_EQ(mouse.turns, (std::vector<std::string>{"26-22", "6-10", "22-18"}));
    EXPECT_EQ(keyboard.turns, mouse.turns);
    EXPECT_EQ(keyboard.saved, mouse.saved);
    EXPECT_EQ(keyboard.undone, mouse.undone);
    EXPECT_EQ(keyboard.redone, mouse.saved);
    EXPECT_EQ(mouse.redone, mouse.saved);
}

// V is a click on the cursor's square: it counts exactly when a click would.
TEST_F(GameControllerTest, VDoesNothingWhileAPastPositionIsShownOrOnTheComputersMove) {
    for (const bool computer : {false, true}) {
        SCOPED_TRACE(computer ? "the computer's move" : "a past position");
        TForm1& form = Start();
        Cell piece{3, 2}; // Black's man after 6-10, Black to move after three turns
        if (computer) {
            form.Computer().SetLevel(5);
            form.Computer().SetSide(White);
            ASSERT_TRUE(form.Computer().IsComputersMove());
            piece = {1, 6};
        } else {
            PlayByMouse(3);
            Trigger(kMoveListItem);
            form.Records().MoveList()->TurnChosen(0);
            ASSERT_TRUE(form.Controller().Browsed().has_value());
        }
        const std::string before = Saved();
        const std::size_t undoBefore = UndoCount();
        CursorTo(piece);
        Key(kBoardCursorClickKey);
        EXPECT_FALSE(form.Controller().Game().Pieces.Selected);
        EXPECT_EQ(Saved(), before);
        EXPECT_EQ(UndoCount(), undoBefore);
        DestroyForm();
    }
}

TEST_F(GameControllerTest, AClickOnTheBoardHidesTheCursorAndAnArrowShowsItAgain) {
    TForm1& form = Start();
    CursorTo({3, 6});
    ClickCell(3, 6); // selects White's man, as the mouse always did
    EXPECT_FALSE(form.Controller().BoardCursor().has_value());
    EXPECT_TRUE(form.Controller().Game().Pieces.Selected);
    EXPECT_NE(CellColor(3, 6), kBoardCursorColor.rgb());
    Key(Qt::Key_Left);
    ASSERT_TRUE(form.Controller().BoardCursor().has_value());
    EXPECT_EQ(*form.Controller().BoardCursor(), (Cell{3, 6})); // where it was
    Key(kBoardCursorClickKey); // V works again where the cursor shows
    Key(Qt::Key_Left);
    Key(Qt::Key_Up);
    Key(kBoardCursorClickKey);
    EXPECT_EQ(form.Controller().Game().Pieces.ColorAt(2, 5), White);
}

// A cancelled open, a file that cannot be read, and a game that had ended: the game on the
// board stays whole, with its record, its take-back and its end.
TEST_F(GameControllerTest, ACancelledOrFailedOpenKeepsTheRecordAndTheEnd) {
    { std::ofstream("bad.ksv", std::ios::binary) << "this is no saved game\r\n"; }
    TForm1& form = Start();
    PlayByMouse(3);
    const std::string played = Saved();
    const std::vector<std::string> turns = Turns();
    const std::size_t undoSteps = UndoCount();
    for (const std::optional<std::string>& answer :
         {std::optional<std::string>(), std::optional<std::string>("bad.ksv")}) {
        SCOPED_TRACE(answer.value_or("cancelled"));
        openAnswer_ = answer;
        Trigger(5);
        EXPECT_EQ(Saved(), played);
        EXPECT_EQ(Turns(), turns);
        EXPECT_EQ(UndoCount(), undoSteps);
    }
    EXPECT_EQ(messages_.size(), 1u); // the failed open's

    // A game the draw button ended stays ended.
    SetPosition(ParsePosition("W K 0 5; B K 3 0"), White);
    ASSERT_TRUE(form.SpeedButton1->isEnabled());
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(form.Controller().Game().Referee.GameOver);
    const std::string ended = Saved();
    openAnswer_ = "bad.ksv";
    Trigger(5);
    EXPECT_TRUE(form.Controller().Game().Referee.GameOver);
    EXPECT_EQ(Saved(), ended);
    ClickCell(0, 5);
    ClickCell(1, 4);
    EXPECT_EQ(FormatPosition(form.Controller().Game().Pieces), "W K 0 5; B K 3 0")
        << "a move in a game that has ended";
}

// Against the computer Späť goes back a whole round; Znova brings back the person's turn and
// the computer's reply exactly, and the computer does not think while there is a redo.
TEST_F(GameControllerTest, RedoAgainstTheComputerMirrorsUndo) {
    for (const int computerSide : {Black, White}) {
        SCOPED_TRACE(computerSide == Black ? "the computer plays Black" : "it plays White");
        TForm1& form = Start();
        ComputerPlayer& computer = form.Computer();
        computer.SetLevel(1);
        computer.SetSide(computerSide);
        const int person = OtherColor(computerSide);
        const auto personsTurn = [&] {
            return form.Controller().Game().Referee.Turn == person &&
                   !form.Controller().Game().Referee.ChainActive && !computer.IsThinking();
        };
        if (computerSide == White) {
            ASSERT_TRUE(QTest::qWaitFor(personsTurn, 15000));
        } else {
            PlayByMouse(1);
        }
        ASSERT_TRUE(QTest::qWaitFor(personsTurn, 15000));
        const std::string present = Saved();
        const std::vector<std::string> turns = Turns();
        ASSERT_EQ(turns.size(), computerSide == Black ? 2u : 1u);

        Trigger(kUndoItem);
        const std::string undone = Saved();
        EXPECT_NE(undone, present);
        QTest::qWait(800); // time enough for a level-1 reply
        EXPECT_EQ(Saved(), undone) << "the computer replied again while there was a redo";
        Trigger(kRedoItem);
        EXPECT_EQ(Saved(), present);
        EXPECT_EQ(Turns(), turns);
        EXPECT_FALSE(form.MenuItems.at(kRedoItem)->isEnabled());
        QTest::qWait(300);
        EXPECT_EQ(Saved(), present);
        DestroyForm();
    }
}

// A past position shows its own buttons; nothing pressed changes the game; Esc goes back.
TEST_F(GameControllerTest, APastPositionShowsItsButtonsAndTakesNoInput) {
    TForm1& form = Start();
    PlayByMouse(3);
    ClickCell(kMoves[3].first.X, kMoves[3].first.Y);
    ClickCell(kMoves[3].second.X, kMoves[3].second.Y); // Black's turn open: it may be finished
    ASSERT_TRUE(form.SpeedButton2->isEnabled());
    const std::string live = Saved();

    Trigger(kMoveListItem);
    form.Records().MoveList()->TurnChosen(0);
    ASSERT_TRUE(form.Controller().Browsed().has_value());
    EXPECT_FALSE(form.SpeedButton2->isEnabled()) << "a turn between two turns has no finish";
    EXPECT_FALSE(form.SpeedButton1->isEnabled());
    EXPECT_FALSE(form.SpeedButton3->isEnabled());
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Space), kHuffKey, kDrawKey}) {
        Key(key);
    }
    QTest::mouseClick(form.SpeedButton2, Qt::LeftButton);
    form.Controller().ButtonClick(Button::FinishMove); // even a press that got through
    ClickCell(2, 3);
    EXPECT_EQ(Saved(), live);
    EXPECT_TRUE(form.Controller().Browsed().has_value());

    Key(Qt::Key_Escape);
    EXPECT_FALSE(form.Controller().Browsed().has_value());
    EXPECT_TRUE(form.SpeedButton2->isEnabled());
    EXPECT_TRUE(form.Ui().ButtonEnabled(Button::FinishMove));
    Key(Qt::Key_Return);
    EXPECT_EQ(form.Controller().Game().Referee.Turn, White);
}

// In the move list the arrow keys and Enter show the turn they land on; Esc returns.
TEST_F(GameControllerTest, TheMoveListFollowsTheArrowKeysAndEnter) {
    TForm1& form = Start();
    PlayByMouse(3);
    const std::string live = Saved();
    Trigger(kMoveListItem);
    MoveListWindow* list = form.Records().MoveList();
    auto* table = list->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    table->setFocus();
    struct Step {
        Qt::Key key;
        int browsed; // -1: the game
    };
    const Step steps[] = {
        {Qt::Key_Up, 0},      // from White's 22-18 up to White's 26-22
        {Qt::Key_Right, 1},   // Black's 6-10
        {Qt::Key_Escape, -1}, // back to the game
        {Qt::Key_Return, 2},  // the highlighted turn, the last one
        {Qt::Key_Left, 2},    // nothing left of White's column
        {Qt::Key_Escape, -1},
    };
    for (const Step& step : steps) {
        QTest::keyClick(table, step.key);
        SCOPED_TRACE(step.key);
        if (step.browsed < 0) {
            EXPECT_FALSE(form.Controller().Browsed().has_value());
        } else {
            ASSERT_TRUE(form.Controller().Browsed().has_value());
            EXPECT_EQ(form.Controller().BrowsedTurn(), step.browsed);
        }
    }
    EXPECT_EQ(Saved(), live);
}

// The rule for a side without a move is the computer's rule as well: a search begun under the
// other rule is dropped when the menu changes it, while a change of the look leaves it alone.
TEST_F(GameControllerTest, TheSettingsMenuReachesTheComputerThroughTheController) {
    TForm1& form = ShowForm();
    form.Computer().SetLevel(5);
    form.Computer().SetSide(White);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Computer().IsThinking(); }, 5000));
    form.MenuItems.at(12)->trigger(); // animations off
    EXPECT_TRUE(form.Computer().IsThinking());
    form.MenuItems.at(23)->trigger(); // already the rule: nothing changes
    EXPECT_TRUE(form.Computer().IsThinking());
    form.MenuItems.at(24)->trigger(); // no move loses
    EXPECT_FALSE(form.Computer().IsThinking());
    EXPECT_FALSE(form.Controller().Settings().NoMoveIsDraw);
    EXPECT_TRUE(form.MenuItems.at(24)->isChecked());
    form.Computer().SetSide(0);
}

// Any position shown read-only (a line of the analysis view) is looked at as a past one is:
// nobody plays on it, the game stays, and every command that ends the move list's browsing
// ends it too.
TEST_F(GameControllerTest, APositionShownReadOnlyEndsAsAPastPositionDoes) {
    const std::pair<const char*, std::function<void(TForm1&)>> ends[] = {
        {"back to the game", [](TForm1& form) { form.Controller().ReturnToGame(); }},
        {"Esc", [this](TForm1&) { Key(Qt::Key_Escape); }},
        {"undo", [this](TForm1&) { Trigger(kUndoItem); }},
        {"a new game", [](TForm1& form) { form.Controller().NewGame(); }},
        {"a turn of the move list", [](TForm1& form) { form.Controller().ShowTurn(0); }},
    };
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        TForm1& form = Start();
        GameController& controller = form.Controller();
        PlayByMouse(2);
        const std::string game = Saved();
        // White to move, with a White man on 17 it does not have in the game.
        TRozhodca referee;
        referee.Turn = White;
        const GameSnapshot shown{ParsePosition("W M 0 4; B M 7 0"), referee, false};
        form.Computer().SetLevel(1);
        form.Computer().SetSide(White);
        controller.ShowPosition(shown);
        ASSERT_TRUE(controller.Browsed());
        EXPECT_EQ(controller.BrowsedTurn(), -1);
        EXPECT_EQ(controller.ShownPieces().ColorAt(0, 4), White);
        EXPECT_FALSE(controller.PersonMayAct());
        EXPECT_FALSE(controller.ComputerMayAct());
        QTest::qWait(100);
        EXPECT_EQ(Saved(), game) << "nobody plays on a position only looked at";
        form.Computer().SetSide(0);
        end(form);
        EXPECT_FALSE(controller.Browsed() && controller.BrowsedTurn() == -1);
        EXPECT_NE(controller.ShownPieces().ColorAt(0, 4), White);
        DestroyForm();
    }
}

} // namespace
} // namespace pelmo::testing
