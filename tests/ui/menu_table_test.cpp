// The menu as the player meets it, item by item and in both languages: what each item says,
// its shortcut, whether it carries a mark and which items are one choice, its icon and the
// lines between the items. The whole tree is written out, so that a row lost, moved or
// changed in the menu's table shows as the line that differs.

#include "ui/desktop/language.h"
#include "window_fixture.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <map>

namespace pelmo::testing {
namespace {

// One line per item, indented by its depth: its caption, then [shortcut], "checkable", the
// group it shares with others ("group N", numbered as the groups first appear), "icon";
// "----" for a line between items.
class MenuTree {
  public:
    // The whole walk happens here, so the lines are a picture of the menu at this moment. A later
    // language switch does not reach them, which is why the tests build a new MenuTree for each
    // comparison.
    explicit MenuTree(const QMenuBar& bar) {
        for (const QAction* action : bar.actions()) {
            Write(action, 0);
        }
    }
    // The reference points into this object. The tests call it on a temporary, which lives just
    // until the comparison is done; to keep the lines longer, copy them or name the tree.
    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    // Depth first: an item's own line goes in, then its submenu's items one level deeper, then the
    // next sibling. The order of the lines is therefore the order in which the menu reads from top
    // to bottom.
    void Write(const QAction* action, int depth) {
        std::string line(static_cast<std::size_t>(depth) * 2, ' ');
        // A separator keeps its indent, so one directly in a top menu reads "  ----", and it ends
        // here because the remaining marks describe real items.
        if (action->isSeparator()) {
            lines_.push_back(line + "----");
            return;
        }
        // The caption is taken raw, as UTF-8, so an ampersand marking a mnemonic would show up in
        // the line and has to be in the expected tree too.
        line += action->text().toStdString();
        // With no format given, toString uses Qt's portable form, so "Ctrl+Z" reads the same on
        // each platform and in both languages.
        if (!action->shortcut().isEmpty()) {
            line += " [" + action->shortcut().toString().toStdString() + "]";
        }
        if (action->isCheckable()) {
            line += " checkable";
        }
        // The emplace inserts only for a group not met before; otherwise it returns the entry
        // already there and its number stays. The size is read before the insertion: the first
        // board colour finds an empty map and gets 1, the other three colours find that entry, and
        // the first item of the next group gets 2.
        if (const QActionGroup* group = action->actionGroup()) {
            const auto [place, added] =
                groups_.emplace(group, static_cast<int>(groups_.size()) + 1);
            line += " group " + std::to_string(place->second);
        }
        // Only the presence of an icon is recorded; swapping one picture for another does not
        // change the line.
        if (!action->icon().isNull()) {
            line += " icon";
        }
        // This must come before the recursion, or the children would stand above their parent.
        lines_.push_back(line);
        if (action->menu() != nullptr) {
            for (const QAction* child : action->menu()->actions()) {
                Write(child, depth + 1);
            }
        }
    }

    std::vector<std::string> lines_;
    // Keyed by the group's address, purely for identity. The map's own order depends on those
    // addresses and is never used for the numbers.
    std::map<const QActionGroup*, int> groups_;
};

class MenuTableTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        WritePlainSettings();
    }

    // Picks a language through the menu itself. When no caption matches, nothing is triggered and
    // no error is raised here; the tree comparison after the call is what fails.
    static void Choose(TForm1& form, const char* language) {
        for (QAction* submenu : form.MenuItems.at(2)->menu()->actions()) {
            // This caption is the same in both trees, as are the two language names below it, so
            // the lookup works whichever language is showing.
            if (submenu->menu() != nullptr && submenu->text() == "Jazyk / Language") {
                for (QAction* item : submenu->menu()->actions()) {
                    if (item->text() == QString::fromUtf8(language)) {
                        item->trigger();
                    }
                }
            }
        }
        QCoreApplication::processEvents(); // the change reaches the window as an event
    }
};

// The tree as the window has always built it, with "Nová hra…" beside "Nová hra".
const std::vector<std::string> kSlovakTree = {
    "Hra",
    "  Nová hra [Ctrl+N] icon",
    "  Nová hra… [Ctrl+Shift+N]",
    "  Nastaviť pozíciu… [Ctrl+E]",
    "  Otvoriť uloženú hru [Ctrl+O] icon",
    "  Uložiť rozohratú hru [Ctrl+S] icon",
    "  Späť [Ctrl+Z]",
    "  Znova [Ctrl+Shift+Z]",
    "  Poradiť ťah [Ctrl+H]",
    "  ----",
    "  Priebeh hry",
    "  Exportovať záznam hry…",
    "  Importovať záznam hry…",
    "  Kopírovať pozíciu (FEN) [Ctrl+C]",
    "  Kopírovať záznam hry (PDN) [Ctrl+Shift+C]",
    "  Vložiť pozíciu alebo záznam hry [Ctrl+V]",
    "  Uložiť pozíciu ako obrázok…",
    "  Pokračovať v poslednej hre",
    "  ----",
    "  Vzdať sa",
    "  Ponúknuť remízu",
    "  Moje hry",
    "  ----",
    "  Analýza pozície [Ctrl+Shift+A]",
    "  Analyzovať hru",
    "  Ukončiť aplikáciu icon",
    "Nastavenia",
    "  Nastavenie vzhľadu icon",
    "    Farba šachovnice icon",
    "      Čierna + Biela checkable group 1",
    "      Čierna + Šedá checkable group 1",
    "      Čierna + Červená checkable group 1",
    "      Čierna + Hnedá checkable group 1",
    "    Použiť textúry checkable",
    "    Animácie checkable",
    "    Označiť posledný ťah checkable",
    "    Čísla polí checkable",
    "  Nastavenie hry icon",
    "    Označiť figúrky \"na zobranie\" checkable",
    "    Ak nie je možný ťah... icon",
    "      Remíza checkable group 2",
    "      Výhra/Prehra checkable group 2",
    "    Počítač hrá za",
    "      Nikoho checkable group 3",
    "      Čierneho checkable group 3",
    "      Bieleho checkable group 3",
    "    Sila počítača",
    "      Začiatočník checkable group 4",
    "      Mierne pokročilý checkable group 4",
    "      Pokročilý checkable group 4",
    "      Majster checkable group 4",
    "      Veľmajster checkable group 4",
    "    Databáza koncoviek checkable",
    "  Zvuky checkable",
    "  Jazyk / Language icon",
    "    Slovenčina checkable group 5",
    "    English checkable group 5",
    "O hre...",
    "Pravidlá hry [F1]",
    "Cvičenia",
};
// Row for row the same as the Slovak tree, with equal shortcuts, groups and icons; only captions
// differ. A row added to the menu belongs in both lists at the same place.
const std::vector<std::string> kEnglishTree = {
    "Game",
    "  New game [Ctrl+N] icon",
    "  New game… [Ctrl+Shift+N]",
    "  Set up a position… [Ctrl+E]",
    "  Open saved game [Ctrl+O] icon",
    "  Save game in progress [Ctrl+S] icon",
    "  Undo [Ctrl+Z]",
    "  Redo [Ctrl+Shift+Z]",
    "  Suggest a turn [Ctrl+H]",
    "  ----",
    "  Course of the game",
    "  Export game record…",
    "  Import game record…",
    "  Copy the position (FEN) [Ctrl+C]",
    "  Copy the game record (PDN) [Ctrl+Shift+C]",
    "  Paste a position or a game record [Ctrl+V]",
    "  Save the position as a picture…",
    "  Resume last game",
    "  ----",
    "  Resign",
    "  Offer a draw",
    "  My games",
    "  ----",
    "  Analyse the position [Ctrl+Shift+A]",
    "  Analyse the game",
    "  Quit icon",
    "Settings",
    "  Appearance icon",
    "    Board colours icon",
    "      Black + White checkable group 1",
    "      Black + Grey checkable group 1",
    "      Black + Red checkable group 1",
    "      Black + Brown checkable group 1",
    "    Use textures checkable",
    "    Animations checkable",
    "    Mark the last turn checkable",
    "    Square numbers checkable",
    "  Game options icon",
    "    Mark pieces \"to be taken\" checkable",
    "    If no turn is possible... icon",
    "      Draw checkable group 2",
    "      Win/Loss checkable group 2",
    "    Computer plays",
    "      Nobody checkable group 3",
    "      Black checkable group 3",
    "      White checkable group 3",
    "    Computer strength",
    "      Beginner checkable group 4",
    "      Intermediate checkable group 4",
    "      Advanced checkable group 4",
    "      Master checkable group 4",
    "      Grandmaster checkable group 4",
    "    Endgame database checkable",
    "  Sounds checkable",
    "  Jazyk / Language icon",
    "    Slovenčina checkable group 5",
    "    English checkable group 5",
    "About...",
    "Rules of the game [F1]",
    "Lessons",
};

// The way back matters as much as the way there: the third comparison fails if any caption stays
// English after the return to Slovak.
TEST_F(MenuTableTest, TheTableBuildsTheWholeMenuInBothLanguagesAndBack) {
    // Set before ShowForm, because the first comparison expects a Slovak tree without any switch.
    const LanguageTexts texts(Language::Slovak);
    TForm1& form = ShowForm();
    EXPECT_EQ(MenuTree(*form.menuBar()).Lines(), kSlovakTree);
    Choose(form, "English");
    EXPECT_EQ(MenuTree(*form.menuBar()).Lines(), kEnglishTree);
    Choose(form, "Slovenčina");
    EXPECT_EQ(MenuTree(*form.menuBar()).Lines(), kSlovakTree);
}

// The test above reaches English only by a switch in an open window; here no switch takes place,
// so the captions must be English from the time the menu is built.
TEST_F(MenuTableTest, AWindowStartedInEnglishBuildsTheEnglishTree) {
    const LanguageTexts texts(Language::English);
    TForm1& form = ShowForm();
    EXPECT_EQ(MenuTree(*form.menuBar()).Lines(), kEnglishTree);
}

} // namespace
} // namespace pelmo::testing
