#pragma once

// The endgame databases of the command line: egdb build DIR writes both end-of-game rules'
// files into DIR (endgame-draw.bin, endgame-loss.bin) and prints each material's counts,
// packed size and time; egdb verify DIR checks both against a plain search on random
// positions; play --egdb DIR plays from them (commands.h).

#include "engine/endgame.h"

#include <filesystem>
#include <optional>

namespace pelmo::engine::cli {

// The database for `rules` in `folder`; nothing (with a message on stderr naming the file and
// what is wrong with it) when it is missing, unreadable, damaged or of the other rule.
std::optional<EndgameDatabase> LoadEndgame(const std::filesystem::path& folder, const Rules& rules);

} // namespace pelmo::engine::cli
