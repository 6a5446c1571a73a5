// Feeds arbitrary bytes to the game-record readers: PDN (the whole file, every game of it,
// damaged ones among them, and its first game alone; the length's parity picks the rule for a
// side without a move, so that the corpus stays real exports) and FEN alone. What either
// accepts must be a sound game that writes and reads back as the same game, and whose second
// writing is byte for byte the first. The corpus holds real exports as the game writes them,
// collections with damaged games, and other variants' games that do not say so.

#include "persistence/pdn.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz_pdn: %s\n", what);
        std::abort();
    }
}

void CheckFen(std::string_view text) {
    using namespace pelmo;
    GameSnapshot state;
    try {
        state = ParseFen(text);
    } catch (const PdnError&) {
        return;
    }
    Require(state.Pieces.IsSound(), "a FEN of unsound pieces was accepted");
    const std::string written = FormatFen(state);
    GameSnapshot again;
    try {
        again = ParseFen(written);
    } catch (const PdnError&) {
        Require(false, "a FEN we wrote does not read back");
    }
    Require(SameFenPosition(state, again), "a FEN read back as another position");
    Require(SameSavedState(state, again), "a FEN read back as another start state");
    Require(FormatFen(again) == written, "a FEN written twice differs");
}

void CheckRoundTrip(const pelmo::ImportedGame& game, const pelmo::PlayOptions& rules) {
    using namespace pelmo;
    Require(game.State.Pieces.IsSound(), "a record led to unsound pieces");
    Require(game.Record.Start.Pieces.IsSound(), "a record started from unsound pieces");
    const std::string written = FormatPdn(game.Record, game.Tags, game.Result);
    ImportedGame again;
    try {
        again = ParsePdn(written, rules);
    } catch (const PdnError& refused) {
        std::fprintf(stderr, "%s\n%s\n", refused.what(), written.c_str());
        Require(false, "a record we wrote does not read back");
    }
    Require(again.Record.Steps == game.Record.Steps, "a record read back with other steps");
    Require(SameSavedState(again.Record.Start, game.Record.Start),
            "a record read back with another start");
    Require(SameSavedState(again.State, game.State), "a record read back leads elsewhere");
    Require(again.Result == game.Result, "a record read back with another result");
    Require(again.End == game.End, "a record read back ends otherwise");
    Require(again.Tags == game.Tags, "a record read back with other tags");
    Require(FormatPdn(again.Record, again.Tags, again.Result) == written,
            "a record written twice differs");
}

void CheckPdn(std::string_view text, const pelmo::PlayOptions& rules) {
    using namespace pelmo;
    std::vector<PdnGameEntry> games;
    try {
        games = ParsePdnGames(text, rules);
    } catch (const PdnError&) {
        return;
    }
    // The first game of the list is the one a single import reads, or refuses alike.
    try {
        const ImportedGame first = ParsePdn(text, rules);
        Require(games.front().Game && games.front().Game->Record.Steps == first.Record.Steps,
                "the first game of the list is not the one read alone");
    } catch (const PdnError& refused) {
        Require(games.front().Refusal == refused.what(),
                "the first game of the list is refused otherwise alone");
    }
    for (const PdnGameEntry& entry : games) {
        Require(entry.Game.has_value() != !entry.Refusal.empty(),
                "a game both read and refused, or neither");
        if (entry.Game) {
            CheckRoundTrip(*entry.Game, rules);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pelmo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckFen(text);
    PlayOptions rules;
    rules.NoMoveIsDraw = size % 2 == 1;
    CheckPdn(text, rules);
    return 0;
}
