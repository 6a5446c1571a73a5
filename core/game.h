#pragma once

// One game in play: the piece set, the referee and the handlers that turn clicks, keys
// and the action buttons into moves. The window's GameController owns one TGame and alone
// calls its handlers; the settings it reads belong to the window.

#include "figurky.h"
#include "options.h"
#include "rozhodca.h"
#include "toolkit.h"

namespace pelmo {

class TGame {
  public:
    // Creates Pieces, then Referee (which disables the draw and huff buttons).
    TGame(Toolkit& ui, const PlayOptions& settings);

    Toolkit& Ui;
    const PlayOptions& Settings;
    TFigurky Pieces;
    TRozhodca Referee;
    int AnimTicks = 0; // ticks of the current glide done so far

    // A press on the board; the window has converted the pixel into a cell, which may lie
    // outside 0..7.
    void BoardClick(int CellX, int CellY);
    void PerformMove(int Color, int Index, int X, int Y);
    void FinishMove();
    void FormKeyPress(char Key); // kKeyEnter and kKeySpace finish the move
    void SpeedButton1Click();    // draw
    void SpeedButton2Click();    // finish the move
    void SpeedButton3Click();    // huff mode on/off
    // Hra → Vzdať sa, a draw offered and accepted, or a flag: the game ends so (TRozhodca).
    void EndByPlayers(PlayersEnd how, int loser);

    void StartAnimation(int Color, int Index, int ToX, int ToY);
    void Timer1Timer();

    // The position as it stands once a running glide has ended: a man gliding onto its far
    // row is a king there. The referee judges this position, so that the end of the game
    // does not depend on whether moves are animated.
    TFigurky PositionAfterGlide() const;

  private:
    // The steps of BoardClick, in the order it takes them.
    void StopGlide();
    void HuffClick(Cell cell);
    bool SelectClick(Cell cell); // false: nothing to select, the click is ignored
    void MoveClick(Cell cell);

    void UpdateReferee();
};

} // namespace pelmo
