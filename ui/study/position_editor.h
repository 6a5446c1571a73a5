#pragma once

// The position editor (Hra → Nastaviť pozíciu…): a board of its own on which a click cycles a
// dark square through empty, White's man and king, Black's man and king; a palette that puts
// the chosen piece with a click instead; the keyboard's cursor (arrows) with a key for each
// piece; the side to move; "Vyčistiť" and "Základné postavenie". OK starts a game from the
// position only when a game can start there: what it refuses it says, and the editor stays.

#include "core/position_setup.h"

#include <QCoreApplication>
#include <QDialog>
#include <array>
#include <optional>

class QButtonGroup;
class QLabel;
class QRadioButton;
class QPushButton;

namespace pelmo {

class TNastavenia;

class PositionEditor : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(PositionEditor)

  public:
    PositionEditor(const PositionSetup& start, const TNastavenia& look, QWidget* parent);
    ~PositionEditor() override;
    PositionEditor(const PositionEditor&) = delete;
    PositionEditor& operator=(const PositionEditor&) = delete;

    const PositionSetup& Setup() const { return setup_; }
    // What the board and the palette do, for the window's own events and for tests.
    void ClickCell(Cell cell);
    void Choose(std::optional<SetupPiece> piece); // the palette's piece; none: a click cycles
    QLabel* Refusal() const { return refusal_; }
    QWidget* Board() const { return board_; }
    QPushButton* OkButton() const { return ok_; }

    void accept() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    class SetupBoard;

    void Put(Cell cell, SetupPiece piece);
    bool MoveCursor(int key); // false for a key that is no arrow
    void Changed();
    void ShowSide();

    PositionSetup setup_;
    std::optional<SetupPiece> palette_;
    std::optional<Cell> cursor_;
    QWidget* board_ = nullptr; // a SetupBoard
    QLabel* refusal_ = nullptr;
    QPushButton* ok_ = nullptr;
    std::array<QRadioButton*, 3> side_{}; // [Black], [White]
};

} // namespace pelmo
