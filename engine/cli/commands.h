#pragma once

// The commands of pelmo-engine, each given the arguments after its name; each returns the
// exit status (options.h) and prints its usage for --help.

#include <string_view>
#include <vector>

namespace pelmo::engine::cli {

using Arguments = std::vector<std::string_view>;

// perft DEPTH FILE: the number of sequences of DEPTH turns from the game in FILE.
int Perft(const Arguments& args);
// play FILE [options]: the turn the computer plays in the game in FILE.
int Play(const Arguments& args);
// analyze FILE [options]: a saved game's best turn, or a line for every turn of a record.
int Analyze(const Arguments& args);
// egdb build DIR [options], egdb verify DIR [options]: the endgame databases in DIR.
int EgdbBuild(const Arguments& args);
int EgdbVerify(const Arguments& args);

} // namespace pelmo::engine::cli
