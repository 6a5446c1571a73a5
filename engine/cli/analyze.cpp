// analyze FILE [options] or analyze --fen FEN [options]: a position (a saved game's, or one
// given as FEN) gets its best turn, evaluation and line, or its --lines best lines, and the
// endgame database's verdict where it holds the position; a game record a line for every
// turn (the turn played, the best one, the evaluation lost and the verdict), at most
// --max-turns of them. --egdb DIR judges by the database as the window's review does.

#include "commands.h"
#include "egdb.h"
#include "engine/analysis.h"
#include "game_file.h"
#include "persistence/fen.h"
#include "persistence/pdn_error.h"
#include "progress.h"
#include "record_messages.h"
#include "shared_options.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace pelmo::engine::cli {

namespace {

// A thousand turns take a minute or two at the review's pace; a longer record (the rules let
// two kings walk back and forth for ever) is reviewed only as far as asked.
constexpr int kDefaultMaxTurns = 1000;
constexpr int kLargestMaxTurns = 1'000'000;
// Each line past the first is a search of its own.
constexpr int kMostLines = 10;

// "+0.35": an evaluation in men, from the mover's view.
std::string Men(int hundredths, bool sign) {
    char text[16];
    std::snprintf(text, sizeof text, sign ? "%+.2f" : "%.2f", hundredths / 100.0);
    return text;
}

struct Request {
    std::string fileName;
    std::string fen;
    SearchLimits limits = ReviewLimits();
    Rules rules;
    int maxTurns = kDefaultMaxTurns;
    int lines = 1;
    std::optional<EndgameDatabase> endgame;

    const EndgameDatabase* Endgame() const { return endgame ? &*endgame : nullptr; }
    // What the messages call the position: the file it came from, or the FEN.
    std::string Source() const { return fen.empty() ? fileName : "the FEN"; }
};

// "win in 7 turns", as the database judges the side to move's game.
std::string EndgameVerdict(const EndgameValue& value) {
    if (value.Outcome == EndgameValue::Result::Draw) {
        return "draw";
    }
    return std::string(value.Outcome == EndgameValue::Result::Win ? "win" : "loss") + " in " +
           std::to_string(value.Turns) + (value.Turns == 1 ? " turn" : " turns");
}

// The best turn, its evaluation and line, then every further line asked for as
// "line K eval E depth D: turns".
int AnalyzePosition(const Request& request, const Position& p) {
    const std::vector<AnalysisLine> lines =
        BestLines(p, request.rules, request.limits, static_cast<std::size_t>(request.lines),
                  request.Endgame());
    if (lines.empty()) {
        std::cerr << "pelmo-engine: the game in " << request.Source() << " is over\n";
        return kNotPlayable;
    }
    const AnalysisLine& best = lines.front();
    std::cout << "best " << TurnText(p, best.First) << "\n"
              << "eval " << Men(best.Score, true) << "\n"
              << "depth " << best.Depth << "\n"
              << "pv " << LineText(p, best.Pv) << "\n";
    if (request.endgame) {
        if (const std::optional<EndgameValue> value = request.endgame->Probe(p)) {
            std::cout << "egdb " << EndgameVerdict(*value) << "\n";
        }
    }
    if (request.lines > 1) {
        for (std::size_t k = 0; k < lines.size(); ++k) {
            std::cout << "line " << k + 1 << " eval " << Men(lines[k].Score, true) << " depth "
                      << lines[k].Depth << ": " << LineText(p, lines[k].Pv) << "\n";
        }
    }
    return kDone;
}

int AnalyzeSaved(const Request& request, const SavedGame& saved) {
    if (!IsBetweenTurns(saved.Pieces, saved.Referee)) {
        std::cerr << "pelmo-engine: the game in " << request.fileName
                  << " stands in the middle of a turn\n";
        return kNotPlayable;
    }
    return AnalyzePosition(request, FromGame(saved));
}

int AnalyzeFen(const Request& request) {
    GameSnapshot state;
    try {
        state = ParseFen(request.fen);
    } catch (const PdnError& e) {
        std::cerr << "pelmo-engine: --fen " << request.fen << ": "
                  << RecordMessageInEnglish(e.what()) << "\n";
        return kUsageError;
    }
    const Position p = FromGame(state);
    // A side without pieces has lost already: a FEN can say so, a game never stands there.
    if (p.Own() == 0 || p.Opponent() == 0) {
        std::cerr << "pelmo-engine: the game in the FEN is over: "
                  << (p.Own() == 0 ? "the side to move" : "the other side") << " has no pieces\n";
        return kNotPlayable;
    }
    return AnalyzePosition(request, p);
}

int AnalyzeRecord(const Request& request, const ImportedGame& game) {
    const GameSnapshot& s = game.Record.Start;
    if (!IsBetweenTurns(s.Pieces, s.Referee)) {
        std::cerr << "pelmo-engine: the record in " << request.fileName
                  << " starts in the middle of a turn\n";
        return kNotPlayable;
    }
    const Position start = FromGame(s);
    auto played = TurnsOfRecord(start, SplitTurns(game.Record), request.rules);
    if (!played) {
        std::cerr << "pelmo-engine: the record in " << request.fileName
                  << " holds a turn the engine does not know\n";
        return kNotPlayable;
    }
    if (played->size() > static_cast<std::size_t>(request.maxTurns)) {
        std::cerr << "pelmo-engine: " << request.fileName << " holds " << played->size()
                  << " turns: the first " << request.maxTurns << " are reviewed (--max-turns)\n";
        played->resize(static_cast<std::size_t>(request.maxTurns));
    }
    Progress progress("analyze", "positions", std::cerr);
    const std::vector<ReviewedTurn> review = ReviewGame(
        start, *played, request.rules, request.limits,
        [&progress](std::size_t done, std::size_t total) { progress.Report(done, total); }, nullptr,
        request.Endgame());
    // Turn numbers count White's and Black's turn as one, as the record does.
    int number = 1;
    for (const ReviewedTurn& t : review) {
        const bool white = t.Before.Side == White;
        std::cout << number << (white ? ". " : "... ") << TurnText(t.Before, t.Played) << " "
                  << TurnText(t.Before, t.Best) << " " << Men(t.Loss, false);
        const std::string verdict = t.Mark;
        std::cout << (verdict.empty() ? "" : " ") << verdict << "\n";
        if (!white) {
            ++number;
        }
    }
    return kDone;
}

} // namespace

int Analyze(const Arguments& args) {
    Request request;
    std::optional<int> moveTime;
    std::optional<std::string> egdb;
    Option file = GameFileArgument(request.fileName);
    file.Optional = true;
    const Syntax syntax{
        .Command = "analyze",
        .Summary = "  A position (a saved game's, or --fen's instead of FILE): prints its best\n"
                   "  turn, evaluation (in men, from the side to move's view), depth and line,\n"
                   "  and with --egdb the database's verdict where it holds the position. A game\n"
                   "  record: a line for every turn (played, best, evaluation lost, verdict);\n"
                   "  past a second it tells on stderr how far it has got.\n",
        .Arguments = {file},
        .Options =
            {
                MoveTimeOption(moveTime, "thinks this many milliseconds on each position "
                                         "instead of a fixed number of nodes"),
                NoMoveLosesOption(request.rules),
                Number("--max-turns", "N", "a number of turns", 1, kLargestMaxTurns,
                       "reviews at most the record's first N turns, default 1000",
                       request.maxTurns),
                Text("--fen", "FEN", "a position",
                     "the position to analyse, as FEN "
                     "(\"W:W21,K30:B1,2\"), instead of FILE",
                     request.fen),
                Number("--lines", "N", "a number of lines", 1, kMostLines,
                       "prints the position's N best lines, each with its evaluation and depth",
                       request.lines),
                Path("--egdb", "DIR",
                     "judges the positions the endgame database in DIR holds "
                     "by it, as the window's review does",
                     egdb),
            },
    };
    if (const std::optional<int> status = ReadArguments(syntax, args, std::cout, std::cerr)) {
        return *status;
    }
    if (request.fileName.empty() == request.fen.empty()) {
        std::cerr << "pelmo-engine: analyze: "
                  << (request.fen.empty() ? "needs FILE or --fen FEN" : "FILE and --fen: give one")
                  << "\n";
        return kUsageError;
    }
    if (moveTime) {
        request.limits.TimeMs = *moveTime;
        request.limits.MaxNodes = 0;
    }
    if (egdb) {
        request.endgame = LoadEndgame(*egdb, request.rules);
        if (!request.endgame) {
            return kFileError;
        }
    }
    if (!request.fen.empty()) {
        return AnalyzeFen(request);
    }
    const std::optional<GameInFile> game = ReadGame(request.fileName, request.rules);
    if (!game) {
        return kFileError;
    }
    return game->Record ? AnalyzeRecord(request, *game->Record)
                        : AnalyzeSaved(request, game->Saved);
}

} // namespace pelmo::engine::cli
