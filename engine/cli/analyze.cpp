#include "analyze.h"

#include "engine/analysis.h"
#include "number.h"
#include "persistence/pdn.h"
#include "persistence/saved_game.h"
#include "persistence/text_file.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace pelmo::engine::cli {

namespace {

constexpr int kUsageError = 1;
constexpr int kUnreadable = 2;
constexpr int kNotPlayable = 3;

int Usage() {
    std::cerr << "usage: pelmo-engine analyze FILE.ksv|FILE.pdn [--movetime MS] "
                 "[--no-move-loses]\n";
    return kUsageError;
}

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
};

std::optional<Request> ReadRequest(const std::vector<std::string_view>& args) {
    Request request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--no-move-loses") {
            request.rules.NoMoveIsDraw = false;
        } else if (args[i] == "--movetime" && i + 1 < args.size()) {
            const std::optional<int> ms = Number<int>(args[++i]);
            if (!ms || *ms < 1) {
                return std::nullopt;
            }
            request.limits.TimeMs = std::min(*ms, kMaxMoveTimeMs);
            request.limits.MaxNodes = 0;
        } else if (!args[i].starts_with("--") && request.fileName.empty()) {
            request.fileName = std::string(args[i]);
        } else {
            return std::nullopt;
        }
    }
    if (request.fileName.empty()) {
        return std::nullopt;
    }
    return request;
}

int AnalyzePosition(const Request& request) {
    SavedGame saved;
    try {
        saved = ParseSavedGame(ReadWholeFile(request.fileName));
    } catch (const std::exception& error) {
        std::cerr << "pelmo-engine: cannot read " << request.fileName << ": " << error.what()
                  << "\n";
        return kUnreadable;
    }
    if (!IsBetweenTurns(saved.Pieces, saved.Referee)) {
        std::cerr << "pelmo-engine: the game in " << request.fileName
                  << " stands in the middle of a turn\n";
        return kNotPlayable;
    }
    const Position p = FromGame(saved.Pieces, saved.Referee, saved.HuffButtonEnabled);
    Searcher searcher;
    const SearchResult r = searcher.Search(p, request.rules, request.limits);
    if (!r.HasTurn) {
        std::cerr << "pelmo-engine: the game in " << request.fileName << " is over\n";
        return kNotPlayable;
    }
    std::cout << "best " << TurnText(p, r.Best) << "\n"
              << "eval " << Men(ShownScore(r.Score), true) << "\n"
              << "pv " << LineText(p, r.Pv) << "\n";
    return 0;
}

int AnalyzeRecord(const Request& request) {
    ImportedGame game;
    try {
        game =
            ReadPdnFile(request.fileName, PlayOptions{.NoMoveIsDraw = request.rules.NoMoveIsDraw});
    } catch (const std::exception& error) {
        std::cerr << "pelmo-engine: cannot read " << request.fileName << ": " << error.what()
                  << "\n";
        return kUnreadable;
    }
    const GameSnapshot& s = game.Record.Start;
    if (!IsBetweenTurns(s.Pieces, s.Referee)) {
        std::cerr << "pelmo-engine: the record in " << request.fileName
                  << " starts in the middle of a turn\n";
        return kNotPlayable;
    }
    const Position start = FromGame(s.Pieces, s.Referee, s.HuffButtonEnabled);
    const auto played = TurnsOfRecord(start, SplitTurns(game.Record), request.rules);
    if (!played) {
        std::cerr << "pelmo-engine: the record in " << request.fileName
                  << " holds a turn the engine does not know\n";
        return kNotPlayable;
    }
    const std::vector<ReviewedTurn> review =
        ReviewGame(start, *played, request.rules, request.limits);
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
    return 0;
}

} // namespace

int Analyze(const std::vector<std::string_view>& args) {
    const std::optional<Request> request = ReadRequest(args);
    if (!request) {
        return Usage();
    }
    return request->fileName.ends_with(".pdn") ? AnalyzeRecord(*request)
                                               : AnalyzePosition(*request);
}

} // namespace pelmo::engine::cli
