#pragma once

// The endgame database's bytes, shared by the reading and the builder, which writes each
// material as it is solved and goes on from the materials an earlier build wrote.

#include "endgame.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace pelmo::engine {

class EndgameFormat {
  public:
    using Material = EndgameDatabase::Material;
    // The magic, the version, the pieces, the rule, the number of materials, the check sum.
    static constexpr std::size_t kFrontBytes = 8 + 4 + 8;

    // The front of a database of `materials` materials.
    static std::vector<std::uint8_t> Front(int maxPieces, const Rules& rules,
                                           std::size_t materials);
    // A material's block: its header, then its packed `values`, which `m` reads from there.
    static std::shared_ptr<const std::vector<std::uint8_t>> Block(Material& m,
                                                                  std::vector<std::uint8_t> values);

    // One material's header, read from `at` on.
    enum class HeadState : std::uint8_t { Sound, Truncated, Damaged };
    struct Head {
        HeadState State = HeadState::Sound;
        Material Of;
        std::size_t Values = 0; // where its values start
        std::size_t End = 0;    // and end
        const std::uint8_t* Sums = nullptr;
    };
    static Head ReadHead(std::span<const std::uint8_t> bytes, std::size_t at);
    // How many of a material's blocks of values fail their check sums; the first in `first`.
    static std::size_t FailedBlocks(std::span<const std::uint8_t> bytes, const Head& head,
                                    std::size_t& first);
    // A material's entry in a database's list, found by its counts.
    static void Add(EndgameDatabase& db, Material m);
    static void Forget(EndgameDatabase& db, const int counts[4]);

    // For `rules`, or for either rule when it is null; the database reads its values where
    // `bytes` are, which `keep` keeps.
    static EndgameLoad Read(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> keep,
                            const Rules* rules);
    static EndgameLoad Read(std::vector<std::uint8_t> bytes, const Rules* rules);

  private:
    static EndgameLoad ReadHeads(std::span<const std::uint8_t> all, std::vector<Head>& heads);
    static EndgameLoad CheckValues(std::span<const std::uint8_t> all,
                                   const std::vector<Head>& heads);
};

} // namespace pelmo::engine
