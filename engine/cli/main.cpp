// pelmo-engine: the computer opponent on the command line.
//
//   pelmo-engine perft D FILE.ksv
//   pelmo-engine play FILE.ksv [--level N] [--movetime MS] [--seed S] [--no-move-loses] [--pv]
//   pelmo-engine analyze FILE.ksv|FILE.pdn [--movetime MS] [--no-move-loses]
//   pelmo-engine egdb build|verify DIR [...]   (see egdb.h)
//
// play --egdb DIR plays positions the endgame database in DIR covers from it.
//
// --movetime is capped at kMaxMoveTimeMs (10 minutes).
//
// Exit status: 0 done, 1 wrong arguments, 2 the file cannot be read, 3 the game in the file
// is over or stands in the middle of a turn.

#include "analyze.h"
#include "core/turn_action.h"
#include "egdb.h"
#include "engine/analysis.h"
#include "engine/search.h"
#include "engine/turns.h"
#include "persistence/saved_game.h"
#include "persistence/text_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace pelmo;
using namespace pelmo::engine;

constexpr int kUsageError = 1;
constexpr int kUnreadable = 2;
constexpr int kNotPlayable = 3;

int Usage() {
    std::cerr << "usage: pelmo-engine perft D FILE.ksv\n"
                 "       pelmo-engine play FILE.ksv [--level N] [--movetime MS] [--seed S] "
                 "[--no-move-loses] [--pv] [--egdb DIR]\n"
                 "       pelmo-engine analyze FILE.ksv|FILE.pdn [--movetime MS] "
                 "[--no-move-loses]\n"
                 "       pelmo-engine egdb build|verify DIR [options]\n";
    return kUsageError;
}

template <typename T> std::optional<T> Number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The position between turns stored in the file, or the exit status that refuses it.
struct Loaded {
    Position position;
    int status = 0;
};

Loaded Load(const std::string& fileName, const Rules& rules) {
    Loaded loaded;
    SavedGame saved;
    try {
        saved = ParseSavedGame(ReadWholeFile(fileName));
    } catch (const std::exception& error) {
        std::cerr << "pelmo-engine: cannot read " << fileName << ": " << error.what() << "\n";
        loaded.status = kUnreadable;
        return loaded;
    }
    if (!IsBetweenTurns(saved.Pieces, saved.Referee)) {
        std::cerr << "pelmo-engine: the game in " << fileName
                  << " stands in the middle of a turn\n";
        loaded.status = kNotPlayable;
        return loaded;
    }
    loaded.position = FromGame(saved.Pieces, saved.Referee, saved.HuffButtonEnabled);
    const Position& p = loaded.position;
    const Bitboard kings = p.Kings[0] | p.Kings[1];
    // The game judges the position it opens: a side without pieces or without a move ends it.
    if (p.Own() == 0 || Judge(p.Own(), p.Opponent(), kings, p.Side, rules) != Outcome::None) {
        std::cerr << "pelmo-engine: the game in " << fileName << " is over\n";
        loaded.status = kNotPlayable;
    }
    return loaded;
}

int Perft(const std::vector<std::string_view>& args) {
    if (args.size() != 2) {
        return Usage();
    }
    const auto depth = Number<int>(args[0]);
    if (!depth || *depth < 0 || *depth > 32) {
        return Usage();
    }
    const Rules rules;
    const Loaded loaded = Load(std::string(args[1]), rules);
    if (loaded.status != 0) {
        return loaded.status;
    }
    std::cout << pelmo::engine::Perft(loaded.position, rules, *depth) << "\n";
    return 0;
}

// What `play` is asked for: the file, and how the search is to go.
struct PlayRequest {
    std::optional<std::string> fileName;
    int level = kLevelCount;
    std::optional<int> moveTime;
    std::uint64_t seed = 0;
    Rules rules;
    bool pv = false; // print the principal variation after the turn
    std::optional<std::string> endgameFolder;
};

bool TakesValue(std::string_view option) {
    return option == "--level" || option == "--movetime" || option == "--seed" ||
           option == "--egdb";
}

// Sets what an option with a value asks for; false for a value out of its range.
bool ReadOptionValue(std::string_view option, std::string_view value, PlayRequest& request) {
    if (option == "--egdb") {
        request.endgameFolder = std::string(value);
    } else if (option == "--level") {
        const auto n = Number<int>(value);
        if (!n || *n < 1 || *n > kLevelCount) {
            return false;
        }
        request.level = *n;
    } else if (option == "--movetime") {
        const auto ms = Number<int>(value);
        if (!ms || *ms < 1) {
            return false;
        }
        request.moveTime = *ms;
    } else {
        const auto s = Number<std::uint64_t>(value);
        if (!s) {
            return false;
        }
        request.seed = *s;
    }
    return true;
}

// Nothing when the arguments are not those of `play`.
std::optional<PlayRequest> ReadPlayRequest(const std::vector<std::string_view>& args) {
    PlayRequest request;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--no-move-loses") {
            request.rules.NoMoveIsDraw = false;
        } else if (arg == "--pv") {
            request.pv = true;
        } else if (TakesValue(arg) && i + 1 < args.size()) {
            if (!ReadOptionValue(arg, args[++i], request)) {
                return std::nullopt;
            }
        } else if (!arg.starts_with("--") && !request.fileName) {
            request.fileName = std::string(arg);
        } else {
            return std::nullopt;
        }
    }
    if (!request.fileName) {
        return std::nullopt;
    }
    return request;
}

int Play(const std::vector<std::string_view>& args) {
    const std::optional<PlayRequest> request = ReadPlayRequest(args);
    if (!request) {
        return Usage();
    }
    const Loaded loaded = Load(*request->fileName, request->rules);
    if (loaded.status != 0) {
        return loaded.status;
    }
    SearchLimits limits = LevelInfo(request->level).Limits;
    if (request->moveTime) {
        // A time of its own: the search thinks for it, whatever the level's node budget.
        limits.TimeMs = std::min(*request->moveTime, kMaxMoveTimeMs);
        limits.MaxNodes = 0;
    }
    Searcher searcher;
    std::optional<EndgameDatabase> endgame;
    if (request->endgameFolder) {
        endgame = pelmo::engine::cli::LoadEndgame(*request->endgameFolder, request->rules);
        if (!endgame) {
            return kUnreadable;
        }
        searcher.SetEndgameDatabase(&*endgame);
    }
    const SearchResult result =
        searcher.Search(loaded.position, request->rules, limits, request->seed);
    for (const Action& action : ToActions(result.Best)) {
        std::cout << FormatAction(action) << "\n";
    }
    if (request->pv) {
        std::cout << "pv " << LineText(loaded.position, result.Pv) << "\n";
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        return Usage();
    }
    const std::vector<std::string_view> rest(args.begin() + 1, args.end());
    if (args[0] == "perft") {
        return Perft(rest);
    }
    if (args[0] == "play") {
        return Play(rest);
    }
    if (args[0] == "egdb") {
        return pelmo::engine::cli::Egdb(rest);
    }
    if (args[0] == "analyze") {
        return pelmo::engine::cli::Analyze(rest);
    }
    return Usage();
}
