#include "rozhodca.h"

#include "core/translatable.h"
#include "figurky.h"

#include <algorithm>

namespace pelmo {

TRozhodca TRozhodca::Create(Toolkit& Ui) {
    TRozhodca referee;
    // The finish button and the turn labels take their state from the Update that follows.
    Ui.SetButtonEnabled(Button::Draw, false);
    Ui.SetButtonEnabled(Button::Huff, false);
    return referee;
}

void TRozhodca::EndTurn(const TFigurky& Pieces, Toolkit& Ui) {
    Turn = OtherColor(Turn);
    ChainActive = false;
    // Turn has switched already: this compares the side that has just finished with what
    // its best chain allowed when its turn began.
    Ui.SetButtonEnabled(Button::Huff, LastMoverMaxCapture() > CaptureCount);
    CaptureCount = 0;
    for (int i = 1; i <= 8; ++i) {
        MaxCaptures[Turn][i] = Pieces.LongestCapture(Turn, i);
    }
}

int TRozhodca::LastMoverMaxCapture() const {
    const int color = OtherColor(Turn);
    int best = 0;
    for (int i = 1; i <= 8; ++i) {
        best = std::max(best, MaxCaptures[color][i]);
    }
    return best;
}

bool TRozhodca::OnlyKingsLeft(const TFigurky& Pieces) {
    return Pieces.CountPieces(Black, false) == 0 && Pieces.CountPieces(White, false) == 0 &&
           Pieces.CountPieces(Black, true) > 0 && Pieces.CountPieces(White, true) > 0;
}

bool TRozhodca::NoPiecesLeft(const TFigurky& Pieces) {
    const auto none = [&](int color) {
        return Pieces.CountPieces(color, false) == 0 && Pieces.CountPieces(color, true) == 0;
    };
    return none(Black) || none(White);
}

int TRozhodca::Winner(const TFigurky& Pieces, const PlayOptions& Settings) const {
    if (EndedBy == PlayersEnd::DrawAgreement) {
        return 0;
    }
    if (EndedBy != PlayersEnd::None) {
        return OtherColor(Loser);
    }
    const bool someoneStuck = !Pieces.SideHasMove(Black) || !Pieces.SideHasMove(White);
    if (someoneStuck && !Settings.NoMoveIsDraw) {
        // Update runs right after every move, so the side to move is the one that just
        // moved, whichever side lacks the move.
        return Turn;
    }
    const auto pieces = [&](int color) {
        return Pieces.CountPieces(color, false) + Pieces.CountPieces(color, true);
    };
    if (pieces(Black) == 0 && pieces(White) > 0) {
        return White;
    }
    if (pieces(White) == 0 && pieces(Black) > 0) {
        return Black;
    }
    return 0;
}

void TRozhodca::ShowWhoseTurn(Toolkit& Ui) const {
    Ui.SetLabelVisible(Label::BlackToMove, Turn == Black);
    Ui.SetLabelVisible(Label::WhiteToMove, Turn != Black);
}

void TRozhodca::DeclareDraw(Toolkit& Ui) {
    Ui.ShowMessage(PELMO_TRANSLATE_NOOP("Messages", "Remiza"));
    GameOver = true;
}

void TRozhodca::DeclareWinner(const TFigurky& Pieces, const PlayOptions& Settings, Toolkit& Ui) {
    Ui.ShowMessage(Winner(Pieces, Settings) == Black
                       ? PELMO_TRANSLATE_NOOP("Messages", "Vyhral Čierny")
                       : PELMO_TRANSLATE_NOOP("Messages", "Vyhral Biely"));
    GameOver = true;
}

void TRozhodca::EndByPlayers(PlayersEnd how, int loser, Toolkit& Ui) {
    if (GameOver || how == PlayersEnd::None) {
        return;
    }
    EndedBy = how;
    Loser = how == PlayersEnd::DrawAgreement ? 0 : loser;
    GameOver = true;
    // The buttons go off before the message, which waits for the player.
    Ui.SetButtonEnabled(Button::Draw, false);
    Ui.SetButtonEnabled(Button::FinishMove, false);
    Ui.SetButtonEnabled(Button::Huff, false);
    const bool whiteLost = loser == White;
    switch (how) {
    case PlayersEnd::Resignation:
        Ui.ShowMessage(whiteLost
                           ? PELMO_TRANSLATE_NOOP("Messages", "Biely sa vzdal. Vyhral Čierny")
                           : PELMO_TRANSLATE_NOOP("Messages", "Čierny sa vzdal. Vyhral Biely"));
        break;
    case PlayersEnd::TimeForfeit:
        Ui.ShowMessage(
            whiteLost ? PELMO_TRANSLATE_NOOP("Messages", "Bielemu uplynul čas. Vyhral Čierny")
                      : PELMO_TRANSLATE_NOOP("Messages", "Čiernemu uplynul čas. Vyhral Biely"));
        break;
    default:
        Ui.ShowMessage(PELMO_TRANSLATE_NOOP("Messages", "Remíza dohodou"));
        break;
    }
}

void TRozhodca::Update(const TFigurky& Pieces, const PlayOptions& Settings, Toolkit& Ui) {
    Ui.SetButtonEnabled(Button::FinishMove, ChainActive);
    const bool noPieces = NoPiecesLeft(Pieces);
    if (noPieces) {
        DeclareWinner(Pieces, Settings, Ui);
    }
    Ui.SetButtonEnabled(Button::Draw, OnlyKingsLeft(Pieces));
    if (!noPieces && (!Pieces.SideHasMove(Black) || !Pieces.SideHasMove(White))) {
        if (Settings.NoMoveIsDraw) {
            DeclareDraw(Ui);
        } else {
            DeclareWinner(Pieces, Settings, Ui);
        }
    }
    ShowWhoseTurn(Ui);
    if (GameOver) {
        Ui.SetButtonEnabled(Button::Draw, false);
        Ui.SetButtonEnabled(Button::FinishMove, false);
        Ui.SetButtonEnabled(Button::Huff, false);
    }
}

} // namespace pelmo
