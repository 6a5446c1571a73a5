#include "saved_game.h"

#include <unistd.h>

#include <optional>

#include "core/game_history.h"

namespace pelmo {

namespace {

const char* const OpenFailedMessage = "Nepodarilo sa otvorit danú hru";
const char* const BackupFailedMessage =
    "Nepodarilo sa otvorit danú hru ani zalohu, spúšťa sa nová hra...";
const char* const BackupNotWrittenMessage =
    "Vyskytol sa problém, ktorý tento program nedokáže teraz vyriešiť.\r\n"
    "Program nemá oprávnenie vytvoriť/prepísať tento súbor: zaloha_save.zal\r\n"
    "Skúste to znova alebo sa pokúste vymazať vlastnoručne daný súbor.\r\n"
    "Tento súbor slúži len na zálohovanie dát pri načítavaní uloženej hry.";
const char* const EraseFailedMessage = "Nepodarilo sa odstrániť zálohu hry: \r\nSkúste to ručne";
const char* const SaveFailedMessage = "Nepodarilo sa uložiť hru";

// Values the game itself never produces make the file unreadable, so that a damaged or
// hand-edited file falls back to the backup instead of reaching the rules, which index
// arrays and the board by these numbers.
int ReadInRange(TextReader& Reader, int Low, int High, const char* What) {
    const int value = Reader.ReadInteger();
    if (value < Low || value > High) {
        throw TextFileError(std::string(What) + " out of range: " + std::to_string(value));
    }
    return value;
}

void WritePair(TextWriter& Writer, int X, int Y) {
    Writer.WriteInteger(X);
    Writer.WriteChar(' ');
    Writer.WriteInteger(Y);
    Writer.WriteLineEnd();
}

void WriteBooleanLine(TextWriter& Writer, bool Value) {
    Writer.WriteBoolean(Value);
    Writer.WriteLineEnd();
}

void WriteIntegerLine(TextWriter& Writer, int Value) {
    Writer.WriteInteger(Value);
    Writer.WriteLineEnd();
}

}  // namespace

std::string FormatSavedGame(const TFigurky& Pieces, const TRozhodca& Referee,
                            bool HuffButtonEnabled) {
    TextWriter writer;
    for (int c = Black; c <= White; ++c) {
        for (int i = 1; i <= 8; ++i) {
            WritePair(writer, Pieces.Pos[c][i].X, Pieces.Pos[c][i].Y);
        }
    }
    for (int c = Black; c <= White; ++c) {
        for (int i = 1; i <= 8; ++i) {
            WriteBooleanLine(writer, Pieces.King[c][i]);
            WriteBooleanLine(writer, Pieces.Alive[c][i]);
        }
    }
    WriteIntegerLine(writer, Referee.Turn);
    WriteBooleanLine(writer, Referee.ChainActive);
    WriteBooleanLine(writer, Pieces.Selected);
    WritePair(writer, Pieces.SelX, Pieces.SelY);
    for (int c = Black; c <= White; ++c) {
        for (int i = 1; i <= 8; ++i) {
            WriteIntegerLine(writer, Referee.MaxCaptures[c][i]);
        }
    }
    WriteBooleanLine(writer, HuffButtonEnabled);
    WriteIntegerLine(writer, Referee.CaptureCount);
    WriteIntegerLine(writer, Pieces.HuffMode);
    return writer.Text();
}

std::string FormatSavedGame(const TGame& Game) {
    return FormatSavedGame(Game.Pieces, Game.Referee, Game.Ui.ButtonEnabled(Button::Huff));
}

SavedGame ParseSavedGame(std::string_view Text) {
    TextReader reader(Text);
    SavedGame game;
    TFigurky& pieces = game.Pieces;
    TRozhodca& referee = game.Referee;

    // Every line is read to its end; what follows the expected values is ignored. Captured
    // pieces keep a cell too, and it is checked all the same: the view and the rules read it.
    for (int c = Black; c <= White; ++c) {
        for (int i = 1; i <= 8; ++i) {
            const int x = ReadInRange(reader, 0, 7, "column");
            const int y = ReadInRange(reader, 0, 7, "row");
            reader.SkipLine();
            pieces.Pos[c][i] = {x, y};
        }
    }
    for (int c = Black; c <= White; ++c) {
        for (int i = 1; i <= 8; ++i) {
            pieces.King[c][i] = reader.ReadBoolean();
            pieces.Alive[c][i] = reader.ReadBoolean();
        }
    }
    referee.Turn = ReadInRange(reader, Black, White, "turn");
    reader.SkipLine();
    referee.ChainActive = reader.ReadBoolean();
    const bool selected = reader.ReadBoolean();
    const int selX = reader.ReadInteger();
    const int selY = reader.ReadInteger();
    reader.SkipLine();
    // Without a selection the stored cell means nothing: the fresh piece set's 0, 0 stays.
    if (selected) {
        if (!TFigurky::OnBoard(selX, selY)) {
            throw TextFileError("selected cell off the board");
        }
        pieces.Select(selX, selY);
    } else {
        pieces.Deselect();
    }
    for (int c = Black; c <= White; ++c) {
        for (int i = 1; i <= 8; ++i) {
            referee.MaxCaptures[c][i] = ReadInRange(reader, 0, 8, "capture chain");
            reader.SkipLine();
        }
    }
    game.HuffButtonEnabled = reader.ReadBoolean();
    // A file that ends here still loads: the two counts read as 0.
    referee.CaptureCount = ReadInRange(reader, 0, 8, "capture count");
    reader.SkipLine();
    pieces.HuffMode = ReadInRange(reader, 0, White, "huff mode");
    reader.SkipLine();
    return game;
}

void NewGame(TGame& Game) {
    Game.Pieces = TFigurky();
    Game.Referee = TRozhodca::Create(Game.Ui);
    Game.Referee.Update(Game.Pieces, Game.Settings, Game.Ui);
    Game.Ui.RefreshView();
}

void ApplySavedGame(TGame& Game, const SavedGame& Loaded) {
    // The same replacement take-back uses, so an undone state is an opened one.
    RestoreSnapshot(Game, {Loaded.Pieces, Loaded.Referee, Loaded.HuffButtonEnabled});
}

void LoadGame(TGame& Game, const std::filesystem::path& FileName) {
    // Everything is read and checked before anything is replaced, so a bad file leaves the
    // game on the board as it was.
    ApplySavedGame(Game, ParseSavedGame(ReadWholeFile(FileName)));
}

void SaveGame(const TGame& Game, const std::filesystem::path& FileName) {
    SaveGame(Game, FileName, WriteFaults{});
}

void SaveGame(const TGame& Game, const std::filesystem::path& FileName, const WriteFaults& Faults) {
    WriteFileAtomically(FileName, FormatSavedGame(Game), Faults);
}

void EraseBackup(Toolkit& Ui, const std::filesystem::path& FileName) {
    // unlink, unlike std::filesystem::remove, never takes a folder away in the file's place.
    if (::unlink(FileName.c_str()) != 0) {
        Ui.ShowMessage(EraseFailedMessage);
    }
}

void OpenGame(TGame& Game) {
    Toolkit& ui = Game.Ui;
    if (const std::optional<std::string> chosen = ui.RunOpenDialog()) {
        bool backupWritten = true;
        try {
            SaveGame(Game, BackupFileName);
        } catch (const std::exception&) {
            backupWritten = false;
            ui.ShowMessage(BackupNotWrittenMessage);
        }

        bool opened = true;
        try {
            LoadGame(Game, *chosen);
        } catch (const std::exception&) {
            opened = false;
        }

        if (!opened) {
            if (!backupWritten) {
                // Whatever the backup file holds now is older than the game on the board,
                // which the failed load has left untouched: keep that game.
                ui.ShowMessage(OpenFailedMessage);
            } else {
                try {
                    LoadGame(Game, BackupFileName);
                    ui.ShowMessage(OpenFailedMessage);
                } catch (const std::exception&) {
                    NewGame(Game);
                    ui.ShowMessage(BackupFailedMessage);
                }
            }
        }

        std::error_code error;
        if (std::filesystem::exists(BackupFileName, error)) {
            EraseBackup(ui, BackupFileName);
        }
    }
    Game.Referee.Update(Game.Pieces, Game.Settings, ui);
}

void SaveGameAs(TGame& Game) {
    if (const std::optional<std::string> chosen = Game.Ui.RunSaveDialog()) {
        try {
            SaveGame(Game, *chosen);
        } catch (const std::exception&) {
            Game.Ui.ShowMessage(SaveFailedMessage);
        }
    }
}

}  // namespace pelmo
