#include "form1.h"

#include "ui/board/panel_fonts.h"
#include "ui/board/picture_files.h"
#include "ui/board/picture_loading.h"
#include "ui/computer/computer_player.h"
#include "ui/computer/game_end_commands.h"
#include "ui/computer/game_review.h"
#include "ui/computer/library_window.h"
#include "ui/computer/new_game_dialog.h"
#include "ui/desktop/language.h"
#include "ui/desktop/message_place.h"
#include "ui/desktop/side_windows.h"
#include "ui/desktop/sounds.h"
#include "ui/desktop/stored_options.h"
#include "ui/desktop/window_geometry.h"
#include "ui/play/board_keys.h"
#include "ui/play/clock_faces.h"
#include "ui/play/turn_tip.h"
#include "ui/records/move_list_window.h"
#include "ui/study/analysis_window.h"
#include "ui/study/board_picture.h"
#include "ui/study/position_editor.h"
#include "ui/teaching/lessons.h"
#include "ui/teaching/manual.h"
#include "ui/teaching/rules_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTimer>
#include <chrono>
#include <utility>
#include <vector>

namespace pelmo {

namespace {

constexpr int kFailureShownMs = 15000; // a failure to keep the game, in the message place

} // namespace

TForm1::TForm1(ToolkitHooks hooks, EndgameSource endgames) : Ui_(std::move(hooks)) {
    PicturesAhead_ =
        DecodeStartUpPictures(qApp->devicePixelRatio(), kWindowMinHeight - kMenuBarHeight);
    SubstituteDesignFonts();
    CreateControls();
    // What a side window never covers: the board and the panel's buttons.
    new SideWindows(*this, [this] {
        std::vector<QRect> used;
        for (const QWidget* part : std::initializer_list<const QWidget*>{
                 Image1, SpeedButton1, SpeedButton2, SpeedButton3}) {
            used.emplace_back(part->mapToGlobal(QPoint(0, 0)), part->size());
        }
        return used;
    });
    controller_ = std::make_unique<GameController>(Ui_, Settings_);
    auto computer = std::make_unique<ComputerPlayer>(*controller_, std::move(endgames));
    computer_ = computer.get();
    computer_->SetMessagePlace(messages_);
    // The computer's thinking of its turn shows in the analysis view while that is open.
    computer_->ThinkingTold = [this](const ComputerPlayer::Thinking& thinking) {
        if (analysis_ != nullptr) {
            analysis_->FollowComputer(thinking);
        }
    };
    controller_->SetOpponent(std::move(computer));
    records_ = std::make_unique<RecordCommands>(*controller_, *this, MenuItems);
    review_ = std::make_unique<GameReview>(*controller_);
    review_->Endgames = [this](const engine::Rules& rules) {
        return computer_ != nullptr ? computer_->Endgames().For(rules) : nullptr;
    };
    review_->SetMessagePlace(messages_);
    tip_ = std::make_unique<TurnTip>(*controller_);
    gameEnd_ = std::make_unique<GameEndCommands>(*controller_, *this, messages_);
    library_ = new LibraryWindow(*controller_, *records_, messages_, this);
    controller_->GameEnded = [this] { library_->Keep(); };
    tip_->Changed = [this](bool showing) {
        messages_->Say(MessagePlace::Topic::Tip, {.Text = showing ? TurnTip::Text() : QString(),
                                                  .Short = TurnTip::ShortText()});
    };
    ConnectController();
    CreateMenu();
    FormCreate();
    // A new game gets the clock the dialog chose last.
    controller_->SetTimeControl(StoredTimeControl());
}

TForm1::~TForm1() {
    // Nothing may reach the game while the window and its objects are taken apart; the
    // computer's search is dropped first. A lesson on the board, or the position editor, gives
    // way to the game in progress, which is the one kept.
    computer_->ThinkingTold = nullptr;
    controller_->LeaveEditing();
    controller_->LeaveLesson();
    controller_->Stop();
    computer_ = nullptr;
    Ui_.Running = false;
    Timer1->stop();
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
    Square_ = new SquareWindowRule(*this);
    ClientArea* client = CreateClientArea();
    CreatePanelLabels(client);
    CreateButtons(client);
    messages_ = new MessagePlace(menuBar());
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
    widgets.Repaint = [this] {
        RefreshView();
        // Every change of the game ends here: the tip of an unfinished turn looks at it.
        if (tip_ != nullptr) {
            tip_->Update();
        }
    };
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
        // Nobody resigns or offers a draw in a game that is over, nor in a lesson.
        if (Menu_) {
            for (const MenuRole role : {MenuRole::Resign, MenuRole::OfferDraw}) {
                Menu_->Item(role)->setEnabled(controller_->PlayersMayEnd());
            }
        }
        clocks_->Follow();
    };
    review_->Changed = [this] { records_->RefreshMoveList(); };
    // A review asked for from the menu alone shows its verdicts and graph where they are seen.
    review_->Reviewed = [this] {
        if (records_->MoveList() == nullptr || !records_->MoveList()->isVisible()) {
            records_->ShowMoveList();
        }
    };
    records_->AnnotateMoveList = [this](MoveListWindow& list, int highlighted) {
        list.ShowReview(AnnotationsOf(review_->Turns()), highlighted);
    };
    records_->ReviewNotes = [this] { return review_->Notes(); };
    records_->NamePlayers = [this](PdnTags& tags) {
        NamePlayers(tags, *controller_, PlayerNames::Stored());
    };
    // The game that could not be kept is said where it does not stop the game, for a while.
    records_->KeepFailed = [this](const std::string& message) {
        messages_->Say(MessagePlace::Topic::Failure,
                       {.Text = TranslatedMessage(message).simplified(), .ForMs = kFailureShownMs});
    };
    records_->PlayOn = [this] { PlayOnClick(); };
    controller_->GameChanged = [this] { records_->JournalGame(); };
    clocks_ = new ClockFaces(*menuBar(), *controller_);
    soundOptions_ = std::make_unique<StoredOptions>();
    sounds_ = std::make_unique<Sounds>(*soundOptions_);
    controller_->Sounded = [this](Sound sound) { sounds_->Play(sound); };
    clocks_->Sounded = controller_->Sounded;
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
    Labels = pelmo::CreatePanelLabels(client);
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
    Timer1 = new QTimer(this);
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, [this] { controller_->GlideTick(); });
}

void TForm1::CreateMenu() {
    Menu_ = std::make_unique<MainMenu>(*menuBar(), *this, MainMenuRows(), MenuItems);
    QMenu* game = Menu_->Menu(MenuRole::Game);
    connect(game, &QMenu::aboutToShow, this,
            [this] { Menu_->Item(MenuRole::Resume)->setEnabled(records_->ResumeAvailable()); });
    // The hint joins take-back, the other help within a game, above the line under them.
    computer_->AddMenus(game, Menu_->Below(MenuRole::Redo), Menu_->Menu(MenuRole::GameOptions));
    Menu_->AddLanguageMenu();
    MenuItems[kRulesItem] = AddRulesItem(*menuBar(), *this, Settings_); // after every other item
    LessonsItem lessons = AddLessonsItem(*menuBar(), *this, *controller_, Settings_);
    MenuItems[kLessonsItem] = lessons.Item;
    HandOverlaysToPainter(std::move(lessons.HintOutlines));
    Menu_->Item(MenuRole::Sounds)->setChecked(sounds_->Enabled());
    Menu_->Finish();
    // The window says who plays, whether the dialog or the settings menu chose it.
    WhoPlays_ = std::make_unique<WhoPlaysNote>(*menuBar(), *controller_,
                                               *Menu_->Menu(MenuRole::GameOptions));
}

// Every text of the window again, in the language now chosen; the layout stays.
void TForm1::Retranslate() {
    Menu_->Retranslate();
    MenuItems[kRulesItem]->setText(RulesMenuCaption());
    MenuItems[kLessonsItem]->setText(LessonsMenuCaption());
    records_->RefreshMoveList(); // the review's verdicts and their tooltips
    RetranslatePanelLabels(Labels);
    SpeedButton2->setToolTip(tr("Dokončenie ťahu"));
    SpeedButton3->setToolTip(
        tr("Zobrať súperovy figúrku, ktorou mohol vyhodiť vašu, ale nevyhodil"));
    SpeedButton1->setToolTip(tr("Remíza"));
    GiveButtonsKeys(true);
    computer_->RetranslateMenus();
    computer_->TellMessages();
    review_->TellProgress();
    tip_->Changed(tip_->Showing());
    Menu_->CaptionsChanged();
    WhoPlays_->Show();
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && Menu_ != nullptr) {
        Retranslate();
    }
    QMainWindow::changeEvent(event);
}

void TForm1::LayOutClient() {
    const QWidget* client = centralWidget();
    const int width = client->width();
    const int height = client->height();
    const int panelLeft = width - kSidePanelWidth;
    Image1->setGeometry(0, 0, panelLeft, height);
    Image2->setGeometry(panelLeft, 0, kSidePanelWidth, height);

    const int buttonsTop = PanelButtonsTop(height);
    SpeedButton(Button::FinishMove)
        ->setGeometry(PanelLeft(width, 404), buttonsTop, kPanelButtonSize, kPanelButtonSize);
    SpeedButton(Button::Huff)
        ->setGeometry(PanelLeft(width, 456), buttonsTop, kPanelButtonSize, kPanelButtonSize);
    SpeedButton(Button::Draw)
        ->setGeometry(PanelLeft(width, 506), buttonsTop, kPanelButtonSize, kPanelButtonSize);
    LayOutPanelLabels(Labels, width, buttonsTop);
}

void TForm1::FormCreate() {
    StartUpPictures pictures = PicturesAhead_.get();
    // A different arrangement of the texture tiles every run.
    Random_.seed(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    CreateBoardBitmap(std::move(pictures.BoardBitmap));
    LoadSidePanel(std::move(pictures.SidePanel));
    CheckSizeLimits();
    CreateGame(pictures);
    KeepOnAScreen(*this);
    // A stored size that the rule corrects is corrected now, before the window has a frame,
    // so that the window opens at the stored place with its final size.
    Square_->Keep(size());
    controller_->Start();
    ShowFirstPicture();
    Ui_.Running = true;
}

// The bitmap holds device pixels, for the board's pixel ratio.
void TForm1::CreateBoardBitmap(QImage prepared) {
    const double ratio = Image1->devicePixelRatioF();
    BoardBitmap_ = BoardBitmapFor(ratio, std::move(prepared));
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
        ShowSidePanel(*Image2, std::move(panel));
    }
}

// The window has moved to a screen of another density: the board is painted anew at it.
void TForm1::FollowPixelRatio() {
    if (Image1->devicePixelRatioF() == Image1->PixelRatio) {
        return;
    }
    CreateBoardBitmap();
    QImage panel = LoadPicture(kSidePanelFile);
    if (!panel.isNull()) {
        ShowSidePanel(*Image2, std::move(panel));
    }
}

// The resize rule keeps width − height fixed, which only works if both limits agree on it.
void TForm1::CheckSizeLimits() {
    if (!Square_->TakeLimits()) {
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
    picture_ = std::make_unique<BoardPicture>(*controller_, *this, *Board_, Settings_);
    picture_->LastTurnMarks = [this](int boardSize) { return records_->ShownTurnMarks(boardSize); };
    Menu_->Item(MenuRole::SquareNumbers)->setChecked(picture_->NumbersOnBoard());
    Sprites_.Load(Ui_, std::move(pictures.SpriteSheet));
    Settings_.Create(Ui_);
    records_->Show();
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

void TForm1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    Square_->Moved();
}

void TForm1::FormResize(QSize oldSize) {
    Square_->Resized(oldSize);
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
    if (editor_ != nullptr && editor_->Key(event->key(), commandKey)) {
        return;
    }
    if (PlayBoardKey(*controller_, event->key(), commandKey)) {
        return;
    }
    const char key = commandKey ? char{0} : TurnKey(event->key());
    if (key == 0) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    FormKeyPress(key);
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
    Sprites_.Draw(BoardBitmap_, controller_->ShownPieces(), controller_->ShownReferee(), Settings_,
                  *Board_, Overlays_.OutlinesFor(Board_->BoardSize));
    Overlays_.DrawFrames(BoardBitmap_, *Board_);
    ShowCounters();
    Image1->update();
    if (analysis_ != nullptr) {
        analysis_->Follow(); // the position shown may have changed
    }
}

void TForm1::AnalysisViewClick() {
    if (analysis_ == nullptr) {
        analysis_ = new AnalysisWindow(
            *controller_,
            [this](const engine::Rules& rules) {
                return computer_ != nullptr ? computer_->Endgames().For(rules) : nullptr;
            },
            this);
        analysis_->PlayOn = [this] { PlayOnClick(); };
        analysis_->FollowComputer(computer_->LatestThinking());
    }
    analysis_->show();
    analysis_->raise();
}

void TForm1::HandOverlaysToPainter(std::function<std::vector<SquareOutline>()> lessonHint) {
    Overlays_.AddOutlines([this](int boardSize) { return records_->Outlines(boardSize); });
    Overlays_.AddOutlines([this](int) {
        const std::optional<Cell>& cursor = controller_->BoardCursor();
        return cursor ? std::vector<SquareOutline>{{*cursor, kBoardCursorColor, kBoardCursorWidth}}
                      : std::vector<SquareOutline>{};
    });
    Overlays_.AddOutlines([hint = std::move(lessonHint)](int) { return hint(); });
    // The hint is for the game as it stands, not for a past position shown meanwhile.
    Overlays_.AddFrames([this](QImage& canvas, const TPlocha& board) {
        if (computer_ != nullptr && !controller_->Browsed()) {
            computer_->DrawHint(canvas, board);
        }
    });
    Overlays_.AddFrames(
        [this](QImage& canvas, const TPlocha& board) { review_->DrawBestTurn(canvas, board); });
    Overlays_.AddFrames([this](QImage& canvas, const TPlocha& board) {
        if (picture_ != nullptr) {
            picture_->DrawOverBoard(canvas, board);
        }
    });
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

void TForm1::AnalyzeClick() {
    review_->Start();
}

// The editor takes the board from the position shown; OK starts a game there.
void TForm1::SetUpPositionClick() {
    if (editor_ == nullptr) {
        editor_ = std::make_unique<PositionEditor>(*controller_, this);
    }
    editor_->StartEditing();
}

void TForm1::SavePictureClick() {
    picture_->Save();
}

// Qt has toggled the mark; the board follows it.
void TForm1::SquareNumbersClick() {
    picture_->SetNumbersOnBoard(Menu_->Item(MenuRole::SquareNumbers)->isChecked());
}

void TForm1::ResignClick() {
    gameEnd_->Resign();
}

void TForm1::OfferDrawClick() {
    gameEnd_->OfferDraw();
}

void TForm1::LibraryClick() {
    library_->Refresh();
    library_->show();
    library_->raise();
}

void TForm1::SoundsClick() {
    sounds_->SetEnabled(Menu_->Item(MenuRole::Sounds)->isChecked());
}

void TForm1::NewGameAskedClick() {
    AskForNewGame(std::nullopt);
}

void TForm1::PlayOnClick() {
    if (controller_->Browsed()) {
        AskForNewGame(*controller_->Browsed());
    }
}

void TForm1::AskForNewGame(std::optional<GameSnapshot> from) {
    NewGameDialog dialog(*controller_, this, std::move(from));
    if (dialog.exec() == QDialog::Accepted) {
        dialog.Apply();
        WhoPlays_->Show();
    }
}

} // namespace pelmo
