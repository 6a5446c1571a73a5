// "Hrať od tejto pozície": a new game from a past position of the move list (or a position
// of the position editor) through the New game dialog, against the computer or between two
// people; its record, and so its export, starts there. Cancel changes nothing.

#include "persistence/fen.h"
#include "ui/computer/new_game_dialog.h"
#include "ui/main_menu.h"
#include "ui/records/move_list_window.h"
#include "ui/records/record_commands.h"
#include "ui/study/position_editor.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>
#include <functional>
#include <iterator>

namespace pelmo::testing {
namespace {

class PlayOnTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
        computerPauseMs_ = 1; // the computer's turns at a test's pace
    }

    template <typename D>
    static void Answer(const std::function<void()>& open, const std::function<void(D&)>& answer) {
        EXPECT_TRUE(AnswerModal<D>(open, answer));
    }

    // The past position after the second turn (6-10), from the move list.
    MoveListWindow& ShowSecondTurn(TForm1& form) {
        PlayFourTurns();
        form.Menu().Item(MenuRole::MoveList)->trigger();
        MoveListWindow& list = *form.Records().MoveList();
        EXPECT_FALSE(list.PlayOnButton()->isVisible()) << "only while a past position is shown";
        form.Controller().ShowTurn(1);
        EXPECT_TRUE(list.PlayOnButton()->isVisible());
        return list;
    }

    std::string ExportedRecord(TForm1& form) {
        form.Records().RunRecordDialog = [](bool) { return std::optional<std::string>("x.pdn"); };
        form.Menu().Item(MenuRole::Export)->trigger();
        std::ifstream in("x.pdn", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::string Fen(const GameSnapshot& state) { return FormatFen(state); }
};

TEST_F(PlayOnTest, AGameAgainstTheComputerFromAPastPositionStartsItsRecordThere) {
    TForm1& form = ShowForm();
    MoveListWindow& list = ShowSecondTurn(form);
    const std::string past = Fen(*form.Controller().Browsed());
    EXPECT_EQ(past.front(), 'W'); // White to move after Black's 6-10
    Answer<NewGameDialog>([&] { list.PlayOnButton()->click(); },
                          [](NewGameDialog& dialog) {
                              EXPECT_TRUE(dialog.From().has_value());
                              dialog.AgainstComputer->setChecked(true);
                              dialog.ComputerSide->setCurrentIndex(1); // White, whose turn it is
                              dialog.Level->setCurrentIndex(0);
                              dialog.accept();
                          });
    EXPECT_FALSE(form.Controller().Browsed()) << "the new game is on the board";
    EXPECT_EQ(form.Computer().Side(), White);
    EXPECT_EQ(Fen(form.Controller().Record().Start), past);
    // The computer plays its side at once, from there.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form.Controller().Game().Referee.Turn == Black; }, 20000));
    EXPECT_FALSE(form.Controller().Record().Steps.empty());

    const std::string record = ExportedRecord(form);
    EXPECT_NE(record.find("[SetUp \"1\"]"), std::string::npos) << record;
    EXPECT_NE(record.find("[FEN \"" + past + "\"]"), std::string::npos) << record;
    EXPECT_NE(record.find("[White \"Počítač ("), std::string::npos) << record;
    form.Computer().SetSide(0);

    // Undo brings the game played before back, once the new game's turns are taken back.
    for (int i = 0; i < 10 && Fen(form.Controller().Record().Start) == past; ++i) {
        form.Menu().Item(MenuRole::Undo)->trigger();
    }
    EXPECT_EQ(SplitTurns(form.Controller().Record()).size(), 4u);
}

TEST_F(PlayOnTest, TwoPeopleCanPlayOnAndCancelChangesNothing) {
    TForm1& form = ShowForm();
    MoveListWindow& list = ShowSecondTurn(form);
    const std::string past = Fen(*form.Controller().Browsed());
    const std::string game =
        Fen(GameSnapshot{form.Controller().Game().Pieces, form.Controller().Game().Referee, false});
    Answer<NewGameDialog>([&] { list.PlayOnButton()->click(); },
                          [](NewGameDialog& dialog) {
                              dialog.AgainstComputer->setChecked(true);
                              dialog.reject();
                          });
    EXPECT_EQ(form.Controller().BrowsedTurn(), 1) << "still the past position, read-only";
    EXPECT_EQ(form.Computer().Side(), 0);
    EXPECT_EQ(SplitTurns(form.Controller().Record()).size(), 4u);
    EXPECT_EQ(
        Fen(GameSnapshot{form.Controller().Game().Pieces, form.Controller().Game().Referee, false}),
        game);

    Answer<NewGameDialog>([&] { list.PlayOnButton()->click(); },
                          [](NewGameDialog& dialog) {
                              dialog.TwoPeople->setChecked(true);
                              dialog.accept();
                          });
    EXPECT_EQ(Fen(form.Controller().Record().Start), past);
    EXPECT_TRUE(form.Controller().Record().Steps.empty());
    EXPECT_FALSE(list.PlayOnButton()->isVisible());
    // The new game is played on the board from there: White's 22-18 was the third turn.
    ClickCell(2, 5);
    ClickCell(3, 4);
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(SplitTurns(form.Controller().Record()).size(), 1u);
}

TEST_F(PlayOnTest, TheEditorsPositionIsPlayedByTheComputerWhenItIsItsTurn) {
    TForm1& form = ShowForm();
    form.Computer().SetLevel(1);
    form.Computer().SetSide(Black);
    form.Menu().Item(MenuRole::SetUpPosition)->trigger();
    PositionEditor& editor = *form.Editor();
    editor.ClearButton()->click();
    editor.PaletteButton(2)->click(); // White's man
    editor.ClickCell({2, 5});
    editor.PaletteButton(4)->click(); // Black's man
    editor.ClickCell({5, 0});
    editor.ClickCell({7, 2});
    editor.SideButton(Black)->click();
    editor.OkButton()->click();
    const std::string start = Fen(form.Controller().Record().Start);
    EXPECT_EQ(start.front(), 'B') << start;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form.Controller().Game().Referee.Turn == White; }, 20000));
    EXPECT_EQ(SplitTurns(form.Controller().Record()).size(), 1u);
    form.Computer().SetSide(0);
}

} // namespace
} // namespace pelmo::testing
