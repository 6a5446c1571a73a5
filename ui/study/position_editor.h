#pragma once

// The position editor (Hra → Nastaviť pozíciu…), on the main board itself: the board shows the
// editor's position through the controller, and a click on a dark square cycles it through
// empty, White's man and king, Black's man and king. Beside the board a small side window holds
// the palette (a piece chosen there is put with a click instead), the side to move, "Vyčistiť",
// "Základné postavenie", OK and Zrušiť. The keys work on the board and on the palette alike:
// the arrows move the board's cursor, 0 to 4 (and Delete) put each piece on its square, V or
// the space bar cycles it, Enter is OK and Esc Zrušiť. Meanwhile the game waits untouched (the
// controller keeps it so). OK starts a game from the position only when a game can start
// there: what it refuses it says, and the editor stays; Zrušiť gives the board back to the game
// exactly as it was.

#include "core/position_setup.h"

#include <QCoreApplication>
#include <QDialog>
#include <array>
#include <optional>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QLayout;
class QPushButton;
class QRadioButton;

namespace pelmo {

class GameController;

class PositionEditor : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(PositionEditor)

  public:
    // The palette is a side window of `parent`, the main window.
    PositionEditor(GameController& controller, QWidget* parent);
    ~PositionEditor() override;
    PositionEditor(const PositionEditor&) = delete;
    PositionEditor& operator=(const PositionEditor&) = delete;

    // Starts editing from the position shown; while editing, brings the palette forward.
    void StartEditing();
    bool Editing() const;

    const PositionSetup& Setup() const { return setup_; }
    // What a click on the board's cell does (the controller hands the board's clicks here).
    void ClickCell(Cell cell);
    void Choose(std::optional<SetupPiece> piece); // the palette's piece; none: a click cycles
    // A key pressed on the board or the palette; false for a key the editor has no use for.
    bool Key(int key, bool commandKey);

    QLabel* Refusal() const { return refusal_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QPushButton* ClearButton() const { return clear_; }
    QPushButton* StartPositionButton() const { return initial_; }
    // The palette's buttons: [0] a click cycles, then empty, White's man and king, Black's.
    QAbstractButton* PaletteButton(std::size_t index) const { return palette_.at(index); }
    QRadioButton* SideButton(int color) const { return side_.at(static_cast<std::size_t>(color)); }

    void accept() override; // OK
    void reject() override; // Zrušiť, Esc, the window's close

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void CreatePalette();
    QLayout* CreateSideChoice();
    bool CursorKey(int key);
    void Put(Cell cell, SetupPiece piece);
    void Changed();
    void ShowSide();
    void Say(const char* refusal);
    void ShowRefusal();
    void LayOutPalette(int columns);
    void FitPaletteToScreen();
    void Retranslate();
    void Ended(); // the controller gave the board back to the game

    GameController& controller_;
    PositionSetup setup_;
    std::optional<SetupPiece> brush_;
    const char* refusalText_ = nullptr; // what the refusal says, in Slovak
    QLabel* refusal_ = nullptr;
    QLabel* sideCaption_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* initial_ = nullptr;
    QGridLayout* pieces_ = nullptr;
    std::array<QAbstractButton*, 6> palette_{};
    std::array<QRadioButton*, 3> side_{}; // [Black], [White]
};

} // namespace pelmo
