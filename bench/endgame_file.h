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

// The rule's database in `folder`; none, with a message from `tool`, when the file is missing
// or no database.
inline std::optional<EndgameDatabase> ReadEndgameFolder(const char* tool, const std::string& folder,
                                                        const Rules& rules) {
    const std::string file = folder + "/" + EndgameFileName(rules);
    std::ifstream in(file, std::ios::binary);
    std::optional<EndgameDatabase> database = EndgameDatabase::FromBytes(
        std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    if (!database) {
        std::fprintf(stderr, "%s: %s is no endgame database\n", tool, file.c_str());
    }
    return database;
}

} // namespace pelmo::engine
