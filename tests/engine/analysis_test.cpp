// Game review: turns written as the move list writes them and read back, evaluations lost
// and their verdicts.

#include "engine/analysis.h"
#include "make_position.h"
#include "random_positions.h"
#include "support/positions.h"
#include "support/self_play.h"

#include <gtest/gtest.h>
#include <random>

namespace pelmo::engine {
namespace {

using testing::MakePosition;

TEST(Analysis, EveryTurnIsWrittenAndReadBackAsItself) {
    std::mt19937 rng(11);
    std::vector<Turn> turns;
    for (int n = 0; n < 200; ++n) {
        const Position p = testing::ScatteredPosition(rng, Rules{});
        GenerateTurns(p, Rules{}, turns);
        for (const Turn& t : turns) {
            const RecordedTurn recorded = ToRecordedTurn(p, t);
            const auto back = TurnsOfRecord(p, {recorded}, Rules{});
            ASSERT_TRUE(back.has_value()) << TurnText(p, t);
            ASSERT_EQ(back->size(), 1u) << TurnText(p, t);
            // Turns that differ only in a king's route are written alike; the position after
            // them is the same.
            EXPECT_EQ(TurnText(p, back->front()), TurnText(p, t));
            EXPECT_EQ(back->front().Own, t.Own);
            EXPECT_EQ(back->front().Opp, t.Opp);
        }
    }
}

TEST(Analysis, VerdictsByTheEvaluationLost) {
    const struct {
        int loss;
        const char* verdict;
    } cases[] = {{0, ""},
                 {kInaccuracyLoss - 1, ""},
                 {kInaccuracyLoss, "?!"},
                 {kMistakeLoss, "?"},
                 {kBlunderLoss - 1, "?"},
                 {kBlunderLoss, "??"},
                 {kDecidedScore * 2, "??"}};
    for (const auto& c : cases) {
        EXPECT_STREQ(Verdict(c.loss), c.verdict) << c.loss;
    }
}

TEST(Analysis, ALostWinIsABlunderAndTheBestTurnCostsNothing) {
    // White's man takes both Black men and wins; stepping aside instead throws the win away.
    const Position p = MakePosition("W M 2 5; W M 6 7; B M 3 4; B M 5 2", White);
    std::vector<Turn> turns;
    GenerateTurns(p, Rules{}, turns);
    const SearchLimits limits{.MaxDepth = 6, .MaxNodes = 100'000, .TimeMs = 0, .Noise = 0};
    const auto winning = std::find_if(turns.begin(), turns.end(),
                                      [](const Turn& t) { return t.End == Outcome::MoverWins; });
    ASSERT_NE(winning, turns.end());
    const auto quiet = std::find_if(turns.begin(), turns.end(),
                                    [](const Turn& t) { return t.From == SquareOf(6, 7); });
    ASSERT_NE(quiet, turns.end());

    const auto best = ReviewGame(p, {*winning}, Rules{}, limits);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].Loss, 0);
    EXPECT_EQ(best[0].BestScore, kDecidedScore);

    std::size_t reported = 0;
    const auto lost =
        ReviewGame(p, {*quiet}, Rules{}, limits, [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, 2u);
            reported = done;
        });
    EXPECT_EQ(reported, 2u);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_STREQ(Verdict(lost[0].Loss), "??");
    EXPECT_STREQ(lost[0].Mark, "??");
    EXPECT_EQ(lost[0].Best.End, Outcome::MoverWins);
}

// The mark stands only on the loss both looks see, and the opening's first turns get no
// inaccuracy, though a mistake there is still marked.
TEST(Analysis, AMarkNeedsTheDeeperLookAndTheOpeningHasNoInaccuracies) {
    const struct {
        int loss;
        int confirmed;
        std::size_t turn;
        const char* mark;
    } cases[] = {
        {kInaccuracyLoss, kInaccuracyLoss, kOpeningTurns, "?!"},
        {kInaccuracyLoss, kInaccuracyLoss - 1, kOpeningTurns, ""},   // not confirmed
        {kInaccuracyLoss - 1, kBlunderLoss, kOpeningTurns, ""},      // never harsher than seen
        {kBlunderLoss, kMistakeLoss, kOpeningTurns, "?"},            // confirmed in part
        {kBlunderLoss, kBlunderLoss, 0, "??"},                       // a blunder in the opening
        {kMistakeLoss, kMistakeLoss, kOpeningTurns - 1, "?"},        // a mistake in the opening
        {kMistakeLoss - 1, kMistakeLoss - 1, kOpeningTurns - 1, ""}, // an inaccuracy there
        {kMistakeLoss - 1, kMistakeLoss - 1, kOpeningTurns, "?!"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(ReviewVerdict(c.loss, c.confirmed, c.turn), c.mark)
            << c.loss << " " << c.confirmed << " " << c.turn;
    }
}

// The turn of the position written as the move list writes it ("25-21").
Turn TurnWritten(const Position& p, const std::string& text) {
    std::vector<Turn> turns;
    GenerateTurns(p, Rules{}, turns);
    const auto found = std::find_if(turns.begin(), turns.end(),
                                    [&](const Turn& t) { return TurnText(p, t) == text; });
    EXPECT_NE(found, turns.end()) << text;
    return found != turns.end() ? *found : Turn{};
}

// False alarms a player saw: the opening's first turns, and the strongest level's own turns
// in a game against itself, none of which loses anything a deeper look can find.
TEST(Analysis, TheOpeningAndTheStrongestLevelsOwnGameGetNoMark) {
    for (const char* opening : {"25-21", "25-22", "26-23", "28-24"}) {
        SCOPED_TRACE(opening);
        const Position start = StartPosition();
        const auto reviewed =
            ReviewGame(start, {TurnWritten(start, opening)}, Rules{}, ReviewLimits());
        ASSERT_EQ(reviewed.size(), 1u);
        EXPECT_STREQ(reviewed[0].Mark, "");
    }
    const Rules rules{};
    const std::vector<Turn> game =
        pelmo::testing::SelfPlay(LevelInfo(kLevelCount).Limits, PELMO_SELF_PLAY_TURNS);
    for (const ReviewedTurn& t : ReviewGame(StartPosition(), game, rules, ReviewLimits())) {
        EXPECT_STREQ(t.Mark, "") << TurnText(t.Before, t.Played) << " lost " << t.Loss;
    }
}

// A man given away for nothing is marked however deep the second look goes.
TEST(Analysis, AManGivenAwayIsStillAMistakeOrWorse) {
    // White's man on 3 4 may step to 4 3, where Black's man on 5 2 takes it; 2 5 stepping to
    // 1 4 gives nothing away.
    const Position p = MakePosition("W M 3 4; W M 6 7; W M 0 7; B M 5 2; B M 0 1; B M 2 1", White);
    std::vector<Turn> turns;
    GenerateTurns(p, Rules{}, turns);
    const auto givesAway = std::find_if(turns.begin(), turns.end(), [](const Turn& t) {
        return t.From == SquareOf(3, 4) && t.To[0] == SquareOf(4, 3);
    });
    ASSERT_NE(givesAway, turns.end());
    const auto reviewed = ReviewGame(p, {*givesAway}, Rules{}, ReviewLimits());
    ASSERT_EQ(reviewed.size(), 1u);
    EXPECT_GE(reviewed[0].ConfirmedLoss, kMistakeLoss);
    EXPECT_TRUE(std::string(reviewed[0].Mark) == "?" || std::string(reviewed[0].Mark) == "??")
        << reviewed[0].Mark << " " << reviewed[0].Loss;
}

// A long won endgame is beyond a short search's sight; with the endgame database the review
// knows the win and its length from the first turn.
TEST(Analysis, TheEndgameDatabaseJudgesTheEndgamesItHolds) {
    const Rules rules{};
    const auto bytes = BuildEndgameDatabase(3, rules);
    ASSERT_TRUE(bytes.has_value());
    const EndgameDatabase db = *EndgameDatabase::FromBytes(*bytes);
    // The longest win with a king and a man against a king.
    std::optional<Position> longest;
    int longestTurns = 0;
    for (int a = 0; a < 64; ++a) {
        for (int b = 0; b < 64; ++b) {
            for (int c = 0; c < 64; ++c) {
                const auto square = [](int i) {
                    return std::to_string(i % 8) + " " + std::to_string(i / 8);
                };
                if ((a % 8 + a / 8) % 2 == 0 || (b % 8 + b / 8) % 2 == 0 ||
                    (c % 8 + c / 8) % 2 == 0 || a == b || a == c || b == c || b / 8 == 0) {
                    continue;
                }
                const std::string pieces =
                    "W K " + square(a) + "; W M " + square(b) + "; B K " + square(c);
                const Position p = MakePosition(pieces.c_str(), White);
                const std::optional<EndgameValue> v = db.Probe(p);
                if (v && v->Outcome == EndgameValue::Result::Win && v->Turns > longestTurns) {
                    longest = p;
                    longestTurns = v->Turns;
                }
            }
        }
    }
    ASSERT_TRUE(longest.has_value());
    ASSERT_GE(longestTurns, 5); // beyond two turns of search
    std::vector<Turn> turns;
    GenerateTurns(*longest, rules, turns);
    const SearchLimits glance{.MaxDepth = 2, .MaxNodes = 1000, .TimeMs = 0, .Noise = 0};

    const auto blind = ReviewGame(*longest, {turns[0]}, rules, glance);
    const auto seeing = ReviewGame(*longest, {turns[0]}, rules, glance, {}, nullptr, &db);
    ASSERT_EQ(blind.size(), 1u);
    ASSERT_EQ(seeing.size(), 1u);
    EXPECT_LT(blind[0].BestScore, kDecidedScore);
    EXPECT_EQ(seeing[0].BestScore, kDecidedScore);
    EXPECT_EQ(db.Probe(Play(*longest, seeing[0].Best))->Turns, longestTurns - 1);
}

// The best lines: one a turn, best first by scores of one measure; one line alone is the
// search's own best; never more than the position has.
TEST(Analysis, BestLinesAreEachAnotherTurnBestFirst) {
    const SearchLimits limits{.MaxDepth = 6, .MaxNodes = 50'000, .TimeMs = 0, .Noise = 0};
    const Position start = StartPosition();
    const auto lines = BestLines(start, Rules{}, limits, 3);
    ASSERT_EQ(lines.size(), 3u);
    Searcher searcher;
    EXPECT_EQ(BestLines(start, Rules{}, limits, 1).front().First,
              searcher.Search(start, Rules{}, limits).Best);
    EXPECT_FALSE(lines[1].First == lines[0].First);
    EXPECT_FALSE(lines[2].First == lines[1].First);
    EXPECT_FALSE(lines[2].First == lines[0].First);
    EXPECT_GE(lines[0].Score, lines[1].Score);
    EXPECT_GE(lines[1].Score, lines[2].Score);
    for (const AnalysisLine& line : lines) {
        ASSERT_FALSE(line.Pv.empty());
        EXPECT_EQ(line.Pv.front(), line.First);
    }
    // A lone man with one step to make.
    const Position single = MakePosition("W M 0 7; B M 7 0", White);
    std::vector<Turn> turns;
    GenerateTurns(single, Rules{}, turns);
    EXPECT_EQ(BestLines(single, Rules{}, limits, 5).size(), turns.size());
}

// Every winning line shows only "won"; with the database they still come fastest win first,
// the first the turn the computer plays. A position whose turns the generator gives slower
// win first: two kings against a man.
TEST(Analysis, BestLinesOfAWonEndgameComeFastestWinFirst) {
    const Rules rules{};
    const auto bytes = BuildEndgameDatabase(3, rules);
    ASSERT_TRUE(bytes.has_value());
    const EndgameDatabase db = *EndgameDatabase::FromBytes(*bytes);
    // Plies to the end after a winning turn, none for a turn that does not win.
    const auto winsIn = [&](const Position& p, const Turn& t) -> std::optional<int> {
        if (t.End != Outcome::None) {
            return t.End == Outcome::MoverWins ? std::optional(0) : std::nullopt;
        }
        const std::optional<EndgameValue> v = db.Probe(Play(p, t));
        return v && v->Outcome == EndgameValue::Result::Loss ? std::optional(v->Turns)
                                                             : std::nullopt;
    };
    std::optional<Position> found;
    std::vector<Turn> turns;
    for (int a = 0; a < 64 && !found; ++a) {
        for (int b = a + 1; b < 64 && !found; ++b) {
            for (int c = 8; c < 56 && !found; ++c) {
                const auto dark = [](int i) { return (i % 8 + i / 8) % 2 == 1; };
                if (!dark(a) || !dark(b) || !dark(c) || c == a || c == b) {
                    continue;
                }
                const auto square = [](int i) {
                    return std::to_string(i % 8) + " " + std::to_string(i / 8);
                };
                const std::string pieces =
                    "W K " + square(a) + "; W K " + square(b) + "; B M " + square(c);
                const Position p = MakePosition(pieces.c_str(), White);
                GenerateTurns(p, rules, turns);
                std::optional<int> fastestSoFar;
                for (const Turn& t : turns) {
                    const std::optional<int> in = winsIn(p, t);
                    if (in && fastestSoFar && *in < *fastestSoFar) {
                        found = p; // a faster win after a slower one
                        break;
                    }
                    if (in && (!fastestSoFar || *in < *fastestSoFar)) {
                        fastestSoFar = in;
                    }
                }
            }
        }
    }
    ASSERT_TRUE(found.has_value());
    GenerateTurns(*found, rules, turns);
    const SearchLimits limits{.MaxDepth = 3, .MaxNodes = 0, .TimeMs = 0, .Noise = 0};
    const auto lines = BestLines(*found, rules, limits, turns.size(), &db);
    ASSERT_EQ(lines.size(), turns.size());
    std::optional<int> last;
    for (const AnalysisLine& line : lines) {
        const std::optional<int> in = winsIn(*found, line.First);
        if (!in) {
            break; // the winning lines come first
        }
        EXPECT_EQ(line.Score, kDecidedScore);
        if (last) {
            EXPECT_GE(*in, *last) << "a slower win before a faster one";
        }
        last = in;
    }
    Searcher searcher;
    searcher.SetEndgameDatabase(&db);
    EXPECT_EQ(lines.front().First, searcher.Search(*found, rules, limits).Best);
}

// The analysis that runs until stopped: one report a depth, each deeper than the last, with
// the lines asked for; it stops at once when told and by itself when nothing deeper is to
// be found.
TEST(Analysis, TheRunningAnalysisDeepensUntilStoppedOrSolved) {
    std::atomic<bool> stop{false};
    std::vector<AnalysisUpdate> updates;
    AnalyzeUntilStopped(
        StartPosition(), Rules{}, 3,
        [&](const AnalysisUpdate& u) {
            updates.push_back(u);
            stop = u.Depth == 4;
        },
        &stop);
    ASSERT_EQ(updates.size(), 4u);
    for (std::size_t i = 0; i < updates.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(updates[i].Depth, static_cast<int>(i) + 1);
        EXPECT_EQ(updates[i].Lines.size(), 3u);
        EXPECT_FALSE(updates[i].Final);
        if (i > 0) {
            EXPECT_GT(updates[i].Nodes, updates[i - 1].Nodes);
        }
    }

    // White's man takes both Black men and the game: solved at once.
    updates.clear();
    AnalyzeUntilStopped(
        MakePosition("W M 2 5; W M 6 7; B M 3 4; B M 5 2", White), Rules{}, 2,
        [&](const AnalysisUpdate& u) { updates.push_back(u); }, nullptr);
    ASSERT_FALSE(updates.empty());
    EXPECT_TRUE(updates.back().Final);
    EXPECT_EQ(updates.back().Lines.front().Score, kDecidedScore);

    // A lone turn still gets the line after it.
    updates.clear();
    stop = false;
    AnalyzeUntilStopped(
        MakePosition("W M 0 7; B M 7 0", White), Rules{}, 3,
        [&](const AnalysisUpdate& u) {
            updates.push_back(u);
            stop = u.Depth == 3;
        },
        &stop);
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.back().Lines.size(), 1u);
    EXPECT_GT(updates.back().Lines.front().Pv.size(), 1u);

    // Stopped before it starts, and a side to move without a turn: no report.
    updates.clear();
    stop = true;
    AnalyzeUntilStopped(
        StartPosition(), Rules{}, 3, [&](const AnalysisUpdate& u) { updates.push_back(u); }, &stop);
    AnalyzeUntilStopped(
        MakePosition("W M 0 1; B M 1 0", White), Rules{}, 3,
        [&](const AnalysisUpdate& u) { updates.push_back(u); }, nullptr);
    EXPECT_TRUE(updates.empty());
}

TEST(Analysis, ACancelledReviewReturnsWhatItFinished) {
    const std::atomic<bool> cancel{true};
    std::vector<Turn> turns;
    GenerateTurns(StartPosition(), Rules{}, turns);
    EXPECT_TRUE(
        ReviewGame(StartPosition(), {turns[0]}, Rules{}, ReviewLimits(), {}, &cancel).empty());
}

} // namespace
} // namespace pelmo::engine
