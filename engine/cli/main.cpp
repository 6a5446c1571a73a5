// pelmo-engine: the computer opponent on the command line.
//
//   pelmo-engine perft D FILE.ksv|FILE.pdn
//   pelmo-engine play FILE.ksv|FILE.pdn [--level N] [--movetime MS] [--seed S] [--no-move-loses]
//                     [--pv] [--egdb DIR]
//   pelmo-engine analyze FILE.ksv|FILE.pdn [--movetime MS] [--no-move-loses]
//   pelmo-engine egdb build|verify DIR [...]   (see egdb.h)
//
// play --egdb DIR plays positions the endgame database in DIR covers from it.
//
// --movetime is capped at kMaxMoveTimeMs (10 minutes).
//
// A saved game (.ksv) is played from where it stands, a game record (.pdn) from the position
// after its last turn, read through the game's own reader.
//
// Exit status: 0 done, 1 wrong arguments, 2 the file cannot be read or is damaged, 3 the game
// in the file is over or stands in the middle of a turn.

#include "analyze.h"
#include "core/turn_action.h"
#include "egdb.h"
#include "engine/analysis.h"
#include "engine/search.h"
#include "engine/turns.h"
#include "number.h"
#include "persistence/pdn.h"
#include "persistence/saved_game.h"
#include "persistence/text_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace pelmo;
using namespace pelmo::engine;
using pelmo::engine::cli::Number;

constexpr int kUsageError = 1;
constexpr int kUnreadable = 2;
constexpr int kNotPlayable = 3;

int Usage() {
    std::cerr << "usage: pelmo-engine perft D FILE.ksv|FILE.pdn\n"
                 "       pelmo-engine play FILE.ksv|FILE.pdn [--level N] [--movetime MS] "
                 "[--seed S] [--no-move-loses] [--pv] [--egdb DIR]\n"
                 "       pelmo-engine analyze FILE.ksv|FILE.pdn [--movetime MS] "
                 "[--no-move-loses]\n"
                 "       pelmo-engine egdb build|verify DIR [options]\n";
    return kUsageError;
}

// The position between turns stored in the file, or the exit status that refuses it.
struct Loaded {
    Position position;
    int status = 0;
};

// What a file holds: the game as a saved game stores it, and whether the record says it ended
// (the draw button leaves no trace in the position).
struct GameInFile {
    SavedGame saved;
    bool ended = false;
};

bool IsRecordFile(const std::string& fileName) {
    std::string suffix = fileName.substr(fileName.size() >= 4 ? fileName.size() - 4 : 0);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return suffix == ".pdn";
}

// A game that ended with a side left without a move reads under the rule it was played by
// (its result says which); it is over under either.
ImportedGame ReadRecord(const std::string& fileName, const Rules& rules) {
    PlayOptions options;
    options.NoMoveIsDraw = rules.NoMoveIsDraw;
    try {
        return ReadPdnFile(fileName, options);
    } catch (const PdnError&) {
        options.NoMoveIsDraw = !options.NoMoveIsDraw;
        try {
            const ImportedGame ended = ReadPdnFile(fileName, options);
            if (ended.End == PdnEnd::ByRules) {
                return ended;
            }
        } catch (const PdnError&) {
        }
        throw;
    }
}

// Throws for a file that cannot be read, is damaged or is refused by the game's readers.
GameInFile ReadGameFile(const std::string& fileName, const Rules& rules) {
    if (!IsRecordFile(fileName)) {
        return {ParseSavedGame(ReadWholeFile(fileName)), false};
    }
    const ImportedGame imported = ReadRecord(fileName, rules);
    SavedGame saved;
    saved.Pieces = imported.State.Pieces;
    saved.Referee = imported.State.Referee;
    saved.HuffButtonEnabled = imported.State.HuffButtonEnabled;
    return {saved, imported.End != PdnEnd::InPlay};
}

Loaded Load(const std::string& fileName, const Rules& rules) {
    Loaded loaded;
    GameInFile game;
    try {
        game = ReadGameFile(fileName, rules);
    } catch (const std::exception& error) {
        std::cerr << "pelmo-engine: cannot read " << fileName << ": " << error.what() << "\n";
        loaded.status = kUnreadable;
        return loaded;
    }
    const SavedGame& saved = game.saved;
    if (!IsBetweenTurns(saved.Pieces, saved.Referee)) {
        std::cerr << "pelmo-engine: the game in " << fileName
                  << " stands in the middle of a turn\n";
        loaded.status = kNotPlayable;
        return loaded;
    }
    loaded.position = FromGame(saved);
    const Position& p = loaded.position;
    const Bitboard kings = p.Kings[0] | p.Kings[1];
    // The game judges the position it opens: a side without pieces or without a move ends it.
    if (game.ended || p.Own() == 0 ||
        Judge(p.Own(), p.Opponent(), kings, p.Side, rules) != Outcome::None) {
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
