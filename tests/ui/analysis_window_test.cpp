// The analysis view in the real window: it thinks about the position shown until that changes
// or the view closes, follows a position the move list shows, and says what the endgame
// database knows of a position it holds.

#include "engine/endgame.h"
#include "support/positions.h"
#include "ui/main_menu.h"
#include "ui/study/analysis_window.h"
#include "window_fixture.h"

#include <QAction>
#include <QLabel>

namespace pelmo::testing {
namespace {

class AnalysisWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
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

} // namespace
} // namespace pelmo::testing
