/*
 * Builds the shared options around variables the calling command owns, so that each command reads
 * its own values.
 */
#include "shared_options.h"

#include "engine/search.h"

namespace pelmo::engine::cli {

Option GameFileArgument(std::string& fileName) {
    return Path("FILE", "FILE", "a saved game (.ksv) or a game record (.pdn)", fileName);
}

Option MoveTimeOption(std::optional<int>& moveTime, std::string_view help) {
    return CappedNumber("--movetime", "MS", "a number of milliseconds", 1, kMaxMoveTimeMs, help,
                        moveTime);
}

// The flag's action holds a reference to `rules`, which must therefore outlive the returned
// option.
Option NoMoveLosesOption(Rules& rules) {
    return Flag("--no-move-loses", "a side left without a move loses (by default it draws)",
                [&rules] { rules.NoMoveIsDraw = false; });
}

} // namespace pelmo::engine::cli
