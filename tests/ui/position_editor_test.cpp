// The position editor in the real window: what a click and the keys put on the board, every
// position no game can start from refused with its reason while the editor stays open, and a
// game started from the position, which its record keeps as its start.

#include "persistence/fen.h"
#include "ui/main_menu.h"
#include "ui/study/position_editor.h"
#include "window_fixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace pelmo::testing {
namespace {

class PositionEditorTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
    }

    // Opens the editor through the menu and hands it to `answer` while it is shown.
    void AnswerEditor(TForm1& form, std::function<void(PositionEditor&)> answer) {
        EXPECT_TRUE(AnswerModal<PositionEditor>(
            [&] { form.Menu().Item(MenuRole::SetUpPosition)->trigger(); }, answer));
    }

    static std::string Fen(const TForm1& form) {
        const GameController& c = const_cast<TForm1&>(form).Controller();
        return FormatFen(GameSnapshot{c.Game().Pieces, c.Game().Referee, false});
    }
};

TEST_F(PositionEditorTest, RefusesEveryPositionNoGameCanStartFromAndStaysOpen) {
    TForm1& form = ShowForm();
    const std::string before = Fen(form);
    const struct {
        const char* what;
        std::function<void(PositionEditor&)> setUp;
        std::string refusal;
        bool saidAtOk = true; // else at the click that would make it so
    } cases[] = {
        {"no black",
         [](PositionEditor& e) {
             e.Choose(std::nullopt);
             for (int x = 0; x < 8; ++x) {
                 for (int y = 0; y < 3; ++y) {
                     if (e.Setup().At({x, y}) != SetupPiece::Empty) {
                         e.Choose(SetupPiece::Empty);
                         e.ClickCell({x, y});
                     }
                 }
             }
         },
         "Čierny nemá na šachovnici žiadnu figúrku."},
        {"a ninth white piece",
         [](PositionEditor& e) {
             e.Choose(SetupPiece::WhiteMan);
             e.ClickCell({3, 4});
         },
         "Biely má viac ako osem figúrok.", false},
        {"white stuck",
         [](PositionEditor& e) {
             e.Choose(SetupPiece::Empty);
             for (int x = 0; x < 8; ++x) {
                 for (int y = 0; y < 8; ++y) {
                     e.ClickCell({x, y});
                 }
             }
             e.Choose(SetupPiece::WhiteMan);
             e.ClickCell({0, 1});
             e.Choose(SetupPiece::BlackMan);
             e.ClickCell({1, 0});
         },
         "Biely je na ťahu, ale nemá žiadny možný ťah: hra by sa už skončila."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AnswerEditor(form, [&](PositionEditor& editor) {
            const PositionSetup shown = editor.Setup();
            c.setUp(editor);
            if (c.saidAtOk) {
                editor.OkButton()->click();
                EXPECT_TRUE(editor.isVisible()) << "a refused position keeps the editor open";
            } else {
                EXPECT_EQ(editor.Setup(), shown) << "the refused piece is not put";
            }
            EXPECT_EQ(editor.Refusal()->text().toStdString(), c.refusal);
        });
        EXPECT_EQ(Fen(form), before) << "the game on the board stays as it was";
    }
}

TEST_F(PositionEditorTest, AClickCyclesAndTheKeysPutEachPiece) {
    TForm1& form = ShowForm();
    AnswerEditor(form, [](PositionEditor& editor) {
        editor.findChildren<QPushButton*>().at(0)->click(); // Vyčistiť
        EXPECT_EQ(editor.Setup(), PositionSetup::Cleared());
        // A click on an empty dark square: White's man, then its king.
        QTest::mouseClick(editor.Board(), Qt::LeftButton, {},
                          QPoint(editor.Board()->width() * 7 / 16,
                                 editor.Board()->height() * 9 / 16)); // cell 3 4
        EXPECT_EQ(editor.Setup().At({3, 4}), SetupPiece::WhiteMan);
        editor.ClickCell({3, 4});
        EXPECT_EQ(editor.Setup().At({3, 4}), SetupPiece::WhiteKing);
        // The keyboard: the cursor starts in White's corner; 3 puts Black's man, 0 empties.
        QTest::keyClick(&editor, Qt::Key_Up);
        QTest::keyClick(&editor, Qt::Key_Right);
        QTest::keyClick(&editor, Qt::Key_Up);
        QTest::keyClick(&editor, Qt::Key_3);
        EXPECT_EQ(editor.Setup().At({1, 6}), SetupPiece::BlackMan);
        QTest::keyClick(&editor, Qt::Key_Right);
        QTest::keyClick(&editor, Qt::Key_Up);
        QTest::keyClick(&editor, Qt::Key_V);
        EXPECT_EQ(editor.Setup().At({2, 5}), SetupPiece::WhiteMan);
        QTest::keyClick(&editor, Qt::Key_0);
        EXPECT_EQ(editor.Setup().At({2, 5}), SetupPiece::Empty);
        editor.findChildren<QPushButton*>().at(1)->click(); // Základné postavenie
        EXPECT_EQ(editor.Setup(), PositionSetup::StartPosition());
    });
}

TEST_F(PositionEditorTest, OkStartsAGameFromThePositionAndTheRecordStartsThere) {
    TForm1& form = ShowForm();
    AnswerEditor(form, [](PositionEditor& editor) {
        editor.findChildren<QPushButton*>().at(0)->click(); // Vyčistiť
        editor.Choose(SetupPiece::WhiteKing);
        editor.ClickCell({0, 7});
        editor.Choose(SetupPiece::WhiteMan);
        editor.ClickCell({2, 5});
        editor.Choose(SetupPiece::BlackKing);
        editor.ClickCell({7, 0});
        editor.OkButton()->click();
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(Fen(form), "W:W22,K29:BK4");
    EXPECT_EQ(FormatFen(form.Controller().Record().Start), "W:W22,K29:BK4");
    EXPECT_TRUE(form.Controller().Record().Steps.empty());
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

} // namespace
} // namespace pelmo::testing
