#pragma once

// The board as a picture and its squares' numbers. "Uložiť pozíciu ako obrázok…" writes the
// position shown as a PNG, painted by the game's own board and piece painters in the chosen
// colours and textures at the board's size, with the squares' numbers and the last turn's
// marks if the player ticks them in the save dialog; the file is written the way the game
// writes its files, and a failure says so. "Čísla polí" puts the numbers on the board itself;
// the choice is kept with Qt's settings, off until chosen.

#include "ui/board/piece_drawing.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace pelmo {

class GameController;
class TNastavenia;
class TPlocha;

// What the save dialog asks: the file and what the picture shows besides the position.
struct PictureChoice {
    QString Path;
    bool Numbers = false;
    bool LastTurn = false;
};

class BoardPicture {
    Q_DECLARE_TR_FUNCTIONS(BoardPicture)

  public:
    // `window` parents the dialog and gives the board's size (`board`).
    BoardPicture(GameController& controller, QWidget& window, const TPlocha& board,
                 const TNastavenia& look);

    static constexpr const char* kNumbersKey = "board/squareNumbers";

    // The last turn's marks of the position shown, for a board of the given size.
    std::function<std::vector<SquareOutline>(int boardSize)> LastTurnMarks;
    // Tests answer the save dialog here; empty means Qt's dialog with its options row.
    std::function<std::optional<PictureChoice>()> RunSaveDialog;

    bool NumbersOnBoard() const { return numbers_; }
    void SetNumbersOnBoard(bool shown);
    // Over the painted board: the numbers, when they are on.
    void DrawOverBoard(QImage& canvas, const TPlocha& board) const;

    // The position shown as the board paints it, at the board's size.
    QImage Draw(bool numbers, bool lastTurn) const;
    // "Uložiť pozíciu ako obrázok…".
    void Save();

  private:
    std::optional<PictureChoice> RunQtSaveDialog();

    GameController& controller_;
    QWidget& window_;
    const TPlocha& board_;
    const TNastavenia& look_;
    bool numbers_ = false;
};

} // namespace pelmo
