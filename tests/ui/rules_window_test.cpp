// The rules window: every rule's example is a legal turn with the outcome its text teaches,
// each diagram shows what the board's painters draw for its position, the example glides as
// a game does, and F1 opens the window beside a game that still answers.

#include "support/positions.h"
#include "support/recording_toolkit.h"
#include "ui/teaching/rules_window.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>
#include <random>
#include <set>
#include <tuple>

namespace pelmo::testing {
namespace {

class RulesWindowTest : public WindowTest {};

int RuleNamed(const char* title) {
    for (int i = 0; i < kRuleCount; ++i) {
        if (QString::fromUtf8(kRules.at(i).Title) == QString::fromUtf8(title)) {
            return i;
        }
    }
    ADD_FAILURE() << "no rule " << title;
    return 0;
}

// What the line under the diagram says once the example has been played: the turn passed,
// a huff offered, the end of the game as the player's option has it.
TEST_F(RulesWindowTest, EveryExampleIsALegalTurnWithTheOutcomeItsRuleTeaches) {
    const struct {
        const char* Rule;
        bool NoMoveIsDraw;
        const char* Status;
    } cases[] = {
        {"Šachovnica a figúrky", true, "Ide čierny"},
        {"Ťah figúrkou", true, "Ide čierny"},
        {"Vyhadzovanie a reťaz", true, "Ide čierny"},
        {"Ukončenie ťahu", true, "Ide čierny"},
        {"Vyhadzovať nie je povinné", true, "Ide čierny · svieti červené X"},
        {"Fúkanie", true, "Ide čierny"},
        {"Dáma", true, "Ide čierny · svieti tlačidlo Remíza"},
        {"Dámou uprostred reťaze", true, "Ide čierny"},
        {"Koniec hry", true, "Vyhral Biely"},
        {"Remíza", true, "Ide čierny · svieti tlačidlo Remíza"},
        {"Remíza", false, "Ide čierny · svieti tlačidlo Remíza"},
        {"Klávesy", true, "Ide čierny"},
    };
    std::set<int> covered;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Rule);
        const int index = RuleNamed(c.Rule);
        covered.insert(index);
        RuleExample example(kRules.at(index));
        example.SetNoMoveIsDraw(c.NoMoveIsDraw);
        EXPECT_TRUE(example.PlayAtOnce());
        EXPECT_EQ(example.Status(), QString::fromUtf8(c.Status));
    }
    EXPECT_EQ(covered.size(), static_cast<std::size_t>(kRuleCount));
}

// Lessons play the positions of these rules by their index: reordering the table must not
// hand a lesson another rule's position.
TEST_F(RulesWindowTest, TheRulesLessonsPlayAreWhereTheirIndexSays) {
    EXPECT_EQ(static_cast<std::size_t>(RuleNamed("Ukončenie ťahu")), kEndTurnRule);
    EXPECT_EQ(static_cast<std::size_t>(RuleNamed("Fúkanie")), kHuffRule);
    EXPECT_EQ(static_cast<std::size_t>(RuleNamed("Dámou uprostred reťaze")), kCrownInChainRule);
    EXPECT_EQ(static_cast<std::size_t>(RuleNamed("Koniec hry")), kGameEndRule);
}

// What the rule says of a man crowned in the middle of its chain, held against the game's own
// count: the man's longest chain ends on the back row, the king goes on capturing, and a man
// that stops at its crown leaves the opponent no huff.
TEST_F(RulesWindowTest, AManCrownedInAChainGoesOnAsAKingAndItsLongestChainEndsAtTheCrown) {
    const Rule& rule = kRules.at(kCrownInChainRule);
    {
        RuleExample example(rule);
        const TGame& game = example.Game();
        const int man = game.Pieces.IndexAt(White, 3, 2);
        ASSERT_NE(man, 0);
        EXPECT_EQ(game.Referee.MaxCaptures[White][man], 1);
        ASSERT_TRUE(example.PlayAtOnce());
        const int king = example.Game().Pieces.IndexAt(White, 6, 5);
        ASSERT_NE(king, 0);
        EXPECT_TRUE(example.Game().Pieces.King[White][king]);
        EXPECT_EQ(example.Game().Pieces.ColorAt(2, 1), 0);
        EXPECT_EQ(example.Game().Pieces.ColorAt(5, 4), 0);
        EXPECT_EQ(example.Status(), QString::fromUtf8("Ide čierny"));
    }
    Rule stopsAtTheCrown = rule;
    stopsAtTheCrown.Example = "from 3 2; to 1 0; finish";
    RuleExample example(stopsAtTheCrown);
    ASSERT_TRUE(example.PlayAtOnce());
    const int king = example.Game().Pieces.IndexAt(White, 1, 0);
    ASSERT_NE(king, 0);
    EXPECT_TRUE(example.Game().Pieces.King[White][king]);
    EXPECT_EQ(example.Status(), QString::fromUtf8("Ide čierny"));
}

TEST_F(RulesWindowTest, TheHuffRuleOpensWithTheHuffOfferedAndTakesThePieceThatCouldCapture) {
    RuleExample example(kRules.at(kHuffRule));
    EXPECT_EQ(example.Status(), QString::fromUtf8("Ide biely · svieti červené X"));
    ASSERT_TRUE(example.PlayAtOnce());
    EXPECT_EQ(example.Game().Pieces.ColorAt(2, 3), 0); // the black man that could capture
    EXPECT_EQ(example.Game().Pieces.CountPieces(Black, false), 3);
}

TEST_F(RulesWindowTest, ABoardWithAPieceOnALightSquareIsRefused) {
    Rule wrong = kRules.at(0);
    wrong.Board[0] = "b.......";
    EXPECT_THROW(ParseDiagramBoard(wrong), std::invalid_argument);
    EXPECT_THROW(ParseDiagramActions("from 1 6; jump 2 5"), std::invalid_argument);
}

// The pixels of the diagram as the window shows it, against the board's own painters given a
// position the test writes down itself: flat and textured, a plain rule and one whose earlier
// turn (the huff's) has moved a piece before the diagram is shown.
TEST_F(RulesWindowTest, ADiagramShowsWhatTheBoardPainterDrawsForTheSamePosition) {
    const struct {
        const char* Rule;
        int Scheme;
        bool Textures;
        const char* Pieces; // colour, man/king, column, row
        int ToMove;
    } cases[] = {
        {"Dáma", 3, false, "W K 7 6; B K 6 1; B M 1 2; B M 4 3", White},
        {"Dáma", 4, true, "W K 7 6; B K 6 1; B M 1 2; B M 4 3", White},
        {"Fúkanie", 1, false, "W M 3 4; W M 6 7; B M 4 1; B M 1 2; B M 7 2; B M 2 3", White},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Rule) + " scheme " + std::to_string(c.Scheme));
        TNastavenia look;
        RecordingToolkit quiet;
        look.ApplyScheme(c.Scheme, quiet);
        look.UseTextures = c.Textures;

        RulesWindow window(look, nullptr);
        window.ShowRule(RuleNamed(c.Rule));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QImage shown =
            window.Diagram()->grab().toImage().convertToFormat(QImage::Format_RGB32);

        QWidget sizeSource;
        sizeSource.resize(RuleDiagram::kEdge, RuleDiagram::kEdge);
        QImage canvas(RuleDiagram::kEdge, RuleDiagram::kEdge, QImage::Format_RGB32);
        std::mt19937 random; // the diagram's tiles are laid out from the same default seed
        TPlocha board(quiet, sizeSource, canvas, random);
        PieceSprites sprites;
        sprites.Load(quiet);
        if (c.Textures) {
            board.CutTiles(look);
        }
        board.Paint(look);
        sprites.RescaleSprites(board);
        TRozhodca referee;
        referee.Turn = c.ToMove;
        PlayOptions marks;
        marks.MarkCapturable = true;
        sprites.Draw(canvas, ParsePosition(c.Pieces), referee, marks, board);

        ASSERT_EQ(shown.size(), canvas.size());
        int differing = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                differing += shown.pixel(x, y) != canvas.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(RulesWindowTest, TheButtonPlaysTheExampleWithTheGlideOfAGame) {
    TNastavenia look;
    RecordingToolkit quiet;
    look.ApplyScheme(1, quiet);
    RulesWindow window(look, nullptr);
    window.ShowRule(RuleNamed("Ťah figúrkou"));
    // A glide still slow enough to be caught halfway, without the pauses between actions.
    window.Diagram()->Example().SetIntervals(20, 1);
    window.show();
    // The button plays on a fresh game of the diagram: looked up after the click.
    const auto game = [&]() -> const TGame& { return window.Diagram()->Example().Game(); };
    EXPECT_EQ(window.PlayButton()->text(), QString::fromUtf8("Ukázať ťah"));
    window.PlayButton()->click();
    EXPECT_FALSE(window.PlayButton()->isEnabled());
    // The man from (2, 5) glides to (3, 4) in the game's sixteenths of a square.
    ASSERT_TRUE(QTest::qWaitFor([&] { return game().Pieces.AnimColor == White; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return game().Pieces.OffsetX > 0; }, 2000));
    EXPECT_LT(game().Pieces.OffsetX, 16);
    EXPECT_EQ(game().Pieces.OffsetY, -game().Pieces.OffsetX);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.PlayButton()->isEnabled(); }, 10000));
    EXPECT_EQ(game().Pieces.ColorAt(3, 4), White);
    EXPECT_EQ(game().Referee.Turn, Black);
    EXPECT_EQ(window.Status()->text(), QString::fromUtf8("Ide čierny"));
    EXPECT_EQ(window.PlayButton()->text(), QString::fromUtf8("Ukázať znova"));
    // Another rule puts its own position back, whatever was played before.
    window.ShowRule(RuleNamed("Šachovnica a figúrky"));
    EXPECT_EQ(window.Diagram()->Example().Game().Pieces, TFigurky());
}

TEST_F(RulesWindowTest, F1OpensTheRulesBesideAGameThatStillAnswersClicks) {
    WritePlainSettings();
    TForm1& form = ShowForm();
    QMenuBar* bar = form.menuBar();
    // The rules come after every item the bar had: Hra, Nastavenia, O hre..., then the
    // lessons beside them.
    const QList<QAction*> items = bar->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0], form.MenuItems.at(1));
    EXPECT_EQ(items[1], form.MenuItems.at(2));
    EXPECT_EQ(items[2], form.MenuItems.at(3));
    EXPECT_EQ(items[3], form.MenuItems.at(kRulesItem));
    EXPECT_EQ(items[3]->text(), QString::fromUtf8("Pravidlá hry"));
    EXPECT_EQ(items[3]->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(items[4], form.MenuItems.at(kLessonsItem));
    EXPECT_EQ(items[4]->text(), QString::fromUtf8("Cvičenia"));

    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_F1);
    auto* rules = dynamic_cast<RulesWindow*>(form.findChild<QWidget*>(kRulesWindowName));
    ASSERT_NE(rules, nullptr);
    EXPECT_TRUE(rules->isVisible());
    EXPECT_TRUE(rules->isWindow());
    EXPECT_FALSE(rules->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(rules->windowTitle(), QString::fromUtf8("Pravidlá hry — Pelmo"));

    // The game beside it: a white man moves.
    ClickCell(1, 6);
    ClickCell(0, 5);
    EXPECT_EQ(form.Controller().Game().Pieces.ColorAt(0, 5), White);
    EXPECT_TRUE(rules->isVisible());

    // A second F1 brings the same window forward rather than a second one.
    rules->ShowRule(3);
    form.MenuItems.at(kRulesItem)->trigger();
    EXPECT_EQ(form.findChildren<QWidget*>(kRulesWindowName).size(), 1);
    EXPECT_EQ(rules->CurrentRule(), 3);
}

// The examples play on games of their own: while every one of them runs beside a game half
// through its turn, that game keeps its position, its record, its take-back, its buttons and
// its glide, and no message of theirs (a huff, a won or drawn end) reaches its window.
TEST_F(RulesWindowTest, TheExamplesNeverTouchTheGameOnTheBoard) {
    WritePlainSettings();
    TForm1& form = ShowForm();
    ClickCell(1, 6);
    ClickCell(0, 5); // moved, the turn not finished: the finish button lit
    GameController& controller = form.Controller();
    const auto board = [&] {
        return std::tuple(TakeSnapshot(controller.Game()), controller.Game().Referee.GameOver,
                          controller.Record().Steps, controller.Keeper().CanUndo(),
                          std::array<bool, 3>{form.SpeedButton1->isEnabled(),
                                              form.SpeedButton2->isEnabled(),
                                              form.SpeedButton3->isEnabled()},
                          controller.Ui().GlideRunning());
    };
    const auto before = board();
    ASSERT_FALSE(std::get<2>(before).empty());
    ASSERT_TRUE(form.SpeedButton2->isEnabled());
    messages_.clear();

    form.MenuItems.at(kRulesItem)->trigger();
    auto* rules = dynamic_cast<RulesWindow*>(form.findChild<QWidget*>(kRulesWindowName));
    ASSERT_NE(rules, nullptr);
    for (int index = 0; index < kRuleCount; ++index) {
        SCOPED_TRACE(kRules.at(index).Title);
        rules->ShowRule(index);
        EXPECT_TRUE(rules->Diagram()->Example().PlayAtOnce());
        EXPECT_EQ(board(), before);
    }
    // With their glides and pauses, as the button plays them, at a test's pace: the huff,
    // and the game's end.
    for (const char* title : {"Fúkanie", "Koniec hry"}) {
        SCOPED_TRACE(title);
        rules->ShowRule(RuleNamed(title));
        rules->Diagram()->Example().SetIntervals(1, 1);
        rules->PlayButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rules->PlayButton()->isEnabled(); }, 15000));
        EXPECT_EQ(board(), before);
    }
    EXPECT_EQ(rules->Status()->text(), QString::fromUtf8("Vyhral Biely"));
    EXPECT_TRUE(messages_.empty()) << messages_.front();

    // And the game goes on from where it stood.
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(controller.Game().Referee.Turn, Black);
}

} // namespace
} // namespace pelmo::testing
