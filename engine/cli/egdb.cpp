#include "egdb.h"

#include "number.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace pelmo::engine::cli {

namespace {

constexpr int kUsageError = 1;
constexpr int kFileError = 2;
constexpr int kMismatch = 4;

int Usage() {
    std::cerr << "usage: pelmo-engine egdb build DIR [--pieces N] [--threads T]\n"
                 "       pelmo-engine egdb verify DIR [--positions N] [--depth D] [--seed S] "
                 "[--pieces N]\n";
    return kUsageError;
}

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
    bool piecesGiven = false; // verify: only positions of that many pieces
};

// Sets one option from its value; false for an unknown option or a value out of range.
bool SetOption(std::string_view name, std::string_view text, Options& o) {
    const std::optional<std::uint64_t> number = Number<std::uint64_t>(text);
    if (!number || *number > 100'000'000) {
        return false;
    }
    const std::uint64_t value = *number;
    if (name == "--pieces" && value >= 2 && value <= kEndgameLargestPieces) {
        o.pieces = static_cast<int>(value);
        o.piecesGiven = true;
    } else if (name == "--positions" && value > 0) {
        o.positions = static_cast<int>(value);
    } else if (name == "--depth" && value > 0 && value <= 12) {
        o.depth = static_cast<int>(value);
    } else if (name == "--threads" && value >= 1 && value <= 256) {
        o.threads = static_cast<int>(value);
    } else if (name == "--seed") {
        o.seed = value;
    } else {
        return false;
    }
    return true;
}

std::optional<Options> ReadOptions(const std::vector<std::string_view>& args) {
    // The folder, then options with their values.
    if (args.empty() || args[0].starts_with("--") || args.size() % 2 == 0) {
        return std::nullopt;
    }
    Options o;
    o.folder = std::filesystem::path(std::string(args[0]));
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        if (!SetOption(args[i], args[i + 1], o)) {
            return std::nullopt;
        }
    }
    return o;
}

int Build(const Options& o) {
    std::error_code error;
    std::filesystem::create_directories(o.folder, error);
    for (bool draw : {true, false}) {
        const Rules rules{.NoMoveIsDraw = draw};
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        EndgameBuildReport report;
        const auto bytes = BuildEndgameDatabase(o.pieces, rules, {}, nullptr, &report, o.threads);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const std::filesystem::path file = FileOf(o.folder, rules);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()),
                  static_cast<std::streamsize>(bytes->size()));
        if (!out) {
            std::cerr << "pelmo-engine: cannot write " << file << "\n";
            return kFileError;
        }
        std::printf("%s: %zu bytes, %.1f s (%.1f s of CPU)\n", file.string().c_str(), bytes->size(),
                    seconds, cpu);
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
            VerifyEndgameDatabase(*db, o.positions, o.depth, o.seed, o.piecesGiven ? o.pieces : 0);
        std::printf("%s: %llu positions, %llu decided within %d turns, %llu mismatches\n",
                    FileOf(o.folder, rules).string().c_str(),
                    static_cast<unsigned long long>(check.Checked),
                    static_cast<unsigned long long>(check.Decided), o.depth,
                    static_cast<unsigned long long>(check.Mismatches));
        if (check.Mismatches != 0) {
            std::printf("  first: %s\n", check.FirstMismatch.c_str());
            status = kMismatch;
        }
    }
    return status;
}

} // namespace

std::optional<EndgameDatabase> LoadEndgame(const std::filesystem::path& folder,
                                           const Rules& rules) {
    // What mends every file refused.
    constexpr const char* kRebuild = "; build it anew with pelmo-engine egdb build\n";
    const std::filesystem::path file = FileOf(folder, rules);
    std::error_code error;
    std::ifstream in(file, std::ios::binary);
    if (!std::filesystem::is_regular_file(file, error) || !in) {
        std::cerr << "pelmo-engine: " << file.string() << " cannot be read" << kRebuild;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    EndgameLoad load = EndgameDatabase::Load(std::move(bytes), rules);
    if (!load.Database) {
        std::cerr << "pelmo-engine: " << file.string() << " " << load.Reason << kRebuild;
    }
    return std::move(load.Database);
}

int Egdb(const std::vector<std::string_view>& args) {
    if (args.empty()) {
        return Usage();
    }
    const std::optional<Options> o =
        ReadOptions(std::vector<std::string_view>(args.begin() + 1, args.end()));
    if (!o) {
        return Usage();
    }
    if (args[0] == "build") {
        return Build(*o);
    }
    if (args[0] == "verify") {
        return Verify(*o);
    }
    return Usage();
}

} // namespace pelmo::engine::cli
