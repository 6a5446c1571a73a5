// The analysis view in the real window: it thinks about the position shown until that changes
// or the view closes, follows a position the move list shows, says what the endgame
// database knows of a position it holds, steps through a line on the board read-only, and
// shows the computer opponent's own thinking while that thinks of its turn.

#include "engine/endgame.h"
#include "engine/turns.h"
#include "persistence/fen.h"
#include "support/positions.h"
#include "ui/computer/computer_player.h"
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

    // What the view showed each time the computer told it of its thinking, seen right after
    // the view had it.
    struct Seen {
        ComputerPlayer::Thinking Told;
        bool Visible = false;
        bool ShowsComputers = false;
        bool OwnAnalysis = false; // the view's own job ran
        QString Heading;
        QString Evaluation;
        QString Line;
        QString ComputersTurn;
    };

    // Watches what the computer tells the window, after the window has handed it to the view;
    // `then` runs after each.
    std::vector<Seen>& WatchComputer(std::function<void()> then = {}) {
        ComputerPlayer& computer = form_->Computer();
        computer.ThinkingTold = [this, tell = computer.ThinkingTold,
                                 then = std::move(then)](const ComputerPlayer::Thinking& told) {
            tell(told);
            const AnalysisWindow& view = *form_->Analysis();
            seen_.push_back({told, view.isVisible(), view.ShowsComputersThinking(), view.Thinking(),
                             view.HeadingText(), view.EvaluationText(), view.LineText(0),
                             view.ComputersTurnText()});
            if (then) {
                then();
            }
        };
        return seen_;
    }

    // The computer's turn played on the board: the side to move is the other one. Waits up
    // to `ms` for it.
    bool ComputerHasPlayed(int computersSide, int ms = 20000) {
        const auto played = [&] {
            const TGame& game = form_->Controller().Game();
            return game.Referee.Turn != computersSide && !form_->Computer().IsSearching();
        };
        return ms == 0 ? played() : QTest::qWaitFor(played, ms);
    }

    // 25-22, through the board, as a person plays it.
    void PlayWhitesFirstTurn() {
        ClickCell(1, 6);
        ClickCell(2, 5);
        QTest::keyClick(form_.get(), Qt::Key_Return);
    }

    std::vector<Seen> seen_;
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

    // A piece picked up is still the same position: the analysis goes on where it was.
    const int reached = view->Latest()->Depth;
    ClickCell(1, 6);
    ASSERT_TRUE(view->Latest()) << "a piece picked up started the analysis again";
    EXPECT_GE(view->Latest()->Depth, reached);
    EXPECT_TRUE(view->Thinking());

    // A turn played: the view thinks about the new position, Black's.
    ClickCell(2, 5); // 25-22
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

// The view is a window of its own, and the game's keys work from it as from the main window:
// the hint's Ctrl+H and the menus' Ctrl+Z, with the view the active window.
TEST_F(AnalysisWindowTest, TheMenusKeysWorkWhileTheViewIsTheActiveWindow) {
    AnalysisWindow& view = OpenView();
    PlayWhitesFirstTurn();
    ASSERT_EQ(form_->Controller().Game().Referee.Turn, Black);
    // The offscreen platform activates no window by itself.
    QApplication::setActiveWindow(&view);
    ASSERT_EQ(QApplication::activeWindow(), &view);
    QTest::keyClick(&view, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form_->Computer().HintCells().empty(); }, 20000))
        << "Ctrl+H gave the hint";
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form_->Controller().Game().Referee.Turn, White) << "Ctrl+Z took the turn back";
    EXPECT_TRUE(messages_.empty());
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

TEST_F(AnalysisWindowTest, ShowsTheComputersThinkingWhileItThinksAndItsOwnAnalysisAfter) {
    // The computer as either side, so that its evaluation is turned to White's side both ways;
    // the strongest level, and low ones that choose among close turns at random.
    struct Case {
        int computers;
        int level;
    };
    for (const auto [computers, level] :
         {Case{White, 5}, Case{Black, 5}, Case{White, 1}, Case{Black, 2}}) {
        SCOPED_TRACE(::testing::Message() << "side " << computers << ", level " << level);
        seen_.clear();
        computerPauseMs_ = 150; // a while between its actions, in which the view waits
        AnalysisWindow& view = OpenView();
        GameController& controller = form_->Controller();
        ASSERT_TRUE(Deeper(view, 2));
        EXPECT_FALSE(view.ShowsComputersThinking());
        EXPECT_TRUE(view.HeadingText().isEmpty());
        const std::vector<Seen>& seen = WatchComputer();
        form_->Computer().SetLevel(level);
        form_->Computer().SetSide(computers);
        if (computers == Black) {
            PlayWhitesFirstTurn();
        }
        // Its turn chosen, the computer's thinking stays while its piece is picked up, until
        // the pieces move: the view thinks again only about the position after its turn.
        bool gaveWayEarly = false;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const TGame& game = controller.Game();
                const bool playing =
                    !seen.empty() && seen.back().Told.TurnChosen &&
                    engine::Hash(engine::FromGame(game.Pieces, game.Referee, false)) ==
                        engine::Hash(seen.back().Told.Position);
                gaveWayEarly = gaveWayEarly || (playing && !view.ShowsComputersThinking());
                return ComputerHasPlayed(computers, 0);
            },
            20000));
        EXPECT_FALSE(gaveWayEarly);

        // It told its start, each depth and its end, and the view showed the computer's
        // search in place of its own, which waited.
        ASSERT_GE(seen.size(), 3u);
        EXPECT_TRUE(seen.front().Told.Running);
        EXPECT_TRUE(seen.front().Told.Update.Lines.empty());
        EXPECT_FALSE(seen.back().Told.Running);
        EXPECT_TRUE(seen.back().Told.TurnChosen);
        int depths = 0;
        for (const Seen& s : seen) {
            EXPECT_TRUE(s.ShowsComputers);
            EXPECT_TRUE(s.ComputersTurn.isEmpty()) << "not while it thinks of its next";
            EXPECT_FALSE(s.OwnAnalysis);
            EXPECT_FALSE(s.Heading.isEmpty());
            if (!s.Told.Running || s.Told.Update.Lines.empty()) {
                continue;
            }
            ++depths;
            EXPECT_EQ(s.Told.Update.Depth, depths);
            const engine::AnalysisLine& line = s.Told.Update.Lines.front();
            ASSERT_LT(std::abs(line.Score), engine::kDecidedScore);
            const int whites = computers == White ? line.Score : -line.Score;
            EXPECT_EQ(s.Evaluation, QString::asprintf("%+.2f", whites / 100.0));
            EXPECT_TRUE(
                s.Line.endsWith(QString::fromStdString(engine::LineText(s.Told.Position, line.Pv))))
                << s.Line.toStdString();
        }
        if (level <= 3) {
            EXPECT_EQ(depths, engine::LevelInfo(level).Limits.MaxDepth); // every depth told
        } else {
            EXPECT_GE(depths, 2);
        }
        // At the end the view shows the turn chosen, the one then played, with its line.
        const ComputerPlayer::Thinking& last = seen.back().Told;
        ASSERT_FALSE(last.Update.Lines.empty());
        const engine::AnalysisLine& chosen = last.Update.Lines.front();
        EXPECT_TRUE(seen.back().Line.endsWith(
            QString::fromStdString(engine::LineText(last.Position, chosen.Pv))))
            << seen.back().Line.toStdString();
        EXPECT_EQ(FormatFen(engine::ToGame(engine::Play(last.Position, chosen.First))), GameFen());

        // Then the view thinks about the position after the computer's turn, its own way.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !view.ShowsComputersThinking() && view.Thinking() && view.Latest(); },
            20000));
        EXPECT_TRUE(view.HeadingText().isEmpty());
        std::vector<engine::Turn> persons;
        const TGame& game = controller.Game();
        engine::GenerateTurns(engine::FromGame(game.Pieces, game.Referee, false), engine::Rules{},
                              persons);
        EXPECT_NE(std::find(persons.begin(), persons.end(), view.Latest()->Lines.front().First),
                  persons.end());

        // Beneath it, what the computer thought of the turn it played stays told, its
        // evaluation from White's side, until another position is shown.
        form_->Computer().SetSide(0);
        const QString told = view.ComputersTurnText();
        EXPECT_TRUE(
            told.endsWith(QString::fromStdString(engine::LineText(last.Position, chosen.Pv))))
            << told.toStdString();
        if (std::abs(chosen.Score) < engine::kDecidedScore) {
            const int whites = computers == White ? chosen.Score : -chosen.Score;
            EXPECT_TRUE(told.contains(QString::asprintf("%+.2f", whites / 100.0)))
                << told.toStdString();
        }
        controller.ShowPosition(engine::ToGame(last.Position));
        EXPECT_TRUE(view.ComputersTurnText().isEmpty()) << "gone with the position it led to";
        DestroyForm();
    }
}

TEST_F(AnalysisWindowTest, ClosingTheViewOrTheWindowWhileTheComputerThinksIsSafe) {
    computerPauseMs_ = 1;
    AnalysisWindow& view = OpenView();
    // Closed at the computer's first depth: the computer thinks and plays on, the view stays
    // quiet, and opened again it thinks about the position after the computer's turn.
    bool closed = false;
    WatchComputer([&] {
        if (!closed && !seen_.back().Told.Update.Lines.empty()) {
            closed = true;
            form_->Analysis()->close();
        }
    });
    form_->Computer().SetLevel(5);
    form_->Computer().SetSide(White);
    ASSERT_TRUE(ComputerHasPlayed(White));
    ASSERT_TRUE(closed);
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(view.Thinking());
    form_->Menu().Item(MenuRole::AnalysisView)->trigger();
    ASSERT_TRUE(Deeper(view, 2));
    EXPECT_FALSE(view.ShowsComputersThinking());
    EXPECT_EQ(FormatFen(engine::ToGame(engine::FromGame(
                  form_->Controller().ShownPieces(), form_->Controller().ShownReferee(), false))),
              GameFen());

    // Its thinking dropped at its first depth (the person takes the side back), the view's own
    // comes back at once.
    bool dropped = false;
    WatchComputer([&] {
        if (!dropped && !seen_.back().Told.Update.Lines.empty()) {
            dropped = true;
            form_->Computer().SetSide(0);
        }
    });
    form_->Computer().SetSide(Black);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dropped; }, 20000));
    EXPECT_FALSE(seen_.back().Told.Running);
    EXPECT_FALSE(seen_.back().Told.TurnChosen);
    EXPECT_FALSE(view.ShowsComputersThinking());
    EXPECT_TRUE(view.Thinking());
    EXPECT_EQ(form_->Controller().Game().Referee.Turn, Black);

    // The whole window goes while the computer thinks, or holds its turn back, with the view
    // open.
    form_->Computer().SetActionPauseMs(60'000);
    form_->Computer().SetSide(Black);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.ShowsComputersThinking(); }, 20000));
    DestroyForm();
}

TEST_F(AnalysisWindowTest, TheComputerPlaysTheSameTurnWithTheViewOpen) {
    // The strongest level chooses by its node budget alone: the same turn from the same
    // position whether the view shows its thinking or not.
    computerPauseMs_ = 1;
    std::vector<std::string> played;
    for (const bool open : {false, true}) {
        TForm1& form = ShowForm();
        if (open) {
            form.Menu().Item(MenuRole::AnalysisView)->trigger();
            ASSERT_TRUE(Deeper(*form.Analysis(), 2));
            WatchComputer();
        }
        form.Computer().SetLevel(5);
        form.Computer().SetSide(Black);
        PlayWhitesFirstTurn();
        ASSERT_TRUE(ComputerHasPlayed(Black));
        if (open) {
            ASSERT_GE(seen_.size(), 3u);
            EXPECT_TRUE(seen_[1].ShowsComputers); // the view did show its thinking
        }
        played.push_back(GameFen());
        form.Computer().SetSide(0);
        DestroyForm();
    }
    EXPECT_EQ(played[0], played[1]);
}

} // namespace
} // namespace pelmo::testing
