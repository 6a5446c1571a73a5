#include "form1.h"

#include "persistence/pdn.h"
#include "persistence/saved_game.h"
#include "ui/board/picture_files.h"
#include "ui/board/picture_loading.h"
#include "ui/computer/computer_player.h"
#include "ui/computer/game_review.h"
#include "ui/computer/thinking_mark.h"
#include "ui/desktop/display.h"
#include "ui/desktop/language.h"
#include "ui/desktop/menu_access_letters.h"
#include "ui/desktop/window_geometry.h"
#include "ui/records/move_list_window.h"
#include "ui/teaching/lessons.h"
#include "ui/teaching/manual.h"
#include "ui/teaching/rules_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <future>
#include <utility>
#include <vector>

namespace pelmo {

namespace {

constexpr int DesignClientWidth = 560; // the client area the panel positions are given for

// A side-panel label at its design position: Left in design client coordinates, Top
// relative to the block it belongs to.
struct LabelPlace {
    int Number;
    const char* Text;
    int Left;
    int Top;
};

struct LabelStyle {
    const char* Family;
    int PixelSize;
    bool Bold;
    QColor Color;
};

const LabelStyle HeadingStyle{"Segoe Script", 27, true, QColor(140, 100, 26)};
const LabelStyle CounterStyle{"Calibri", 48, true, QColor(140, 100, 26)};
const LabelStyle CaptionStyle{"Segoe Script", 13, false, QColor(80, 57, 5)};
const LabelStyle TurnStyle{"Segoe Script", 24, true, QColor(216, 184, 124)};

// Black's block hangs from the top of the panel; White's from the buttons.
const LabelPlace BlackBlock[] = {
    {kBlackHeading, QT_TRANSLATE_NOOP("TForm1", "ČIERNY:"), 411, 0},
    {kBlackMenCounter, "8", 529, 24},
    {3, QT_TRANSLATE_NOOP("TForm1", "Počet pešiakov:"), 422, 40},
    {kBlackKingsCounter, "0", 505, 64},
    {4, QT_TRANSLATE_NOOP("TForm1", "Počet dám:"), 425, 80},
    {kBlackToMoveLabel, QT_TRANSLATE_NOOP("TForm1", "Ide čierny"), 414, 125},
};
const LabelPlace WhiteBlock[] = {
    {kWhiteHeading, QT_TRANSLATE_NOOP("TForm1", "BIELY:"), 409, 0},
    {kWhiteMenCounter, "8", 529, 24},
    {5, QT_TRANSLATE_NOOP("TForm1", "Počet pešiakov:"), 422, 40},
    {kWhiteKingsCounter, "0", 505, 64},
    {6, QT_TRANSLATE_NOOP("TForm1", "Počet dám:"), 425, 80},
    {kWhiteToMoveLabel, QT_TRANSLATE_NOOP("TForm1", "Ide biely"), 414, 125},
};
constexpr int BlackBlockTop = 4;
constexpr int WhiteBlockBelowButtons = 52;
// The thinking mark's corner, in White's block as the labels are placed.
constexpr int ThinkingMarkLeft = 496;
constexpr int ThinkingMarkTop = 127;

const LabelStyle& StyleOfLabel(int n) {
    switch (n) {
    case kBlackHeading:
    case kWhiteHeading:
        return HeadingStyle;
    case kBlackMenCounter:
    case kBlackKingsCounter:
    case kWhiteKingsCounter:
    case kWhiteMenCounter:
        return CounterStyle;
    case kBlackToMoveLabel:
    case kWhiteToMoveLabel:
        return TurnStyle;
    default:
        return CaptionStyle;
    }
}

QIcon IconFromResource(const char* name) {
    const QString path = QStringLiteral(":/ikony/") + QString::fromUtf8(name);
    QIcon icon;
    if (QFile::exists(path + ".png")) {
        icon.addFile(path + ".png");
    }
    if (QFile::exists(path + "@2x.png")) {
        icon.addFile(path + "@2x.png");
    }
    return icon;
}

// A button's glyphs; on a high-density screen their @2x variant, which the button draws at
// the same size.
QPixmap GlyphStrip(const char* name) {
    const QString path = QStringLiteral(":/ikony/") + QString::fromUtf8(name);
    if (qGuiApp->devicePixelRatio() > 1.0 && QFile::exists(path + "@2x.png")) {
        return QPixmap(path + "@2x.png");
    }
    return QPixmap(path + ".png");
}

// A free script font that can write every Slovak letter of the panel. Older packagings of
// Dancing Script lack Č, ť and ľ, and a word set partly in a fallback font looks broken, so
// such a font is passed over for the next candidate. Fontconfig answers from its cache which
// installed faces cover the letters, so no candidate's font file is opened to find out.
QString ScriptStandIn() {
    const QString slovakLetters = QString::fromUtf8("ČčŠšŤťĽľŽžÁáÄäÍíÓóÔôÝýÉéÚúŇňĎď");
    const char* candidates[] = {"Dancing Script", "Kaushan Script", "Z003", "URW Chancery L"};
    FcCharSet* letters = FcCharSetCreate();
    for (const QChar letter : slovakLetters) {
        FcCharSetAddChar(letters, letter.unicode());
    }
    QString chosen = "Dancing Script";
    for (const char* family : candidates) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddCharSet(pattern, FC_CHARSET, letters);
        FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* fonts = FcFontList(nullptr, pattern, fields);
        const bool complete = fonts != nullptr && fonts->nfont > 0;
        if (fonts != nullptr) {
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(fields);
        FcPatternDestroy(pattern);
        if (complete) {
            chosen = family;
            break;
        }
    }
    FcCharSetDestroy(letters);
    return chosen;
}

// The small captions are dark brown; straight on the dark wood of the panel they would
// vanish, so each sits on a small parchment plate, like a nameplate set into the wood.
void SetOnPlate(QLabel* caption) {
    caption->setStyleSheet(
        "QLabel { color: rgb(80, 57, 5);"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        "   stop:0 rgb(236, 214, 168), stop:1 rgb(212, 184, 132));"
        " border: 1px solid rgb(40, 18, 4); border-radius: 3px; padding: 0px 4px; }");
}

int BitmapEdge(double ratio) {
    return static_cast<int>(std::ceil(kBitmapSize * ratio));
}

// Every board is at least as high as the smallest window's client area, so the first paint
// writes at least that many rows of the bitmap; a row is shorter than a memory page, so that
// touches every page of them. Touched here, on the worker thread, they are in memory before
// the first paint needs them.
QImage PreparedBoardBitmap(double ratio) {
    const int edge = BitmapEdge(ratio);
    QImage bitmap(edge, edge, QImage::Format_RGB32);
    const auto rows = std::min<qsizetype>(
        edge, static_cast<qsizetype>(std::ceil((kWindowMinHeight - kMenuBarHeight) * ratio)));
    std::memset(bitmap.bits(), 0, static_cast<std::size_t>(bitmap.bytesPerLine() * rows));
    return bitmap;
}

} // namespace

TForm1::TForm1(ToolkitHooks hooks, EndgameSource endgames) : Ui_(std::move(hooks)) {
    PicturesAhead_ = std::async(std::launch::async, [ratio = qApp->devicePixelRatio()] {
        return StartUpPictures{LoadPicture(kSidePanelFile), LoadPicture(kSpriteSheetFile),
                               TPlocha::CheckStrips(), PreparedBoardBitmap(ratio)};
    });
    // The fonts the panel was designed with, or free stand-ins where they are missing.
    QFont::insertSubstitution("Segoe Script", ScriptStandIn());
    QFont::insertSubstitution("Calibri", "Carlito");
    CreateControls();
    controller_ = std::make_unique<GameController>(Ui_, Settings_);
    auto computer = std::make_unique<ComputerPlayer>(*controller_, std::move(endgames));
    computer_ = computer.get();
    computer_->ThinkingChanged = [this](bool thinking) { thinking_->SetThinking(thinking); };
    computer_->NoteChanged = [this] {
        thinking_->SetNote(computer_->Note(), computer_->NotePercent());
    };
    controller_->SetOpponent(std::move(computer));
    records_ = std::make_unique<RecordCommands>(*controller_, *this, MenuItems);
    review_ = std::make_unique<GameReview>(*controller_, *this);
    review_->Endgames = [this](const engine::Rules& rules) {
        return computer_ != nullptr ? computer_->Endgames().For(rules) : nullptr;
    };
    ConnectController();
    CreateMenu();
    FormCreate();
}

TForm1::~TForm1() {
    // Nothing may reach the game while the window and its objects are taken apart; the
    // computer's search is dropped first. A lesson on the board gives way to the game in
    // progress, which is the one kept.
    controller_->LeaveLesson();
    controller_->Stop();
    computer_ = nullptr;
    Ui_.Running = false;
    Timer1->stop();
    DragEnd_->stop();
    Image1->MouseDown = nullptr;
    Image1->Resized = nullptr;
    static_cast<ClientArea*>(centralWidget())->Resized = nullptr;
    FormDestroy();
}

GlyphButton* TForm1::SpeedButton(Button button) const {
    switch (button) {
    case Button::Draw:
        return SpeedButton1;
    case Button::FinishMove:
        return SpeedButton2;
    case Button::Huff:
        return SpeedButton3;
    }
    return SpeedButton1;
}

void TForm1::CreateControls() {
    setWindowTitle("Pelmo");
    setMinimumSize(kWindowMinWidth, kWindowMinHeight);
    setMaximumSize(kWindowMaxWidth, kWindowMaxHeight);
    resize(kWindowMinWidth, kWindowMinHeight);
    ClientArea* client = CreateClientArea();
    CreatePanelLabels(client);
    CreateButtons(client);
    thinking_ = new ThinkingMark(client);
    CreateTimer();
    client->Resized = [this] { LayOutClient(); };
    AttachToolkit();
}

void TForm1::AttachToolkit() {
    ToolkitWidgets widgets;
    widgets.Window = this;
    widgets.Buttons = {SpeedButton1, SpeedButton2, SpeedButton3};
    widgets.BlackToMove = Labels.at(kBlackToMoveLabel);
    widgets.WhiteToMove = Labels.at(kWhiteToMoveLabel);
    widgets.MenuItems = &MenuItems;
    widgets.GlideTimer = Timer1;
    widgets.Repaint = [this] { RefreshView(); };
    widgets.TilesDirty = [this] {
        if (Board_) {
            Board_->TilesDirty = true;
        }
    };
    Ui_.Attach(std::move(widgets));
}

void TForm1::ConnectController() {
    controller_->Repaint = [this] { RefreshView(); };
    controller_->PieceSetReplaced = [this] { Sprites_.Load(Ui_); };
    controller_->RecordChanged = [this] {
        review_->RecordChanged();
        records_->Show();
    };
    review_->Changed = [this] { records_->RefreshMoveList(); };
    records_->AnnotateMoveList = [this](MoveListWindow& list, int highlighted) {
        list.ShowReview(AnnotationsOf(review_->Turns()), highlighted);
    };
    records_->ReviewNotes = [this] { return review_->Notes(); };
    controller_->GameChanged = [this] { records_->JournalGame(); };
}

ClientArea* TForm1::CreateClientArea() {
    // The brown background is the client area's; the menu bar keeps the desktop's colours.
    auto* client = new ClientArea(this);
    QPalette background = client->palette();
    background.setColor(QPalette::Window, QColor(65, 29, 7));
    client->setPalette(background);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    Image2 = new QLabel(client);
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Image1 = new BoardImage(BoardBitmap_, client);
    Image1->MouseDown = [this](int X, int Y) { Image1MouseDown(X, Y); };
    Image1->Resized = [this] { Image1Resize(); };
    Image1->PixelRatioChanged = [this] { Image1Resize(); };
    return client;
}

void TForm1::CreatePanelLabels(QWidget* client) {
    for (const auto* block : {BlackBlock, WhiteBlock}) {
        for (int i = 0; i < 6; ++i) {
            const LabelPlace& place = block[i];
            const LabelStyle& style = StyleOfLabel(place.Number);
            auto* label = new QLabel(tr(place.Text), client);
            QFont font(style.Family);
            font.setPixelSize(style.PixelSize);
            font.setBold(style.Bold);
            label->setFont(font);
            QPalette colors = label->palette();
            colors.setColor(QPalette::WindowText, style.Color);
            label->setPalette(colors);
            if (&style == &CaptionStyle) {
                SetOnPlate(label);
            }
            label->adjustSize();
            Labels[place.Number] = label;
        }
    }
    Labels[kBlackHeading]->setWordWrap(true);
}

void TForm1::CreateButtons(QWidget* client) {
    SpeedButton2 = new GlyphButton(GlyphStrip("koniec_tahu"), tr("Dokončenie ťahu"), client);
    SpeedButton3 = new GlyphButton(
        GlyphStrip("fuk"), tr("Zobrať súperovy figúrku, ktorou mohol vyhodiť vašu, ale nevyhodil"),
        client);
    SpeedButton1 = new GlyphButton(GlyphStrip("remiza"), tr("Remíza"), client);
    for (const Button role : {Button::Draw, Button::FinishMove, Button::Huff}) {
        GlyphButton* button = SpeedButton(role);
        button->setEnabled(false);
        connect(button, &QAbstractButton::clicked, this,
                [this, role] { controller_->ButtonClick(role); });
    }
    GiveButtonsKeys();
}

// A screen reader reads the hints as the buttons' names and hears their keys in the
// descriptions. The hover hints stay the game's own words; the README lists the keys. A
// disabled button ignores its key as it ignores a click.
void TForm1::GiveButtonsKeys(bool retranslating) {
    const struct {
        Button Role;
        int Key;
        const char* KeyName;
    } keys[] = {
        {Button::FinishMove, 0, QT_TR_NOOP("Enter alebo medzerník")},
        {Button::Huff, kHuffKey, "F"},
        {Button::Draw, kDrawKey, "R"},
    };
    for (const auto& key : keys) {
        GlyphButton* button = SpeedButton(key.Role);
        const QString hint = button->toolTip();
        button->setAccessibleName(hint);
        button->setAccessibleDescription(tr("%1 (kláves %2)").arg(hint, tr(key.KeyName)));
        if (key.Key != 0 && !retranslating) {
            button->setShortcut(QKeySequence(key.Key));
        }
    }
}

void TForm1::CreateTimer() {
    DragEnd_ = new QTimer(this);
    DragEnd_->setInterval(50);
    connect(DragEnd_, &QTimer::timeout, this,
            [this] { Guarded([this] { FinishDraggedResize(); }); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, [this] { controller_->GlideTick(); });
}

void TForm1::CreateMenu() {
    QMenuBar* bar = menuBar();
    bar->setFixedHeight(kMenuBarHeight);
    CreateGameMenu(bar);
    CreateSettingsMenu(bar);
    // The hint joins take-back, the other help within a game, above the line under them.
    QMenu* game = MenuItems[1]->menu();
    const QList<QAction*> gameItems = game->actions();
    QAction* lineUnderRedo = gameItems.value(gameItems.indexOf(MenuItems[kRedoItem]) + 1);
    computer_->AddMenus(game, lineUnderRedo, MenuItems[9]->menu());
    CreateLanguageMenu(MenuItems[2]->menu());
    CreateAboutItem(bar);
    MenuItems[kRulesItem] = AddRulesItem(*bar, *this, Settings_); // after every other item
    MenuItems[kLessonsItem] = AddLessonsItem(*bar, *this, *controller_, Settings_);
    FitMenuCaptions(bar);
    GiveMenusMnemonics(bar);
}

QMenu* TForm1::AddSubmenu(QMenu* parent, int number, const char* caption, const char* icon) {
    QMenu* menu = parent->addMenu(tr(caption));
    Captions_.emplace_back(menu->menuAction(), caption);
    if (icon != nullptr) {
        menu->setIcon(IconFromResource(icon));
    }
    MenuItems[number] = menu->menuAction();
    return menu;
}

// A command item. Checkable items show the mark the game sets: Qt toggles the mark on a
// click, and the settings' handler then sets the mark it wants.
QAction* TForm1::AddMenuItem(QMenu* parent, int number, const char* caption, bool checkable,
                             std::function<void()> handler) {
    QAction* action = parent->addAction(tr(caption));
    Captions_.emplace_back(action, caption);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, handler] { Guarded(handler); });
    MenuItems[number] = action;
    return action;
}

void TForm1::CreateGameMenu(QMenuBar* bar) {
    QMenu* game = bar->addMenu(tr("Hra"));
    Captions_.emplace_back(game->menuAction(), QT_TR_NOOP("Hra"));
    MenuItems[1] = game->menuAction();
    AddMenuItem(game, 4, QT_TR_NOOP("Nová hra"), false, [this] { MenuItem4Click(); });
    AddMenuItem(game, 5, QT_TR_NOOP("Otvoriť uloženú hru"), false, [this] { MenuItem5Click(); });
    AddMenuItem(game, 6, QT_TR_NOOP("Uložiť rozohratú hru"), false, [this] { MenuItem6Click(); });
    CreateRecordMenuItems(game);
    QAction* analyze = game->addAction(tr("Analyzovať hru"));
    Captions_.emplace_back(analyze, QT_TR_NOOP("Analyzovať hru"));
    connect(analyze, &QAction::triggered, this, [this] { Guarded([this] { review_->Start(); }); });
    AddMenuItem(game, 7, QT_TR_NOOP("Ukončiť aplikáciu"), false, [this] { MenuItem7Click(); });
    MenuItems[4]->setShortcut(QKeySequence("Ctrl+N"));
    MenuItems[5]->setShortcut(QKeySequence("Ctrl+O"));
    MenuItems[6]->setShortcut(QKeySequence("Ctrl+S"));
    MenuItems[4]->setIcon(IconFromResource("nova_hra"));
    MenuItems[5]->setIcon(IconFromResource("otvorit"));
    MenuItems[6]->setIcon(IconFromResource("ulozit"));
    MenuItems[7]->setIcon(IconFromResource("ukoncit"));
}

void TForm1::CreateRecordMenuItems(QMenu* game) {
    AddMenuItem(game, kUndoItem, QT_TR_NOOP("Späť"), false, [this] { MenuItem25Click(); });
    AddMenuItem(game, kRedoItem, QT_TR_NOOP("Znova"), false, [this] { MenuItem26Click(); });
    MenuItems[kUndoItem]->setShortcut(QKeySequence("Ctrl+Z"));
    MenuItems[kRedoItem]->setShortcut(QKeySequence("Ctrl+Shift+Z"));
    game->addSeparator();
    AddMenuItem(game, kMoveListItem, QT_TR_NOOP("Priebeh hry"), false,
                [this] { MenuItem27Click(); });
    AddMenuItem(game, kExportItem, QT_TR_NOOP("Exportovať záznam hry…"), false,
                [this] { MenuItem28Click(); });
    AddMenuItem(game, kImportItem, QT_TR_NOOP("Importovať záznam hry…"), false,
                [this] { MenuItem29Click(); });
    AddMenuItem(game, kResumeItem, QT_TR_NOOP("Pokračovať v poslednej hre"), false,
                [this] { MenuItem30Click(); });
    game->addSeparator();
    connect(game, &QMenu::aboutToShow, this,
            [this] { MenuItems[kResumeItem]->setEnabled(records_->ResumeAvailable()); });
}

void TForm1::CreateSettingsMenu(QMenuBar* bar) {
    QMenu* settings = bar->addMenu(tr("Nastavenia"));
    Captions_.emplace_back(settings->menuAction(), QT_TR_NOOP("Nastavenia"));
    MenuItems[2] = settings->menuAction();
    QMenu* looks = AddSubmenu(settings, 8, QT_TR_NOOP("Nastavenie vzhľadu"), "nastavenia");
    QMenu* colors = AddSubmenu(looks, 10, QT_TR_NOOP("Farba šachovnice"), "nastavenia");
    AddMenuItem(colors, 13, QT_TR_NOOP("Čierna + Biela"), true,
                [this] { Settings_.MenuItem13Click(Ui_); });
    AddMenuItem(colors, 14, QT_TR_NOOP("Čierna + Šedá"), true,
                [this] { Settings_.MenuItem14Click(Ui_); });
    AddMenuItem(colors, 15, QT_TR_NOOP("Čierna + Červená"), true,
                [this] { Settings_.MenuItem15Click(Ui_); });
    AddMenuItem(colors, 16, QT_TR_NOOP("Čierna + Hnedá"), true,
                [this] { Settings_.MenuItem16Click(Ui_); });
    AddMenuItem(looks, 11, QT_TR_NOOP("Použiť textúry"), true,
                [this] { Settings_.MenuItem11Click(Ui_); });
    AddMenuItem(looks, 12, QT_TR_NOOP("Animácie"), true,
                [this] { Settings_.MenuItem12Click(Ui_); });
    AddMenuItem(looks, kMarkLastTurnItem, QT_TR_NOOP("Označiť posledný ťah"), true,
                [this] { MenuItem31Click(); });
    QMenu* rules = AddSubmenu(settings, 9, QT_TR_NOOP("Nastavenie hry"), "nastavenia");
    AddMenuItem(rules, 21, QT_TR_NOOP("Označiť figúrky \"na zobranie\""), true,
                [this] { Settings_.MenuItem21Click(Ui_); });
    QMenu* noMove = AddSubmenu(rules, 22, QT_TR_NOOP("Ak nie je možný ťah..."), "nastavenia");
    AddMenuItem(noMove, 23, QT_TR_NOOP("Remíza"), true, [this] { Settings_.MenuItem23Click(Ui_); });
    AddMenuItem(noMove, 24, QT_TR_NOOP("Výhra/Prehra"), true,
                [this] { Settings_.MenuItem24Click(Ui_); });
    GroupAsOneChoice({13, 14, 15, 16});
    GroupAsOneChoice({23, 24});
}

// The colour schemes, and the two outcomes of a side without a move, are each one choice among
// several: an exclusive group shows them as such (radio marks). The settings still set every
// mark themselves; the group only keeps a click from clearing the chosen item.
void TForm1::GroupAsOneChoice(std::initializer_list<int> numbers) {
    auto* group = new QActionGroup(this);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (int number : numbers) {
        group->addAction(MenuItems.at(number));
    }
}

void TForm1::CreateAboutItem(QMenuBar* bar) {
    QAction* about = bar->addAction(tr("O hre..."));
    Captions_.emplace_back(about, QT_TR_NOOP("O hre..."));
    connect(about, &QAction::triggered, this, [this] { Guarded([this] { MenuItem3Click(); }); });
    MenuItems[3] = about;
}

// The captions must fit the bar's fixed height whatever the desktop's default font is: a
// font with tall line spacing would push every caption into the bar's overflow button.
// Alt and a caption's first letter opens it, as mnemonics do, while the captions keep their
// text: an ampersand in them would change what the menu shows and what it is called. The
// letters are underlined only while Alt is held.
void TForm1::GiveMenusMnemonics(QMenuBar* bar) {
    AccessLetters_ =
        new MenuAccessLetters(bar, {MenuItems.at(1), MenuItems.at(2), MenuItems.at(3)});
}

// The languages are named in their own words, the submenu in both, so that a player who reads
// only one of them finds the way back.
void TForm1::CreateLanguageMenu(QMenu* settings) {
    QMenu* languages = settings->addMenu(QString::fromUtf8("Jazyk / Language"));
    languages->setIcon(IconFromResource("nastavenia"));
    auto* group = new QActionGroup(languages);
    const std::pair<const char*, Language> choices[] = {{"Slovenčina", Language::Slovak},
                                                        {"English", Language::English}};
    for (const auto& [name, language] : choices) {
        QAction* item = languages->addAction(QString::fromUtf8(name));
        item->setCheckable(true);
        item->setChecked(language == CurrentLanguage());
        group->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, chosen = language] { Guarded([chosen] { ChooseLanguage(chosen); }); });
    }
}

// Every text of the window again, in the language now chosen; the layout stays.
void TForm1::Retranslate() {
    for (const auto& [action, caption] : Captions_) {
        action->setText(tr(caption));
    }
    MenuItems[kRulesItem]->setText(RulesMenuCaption());
    MenuItems[kLessonsItem]->setText(LessonsMenuCaption());
    records_->RefreshMoveList(); // the review's verdicts and their tooltips
    for (const auto* block : {BlackBlock, WhiteBlock}) {
        for (int i = 0; i < 6; ++i) {
            const LabelPlace& place = block[i];
            if (&StyleOfLabel(place.Number) != &CounterStyle) {
                Labels[place.Number]->setText(tr(place.Text));
                Labels[place.Number]->adjustSize();
            }
        }
    }
    SpeedButton2->setToolTip(tr("Dokončenie ťahu"));
    SpeedButton3->setToolTip(
        tr("Zobrať súperovy figúrku, ktorou mohol vyhodiť vašu, ale nevyhodil"));
    SpeedButton1->setToolTip(tr("Remíza"));
    GiveButtonsKeys(true);
    computer_->RetranslateMenus();
    thinking_->SetNote(computer_->Note(), computer_->NotePercent());
    FitMenuCaptions(menuBar());
    AccessLetters_->CaptionsChanged();
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && !Captions_.empty()) {
        Retranslate();
    }
    QMainWindow::changeEvent(event);
}

void TForm1::FitMenuCaptions(QMenuBar* bar) {
    QFont captions = bar->font();
    for (int pixels = 12; pixels >= 9 && bar->sizeHint().height() > kMenuBarHeight; --pixels) {
        captions.setPixelSize(pixels);
        bar->setFont(captions);
    }
}

void TForm1::LayOutClient() {
    const QWidget* client = centralWidget();
    const int width = client->width();
    const int height = client->height();
    const int panelLeft = width - kSidePanelWidth;
    // Every panel control keeps its design distance to the right edge.
    const auto left = [width](int designLeft) { return width - (DesignClientWidth - designLeft); };

    Image1->setGeometry(0, 0, panelLeft, height);
    Image2->setGeometry(panelLeft, 0, kSidePanelWidth, height);

    const int buttonsTop = (height - 48) / 2;
    SpeedButton(Button::FinishMove)->setGeometry(left(404), buttonsTop, 48, 48);
    SpeedButton(Button::Huff)->setGeometry(left(456), buttonsTop, 48, 48);
    SpeedButton(Button::Draw)->setGeometry(left(506), buttonsTop, 48, 48);

    const int whiteTop = buttonsTop + WhiteBlockBelowButtons;
    // Right of "Ide biely" and under White's counters: the corner no label reaches.
    thinking_->setGeometry(left(ThinkingMarkLeft), whiteTop + ThinkingMarkTop, ThinkingMark::kWidth,
                           ThinkingMark::kHeight);
    for (const LabelPlace& place : BlackBlock) {
        Labels[place.Number]->move(left(place.Left), BlackBlockTop + place.Top);
    }
    for (const LabelPlace& place : WhiteBlock) {
        Labels[place.Number]->move(left(place.Left), whiteTop + place.Top);
    }
}

void TForm1::FormCreate() {
    StartUpPictures pictures = PicturesAhead_.get();
    SeedTileShuffle();
    CreateBoardBitmap(std::move(pictures.BoardBitmap));
    LoadSidePanel(std::move(pictures.SidePanel));
    CheckSizeLimits();
    CreateGame(pictures);
    KeepWindowOnScreen();
    // A stored size that the rule corrects is corrected now, before the window has a frame,
    // so that the window opens at the stored place with its final size.
    KeepBoardSquare(size());
    controller_->Start();
    ShowFirstPicture();
    Ui_.Running = true;
}

// A different arrangement of the texture tiles every run.
void TForm1::SeedTileShuffle() {
    Random_.seed(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
}

// The bitmap holds device pixels. It is left unfilled: every repaint paints the part of it
// that Image1 shows, and the rest is never looked at. A bitmap prepared for another pixel
// ratio than the board's is not used.
void TForm1::CreateBoardBitmap(QImage prepared) {
    const double ratio = Image1->devicePixelRatioF();
    const int edge = BitmapEdge(ratio);
    BoardBitmap_ =
        prepared.width() == edge ? std::move(prepared) : QImage(edge, edge, QImage::Format_RGB32);
    Image1->PixelRatio = ratio;
    if (Board_) {
        Board_->PixelRatio = ratio;
    }
}

void TForm1::LoadSidePanel(QImage panel) {
    if (panel.isNull()) {
        Ui_.ShowMessage(tr("Nepodarilo sa správne načítať obrázok %1")
                            .arg(QString::fromUtf8(kSidePanelFile))
                            .toStdString());
        Ui_.RequestTermination();
    } else {
        ShowSidePanel(std::move(panel));
    }
}

// The panel's picture at the screen's density: the @2x variant where there is one. The
// pixmap takes over the decoded pixels instead of copying them.
void TForm1::ShowSidePanel(QImage plain) {
    if (Image2->devicePixelRatioF() > 1.0) {
        QImage hires = LoadPicture(HiresVariant(kSidePanelFile).c_str());
        if (!hires.isNull() && hires.size() == plain.size() * 2) {
            hires.setDevicePixelRatio(2.0);
            Image2->setPixmap(QPixmap::fromImage(std::move(hires)));
            return;
        }
    }
    Image2->setPixmap(QPixmap::fromImage(std::move(plain)));
}

// The window has moved to a screen of another density: the board is painted anew at it.
void TForm1::FollowPixelRatio() {
    if (Image1->devicePixelRatioF() == Image1->PixelRatio) {
        return;
    }
    CreateBoardBitmap();
    QImage panel = LoadPicture(kSidePanelFile);
    if (!panel.isNull()) {
        ShowSidePanel(std::move(panel));
    }
}

// The resize rule keeps width − height fixed, which only works if both limits agree on it.
void TForm1::CheckSizeLimits() {
    WidthMinusHeight_ = minimumWidth() - minimumHeight();
    if (maximumWidth() - maximumHeight() != WidthMinusHeight_) {
        Ui_.ShowMessage(tr("Je nesprávne nastavená veľkosť Form1").toStdString());
        Ui_.RequestTermination();
    }
}

void TForm1::CreateGame(StartUpPictures& pictures) {
    // The order matters: the settings apply the colour scheme, which marks the board's
    // tiles for cutting.
    Board_.emplace(Ui_, *Image1, BoardBitmap_, Random_, pictures.Strips);
    Board_->PixelRatio = Image1->PixelRatio;
    controller_->CreateGame();
    Sprites_.Load(Ui_, std::move(pictures.SpriteSheet));
    Settings_.Create(Ui_);
    records_->Show();
}

// A position stored on another set of screens could leave the window out of reach. (The
// toolkit has already brought the stored numbers into a range where this sum cannot overflow.)
void TForm1::KeepWindowOnScreen() {
    const QRect frame(pos(), size());
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        onScreen = onScreen || screen->geometry().intersects(frame);
    }
    if (!onScreen) {
        move(10, 10);
    }
}

// Resizes are held back until start-up ends; lay the client area out for the size the
// settings gave, so that the first picture has the right board size.
void TForm1::ShowFirstPicture() {
    centralWidget()->setGeometry(0, kMenuBarHeight, width(), height() - kMenuBarHeight);
    LayOutClient();
    RefreshView();
}

void TForm1::FormDestroy() {
    Settings_.Save(Ui_);
    records_->SaveForResume();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (Ui_.Running) {
        Guarded([&] { FormResize(event->oldSize()); });
    }
}

// The window manager's frame is known once the window has been placed in it; a maximised
// frame has no borders, so the frame is taken while the window is not maximised.
void TForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (!isMaximized()) {
        FrameExtra_ = FrameExtra_.expandedTo(frameGeometry().size() - size());
    }
}

void TForm1::FormResize(QSize oldSize) {
    // While a window manager drags the frame it sets every size itself, and a correction now
    // would fight the drag (and lose the player's last moves). The rule waits for the button.
    if (PointerButtonHeld()) {
        if (!DragEnd_->isActive()) {
            SizeBeforeDrag_ = oldSize;
            DragEnd_->start();
        }
        return;
    }
    KeepBoardSquare(oldSize);
}

void TForm1::FinishDraggedResize() {
    if (PointerButtonHeld()) {
        return;
    }
    DragEnd_->stop();
    KeepBoardSquare(SizeBeforeDrag_);
}

// Keeps width − height at WidthMinusHeight_, so that the client area is the square board
// beside the panel, and keeps the whole frame within the screen's available area.
void TForm1::KeepBoardSquare(QSize oldSize) {
    // A maximised frame has no borders, and the window manager may say that the window is
    // maximised only after its new size: the largest frame seen is the one the window gets
    // back, and the size chosen now is for that frame. Before the window manager has framed
    // the window, the frame adds nothing.
    FrameExtra_ = FrameExtra_.expandedTo(frameGeometry().size() - size());
    const int tallest = TallestFittingHeight(screen()->availableGeometry(), FrameExtra_,
                                             WidthMinusHeight_, minimumHeight(), maximumHeight());
    const QSize wanted = SquareBoardSize(size(), oldSize, WidthMinusHeight_, tallest);
    if (wanted != size()) {
        ResizeInPlace(wanted);
    }
}

// A place is the frame's top-left corner, as the settings file stores it. Qt moves a window
// by its frame but resizes it by its client area, and on the way tells the window manager that
// the position it sends is now the client's; openbox then shifts the window by its title bar.
// Setting the frame's place again after the new size keeps one meaning throughout.
void TForm1::ResizeInPlace(QSize newSize) {
    const QRect available = screen()->availableGeometry();
    // A maximised window that must shrink to fit starts at the corner of the available area
    // (the window manager may report the maximised state only after the new size).
    const QPoint place = isMaximized() ? available.topLeft() : pos();
    resize(newSize);
    if (isVisible() && windowHandle() != nullptr) {
        // A window that grows near the screen's edge is moved just enough to stay on it.
        windowHandle()->setFramePosition(PlaceWithin(place, newSize + FrameExtra_, available));
    }
}

void TForm1::Image1Resize() {
    if (Ui_.Running) {
        Guarded([this] { RefreshView(); });
    }
}

void TForm1::Image1MouseDown(int X, int Y) {
    Board_->PixelToCell(X, Y);
    controller_->MouseClick({Board_->CellX, Board_->CellY});
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    const bool commandKey = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!commandKey && MoveBoardCursor(event->key())) {
        return;
    }
    if (!commandKey && event->key() == kBoardCursorClickKey) {
        controller_->CursorClick();
        return;
    }
    char key = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        key = kKeyEnter;
    } else if (event->key() == Qt::Key_Space) {
        key = kKeySpace;
    }
    if (event->key() == Qt::Key_Escape && controller_->Browsed()) {
        Guarded([this] { controller_->ReturnToGame(); });
        return;
    }
    if (key == 0 || commandKey) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    FormKeyPress(key);
}

// The first arrow key shows the cursor where it starts; each one after moves it a square,
// stopping at the board's edge.
bool TForm1::MoveBoardCursor(int key) {
    int dx = 0;
    int dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        return false;
    }
    Guarded([&] { controller_->MoveCursor(dx, dy); });
    return true;
}

void TForm1::FormKeyPress(char Key) {
    controller_->KeyPress(Key);
}

void TForm1::RefreshView() {
    if (!Board_ || !controller_ || !controller_->HasGame()) {
        return;
    }
    FollowPixelRatio();
    if (Settings_.UseTextures) {
        Board_->CutTiles(Settings_);
    }
    Board_->Paint(Settings_);
    Sprites_.RescaleSprites(*Board_);
    std::vector<SquareOutline> outlines = records_->Outlines(Board_->BoardSize);
    if (const std::optional<Cell>& cursor = controller_->BoardCursor()) {
        outlines.push_back({*cursor, kBoardCursorColor, kBoardCursorWidth});
    }
    for (const SquareOutline& hint : LessonHintOutlines(*this)) {
        outlines.push_back(hint);
    }
    Sprites_.Draw(BoardBitmap_, controller_->ShownPieces(), controller_->ShownReferee(), Settings_,
                  *Board_, outlines);
    if (computer_ != nullptr) {
        computer_->DrawHint(BoardBitmap_, *Board_);
    }
    review_->DrawBestTurn(BoardBitmap_, *Board_);
    ShowCounters();
    Image1->update();
}

void TForm1::ShowCounters() {
    const TFigurky& shown = controller_->ShownPieces();
    const std::pair<int, int> counters[] = {
        {kBlackMenCounter, shown.CountPieces(Black, false)},
        {kBlackKingsCounter, shown.CountPieces(Black, true)},
        {kWhiteKingsCounter, shown.CountPieces(White, true)},
        {kWhiteMenCounter, shown.CountPieces(White, false)},
    };
    for (const auto& [label, count] : counters) {
        Labels[label]->setText(QString::number(count));
        Labels[label]->adjustSize();
    }
}

void TForm1::MenuItem3Click() {
    ShowAbout(Ui_);
}

void TForm1::MenuItem4Click() {
    controller_->NewGame();
}

void TForm1::MenuItem5Click() {
    controller_->OpenGame();
}

void TForm1::MenuItem6Click() {
    controller_->SaveGame();
}

void TForm1::MenuItem7Click() {
    close();
}

void TForm1::MenuItem25Click() {
    controller_->Undo();
}

void TForm1::MenuItem26Click() {
    controller_->Redo();
}

void TForm1::MenuItem27Click() {
    records_->ShowMoveList();
}

void TForm1::MenuItem28Click() {
    records_->Export();
}

void TForm1::MenuItem29Click() {
    records_->Import();
}

void TForm1::MenuItem30Click() {
    records_->Resume();
}

void TForm1::MenuItem31Click() {
    records_->ToggleLastTurnMark();
}

} // namespace pelmo
