#pragma once

// The game in progress kept for "Pokračovať v poslednej hre": its saved game and its record,
// which only mean something together. Both live in one file, written as every save is (whole
// or not at all), so that a kill or a full disk at any moment leaves the previous pair or the
// new one, never a new game beside an old record; a file that is damaged anyway is refused.

#include "core/game_history.h"
#include "core/options.h"
#include "core/translatable.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelmo {

// The file in the player's data folder that holds the pair.
inline constexpr const char* ResumePairFileName = "posledna_hra.dvojica";
// Where earlier versions kept the two halves, one file each, written one after the other.
inline constexpr const char* OldResumeGameFileName = "posledna_hra.ksv";
inline constexpr const char* OldResumeRecordFileName = "posledna_hra.pdn";

// What the player is told when the game could not be kept.
inline constexpr const char* ResumeNotKeptMessage = PELMO_TRANSLATE_NOOP(
    "Messages", "Rozohratú hru sa nepodarilo uložiť, Pokračovať v poslednej hre ju neponúkne.");

struct ResumePair {
    std::string SavedGame; // the 71 lines of a .ksv
    std::string Record;    // a .pdn
};

// Writes the pair into the folder (made when missing). Returns nothing when it was kept,
// otherwise the message for the player (the reason goes to standard error); the pair kept
// before is then still there, whole.
std::optional<std::string> WriteResumePair(const std::filesystem::path& folder,
                                           std::string_view savedGame, std::string_view record);

// Whether the folder holds a pair to offer.
bool ResumePairExists(const std::filesystem::path& folder);

// The pair kept in the folder, or nothing when there is none. Throws TextFileError when the
// file is damaged or is not one this program wrote. A pair of an earlier version (two files)
// is read as it is; whether its record belongs to its game is then the caller's to check.
std::optional<ResumePair> ReadResumePair(const std::filesystem::path& folder);

// The kept game ready to take the board's place.
struct ResumedGame {
    GameSnapshot State;
    GameRecord Record;
    // The players had ended it with the draw button, which no saved game holds (the other
    // ends follow from the position itself).
    bool EndedByDraw = false;
};

// Reads the kept pair whole and checks its saved game as an open does; its record comes along
// when replaying it leads to exactly that game (a piece selected for the next turn aside, which
// no record holds), else the game comes with a record that starts where it stands. Nothing
// when no game is kept; throws TextFileError when the file or its saved game cannot be read.
std::optional<ResumedGame> ReadResumedGame(const std::filesystem::path& folder,
                                           const PlayOptions& rules);

// The pair as one text, and back (throws TextFileError). For the tests and the fuzzer.
std::string FormatResumePair(const ResumePair& pair);
ResumePair ParseResumePair(std::string_view text);

} // namespace pelmo
