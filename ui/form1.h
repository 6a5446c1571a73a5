#pragma once

// The main window: board, side panel, menu, and the start-up and shutdown of the game.

#include "controls.h"
#include "persistence/nastavenia.h"
#include "ui/board/piece_drawing.h"
#include "ui/board/plocha.h"
#include "ui/computer/endgame_store.h"
#include "ui/play/game_controller.h"
#include "ui/play/qt_toolkit.h"
#include "ui/records/record_commands.h"

#include <QCoreApplication>
#include <QImage>
#include <QMainWindow>
#include <functional>
#include <future>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;

namespace pelmo {

class ComputerPlayer;
class GameReview;
class ThinkingMark;
class MenuAccessLetters;

inline constexpr int kSidePanelWidth = 160; // the side panel's width in the client area
inline constexpr int kMenuBarHeight = 20;   // fixed, so that 560 × 420 leaves a 560 × 400 client
inline constexpr int kBitmapSize = 820;     // the board bitmap: the window's greatest height

// The side panel's labels by role: Labels[n] keeps the layout's number n.
inline constexpr int kBlackHeading = 1;    // "ČIERNY:"
inline constexpr int kWhiteHeading = 2;    // "BIELY:"
inline constexpr int kBlackMenCounter = 7; // the piece counters, by colour and kind
inline constexpr int kBlackKingsCounter = 8;
inline constexpr int kWhiteKingsCounter = 9;
inline constexpr int kWhiteMenCounter = 10;
inline constexpr int kBlackToMoveLabel = 11; // "Ide čierny", Label::BlackToMove
inline constexpr int kWhiteToMoveLabel = 12; // "Ide biely", Label::WhiteToMove

// The keyboard: arrows move the board cursor, this key clicks its square (V for "vybrať",
// since Enter and Space end the turn), and the huff and draw buttons have a key each.
inline constexpr int kBoardCursorClickKey = Qt::Key_V;
inline constexpr int kHuffKey = Qt::Key_F; // "fúknuť"
inline constexpr int kDrawKey = Qt::Key_R; // "remíza"

// The pictures the window needs before its first paint, as a worker thread decodes them
// while the window builds its controls and loads its fonts.
struct StartUpPictures {
    QImage SidePanel;
    QImage SpriteSheet;
    StripChecks Strips{};
    // The board bitmap for the screen's pixel ratio, with the rows that every board covers
    // already in memory: the first paint would otherwise fault them in one page at a time.
    QImage BoardBitmap;
};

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
    std::map<int, QAction*> MenuItems; // MenuItem1 .. MenuItem24 (where they exist)
    QTimer* Timer1 = nullptr;

    GlyphButton* SpeedButton(Button button) const;

    // What stands behind the layout, for main() and the tests.
    GameController& Controller() { return *controller_; }
    ComputerPlayer& Computer() { return *computer_; }
    RecordCommands& Records() { return *records_; }
    GameReview& Review() { return *review_; }
    ThinkingMark& Thinking() { return *thinking_; }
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
    void MenuItem3Click();
    void MenuItem4Click();
    void MenuItem5Click();
    void MenuItem6Click();
    void MenuItem7Click();
    void MenuItem25Click(); // undo
    void MenuItem26Click(); // redo
    void MenuItem27Click(); // the move list
    void MenuItem28Click(); // export the record
    void MenuItem29Click(); // import a record
    void MenuItem30Click(); // resume the last game
    void MenuItem31Click(); // the last-turn mark on/off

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
    void CreateGameMenu(QMenuBar* bar);
    void CreateRecordMenuItems(QMenu* game);
    void CreateSettingsMenu(QMenuBar* bar);
    void CreateAboutItem(QMenuBar* bar);
    void CreateLanguageMenu(QMenu* settings);
    void Retranslate();
    void FitMenuCaptions(QMenuBar* bar);
    QAction* AddMenuItem(QMenu* parent, int number, const char* caption, bool checkable,
                         std::function<void()> handler);
    QMenu* AddSubmenu(QMenu* parent, int number, const char* caption, const char* icon);
    void GroupAsOneChoice(std::initializer_list<int> numbers);

    void SeedTileShuffle();
    void CreateBoardBitmap(QImage prepared = {});
    void LoadSidePanel(QImage panel);
    void ShowSidePanel(QImage plain);
    void FollowPixelRatio();
    void CheckSizeLimits();
    void CreateGame(StartUpPictures& pictures);
    void KeepWindowOnScreen();
    void ShowFirstPicture();

    void KeepBoardSquare(QSize oldSize);
    void FinishDraggedResize();
    void ResizeInPlace(QSize newSize);

    void LayOutClient();
    void ShowCounters();

    void GiveButtonsKeys(bool retranslating = false);
    void GiveMenusMnemonics(QMenuBar* bar);
    bool MoveBoardCursor(int key);

    // Runs a handler so that no exception reaches Qt's event loop.
    template <typename Body> void Guarded(Body&& body) {
        controller_->Guarded(std::forward<Body>(body));
    }

    // Each menu caption with its Slovak source, set again when the language changes.
    std::vector<std::pair<QAction*, const char*>> Captions_;
    QImage BoardBitmap_;
    // The window's width minus its height, which every resize keeps: the client area is
    // then the square board beside the side panel.
    int WidthMinusHeight_ = 0;
    std::mt19937 Random_;
    QtToolkit Ui_;
    TNastavenia Settings_;
    std::optional<TPlocha> Board_;
    PieceSprites Sprites_;
    // Started first thing in the constructor and taken by FormCreate.
    std::future<StartUpPictures> PicturesAhead_;
    std::unique_ptr<GameController> controller_;
    ComputerPlayer* computer_ = nullptr; // the controller's opponent, until it stops
    std::unique_ptr<RecordCommands> records_;
    // Declared after what it reads, so that it goes (and joins its worker) first.
    std::unique_ptr<GameReview> review_;
    ThinkingMark* thinking_ = nullptr; // a child of the client area

    MenuAccessLetters* AccessLetters_ = nullptr; // the menu bar's, owned by it
    QTimer* DragEnd_ = nullptr; // waits for the end of a window manager's resize drag
    QSize SizeBeforeDrag_;      // the window's size when that drag began
    QSize FrameExtra_;          // what the window manager's frame adds, when not maximised
};

} // namespace pelmo
