#pragma once

// pelmo-engine egdb build DIR [--pieces N] [--threads T]: builds the endgame databases of both
// end-of-game rules into DIR (endgame-draw.bin, endgame-loss.bin) with T threads and prints
// each material's counts, packed size and time.
// pelmo-engine egdb verify DIR [--positions N] [--depth D] [--seed S] [--pieces N]: checks
// both against a plain search on random positions (of N pieces only, when given).

#include "engine/endgame.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace pelmo::engine::cli {

int Egdb(const std::vector<std::string_view>& args);

// The database for `rules` in `folder`; nothing (with a message on stderr naming the file and
// what is wrong with it) when it is missing, unreadable, damaged or of the other rule.
std::optional<EndgameDatabase> LoadEndgame(const std::filesystem::path& folder, const Rules& rules);

} // namespace pelmo::engine::cli
