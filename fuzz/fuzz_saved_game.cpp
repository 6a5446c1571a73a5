// Feeds arbitrary bytes to the saved-game reader. Whatever it accepts must be a sound game
// the rules can run on, and must survive writing and reading back unchanged.

#include "persistence/saved_game.h"
#include "support/recording_toolkit.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz_saved_game: %s\n", what);
        std::abort();
    }
}

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

void CheckValues(const pelmo::SavedGame& game) {
    using namespace pelmo;
    for (int c = Black; c <= White; ++c) {
        for (int i = 1; i <= 8; ++i) {
            Require(TFigurky::OnBoard(game.Pieces.Pos[c][i].X, game.Pieces.Pos[c][i].Y),
                    "a piece off the board was accepted");
            Require(InRange(game.Referee.MaxCaptures[c][i], 0, 8), "a capture chain out of range");
        }
    }
    Require(InRange(game.Referee.Turn, Black, White), "a turn out of range");
    Require(InRange(game.Referee.CaptureCount, 0, 8), "a capture count out of range");
    Require(InRange(game.Pieces.HuffMode, 0, White), "a huff mode out of range");
    Require(!game.Pieces.Selected || TFigurky::OnBoard(game.Pieces.SelX, game.Pieces.SelY),
            "a selection off the board");
    Require(game.Pieces.Selected || (game.Pieces.SelX == 0 && game.Pieces.SelY == 0),
            "an unselected cell was kept");
    Require(!game.Referee.GameOver, "a read game is over");
    Require(game.Pieces.IsSound(), "unsound pieces were accepted");
    Require(game.Referee.CaptureCount == 0 || game.Referee.ChainActive,
            "captures counted outside a chain");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pelmo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<SavedGame> game;
    try {
        game = ParseSavedGame(text);
    } catch (const TextFileError&) {
        return 0;
    }
    CheckValues(*game);

    const std::string written = FormatSavedGame(*game);
    std::optional<SavedGame> again;
    try {
        again = ParseSavedGame(written);
    } catch (const TextFileError&) {
        Require(false, "a written game could not be read back");
    }
    Require(*game == *again, "a game changed on its way through a file");
    Require(FormatSavedGame(*again) == written, "a game is written differently the second time");

    // The rules must cope with whatever the reader lets through: open it as a game and let
    // the referee judge it and pass the turn.
    testing::RecordingToolkit ui;
    const PlayOptions options{.UseTextures = false,
                              .Animations = false,
                              .MarkCapturable = true,
                              .NoMoveIsDraw = (size % 2) == 0};
    TGame play(ui, options);
    ApplySavedGame(play, *game);
    play.Referee.Update(play.Pieces, options, ui);
    play.FinishMove();
    return 0;
}
