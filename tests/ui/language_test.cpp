// The window in another language: the menu switches it at once and back, every text of the
// window follows (menus, panel, hints, the move list, messages composed from a record's parts),
// Slovak stays the game's own texts, and the English panel fits as the Slovak one does.

#include "core/notation.h"
#include "ui/language.h"
#include "ui/move_list_window.h"
#include "ui/stored_options.h"
#include "window_fixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

namespace pelmo::testing {
namespace {

class LanguageTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
    }

    // The item of the language submenu named `name`.
    QAction* LanguageItem(const char* name) {
        for (QAction* submenu : form_->MenuItems.at(2)->menu()->actions()) {
            if (submenu->menu() != nullptr && submenu->text() == "Jazyk / Language") {
                for (QAction* item : submenu->menu()->actions()) {
                    if (item->text() == QString::fromUtf8(name)) {
                        return item;
                    }
                }
            }
        }
        return nullptr;
    }

    std::map<int, QString> Captions() const {
        std::map<int, QString> captions;
        for (const auto& [number, action] : form_->MenuItems) {
            captions[number] = action->text();
        }
        return captions;
    }

    std::map<int, QString> PanelTexts() const {
        std::map<int, QString> texts;
        for (const auto& [number, label] : form_->Labels) {
            texts[number] = label->text();
        }
        return texts;
    }
};

TEST_F(LanguageTest, TheMenuSwitchesEveryTextAtOnceAndBackToTheSameSlovak) {
    const LanguageTexts texts(Language::Slovak);
    TForm1& form = CreateForm();
    form.Records().ShowMoveList();
    const auto slovakCaptions = Captions();
    const auto slovakPanel = PanelTexts();
    const QString slovakHint = form.SpeedButton(Button::Huff)->toolTip();
    EXPECT_EQ(slovakCaptions.at(4), QString::fromUtf8("Nová hra"));
    EXPECT_EQ(slovakPanel.at(kBlackHeading), QString::fromUtf8("ČIERNY:"));

    QAction* english = LanguageItem("English");
    ASSERT_NE(english, nullptr);
    english->trigger();
    QCoreApplication::processEvents(); // the language change reaches the windows as an event
    EXPECT_EQ(CurrentLanguage(), Language::English);
    EXPECT_EQ(StoredLanguage(), Language::English);
    const struct {
        int Item;
        const char* Caption;
    } menus[] = {
        {1, "Game"},       {2, "Settings"},       {3, "About..."},  {4, "New game"},
        {8, "Appearance"}, {13, "Black + White"}, {24, "Win/Loss"}, {kMoveListItem, "Move list"}};
    for (const auto& menu : menus) {
        EXPECT_EQ(form.MenuItems.at(menu.Item)->text(), menu.Caption) << menu.Item;
    }
    EXPECT_EQ(form.Labels.at(kBlackHeading)->text(), "BLACK:");
    EXPECT_EQ(form.Labels.at(kWhiteToMoveLabel)->text(), "White plays");
    EXPECT_EQ(form.SpeedButton(Button::FinishMove)->toolTip(), "End the move");
    EXPECT_EQ(form.SpeedButton(Button::FinishMove)->accessibleDescription(),
              "End the move (key Enter or Space)");
    EXPECT_EQ(form.Records().MoveList()->windowTitle(), "Move list");
    // Nothing the player sees in a menu is left in Slovak (the language submenu aside).
    for (const QAction* action : form.menuBar()->findChildren<QAction*>()) {
        if (action->text() != "Jazyk / Language" &&
            action->text() != QString::fromUtf8("Slovenčina")) {
            EXPECT_FALSE(action->text().contains(
                QRegularExpression(QString::fromUtf8("[áäčďéíľňóôšťúýžÁČĎÍĽŇÓŠŤÚÝŽ]"))))
                << action->text().toStdString();
        }
    }

    LanguageItem("Slovenčina")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(StoredLanguage(), Language::Slovak);
    EXPECT_EQ(Captions(), slovakCaptions);
    EXPECT_EQ(PanelTexts(), slovakPanel);
    EXPECT_EQ(form.SpeedButton(Button::Huff)->toolTip(), slovakHint);
    EXPECT_EQ(form.Records().MoveList()->windowTitle(), QString::fromUtf8("Priebeh hry"));
}

TEST_F(LanguageTest, TheStoredChoiceIsTheLanguageOfTheNextStart) {
    EXPECT_EQ(StoredLanguage(), Language::Slovak);
    StoreLanguage(Language::English);
    const LanguageTexts texts(StoredLanguage());
    TForm1& form = CreateForm();
    EXPECT_EQ(form.MenuItems.at(7)->text(), "Quit");
    EXPECT_TRUE(LanguageItem("English")->isChecked());
    // A number out of range is the default, Slovak.
    StoredOptions().Set(kLanguageKey, 7);
    EXPECT_EQ(StoredLanguage(), Language::Slovak);
}

// The access letters: Alt and the first letter of a caption in the language shown opens
// that menu, and the captions' texts stay as they are.
TEST_F(LanguageTest, AltAndTheCaptionsFirstLetterOpensItsMenuInEitherLanguage) {
    for (const auto& [language, letter] :
         {std::pair{Language::Slovak, Qt::Key_H}, std::pair{Language::English, Qt::Key_G}}) {
        const LanguageTexts texts(language);
        TForm1& form = ShowForm();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        const QString plain = form.MenuItems.at(1)->text();
        QTest::keyClick(&form, letter, Qt::AltModifier);
        EXPECT_EQ(form.menuBar()->activeAction(), form.MenuItems.at(1));
        EXPECT_EQ(form.MenuItems.at(1)->text(), plain);
        form.menuBar()->setActiveAction(nullptr);
        for (QMenu* open : form.findChildren<QMenu*>()) {
            open->close();
        }
        form_.reset();
    }
}

// Messages arrive from the layers without Qt as Slovak text, some composed from a record's
// parts; the window translates each line, by its pattern where it has one.
TEST_F(LanguageTest, MessagesAreTranslatedLineByLineAndByPattern) {
    const std::string refused = "Záznam hry sa nepodarilo načítať.\r\n"
                                "Ťah 5. bieleho „22-18“ nie je podľa pravidiel hry.";
    const std::string unknown = "Toto nie je správa hry.";
    {
        const LanguageTexts texts(Language::Slovak);
        EXPECT_EQ(TranslatedMessage(refused), MessageText(refused));
        EXPECT_EQ(TranslatedMessage(unknown), MessageText(unknown));
    }
    const LanguageTexts texts(Language::English);
    const struct {
        std::string Slovak;
        const char* English;
    } cases[] = {
        {refused, "Could not read the game record.\nMove 5 by White “22-18” is against the rules."},
        {"Vyhral Čierny", "Black wins"},
        {"Ťah 12. čierneho „h3 9-14“ sa nedá prečítať.",
         "Move 12 by Black “h3 9-14” cannot be read."},
        {"Výsledok záznamu 2-0 nesúhlasí s koncom hry: podľa pravidiel hra skončila výsledkom 0-2.",
         "The record's result 2-0 does not match the end of the game: by the rules it ended 0-2."},
        {"Nepodarilo sa odstrániť zálohu hry: \r\nSkúste to ručne",
         "Could not remove the game's backup: \nPlease remove it yourself"},
        {unknown, "Toto nie je správa hry."},
    };
    for (const auto& one : cases) {
        EXPECT_EQ(TranslatedMessage(one.Slovak).toStdString(), one.English) << one.Slovak;
    }
}

// The panel is laid out from its right edge, so a text that fits at one window size fits at
// all; checked at the smallest and the largest. Every text stays inside the panel, and a
// caption ends before the counter beside it begins.
TEST_F(LanguageTest, ThePanelTextsFitInEitherLanguageAtEverySize) {
    for (const Language language : {Language::Slovak, Language::English}) {
        const LanguageTexts texts(language);
        TForm1& form = ShowForm();
        for (const QSize size : {form.minimumSize(), QSize(form.maximumWidth(), 820)}) {
            form.resize(size);
            QCoreApplication::processEvents();
            const QRect panel = form.Image2->geometry();
            for (const auto& [number, label] : form.Labels) {
                EXPECT_TRUE(panel.contains(label->geometry()))
                    << label->text().toStdString() << " at " << size.width();
            }
            const std::pair<int, int> besideCounters[] = {{3, kBlackMenCounter},
                                                          {4, kBlackKingsCounter},
                                                          {5, kWhiteMenCounter},
                                                          {6, kWhiteKingsCounter}};
            for (const auto& [caption, counter] : besideCounters) {
                EXPECT_LE(form.Labels.at(caption)->geometry().right(),
                          form.Labels.at(counter)->geometry().left())
                    << form.Labels.at(caption)->text().toStdString();
            }
        }
        form_.reset();
    }
}

} // namespace
} // namespace pelmo::testing
