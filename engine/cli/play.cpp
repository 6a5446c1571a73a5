// play FILE [options]: the turn the computer plays in the game in FILE, as the actions the
// game's handlers take (one a line, core/turn_action.h), optionally with the line it expects.

#include "commands.h"
#include "core/turn_action.h"
#include "egdb.h"
#include "engine/analysis.h"
#include "engine/search.h"
#include "game_file.h"
#include "shared_options.h"

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

namespace pelmo::engine::cli {

// Arguments, game, limits and database are settled in that order before the search, and each step
// that yields a status to return ends the command before a turn is printed.
int Play(const Arguments& args) {
    std::string fileName;
    int level = kLevelCount;
    std::optional<int> moveTime;
    std::uint64_t seed = 0;
    Rules rules;
    bool pv = false;
    std::optional<std::string> endgameFolder;
    // The options write into the locals above, so those hold their defaults until ReadArguments
    // has run, and they must outlive `syntax`.
    const Syntax syntax{
        .Command = "play",
        .Summary = "  Prints the turn the computer plays in the game in FILE, an action a line.\n",
        .Arguments = {GameFileArgument(fileName)},
        .Options =
            {
                Number("--level", "N", "a level", 1, kLevelCount, "the computer's level, default 5",
                       level),
                MoveTimeOption(moveTime, "thinks this many milliseconds, whatever the level"),
                Number("--seed", "S", "a seed", 0, kAnyNumber,
                       "draws the level's chance mistakes from this seed, default 0", seed),
                NoMoveLosesOption(rules),
                Flag("--pv", "prints the line the computer expects after the turn",
                     [&pv] { pv = true; }),
                Path("--egdb", "DIR",
                     "plays the positions the endgame database in DIR holds from it",
                     endgameFolder),
            },
    };
    if (const std::optional<int> status = ReadArguments(syntax, args, std::cout, std::cerr)) {
        return *status;
    }
    // Loaded only after the options are read, because --no-move-loses changes `rules`; the load,
    // the database and the search then share the same rules.
    const Loaded loaded = LoadPlayable(fileName, rules);
    if (loaded.Status != 0) {
        return loaded.Status;
    }
    // A copy, so --movetime can change it for this run; limits of the level other than the two set
    // below stay as they are.
    SearchLimits limits = LevelInfo(level).Limits;
    if (moveTime) {
        // A time of its own: the search thinks for it, whatever the level's node budget.
        limits.TimeMs = *moveTime;
        limits.MaxNodes = 0;
    }
    Searcher searcher;
    // Declared outside the `if` because the searcher is given its address, which has to stay valid
    // until Search returns.
    std::optional<EndgameDatabase> endgame;
    if (endgameFolder) {
        endgame = LoadEndgame(*endgameFolder, rules);
        // A database that was asked for but did not load ends the command instead of searching
        // without it.
        if (!endgame) {
            return kFileError;
        }
        searcher.SetEndgameDatabase(&*endgame);
    }
    const SearchResult result = searcher.Search(loaded.Start, rules, limits, seed);
    for (const Action& action : ToActions(result.Best)) {
        std::cout << FormatAction(action) << "\n";
    }
    if (pv) {
        // Worked out from the position before the turn, since that is where the search started.
        std::cout << "pv " << LineText(loaded.Start, result.Pv) << "\n";
    }
    return kDone;
}

} // namespace pelmo::engine::cli
