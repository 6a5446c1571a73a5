#pragma once

// The endgame database: every position with few pieces (men and kings of both colours, the
// side to move, the huff on offer) solved by retrograde analysis as a win, a loss or a draw
// for the side to move, with the number of turns to the game's end under perfect play (the
// winner ends the game as soon as it can, the loser as late as it can). One database holds
// one end-of-game rule.
//
// The database is bytes: built here, read back here, written to and read from files by the
// program that holds it (no file I/O in the engine). Only the positions without a huff on
// offer are stored; a huff on offer is worked out at lookup from the positions with a piece
// fewer, which are stored. The bytes carry the format's version, the rule and a check sum for
// the header and for each block of values: a damaged file, one of an older format or the
// other rule's is refused at load with the reason, and the holder builds it anew.
//
// Its parts: endgame_index.h numbers a material's positions and codes their values (shared by
// the others), endgame_build.cpp solves the materials, endgame_format.cpp writes and reads the
// bytes, endgame_read.cpp looks positions up, and endgame_check.cpp checks the values against
// a plain search.

#include "position.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pelmo::engine {

struct Turn;

struct EndgameValue {
    enum class Result : std::uint8_t { Draw, Win, Loss };
    Result Outcome = Result::Draw;
    int Turns = 0; // turns of both sides until the game ends (0 for a draw)
    friend bool operator==(const EndgameValue&, const EndgameValue&) = default;
};

// The most pieces of the complete database, the one built by default: every material of up
// to four pieces, 41 materials of 12.8 million positions, 9.2 MB a rule.
inline constexpr int kEndgameMaxPieces = 4;
// Five pieces are 44 materials more, 278 million positions (360 million places).
inline constexpr int kEndgameLargestPieces = 5;
// Which materials of five pieces a build holds: those EndgameFivePieceMaterial names (four
// kings against a king or a man, 7.5 million positions), or every one, the database the
// window uses (260 MB a rule, some 4 minutes and 161 MB on two threads).
enum class EndgameFivePieces : std::uint8_t { Named, Every };
// Whether a build of the named materials of five pieces holds this one (black men, black
// kings, white men, white kings).
bool EndgameFivePieceMaterial(const int counts[4]);

// Counts of one material: e.g. "1m1k-2k" (Black's men and kings - White's).
struct EndgameMaterialStats {
    std::string Name;
    std::uint64_t Positions = 0; // legal positions between turns, either side to move
    std::uint64_t Won = 0;       // for the side to move
    std::uint64_t Lost = 0;
    std::uint64_t Drawn = 0;
    int LongestWin = 0;      // in turns
    std::uint64_t Bytes = 0; // packed
    double Seconds = 0;      // to solve and pack it
};

struct EndgameBuildReport {
    std::vector<EndgameMaterialStats> Materials;
};

// (done, total) in positions over every material to be built: called as it goes, with
// `done` growing, the last time with done == total.
using EndgameProgress = std::function<void(std::size_t, std::size_t)>;

// Every position with 2..maxPieces pieces (clamped to kEndgameLargestPieces; of five pieces
// only some materials) under `rules`, each material's positions looked at by `threads`
// threads at once.
// Nothing when `cancel` was set before it finished; the flag is looked at every few thousand
// positions, so a build stops within milliseconds of it.
std::optional<std::vector<std::uint8_t>>
BuildEndgameDatabase(int maxPieces, const Rules& rules, const EndgameProgress& progress = {},
                     const std::atomic<bool>* cancel = nullptr,
                     EndgameBuildReport* report = nullptr, int threads = 1);

// What a build is of: the pieces, the materials of five and the rule. The bytes of one build
// are those of every other build of the same plan.
struct EndgamePlan {
    int MaxPieces = kEndgameMaxPieces;
    EndgameFivePieces Five = EndgameFivePieces::Named;
    Rules GameRules;
};

// Takes the bytes of a database as they are made, to be appended to what it was given before.
using EndgameWrite = std::function<void(std::span<const std::uint8_t>)>;

// How many of `bytes` (what an earlier build of `plan` wrote before it was stopped or the
// program closed) a build can go on from: the file's front and every whole material after
// it whose check sums hold, in the plan's order; 0 when not even the front is of this plan.
std::size_t EndgameResumeLength(std::span<const std::uint8_t> bytes, const EndgamePlan& plan);

// The database of `plan` built material by material, each handed to `write` as soon as it
// is solved, so that the caller keeps it (in a file) and the build holds in memory only the
// materials of fewer pieces and those the materials still to come lead to (by a crowning,
// or as their colours' mirror). `done`: the first EndgameResumeLength bytes of an earlier
// build, not written again: the build goes on after them, and what it writes follows them.
// False when cancelled (what was written until then stays good to go on from).
bool BuildEndgameDatabaseInto(const EndgamePlan& plan, std::span<const std::uint8_t> done,
                              const EndgameWrite& write, const EndgameProgress& progress = {},
                              const std::atomic<bool>* cancel = nullptr,
                              EndgameBuildReport* report = nullptr, int threads = 1);

// The name of the database file for a rule, the same for every program that writes or reads
// one (the window's cache folder, pelmo-engine egdb, the match and fitting tools).
inline const char* EndgameFileName(const Rules& rules) {
    return rules.NoMoveIsDraw ? "endgame-draw.bin" : "endgame-loss.bin";
}

// What is wrong with bytes refused as an endgame database.
enum class EndgameDamage : std::uint8_t {
    None,         // sound
    Empty,        // no bytes at all
    NotADatabase, // something else
    OlderFormat,  // a database of an earlier version of the format: to be built anew
    NewerFormat,  // of a later version than this program reads
    Truncated,    // cut short
    TooLong,      // more bytes than its header describes
    Header,       // the header fails its check sum
    OtherRule,    // sound, but the database of the other end-of-game rule
    Block,        // a block of the values fails its check sum
};

// A material's values are checked in blocks of this many bytes, each with a check sum of its
// own in the material's header, so that damage is told by where it is.
inline constexpr std::size_t kEndgameBlockBytes = std::size_t{64} * 1024;

struct EndgameLoad;

class EndgameDatabase {
  public:
    // Reads what BuildEndgameDatabase made for `rules`, after checking every check sum of it:
    // the whole file at once, as it is loaded (half a millisecond for the 9 MB of four
    // pieces, which take some 16 ms to read from a file), so that a lookup never meets a
    // damaged block. A file that fails is not read from: the result names the damage.
    static EndgameLoad Load(std::vector<std::uint8_t> bytes, const Rules& rules);
    // The same for bytes the caller holds, such as a file mapped into memory, read where they
    // are: `keep` is kept by the database and its copies for as long as they read them.
    static EndgameLoad Load(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> keep,
                            const Rules& rules);
    // The same for a database of either rule; nothing when the bytes are refused.
    static std::optional<EndgameDatabase> FromBytes(std::vector<std::uint8_t> bytes);

    int MaxPieces() const { return maxPieces_; }
    // Whether it holds every material a build of `plan` makes (its rule aside): one of the
    // named materials of five pieces does not hold those of every one.
    bool Holds(const EndgamePlan& plan) const;
    const Rules& GameRules() const { return rules_; }
    // Whether the database holds positions with this many pieces, under these rules.
    bool Covers(const Position& position, const Rules& rules) const;
    // The value for the side to move of a position between turns; nothing when the
    // position is not covered. A position whose side to move has no move is not one.
    std::optional<EndgameValue> Probe(const Position& position) const;

  private:
    friend class EndgameBuilder;
    friend class EndgameFormat;
    struct Material {
        int Counts[4] = {}; // black men, black kings, white men, white kings
        std::uint64_t Size = 0;
        int Bits = 0;
        std::vector<std::uint8_t> Dictionary; // code -> value byte
        const std::uint8_t* Values = nullptr; // the packed codes, in what `Keep` holds
        std::shared_ptr<const void> Keep;
    };
    // The value byte of a position without a huff on offer: 0 draw, 2d - 1 win in d turns,
    // 2d loss in d turns.
    std::uint8_t Stored(const Position& position) const;
    // The scratch of huffs worked out: the turn lists by the number of pieces (each huff leads
    // to fewer, so one list a number serves the whole recursion without allocating), and for a
    // build, which works out the same huff from many positions (every step of a piece that
    // could capture offers it), the values of the last positions after a huff, by a hash of
    // the position.
    struct TurnLists {
        std::array<std::vector<Turn>, kEndgameLargestPieces + 1> ByPieces;
        struct Played {
            Position After;
            std::int16_t Value = 0;
            bool Set = false;
        };
        std::vector<Played> Known; // empty: none kept; else a power of two of them
    };
    std::int16_t Score(const Position& position) const;
    std::int16_t Score(const Position& position, TurnLists& lists) const;
    std::int16_t HuffScore(const Position& position, TurnLists& lists) const;
    // The value of the position after a huff took a piece, its bookkeeping that of before.
    std::int16_t TakenScore(const Position& after, TurnLists& lists) const;
    // The same, remembered in `lists` when it keeps values.
    std::int16_t KnownTakenScore(const Position& after, TurnLists& lists) const;
    const Material* MaterialOf(const Position& position) const;
    std::vector<Material> materials_;
    std::vector<std::int16_t> byCounts_ = std::vector<std::int16_t>(625, -1); // 5^4 -> material
    int maxPieces_ = 0;
    Rules rules_;
};

struct EndgameLoad {
    std::optional<EndgameDatabase> Database; // only when nothing is wrong
    EndgameDamage Damage = EndgameDamage::None;
    int Block = -1; // the first block of the values that failed its check sum, from 0
    // What is wrong, in words that follow the file's name: "is cut short: ...".
    std::string Reason;
};

// The database compared with a plain search that asks only "can the side to move force a
// win (or is it forced to lose) within n turns?", on random positions it covers, some with
// a huff on offer. A win or loss within `depth` turns must be found at exactly its distance;
// anything else must stay undecided within `depth`. With `pieces` only positions of that many
// pieces are drawn (0: any number the database holds).
// The same positions are also played by the search with the database, from which it must take
// a turn that keeps the value: the fastest win, the longest loss, a draw kept.
struct EndgameCheck {
    std::uint64_t Checked = 0;
    std::uint64_t Decided = 0; // of them, won or lost within `depth`
    std::uint64_t Mismatches = 0;
    std::string FirstMismatch;   // the first position that disagreed, described
    std::uint64_t Misplayed = 0; // where the search's turn gave some of the value away
    std::string FirstMisplayed;
};
EndgameCheck VerifyEndgameDatabase(const EndgameDatabase& db, int positions, int depth,
                                   std::uint64_t seed, int pieces = 0);

} // namespace pelmo::engine
