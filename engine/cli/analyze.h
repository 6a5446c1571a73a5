#pragma once

// pelmo-engine analyze FILE [--movetime MS] [--no-move-loses]: a saved game's position
// (.ksv) gets its best turn and evaluation; a game record (.pdn) a line for every turn.

#include <string_view>
#include <vector>

namespace pelmo::engine::cli {

// The arguments after "analyze"; returns the exit status.
int Analyze(const std::vector<std::string_view>& args);

} // namespace pelmo::engine::cli
