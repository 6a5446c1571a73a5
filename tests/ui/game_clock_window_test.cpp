// The game clock through the real window, in simulated time: a game without a clock is the
// window as it always was; under a clock the side to move's runs, a turn's end charges the
// mover and adds the increment, the last seconds are marked and tick, a flag ends the game as
// lost on time (and a turn made after it does not count), undo and redo bring the clocks back
// with the position, the record says so and reads back, and the computer's time, stopped
// while its turn is shown, never runs out at 1 minute + 1 second.

#include "core/notation.h"
#include "engine/search.h"
#include "engine/turns.h"
#include "persistence/game_library.h"
#include "persistence/pdn.h"
#include "ui/computer/library_window.h"
#include "ui/computer/new_game_dialog.h"
#include "ui/desktop/menu_bar_note.h"
#include "ui/desktop/sounds.h"
#include "ui/desktop/stored_options.h"
#include "ui/main_menu.h"
#include "ui/play/clock_faces.h"
#include "window_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenuBar>
#include <QSpinBox>

namespace pelmo::testing {
namespace {

constexpr TimeControl kOnePlusOne{1, 1};

class GameClockWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
        computerPauseMs_ = 1;
    }

    // The window with its clock on simulated time, and a new game under `control`.
    TForm1& StartUnder(const TimeControl& control) {
        TForm1& form = ShowForm();
        form.Controller().ClockNow = [this] { return now_; };
        form.Controller().SetTimeControl(control);
        form.Controller().NewGame();
        return form;
    }

    const GameClock& Clock() { return form_->Controller().Clock(); }
    ClockMs Left(int color) { return Clock().TimeLeft(color, now_); }
    std::size_t TurnCount() { return SplitTurns(form_->Controller().Record()).size(); }

    // 26-22 (White), 6-10 (Black), 22-18 (White), as a person plays them.
    void PlayTurn(std::size_t k) {
        static const std::pair<Cell, Cell> turns[] = {
            {{3, 6}, {2, 5}}, {{2, 1}, {3, 2}}, {{2, 5}, {3, 4}}};
        ClickCell(turns[k].first.X, turns[k].first.Y);
        ClickCell(turns[k].second.X, turns[k].second.Y);
        QTest::keyClick(form_.get(), Qt::Key_Return);
    }

    std::string CopiedRecord() {
        form_->CopyGameClick();
        return QGuiApplication::clipboard()->text().toStdString();
    }

    ClockMs now_ = 1'000'000;
};

// Without a clock nothing shows, nothing runs, the bar's free part reaches its end, and the
// window is pixel for pixel the one a game with a clock leaves once a game without one starts.
TEST_F(GameClockWindowTest, WithoutAClockTheWindowIsAsItWas) {
    TForm1& form = ShowForm();
    EXPECT_FALSE(form.Controller().Clock().Enabled());
    EXPECT_FALSE(form.Clocks().isVisible());
    EXPECT_EQ(FreeRightEnd(*form.menuBar()), form.menuBar()->width());
    QCoreApplication::processEvents();
    const QImage before = form.grab().toImage();

    form.Controller().SetTimeControl(kOnePlusOne);
    form.Controller().NewGame();
    EXPECT_TRUE(form.Clocks().isVisible());
    EXPECT_LT(FreeRightEnd(*form.menuBar()), form.menuBar()->width());
    // The clocks keep to the bar: nothing of the board or the panel is under them.
    EXPECT_EQ(form.Clocks().parentWidget(), form.menuBar());
    QCoreApplication::processEvents();
    EXPECT_NE(form.grab().toImage(), before);

    form.Controller().SetTimeControl({});
    form.Controller().NewGame();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.Clocks().isVisible());
    EXPECT_FALSE(form.Controller().Clock().Enabled());
    EXPECT_EQ(form.grab().toImage(), before);
    EXPECT_EQ(CopiedRecord().find("TimeControl"), std::string::npos);
}

// The clocks never cover a menu's caption: with little room beside the menus they go without
// their discs, and stop short of the last caption whatever the bar's font.
TEST_F(GameClockWindowTest, TheClocksKeepOffTheMenus) {
    TForm1& form = StartUnder(kOnePlusOne);
    QMenuBar& bar = *form.menuBar();
    const auto menusEnd = [&] {
        int end = 0;
        for (QAction* action : bar.actions()) {
            end = std::max(end, bar.actionGeometry(action).right() + 1);
        }
        return end;
    };
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.Clocks().Compact());
    EXPECT_GE(form.Clocks().geometry().left(), menusEnd());
    for (const int pixels : {16, 19, 24}) {
        QFont font = bar.font();
        font.setPixelSize(pixels);
        bar.setFont(font);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Where the menus themselves leave no room, nothing of the clocks shows.
        EXPECT_TRUE(form.Clocks().geometry().left() >= menusEnd() || form.Clocks().width() == 0)
            << pixels;
        EXPECT_LE(form.Clocks().geometry().right(), bar.width()) << pixels;
    }
    EXPECT_TRUE(form.Clocks().Compact());
}

// The side to move's clock runs; a turn's end charges it and adds the increment; the last ten
// seconds are red and tick once a second; the flag ends the game for the other side, with the
// game's message, and a turn made after it does not count.
// A game the players end stops the clocks: a resignation, or a draw agreed, is on nobody's
// clock afterwards.
TEST_F(GameClockWindowTest, AResignationStopsTheClocks) {
    TForm1& form = StartUnder(kOnePlusOne);
    now_ += 2'000;
    PlayTurn(0);
    now_ += 3'000;
    form.Menu().Item(MenuRole::Resign)->trigger();
    ASSERT_TRUE(form.Controller().Game().Referee.GameOver);
    const ClockMs black = Left(Black);
    const ClockMs white = Left(White);
    now_ += 30'000;
    EXPECT_EQ(Left(Black), black);
    EXPECT_EQ(Left(White), white);
}

TEST_F(GameClockWindowTest, TheFlagEndsTheGameAsLostOnTime) {
    TForm1& form = StartUnder(kOnePlusOne);
    std::vector<Sound> heard;
    form.Clocks().Sounded = [&](Sound sound) { heard.push_back(sound); };
    EXPECT_TRUE(Clock().Running());
    EXPECT_EQ(Clock().ToMove(), White);
    now_ += 4'000;
    EXPECT_EQ(form.Clocks().FaceText(White), "0:56");
    PlayTurn(0);
    EXPECT_EQ(Left(White), 57'000); // 60 - 4 + 1
    EXPECT_EQ(Clock().ToMove(), Black);
    EXPECT_EQ(form.Clocks().FaceText(Black), "1:00");

    now_ += 49'000;
    form.Clocks().Tick();
    EXPECT_FALSE(form.Clocks().MarksLastSeconds(Black));
    EXPECT_TRUE(heard.empty());
    for (int second = 0; second < 10; ++second) {
        now_ += 1'000;
        form.Clocks().Tick();
        form.Clocks().Tick(); // a second tick within the same second is not heard again
        EXPECT_TRUE(form.Clocks().MarksLastSeconds(Black)) << second;
    }
    EXPECT_EQ(heard.size(), 10u); // 10, 9, … 1 seconds left; at 0 the flag
    EXPECT_FALSE(form.Controller().Game().Referee.GameOver);
    EXPECT_EQ(form.Clocks().FaceText(Black), "0:01");

    now_ += 1'000;
    PlayTurn(1); // too late: the flag has fallen
    EXPECT_TRUE(form.Controller().Game().Referee.GameOver);
    EXPECT_EQ(TurnCount(), 1u);
    EXPECT_EQ(form.Controller().LostOnTime(), Black);
    ASSERT_FALSE(messages_.empty());
    EXPECT_EQ(messages_.back(), "Čiernemu uplynul čas. Vyhral Biely");
    EXPECT_FALSE(Clock().Running());
    EXPECT_EQ(form.Clocks().FaceText(Black), "0:00");
    EXPECT_TRUE(form.Clocks().MarksLastSeconds(Black));
    const std::size_t messages = messages_.size();
    now_ += 5'000;
    form.Clocks().Tick();
    EXPECT_EQ(messages_.size(), messages); // said once
}

// The timer alone finds the flag, the computer's search dropped with the game.
TEST_F(GameClockWindowTest, TheTimerFindsTheFlagOfASideThatDoesNotPlay) {
    TForm1& form = StartUnder({1, 0});
    now_ += 60'001;
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Controller().Game().Referee.GameOver; }, 2000));
    EXPECT_EQ(form.Controller().LostOnTime(), White);
    EXPECT_EQ(messages_.back(), "Bielemu uplynul čas. Vyhral Čierny");
}

// Undo puts the clocks back as they were when the position was left, redo those of the
// position it brings back; a new game's undo brings back the clocks of the game it replaced.
TEST_F(GameClockWindowTest, UndoAndRedoBringTheClocksBackWithThePosition) {
    TForm1& form = StartUnder({3, 2});
    now_ += 5'000;
    PlayTurn(0); // White 180 - 5 + 2
    now_ += 7'000;
    PlayTurn(1); // Black 180 - 7 + 2
    ASSERT_EQ(TurnCount(), 2u);
    const ClockSnapshot afterTwo = Clock().Snapshot(now_);
    EXPECT_EQ(afterTwo.WhiteMs, 177'000);
    EXPECT_EQ(afterTwo.BlackMs, 175'000);
    now_ += 3'000;
    while (TurnCount() > 1 || form.Controller().Game().Referee.Turn != Black ||
           form.Controller().Game().Referee.ChainActive) {
        ASSERT_TRUE(form.MenuItems.at(kUndoItem)->isEnabled());
        form.MenuItems.at(kUndoItem)->trigger();
    }
    // Black's turn as it began: White's 177, and Black's 180 less what it had spent on it when
    // its first action left the position.
    EXPECT_EQ(Left(White), 177'000);
    EXPECT_EQ(Left(Black), 173'000);
    EXPECT_EQ(Clock().ToMove(), Black);
    EXPECT_TRUE(Clock().Running());
    now_ += 1'000;
    EXPECT_EQ(Left(Black), 172'000); // runs from the undo

    while (form.MenuItems.at(kRedoItem)->isEnabled()) {
        form.MenuItems.at(kRedoItem)->trigger();
    }
    ASSERT_EQ(TurnCount(), 2u);
    EXPECT_EQ(Left(Black), 175'000);
    EXPECT_EQ(Left(White), 174'000); // as it was left at the undo, 3 s into White's turn
    EXPECT_EQ(Clock().ToMove(), White);

    form.Controller().SetTimeControl({});
    form.Controller().NewGame();
    EXPECT_FALSE(Clock().Enabled());
    form.MenuItems.at(kUndoItem)->trigger();
    EXPECT_EQ(TurnCount(), 2u);
    EXPECT_EQ(Left(Black), 175'000);
}

// The record of a game lost on time names its clock, its end and each turn's clock, and the
// game's own reader reads all of it back.
TEST_F(GameClockWindowTest, TheRecordSaysTheClockAndReadsBack) {
    TForm1& form = StartUnder(kOnePlusOne);
    now_ += 2'000;
    PlayTurn(0);
    now_ += 10'000;
    PlayTurn(1);
    now_ += 61'000;
    form.Clocks().Tick();
    ASSERT_TRUE(form.Controller().Game().Referee.GameOver);
    const std::string text = CopiedRecord();
    EXPECT_NE(text.find("[TimeControl \"60+1\"]"), std::string::npos) << text;
    EXPECT_NE(text.find("[Termination \"time forfeit\"]"), std::string::npos) << text;
    const ImportedGame read = ParsePdn(text, form.Controller().Settings());
    EXPECT_EQ(read.Tags.TimeControl, "60+1");
    EXPECT_EQ(read.Tags.Termination, PdnTerminationTimeForfeit);
    EXPECT_EQ(read.Result, "0-2"); // White's flag: Black won
    EXPECT_EQ(read.End, PdnEnd::ByPlayers);
    ASSERT_EQ(read.Clocks.size(), 2u);
    EXPECT_EQ(read.Clocks[0], 59'000);
    EXPECT_EQ(read.Clocks[1], 51'000);
}

// A game lost on time is kept in Moje hry with its end, its time control and its clocks.
TEST_F(GameClockWindowTest, AGameLostOnTimeIsKeptWithItsClock) {
    TForm1& form = StartUnder(kOnePlusOne);
    form.Library().Folder = QDir::current().filePath("data");
    int kept = 0;
    form.Library().Kept = [&kept] { ++kept; };
    now_ += 2'000;
    PlayTurn(0);
    now_ += 61'000;
    form.Clocks().Tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return kept == 1; }, 10000));
    const GameLibrary library = ReadGameLibrary(QDir::current().filePath("data").toStdString());
    ASSERT_EQ(library.Games.size(), 1u);
    EXPECT_EQ(library.Games[0].Ending, GameEnding::OnTime);
    EXPECT_EQ(library.Games[0].Clock.Minutes, 1);
    EXPECT_EQ(library.Games[0].Clock.IncrementSeconds, 1);
}

// The dialog offers no clock by default, its presets and the player's own minutes and
// seconds, keeps the choice and gives it to the next game.
TEST_F(GameClockWindowTest, TheNewGameDialogChoosesTheClock) {
    TForm1& form = ShowForm();
    {
        NewGameDialog dialog(form.Controller(), &form);
        EXPECT_EQ(dialog.Clock->currentIndex(), 0);
        EXPECT_FALSE(dialog.ChosenTimeControl().Enabled());
        EXPECT_FALSE(dialog.ClockMinutes->isEnabled());
        dialog.Clock->setCurrentIndex(2);
        EXPECT_EQ(dialog.ChosenTimeControl(), (TimeControl{3, 2}));
        dialog.Clock->setCurrentIndex(dialog.Clock->count() - 1);
        EXPECT_TRUE(dialog.ClockMinutes->isEnabled());
        dialog.ClockMinutes->setValue(7);
        dialog.ClockIncrement->setValue(0);
        dialog.Apply();
    }
    EXPECT_EQ(form.Controller().Clock().Control(), (TimeControl{7, 0}));
    EXPECT_EQ(StoredTimeControl(), (TimeControl{7, 0}));
    NewGameDialog again(form.Controller(), &form);
    EXPECT_EQ(again.Clock->currentIndex(), again.Clock->count() - 1);
    EXPECT_EQ(again.ChosenTimeControl(), (TimeControl{7, 0}));
    again.Clock->setCurrentIndex(1);
    again.Apply();
    EXPECT_EQ(StoredTimeControl(), kOnePlusOne);
}

// The computer's reply is on its clock while it thinks and on nobody's while it is shown:
// with the simulated time standing still it gets its increment back whole.
TEST_F(GameClockWindowTest, TheComputersClockStopsOnceItsTurnIsChosen) {
    TForm1& form = StartUnder(kOnePlusOne);
    form.Computer().SetLevel(1);
    form.Computer().SetSide(Black);
    PlayTurn(0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return TurnCount() == 2 && form.Controller().Game().Referee.Turn == White; }, 15000));
    EXPECT_EQ(Left(Black), 61'000);
    EXPECT_EQ(Clock().ToMove(), White);
    EXPECT_TRUE(Clock().Running());
}

// A whole game at 1 minute + 1 second, each side spending what the computer at Veľmajster
// would: the search's budget and the most the window adds to it on its clock, the glide and
// the pause off it. Neither flag falls and neither clock goes below the reserve's reach.
TEST_F(GameClockWindowTest, TheComputersTimeAtOnePlusOneNeverRunsOut) {
    TForm1& form = StartUnder(kOnePlusOne);
    GameController& controller = form.Controller();
    const ClockMs levelBudget = engine::LevelInfo(engine::kLevelCount).Limits.TimeMs;
    ClockMs least = kOnePlusOne.StartMs();
    int turns = 0;
    for (; turns < 200 && !controller.Game().Referee.GameOver; ++turns) {
        const TGame& game = controller.Game();
        const int mover = game.Referee.Turn;
        controller.ComputerThinks();
        const ClockMs budget = controller.ComputerBudget(levelBudget);
        ASSERT_GT(budget, 0);
        ASSERT_LE(budget, levelBudget);
        now_ += budget + kTurnOverheadMs;
        controller.ComputerTurnChosen();
        ASSERT_FALSE(game.Referee.GameOver) << "flag at turn " << turns;
        now_ += 3'000; // the turn shown
        std::vector<engine::Turn> legal;
        engine::GenerateTurns(engine::FromGame(game.Pieces, game.Referee, false),
                              engine::Rules{.NoMoveIsDraw = controller.Settings().NoMoveIsDraw},
                              legal);
        ASSERT_FALSE(legal.empty());
        for (const Action& action :
             engine::ToActions(legal[static_cast<std::size_t>(turns) % legal.size()])) {
            ASSERT_TRUE(controller.PlayComputerAction(action));
        }
        ASSERT_TRUE(controller.Game().Referee.Turn != mover || controller.Game().Referee.GameOver);
        least = std::min(least, Left(mover));
    }
    EXPECT_GT(turns, 20);
    EXPECT_EQ(controller.LostOnTime(), 0);
    EXPECT_GE(least, kReserveMs / 2) << "after " << turns << " turns";
}

// "Zvuky" in the settings menu is kept through Sounds; with sounds off nothing plays, not
// even a look for the module; a game's actions are heard as what they are.
TEST_F(GameClockWindowTest, TheSoundsItemKeepsTheChoiceAndOffPlaysNothing) {
    TForm1& form = StartUnder({});
    QAction* item = form.Menu().Item(MenuRole::Sounds);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(form.GameSounds().Enabled());
    PlayTurn(0);
    EXPECT_FALSE(form.GameSounds().Looked());
    item->trigger();
    EXPECT_TRUE(form.GameSounds().Enabled());
    EXPECT_TRUE(StoredOptions().Boolean(Sounds::kEnabledKey, false));
    item->trigger();
    EXPECT_FALSE(form.GameSounds().Enabled());
    EXPECT_FALSE(StoredOptions().Boolean(Sounds::kEnabledKey, true));

    std::vector<Sound> heard;
    form.Controller().Sounded = [&](Sound sound) { heard.push_back(sound); };
    PlayTurn(1);
    EXPECT_EQ(heard, std::vector<Sound>{Sound::Step});
}

} // namespace
} // namespace pelmo::testing
