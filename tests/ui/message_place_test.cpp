// The window's place for its added messages: in the menu bar's free part, on no caption and
// on nothing of the board or the side panel at any size and in either language; a text too
// long for it shortened with the whole in its tooltip; while the endgame database builds and
// the computer thinks, the panel pixel for pixel as without them, and the whole window so
// once they are done; and the tip of a first game, once.

#include "ui/computer/computer_player.h"
#include "ui/desktop/language.h"
#include "ui/desktop/menu_bar_note.h"
#include "ui/desktop/message_place.h"
#include "ui/desktop/stored_options.h"
#include "ui/play/turn_tip.h"
#include "window_fixture.h"

#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <QThread>
#include <atomic>
#include <vector>

namespace pelmo::testing {
namespace {

using Topic = MessagePlace::Topic;

class MessagePlaceTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
        // The database's build goes on until the test lets it finish.
        endgameBuild_ = [this](const engine::EndgamePlan& plan, std::span<const std::uint8_t> done,
                               const engine::EndgameWrite& write,
                               const engine::EndgameProgress& progress,
                               const std::atomic<bool>* cancel) {
            while (!release_ && !*cancel) {
                progress(1, 4);
                QThread::msleep(2);
            }
            return engine::BuildEndgameDatabaseInto(plan, done, write, progress, cancel);
        };
    }

    // The place and the menu captions in the window's coordinates.
    QRect PlaceRect() const {
        const MessagePlace& place = form_->Messages();
        return {place.mapTo(form_.get(), QPoint()), place.size()};
    }
    std::vector<QRect> CaptionRects() const {
        std::vector<QRect> rects;
        QMenuBar* bar = form_->menuBar();
        for (QAction* item : bar->actions()) {
            const QRect r = bar->actionGeometry(item);
            rects.emplace_back(bar->mapTo(form_.get(), r.topLeft()), r.size());
        }
        return rects;
    }
    // Every specified part of the window: the client area (board and panel) and the captions.
    std::vector<QRect> SpecifiedParts() const {
        std::vector<QRect> parts = CaptionRects();
        parts.push_back(form_->centralWidget()->geometry());
        return parts;
    }

    static void ExpectSamePixels(const QImage& a, const QImage& b, const QRect& part,
                                 const char* what) {
        EXPECT_EQ(a.copy(part), b.copy(part)) << what << " at " << part.x() << "," << part.y()
                                              << " " << part.width() << "x" << part.height();
    }

    engine::Rules Rules() const {
        return engine::Rules{.NoMoveIsDraw = form_->Controller().Settings().NoMoveIsDraw};
    }

    std::atomic<bool> release_{false};
};

TEST_F(MessagePlaceTest, ItCoversNoCaptionBoardOrPanelAtEverySizeInBothLanguages) {
    const QString longText = QString::fromUtf8(
        "Ťah ukončíte klávesom Enter alebo zelenou fajkou, a ešte oveľa dlhší text, ktorý sa "
        "nikdy celý nezmestí");
    for (const Language language : {Language::Slovak, Language::English}) {
        SCOPED_TRACE(language == Language::Slovak ? "Slovak" : "English");
        const LanguageTexts texts(language);
        TForm1& form = ShowForm();
        MessagePlace& place = form.Messages();
        for (const QSize size : {QSize(560, 420), QSize(740, 600), QSize(960, 820)}) {
            SCOPED_TRACE(size.width());
            form.resize(size);
            QCoreApplication::processEvents();
            for (const Topic topic : {Topic::Failure, Topic::Verdict, Topic::Thinking,
                                      Topic::Review, Topic::Endgames, Topic::Tip}) {
                place.Say(topic, {.Text = longText, .Percent = 40, .Busy = true, .Cancel = [] {}});
                QCoreApplication::processEvents();
                ASSERT_TRUE(place.isVisible());
                EXPECT_EQ(place.ShownTopic(), topic);
                const QRect shown = PlaceRect();
                EXPECT_TRUE(form.menuBar()->geometry().contains(shown));
                for (const QRect& part : SpecifiedParts()) {
                    EXPECT_FALSE(part.intersects(shown));
                }
                // Shortened, never clipped: the whole in the tooltip.
                EXPECT_TRUE(place.Elided());
                EXPECT_TRUE(place.ShownText().endsWith(QChar(0x2026)));
                EXPECT_LE(place.fontMetrics().horizontalAdvance(place.ShownText()), shown.width());
                EXPECT_TRUE(place.toolTip().startsWith(longText));
                place.Clear(topic);
                EXPECT_FALSE(place.isVisible());
            }
            // A short one whole, at the panel's text size.
            place.Say(Topic::Verdict, {.Text = QString::fromUtf8("Výhra za 3 ťahy")});
            EXPECT_FALSE(place.Elided());
            EXPECT_EQ(place.ShownText(), QString::fromUtf8("Výhra za 3 ťahy"));
            EXPECT_EQ(place.font().pixelSize(), MessagePlace::kTextPixels);
            place.Clear(Topic::Verdict);
        }
        DestroyForm();
    }
}

// The note that says who plays stays where a message fits beside it; where it does not, the
// message covers it whole, with the bar's own background, and gives it back when done.
TEST_F(MessagePlaceTest, TheBarsNoteStaysBesideAMessageThatFitsAndWaitsUnderOneThatDoesNot) {
    TForm1& form = ShowForm();
    MessagePlace& place = form.Messages();
    auto* note = form.menuBar()->findChild<MenuBarNote*>();
    ASSERT_NE(note, nullptr);
    const auto noteText = [&] {
        const int width = note->fontMetrics().horizontalAdvance(note->text());
        return QRect(note->geometry().right() + 1 - width, 0, width, note->height());
    };
    form.Computer().SetSide(Black); // the note says who plays; White is to move
    form.resize(960, 820);
    QCoreApplication::processEvents();
    ASSERT_TRUE(note->isVisible());
    ASSERT_FALSE(note->text().isEmpty());
    place.Say(Topic::Endgames, {.Text = QString::fromUtf8("Koncovky 40 %"), .Percent = 40});
    QCoreApplication::processEvents();
    ASSERT_TRUE(place.isVisible());
    EXPECT_FALSE(place.geometry().intersects(noteText()));
    EXPECT_FALSE(place.Elided());

    form.resize(560, 420);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QString longText = QString::fromUtf8("Ťah ukončíte klávesom Enter alebo zelenou fajkou");
    place.Say(Topic::Tip, {.Text = longText});
    QCoreApplication::processEvents();
    ASSERT_TRUE(place.isVisible());
    EXPECT_TRUE(place.geometry().contains(noteText()));
    const QRect covered = PlaceRect();
    const QImage over = form.grab().toImage().copy(covered);
    note->hide(); // nothing of it shows through the place
    QCoreApplication::processEvents();
    EXPECT_EQ(PlaceRect(), covered);
    EXPECT_EQ(form.grab().toImage().copy(covered), over);
    note->show();
    place.Clear(Topic::Tip);
    place.Clear(Topic::Endgames);
    EXPECT_TRUE(note->isVisible());
    form.Computer().SetSide(0);
}

TEST_F(MessagePlaceTest, TheMostPressingMessageShowsAndTheOthersWait) {
    TForm1& form = ShowForm();
    MessagePlace& place = form.Messages();
    int cancelled = 0;
    place.Say(Topic::Endgames, {.Text = "build", .Percent = 10});
    place.Say(Topic::Review, {.Text = "review", .Cancel = [&] { ++cancelled; }});
    EXPECT_EQ(place.ShownTopic(), Topic::Review);
    QTest::mouseClick(&place, Qt::LeftButton);
    EXPECT_EQ(cancelled, 1);
    place.Clear(Topic::Review);
    EXPECT_EQ(place.ShownTopic(), Topic::Endgames);
    QTest::mouseClick(&place, Qt::LeftButton); // nothing to cancel
    EXPECT_EQ(cancelled, 1);
    place.Clear(Topic::Endgames);
    EXPECT_EQ(place.Shown(), nullptr);
    // A message with a time of its own goes by itself; said again, its time starts anew.
    place.Say(Topic::Failure, {.Text = "failed", .ForMs = 30});
    QTest::qWait(15);
    place.Say(Topic::Failure, {.Text = "failed again", .ForMs = 60});
    QTest::qWait(35);
    EXPECT_EQ(place.ShownTopic(), Topic::Failure);
    EXPECT_TRUE(QTest::qWaitFor([&] { return place.Shown() == nullptr; }, 2000));
}

TEST_F(MessagePlaceTest, WhileTheDatabaseBuildsAndTheComputerThinksThePanelIsAsWithoutThem) {
    for (const Language language : {Language::Slovak, Language::English}) {
        const bool english = language == Language::English;
        SCOPED_TRACE(english ? "English" : "Slovak");
        const LanguageTexts texts(language);
        release_ = false;
        QDir("cache").removeRecursively(); // the database the first language had built
        TForm1& form = ShowForm();
        const QImage idle = form.grab().toImage();
        ASSERT_EQ(form.Messages().Shown(), nullptr);

        // The database builds.
        form.Computer().Endgames().For(Rules());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return form.Messages().ShownTopic() == Topic::Endgames; }, 5000));
        EXPECT_TRUE(form.Messages().Shown()->Text.startsWith(english ? "Endgames" : "Koncovky"));
        const QImage building = form.grab().toImage();
        for (const QRect& part : SpecifiedParts()) {
            ExpectSamePixels(idle, building, part, "while the database builds");
        }
        EXPECT_NE(idle.copy(PlaceRect()), building.copy(PlaceRect()));

        // And the computer thinks: a hint's search, the strongest, seen before it answers.
        form.Computer().Hint();
        ASSERT_EQ(form.Messages().ShownTopic(), Topic::Thinking);
        EXPECT_EQ(form.Messages().Shown()->Text,
                  english ? QString::fromUtf8("The computer is thinking…")
                          : QString::fromUtf8("Počítač premýšľa…"));
        const QImage thinking = form.grab().toImage();
        for (const QRect& part : SpecifiedParts()) {
            ExpectSamePixels(idle, thinking, part, "while the computer thinks");
        }

        // Both done: the window is again exactly as it was.
        release_ = true;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return form.Computer().Endgames().For(Rules()) != nullptr &&
                       !form.Computer().IsSearching();
            },
            20000));
        form.Computer().ClearHint();
        QCoreApplication::processEvents();
        EXPECT_EQ(form.Messages().Shown(), nullptr);
        EXPECT_EQ(form.grab().toImage(), idle);
        DestroyForm();
    }
}

TEST_F(MessagePlaceTest, ATurnLeftUnfinishedGetsItsTipOnceAndItGoesWithTheTurn) {
    TForm1& form = ShowForm();
    TurnTip tip(form.Controller(), 10);
    std::vector<bool> told;
    tip.Changed = [&](bool showing) { told.push_back(showing); };
    tip.Update();
    QTest::qWait(40);
    EXPECT_TRUE(told.empty()) << "nothing moved yet";

    ClickCell(1, 6);
    ClickCell(0, 5); // moved, the turn not finished
    tip.Update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.Showing(); }, 2000));
    EXPECT_EQ(TurnTip::Text(),
              QString::fromUtf8("Ťah ukončíte klávesom Enter alebo zelenou fajkou"));
    EXPECT_TRUE(StoredOptions().Boolean(TurnTip::kToldKey, false));

    QTest::keyClick(&form, Qt::Key_Return);
    tip.Update();
    EXPECT_FALSE(tip.Showing());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));

    // Black's turn left open as well, and a tip made anew: it was said once, that is all.
    ClickCell(0, 1);
    ClickCell(1, 2);
    TurnTip later(form.Controller(), 10);
    later.Update();
    tip.Update();
    QTest::qWait(60);
    EXPECT_FALSE(later.Showing());
    EXPECT_FALSE(tip.Showing());
}

// The window's own tip, after the board's clicks, in the message place.
TEST_F(MessagePlaceTest, TheWindowSaysTheTipAfterAMoveLeftUnfinished) {
    TForm1& form = ShowForm();
    form.Tip().SetWaitMs(10);
    ClickCell(1, 6);
    ClickCell(0, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Messages().ShownTopic() == Topic::Tip; }, 2000));
    EXPECT_EQ(form.Messages().Shown()->Text, TurnTip::Text());
    EXPECT_TRUE(form.Messages().toolTip().startsWith(TurnTip::Text()));
    // In the window of the first start its few words, whole; in a wide one the whole tip.
    EXPECT_EQ(form.Messages().ShownText(), TurnTip::ShortText());
    form.resize(960, 820);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Messages().ShownText(), TurnTip::Text());
    EXPECT_FALSE(form.Messages().Elided());
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.Messages().Shown(), nullptr);
}

} // namespace
} // namespace pelmo::testing
