// "Nová hra…": the players chosen before a new game. The choices reach the computer's
// settings (as the settings menu shows them), the kept names, the exported record and the
// window's word on who plays; Cancel changes nothing; the game's own "Nová hra" still starts
// a new game at once; the dialog works by keyboard.

#include "support/positions.h"
#include "ui/computer/computer_player.h"
#include "ui/computer/new_game_dialog.h"
#include "ui/desktop/language.h"
#include "ui/desktop/menu_bar_note.h"
#include "ui/records/record_commands.h"
#include "window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>
#include <functional>
#include <iterator>

namespace pelmo::testing {
namespace {

class NewGameDialogTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
    }

    // Opens the dialog through the menu and hands it to `answer` while it is shown.
    void AnswerDialog(TForm1& form, std::function<void(NewGameDialog&)> answer) {
        EXPECT_TRUE(AnswerModal<NewGameDialog>([&] { NewGameItem(form)->trigger(); }, answer));
    }

    static QAction* NewGameItem(TForm1& form) {
        for (QAction* item : form.MenuItems.at(1)->menu()->actions()) {
            if (item->shortcut() == QKeySequence("Ctrl+Shift+N")) {
                return item;
            }
        }
        return nullptr;
    }

    static const MenuBarNote* NoteLabel(TForm1& form) {
        for (QLabel* label : form.menuBar()->findChildren<QLabel*>()) {
            if (const auto* note = dynamic_cast<const MenuBarNote*>(label)) {
                return note;
            }
        }
        return nullptr;
    }
    static QString Note(TForm1& form) { return NoteLabel(form)->Note(); }

    // The side checked in "Počítač hrá za" and the level checked in "Sila počítača".
    static std::pair<QString, QString> MenuMarks(TForm1& form) {
        std::pair<QString, QString> marks;
        for (QAction* submenu : form.MenuItems.at(9)->menu()->actions()) {
            if (submenu->menu() == nullptr) {
                continue;
            }
            for (QAction* item : submenu->menu()->actions()) {
                if (item->isChecked()) {
                    (submenu->text() == "Počítač hrá za" ? marks.first : marks.second) =
                        item->text();
                }
            }
        }
        return marks;
    }

    std::string ExportedRecord(TForm1& form) {
        form.Records().RunRecordDialog = [](bool) { return std::optional<std::string>("x.pdn"); };
        form.MenuItems.at(kExportItem)->trigger();
        std::ifstream in("x.pdn", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(NewGameDialogTest, TheChoicesReachTheSettingsTheRecordAndTheWindow) {
    TForm1& form = ShowForm();
    EXPECT_EQ(Note(form), ""); // two people without names: the window as it has always been
    ClickCell(1, 6);
    ClickCell(2, 5);
    AnswerDialog(form, [](NewGameDialog& dialog) {
        dialog.AgainstComputer->setChecked(true);
        dialog.ComputerSide->setCurrentIndex(0); // Black
        dialog.Level->setCurrentIndex(3);        // Majster
        dialog.WhiteName->setText("  Jana ");
        EXPECT_FALSE(dialog.BlackName->isEnabled()); // the computer needs no name
        dialog.accept();
    });
    EXPECT_EQ(form.Computer().Side(), Black);
    EXPECT_EQ(form.Computer().Level(), 4);
    EXPECT_EQ(MenuMarks(form), (std::pair<QString, QString>("Čierneho", "Majster")));
    EXPECT_EQ(form.Controller().Game().Pieces.ColorAt(1, 6), White) << "a new game began";
    EXPECT_EQ(PlayerNames::Stored().White, "Jana");
    EXPECT_EQ(Note(form), QString::fromUtf8("Biely: Jana · Čierny: počítač (Majster)"));
    const std::string record = ExportedRecord(form);
    EXPECT_NE(record.find("[White \"Jana\"]"), std::string::npos) << record;
    EXPECT_NE(record.find("[Black \"Počítač (Majster)\"]"), std::string::npos) << record;

    // The settings menu's choice and the dialog agree: the menu's change shows at once, and
    // the dialog opens on it.
    form.Computer().SetSide(0);
    EXPECT_EQ(Note(form), QString::fromUtf8("Biely: Jana · Čierny: hráč"));
    AnswerDialog(form, [](NewGameDialog& dialog) {
        EXPECT_TRUE(dialog.TwoPeople->isChecked());
        EXPECT_EQ(dialog.WhiteName->text(), "Jana");
        dialog.BlackName->setText("Peter");
        dialog.reject();
    });
    EXPECT_EQ(PlayerNames::Stored().Black, "");
}

TEST_F(NewGameDialogTest, CancelChangesNothing) {
    TForm1& form = ShowForm();
    ClickCell(1, 6);
    ClickCell(2, 5);
    const TFigurky before = form.Controller().Game().Pieces;
    AnswerDialog(form, [](NewGameDialog& dialog) {
        dialog.AgainstComputer->setChecked(true);
        dialog.ComputerSide->setCurrentIndex(1);
        dialog.Level->setCurrentIndex(4);
        dialog.WhiteName->setText("Jana");
        dialog.BlackName->setText("Peter");
        dialog.reject();
    });
    EXPECT_EQ(FormatPosition(form.Controller().Game().Pieces), FormatPosition(before));
    EXPECT_EQ(form.Computer().Side(), 0);
    EXPECT_EQ(form.Computer().Level(), ComputerPlayer::kDefaultLevel);
    EXPECT_EQ(PlayerNames::Stored().White, "");
    EXPECT_EQ(Note(form), "");
}

TEST_F(NewGameDialogTest, TheGamesOwnNewGameStillStartsAtOnce) {
    TForm1& form = ShowForm();
    ClickCell(1, 6);
    ClickCell(2, 5);
    EXPECT_EQ(form.MenuItems.at(4)->shortcut(), QKeySequence("Ctrl+N"));
    form.MenuItems.at(4)->trigger(); // no dialog: a modal one would block here
    EXPECT_EQ(form.Controller().Game().Pieces.ColorAt(1, 6), White);
    EXPECT_EQ(FormatPosition(form.Controller().Game().Pieces), FormatPosition(TFigurky()));
}

TEST_F(NewGameDialogTest, EnterStartsTheGameAndEscapeCancels) {
    TForm1& form = ShowForm();
    AnswerDialog(form, [](NewGameDialog& dialog) {
        // Down the dialog as it reads, from the first choice to the buttons.
        QWidget* order[] = {dialog.TwoPeople, dialog.AgainstComputer, dialog.ComputerSide,
                            dialog.Level, dialog.WhiteName};
        for (std::size_t i = 1; i < std::size(order); ++i) {
            EXPECT_EQ(order[i - 1]->nextInFocusChain(), order[i]) << i;
        }
        QTest::keyClick(dialog.TwoPeople, Qt::Key_Escape);
    });
    EXPECT_EQ(form.Computer().Side(), 0);
    AnswerDialog(form, [](NewGameDialog& dialog) {
        dialog.AgainstComputer->setChecked(true);
        dialog.ComputerSide->setCurrentIndex(1); // White
        QTest::keyClick(dialog.WhiteName, Qt::Key_Return);
    });
    EXPECT_EQ(form.Computer().Side(), White);
    form.Computer().SetSide(0);
}

TEST_F(NewGameDialogTest, WhoPlaysSpeaksTheWindowsLanguage) {
    const LanguageTexts texts(Language::English);
    TForm1& form = ShowForm();
    form.Computer().SetLevel(2);
    form.Computer().SetSide(White);
    EXPECT_EQ(Note(form), QString::fromUtf8("White: computer (Intermediate) · Black: player"));
    form.Computer().SetSide(0);
}

// The note takes only the room the menus leave: whole where it fits, else its shorter form,
// cut where even that is too long, the whole note then in the tooltip. The menus stay where
// they were, none pushed into the bar's overflow.
TEST(MenuBarNoteTest, ShowsWhatFitsBesideTheMenus) {
    QMainWindow window;
    QMenuBar* bar = window.menuBar();
    bar->addMenu("Hra");
    bar->addMenu("Nastavenia");
    window.resize(560, 420);
    window.show();
    const QRect lastMenu = bar->actionGeometry(bar->actions().constLast());
    MenuBarNote note(*bar);
    const QString whole = QString::fromUtf8("Biely: Jana · Čierny: počítač (Majster)");
    const QString shorter = QString::fromUtf8("Jana – počítač (Majster)");
    const int roomBeyondMenus = lastMenu.right() + 1 + 2 * 12; // the gaps before and after
    const struct {
        int Room; // for the note
        QString Shown;
        QString Tip;
    } cases[] = {
        {note.fontMetrics().horizontalAdvance(whole) + 2, whole, ""},
        {note.fontMetrics().horizontalAdvance(shorter) + 2, shorter, whole},
        {note.fontMetrics().horizontalAdvance(shorter) / 2,
         note.fontMetrics().elidedText(shorter, Qt::ElideRight,
                                       note.fontMetrics().horizontalAdvance(shorter) / 2),
         whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Shown.toStdString());
        window.resize(roomBeyondMenus + c.Room, 420);
        note.SetNote(whole, shorter);
        EXPECT_EQ(note.text(), c.Shown);
        EXPECT_EQ(note.toolTip(), c.Tip);
        EXPECT_TRUE(note.isVisible());
        EXPECT_GT(note.geometry().left(), lastMenu.right());
        EXPECT_LE(note.geometry().right(), bar->width() - 1);
        EXPECT_EQ(bar->actionGeometry(bar->actions().constLast()), lastMenu);
    }
    note.SetNote({});
    EXPECT_FALSE(note.isVisible());
}

} // namespace
} // namespace pelmo::testing
