#pragma once

// The games the commands read: a saved game (.ksv) or a game record (.pdn), read through the
// game's own readers. A file is a record when it starts as one (with a tag) or its name ends
// in .pdn in any case; anything else is read as a saved game. Every refusal
// says in English what is wrong: which kind of file it is not, or what the reader found.

#include "engine/position.h"
#include "persistence/pdn.h"
#include "persistence/saved_game.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelmo::engine::cli {

// Why the file at the path cannot be read: "no such file", "it is a folder", "it is a FIFO,
// not a file", "not a regular file", or the system's reason it cannot be opened. Nothing for a
// regular file that opens. Never blocks on a FIFO.
std::optional<std::string> WhyUnreadable(const std::filesystem::path& path);

// Whether the file's bytes (as read) are to be read as a game record.
bool IsRecord(const std::filesystem::path& path, std::string_view bytes);

struct GameInFile {
    SavedGame Saved;                    // where the file's game stands
    bool Ended = false;                 // the record says the game ended
    std::optional<ImportedGame> Record; // for a record: the whole of it
};

// The game in the file; nothing, after "pelmo-engine: cannot read FILE: why" on stderr, when
// the file cannot be read or a reader refuses it. A record that ended with a side left
// without a move is read under the rule it was played by (its result says which).
std::optional<GameInFile> ReadGame(const std::string& fileName, const Rules& rules);

// The position between turns in the file, for a command that plays on from it, or the exit
// status that refuses it (after its message).
struct Loaded {
    Position Start;
    int Status = 0;
};
Loaded LoadPlayable(const std::string& fileName, const Rules& rules);

} // namespace pelmo::engine::cli
