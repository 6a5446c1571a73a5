// The analysis view in the real window: it thinks about the position shown until that changes
// or the view closes, follows a position the move list shows, says what the endgame
// database knows of a position it holds, and steps through a line on the board read-only.

#include "engine/endgame.h"
#include "engine/turns.h"
#include "persistence/fen.h"
#include "support/positions.h"
#include "ui/computer/new_game_dialog.h"
#include "ui/main_menu.h"
#include "ui/records/move_list_window.h"
#include "ui/records/record_commands.h"
#include "ui/study/analysis_window.h"
#include "window_fixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace pelmo::testing {
namespace {

class AnalysisWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
    }

    // The window and its analysis view, thinking about the start position.
    AnalysisWindow& OpenView() {
        ShowForm().Menu().Item(MenuRole::AnalysisView)->trigger();
        return *form_->Analysis();
    }

    std::string GameFen() const {
        const TGame& game = form_->Controller().Game();
        return FormatFen(GameSnapshot{game.Pieces, game.Referee, false});
    }

    static bool Deeper(const AnalysisWindow& view, int depth) {
        return QTest::qWaitFor([&] { return view.Latest() && view.Latest()->Depth >= depth; },
                               20000);
    }
};

TEST_F(AnalysisWindowTest, ThinksAboutThePositionShownFollowsItAndStopsWhenClosed) {
    TForm1& form = ShowForm();
    form.Menu().Item(MenuRole::AnalysisView)->trigger();
    AnalysisWindow* view = form.Analysis();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    EXPECT_TRUE(view->Thinking());
    ASSERT_TRUE(Deeper(*view, 4));
    EXPECT_EQ(view->Latest()->Lines.size(), AnalysisWindow::kLines);
    EXPECT_FALSE(view->EvaluationText().isEmpty());
    EXPECT_TRUE(view->LineText(0).startsWith("1. ")) << view->LineText(0).toStdString();

    // A turn played: the view thinks about the new position, Black's.
    ClickCell(1, 6); // 25-22
    ClickCell(2, 5);
    QTest::keyClick(&form, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->Latest() && view->Latest()->Depth >= 2; }));
    const std::string blacks = view->LineText(0).toStdString();
    EXPECT_EQ(blacks.find("25-22"), std::string::npos) << blacks;

    // The move list's past position: the start again, where 25-22 is among White's turns.
    form.Controller().ShowTurn(0);
    form.Controller().ReturnToGame();
    form.Controller().ShowTurn(0);
    ASSERT_TRUE(Deeper(*view, 2));

    // Closed, it stops at once and thinks no more.
    view->close();
    EXPECT_FALSE(view->Thinking());
    form.Controller().ReturnToGame();
    EXPECT_FALSE(view->Thinking());
}

TEST_F(AnalysisWindowTest, SaysTheEndgameDatabasesVerdict) {
    TForm1& form = ShowForm();
    const engine::Rules rules{};
    auto bytes = engine::BuildEndgameDatabase(3, rules);
    ASSERT_TRUE(bytes.has_value());
    auto database = std::make_shared<const engine::EndgameDatabase>(
        *engine::EndgameDatabase::FromBytes(std::move(*bytes)));
    // A White king and man against a lone Black king: a win the database knows.
    TRozhodca referee;
    referee.Turn = White;
    form.Controller().SetUpPosition(ParsePosition("W K 0 7; W M 2 5; B K 7 0"), referee);
    AnalysisWindow view(
        form.Controller(), [database](const engine::Rules&) { return database; }, &form);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.Latest().has_value(); }, 20000));
    EXPECT_TRUE(view.EndgameText().startsWith(
        QString::fromUtf8("Databáza koncoviek: biely vyhrá, ťahov do konca: ")))
        << view.EndgameText().toStdString();
    view.close();
}

TEST_F(AnalysisWindowTest, AClickedLineIsSteppedThroughOnTheBoardReadOnly) {
    AnalysisWindow& view = OpenView();
    GameController& controller = form_->Controller();
    ASSERT_TRUE(Deeper(view, 6));
    const std::string game = GameFen();
    const engine::AnalysisUpdate clicked = *view.Latest();
    const std::vector<engine::Turn>& line = clicked.Lines.at(1).Pv;
    ASSERT_GE(line.size(), 3u);
    // The positions along the second line, as the engine plays it.
    std::vector<std::string> along;
    engine::Position at =
        engine::FromGame(controller.Game().Pieces, controller.Game().Referee, false);
    for (const engine::Turn& turn : line) {
        at = engine::Play(at, turn);
        along.push_back(FormatFen(engine::ToGame(at)));
    }
    const auto shown = [&] {
        return FormatFen(GameSnapshot{controller.ShownPieces(), controller.ShownReferee(), false});
    };

    // A click on the line shows the position after its first turn; the game waits.
    QLabel* second = nullptr;
    for (QLabel* label : view.findChildren<QLabel*>()) {
        if (label->toolTip() == view.LineText(1)) {
            second = label;
        }
    }
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(view.Step(), 1);
    ASSERT_TRUE(controller.Browsed());
    EXPECT_EQ(controller.BrowsedTurn(), -1);
    EXPECT_EQ(shown(), along[0]);
    EXPECT_FALSE(controller.PersonMayAct());
    form_->Menu().Item(MenuRole::MoveList)->trigger();
    EXPECT_FALSE(form_->Records().MoveList()->PlayOnButton()->isVisible())
        << "the move list speaks of its own turns only";
    view.activateWindow();
    ClickCell(1, 6); // a click on the board plays nothing
    ClickCell(2, 5);
    EXPECT_TRUE(controller.Record().Steps.empty());

    // Forward and back along it by the keys; the lines stay as they were clicked.
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(shown(), along[2]);
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_EQ(shown(), along[1]);
    QTest::qWait(300);
    EXPECT_EQ(view.Latest()->Depth, clicked.Depth);
    EXPECT_FALSE(view.StepThrough(1, line.size() + 1));

    // Esc goes back to the game, which the view thinks about on.
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(controller.Browsed());
    EXPECT_EQ(view.Step(), -1);
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(shown(), game);

    // Whatever else ends the browsing ends the stepping: the move list's turn, a new game.
    ASSERT_TRUE(view.StepThrough(0, 1));
    controller.NewGame();
    EXPECT_FALSE(controller.Browsed());
    EXPECT_EQ(view.Step(), -1);

    // Closed while stepping, the board shows the game again.
    ASSERT_TRUE(Deeper(view, 2));
    ASSERT_TRUE(view.StepThrough(0, 2));
    view.close();
    EXPECT_FALSE(controller.Browsed());
}

TEST_F(AnalysisWindowTest, AGameIsPlayedOnFromAPositionOfALine) {
    AnalysisWindow& view = OpenView();
    GameController& controller = form_->Controller();
    ASSERT_TRUE(Deeper(view, 4));
    EXPECT_FALSE(view.PlayOnButton()->isEnabled());
    ASSERT_TRUE(view.StepThrough(0, 2));
    ASSERT_TRUE(view.PlayOnButton()->isEnabled());
    const std::string there = FormatFen(*controller.Browsed());
    EXPECT_TRUE(AnswerModal<NewGameDialog>([&] { view.PlayOnButton()->click(); },
                                           [](NewGameDialog& dialog) {
                                               dialog.TwoPeople->setChecked(true);
                                               dialog.accept();
                                           }));
    EXPECT_FALSE(controller.Browsed());
    EXPECT_EQ(FormatFen(controller.Record().Start), there);
    EXPECT_EQ(GameFen(), there);
    EXPECT_EQ(view.Step(), -1);
    view.close();
}

} // namespace
} // namespace pelmo::testing
