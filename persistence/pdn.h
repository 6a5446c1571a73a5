#pragma once

// Game records in Portable Draughts Notation (.pdn): the tags, the turns in the numeric
// notation and the result. Reading replays every turn through the game's own rules, so a
// record that reads is a game that could have been played. No Qt; files are read whole
// (at most MaxPdnFileSize) and written atomically.

#include "core/game_history.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pelmo {

// A record we refuse; what() is the Slovak text for the player.
class PdnError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t MaxPdnFileSize = std::size_t{4} * 1024 * 1024;
// The value of GameType (and Variant) that names our rules.
inline constexpr const char* PdnGameType = "Pelmo";

struct PdnTags {
    std::string Event = "Pelmo";
    std::string Date = "????.??.??"; // YYYY.MM.DD
    std::string White = "Biely";
    std::string Black = "Čierny";
};

// "2-0" White won, "0-2" Black won, "1-1" a draw, "*" a game in progress.
std::string PdnResult(const TGame& game);

// The whole file. The FEN tag (and our full start state) appear only when the record does
// not start from a new game; an unfinished last turn is marked by a tag of its own.
std::string FormatPdn(const GameRecord& record, const PdnTags& tags, std::string_view result);

struct ImportedGame {
    GameRecord Record;
    GameSnapshot State; // where the record leads
    PdnTags Tags;
    std::string Result;
};

// Reads the first game of the text and replays it. Throws PdnError when the text is empty,
// binary, too large, not a record of our rules, has a start position or a turn that does
// not read, or a turn the rules refuse (the message names the turn).
ImportedGame ParsePdn(std::string_view text, const PlayOptions& rules);
ImportedGame ReadPdnFile(const std::filesystem::path& path, const PlayOptions& rules);
// Throws TextFileError; the target is either replaced whole or left as it was.
void WritePdnFile(const std::filesystem::path& path, std::string_view text);

// Draughts FEN of a position: "W:W21,K30:B1,2" (side to move, then each side's squares,
// kings marked K).
std::string FormatFen(const GameSnapshot& state);
// Reads a FEN into a start state: pieces numbered in square order, the captured rest at
// their starting cells, the side to move's capture chains computed, no huff offered.
// Throws PdnError.
GameSnapshot ParseFen(std::string_view fen);

} // namespace pelmo
