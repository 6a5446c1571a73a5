#pragma once

// The main window: board, side panel, menu, and the start-up and shutdown of the game.

#include "controls.h"
#include "main_menu.h"
#include "persistence/nastavenia.h"
#include "ui/board/board_overlays.h"
#include "ui/board/piece_drawing.h"
#include "ui/board/plocha.h"
#include "ui/board/side_panel.h"
#include "ui/board/start_up_pictures.h"
#include "ui/computer/endgame_store.h"
#include "ui/play/board_keys.h"
#include "ui/play/game_controller.h"
#include "ui/play/qt_toolkit.h"
#include "ui/records/record_commands.h"

#include <QCoreApplication>
#include <QImage>
#include <QMainWindow>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QTimer;

namespace pelmo {

class AnalysisWindow;
class BoardPicture;
class ClockFaces;
class ComputerPlayer;
class GameEndCommands;
class LibraryWindow;
class GameReview;
class MessagePlace;
class PositionEditor;
class Sounds;
class StoredOptions;
class SquareWindowRule;
class TurnTip;
class WhoPlaysNote;

inline constexpr int kMenuBarHeight = 20; // fixed, so that 560 × 420 leaves a 560 × 400 client

// The main window: the layout of the board, the side panel and the menu, named as the game
// names them, and its painting. Every handler that may change the game is one call into the
// controller; the commands around the record are RecordCommands'.
class TForm1 : public QMainWindow {
    Q_DECLARE_TR_FUNCTIONS(TForm1)

  public:
    // Creates the controls and runs FormCreate. Afterwards Ui().TerminationRequested tells
    // whether start-up found a fault that ends the application.
    explicit TForm1(ToolkitHooks Hooks = {}, EndgameSource Endgames = {});
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Controls, named as the game names them.
    BoardImage* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    std::map<int, QLabel*> Labels; // Label1 .. Label12
    GlyphButton* SpeedButton1 = nullptr;
    GlyphButton* SpeedButton2 = nullptr;
    GlyphButton* SpeedButton3 = nullptr;
    // MenuItem1 .. MenuItem24 where they exist, and the items numbered on from them (kUndoItem
    // ..), by number; the code finds the menu's own by role (main_menu.h).
    std::map<int, QAction*> MenuItems;
    QTimer* Timer1 = nullptr;

    GlyphButton* SpeedButton(Button button) const;

    // What stands behind the layout, for main() and the tests.
    GameController& Controller() { return *controller_; }
    ComputerPlayer& Computer() { return *computer_; }
    RecordCommands& Records() { return *records_; }
    GameReview& Review() { return *review_; }
    GameEndCommands& GameEnd() { return *gameEnd_; }
    LibraryWindow& Library() { return *library_; }
    MessagePlace& Messages() { return *messages_; }
    ClockFaces& Clocks() { return *clocks_; }
    Sounds& GameSounds() { return *sounds_; }
    TurnTip& Tip() { return *tip_; }
    MainMenu& Menu() { return *Menu_; }
    AnalysisWindow* Analysis() const { return analysis_; } // none until first opened
    BoardPicture& Picture() { return *picture_; }
    PositionEditor* Editor() const { return editor_.get(); } // none until first opened
    QtToolkit& Ui() { return Ui_; }
    const TPlocha& BoardView() const { return *Board_; }
    const QImage& Bitmap() const { return BoardBitmap_; }

    void FormCreate();
    void FormDestroy();
    void FormResize(QSize oldSize);
    void Image1Resize();
    void Image1MouseDown(int X, int Y);
    void FormKeyPress(char Key);
    void RefreshView();
    // The menu's handlers (main_menu.cpp's table names them), one call each.
    void MenuItem3Click(); // about
    void MenuItem4Click() { controller_->NewGame(); }
    void MenuItem5Click() { controller_->OpenGame(); }
    void MenuItem6Click() { controller_->SaveGame(); }
    void MenuItem7Click() { close(); }
    void MenuItem11Click() { controller_->ChooseSetting(MenuItem::Textures); }
    void MenuItem12Click() { controller_->ChooseSetting(MenuItem::Animations); }
    void MenuItem13Click() { controller_->ChooseSetting(MenuItem::Scheme1); }
    void MenuItem14Click() { controller_->ChooseSetting(MenuItem::Scheme2); }
    void MenuItem15Click() { controller_->ChooseSetting(MenuItem::Scheme3); }
    void MenuItem16Click() { controller_->ChooseSetting(MenuItem::Scheme4); }
    void MenuItem21Click() { controller_->ChooseSetting(MenuItem::MarkCapturable); }
    void MenuItem23Click() { controller_->ChooseSetting(MenuItem::NoMoveDraw); }
    void MenuItem24Click() { controller_->ChooseSetting(MenuItem::NoMoveWins); }
    void MenuItem25Click() { controller_->Undo(); }
    void MenuItem26Click() { controller_->Redo(); }
    void MenuItem27Click() { records_->ShowMoveList(); }
    void MenuItem28Click() { records_->Export(); }
    void MenuItem29Click() { records_->Import(); }
    void SetUpPositionClick();
    void AnalysisViewClick();
    void CopyPositionClick() { records_->CopyPosition(); }
    void CopyGameClick() { records_->CopyGame(); }
    void PasteClick() { records_->Paste(); }
    void SavePictureClick();
    void SquareNumbersClick();
    void MenuItem30Click() { records_->Resume(); }
    void MenuItem31Click() { records_->ToggleLastTurnMark(); }
    void AnalyzeClick();      // the review of the game
    void NewGameAskedClick(); // a new game, its players chosen first
    // "Hrať od tejto pozície" (the move list, the analysis view): the same, from the position
    // shown read-only.
    void PlayOnClick();
    void ResignClick();
    void OfferDrawClick();
    void LibraryClick(); // "Moje hry"
    void SoundsClick();  // sounds on or off

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void CreateControls();
    ClientArea* CreateClientArea();
    void CreatePanelLabels(QWidget* client);
    void CreateButtons(QWidget* client);
    void CreateTimer();
    void AttachToolkit();
    void ConnectController();

    void CreateMenu();
    void Retranslate();

    void CreateBoardBitmap(QImage prepared = {});
    void LoadSidePanel(QImage panel);
    void FollowPixelRatio();
    void CheckSizeLimits();
    void CreateGame(StartUpPictures& pictures);
    void ShowFirstPicture();
    void HandOverlaysToPainter(std::function<std::vector<SquareOutline>()> lessonHint);

    void LayOutClient();
    void ShowCounters();

    void GiveButtonsKeys(bool retranslating = false);
    void AskForNewGame(std::optional<GameSnapshot> from);

    // Runs a handler so that no exception reaches Qt's event loop.
    template <typename Body> void Guarded(Body&& body) {
        controller_->Guarded(std::forward<Body>(body));
    }

    QImage BoardBitmap_;
    std::mt19937 Random_;
    QtToolkit Ui_;
    TNastavenia Settings_;
    std::optional<TPlocha> Board_;
    PieceSprites Sprites_;
    BoardOverlays Overlays_;
    // Started first thing in the constructor and taken by FormCreate.
    std::future<StartUpPictures> PicturesAhead_;
    std::unique_ptr<GameController> controller_;
    ComputerPlayer* computer_ = nullptr; // the controller's opponent, until it stops
    std::unique_ptr<RecordCommands> records_;
    // Declared after what it reads, so that it goes (and joins its worker) first.
    std::unique_ptr<GameReview> review_;
    MessagePlace* messages_ = nullptr; // a child of the menu bar
    ClockFaces* clocks_ = nullptr;     // a child of the menu bar
    std::unique_ptr<StoredOptions> soundOptions_;
    std::unique_ptr<Sounds> sounds_;
    AnalysisWindow* analysis_ = nullptr; // a window of its own, once opened
    LibraryWindow* library_ = nullptr;   // a window of its own, shown by "Moje hry"
    std::unique_ptr<TurnTip> tip_;
    std::unique_ptr<BoardPicture> picture_; // once the board exists
    std::unique_ptr<GameEndCommands> gameEnd_;
    // The position editor's palette, a side window; it goes before the controller it edits through.
    std::unique_ptr<PositionEditor> editor_;

    std::unique_ptr<MainMenu> Menu_;
    SquareWindowRule* Square_ = nullptr; // the resize rule, a child of this window
    std::unique_ptr<WhoPlaysNote> WhoPlays_;
};

} // namespace pelmo
