// The side windows on a small screen: the move list with a review's graph, the rules, the
// lessons and the list of a file's games each open whole on the main
// window's screen, in either language and after a switch; where the screen has room beside
// the main window none covers the board or the panel's buttons; and they follow the main window
// to another screen.

#include "ui/desktop/language.h"
#include "ui/records/move_list_window.h"
#include "ui/records/record_choice.h"
#include "ui/teaching/lessons.h"
#include "ui/teaching/rules_window.h"
#include "window_fixture.h"

#include <QAction>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <algorithm>

namespace pelmo::testing {
namespace {

class SideWindowsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings(); // the main window at its least size, in the screen's corner
    }

    struct Opened {
        const char* Name;
        QWidget* Window;
    };

    // Every side window, opened as the player opens it.
    std::vector<Opened> OpenAll(TForm1& form) {
        PlayFourTurns();
        form.Records().ShowMoveList();
        MoveListWindow* list = form.Records().MoveList();
        // A review's verdicts and graph, as the review gives them.
        list->ShowReview(std::vector<TurnAnnotation>(4, {"?!", "", 30}), 0);
        form.MenuItems.at(kRulesItem)->trigger();
        form.MenuItems.at(kLessonsItem)->trigger();
        form.Controller().LeaveLesson(); // the review is of the game, not of a lesson
        PdnGameEntry refused;
        refused.Tags.White = "Anna";
        refused.Tags.Black = "Boris";
        refused.Tags.Event = "Klubový turnaj v Banskej Bystrici, finále";
        refused.Result = "*";
        refused.Refusal = "Hra sa hrá podľa iných pravidiel.";
        games_ =
            std::make_unique<RecordChoiceDialog>(&form, std::vector<PdnGameEntry>(12, refused));
        games_->show();
        return {{"move list", list},
                {"rules", form.findChild<QWidget*>(kRulesWindowName)},
                {"lessons", form.findChild<QWidget*>(kLessonsWindowName)},
                {"games of a file", games_.get()}};
    }

    // Whole on the main window's screen, title bar included; and, where the screen has room
    // beside the main window (a netbook's has; 1280 × 800 at twice the size is smaller than
    // the main window), clear of the board and the panel's buttons.
    static bool RoomBeside(TForm1& form) {
        return form.screen()->availableGeometry().width() >= form.frameGeometry().width() + 400;
    }

    static void ExpectPlaced(const std::vector<Opened>& windows, TForm1& form) {
        const QRect available = form.screen()->availableGeometry();
        const bool room = RoomBeside(form);
        std::vector<QRect> used{QRect(form.Image1->mapToGlobal(QPoint(0, 0)), form.Image1->size())};
        for (const Button button : {Button::FinishMove, Button::Huff, Button::Draw}) {
            const GlyphButton* glyph = form.SpeedButton(button);
            used.emplace_back(glyph->mapToGlobal(QPoint(0, 0)), glyph->size());
        }
        for (const Opened& opened : windows) {
            SCOPED_TRACE(opened.Name);
            ASSERT_NE(opened.Window, nullptr);
            const QRect frame = opened.Window->frameGeometry();
            EXPECT_TRUE(available.contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                << " on " << available.width() << "x" << available.height();
            if (room) {
                for (const QRect& rect : used) {
                    EXPECT_FALSE(frame.intersects(rect)) << frame.x() << "," << frame.y();
                }
            }
        }
    }

    std::unique_ptr<RecordChoiceDialog> games_;

    void TearDown() override {
        games_.reset();
        WindowTest::TearDown();
    }
};

TEST_F(SideWindowsTest, EachIsWholeOnTheScreenAndClearOfTheGameInEitherLanguage) {
    for (const Language language : {Language::Slovak, Language::English}) {
        SCOPED_TRACE(LanguageCode(language).toStdString());
        const LanguageTexts texts(language);
        TForm1& form = ShowForm();
        ExpectPlaced(OpenAll(form), form);
        games_.reset();
        DestroyForm();
    }
}

// After a switch of language every window's texts change their size: the windows still fit,
// and the lessons' names are whole.
TEST_F(SideWindowsTest, EachIsStillWholeAndClearAfterASwitchOfLanguage) {
    const LanguageTexts texts(Language::Slovak);
    TForm1& form = ShowForm();
    const std::vector<Opened> windows = OpenAll(form);
    for (const Language language : {Language::English, Language::Slovak, Language::English}) {
        SCOPED_TRACE(LanguageCode(language).toStdString());
        ChooseLanguage(language);
        // Each window fits its new texts once it has them, a few events later: on a loaded
        // machine that is more than a fixed pause.
        const QRect available = form.screen()->availableGeometry();
        QTest::qWait(50);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return std::all_of(windows.begin(), windows.end(), [&](const Opened& opened) {
                    return opened.Window != nullptr &&
                           available.contains(opened.Window->frameGeometry());
                });
            },
            2000));
        ExpectPlaced(windows, form);
        const auto* lessons = dynamic_cast<LessonsWindow*>(windows.at(2).Window);
        ASSERT_NE(lessons, nullptr);
        EXPECT_GE(lessons->Titles()->width(),
                  lessons->Titles()->sizeHintForColumn(0) + 2 * lessons->Titles()->frameWidth());
    }
    ChooseLanguage(Language::Slovak);
}

// A window the player has moved, closed and opened again stays where the player put it,
// as long as that place is still whole and clear.
TEST_F(SideWindowsTest, AWindowOpenedAgainKeepsAPlaceThePlayerGaveIt) {
    TForm1& form = ShowForm();
    if (!RoomBeside(form)) {
        GTEST_SKIP() << "no place on this screen is clear of the main window's board";
    }
    form.MenuItems.at(kRulesItem)->trigger();
    QWidget* rules = form.findChild<QWidget*>(kRulesWindowName);
    ASSERT_NE(rules, nullptr);
    const QRect available = form.screen()->availableGeometry();
    const QPoint corner = available.bottomRight() - QPoint(rules->frameGeometry().width() - 1,
                                                           rules->frameGeometry().height() - 1);
    rules->move(corner);
    rules->close();
    form.MenuItems.at(kRulesItem)->trigger();
    EXPECT_EQ(rules->frameGeometry().topLeft(), corner);
    // Moved off the screen, it comes back where the rule puts it.
    rules->move(available.right() - 10, available.top());
    rules->close();
    form.MenuItems.at(kRulesItem)->trigger();
    EXPECT_TRUE(available.contains(rules->frameGeometry()));
}

// The main window made larger covers the lessons where they were: they move beside it again.
TEST_F(SideWindowsTest, TheyMoveOffTheMainWindowWhenItGrows) {
    TForm1& form = ShowForm();
    if (!RoomBeside(form)) {
        GTEST_SKIP() << "no place on this screen is clear of the main window's board";
    }
    form.MenuItems.at(kLessonsItem)->trigger();
    QWidget* lessons = form.findChild<QWidget*>(kLessonsWindowName);
    ASSERT_NE(lessons, nullptr);
    const QRect before = lessons->frameGeometry();
    form.resize(form.width() + 80, form.height() + 80);
    ASSERT_TRUE(form.frameGeometry().intersects(before));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lessons->frameGeometry() != before; }));
    ExpectPlaced({{"lessons", lessons}}, form);
    EXPECT_FALSE(lessons->frameGeometry().intersects(form.frameGeometry()));
}

// The main window moved to the other screen takes its side windows with it.
TEST_F(SideWindowsTest, TheyFollowTheMainWindowToAnotherScreen) {
    TForm1& form = ShowForm();
    const std::vector<Opened> windows = OpenAll(form);
    QScreen* other = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        other = screen != form.screen() ? screen : other;
    }
    ASSERT_NE(other, nullptr);
    form.move(other->availableGeometry().topLeft() + QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.screen() == other; }));
    QTest::qWait(200);
    for (const Opened& opened : windows) {
        SCOPED_TRACE(opened.Name);
        if (opened.Window->isVisible()) {
            EXPECT_TRUE(other->availableGeometry().contains(opened.Window->frameGeometry()));
        }
    }
}

} // namespace
} // namespace pelmo::testing
