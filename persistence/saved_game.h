#pragma once

// New, saved and opened games, with the backup that guards an open.

#include "core/game.h"
#include "core/game_snapshot.h"
#include "text_file.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace pelmo {

inline constexpr const char* BackupFileName = "zaloha_save.zal";

// What a saved-game file holds: the state the undo history keeps too (without a glide, and
// without GameOver, which an opened game never has).
using SavedGame = GameSnapshot;

// How an open ended, for the window to know whether the piece set was replaced.
enum class OpenResult {
    Cancelled,      // the dialog was cancelled: nothing was read or written
    Opened,         // the chosen file is the game now
    BackupRestored, // the chosen file failed; the backup brought back the game as it was
    GameKept,       // the chosen file failed and there was no sound backup: nothing replaced
    NewGameStarted, // the chosen file and the backup both failed
};

// The 71 lines of a saved game, every line ended by CR LF.
std::string FormatSavedGame(const TFigurky& Pieces, const TRozhodca& Referee,
                            bool HuffButtonEnabled);
std::string FormatSavedGame(const SavedGame& Game);
std::string FormatSavedGame(const TGame& Game);
// Reads the 71 lines into fresh objects. Throws TextFileError when a value breaks the
// reading rules or lies outside what a game can hold, and when the game is one that play
// cannot reach (see saved_game.cpp).
SavedGame ParseSavedGame(std::string_view Text);
// Puts a read game in place of the one on the board: the piece set, a new referee (which
// disables the draw and huff buttons) with the stored fields, and the huff button.
void ApplySavedGame(TGame& Game, const SavedGame& Loaded);

void NewGame(TGame& Game);
// Throws on any failure; the game is replaced only when the whole file was read and found sound.
void LoadGame(TGame& Game, const std::filesystem::path& FileName);
// Throws on any failure; see WriteWholeFile for what a failed save leaves behind.
void SaveGame(const TGame& Game, const std::filesystem::path& FileName);
void EraseBackup(Toolkit& Ui, const std::filesystem::path& FileName);
OpenResult OpenGame(TGame& Game);
void SaveGameAs(TGame& Game);

} // namespace pelmo
