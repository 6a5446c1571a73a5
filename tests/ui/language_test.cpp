// The window in another language: the menu switches it at once and back, every text of the
// window follows (menus, panel, hints, the move list, messages composed from a record's parts),
// Slovak stays the game's own texts, and the English panel fits as the Slovak one does.

#include "core/notation.h"
#include "ui/computer/game_review.h"
#include "ui/desktop/language.h"
#include "ui/desktop/menu_access_letters.h"
#include "ui/desktop/stored_options.h"
#include "ui/records/evaluation_graph.h"
#include "ui/records/move_list_window.h"
#include "ui/records/record_choice.h"
#include "ui/teaching/lessons.h"
#include "ui/teaching/rules_window.h"
#include "window_fixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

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

    struct ShownText {
        const char* Name;
        std::function<QString()> Read; // the text as its window shows it now
        QString English;
    };

    // Switches to English and back through the menu: each text is its English while English
    // is chosen and its Slovak of before once Slovak is chosen again.
    void ExpectEachFollowsTheLanguage(const std::vector<ShownText>& shown) {
        std::vector<QString> slovak;
        for (const ShownText& text : shown) {
            slovak.push_back(text.Read());
            EXPECT_FALSE(slovak.back().isEmpty()) << text.Name;
        }
        LanguageItem("English")->trigger();
        QCoreApplication::processEvents(); // the change reaches the windows as an event
        for (const ShownText& text : shown) {
            EXPECT_EQ(text.Read(), text.English) << text.Name << ": " << text.Read().toStdString();
        }
        LanguageItem("Slovenčina")->trigger();
        QCoreApplication::processEvents();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].Read(), slovak[i]) << shown[i].Name;
        }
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
    } menus[] = {{1, "Game"},       {2, "Settings"},
                 {3, "About..."},   {4, "New game"},
                 {8, "Appearance"}, {13, "Black + White"},
                 {24, "Win/Loss"},  {kMoveListItem, "Course of the game"}};
    for (const auto& menu : menus) {
        EXPECT_EQ(form.MenuItems.at(menu.Item)->text(), menu.Caption) << menu.Item;
    }
    EXPECT_EQ(form.Labels.at(kBlackHeading)->text(), "BLACK:");
    EXPECT_EQ(form.Labels.at(kWhiteToMoveLabel)->text(), "White to move");
    EXPECT_EQ(form.SpeedButton(Button::FinishMove)->toolTip(), "End the turn");
    EXPECT_EQ(form.SpeedButton(Button::FinishMove)->accessibleDescription(),
              "End the turn (key Enter or Space)");
    EXPECT_EQ(form.Records().MoveList()->windowTitle(), "Course of the game");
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

// The windows added beside the main one follow a change of language while they are open, as
// the main window does, and show their Slovak again once switched back: the rules with their
// diagram's caption, the lessons, the list of a file's games and the menu
// items that open them.
TEST_F(LanguageTest, TheOtherWindowsFollowTheLanguageAtOnceAndBack) {
    const LanguageTexts texts(Language::Slovak);
    TForm1& form = ShowForm();
    form.MenuItems.at(kRulesItem)->trigger();
    auto* rules = dynamic_cast<RulesWindow*>(form.findChild<QWidget*>(kRulesWindowName));
    ASSERT_NE(rules, nullptr);
    form.MenuItems.at(kLessonsItem)->trigger();
    auto* lessons = dynamic_cast<LessonsWindow*>(form.findChild<QWidget*>(kLessonsWindowName));
    ASSERT_NE(lessons, nullptr);
    const RecordChoiceDialog games(&form, {});
    ExpectEachFollowsTheLanguage({
        {"rules menu item", [&] { return form.MenuItems.at(kRulesItem)->text(); },
         "Rules of the game"},
        {"lessons menu item", [&] { return form.MenuItems.at(kLessonsItem)->text(); }, "Lessons"},
        {"rules title", [&] { return rules->windowTitle(); }, "Rules of the game — Pelmo"},
        {"rules example button", [&] { return rules->PlayButton()->text(); }, "Show the turn"},
        {"diagram caption", [&] { return rules->Status()->text(); }, "White to move"},
        {"lessons title", [&] { return lessons->windowTitle(); }, "Lessons — Pelmo"},
        {"lessons hint button", [&] { return lessons->HintButton()->text(); }, "Hint"},
        {"lessons status", [&] { return lessons->Status()->text(); }, "Your turn, with White."},
        {"games list", [&] { return games.windowTitle(); }, "Choose a game from the record"},
    });
}

// The review's texts follow too: the menu item, the move list's verdict
// tooltips and the graph's.
TEST_F(LanguageTest, TheReviewFollowsTheLanguageAtOnceAndBack) {
    const LanguageTexts texts(Language::Slovak);
    TForm1& form = ShowForm();
    for (const auto& [from, to] :
         std::vector<std::pair<Cell, Cell>>{{{3, 6}, {2, 5}}, {{2, 1}, {3, 2}}}) {
        ClickCell(from.X, from.Y);
        ClickCell(to.X, to.Y);
        QTest::keyClick(&form, Qt::Key_Return);
    }
    form.Review().Limits = {.MaxDepth = 4, .MaxNodes = 5'000, .TimeMs = 5000, .Noise = 0};
    form.MenuItems.at(kMoveListItem)->trigger();
    QAction* analyze = nullptr;
    for (QAction* item : form.MenuItems.at(1)->menu()->actions()) {
        if (item->text() == QString::fromUtf8("Analyzovať hru")) {
            analyze = item;
        }
    }
    ASSERT_NE(analyze, nullptr);
    analyze->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Review().IsRunning(); }, 15000));
    const MoveListWindow& list = *form.Records().MoveList();
    ExpectEachFollowsTheLanguage({
        {"analyze menu item", [&] { return analyze->text(); }, "Analyse the game"},
        {"verdict tooltip", [&] { return list.CellToolTip(0, 0).section(' ', 0, 3); },
         "Score before the turn"},
        {"graph tooltip", [&] { return list.Graph()->toolTip(); },
         "The score after every turn: up means White is ahead, down means Black. Click to "
         "see the position."},
    });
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

TEST(AccessLetterIndexesTest, EachCaptionGetsItsFirstLetterNoCaptionBeforeHasTaken) {
    const auto q = [](const char* text) { return QString::fromUtf8(text); };
    const struct {
        const char* what;
        std::vector<QString> captions;
        std::vector<int> expected;
    } cases[] = {
        {"Slovak: every first letter",
         {q("Hra"), q("Nastavenia"), q("O hre..."), q("Pravidlá hry"), q("Cvičenia")},
         {0, 0, 0, 0, 0}},
        {"English: every first letter",
         {q("Game"), q("Settings"), q("About..."), q("Rules of the game"), q("Lessons")},
         {0, 0, 0, 0, 0}},
        {"a first letter taken: the next free one",
         {q("Game"), q("About"), q("Game rules")},
         {0, 0, 2}},
        {"case does not matter", {q("rules"), q("Rest")}, {0, 1}},
        {"a letter with a mark only after A to Z", {q("Ča"), q("Ca"), q("Čac")}, {1, 0, 0}},
        {"every letter taken: none", {q("Ab"), q("Ba"), q("ab.")}, {0, 0, -1}},
        {"no letter at all", {q("..."), q("1 2")}, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AccessLetterIndexes(c.captions), c.expected);
    }
}

// Every caption of the menu bar has a letter in either language, and Alt with it works: it
// opens the menu, or runs the command (the rules and the lessons open their windows). The
// letters are the ones underlined.
TEST_F(LanguageTest, EveryCaptionHasAnAccessLetterThatWorksInEitherLanguage) {
    for (const Language language : {Language::Slovak, Language::English}) {
        const LanguageTexts texts(language);
        TForm1& form = ShowForm();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        const MenuAccessLetters* letters = nullptr;
        for (QObject* child : form.menuBar()->children()) {
            letters = letters != nullptr ? letters : dynamic_cast<MenuAccessLetters*>(child);
        }
        ASSERT_NE(letters, nullptr);
        QString used;
        for (QAction* caption : form.menuBar()->actions()) {
            SCOPED_TRACE(caption->text().toStdString());
            const int index = letters->LetterIndex(caption);
            ASSERT_GE(index, 0);
            const QChar letter = caption->text().at(index).toUpper();
            EXPECT_FALSE(used.contains(letter));
            used.append(letter);
            QSignalSpy triggered(caption, &QAction::triggered);
            QTest::keyClick(&form, static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
            if (caption->menu() != nullptr) {
                EXPECT_EQ(form.menuBar()->activeAction(), caption);
                form.menuBar()->setActiveAction(nullptr);
                for (QMenu* open : form.findChildren<QMenu*>()) {
                    open->close();
                }
            } else {
                EXPECT_EQ(triggered.count(), 1);
            }
        }
        EXPECT_NE(form.findChild<QWidget*>(kRulesWindowName), nullptr);
        EXPECT_NE(form.findChild<QWidget*>(kLessonsWindowName), nullptr);
        // Alt underlines while held, and its release in the menu it opened ends that.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QTest::keyPress(&form, Qt::Key_Alt, Qt::AltModifier);
        EXPECT_TRUE(letters->Underlined());
        QMenu* game = form.MenuItems.at(1)->menu();
        QTest::keyRelease(game, Qt::Key_Alt);
        EXPECT_FALSE(letters->Underlined());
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
        {refused, "Could not read the game record.\nTurn 5 by White “22-18” is against the rules."},
        {"Vyhral Čierny", "Black wins"},
        {"Ťah 12. čierneho „h3 9-14“ sa nedá prečítať.",
         "Turn 12 by Black “h3 9-14” cannot be read."},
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
