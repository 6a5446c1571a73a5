// The toolkit operations on the real Qt window: the modal message box and file dialogs (driven
// from a timer while they run), the window's size limits, buttons, labels and termination.

#include "ui/desktop/display.h"
#include "ui/desktop/language.h"
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#if PELMO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace pelmo::testing {
namespace {

class QtToolkitTest : public WindowTest {
  protected:
    // Runs Action once the modal window of type Modal is up, then lets it go on.
    template <typename Modal> static void WhenModalOpens(std::function<void(Modal&)> action) {
        QTimer::singleShot(0, [action] {
            auto* modal = qobject_cast<Modal*>(QApplication::activeModalWidget());
            ASSERT_NE(modal, nullptr);
            action(*modal);
        });
    }
};

TEST(MessageTextTest, GameLineBreaksBecomeQtLineBreaks) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"Remiza", "Remiza"},
        {"Prvý\r\nDruhý", "Prvý\nDruhý"},
        {"a\rb\nc\r\n", "a\nb\nc\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageText(c.text), QString::fromUtf8(c.shown)) << c.text;
    }
}

TEST_F(QtToolkitTest, MessageBoxIsModalTitledPelmoAndShowsTheTextAsItIs) {
    TForm1& form = ShowForm();
    form.Ui().Hooks.ShowMessage = nullptr; // the real box
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    int width = 0;
    WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        format = box.textFormat();
        width = box.width();
        box.button(QMessageBox::Ok)->click();
    });
    form.Ui().ShowMessage("Vyhral <b>Biely</b>\r\nznova?");
    EXPECT_EQ(title, "Pelmo");
    EXPECT_EQ(text, "Vyhral <b>Biely</b>\nznova?");
    EXPECT_EQ(format, Qt::PlainText);
    // The shortest messages (a win, a draw) still leave the title bar room for "Pelmo".
    for (const char* shortText : {"Remíza", "Vyhral biely"}) {
        WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
            width = box.width();
            box.button(QMessageBox::Ok)->click();
        });
        form.Ui().ShowMessage(shortText);
        EXPECT_GE(width, MessageBoxLeastWidth) << shortText;
    }
}

// Qt's Slovak translation leaves a few texts of its file dialogs in English; ours fill them in,
// whatever context Qt asks in, and leave every other text to Qt.
TEST(SlovakQtTextsTest, FillInTheFileDialogsEnglishTexts) {
    SlovakQtTexts texts;
    struct Case {
        const char* context;
        const char* english;
        const char* slovak;
    };
    const Case cases[] = {
        {"QPlatformTheme", "Cancel", "Zrušiť"},
        {"QDialogButtonBox", "&Cancel", "&Zrušiť"},
        {"QAbstractFileIconProvider", "Folder", "Priečinok"},
        {"QFileSystemModel", "Folder", "Priečinok"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QCoreApplication::translate(c.context, c.english), QString::fromUtf8(c.slovak))
            << c.context << " " << c.english;
    }
    EXPECT_TRUE(SlovakQtTexts::Supplement("Open").isNull());
    EXPECT_TRUE(SlovakQtTexts::Supplement(nullptr).isNull());

    // What a player sees: the dialog's buttons and a folder's type in its list.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList buttons;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        buttons << button->text();
    }
    EXPECT_FALSE(buttons.contains("Cancel") || buttons.contains("&Cancel"))
        << buttons.join(", ").toStdString();
    QFileSystemModel model;
    const QModelIndex root = model.setRootPath(QDir::tempPath());
    EXPECT_NE(model.type(model.index(QDir::tempPath())), "Folder");
    (void)root;
}

TEST_F(QtToolkitTest, FileDialogsOfferSavedGamesAndLeaveTheWorkingDirectoryAlone) {
    TForm1& form = ShowForm();
    form.Ui().Hooks.RunOpenDialog = nullptr;
    form.Ui().Hooks.RunSaveDialog = nullptr;
    const QString start = QDir::currentPath();
    QDir().mkdir("hry");
    const QString elsewhere = QDir("hry").absolutePath();

    struct Case {
        bool save;
        const char* typed;
        const char* chosen; // in "hry"; nothing when cancelled
    };
    const Case cases[] = {
        {true, "partia", "partia.ksv"}, {true, "partia.txt", "partia.txt"},
        {false, "nova", "nova.ksv"}, // an open takes a name that does not exist yet
        {false, nullptr, nullptr},      {true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.save ? "save " : "open ") << (c.typed ? c.typed : "cancelled"));
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        QString suffix, filterShown;
        QStringList filters;
        bool confirmsOverwrite = true;
        QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
        const char* typed = c.typed;
        WhenModalOpens<QFileDialog>([&, typed](QFileDialog& dialog) {
            mode = dialog.acceptMode();
            suffix = dialog.defaultSuffix();
            filters = dialog.nameFilters();
            confirmsOverwrite = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
            fileMode = dialog.fileMode();
            if (auto* combo = dialog.findChild<QComboBox*>("fileTypeCombo")) {
                filterShown = combo->currentText();
            }
            dialog.setDirectory(elsewhere); // the player browses to another folder
            if (typed == nullptr) {
                dialog.reject();
            } else {
                dialog.selectFile(typed);
                QMetaObject::invokeMethod(&dialog, "accept");
            }
        });
        const std::optional<std::string> chosen =
            c.save ? form.Ui().RunSaveDialog() : form.Ui().RunOpenDialog();
        EXPECT_EQ(mode, c.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        EXPECT_EQ(suffix, "ksv");
        EXPECT_EQ(filters, QStringList{QString::fromUtf8("Súbor *.ksv (*.ksv)")});
        EXPECT_EQ(filterShown, QString::fromUtf8("Súbor *.ksv"));
        EXPECT_FALSE(confirmsOverwrite);
        EXPECT_EQ(fileMode, QFileDialog::AnyFile);
        if (c.chosen == nullptr) {
            EXPECT_FALSE(chosen.has_value());
        } else {
            ASSERT_TRUE(chosen.has_value());
            EXPECT_EQ(*chosen, (elsewhere + "/" + c.chosen).toStdString());
        }
        EXPECT_EQ(QDir::currentPath(), start);
    }
}

TEST_F(QtToolkitTest, WindowSizesAreBoundByTheLimits) {
    TForm1& form = CreateForm();
    struct Case {
        int width, height;
        QSize expected;
    };
    const Case cases[] = {
        {700, 560, {700, 560}}, {100, 100, {560, 420}}, {5000, 5000, {960, 820}},
        {-20, -20, {560, 420}}, {0, 0, {560, 420}},     {960, 421, {960, 421}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        form.Ui().SetWindowWidth(c.width);
        form.Ui().SetWindowHeight(c.height);
        EXPECT_EQ(QSize(form.Ui().WindowWidth(), form.Ui().WindowHeight()), c.expected);
    }
    form.Ui().SetWindowLeft(-40);
    form.Ui().SetWindowTop(70);
    EXPECT_EQ(form.Ui().WindowLeft(), -40);
    EXPECT_EQ(form.Ui().WindowTop(), 70);
}

TEST_F(QtToolkitTest, ButtonsAndLabelsKeepWhatTheGameSets) {
    TForm1& form = ShowForm();
    const Button buttons[] = {Button::Draw, Button::FinishMove, Button::Huff};
    for (Button button : buttons) {
        for (bool enabled : {true, false, true}) {
            form.Ui().SetButtonEnabled(button, enabled);
            EXPECT_EQ(form.Ui().ButtonEnabled(button), enabled);
            EXPECT_EQ(form.SpeedButton(button)->isEnabled(), enabled);
        }
    }
    // The buttons' own state, even while the whole window does not take input.
    form.setEnabled(false);
    EXPECT_TRUE(form.Ui().ButtonEnabled(Button::FinishMove));
    form.setEnabled(true);

    for (bool visible : {false, true}) {
        form.Ui().SetLabelVisible(Label::BlackToMove, visible);
        form.Ui().SetLabelVisible(Label::WhiteToMove, !visible);
        EXPECT_EQ(form.Labels.at(11)->isVisible(), visible);
        EXPECT_EQ(form.Labels.at(12)->isVisible(), !visible);
    }
}

TEST_F(QtToolkitTest, TerminationAfterStartUpEndsTheEventLoop) {
    TForm1& form = ShowForm();
    bool handlerWentOn = false;
    QTimer::singleShot(0, [&] {
        form.Ui().RequestTermination();
        handlerWentOn = true; // the running handler is not cut short
    });
    EXPECT_EQ(QApplication::exec(), 1);
    EXPECT_TRUE(handlerWentOn);
    EXPECT_TRUE(form.Ui().TerminationRequested);
}

#if PELMO_HAVE_FONTCONFIG
// Qt's teardown frees the current font configuration; held by the window, it survives that
// free (which would otherwise take a long time with many fonts, after the window is gone).
TEST_F(QtToolkitTest, TheFontConfigurationOutlivesQtsTeardown) {
    ShowForm(); // the window's fonts are loaded
    FcConfig* current = FcConfigGetCurrent();
    ASSERT_NE(current, nullptr);
    KeepFontConfigurationUntilExit();
    FcConfigDestroy(current); // what Qt does when the application object goes
    EXPECT_EQ(FcConfigGetCurrent(), current);
    EXPECT_NE(FcConfigGetFonts(current, FcSetSystem), nullptr);
}
#endif

} // namespace
} // namespace pelmo::testing
