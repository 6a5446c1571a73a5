#pragma once

// The library of games played: every game that ends is kept in one PDN file in the player's
// folder, the games one after another as an export writes them, with tags of their own for
// who played, the computer's level, the clock and how the game ended. The list for the
// library's window reads the games' tags and turns without replaying them, so that a game the
// rules of today's settings would refuse still shows; opening one replays it.
//
// Adding a game writes the whole new library as every save is written (a temporary file
// renamed over the old one), so a kill or a full disk at any moment leaves the old library or
// the new one, never half a game. A library that is damaged anyway (cut by hand, or written by
// something else) is set aside under a name with its date, and the games that read are kept.

#include "core/game_clock.h"
#include "core/game_history.h"
#include "core/translatable.h"
#include "pdn.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmo {

inline constexpr const char* GameLibraryFileName = "moje_hry.pdn";
// The most a library may hold before it is closed as a volume of its own beside the new one
// (some ten thousand games).
inline constexpr std::size_t MaxGameLibrarySize = std::size_t{16} * 1024 * 1024;

inline constexpr const char* LibraryNotKeptMessage =
    PELMO_TRANSLATE_NOOP("Messages", "Hru sa nepodarilo uložiť medzi Moje hry.");
inline constexpr const char* LibrarySetAsideMessage =
    PELMO_TRANSLATE_NOOP("Messages", "Súbor s Mojimi hrami bol poškodený a je odložený ako "
                                     "%1. Hry, ktoré sa dali prečítať, zostali.");

// How a game ended; whether the player won, lost or drew is the result's.
enum class GameEnding {
    OnTheBoard, // by the rules, or drawn with the draw button
    Resigned,   // the side that lost resigned
    DrawAgreed, // a draw offered and accepted
    OnTime,     // the side that lost ran out of time
};

// A game that has just ended, as the window hands it over.
struct FinishedGame {
    GameRecord Record;
    std::string Result = "1-1"; // "2-0" White won, "0-2" Black won, "1-1" a draw
    GameEnding Ending = GameEnding::OnTheBoard;
    std::string Date = "????.??.??"; // YYYY.MM.DD
    std::string White = "Biely";
    std::string Black = "Čierny";
    int ComputerSide = 0;  // the computer's colour, 0 when two people played
    int ComputerLevel = 0; // 1..5 when the computer played
    TimeControl Clock;
    // For each turn, the clock of the side that made it once it had (none without a clock).
    std::vector<ClockMs> Clocks;
    bool NoMoveIsDraw = false; // the rule the game was played under
};

// One game of the library for its window.
struct LibraryEntry {
    std::string Date;
    std::string White;
    std::string Black;
    std::string Result;
    GameEnding Ending = GameEnding::OnTheBoard;
    int ComputerSide = 0;
    int ComputerLevel = 0;
    TimeControl Clock;
    bool NoMoveIsDraw = false;
    int Turns = 0;    // each side's move counts as a turn
    std::string Text; // the game's PDN: what opening, exporting and deleting it take
};

struct GameLibrary {
    std::vector<LibraryEntry> Games; // oldest first, as they were played
    // Where a damaged library was set aside while it was read, when it was.
    std::optional<std::filesystem::path> SetAside;
};

// The PDN of one game as the library keeps it.
std::string FormatLibraryGame(const FinishedGame& game);

// Adds the game at the end of the folder's library (the folder made when missing). Nothing
// when it was kept, otherwise the message for the player (the reason goes to standard error);
// the library is then as it was.
std::optional<std::string> AddToGameLibrary(const std::filesystem::path& folder,
                                            const FinishedGame& game);

// The folder's library (empty when there is none). A damaged one is set aside first and the
// games that read are written back as the library (when the folder lets it: else they are
// listed all the same, and SetAside stays empty). Throws TextFileError only when the file
// cannot be read at all.
GameLibrary ReadGameLibrary(const std::filesystem::path& folder);

// Removes the game whose text is `text` (the first such, when the same game was kept twice).
// False when there was none; throws TextFileError when the library could not be written.
bool DeleteFromGameLibrary(const std::filesystem::path& folder, std::string_view text);

// The game replayed, to open it in the move list, play on from it or review it, under the
// rules it was played with; a game resigned, agreed drawn or lost on time ends so
// (PdnEnd::ByPlayers). Throws PdnError as an import does.
ImportedGame OpenLibraryGame(const LibraryEntry& entry);

// The player's record against one opponent: a level of the computer, or people (level 0).
enum class GameOutcome { Win, Draw, Loss };
struct OpponentRecord {
    int Level = 0; // 1..5, 0 for games between people
    int Wins = 0;
    int Draws = 0;
    int Losses = 0;
    GameOutcome Streak = GameOutcome::Win; // the outcome of the last games, Streak times
    int StreakLength = 0;
    friend bool operator==(const OpponentRecord&, const OpponentRecord&) = default;
};

// The player's side of a game: the computer's opponent, or White in a game between people
// (the side at the bottom of the board). Games without a result are not counted.
std::optional<GameOutcome> PlayerOutcome(const LibraryEntry& game);
// One row for each opponent met, the levels first, weakest first, then people.
std::vector<OpponentRecord> PlayerRecord(const std::vector<LibraryEntry>& games);

// The strongest level beaten three times in a row, and the level to try next (0 when it is the
// strongest). %1 in the text stands for the level beaten, %2 for the next.
struct LevelAdvice {
    int Beaten = 0;
    int Next = 0;
    std::string_view Text;
    friend bool operator==(const LevelAdvice&, const LevelAdvice&) = default;
};
inline constexpr int kWinsInARowForAdvice = 3;
inline constexpr const char* kNextLevelAdvice = PELMO_TRANSLATE_NOOP(
    "Messages", "Úroveň %1 ste porazili trikrát za sebou. Skúste silnejšiu: %2.");
inline constexpr const char* kStrongestLevelAdvice = PELMO_TRANSLATE_NOOP(
    "Messages", "Úroveň %1 ste porazili trikrát za sebou. Silnejšiu úroveň počítač nemá.");
std::optional<LevelAdvice> AdviceOf(const std::vector<OpponentRecord>& record, int levels = 5);

namespace internal {
struct WriteFaults;
// AddToGameLibrary meeting the faults of write_faults.h.
std::optional<std::string> AddToGameLibraryWithFaults(const std::filesystem::path& folder,
                                                      const FinishedGame& game,
                                                      const WriteFaults& faults);
} // namespace internal

} // namespace pelmo
