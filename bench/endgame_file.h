#pragma once

// The endgame database of a folder, as pelmo-engine egdb build DIR wrote it, for the match and
// fitting tools.

#include "engine/endgame.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace pelmo::engine {

// The rule's database in `folder`; none, with a message from `tool` that says what is wrong,
// when the file is missing, damaged or of the other rule.
inline std::optional<EndgameDatabase> ReadEndgameFolder(const char* tool, const std::string& folder,
                                                        const Rules& rules) {
    const std::string file = folder + "/" + EndgameFileName(rules);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: %s cannot be read\n", tool, file.c_str());
        return std::nullopt;
    }
    EndgameLoad load = EndgameDatabase::Load(
        std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), rules);
    if (!load.Database) {
        std::fprintf(stderr, "%s: %s %s\n", tool, file.c_str(), load.Reason.c_str());
    }
    return std::move(load.Database);
}

} // namespace pelmo::engine
