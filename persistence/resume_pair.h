#pragma once

// The game in progress kept for "Pokračovať v poslednej hre": its saved game and its record,
// which only mean something together. Both live in one file, written as every save is (whole
// or not at all), so that a kill or a full disk at any moment leaves the previous pair or the
// new one, never a new game beside an old record; a file that is damaged anyway is refused.
//
// The player's folder holds:
//   posledna_hra.dvojica        the game of the window closed last (the one resumed)
//   rozohrate/<time>-<id>.dvojica   each running window's own game, locked by the window
//                                (an advisory lock the kernel lets go of when the process
//                                ends); one nobody holds was left by a window that ended
//                                without its close, and the next start offers it back
//   poskodene/posledna_hra.<time>.dvojica   kept games that did not read, the few newest
// Earlier versions kept one pair for every window and a mark "hra_bezi.<process>" for each
// running one; the first start of this version reads those once into the layout above.

#include "core/game_history.h"
#include "core/options.h"
#include "core/translatable.h"
#include "whole_file.h"

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmo {

// The file in the player's data folder that holds the pair.
inline constexpr const char* ResumePairFileName = "posledna_hra.dvojica";
// Where earlier versions kept the two halves, one file each, written one after the other.
inline constexpr const char* OldResumeGameFileName = "posledna_hra.ksv";
inline constexpr const char* OldResumeRecordFileName = "posledna_hra.pdn";
// The games of the windows, one file each, and where kept games that did not read are put.
inline constexpr const char* WindowGamesFolderName = "rozohrate";
inline constexpr const char* DamagedGamesFolderName = "poskodene";
inline constexpr const char* KeptGameExtension = ".dvojica";
inline constexpr std::size_t KeptDamagedCopies = 5;
// The marks of running games of earlier versions: "hra_bezi.<process id>".
inline constexpr const char* OldRunningMarkPrefix = "hra_bezi.";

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

// The game of one window, in a file of its own that the window holds locked for as long as
// it runs. Written as the pair is (whole or not at all); the lock moves along with every
// write, so the file is never without it while its window lives.
class KeptGame {
  public:
    // A fresh file in the folder's games in progress; nothing is on disk until the first Write.
    explicit KeptGame(std::filesystem::path folder);
    // An interrupted game taken over (see ExamineKeptGames): its file becomes this one's.
    KeptGame(std::filesystem::path folder, std::filesystem::path file, FileLock lock);

    const std::filesystem::path& Folder() const { return folder_; }
    const std::filesystem::path& File() const { return file_; }

    // As WriteResumePair, into this window's own file.
    std::optional<std::string> Write(std::string_view savedGame, std::string_view record);
    // The normal close: the game written becomes the folder's last game, the one
    // "Pokračovať v poslednej hre" takes. Nothing when nothing was written, or when it went;
    // else the message for the player, and the game stays where it is, to be offered back.
    std::optional<std::string> Close();

  private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
    FileLock lock_;
    bool written_ = false;
};

// A kept game whose window ended without closing it, held locked by this process (so that a
// second window starting meanwhile does not offer it too) until taken over or let go.
struct InterruptedGame {
    std::filesystem::path File;
    std::timespec Written{}; // its last write
    ResumedGame Game;
    std::size_t Turns = 0;
    std::string White; // the players as the record names them
    std::string Black;
    FileLock Lock;
};

// A kept game that did not read, moved out of the way.
struct SetAsideGame {
    std::string File;   // where it was
    std::string Reason; // what its reader said
    std::string Copy;   // where it is now; empty when it could not be moved
};

struct KeptGamesAtStart {
    std::vector<InterruptedGame> Interrupted; // newest first
    std::vector<SetAsideGame> Damaged;
};

// What a start finds in the player's folder: every game whose window ended without its close
// (the lock on its file is free), read whole and checked; every kept game that does not read
// (an interrupted one, the last closed one), set aside. The files of earlier versions are
// read into the layout first: their pair, when a mark says a window did not close, becomes
// an interrupted game, and the marks go. `now` dates the copies set aside.
KeptGamesAtStart ExamineKeptGames(const std::filesystem::path& folder, const PlayOptions& rules,
                                  std::time_t now);

// Interrupted games not taken over: each becomes the folder's last game when it is newer than
// the one there, else it goes (the player chose not to continue it).
void LetGoOfInterruptedGames(const std::filesystem::path& folder,
                             std::vector<InterruptedGame> games);

// Sets the folder's last game aside when it does not read; nothing when it reads or is missing.
std::optional<SetAsideGame> SetAsideDamagedResumePair(const std::filesystem::path& folder,
                                                      const std::string& reason, std::time_t now);

// The pair as one text, and back (throws TextFileError). For the tests and the fuzzer.
std::string FormatResumePair(const ResumePair& pair);
ResumePair ParseResumePair(std::string_view text);

} // namespace pelmo
