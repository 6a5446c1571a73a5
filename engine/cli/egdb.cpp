#include "egdb.h"

#include "commands.h"
#include "game_file.h"
#include "options.h"
#include "persistence/mapped_file.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>

namespace pelmo::engine::cli {

namespace {

std::filesystem::path FileOf(const std::filesystem::path& folder, const Rules& rules) {
    return folder / EndgameFileName(rules);
}

struct Options {
    std::filesystem::path folder;
    int pieces = kEndgameMaxPieces;
    int positions = 10'000;
    int depth = 7;
    std::uint64_t seed = 1;
    int threads = 1;
    bool every = false;            // build: every material of five pieces
    bool resume = false;           // build: go on from what a stopped build left
    std::optional<int> onlyPieces; // verify: only positions of that many pieces
};

constexpr std::string_view kBuildSummary =
    "  Builds the endgame databases of both end-of-game rules into DIR (made when\n"
    "  missing) and prints each material's counts, packed size and time.\n";
constexpr std::string_view kVerifySummary =
    "  Checks both databases in DIR against a plain search on random positions,\n"
    "  and the engine's turns from them against the databases, and prints the\n"
    "  mismatches (exit status 4 when there are any).\n";

template <typename Target> Option PiecesOption(std::string_view help, Target& target) {
    return Number("--pieces", "N", "a number of pieces", 2, kEndgameLargestPieces, help, target);
}

// Both commands take the folder, then their options.
std::optional<int> ReadEgdbArguments(const Arguments& args, Options& o, std::string_view command,
                                     std::string_view summary, std::vector<Option> options) {
    const Syntax syntax{
        .Command = command,
        .Summary = summary,
        .Arguments = {Path("DIR", "DIR", "the folder of endgame-draw.bin and endgame-loss.bin",
                           o.folder)},
        .Options = std::move(options),
    };
    return ReadArguments(syntax, args, std::cout, std::cerr);
}

// Why the databases cannot be written into the folder (made when missing), found before
// minutes of building are spent; nothing when they can.
std::optional<std::string> WhyNotWritable(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error)) {
        return "it is not a folder";
    }
    std::filesystem::create_directories(folder, error);
    if (error) {
        return "cannot make the folder: " + error.message();
    }
    for (bool draw : {true, false}) {
        const std::filesystem::path file = FileOf(folder, Rules{.NoMoveIsDraw = draw});
        if (std::filesystem::exists(file, error) &&
            !std::filesystem::is_regular_file(file, error)) {
            return file.string() + " is there and is not a file";
        }
    }
    // A file that opens for appending can be written without touching what it holds now.
    const std::filesystem::path probe = FileOf(folder, Rules{});
    const bool existed = std::filesystem::exists(probe, error);
    if (!std::ofstream(probe, std::ios::binary | std::ios::app)) {
        return "cannot write " + probe.string();
    }
    if (!existed) {
        std::filesystem::remove(probe, error);
    }
    return std::nullopt;
}

// The file a build writes as it goes, renamed to the database's once it is whole: a stopped
// build never leaves a database cut short in the place of one, and --resume goes on from it.
std::filesystem::path PartOf(const std::filesystem::path& file) {
    return file.string() + ".part";
}

// What a stopped build left of `plan` in `part`, mapped rather than read (the whole five-piece
// part is some 250 MB) and cut back to the materials the build can go on from: the build
// appends after them.
std::span<const std::uint8_t> Resumable(MappedFile& part, const EndgamePlan& plan) {
    if (!part.CutTo(EndgameResumeLength(part.Bytes(), plan))) {
        return {};
    }
    return part.Bytes();
}

int Build(const Options& o) {
    for (bool draw : {true, false}) {
        const Rules rules{.NoMoveIsDraw = draw};
        const EndgamePlan plan{.MaxPieces = o.pieces,
                               .Five =
                                   o.every ? EndgameFivePieces::Every : EndgameFivePieces::Named,
                               .GameRules = rules};
        const std::filesystem::path file = FileOf(o.folder, rules);
        const std::filesystem::path part = PartOf(file);
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        std::optional<MappedFile> resumed;
        if (o.resume) {
            resumed.emplace(part, MappedFile::Access::ReadWrite);
        }
        const std::span<const std::uint8_t> done =
            resumed ? Resumable(*resumed, plan) : std::span<const std::uint8_t>{};
        // After what is kept of a stopped build, or from nothing.
        std::ofstream out(part,
                          std::ios::binary | (done.empty() ? std::ios::trunc : std::ios::app));
        std::uint64_t size = done.size();
        const auto write = [&](std::span<const std::uint8_t> more) {
            out.write(reinterpret_cast<const char*>(more.data()),
                      static_cast<std::streamsize>(more.size()));
            out.flush();
            size += more.size();
        };
        EndgameBuildReport report;
        BuildEndgameDatabaseInto(plan, done, write, {}, nullptr, &report, o.threads);
        resumed.reset();
        out.close();
        std::error_code error;
        if (!out || (std::filesystem::rename(part, file, error), error)) {
            std::cerr << "pelmo-engine: cannot write " << file << "\n";
            return kFileError;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        std::printf("%s: %llu bytes, %.1f s (%.1f s of CPU)\n", file.string().c_str(),
                    static_cast<unsigned long long>(size), seconds, cpu);
        std::printf("%-10s %10s %10s %10s %10s %8s %10s %8s\n", "material", "positions", "won",
                    "lost", "drawn", "longest", "bytes", "seconds");
        for (const EndgameMaterialStats& m : report.Materials) {
            std::printf("%-10s %10llu %10llu %10llu %10llu %8d %10llu %8.2f\n", m.Name.c_str(),
                        static_cast<unsigned long long>(m.Positions),
                        static_cast<unsigned long long>(m.Won),
                        static_cast<unsigned long long>(m.Lost),
                        static_cast<unsigned long long>(m.Drawn), m.LongestWin,
                        static_cast<unsigned long long>(m.Bytes), m.Seconds);
        }
        std::fflush(stdout);
    }
    return 0;
}

int Verify(const Options& o) {
    int status = 0;
    for (bool draw : {true, false}) {
        const Rules rules{.NoMoveIsDraw = draw};
        const std::optional<EndgameDatabase> db = LoadEndgame(o.folder, rules);
        if (!db) {
            return kFileError;
        }
        const EndgameCheck check =
            VerifyEndgameDatabase(*db, o.positions, o.depth, o.seed, o.onlyPieces.value_or(0));
        std::printf("%s: %llu positions, %llu decided within %d turns, %llu mismatches, "
                    "%llu turns of the search short of perfect\n",
                    FileOf(o.folder, rules).string().c_str(),
                    static_cast<unsigned long long>(check.Checked),
                    static_cast<unsigned long long>(check.Decided), o.depth,
                    static_cast<unsigned long long>(check.Mismatches),
                    static_cast<unsigned long long>(check.Misplayed));
        if (check.Mismatches != 0) {
            std::printf("  first: %s\n", check.FirstMismatch.c_str());
            status = kMismatch;
        }
        if (check.Misplayed != 0) {
            std::printf("  first played short: %s\n", check.FirstMisplayed.c_str());
            status = kMismatch;
        }
    }
    return status;
}

} // namespace

std::optional<EndgameDatabase> LoadEndgame(const std::filesystem::path& folder,
                                           const Rules& rules) {
    const std::filesystem::path file = FileOf(folder, rules);
    // Checked first: a FIFO in the file's place would block the read.
    if (const std::optional<std::string> why = WhyUnreadable(file)) {
        std::cerr << "pelmo-engine: cannot read " << file.string() << ": " << *why << "\n";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    EndgameLoad load = EndgameDatabase::Load(std::move(bytes), rules);
    if (!load.Database) {
        // The engine's reason follows the file's name; every damage is mended the same way.
        std::cerr << "pelmo-engine: " << file.string() << " " << load.Reason
                  << "; build it anew with pelmo-engine egdb build\n";
    }
    return std::move(load.Database);
}

int EgdbBuild(const Arguments& args) {
    Options o;
    const std::optional<int> status = ReadEgdbArguments(
        args, o, "egdb build", kBuildSummary,
        {PiecesOption("every position of up to N pieces, default 4; 5 adds four kings against "
                      "a king or a man (under a minute on 4 threads)",
                      o.pieces),
         Flag("--every",
              "with --pieces 5, every material of five pieces, not only four kings against one "
              "piece: the database the window uses (some 4 minutes and 161 MB a rule on "
              "two threads)",
              [&o] { o.every = true; }),
         Flag("--resume", "goes on from what a stopped build left in DIR",
              [&o] { o.resume = true; }),
         Number("--threads", "T", "a number of threads", 1, 256, "builds with T threads, default 1",
                o.threads)});
    if (status) {
        return *status;
    }
    if (const std::optional<std::string> why = WhyNotWritable(o.folder)) {
        std::cerr << "pelmo-engine: cannot build into " << o.folder.string() << ": " << *why
                  << "\n";
        return kFileError;
    }
    return Build(o);
}

int EgdbVerify(const Arguments& args) {
    Options o;
    const std::optional<int> status =
        ReadEgdbArguments(args, o, "egdb verify", kVerifySummary,
                          {Number("--positions", "N", "a number of positions", 1, 100'000'000,
                                  "checks N positions of each rule, default 10000", o.positions),
                           Number("--depth", "D", "a number of turns", 1, 12,
                                  "the plain search looks D turns ahead, default 7", o.depth),
                           Number("--seed", "S", "a seed", 0, kAnyNumber,
                                  "draws the positions from this seed, default 1", o.seed),
                           PiecesOption("only positions of N pieces, default any", o.onlyPieces)});
    return status ? *status : Verify(o);
}

} // namespace pelmo::engine::cli
