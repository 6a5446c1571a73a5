// The lessons: each is solved by its own turn played through the window and not by a wrong
// one, the hint frames the turn, progress is kept, and the game in progress comes back
// exactly as it was, its record and take-back included.

#include "core/game_history.h"
#include "persistence/resume_pair.h"
#include "persistence/saved_game.h"
#include "ui/desktop/language.h"
#include "ui/teaching/lessons.h"
#include "ui/teaching/rule_example.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace pelmo::testing {
namespace {

class LessonsTest : public WindowTest {
  protected:
    LessonsWindow& OpenLessons(TForm1& form) {
        form.MenuItems.at(kLessonsItem)->trigger();
        auto* window = dynamic_cast<LessonsWindow*>(form.findChild<QWidget*>(kLessonsWindowName));
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // A turn as a person plays it: clicks on the board, the huff button, Enter.
    void PlayByPerson(TForm1& form, const char* turn) {
        for (const Action& action : ParseDiagramActions(turn)) {
            switch (action.Kind) {
            case ActionKind::Huff:
                QTest::mouseClick(form.SpeedButton(Button::Huff), Qt::LeftButton);
                ClickCell(action.At.X, action.At.Y);
                break;
            case ActionKind::From:
            case ActionKind::To:
                ClickCell(action.At.X, action.At.Y);
                break;
            case ActionKind::Finish:
                QTest::keyClick(&form, Qt::Key_Return);
                break;
            }
        }
    }

    static QString Text(const char* text) { return QString::fromUtf8(text); }
};

TEST_F(LessonsTest, EachLessonIsSolvedByItsTurnAndNotByAWrongOne) {
    // A wrong turn for each lesson: stopping a chain early (also right after a crown), not
    // huffing, a quiet move where a capture or a crown was the point.
    const char* const wrong[kLessonCount] = {
        "from 1 6; to 3 4; finish", "from 6 7; to 7 6; finish", "from 0 7; to 1 6; finish",
        "from 5 6; to 4 5; finish", "from 0 7; to 1 6; finish", "from 6 7; to 5 6; finish",
        "from 6 7; to 5 6; finish", "from 3 2; to 1 0; finish", "from 5 2; to 4 1; finish",
    };
    WritePlainSettings();
    TForm1& form = ShowForm();
    LessonsWindow& lessons = OpenLessons(form);
    for (int i = 0; i < kLessonCount; ++i) {
        const Lesson& lesson = kLessons.at(static_cast<std::size_t>(i));
        SCOPED_TRACE(lesson.Play.Title);
        lessons.Start(i);
        ASSERT_TRUE(form.Controller().InLesson());
        EXPECT_EQ(form.Controller().Game().Referee.Turn, White);
        EXPECT_EQ(lessons.Status()->text(), Text("Ste na ťahu s bielymi."));
        PlayByPerson(form, wrong[i]);
        EXPECT_EQ(lessons.Status()->text(),
                  Text("Takto nie. Skúste to znova alebo si nechajte poradiť."));
        EXPECT_FALSE(LessonProgress::Solved(i));

        QTest::mouseClick(lessons.RetryButton(), Qt::LeftButton);
        EXPECT_EQ(TakeSnapshot(form.Controller().Game()), LessonStart(lesson, true));
        PlayByPerson(form, lesson.Play.Example);
        EXPECT_EQ(lessons.Status()->text(), Text("Výborne, úloha je splnená!"));
        EXPECT_TRUE(LessonProgress::Solved(i));
    }
}

// The engine's judgement: another turn as good as the lesson's own solves it too.
TEST_F(LessonsTest, AnotherTurnAsGoodAsTheBestSolvesTheTask) {
    // "Dáma berie zďaleka": landing just behind the man takes it as well.
    const Lesson& lesson = kLessons.at(2);
    // The example keeps the rule it is given, so the rule outlives it.
    const Rule otherTurn{lesson.Play.Title,
                         lesson.Play.Body,
                         lesson.Play.Board,
                         lesson.Play.ToMove,
                         lesson.Play.Setup,
                         "from 0 7; to 4 3; finish",
                         false};
    RuleExample other(otherTurn);
    ASSERT_TRUE(other.PlayAtOnce());
    EXPECT_TRUE(TurnSolves(lesson, TakeSnapshot(other.Game()), true));
}

TEST_F(LessonsTest, TheHintFramesTheLessonsTurn) {
    WritePlainSettings();
    TForm1& form = ShowForm();
    LessonsWindow& lessons = OpenLessons(form);
    lessons.Start(1); // the huff: the huffed man, the piece to move, its landing
    EXPECT_TRUE(LessonHintOutlines(form).empty());
    QTest::mouseClick(lessons.HintButton(), Qt::LeftButton);
    const std::vector<SquareOutline> hint = LessonHintOutlines(form);
    ASSERT_EQ(hint.size(), 3u);
    EXPECT_EQ(hint[0].At, (Cell{2, 3}));
    EXPECT_EQ(hint[0].Color, QColor(220, 50, 40));
    EXPECT_EQ(hint[1].At, (Cell{6, 7}));
    EXPECT_EQ(hint[2].At, (Cell{7, 6}));
    // The board shows the frame: the huffed man's square has the hint's red at its edge.
    const double cell = form.BoardView().BoardSize / 8.0;
    const QImage board = form.Bitmap();
    const QPoint edge(static_cast<int>(2 * cell + cell / 2), static_cast<int>(3 * cell) + 1);
    EXPECT_EQ(board.pixelColor(edge * board.devicePixelRatio()), QColor(220, 50, 40));
    // Playing on takes the frame away.
    PlayByPerson(form, kLessons.at(1).Play.Example);
    EXPECT_TRUE(LessonHintOutlines(form).empty());
}

// The hint and the retry are for the board: after either, its keys work at once (F huffs),
// without a click on the board first.
TEST_F(LessonsTest, TheBoardHasTheKeysAgainAfterTheHintAndTheRetry) {
    WritePlainSettings();
    TForm1& form = ShowForm();
    LessonsWindow& lessons = OpenLessons(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lessons));
    lessons.Start(1); // the huff
    for (QPushButton* button : {lessons.HintButton(), lessons.RetryButton()}) {
        SCOPED_TRACE(button->text().toStdString());
        lessons.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&lessons));
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        EXPECT_EQ(form.Controller().Game().Pieces.HuffMode, 0);
        // A button's key clicks it as the mouse would, a moment later.
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_F);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.Controller().Game().Pieces.HuffMode != 0; }));
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_F); // and off again
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.Controller().Game().Pieces.HuffMode == 0; }));
    }
}

// Every lesson's name is whole in the list, in either language and after a switch, and the
// list shows them all without a scroll bar.
TEST_F(LessonsTest, TheNamesAreWholeInEitherLanguage) {
    WritePlainSettings();
    const LanguageTexts texts(Language::Slovak);
    TForm1& form = ShowForm();
    LessonsWindow& lessons = OpenLessons(form);
    for (const Language language : {Language::English, Language::Slovak, Language::English}) {
        ChooseLanguage(language);
        QCoreApplication::processEvents();
        QListWidget* titles = lessons.Titles();
        ASSERT_EQ(titles->count(), kLessonCount);
        for (int i = 0; i < titles->count(); ++i) {
            const QListWidgetItem* item = titles->item(i);
            SCOPED_TRACE(item->text().toStdString());
            EXPECT_EQ(item->text().trimmed(),
                      QCoreApplication::translate(kLessonsContext, kLessons.at(i).Play.Title));
            const QRect shown = titles->visualItemRect(item);
            EXPECT_TRUE(titles->viewport()->rect().contains(shown));
            EXPECT_GE(shown.width(), titles->fontMetrics().horizontalAdvance(item->text()));
        }
    }
}

TEST_F(LessonsTest, TheGameInProgressComesBackExactly) {
    WritePlainSettings();
    TForm1& form = ShowForm();
    // Two turns, the second taken back: the record has a redo waiting.
    ClickCell(3, 6);
    ClickCell(2, 5);
    QTest::keyClick(&form, Qt::Key_Return);
    ClickCell(2, 1);
    ClickCell(3, 2);
    QTest::keyClick(&form, Qt::Key_Return);
    form.MenuItems.at(kUndoItem)->trigger();
    ClickCell(2, 1); // a selection, part of the saved state
    GameController& controller = form.Controller();
    const GameSnapshot before = TakeSnapshot(controller.Game());
    const GameRecord record = controller.Record();
    const std::size_t undos = controller.Keeper().Journal.History.UndoCount();
    ASSERT_TRUE(controller.Keeper().CanRedo());
    const bool redoItem = form.MenuItems.at(kRedoItem)->isEnabled();

    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "Späť k hre" : "the window closed");
        LessonsWindow& lessons = OpenLessons(form);
        ASSERT_TRUE(controller.InLesson());
        PlayByPerson(form, kLessons.at(static_cast<std::size_t>(lessons.Current())).Play.Example);
        form.MenuItems.at(kUndoItem)->trigger(); // take-back inside the lesson is its own
        if (byButton) {
            QTest::mouseClick(lessons.BackButton(), Qt::LeftButton);
        } else {
            lessons.close();
        }
        EXPECT_FALSE(controller.InLesson());
        EXPECT_EQ(TakeSnapshot(controller.Game()), before);
        EXPECT_EQ(controller.Record().Start, record.Start);
        EXPECT_EQ(controller.Record().Steps, record.Steps);
        EXPECT_EQ(controller.Keeper().Journal.History.UndoCount(), undos);
        EXPECT_TRUE(controller.Keeper().CanRedo());
        EXPECT_EQ(form.MenuItems.at(kRedoItem)->isEnabled(), redoItem);
        EXPECT_EQ(controller.Game().Referee.Turn, Black);
    }
    // The game goes on where it stood: the redo brings Black's turn back.
    form.MenuItems.at(kRedoItem)->trigger();
    EXPECT_EQ(controller.Game().Referee.Turn, White);
}

// Closing the game in the middle of a lesson keeps the game in progress for resume, not the
// lesson's position.
TEST_F(LessonsTest, TheGameKeptAtTheCloseIsTheGameInProgress) {
    WritePlainSettings();
    TForm1& form = ShowForm();
    form.Records().ResumeFolder = QDir::current().filePath("data");
    ClickCell(3, 6);
    ClickCell(2, 5);
    QTest::keyClick(&form, Qt::Key_Return);
    const std::string inProgress = FormatSavedGame(form.Controller().Game());
    LessonsWindow& lessons = OpenLessons(form);
    PlayByPerson(form, kLessons.at(static_cast<std::size_t>(lessons.Current())).Play.Example);
    ASSERT_TRUE(form.Controller().InLesson());
    DestroyForm();
    const std::optional<ResumePair> kept = ReadResumePair("data");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->SavedGame, inProgress);
}

} // namespace
} // namespace pelmo::testing
