#pragma once

// The main window's menu as one table: a row per item, in the order the menu shows them, with
// its role, its parent, its caption, shortcut and icon, whether it carries a mark, the group
// of items that are one choice, and its handler. One loop builds the menu from the table and
// one sets its captions again in another language; a new item is one row. The items keep the
// numbers the layout names them by (MenuItem4 is "Nová hra"), and the code finds them by role.

#include <QCoreApplication>
#include <map>
#include <memory>
#include <span>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

namespace pelmo {

class MenuAccessLetters;
class TForm1;

enum class MenuRole {
    Bar, // the menu bar itself, the parent of the menus on it
    Game,
    NewGame,
    NewGameAsked,  // "Nová hra…", the players chosen first
    SetUpPosition, // "Nastaviť pozíciu…", the position editor
    Open,
    Save,
    Undo,
    Redo,
    MoveList,
    Export,
    Import,
    CopyPosition,
    CopyGame,
    Paste,
    SavePicture, // "Uložiť pozíciu ako obrázok…", the board as a PNG
    Resume,
    Resign,    // "Vzdať sa"
    OfferDraw, // "Ponúknuť remízu"
    Library,   // "Moje hry"
    Analyze,
    AnalysisView, // "Analýza pozície", the engine thinking about the position shown
    Quit,
    Settings,
    Looks,
    BoardColours,
    Scheme1,
    Scheme2,
    Scheme3,
    Scheme4,
    Textures,
    Animations,
    MarkLastTurn,
    SquareNumbers, // "Čísla polí", the squares' numbers on the board
    GameOptions,
    MarkCapturable,
    NoMove,
    NoMoveDraw,
    NoMoveWins,
    Sounds, // "Zvuky", on or off (ui/desktop/sounds.h)
    About,
};

struct MenuRow {
    MenuRole Role;
    MenuRole Parent;
    int Number = 0; // n of the layout's MenuItemn; 0 for an item it has no number for
    const char* Caption = nullptr; // the Slovak caption, translated in TForm1's context
    const char* Shortcut = nullptr;
    const char* Icon = nullptr; // a picture of :/ikony/, by name
    // Qt toggles the mark on a click; the handler then sets the mark it wants.
    bool Checkable = false;
    // Rows of one group are one choice among several (radio marks); 0 for none.
    int Group = 0;
    void (TForm1::*Handler)() = nullptr; // none: the row is a submenu
    bool LineBelow = false;              // a separator follows the item
};

// The rows of the window's menu, parents before their children.
std::span<const MenuRow> MainMenuRows();

class MainMenu {
    Q_DECLARE_TR_FUNCTIONS(TForm1)

  public:
    // Builds the rows on the bar, each item's click running its handler on `form` (so that no
    // exception reaches Qt's event loop), and files the numbered items in `numbered`.
    MainMenu(QMenuBar& bar, TForm1& form, std::span<const MenuRow> rows,
             std::map<int, QAction*>& numbered);
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    QAction* Item(MenuRole role) const { return items_.at(role); }
    QMenu* Menu(MenuRole role) const;
    // The item that follows the role's in its menu (the line below it, say); null for none.
    QAction* Below(MenuRole role) const;

    // The languages' submenu at the end of the settings menu.
    void AddLanguageMenu();
    // The menus on the bar are complete: their captions are made to fit it, and Alt opens them.
    void Finish();
    // Every caption of the table again, in the language now chosen.
    void Retranslate();
    // The captions on the bar changed (another language): they fit it again, and their access
    // letters follow them.
    void CaptionsChanged();

  private:
    void Build(const MenuRow& row);
    void FitCaptions();

    QMenuBar& bar_;
    TForm1& form_;
    std::span<const MenuRow> rows_;
    std::map<MenuRole, QAction*> items_;
    std::map<int, QActionGroup*> groups_;
    std::map<int, QAction*>& numbered_;
    MenuAccessLetters* accessLetters_ = nullptr; // the bar's, owned by it
};

} // namespace pelmo
