#pragma once

// The referee: whose turn it is, the huff bookkeeping, and the end of the game.

#include "options.h"
#include "toolkit.h"

#include <array>
#include <cstdint>

namespace pelmo {

class TFigurky;

// How the players ended the game before the rules did. A state of the game like the position:
// moves are refused after it, undo takes it back, and the record's end says it.
enum class PlayersEnd : std::uint8_t {
    None,          // the rules decide
    Resignation,   // Loser resigned
    DrawAgreement, // a draw offered and accepted
    TimeForfeit,   // Loser's time ran out
};

class TRozhodca {
  public:
    int Turn = White;
    bool ChainActive = false;
    bool GameOver = false;
    // [colour 1..2][index 1..8]: the piece's longest capture chain when its side's turn began.
    std::array<std::array<int, 9>, 3> MaxCaptures{};
    int CaptureCount = 0;
    PlayersEnd EndedBy = PlayersEnd::None;
    int Loser = 0; // the side that resigned or ran out of time

    // A referee without side effects (for loading into, and for tests that set fields).
    TRozhodca() = default;
    // Create: a new game's referee; disables the draw and huff buttons.
    static TRozhodca Create(Toolkit& Ui);

    void EndTurn(const TFigurky& Pieces, Toolkit& Ui);
    void Update(const TFigurky& Pieces, const PlayOptions& Settings, Toolkit& Ui);
    // Shows "Ide čierny" or "Ide biely" for the side to move.
    void ShowWhoseTurn(Toolkit& Ui) const;
    void DeclareDraw(Toolkit& Ui);
    void DeclareWinner(const TFigurky& Pieces, const PlayOptions& Settings, Toolkit& Ui);
    // The game ends as the players (or the clock) end it, with its message; the buttons go off.
    // `loser` is the side that resigned or ran out of time (ignored for a draw). Nothing when
    // the game is over already.
    void EndByPlayers(PlayersEnd how, int loser, Toolkit& Ui);

    static bool OnlyKingsLeft(const TFigurky& Pieces);
    int LastMoverMaxCapture() const;
    static bool NoPiecesLeft(const TFigurky& Pieces);
    int Winner(const TFigurky& Pieces, const PlayOptions& Settings) const;

    friend bool operator==(const TRozhodca&, const TRozhodca&) = default;
};

} // namespace pelmo
