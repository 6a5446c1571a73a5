// analyze FILE [options]: a saved game's position gets its best turn, evaluation and line; a
// game record a line for every turn (the turn played, the best one, the evaluation lost and
// the verdict), at most --max-turns of them.

#include "commands.h"
#include "engine/analysis.h"
#include "game_file.h"
#include "progress.h"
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

// "+0.35": an evaluation in men, from the mover's view.
std::string Men(int hundredths, bool sign) {
    char text[16];
    std::snprintf(text, sizeof text, sign ? "%+.2f" : "%.2f", hundredths / 100.0);
    return text;
}

struct Request {
    std::string fileName;
    SearchLimits limits = ReviewLimits();
    Rules rules;
    int maxTurns = kDefaultMaxTurns;
};

int AnalyzePosition(const Request& request, const SavedGame& saved) {
    if (!IsBetweenTurns(saved.Pieces, saved.Referee)) {
        std::cerr << "pelmo-engine: the game in " << request.fileName
                  << " stands in the middle of a turn\n";
        return kNotPlayable;
    }
    const Position p = FromGame(saved);
    Searcher searcher;
    const SearchResult r = searcher.Search(p, request.rules, request.limits);
    if (!r.HasTurn) {
        std::cerr << "pelmo-engine: the game in " << request.fileName << " is over\n";
        return kNotPlayable;
    }
    std::cout << "best " << TurnText(p, r.Best) << "\n"
              << "eval " << Men(ShownScore(r.Score), true) << "\n"
              << "pv " << LineText(p, r.Pv) << "\n";
    return kDone;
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
        [&progress](std::size_t done, std::size_t total) { progress.Report(done, total); });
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
    const Syntax syntax{
        .Command = "analyze",
        .Summary = "  A saved game: prints its best turn, evaluation and line. A game record: a\n"
                   "  line for every turn (played, best, evaluation lost, verdict); past a second\n"
                   "  it tells on stderr how far it has got.\n",
        .Arguments = {GameFileArgument(request.fileName)},
        .Options =
            {
                MoveTimeOption(moveTime, "thinks this many milliseconds on each position "
                                         "instead of a fixed number of nodes"),
                NoMoveLosesOption(request.rules),
                Number("--max-turns", "N", "a number of turns", 1, kLargestMaxTurns,
                       "reviews at most the record's first N turns, default 1000",
                       request.maxTurns),
            },
    };
    if (const std::optional<int> status = ReadArguments(syntax, args, std::cout, std::cerr)) {
        return *status;
    }
    if (moveTime) {
        request.limits.TimeMs = *moveTime;
        request.limits.MaxNodes = 0;
    }
    const std::optional<GameInFile> game = ReadGame(request.fileName, request.rules);
    if (!game) {
        return kFileError;
    }
    return game->Record ? AnalyzeRecord(request, *game->Record)
                        : AnalyzePosition(request, game->Saved);
}

} // namespace pelmo::engine::cli
