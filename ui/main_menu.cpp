/*
 * Builds the menu bar from one constant table and keeps its actions findable afterwards. The
 * constructor turns each row into a submenu or a clickable action in table order, files it by role
 * and, where the row has a number, also in the caller's numbered map. A click runs a TForm1 method
 * through the controller's Guarded. The language submenu is added apart from the table, and Finish
 * then fits the font and creates the access letters, which CaptionsChanged relies on. After a
 * change of language, Retranslate sets the table's captions anew.
 */
#include "main_menu.h"

#include "form1.h"
#include "ui/desktop/language.h"
#include "ui/desktop/menu_access_letters.h"
#include "ui/records/record_commands.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <vector>

namespace pelmo {

namespace {

using R = MenuRole;

// The colour schemes, and the two outcomes of a side without a move, are each one choice.
constexpr int SchemeGroup = 1;
// Group numbers start at 1 because Build takes 0, the value of a row that names no group, to mean
// that the item stands alone.
constexpr int NoMoveGroup = 2;

// clang-format off
constexpr MenuRow Rows[] = {
    {.Role = R::Game, .Parent = R::Bar, .Number = 1, .Caption = QT_TRANSLATE_NOOP("TForm1", "Hra")},
    {.Role = R::NewGame, .Parent = R::Game, .Number = 4,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Nová hra"), .Shortcut = "Ctrl+N", .Icon = "nova_hra",
     .Handler = &TForm1::MenuItem4Click},
    {.Role = R::NewGameAsked, .Parent = R::Game,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Nová hra…"), .Shortcut = "Ctrl+Shift+N",
     .Handler = &TForm1::NewGameAskedClick},
    {.Role = R::SetUpPosition, .Parent = R::Game,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Nastaviť pozíciu…"), .Shortcut = "Ctrl+E",
     .Handler = &TForm1::SetUpPositionClick},
    {.Role = R::Open, .Parent = R::Game, .Number = 5,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Otvoriť uloženú hru"), .Shortcut = "Ctrl+O",
     .Icon = "otvorit", .Handler = &TForm1::MenuItem5Click},
    {.Role = R::Save, .Parent = R::Game, .Number = 6,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Uložiť rozohratú hru"), .Shortcut = "Ctrl+S",
     .Icon = "ulozit", .Handler = &TForm1::MenuItem6Click},
    {.Role = R::Undo, .Parent = R::Game, .Number = kUndoItem,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Späť"), .Shortcut = "Ctrl+Z",
     .Handler = &TForm1::MenuItem25Click},
    {.Role = R::Redo, .Parent = R::Game, .Number = kRedoItem,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Znova"), .Shortcut = "Ctrl+Shift+Z",
     .Handler = &TForm1::MenuItem26Click, .LineBelow = true},
    {.Role = R::MoveList, .Parent = R::Game, .Number = kMoveListItem,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Priebeh hry"), .Handler = &TForm1::MenuItem27Click},
    {.Role = R::Export, .Parent = R::Game, .Number = kExportItem,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Exportovať záznam hry…"),
     .Handler = &TForm1::MenuItem28Click},
    {.Role = R::Import, .Parent = R::Game, .Number = kImportItem,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Importovať záznam hry…"),
     .Handler = &TForm1::MenuItem29Click},
    {.Role = R::CopyPosition, .Parent = R::Game,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Kopírovať pozíciu (FEN)"), .Shortcut = "Ctrl+C",
     .Handler = &TForm1::CopyPositionClick},
    {.Role = R::CopyGame, .Parent = R::Game,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Kopírovať záznam hry (PDN)"),
     .Shortcut = "Ctrl+Shift+C", .Handler = &TForm1::CopyGameClick},
    {.Role = R::Paste, .Parent = R::Game,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Vložiť pozíciu alebo záznam hry"),
     .Shortcut = "Ctrl+V", .Handler = &TForm1::PasteClick},
    {.Role = R::SavePicture, .Parent = R::Game,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Uložiť pozíciu ako obrázok…"),
     .Handler = &TForm1::SavePictureClick},
    {.Role = R::Resume, .Parent = R::Game, .Number = kResumeItem,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Pokračovať v poslednej hre"),
     .Handler = &TForm1::MenuItem30Click, .LineBelow = true},
    {.Role = R::Resign, .Parent = R::Game, .Caption = QT_TRANSLATE_NOOP("TForm1", "Vzdať sa"),
     .Handler = &TForm1::ResignClick},
    {.Role = R::OfferDraw, .Parent = R::Game,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Ponúknuť remízu"), .Handler = &TForm1::OfferDrawClick},
    {.Role = R::Library, .Parent = R::Game, .Caption = QT_TRANSLATE_NOOP("TForm1", "Moje hry"),
     .Handler = &TForm1::LibraryClick, .LineBelow = true},
    {.Role = R::AnalysisView, .Parent = R::Game,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Analýza pozície"), .Shortcut = "Ctrl+Shift+A",
     .Handler = &TForm1::AnalysisViewClick},
    {.Role = R::Analyze, .Parent = R::Game,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Analyzovať hru"), .Handler = &TForm1::AnalyzeClick},
    {.Role = R::Quit, .Parent = R::Game, .Number = 7,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Ukončiť aplikáciu"), .Icon = "ukoncit",
     .Handler = &TForm1::MenuItem7Click},

    {.Role = R::Settings, .Parent = R::Bar, .Number = 2,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Nastavenia")},
    {.Role = R::Looks, .Parent = R::Settings, .Number = 8,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Nastavenie vzhľadu"), .Icon = "nastavenia"},
    {.Role = R::BoardColours, .Parent = R::Looks, .Number = 10,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Farba šachovnice"), .Icon = "nastavenia"},
    {.Role = R::Scheme1, .Parent = R::BoardColours, .Number = 13,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Čierna + Biela"), .Checkable = true,
     .Group = SchemeGroup, .Handler = &TForm1::MenuItem13Click},
    {.Role = R::Scheme2, .Parent = R::BoardColours, .Number = 14,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Čierna + Šedá"), .Checkable = true,
     .Group = SchemeGroup, .Handler = &TForm1::MenuItem14Click},
    {.Role = R::Scheme3, .Parent = R::BoardColours, .Number = 15,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Čierna + Červená"), .Checkable = true,
     .Group = SchemeGroup, .Handler = &TForm1::MenuItem15Click},
    {.Role = R::Scheme4, .Parent = R::BoardColours, .Number = 16,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Čierna + Hnedá"), .Checkable = true,
     .Group = SchemeGroup, .Handler = &TForm1::MenuItem16Click},
    {.Role = R::Textures, .Parent = R::Looks, .Number = 11,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Použiť textúry"), .Checkable = true,
     .Handler = &TForm1::MenuItem11Click},
    {.Role = R::Animations, .Parent = R::Looks, .Number = 12,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Animácie"), .Checkable = true,
     .Handler = &TForm1::MenuItem12Click},
    {.Role = R::MarkLastTurn, .Parent = R::Looks, .Number = kMarkLastTurnItem,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Označiť posledný ťah"), .Checkable = true,
     .Handler = &TForm1::MenuItem31Click},
    {.Role = R::SquareNumbers, .Parent = R::Looks,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Čísla polí"), .Checkable = true,
     .Handler = &TForm1::SquareNumbersClick},
    {.Role = R::GameOptions, .Parent = R::Settings, .Number = 9,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Nastavenie hry"), .Icon = "nastavenia"},
    {.Role = R::MarkCapturable, .Parent = R::GameOptions, .Number = 21,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Označiť figúrky \"na zobranie\""), .Checkable = true,
     .Handler = &TForm1::MenuItem21Click},
    {.Role = R::NoMove, .Parent = R::GameOptions, .Number = 22,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Ak nie je možný ťah..."), .Icon = "nastavenia"},
    {.Role = R::NoMoveDraw, .Parent = R::NoMove, .Number = 23,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Remíza"), .Checkable = true, .Group = NoMoveGroup,
     .Handler = &TForm1::MenuItem23Click},
    {.Role = R::NoMoveWins, .Parent = R::NoMove, .Number = 24,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "Výhra/Prehra"), .Checkable = true,
     .Group = NoMoveGroup, .Handler = &TForm1::MenuItem24Click},
    {.Role = R::Sounds, .Parent = R::Settings, .Caption = QT_TRANSLATE_NOOP("TForm1", "Zvuky"),
     .Checkable = true, .Handler = &TForm1::SoundsClick},

    {.Role = R::About, .Parent = R::Bar, .Number = 3,
     .Caption = QT_TRANSLATE_NOOP("TForm1", "O hre..."), .Handler = &TForm1::MenuItem3Click},
};
// clang-format on

QIcon IconFromResource(const char* name) {
    // The name is a bare stem: "ulozit" becomes :/ikony/ulozit.png, a path inside the resources
    // built into the program, not on the disk.
    const QString path = QStringLiteral(":/ikony/") + QString::fromUtf8(name);
    QIcon icon;
    // Each picture is added only if it exists, so a stem with neither file gives an empty icon and
    // the item simply shows none.
    if (QFile::exists(path + ".png")) {
        icon.addFile(path + ".png");
    }
    // Qt reads the @2x suffix as twice the pixel density, which keeps the icon sharp on a screen
    // with a pixel ratio of 2.
    if (QFile::exists(path + "@2x.png")) {
        icon.addFile(path + "@2x.png");
    }
    return icon;
}

} // namespace

// The span points into a constant of static storage, so it stays valid for the whole run and may
// be kept without a copy.
std::span<const MenuRow> MainMenuRows() {
    return Rows;
}

// The rows are kept as well as built from: Retranslate and Below walk them again later. Whoever
// passes other rows than MainMenuRows must therefore keep them alive as long as the menu.
MainMenu::MainMenu(QMenuBar& bar, TForm1& form, std::span<const MenuRow> rows,
                   std::map<int, QAction*>& numbered)
    : bar_(bar), form_(form), rows_(rows), numbered_(numbered) {
    bar_.setFixedHeight(kMenuBarHeight);
    // The order of the rows matters twice. It is the order in which items appear in their menus,
    // and a parent's row must come before its children's, because Build looks the parent up among
    // the items already made.
    for (const MenuRow& row : rows_) {
        Build(row);
    }
}

MainMenu::~MainMenu() = default;

// A row without a handler becomes a submenu, one with a handler a clickable item. Scheme1, for
// example, needs Settings, Looks and BoardColours built before it, then joins the group of the
// colour schemes and is filed under its role and under number 13.
void MainMenu::Build(const MenuRow& row) {
    // Bar has no row of its own, so a null parent stands for the menu bar itself in the rest of
    // this method.
    QMenu* parent = row.Parent == MenuRole::Bar ? nullptr : Menu(row.Parent);
    // QT_TRANSLATE_NOOP in the table only marks the Slovak text for the translation tools; the
    // lookup in the current language happens here.
    const QString caption = tr(row.Caption);
    QAction* action = nullptr;
    if (row.Handler == nullptr) {
        // A submenu is represented by its menuAction, so that items_ holds a QAction for either
        // kind of row and Menu can get back from it to the QMenu.
        action =
            (parent != nullptr ? parent->addMenu(caption) : bar_.addMenu(caption))->menuAction();
    } else {
        // A row may have a handler and still sit directly on the bar, as About does; it then acts
        // on a click instead of opening a menu.
        action = parent != nullptr ? parent->addAction(caption) : bar_.addAction(caption);
        // The signal is triggered, not toggled: it comes from the player's choice and not from
        // setChecked, so code that merely sets a mark does not run the handler. With form_ as the
        // context object, the connection ends when the form goes.
        QObject::connect(action, &QAction::triggered, &form_, [this, handler = row.Handler] {
            form_.Controller().Guarded([&] { (form_.*handler)(); });
        });
    }
    action->setCheckable(row.Checkable);
    if (row.Shortcut != nullptr) {
        action->setShortcut(QKeySequence(QString::fromLatin1(row.Shortcut)));
        // The game's keys work from its side windows too (the move list, the analysis view,
        // the rules): they are one workspace. A modal dialog still keeps them away, and a
        // text field still takes its own Ctrl+C and Ctrl+V first.
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    if (row.Icon != nullptr) {
        action->setIcon(IconFromResource(row.Icon));
    }
    // The settings still set every mark themselves; the group only keeps a click from
    // clearing the chosen item.
    if (row.Group != 0) {
        // The reference is to the map's own slot, which starts out null. The first row of a group
        // creates the QActionGroup there, and later rows find it: Scheme1 makes it, Scheme2 to
        // Scheme4 join it.
        QActionGroup*& group = groups_[row.Group];
        if (group == nullptr) {
            group = new QActionGroup(&form_);
            group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        }
        group->addAction(action);
    }
    // The separator is added straight after the item, so it lands between Redo and MoveList, for
    // example. On the bar itself LineBelow has no effect.
    if (row.LineBelow && parent != nullptr) {
        parent->addSeparator();
    }
    // This must be done before any child row is built, since the child finds its parent here.
    // Roles have to be unique, or a later row would take the earlier one's place.
    items_[row.Role] = action;
    // Zero means the row has no number; such an item, NewGameAsked for one, is found by role only.
    if (row.Number != 0) {
        numbered_[row.Number] = action;
    }
}

// Gives null for an item that has a handler, as only submenu rows carry a QMenu.
QMenu* MainMenu::Menu(MenuRole role) const {
    return Item(role)->menu();
}

// Finds the action that follows the given item in its menu. Separators count as actions, so below
// Redo comes its line, not MoveList. The result is null for an item on the bar, for a role without
// a row and for the last item of a menu, so callers must allow for that.
QAction* MainMenu::Below(MenuRole role) const {
    for (const MenuRow& row : rows_) {
        if (row.Role == role && row.Parent != MenuRole::Bar) {
            const QList<QAction*> siblings = Menu(row.Parent)->actions();
            // QList::value returns a null pointer for an index past the end, where at() or
            // operator[] would not be allowed.
            return siblings.value(siblings.indexOf(Item(role)) + 1);
        }
    }
    return nullptr;
}

// The languages are named in their own words, the submenu in both, so that a player who reads
// only one of them finds the way back.
void MainMenu::AddLanguageMenu() {
    // This submenu has no row and no role, so Retranslate leaves its captions as they are in every
    // language.
    QMenu* languages = Menu(MenuRole::Settings)->addMenu(QString::fromUtf8("Jazyk / Language"));
    languages->setIcon(IconFromResource("nastavenia"));
    // A QActionGroup is exclusive by default, so choosing one language clears the mark of the
    // other.
    auto* group = new QActionGroup(languages);
    const std::pair<const char*, Language> choices[] = {{"Slovenčina", Language::Slovak},
                                                        {"English", Language::English}};
    for (const auto& [name, language] : choices) {
        QAction* item = languages->addAction(QString::fromUtf8(name));
        item->setCheckable(true);
        item->setChecked(language == CurrentLanguage());
        group->addAction(item);
        // The language is copied into the handler, because the array and the loop's bindings are
        // gone by the time of a click.
        QObject::connect(item, &QAction::triggered, &form_, [this, chosen = language] {
            form_.Controller().Guarded([chosen] { ChooseLanguage(chosen); });
        });
    }
}

// Alt and a caption's letter (its first that no caption before it has) opens it, as mnemonics do,
// while the captions keep their text: an ampersand in them would change what the menu shows and
// what it is called. The letters are underlined only while Alt is held.
void MainMenu::Finish() {
    // Call this once the other menus are on the bar, and before the first CaptionsChanged, which
    // uses accessLetters_ without a check for null.
    FitCaptions();
    accessLetters_ = new MenuAccessLetters(&bar_); // every caption, the rules' and lessons' too
}

// Only the texts are replaced; marks, shortcuts, icons and connections stay. New captions may
// differ in size and first letters, which is what CaptionsChanged deals with.
void MainMenu::Retranslate() {
    for (const MenuRow& row : rows_) {
        Item(row.Role)->setText(tr(row.Caption));
    }
}

void MainMenu::CaptionsChanged() {
    FitCaptions();
    accessLetters_->CaptionsChanged();
}

// The captions must fit the bar's fixed height whatever the desktop's default font is: a
// font with tall line spacing would push every caption into the bar's overflow button.
void MainMenu::FitCaptions() {
    QFont captions = bar_.font();
    // The height is measured again after each step from 12 down to 9 pixels, and the first size
    // that fits stays. If the bar needs 24 at the desktop's font, 21 at 12 pixels and 19 at 11, it
    // ends at 11. A bar that already fits keeps its font, and one too tall even at 9 is left at 9.
    for (int pixels = 12; pixels >= 9 && bar_.sizeHint().height() > kMenuBarHeight; --pixels) {
        captions.setPixelSize(pixels);
        bar_.setFont(captions);
    }
}

} // namespace pelmo
