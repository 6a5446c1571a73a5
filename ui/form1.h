#pragma once

// The main window: board, side panel, menu, and the start-up and shutdown of the game.

#include "controls.h"
#include "core/game.h"
#include "core/game_keeper.h"
#include "persistence/nastavenia.h"
#include "piece_drawing.h"
#include "plocha.h"
#include "qt_toolkit.h"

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
class MoveListWindow;
}

namespace pelmo {

class ComputerPlayer;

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
inline constexpr int kHuffKey = Qt::Key_F;     // "fúknuť"
inline constexpr int kDrawKey = Qt::Key_R;     // "remíza"
inline constexpr Cell kBoardCursorStart{0, 7}; // White's corner: White moves first
inline const QColor kBoardCursorColor{255, 210, 0};
inline constexpr int kBoardCursorWidth = 3;

// The menu items beside the layout's own, numbered on from it: MenuItems[n].
inline constexpr int kUndoItem = 25;         // "Späť", Ctrl+Z
inline constexpr int kRedoItem = 26;         // "Znova", Ctrl+Shift+Z
inline constexpr int kMoveListItem = 27;     // "Priebeh hry"
inline constexpr int kExportItem = 28;       // "Exportovať záznam hry…"
inline constexpr int kImportItem = 29;       // "Importovať záznam hry…"
inline constexpr int kResumeItem = 30;       // "Pokračovať v poslednej hre"
inline constexpr int kMarkLastTurnItem = 31; // "Označiť posledný ťah"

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

class TForm1 : public QMainWindow {
  public:
    // Creates the controls and runs FormCreate. Afterwards Ui.TerminationRequested tells
    // whether start-up found a fault that ends the application.
    explicit TForm1(ToolkitHooks Hooks = {});
    ~TForm1() override;

    // Controls, named as the game names them.
    BoardImage* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    std::map<int, QLabel*> Labels; // Label1 .. Label12
    GlyphButton* SpeedButton1 = nullptr;
    GlyphButton* SpeedButton2 = nullptr;
    GlyphButton* SpeedButton3 = nullptr;
    std::map<int, QAction*> MenuItems; // MenuItem1 .. MenuItem24 (where they exist)
    QTimer* Timer1 = nullptr;

    QImage BoardBitmap;
    // The window's width minus its height, which every resize keeps: the client area is
    // then the square board beside the side panel.
    int WidthMinusHeight = 0;
    std::mt19937 Random;
    QtToolkit Ui;
    TNastavenia Settings;
    std::optional<TPlocha> Board;
    std::unique_ptr<TGame> Game;
    PieceSprites Sprites;
    // Started first thing in the constructor and taken by FormCreate.
    std::future<StartUpPictures> PicturesAhead;
    bool Created = false; // FormCreate has run to its end: resizes are handled from now on
    // The keyboard's board cursor: none until the first arrow key, so that a mouse player
    // sees exactly the picture the game has always drawn.
    std::optional<Cell> BoardCursor;
    // The computer opponent; the window asks it whether a person's input counts now.
    std::unique_ptr<ComputerPlayer> Computer;

    GlyphButton* SpeedButton(Button button) const;
    // False while the computer's side is to move: the board, Enter/Space and the three
    // buttons are then not the person's.
    bool PersonMayAct() const;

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

    // Take-back, the record and its views, the last-turn mark and resume (form1_record.cpp).
    std::unique_ptr<GameKeeper> Keeper;
    MoveListWindow* MoveList = nullptr;
    std::optional<GameSnapshot> Browsed; // a past position shown read-only, from the move list
    int BrowsedTurn = -1;
    bool MarkLastTurn = false; // kept in Qt's settings, not in nastavenia.kpr
    std::vector<SquareOutline> LastTurnOutlines;
    QString ResumeFolder; // where the game in progress is kept at the close
    // Tests answer the record file dialogs here (save: the export); empty means Qt's dialog.
    std::function<std::optional<std::string>(bool save)> RunRecordDialog;

    void MenuItem25Click(); // undo
    void MenuItem26Click(); // redo
    void MenuItem27Click(); // the move list
    void MenuItem28Click(); // export the record
    void MenuItem29Click(); // import a record
    void MenuItem30Click(); // resume the last game
    void MenuItem31Click(); // the last-turn mark on/off
    void ShowTurn(int turn);
    void ReturnToGame();
    // Runs a handler of the game and records what it did; the person's clicks, keys and
    // buttons go through PersonRecorded, which leaves a past position on the board alone.
    template <typename Handler> void Recorded(Handler&& handler);
    template <typename Handler> void PersonRecorded(Handler&& handler);

    // Runs a handler so that no exception reaches Qt's event loop: a failure is shown as a
    // message instead.
    template <typename Body> void Guarded(Body&& body);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CreateControls();
    ClientArea* CreateClientArea();
    void CreatePanelLabels(QWidget* client);
    void CreateButtons(QWidget* client);
    void CreateTimer();

    void CreateMenu();
    void CreateGameMenu(QMenuBar* bar);
    void CreateSettingsMenu(QMenuBar* bar);
    void CreateAboutItem(QMenuBar* bar);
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

    void CreateRecord();
    void CreateRecordMenuItems(QMenu* game);
    void RecordChanged();
    std::vector<SquareOutline> ShownOutlines() const;
    const TFigurky& ShownPieces() const;
    const TRozhodca& ShownReferee() const;
    std::optional<std::string> RunRecordFileDialog(bool save);
    std::string RecordText() const;
    QString ResumePath(const char* name) const;
    bool ResumeAvailable() const;
    void SaveForResume();

    void KeepBoardSquare(QSize oldSize);
    void FinishDraggedResize();
    void ResizeInPlace(QSize newSize);

    void LayOutClient();
    void ShowCounters();
    void ShowMessageAboutFailure(const char* what);

    void GiveButtonsKeys();
    void GiveMenusMnemonics(QMenuBar* bar);
    bool MoveBoardCursor(int key);
    void ClickBoardCursor();

    QTimer* DragEnd_ = nullptr; // waits for the end of a window manager's resize drag
    QSize SizeBeforeDrag_;      // the window's size when that drag began
    QSize FrameExtra_;          // what the window manager's frame adds, when not maximised
};

template <typename Handler> void TForm1::PersonRecorded(Handler&& handler) {
    // A past position on the board is only looked at: nothing a person does plays on it.
    if (!Browsed) {
        Recorded(std::forward<Handler>(handler));
    }
}

template <typename Handler> void TForm1::Recorded(Handler&& handler) {
    if (Keeper->Act(std::forward<Handler>(handler))) {
        RecordChanged();
    }
}

template <typename Body> void TForm1::Guarded(Body&& body) {
    try {
        body();
    } catch (const std::exception& failure) {
        ShowMessageAboutFailure(failure.what());
    } catch (...) {
        ShowMessageAboutFailure("");
    }
}

} // namespace pelmo
