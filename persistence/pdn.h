#pragma once

// Game records in Portable Draughts Notation (.pdn): the tags, the turns in the numeric
// notation and the result. Reading replays every turn through the game's own rules, so a
// record that reads is a game that could have been played, ending as the record says. No
// Qt; files are read whole (at most MaxPdnFileSize) and written atomically.

#include "core/game_history.h"
#include "fen.h"
#include "pdn_error.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmo {

inline constexpr std::size_t MaxPdnFileSize = std::size_t{4} * 1024 * 1024;
// GameType in the standard's form: the number of the family our rules belong to (Czech
// draughts: 8 x 8, men capture forward only, kings fly), then White moves first, the board
// is 8 x 8, the notation numeric with square 1 at the top left, and the bottom left corner
// is a playing square. The standard has no number of its own for our rules; Variant names
// them exactly.
inline constexpr const char* PdnGameType = "29,W,8,8,N2,0";
inline constexpr const char* PdnVariant = "Pelmo";

struct PdnTags {
    std::string Event = "Pelmo";
    std::string Date = "????.??.??"; // YYYY.MM.DD
    std::string White = "Biely";
    std::string Black = "Čierny";
    // The standard's supplemental tags, written only when not empty: the clock ("60+1",
    // core/game_clock.h) and how the game ended (one of the PdnTermination values below).
    std::string TimeControl;
    std::string Termination;
    friend bool operator==(const PdnTags&, const PdnTags&) = default;
};

// How a game ended, as the Termination tag says: on the board (by the rules or the draw
// button), or before the rules ended it, by a resignation, an agreed draw or a flag.
inline constexpr const char* PdnTerminationNormal = "normal";
inline constexpr const char* PdnTerminationResignation = "resignation";
inline constexpr const char* PdnTerminationDrawAgreement = "draw agreement";
inline constexpr const char* PdnTerminationTimeForfeit = "time forfeit";

// "2-0" White won, "0-2" Black won, "1-1" a draw, "*" a game in progress.
std::string PdnResult(const TGame& game);
// The Termination tag of a game the players ended (resigned, agreed drawn, lost on time);
// empty for a game in play or one the rules or the draw button ended, whose records have
// never had the tag.
std::string PdnTermination(const TGame& game);

// The whole file. The FEN tag (and our full start state) appear only when the record does
// not start from a new game; an unfinished last turn is marked by a tag of its own; a huff
// removal is a command comment ({[%huff 12]}) that other programs pass over.
std::string FormatPdn(const GameRecord& record, const PdnTags& tags, std::string_view result);

// What a review of the game says of one turn, for the export.
struct PdnTurnNote {
    std::optional<int> Eval; // the position after the turn, hundredths of a man, White's view
    int Nag = 0;             // the standard's move assessment, $1..$6; 0 for none
    // The clock of the side that made the turn, once it had made it (milliseconds left).
    std::optional<std::int64_t> ClockMs;
};
// The assessment for a verdict: "?!" $6, "?" $2, "??" $4; 0 for none.
int NagOfVerdict(std::string_view verdict);
// As above, each turn followed by its note: the NAG, then the evaluation as a command
// comment ({[%eval -0.35]}) that the reader, like other programs, passes over, then the clock
// ({[%clk 0:00:59]}, ClockHms in core/game_clock.h) that the reader reads back. Notes beyond the
// turns are ignored; turns beyond the notes get none.
std::string FormatPdn(const GameRecord& record, const PdnTags& tags, std::string_view result,
                      const std::vector<PdnTurnNote>& notes);

// How the game of a record stands at its end.
enum class PdnEnd {
    InPlay,     // result "*": the game goes on
    ByRules,    // the rules ended it with its last turn (pieces gone, a side without a move)
    DrawButton, // result "1-1" with only kings left: the players ended it with the draw
                // button, which the record does not hold as a step
    ByPlayers,  // ended before the rules ended it, as the Termination tag says: a side
                // resigned or ran out of time (a win), or the players agreed a draw ("1-1")
};

struct ImportedGame {
    GameRecord Record;
    GameSnapshot State; // where the record leads
    PdnTags Tags;
    std::string Result; // "2-0", "0-2", "1-1" or "*", confirmed by the replay
    PdnEnd End = PdnEnd::InPlay;
    // For each turn, the clock of the side that made it once it had, when the record gives it.
    std::vector<std::optional<std::int64_t>> Clocks;
};

// Reads the first game of the text and replays it. Throws PdnError when the text is empty,
// binary or too large, or the game is damaged (every game must end with its termination
// marker, so a file cut short is refused), not a record of our rules (also when it does not
// say so but shows another variant's squares or moves), has a start position or a turn that
// does not read, a turn the rules refuse (the message names the turn), or a result the
// replayed end contradicts (the message names both). The games after it are not looked at.
ImportedGame ParsePdn(std::string_view text, const PlayOptions& rules);
ImportedGame ReadPdnFile(const std::filesystem::path& path, const PlayOptions& rules);

// One game of a file holding several: its tags and result as written, and either the game
// or the message that refuses it (as ParsePdn would for that game alone).
struct PdnGameEntry {
    PdnTags Tags;
    std::string Result; // a damaged game's Result tag, or empty
    std::optional<ImportedGame> Game;
    std::string Refusal; // empty when Game is there
};
// Every game of the text, for a choice among them: each complete game of ours read, each
// other one (damaged, another variant's, refused by the rules) in its place with its
// message. A damaged game reaches to the next game's tags, so the games after it still read.
// Throws PdnError only for a text that is empty, binary or too large.
std::vector<PdnGameEntry> ParsePdnGames(std::string_view text, const PlayOptions& rules);
std::vector<PdnGameEntry> ReadPdnGames(const std::filesystem::path& path, const PlayOptions& rules);

// Throws TextFileError; the target is either replaced whole or left as it was.
void WritePdnFile(const std::filesystem::path& path, std::string_view text);

} // namespace pelmo
