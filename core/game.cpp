#include "game.h"

#include "core/translatable.h"

#include <cassert>
#include <cstdlib>

namespace pelmo {

TGame::TGame(Toolkit& ui, const PlayOptions& settings)
    : Ui(ui), Settings(settings), Pieces(), Referee(TRozhodca::Create(ui)) {}

namespace {

// Debug builds check, however a handler leaves, that it left the position sound: a handler
// that breaks the position would otherwise show only much later, as a wrong move or verdict.
class SoundOnExit {
  public:
    explicit SoundOnExit(const TFigurky& pieces) : pieces_(pieces) {}
    SoundOnExit(const SoundOnExit&) = delete;
    SoundOnExit& operator=(const SoundOnExit&) = delete;
    ~SoundOnExit() { assert(pieces_.IsSound()); }

  private:
    [[maybe_unused]] const TFigurky& pieces_; // read only by the assert
};

} // namespace

void TGame::BoardClick(int CellX, int CellY) {
    const SoundOnExit check(Pieces);
    const Cell cell{CellX, CellY};
    StopGlide();
    // A promotion that waited for the glide's end is made before the click is judged.
    Pieces.CrownWaitingMen();
    if (Referee.GameOver) {
        return;
    }
    if (Pieces.HuffMode != 0) {
        HuffClick(cell);
    } else if (Pieces.Selected && !Pieces.IsOccupied(CellX, CellY)) {
        MoveClick(cell);
    } else if (!SelectClick(cell)) {
        return; // nothing to select: ignored without an update
    }
    UpdateReferee();
    Ui.RefreshView();
}

void TGame::StopGlide() {
    // A click cuts a running glide short: the piece is shown on its destination.
    Ui.SetTimerEnabled(false);
    Pieces.EndGlide();
    Ui.RefreshView();
}

void TGame::HuffClick(Cell cell) {
    // Only a piece that could have captured when its side's turn began may be taken away.
    const int index = Pieces.IndexAt(Pieces.HuffMode, cell.X, cell.Y);
    if (index != 0 && Referee.MaxCaptures[Pieces.HuffMode][index] > 0) {
        Pieces.RemovePiece(Pieces.HuffMode, index);
        Ui.SetButtonEnabled(Button::Huff, false);
        Pieces.HuffMode = 0;
    }
}

bool TGame::SelectClick(Cell cell) {
    // Once the selected piece has moved, the turn stays with it.
    const bool selectedHasMoved = Pieces.Selected && Referee.ChainActive;
    if (selectedHasMoved || Pieces.ColorAt(cell.X, cell.Y) != Referee.Turn) {
        return false;
    }
    Pieces.Select(cell.X, cell.Y);
    return true;
}

void TGame::MoveClick(Cell cell) {
    const int color = Pieces.ColorAt(Pieces.SelX, Pieces.SelY);
    const int index = Pieces.IndexAt(color, Pieces.SelX, Pieces.SelY);
    // CanMoveTo trusts its caller with the board's bounds; a press past the board's edge
    // must never move a piece off it.
    if (index == 0 || !TFigurky::OnBoard(cell.X, cell.Y) ||
        !Pieces.CanMoveTo(color, index, cell.X, cell.Y)) {
        return;
    }
    // Once the piece has moved, only a further capture may continue the turn.
    const Cell from = Pieces.Pos[color][index];
    if (Referee.ChainActive && Pieces.CountBetween(from.X, from.Y, cell.X, cell.Y) != 1) {
        return;
    }
    PerformMove(color, index, cell.X, cell.Y);
}

TFigurky TGame::PositionAfterGlide() const {
    TFigurky after = Pieces;
    if (Pieces.AnimColor != 0 && Pieces.OnPromotionRow(Pieces.AnimColor, Pieces.AnimIndex)) {
        after.King[Pieces.AnimColor][Pieces.AnimIndex] = true;
    }
    return after;
}

void TGame::UpdateReferee() {
    Referee.Update(PositionAfterGlide(), Settings, Ui);
}

void TGame::PerformMove(int Color, int Index, int X, int Y) {
    Referee.ChainActive = true;
    Pieces.Select(X, Y);
    if (Settings.Animations) {
        StartAnimation(Color, Index, X, Y);
    }
    Pieces.CaptureAlong(Color, Index, X, Y, Referee);
    Pieces.SetPosition(Color, Index, X, Y);
    // With animations on, the crown waits for the end of the glide (or the next click).
    if (Pieces.OnPromotionRow(Color, Index) && !Settings.Animations) {
        Pieces.King[Color][Index] = true;
    }
    Ui.SetButtonEnabled(Button::Huff, false);
}

void TGame::FinishMove() {
    const SoundOnExit check(Pieces);
    Referee.EndTurn(Pieces, Ui);
    UpdateReferee();
    Pieces.Deselect();
    Ui.RefreshView();
}

void TGame::FormKeyPress(char Key) {
    const SoundOnExit check(Pieces);
    // The finish button's enabled state is the record of whether the turn may end.
    if ((Key == kKeyEnter || Key == kKeySpace) && Ui.ButtonEnabled(Button::FinishMove)) {
        FinishMove();
    }
}

void TGame::SpeedButton1Click() {
    const SoundOnExit check(Pieces);
    Referee.DeclareDraw(Ui);
}

void TGame::EndByPlayers(PlayersEnd how, int loser) {
    Referee.EndByPlayers(how, loser, Ui);
    Ui.RefreshView();
}

void TGame::SpeedButton2Click() {
    FinishMove();
}

void TGame::SpeedButton3Click() {
    const SoundOnExit check(Pieces);
    if (Pieces.HuffMode == 0) {
        if (!Settings.MarkCapturable) {
            Ui.ShowMessage(PELMO_TRANSLATE_NOOP(
                "Messages",
                "Teraz môžte zobrať súperovi figúrku ktorou vás mohol vyhodiť.\r\n"
                "Pre pokračovanie v hre bez bratia figúrky znova stlačte červené X (vpravo)."));
        }
        Pieces.HuffMode = OtherColor(Referee.Turn);
    } else {
        if (!Settings.MarkCapturable) {
            Ui.ShowMessage(PELMO_TRANSLATE_NOOP("Messages", "Režim brania figúrok je vypnutý"));
        }
        Pieces.HuffMode = 0;
    }
    // The timer keeps running; its remaining ticks only repaint and end the glide.
    Pieces.EndGlide();
    Ui.RefreshView();
}

void TGame::StartAnimation(int Color, int Index, int ToX, int ToY) {
    Pieces.FromX = Pieces.Pos[Color][Index].X;
    Pieces.FromY = Pieces.Pos[Color][Index].Y;
    Pieces.AnimColor = Color;
    Pieces.AnimIndex = Index;
    Pieces.LastColor = Color;
    Pieces.LastIndex = Index;
    Pieces.ToX = ToX;
    Pieces.ToY = ToY;
    Pieces.OffsetX = 0;
    Pieces.OffsetY = 0;
    AnimTicks = 0;
    Ui.SetTimerEnabled(true);
}

void TGame::Timer1Timer() {
    const SoundOnExit check(Pieces);
    const int total = std::abs(Pieces.FromX - Pieces.ToX) * 16; // 16 ticks a square
    const int sx = Pieces.FromX < Pieces.ToX ? 1 : -1;
    const int sy = Pieces.FromY < Pieces.ToY ? 1 : -1;
    // The count before this tick: the first tick shows the piece still on its start cell.
    Pieces.OffsetX = sx * AnimTicks;
    Pieces.OffsetY = sy * AnimTicks;
    AnimTicks += 1;
    Ui.RefreshView();
    if (AnimTicks >= total) {
        Ui.SetTimerEnabled(false);
        Pieces.EndGlide();
        // A new game's piece set records no glided piece (LastColor 0): nothing to crown.
        if (Pieces.LastColor != 0 && Pieces.OnPromotionRow(Pieces.LastColor, Pieces.LastIndex)) {
            Pieces.King[Pieces.LastColor][Pieces.LastIndex] = true;
        }
        Ui.RefreshView();
    }
}

} // namespace pelmo
