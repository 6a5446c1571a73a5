// pelmo-fit: fits the evaluation's weights to the results of games the engine plays itself.
//
//   pelmo-fit play OUT.txt [--games N] [--nodes N] [--threads K] [--seed S] [--egdb DIR]
//   pelmo-fit fit WEIGHTS.h IN.txt... [--iterations N]
//
// play: games of the current engine against itself under the default end-of-game rule (a side
// left without a move makes a draw), from a few random turns (four to eight, so that no two
// games replay each other), each turn searched to N positions with a little noise. A game
// ends at its end, at the turn limit (a draw), or at a position the endgame database holds
// (its result). Every quiet position after the random turns is written with the game's
// result: a line of four hexadecimal boards (Black's and White's men, Black's and White's
// kings), the side to move and White's points (2 a win, 1 a draw).
//
// fit: the weights that best predict, through a logistic curve of the evaluation, the result
// of each position's game for the side to move (least squares, Adam steps from the weights
// the engine has now). The curve's scale is fitted first, to the present weights, and held:
// the evaluation keeps its scale of about a hundred to a man. The last tenth of the positions
// (whole games) is held out and its error printed beside the fitted one's. The weights are
// written to WEIGHTS.h (engine/eval_weights.h to use them).

#include "endgame_file.h"
#include "engine/endgame.h"
#include "engine/eval_weights.h"
#include "engine/evaluation.h"
#include "engine/search.h"
#include "engine/turns.h"

#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace pelmo;
using namespace pelmo::engine;

constexpr int kMaxTurns = 300;
constexpr int kNoise = 8;

struct SelfPlayOptions {
    std::string out;
    int games = 20'000;
    std::uint64_t nodes = 25'000;
    int threads = 1;
    std::uint64_t seed = 1;
    std::optional<EndgameDatabase> endgame;
};

// White's points (2, 1, 0) for a result from the side to move's view.
int WhitePoints(int side, int moverPoints) {
    return side == White ? moverPoints : 2 - moverPoints;
}

// One game: its quiet positions, and White's points at its end.
struct PlayedGame {
    std::vector<Position> Quiet;
    int WhitePoints = 1;
};

PlayedGame PlayOne(const SelfPlayOptions& o, int game, Searcher& searcher) {
    searcher.Clear();
    std::mt19937_64 rng(o.seed * 1'000'003 + static_cast<std::uint64_t>(game));
    const int randomTurns = 4 + game % 5;
    const Rules rules;
    const SearchLimits limits{.MaxDepth = 64, .MaxNodes = o.nodes, .Noise = kNoise};
    PlayedGame played;
    Position p = StartPosition();
    std::vector<Turn> turns;
    for (int n = 0; n < kMaxTurns; ++n) {
        if (o.endgame && std::popcount(p.Occupied()) <= o.endgame->MaxPieces() &&
            o.endgame->Covers(p, rules)) {
            const EndgameValue v = *o.endgame->Probe(p);
            const int mover = v.Outcome == EndgameValue::Result::Win    ? 2
                              : v.Outcome == EndgameValue::Result::Loss ? 0
                                                                        : 1;
            played.WhitePoints = WhitePoints(p.Side, mover);
            return played;
        }
        Turn turn;
        if (n < randomTurns) {
            GenerateTurns(p, rules, turns);
            turn = turns[std::uniform_int_distribution<size_t>(0, turns.size() - 1)(rng)];
        } else {
            if (IsQuiet(p)) {
                played.Quiet.push_back(p);
            }
            turn = searcher.Search(p, rules, limits, rng()).Best;
        }
        if (turn.End != Outcome::None) {
            played.WhitePoints = turn.End == Outcome::Draw ? 1 : WhitePoints(p.Side, 2);
            return played;
        }
        p = Play(p, turn);
    }
    return played;
}

int PlayGames(const SelfPlayOptions& o) {
    std::FILE* out = std::fopen(o.out.c_str(), "w");
    if (out == nullptr) {
        std::fprintf(stderr, "pelmo-fit: cannot write %s\n", o.out.c_str());
        return 1;
    }
    std::mutex lock;
    std::atomic<int> next{0};
    long positions = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < o.threads; ++t) {
        workers.emplace_back([&] {
            auto searcher = std::make_unique<Searcher>();
            searcher->SetEndgameDatabase(o.endgame ? &*o.endgame : nullptr);
            for (int g = next++; g < o.games; g = next++) {
                const PlayedGame played = PlayOne(o, g, *searcher);
                // A game's positions stay together, so that the held-out tenth is whole games.
                const std::lock_guard guard(lock);
                for (const Position& p : played.Quiet) {
                    std::fprintf(
                        out, "%016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %d %d\n",
                        p.Men[0], p.Men[1], p.Kings[0], p.Kings[1], p.Side, played.WhitePoints);
                }
                positions += static_cast<long>(played.Quiet.size());
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    const bool written = std::fclose(out) == 0;
    std::printf("%d games, %ld quiet positions\n", o.games, positions);
    return written ? 0 : 1;
}

// A position's terms and the points its side to move scored (0, 0.5, 1).
struct Sample {
    std::vector<TermValue> Terms;
    double Result = 0;
};

bool ReadSamples(const char* file, std::vector<Sample>& samples) {
    std::FILE* in = std::fopen(file, "r");
    if (in == nullptr) {
        std::fprintf(stderr, "pelmo-fit: cannot read %s\n", file);
        return false;
    }
    Position p;
    int whitePoints = 0;
    while (std::fscanf(in, "%" SCNx64 " %" SCNx64 " %" SCNx64 " %" SCNx64 " %d %d", &p.Men[0],
                       &p.Men[1], &p.Kings[0], &p.Kings[1], &p.Side, &whitePoints) == 6) {
        if ((p.Side != White && p.Side != Black) || whitePoints < 0 || whitePoints > 2) {
            break;
        }
        samples.push_back({ListTerms(p), WhitePoints(p.Side, whitePoints) / 2.0});
    }
    const bool whole = std::feof(in) != 0;
    std::fclose(in);
    if (!whole) {
        std::fprintf(stderr, "pelmo-fit: %s has a line that is no position\n", file);
    }
    return whole;
}

double Evaluation(const Sample& s, const std::vector<double>& w) {
    double e = 0;
    for (const TermValue& t : s.Terms) {
        e += w[t.Term] * t.Value;
    }
    return e;
}

double Predicted(double evaluation, double scale) {
    return 1 / (1 + std::exp(-evaluation / scale));
}

// The mean squared error of the predictions over samples [begin, end).
double Error(const std::vector<Sample>& samples, size_t begin, size_t end,
             const std::vector<double>& w, double scale) {
    double sum = 0;
    for (size_t i = begin; i < end; ++i) {
        const double d = Predicted(Evaluation(samples[i], w), scale) - samples[i].Result;
        sum += d * d;
    }
    return sum / static_cast<double>(end - begin);
}

// The curve's scale that fits the weights best, to a tenth of a per cent: a golden-section
// search between 20 and 1,000 on a logarithmic scale (the error has one minimum in it).
double FitScale(const std::vector<Sample>& samples, size_t end, const std::vector<double>& w) {
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double low = std::log(20.0);
    double high = std::log(1000.0);
    const auto error = [&](double logScale) {
        return Error(samples, 0, end, w, std::exp(logScale));
    };
    double a = high - ratio * (high - low);
    double b = low + ratio * (high - low);
    double errorA = error(a);
    double errorB = error(b);
    while (high - low > 1e-3) {
        if (errorA < errorB) {
            high = b;
            b = a;
            errorB = errorA;
            a = high - ratio * (high - low);
            errorA = error(a);
        } else {
            low = a;
            a = b;
            errorA = errorB;
            b = low + ratio * (high - low);
            errorB = error(b);
        }
    }
    return std::exp((low + high) / 2);
}

// Adam steps on the squared error over samples [0, end).
void Descend(const std::vector<Sample>& samples, size_t end, double scale, int iterations,
             std::vector<double>& w) {
    constexpr double kRate = 1.0;
    constexpr double kBeta1 = 0.9;
    constexpr double kBeta2 = 0.999;
    std::vector<double> m(w.size()), v(w.size()), g(w.size());
    for (int it = 1; it <= iterations; ++it) {
        std::fill(g.begin(), g.end(), 0.0);
        for (size_t i = 0; i < end; ++i) {
            const double p = Predicted(Evaluation(samples[i], w), scale);
            const double slope = 2 * (p - samples[i].Result) * p * (1 - p) / scale;
            for (const TermValue& t : samples[i].Terms) {
                g[t.Term] += slope * t.Value;
            }
        }
        for (size_t j = 0; j < w.size(); ++j) {
            const double gj = g[j] / static_cast<double>(end);
            m[j] = kBeta1 * m[j] + (1 - kBeta1) * gj;
            v[j] = kBeta2 * v[j] + (1 - kBeta2) * gj * gj;
            const double mHat = m[j] / (1 - std::pow(kBeta1, it));
            const double vHat = v[j] / (1 - std::pow(kBeta2, it));
            w[j] -= kRate * mHat / (std::sqrt(vHat) + 1e-12);
        }
        if (it % 50 == 0 || it == iterations) {
            std::printf("iteration %d: error %.5f, held out %.5f\n", it,
                        Error(samples, 0, end, w, scale),
                        Error(samples, end, samples.size(), w, scale));
        }
    }
}

void WriteRow(std::FILE* out, const std::vector<int>& w, int from, int count) {
    std::fputs("   ", out);
    for (int i = from; i < from + count; ++i) {
        std::fprintf(out, " %d,", w[i]);
    }
    std::fputs("\n", out);
}

bool WriteWeights(const char* file, const std::vector<int>& w) {
    std::FILE* out = std::fopen(file, "w");
    if (out == nullptr) {
        std::fprintf(stderr, "pelmo-fit: cannot write %s\n", file);
        return false;
    }
    std::fputs("#pragma once\n\n"
               "// The evaluation's weights, fitted by pelmo-fit (bench/fit.cpp) to the results "
               "of games\n"
               "// the engine played itself; see evaluation.h for the terms. Written by the "
               "tool: fit anew\n"
               "// rather than edit by hand.\n\n"
               "#include \"evaluation.h\"\n\n"
               "namespace pelmo::engine {\n\n"
               "// clang-format off\n"
               "inline constexpr EvalWeights kEvalWeights = {\n",
               out);
    const auto cells = [&](const char* what, int from) {
        std::fprintf(out, "    // %s on each cell, from Black's side: row 0 (its home row) first\n",
                     what);
        for (int row = 0; row < 8; ++row) {
            WriteRow(out, w, from + 8 * row, 8);
        }
    };
    cells("a man", term::kManOn);
    cells("a king", term::kKingOn);
    std::fputs("    // the move in hand, a plain step at hand\n", out);
    WriteRow(out, w, term::kTempo, 2);
    std::fputs("    // a man nothing can stop from crowning, by the rows it has come: 3, 4, 5, 6\n",
               out);
    WriteRow(out, w, term::kRunaway, 4);
    std::fputs("    // a man on the home row, the trade of a material lead, kings against none\n",
               out);
    WriteRow(out, w, term::kHomeRow, 3);
    std::fputs("};\n// clang-format on\n\n} // namespace pelmo::engine\n", out);
    return std::fclose(out) == 0;
}

int Fit(const char* weightsFile, const std::vector<const char*>& inputs, int iterations) {
    std::vector<Sample> samples;
    for (const char* file : inputs) {
        if (!ReadSamples(file, samples)) {
            return 1;
        }
    }
    if (samples.size() < 10) {
        std::fprintf(stderr, "pelmo-fit: too few positions to fit (%zu)\n", samples.size());
        return 1;
    }
    const size_t train = samples.size() * 9 / 10;
    std::vector<double> w(kEvalWeights.begin(), kEvalWeights.end());
    const double scale = FitScale(samples, train, w);
    std::printf("%zu positions; scale %.1f; error %.5f, held out %.5f\n", samples.size(), scale,
                Error(samples, 0, train, w, scale),
                Error(samples, train, samples.size(), w, scale));
    Descend(samples, train, scale, iterations, w);
    std::vector<int> rounded(w.size());
    for (size_t j = 0; j < w.size(); ++j) {
        rounded[j] = static_cast<int>(std::lround(w[j]));
    }
    return WriteWeights(weightsFile, rounded) ? 0 : 1;
}

bool SetPlayOption(std::string_view arg, const char* value, SelfPlayOptions& o) {
    if (arg == "--games") {
        o.games = std::max(1, std::atoi(value));
    } else if (arg == "--nodes") {
        o.nodes = std::max<std::uint64_t>(1, std::strtoull(value, nullptr, 10));
    } else if (arg == "--threads") {
        o.threads = std::max(1, std::atoi(value));
    } else if (arg == "--seed") {
        o.seed = std::strtoull(value, nullptr, 10);
    } else if (arg == "--egdb") {
        o.endgame = ReadEndgameFolder("pelmo-fit", value, Rules{});
        return o.endgame.has_value();
    } else {
        std::fprintf(stderr, "pelmo-fit: %s is unknown\n", arg.data());
        return false;
    }
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: pelmo-fit play OUT.txt [--games N] [--nodes N] [--threads K] "
                         "[--seed S] [--egdb DIR]\n"
                         "       pelmo-fit fit WEIGHTS.h IN.txt... [--iterations N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        return Usage();
    }
    if (args[0] == "play") {
        SelfPlayOptions o;
        o.out = args[1];
        for (size_t i = 2; i < args.size(); i += 2) {
            if (i + 1 >= args.size() || !SetPlayOption(args[i], args[i + 1].data(), o)) {
                return Usage();
            }
        }
        return PlayGames(o);
    }
    if (args[0] == "fit" && args.size() >= 3) {
        int iterations = 400;
        std::vector<const char*> inputs;
        for (size_t i = 2; i < args.size(); ++i) {
            if (args[i] == "--iterations" && i + 1 < args.size()) {
                iterations = std::max(0, std::atoi(args[++i].data()));
            } else {
                inputs.push_back(args[i].data());
            }
        }
        return inputs.empty() ? Usage() : Fit(args[1].data(), inputs, iterations);
    }
    return Usage();
}
