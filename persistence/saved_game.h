#pragma once

// New, saved and opened games, with the backup that guards an open.

#include <filesystem>
#include <string>

#include "core/game.h"

namespace pelmo {

inline constexpr const char* BackupFileName = "zaloha_save.zal";

void NewGame(TGame& Game);
// Throws on any failure; the game is replaced only when the whole file was read and found sound.
void LoadGame(TGame& Game, const std::filesystem::path& FileName);
// Throws on any failure; writes atomically, so a failed save leaves the target as it was.
void SaveGame(const TGame& Game, const std::filesystem::path& FileName);
void EraseBackup(Toolkit& Ui, const std::filesystem::path& FileName);
void OpenGame(TGame& Game);
void SaveGameAs(TGame& Game);

}  // namespace pelmo
