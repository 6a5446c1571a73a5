// The game review in the window: run on a worker with a progress window, dropped whole by a
// cancel or a new game, shown as verdicts and a graph in the move list, framed on the board,
// written into the export; and the mark that shows the computer thinking.

#include "engine/analysis.h"
#include "persistence/pdn.h"
#include "ui/computer/computer_player.h"
#include "ui/computer/game_review.h"
#include "ui/desktop/message_place.h"
#include "ui/records/evaluation_graph.h"
#include "ui/records/move_list_window.h"
#include "window_fixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace pelmo::testing {
namespace {

class GameReviewTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
    }

    TForm1& Start() {
        TForm1& form = ShowForm();
        form.Records().RunRecordDialog = [](bool) { return std::optional<std::string>("x.pdn"); };
        return form;
    }

    QAction* GameItem(const char* caption) const {
        for (QAction* item : form_->MenuItems.at(1)->menu()->actions()) {
            if (item->text() == QString::fromUtf8(caption)) {
                return item;
            }
        }
        return nullptr;
    }

    // A review quick enough for a test; its verdicts are still the engine's.
    void QuickLimits() {
        form_->Review().Limits = {.MaxDepth = 6, .MaxNodes = 20'000, .TimeMs = 5000, .Noise = 0};
    }

    bool WaitFor(const std::function<bool()>& condition, int ms = 15000) {
        return QTest::qWaitFor(condition, ms);
    }

    static std::string Read(const char* path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(GameReviewTest, TheMenuItemStandsBeforeTheLastAndKeepsEveryOtherInPlace) {
    TForm1& form = Start();
    const QList<QAction*> items = form.MenuItems.at(1)->menu()->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.back(), form.MenuItems.at(7));
    EXPECT_EQ(items.at(items.size() - 2)->text(), QString::fromUtf8("Analyzovať hru"));
    EXPECT_EQ(items.front(), form.MenuItems.at(4));
}

TEST_F(GameReviewTest, ReviewsEachTurnAndShowsVerdictsAndGraphInTheMoveList) {
    TForm1& form = Start();
    PlayFourTurns();
    ASSERT_EQ(SplitTurns(form.Controller().Record()).size(), 4u);
    QuickLimits();
    form.MenuItems.at(kMoveListItem)->trigger();
    GameItem("Analyzovať hru")->trigger();
    ASSERT_TRUE(form.Review().IsRunning());
    EXPECT_EQ(form.Messages().ShownTopic(), MessagePlace::Topic::Review);
    ASSERT_TRUE(WaitFor([&] { return !form.Review().IsRunning(); }));
    // The review's message goes; the database it woke may still be building.
    EXPECT_NE(form.Messages().ShownTopic(), MessagePlace::Topic::Review);

    const std::vector<TurnReview>& turns = form.Review().Turns();
    ASSERT_EQ(turns.size(), 4u);
    MoveListWindow& list = *form.Records().MoveList();
    for (std::size_t k = 0; k < turns.size(); ++k) {
        SCOPED_TRACE(k);
        const TurnReview& t = turns[k];
        // The mark is the first look's verdict or milder, once a deeper look has weighed it.
        const auto severity = [](const std::string& verdict) {
            const std::array<std::string_view, 4> mildestFirst{"", "?!", "?", "??"};
            return std::find(mildestFirst.begin(), mildestFirst.end(), verdict) -
                   mildestFirst.begin();
        };
        EXPECT_LE(severity(t.Verdict), severity(engine::Verdict(t.Loss)));
        EXPECT_GE(t.Loss, 0);
        // White's view: the mover's loss is the fall of its own side's evaluation.
        const int moverSign = k % 2 == 0 ? 1 : -1;
        EXPECT_EQ(t.Loss, std::max(0, moverSign * (t.Before - t.After)));
        EXPECT_FALSE(t.BestText.empty());
        EXPECT_FALSE(t.BestCells.empty());
        const auto [row, column] = list.CellOfTurn(static_cast<int>(k));
        EXPECT_TRUE(list.CellText(row, column).endsWith(QString::fromStdString(t.Verdict)));
    }
    ASSERT_TRUE(list.Graph()->isVisible());
    ASSERT_EQ(list.Graph()->Points().size(), 4u);
    EXPECT_EQ(list.Graph()->Points()[3], turns[3].After);

    // Playing on keeps the review of the turns before.
    ClickCell(4, 5);
    ClickCell(3, 4);
    EXPECT_EQ(form.Review().Turns().size(), 4u);
}

// With no other window open: the progress shows in the main window's message place, and the
// finished review opens the move list with its verdicts and graph.
TEST_F(GameReviewTest, FromTheMenuAloneItShowsItsProgressAndThenTheMoveList) {
    TForm1& form = Start();
    PlayFourTurns();
    QuickLimits();
    ASSERT_EQ(form.Records().MoveList(), nullptr);
    GameItem("Analyzovať hru")->trigger();
    ASSERT_TRUE(form.Review().IsRunning());
    EXPECT_EQ(form.Messages().ShownTopic(), MessagePlace::Topic::Review);
    EXPECT_TRUE(form.Messages().isVisible());
    EXPECT_TRUE(form.Messages().Shown()->Text.startsWith(QString::fromUtf8("Analýza hry")));
    ASSERT_TRUE(WaitFor([&] { return !form.Review().IsRunning(); }));
    // The review's message goes; the database it woke may still be building.
    EXPECT_NE(form.Messages().ShownTopic(), MessagePlace::Topic::Review);
    MoveListWindow* list = form.Records().MoveList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ASSERT_TRUE(list->Graph()->isVisible());
    EXPECT_EQ(list->Graph()->Points().size(), 4u);
    const auto [row, column] = list->CellOfTurn(0);
    EXPECT_TRUE(list->CellText(row, column)
                    .endsWith(QString::fromStdString(form.Review().Turns().front().Verdict)));
}

TEST_F(GameReviewTest, ACancelOrANewGameDropsTheReviewAndAppliesNothing) {
    for (const char* how : {"click on its message", "new game", "undo"}) {
        SCOPED_TRACE(how);
        TForm1& form = Start();
        PlayFourTurns();
        // The default search: long enough to be cancelled in the middle.
        GameItem("Analyzovať hru")->trigger();
        ASSERT_TRUE(form.Review().IsRunning());
        ASSERT_EQ(form.Messages().ShownTopic(), MessagePlace::Topic::Review);
        const std::string how_ = how;
        if (how_ == "click on its message") {
            EXPECT_TRUE(form.Messages().toolTip().contains(QString::fromUtf8("Kliknutím zrušíte")));
            QTest::mouseClick(&form.Messages(), Qt::LeftButton);
        } else if (how_ == "new game") {
            form.MenuItem4Click();
        } else {
            form.MenuItems.at(kUndoItem)->trigger();
        }
        EXPECT_FALSE(form.Review().IsRunning());
        EXPECT_NE(form.Messages().ShownTopic(), MessagePlace::Topic::Review);
        QTest::qWait(300);
        EXPECT_TRUE(form.Review().Turns().empty());
        DestroyForm(); // joins the cancelled worker
    }
}

TEST_F(GameReviewTest, AFinishedReviewGoesWithTheGameItReviewed) {
    TForm1& form = Start();
    PlayFourTurns();
    QuickLimits();
    form.Review().Start();
    ASSERT_TRUE(WaitFor([&] { return form.Review().Turns().size() == 4; }));
    form.MenuItem4Click();
    EXPECT_TRUE(form.Review().Turns().empty());
    EXPECT_TRUE(form.Review().Notes().empty());
}

TEST_F(GameReviewTest, TheGraphsClickShowsThatPositionWithItsBestTurnFramed) {
    TForm1& form = Start();
    PlayFourTurns();
    QuickLimits();
    form.MenuItems.at(kMoveListItem)->trigger();
    form.Review().Start();
    ASSERT_TRUE(WaitFor([&] { return form.Review().Turns().size() == 4; }));
    EvaluationGraph* graph = form.Records().MoveList()->Graph();
    QTest::mouseClick(graph, Qt::LeftButton, {}, graph->PointOf(1));
    ASSERT_TRUE(form.Controller().Browsed().has_value());
    EXPECT_EQ(form.Controller().BrowsedTurn(), 1);

    // The position after turn 1 is the one turn 2 was played in: its best turn is framed.
    const TurnReview& next = form.Review().Turns()[2];
    const Cell from = next.BestCells.front();
    const QRect square = form.BoardView().SquareRect(from.X, from.Y);
    const int frame = std::max(2, form.BoardView().BoardSize / 160);
    EXPECT_EQ(BoardPixel(square.left() + frame, square.center().y()), kFrameFrom.rgb());
    form.Controller().ReturnToGame();
    EXPECT_NE(BoardPixel(square.left() + frame, square.center().y()), kFrameFrom.rgb());
}

TEST_F(GameReviewTest, TheExportCarriesTheReviewAndReadsBackAsTheSameGame) {
    TForm1& form = Start();
    PlayFourTurns();
    form.MenuItems.at(kExportItem)->trigger();
    const std::string plain = Read("x.pdn");
    EXPECT_EQ(plain.find("%eval"), std::string::npos);

    QuickLimits();
    form.Review().Start();
    ASSERT_TRUE(WaitFor([&] { return form.Review().Turns().size() == 4; }));
    form.MenuItems.at(kExportItem)->trigger();
    const std::string reviewed = Read("x.pdn");
    std::size_t evals = 0;
    for (std::size_t at = reviewed.find("{[%eval "); at != std::string::npos;
         at = reviewed.find("{[%eval ", at + 1)) {
        ++evals;
    }
    EXPECT_EQ(evals, 4u) << reviewed;
    for (const TurnReview& t : form.Review().Turns()) {
        if (!t.Verdict.empty()) {
            EXPECT_NE(reviewed.find("$" + std::to_string(NagOfVerdict(t.Verdict))),
                      std::string::npos);
        }
    }
    const ImportedGame read = ParsePdn(reviewed, form.Controller().Settings());
    EXPECT_EQ(read.Record.Steps, form.Controller().Record().Steps);
}

} // namespace
} // namespace pelmo::testing
