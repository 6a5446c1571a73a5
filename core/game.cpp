#include "game.h"

#include <cstdlib>

namespace pelmo {

TGame::TGame(Toolkit& ui, const PlayOptions& settings)
    : Ui(ui), Settings(settings), Pieces(), Referee(TRozhodca::Create(ui)) {}

void TGame::BoardClick(int CellX, int CellY) {
    // A click cuts a running glide short: the piece is shown on its destination, and a
    // promotion that waited for the glide's end is made before the click is judged.
    Ui.SetTimerEnabled(false);
    Pieces.AnimColor = 0;
    Pieces.AnimIndex = 0;
    Ui.RefreshView();
    for (int c = Black; c <= White; ++c) {
        for (int i = 1; i <= 8; ++i) {
            if (Pieces.OnPromotionRow(c, i)) {
                Pieces.King[c][i] = true;
            }
        }
    }
    if (Referee.GameOver) {
        return;
    }

    const int clickedColor = Pieces.ColorAt(CellX, CellY);
    if (Pieces.HuffMode != 0) {
        const int index = Pieces.IndexAt(Pieces.HuffMode, CellX, CellY);
        if (index != 0 && Referee.MaxCaptures[Pieces.HuffMode][index] > 0) {
            Pieces.RemovePiece(Pieces.HuffMode, index);
            Ui.SetButtonEnabled(Button::Huff, false);
            Pieces.HuffMode = 0;
        }
    } else if (!Pieces.Selected) {
        if (clickedColor != Referee.Turn) {
            return;  // nothing to select: ignored without an update
        }
        Pieces.Select(CellX, CellY);
    } else if (clickedColor != 0) {
        if (Referee.ChainActive || clickedColor != Referee.Turn) {
            return;
        }
        Pieces.Select(CellX, CellY);
    } else {
        const int color = Pieces.ColorAt(Pieces.SelX, Pieces.SelY);
        const int index = Pieces.IndexAt(color, Pieces.SelX, Pieces.SelY);
        // CanMoveTo trusts its caller with the board's bounds; a press past the board's
        // edge must never move a piece off it.
        if (index != 0 && TFigurky::OnBoard(CellX, CellY) &&
            Pieces.CanMoveTo(color, index, CellX, CellY)) {
            const Cell from = Pieces.Pos[color][index];
            // Once the piece has moved, only a further capture may continue the turn.
            if (!Referee.ChainActive || Pieces.CountBetween(from.X, from.Y, CellX, CellY) == 1) {
                PerformMove(color, index, CellX, CellY);
            }
        }
    }
    UpdateReferee();
    Ui.RefreshView();
}

TFigurky TGame::PositionAfterGlide() const {
    TFigurky after = Pieces;
    if (Pieces.AnimColor != 0 && Pieces.OnPromotionRow(Pieces.AnimColor, Pieces.AnimIndex)) {
        after.King[Pieces.AnimColor][Pieces.AnimIndex] = true;
    }
    return after;
}

void TGame::UpdateReferee() { Referee.Update(PositionAfterGlide(), Settings, Ui); }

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
    Referee.EndTurn(Pieces, Ui);
    UpdateReferee();
    Pieces.Deselect();
    Ui.RefreshView();
}

void TGame::FormKeyPress(char Key) {
    // The finish button's enabled state is the record of whether the turn may end.
    if ((Key == kKeyEnter || Key == kKeySpace) && Ui.ButtonEnabled(Button::FinishMove)) {
        FinishMove();
    }
}

void TGame::SpeedButton1Click() { Referee.DeclareDraw(Ui); }

void TGame::SpeedButton2Click() { FinishMove(); }

void TGame::SpeedButton3Click() {
    if (Pieces.HuffMode == 0) {
        if (!Settings.MarkCapturable) {
            Ui.ShowMessage(
                "Teraz môžte zobrať súperovi figúrku ktorou vás mohol vyhodiť.\r\n"
                "Pre pokračovanie v hre bez bratia figúrky znova stlačte červené X (vpravo).");
        }
        Pieces.HuffMode = Referee.Turn == Black ? White : Black;
    } else {
        if (!Settings.MarkCapturable) {
            Ui.ShowMessage("Režim brania figúrok je vypnutý");
        }
        Pieces.HuffMode = 0;
    }
    // The timer keeps running; its remaining ticks only repaint and end the glide.
    Pieces.AnimColor = 0;
    Pieces.AnimIndex = 0;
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
    const int total = std::abs(Pieces.FromX - Pieces.ToX) * 16;  // 16 ticks a square
    const int sx = Pieces.FromX < Pieces.ToX ? 1 : -1;
    const int sy = Pieces.FromY < Pieces.ToY ? 1 : -1;
    // The count before this tick: the first tick shows the piece still on its start cell.
    Pieces.OffsetX = sx * AnimTicks;
    Pieces.OffsetY = sy * AnimTicks;
    AnimTicks += 1;
    Ui.RefreshView();
    if (AnimTicks >= total) {
        Ui.SetTimerEnabled(false);
        Pieces.AnimColor = 0;
        Pieces.AnimIndex = 0;
        // A new game's piece set records no glided piece (LastColor 0): nothing to crown.
        if (Pieces.LastColor != 0 && Pieces.OnPromotionRow(Pieces.LastColor, Pieces.LastIndex)) {
            Pieces.King[Pieces.LastColor][Pieces.LastIndex] = true;
        }
        Ui.RefreshView();
    }
}

}  // namespace pelmo
