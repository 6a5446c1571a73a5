// The computer opponent in the window: its menus and stored choices, its turns played through
// the handlers, the person's input set aside on its move, and a search dropped without a
// stray move when the game or the players change.

#include "engine/position.h"
#include "persistence/saved_game.h"
#include "support/positions.h"
#include "ui/computer/computer_player.h"
#include "ui/desktop/message_place.h"
#include "window_fixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <algorithm>

namespace pelmo::testing {
namespace {

class ComputerPlayerTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
        computerPauseMs_ = 1; // the turns at a test's pace
    }

    QMenu* Submenu(QMenu* parent, const char* caption) {
        for (QAction* action : parent->actions()) {
            if (action->text() == QString::fromUtf8(caption)) {
                return action->menu();
            }
        }
        return nullptr;
    }

    QAction* Item(QMenu* menu, const char* caption) {
        for (QAction* action : menu->actions()) {
            if (action->text() == QString::fromUtf8(caption)) {
                return action;
            }
        }
        return nullptr;
    }

    // Puts a position on the board, `turn` to move, as the start of that turn finds it.
    void SetPosition(const TFigurky& pieces, int turn, bool huffOffered = false,
                     const std::vector<int>& huffTargets = {}) {
        TRozhodca referee;
        referee.Turn = turn;
        for (int i = 1; i <= 8; ++i) {
            referee.MaxCaptures[turn][i] = pieces.LongestCapture(turn, i);
        }
        for (int i : huffTargets) {
            referee.MaxCaptures[OtherColor(turn)][i] = 1;
        }
        form_->Ui().SetButtonEnabled(Button::Huff, huffOffered);
        form_->Controller().SetUpPosition(pieces, referee);
        form_->RefreshView();
    }

    std::string Board() const { return FormatPosition(form_->Controller().Game().Pieces); }

    bool WaitFor(const std::function<bool()>& condition, int ms = 15000) {
        return QTest::qWaitFor(condition, ms);
    }
};

TEST_F(ComputerPlayerTest, MenusChooseAndRememberTheComputersSideAndStrength) {
    TForm1& form = CreateForm();
    QMenu* rules = form.MenuItems.at(9)->menu();
    QMenu* who = Submenu(rules, "Počítač hrá za");
    QMenu* strength = Submenu(rules, "Sila počítača");
    ASSERT_NE(who, nullptr);
    ASSERT_NE(strength, nullptr);
    ASSERT_EQ(who->actions().size(), 3);
    EXPECT_TRUE(Item(who, "Nikoho")->isChecked()); // two people, as before
    EXPECT_FALSE(Item(who, "Čierneho")->isChecked());
    const char* levels[] = {"Začiatočník", "Mierne pokročilý", "Pokročilý", "Majster",
                            "Veľmajster"};
    ASSERT_EQ(strength->actions().size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(strength->actions()[i]->text(), QString::fromUtf8(levels[i]));
    }
    QAction* hint = Item(form.MenuItems.at(1)->menu(), "Poradiť ťah");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->shortcut(), QKeySequence("Ctrl+H"));
    // Quitting stays the game menu's last item; the hint sits with take-back.
    const QList<QAction*> gameItems = form.MenuItems.at(1)->menu()->actions();
    EXPECT_EQ(gameItems.back(), form.MenuItems.at(7));
    EXPECT_EQ(gameItems.indexOf(hint), gameItems.indexOf(form.MenuItems.at(kRedoItem)) + 1);

    Item(who, "Čierneho")->trigger();
    Item(strength, "Majster")->trigger();
    EXPECT_TRUE(Item(who, "Čierneho")->isChecked());
    EXPECT_FALSE(Item(who, "Nikoho")->isChecked()); // exclusive
    EXPECT_TRUE(form.Computer().PlaysSide(Black));
    EXPECT_EQ(form.Computer().Level(), 4);
    DestroyForm();

    EXPECT_EQ(SettingsLines().size(), 7u) << "the game's settings file is left as it was";
    TForm1& again = CreateForm();
    EXPECT_EQ(again.Computer().Side(), Black);
    EXPECT_EQ(again.Computer().Level(), 4);
    EXPECT_TRUE(
        Item(Submenu(again.MenuItems.at(9)->menu(), "Sila počítača"), "Majster")->isChecked());
}

TEST_F(ComputerPlayerTest, PlaysItsTurnThroughTheHandlersAndHandsTheMoveBack) {
    TForm1& form = ShowForm();
    form.Computer().SetLevel(1);
    form.Computer().SetSide(White);
    ASSERT_TRUE(WaitFor([&] { return form.Controller().Game().Referee.Turn == Black; }));
    EXPECT_NE(Board(), FormatPosition(TFigurky()));
    EXPECT_FALSE(
        form.Controller().Game().Pieces.Selected); // ended with the finish button, as a person
    EXPECT_FALSE(form.Computer().IsComputersMove());
    EXPECT_TRUE(messages_.empty());
    // The person (Black) plays; the computer answers.
    ClickCell(2, 1);
    ClickCell(3, 2);
    QTest::keyClick(&form, Qt::Key_Return);
    ASSERT_EQ(form.Controller().Game().Referee.Turn, White);
    EXPECT_TRUE(WaitFor([&] { return form.Controller().Game().Referee.Turn == Black; }));
}

TEST_F(ComputerPlayerTest, ThePersonsInputDoesNothingOnTheComputersMove) {
    TForm1& form = ShowForm();
    form.Computer().SetLevel(5);
    form.Computer().SetSide(White);
    ASSERT_TRUE(form.Computer().IsComputersMove());
    // The search starts on the next tick; until the computer has played, the board, the keys
    // and the buttons are not the person's.
    ClickCell(1, 6);
    EXPECT_FALSE(form.Controller().Game().Pieces.Selected);
    // A move a person could not make through the window: White's man number 2 onto (2, 5),
    // the turn still open.
    TFigurky pieces = form.Controller().Game().Pieces;
    pieces.Select(2, 5);
    pieces.SetPosition(White, 2, 2, 5);
    TRozhodca referee = form.Controller().Game().Referee;
    referee.ChainActive = true;
    form.Controller().SetUpPosition(pieces, referee);
    ASSERT_TRUE(form.SpeedButton2->isEnabled());
    QTest::keyClick(&form, Qt::Key_Return);
    QTest::keyClick(&form, Qt::Key_Space);
    QTest::mouseClick(form.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(form.Controller().Game().Referee.Turn, White) << "the turn stays the computer's";
}

TEST_F(ComputerPlayerTest, ATurnAPersonBeganStaysTheirsToFinish) {
    TForm1& form = ShowForm();
    ClickCell(1, 6);
    ClickCell(2, 5);
    form.Computer().SetLevel(1);
    form.Computer().SetSide(White); // given White in the middle of White's turn
    EXPECT_FALSE(form.Computer().IsComputersMove());
    QTest::qWait(300);
    EXPECT_EQ(form.Controller().Game().Pieces.ColorAt(2, 5), White);
    EXPECT_EQ(form.Controller().Game().Referee.Turn, White);
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.Controller().Game().Referee.Turn, Black);
}

// While the computer thinks about its move, each way the game or the players change drops
// the search: afterwards nothing moves by itself.
TEST_F(ComputerPlayerTest, NewGameOpenAndChangeOfPlayersDropTheSearch) {
    // A saved game with White to move, and the person playing White.
    const TFigurky opened = ParsePosition("W M 0 5; W M 6 7; B M 3 0; B M 5 2");
    {
        TRozhodca referee;
        std::ofstream("opened.ksv", std::ios::binary) << FormatSavedGame(opened, referee, false);
    }
    const std::vector<std::string> changes = {"new game", "open", "players"};
    for (const std::string& change : changes) {
        SCOPED_TRACE(change);
        TForm1& form = ShowForm();
        form.Computer().SetLevel(5);
        form.Computer().SetSide(Black);
        ClickCell(1, 6);
        ClickCell(2, 5);
        QTest::keyClick(&form, Qt::Key_Return);
        ASSERT_TRUE(WaitFor([&] { return form.Computer().IsThinking(); }));
        const std::string before = Board();
        if (change == "new game") {
            form.MenuItem4Click();
        } else if (change == "open") {
            openAnswer_ = "opened.ksv";
            form.MenuItem5Click();
        } else {
            form.Computer().SetSide(0);
        }
        EXPECT_FALSE(form.Computer().IsThinking());
        const std::string after = Board();
        QTest::qWait(1500); // long enough for the dropped search to have answered
        EXPECT_EQ(Board(), after) << "a stray move";
        EXPECT_EQ(form.Controller().Game().Referee.Turn, change == "players" ? Black : White);
        if (change == "players") {
            EXPECT_EQ(after, before);
        }
        DestroyForm();
    }
}

TEST_F(ComputerPlayerTest, TheComputersHuffShowsNoMessageAndItsWinDoes) {
    WriteSettings({"1", "FALSE", "FALSE", "FALSE", "TRUE", "560 420", "10 10"}); // no marks
    TForm1& form = ShowForm();
    ASSERT_FALSE(form.Controller().Settings().MarkCapturable);
    // White stepped past a capture; Black (the computer) may take White's last man away.
    SetPosition(ParsePosition("W M 4 5; B M 1 0; B M 5 2"), Black, true, {1});
    form.Computer().SetLevel(5);
    form.Computer().SetSide(Black);
    ASSERT_TRUE(WaitFor([&] { return form.Controller().Game().Referee.GameOver; }));
    EXPECT_EQ(messages_, std::vector<std::string>{"Vyhral Čierny"});
    EXPECT_FALSE(form.Controller().Settings().MarkCapturable)
        << "the setting is the person's again";
}

TEST_F(ComputerPlayerTest, HintMarksATurnUntilTheNextClickAndMovesNothing) {
    TForm1& form = ShowForm();
    const std::string start = Board();
    form.Computer().Hint();
    ASSERT_TRUE(WaitFor([&] { return !form.Computer().HintCells().empty(); }));
    const Cell from = form.Computer().HintCells().front();
    EXPECT_EQ(form.Controller().Game().Pieces.ColorAt(from.X, from.Y), White);
    EXPECT_GE(form.Computer().HintCells().size(), 2u);
    EXPECT_EQ(Board(), start);
    EXPECT_EQ(form.Controller().Game().Referee.Turn, White);
    // The piece to move is framed in green on the board.
    const QRect square = form.BoardView().SquareRect(from.X, from.Y);
    const int frame = std::max(2, form.BoardView().BoardSize / 160);
    const QPoint onFrame(square.left() + frame, square.center().y());
    EXPECT_EQ(BoardPixel(onFrame.x(), onFrame.y()), QColor(40, 200, 90).rgb());
    ClickCell(0, 0); // any click ends the hint
    EXPECT_TRUE(form.Computer().HintCells().empty());
    EXPECT_NE(BoardPixel(onFrame.x(), onFrame.y()), QColor(40, 200, 90).rgb());
    QTest::qWait(100);
    EXPECT_EQ(Board(), start);
}

// The hint is for the game as it stands: while a past position is shown its frames are not on
// the board, and they come back with the game.
TEST_F(ComputerPlayerTest, TheHintsFramesWaitWhileAPastPositionIsShown) {
    TForm1& form = ShowForm();
    for (const auto& [from, to] : {std::pair{Cell{1, 6}, Cell{2, 5}}, {Cell{2, 1}, Cell{3, 2}}}) {
        ClickCell(from.X, from.Y);
        ClickCell(to.X, to.Y);
        QTest::keyClick(&form, Qt::Key_Return);
    }
    ASSERT_TRUE(WaitFor([&] { return form.Controller().Game().Referee.Turn == White; }));
    form.Computer().Hint();
    ASSERT_TRUE(WaitFor([&] { return !form.Computer().HintCells().empty(); }));
    const Cell from = form.Computer().HintCells().front();
    const QRect square = form.BoardView().SquareRect(from.X, from.Y);
    const int frame = std::max(2, form.BoardView().BoardSize / 160);
    const QPoint onFrame(square.left() + frame, square.center().y());
    const QRgb green = QColor(40, 200, 90).rgb();
    EXPECT_EQ(BoardPixel(onFrame.x(), onFrame.y()), green);
    form.Controller().ShowTurn(0);
    ASSERT_TRUE(form.Controller().Browsed().has_value());
    EXPECT_NE(BoardPixel(onFrame.x(), onFrame.y()), green);
    form.Controller().ReturnToGame();
    EXPECT_EQ(BoardPixel(onFrame.x(), onFrame.y()), green);
}

// In a position the endgame database knows, the hint says how the game ends besides marking
// the turn; the first hint wakes the database, and the database is built into the cache
// folder. Turned off in the menu, the computer plays without it and says nothing more.
TEST_F(ComputerPlayerTest, HintSaysHowAnEndgameEndsOnceTheDatabaseIsReady) {
    TForm1& form = ShowForm();
    QAction* item = Item(form.MenuItems.at(9)->menu(), "Databáza koncoviek");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isChecked());
    SetPosition(ParsePosition("W M 2 5; B M 3 4"), White);
    EndgameStore& endgames = form.Computer().Endgames();
    EXPECT_EQ(endgames.StateOf(engine::Rules{}), EndgameStore::State::Unused);
    form.Computer().Hint();
    ASSERT_TRUE(WaitFor([&] { return !form.Computer().HintCells().empty(); }));
    ASSERT_TRUE(
        WaitFor([&] { return endgames.StateOf(engine::Rules{}) == EndgameStore::State::Ready; }));
    EXPECT_TRUE(QFile::exists(QStringLiteral("cache/endgame-draw.bin")));

    form.Computer().ClearHint();
    form.Computer().Hint();
    ASSERT_TRUE(WaitFor([&] { return !form.Computer().HintCells().empty(); }));
    EXPECT_EQ(form.Computer().HintCells().front(), (Cell{2, 5}));
    EXPECT_EQ(form.Computer().Verdict(), QString::fromUtf8("Výhra za 1 ťah"));
    // In the message place, at the panel's own text size.
    ASSERT_EQ(form.Messages().ShownTopic(), MessagePlace::Topic::Verdict);
    EXPECT_EQ(form.Messages().Shown()->Text, QString::fromUtf8("Výhra za 1 ťah"));
    EXPECT_EQ(form.Messages().font().pixelSize(), MessagePlace::kTextPixels);
    ClickCell(0, 0); // the click that ends the hint ends its words too
    EXPECT_TRUE(form.Computer().Verdict().isEmpty());

    item->trigger();
    EXPECT_FALSE(item->isChecked());
    form.Computer().Hint();
    ASSERT_TRUE(WaitFor([&] { return !form.Computer().HintCells().empty(); }));
    EXPECT_TRUE(form.Computer().Verdict().isEmpty());
}

// Whether the computer's timer is running: its only source of wake-ups.
bool Ticking(TForm1& form) {
    const QList<QTimer*> timers = form.Computer().findChildren<QTimer*>();
    return std::any_of(timers.begin(), timers.end(),
                       [](const QTimer* timer) { return timer->isActive(); });
}

// Two people sharing the board get no wake-ups from the computer: its timer runs only while it
// has a side to look after; a hint's answer comes back by itself.
TEST_F(ComputerPlayerTest, ItsTimerRunsOnlyWhileItHasSomethingToLookAfter) {
    TForm1& form = ShowForm();
    EXPECT_FALSE(Ticking(form));
    form.Computer().Hint();
    EXPECT_TRUE(form.Computer().IsSearching());
    EXPECT_FALSE(Ticking(form));
    ASSERT_TRUE(WaitFor([&] { return !form.Computer().HintCells().empty(); }));
    EXPECT_FALSE(Ticking(form));
    form.Computer().SetSide(Black);
    EXPECT_TRUE(Ticking(form));
    form.Computer().SetSide(0);
    EXPECT_TRUE(WaitFor([&] { return !Ticking(form); }, 2000));
    // A side stored from the last session starts it at once.
    form.Computer().SetSide(White);
    DestroyForm();
    EXPECT_TRUE(Ticking(CreateForm()));
}

} // namespace
} // namespace pelmo::testing
