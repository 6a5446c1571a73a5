#include "saved_game.h"

#include "core/game_history.h"
#include "core/translatable.h"

#include <ctime>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmo {

namespace {

const char* const OpenFailedMessage =
    PELMO_TRANSLATE_NOOP("Messages", "Nepodarilo sa otvorit danú hru");
const char* const BackupFailedMessage = PELMO_TRANSLATE_NOOP(
    "Messages", "Nepodarilo sa otvorit danú hru ani zalohu, spúšťa sa nová hra...");
const char* const BackupNotWrittenMessage = PELMO_TRANSLATE_NOOP(
    "Messages", "Vyskytol sa problém, ktorý tento program nedokáže teraz vyriešiť.\r\n"
                "Program nemá oprávnenie vytvoriť/prepísať tento súbor: zaloha_save.zal\r\n"
                "Skúste to znova alebo sa pokúste vymazať vlastnoručne daný súbor.\r\n"
                "Tento súbor slúži len na zálohovanie dát pri načítavaní uloženej hry.");
const char* const EraseFailedMessage =
    PELMO_TRANSLATE_NOOP("Messages", "Nepodarilo sa odstrániť zálohu hry: \r\nSkúste to ručne");
const char* const SaveFailedMessage = PELMO_TRANSLATE_NOOP("Messages", "Nepodarilo sa uložiť hru");
// A backup found at an open that does not read: the lines between are the file, the reader's
// reason and the copy's path, as they are.
const char* const BackupDamagedMessage =
    PELMO_TRANSLATE_NOOP("Messages", "Záloha hry sa nedala prečítať:");
const char* const BackupCopyMessage =
    PELMO_TRANSLATE_NOOP("Messages", "Poškodená záloha je odložená ako:");
const char* const BackupNotMovedMessage =
    PELMO_TRANSLATE_NOOP("Messages", "Poškodenú zálohu sa nepodarilo odložiť.");
// The few newest damaged backups kept.
constexpr std::size_t kKeptDamagedBackups = 5;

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

int PiecesLeft(const TFigurky& Pieces, int Color) {
    return Pieces.CountPieces(Color, false) + Pieces.CountPieces(Color, true);
}

// A piece of `Color` that could have captured when its turn began and is still on the board:
// what a huff offer needs to take.
bool HasLivingCapturer(const TFigurky& Pieces, const TRozhodca& Referee, int Color) {
    for (int i = 1; i <= 8; ++i) {
        if (Pieces.Alive[Color][i] && Referee.MaxCaptures[Color][i] > 0) {
            return true;
        }
    }
    return false;
}

// The huff: the button lights only when a turn ends short of its best chain, and goes out with
// the next move or removal; its mode is switched on by the button and aims at the side that
// has just moved. A button with no capturer to take, or a mode without the button, would stall
// the game or take a piece nothing offered.
void CheckHuff(const SavedGame& Game) {
    const TFigurky& pieces = Game.Pieces;
    const TRozhodca& referee = Game.Referee;
    const int lastMover = OtherColor(referee.Turn);
    if (pieces.HuffMode != 0 && (!Game.HuffButtonEnabled || pieces.HuffMode != lastMover)) {
        throw TextFileError("huff mode on without the huff offer");
    }
    if (Game.HuffButtonEnabled && referee.ChainActive) {
        throw TextFileError("the huff offered after a move of the turn");
    }
    if (Game.HuffButtonEnabled && !HasLivingCapturer(pieces, referee, lastMover)) {
        throw TextFileError("the huff offered with no piece that could have captured");
    }
    // The side to move had its chains counted when its turn began, and none of its pieces can
    // be taken in its own turn.
    for (int i = 1; i <= 8; ++i) {
        if (referee.MaxCaptures[referee.Turn][i] > 0 && !pieces.Alive[referee.Turn][i]) {
            throw TextFileError("a capture chain counted for a captured piece");
        }
    }
}

// A selection is always one of the side to move's pieces, and a chain always has its piece
// selected: the rules would otherwise move the opponent's piece or end a turn without a move.
void CheckSelection(const SavedGame& Game) {
    const TFigurky& pieces = Game.Pieces;
    if (pieces.Selected && pieces.ColorAt(pieces.SelX, pieces.SelY) != Game.Referee.Turn) {
        throw TextFileError("a selection on no piece of the side to move");
    }
    if (Game.Referee.ChainActive && !pieces.Selected) {
        throw TextFileError("a turn under way without its piece selected");
    }
}

// Refuses a game that play cannot reach, however well formed its values: the rules assume
// a sound board, and a state they were never meant for can grow into one the next save
// writes and this reader then refuses (a count of 8 outside a chain becomes 9 with the next
// capture), which would cost the player the game and its backup alike.
void CheckReachable(const SavedGame& Game) {
    const TFigurky& pieces = Game.Pieces;
    const TRozhodca& referee = Game.Referee;
    if (!pieces.IsSound()) {
        throw TextFileError("two pieces on one cell, or a piece on a light square");
    }
    // Only a chain counts captures, and every capture of the chain took one of the other
    // side's pieces.
    if (referee.CaptureCount > 0 && !referee.ChainActive) {
        throw TextFileError("captures counted outside a chain");
    }
    if (referee.CaptureCount > 8 - PiecesLeft(pieces, OtherColor(referee.Turn))) {
        throw TextFileError("more captures counted than pieces are missing");
    }
    CheckHuff(Game);
    CheckSelection(Game);
}

void Report(const char* what, const TextFileError& error) {
    std::cerr << "pelmo: " << what << ": " << error.what() << '\n';
}

} // namespace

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

std::string FormatSavedGame(const SavedGame& Game) {
    return FormatSavedGame(Game.Pieces, Game.Referee, Game.HuffButtonEnabled);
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
    CheckReachable(game);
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
    RestoreSnapshot(Game, Loaded);
}

void LoadGame(TGame& Game, const std::filesystem::path& FileName) {
    // Everything is read and checked before anything is replaced, so a bad file leaves the
    // game on the board as it was.
    ApplySavedGame(Game, ParseSavedGame(ReadWholeFile(FileName)));
}

void SaveGame(const TGame& Game, const std::filesystem::path& FileName) {
    WriteWholeFile(FileName, FormatSavedGame(Game));
}

void EraseBackup(Toolkit& Ui, const std::filesystem::path& FileName) {
    // unlink, unlike std::filesystem::remove, never takes a folder away in the file's place.
    if (::unlink(FileName.c_str()) != 0) {
        Ui.ShowMessage(EraseFailedMessage);
    }
}

namespace {

enum class Backup { Usable, NotWritten, Unreadable };

// The backup is worth something only if it can be read back: a game the reader would refuse
// must not be traded for a new one when the chosen file fails too.
Backup WriteBackup(const TGame& Game) {
    try {
        SaveGame(Game, BackupFileName);
    } catch (const TextFileError& error) {
        Report("cannot write the backup", error);
        return Backup::NotWritten;
    }
    try {
        (void)ParseSavedGame(ReadWholeFile(BackupFileName));
    } catch (const TextFileError& error) {
        Report("the backup does not read back", error);
        return Backup::Unreadable;
    }
    return Backup::Usable;
}

bool TryLoad(TGame& Game, const std::filesystem::path& FileName) {
    try {
        LoadGame(Game, FileName);
        return true;
    } catch (const TextFileError& error) {
        Report("cannot open the game", error);
        return false;
    }
}

// The chosen file is the backup itself (a leftover of an open that never ended, picked in the
// dialog), under its own name or another: writing the backup first would put the game on the
// board over the very game being opened.
bool IsTheBackup(const std::string& Chosen) {
    std::error_code error;
    return std::filesystem::equivalent(Chosen, BackupFileName, error);
}

// Opens the backup as any other file, but without a backup of its own: a failed load leaves
// the game on the board untouched anyway. The file stays, as every opened file does.
OpenResult OpenTheBackup(TGame& Game, const std::string& Chosen) {
    if (TryLoad(Game, Chosen)) {
        return OpenResult::Opened;
    }
    Game.Ui.ShowMessage(OpenFailedMessage);
    return OpenResult::GameKept;
}

// A backup found at an open was left by an open that never ended: it holds the game that was on
// the board then. A file that does not read is set aside under its date, and said, instead of
// being written over unseen. A folder, a FIFO or a link in its place is not a backup at all:
// the write refuses it with the message that asks the player to remove it.
void SetAsideDamagedBackup(Toolkit& Ui) {
    struct stat status {};
    if (::lstat(BackupFileName, &status) != 0 || !S_ISREG(status.st_mode)) {
        return;
    }
    std::string text;
    try {
        (void)ParseSavedGame(ReadWholeFile(BackupFileName));
        return;
    } catch (const TextFileError& error) {
        Report("the backup found does not read", error);
        text = std::string(BackupDamagedMessage) + "\r\n" +
               std::filesystem::absolute(BackupFileName).string() + "\r\n" + error.what() + "\r\n";
    }
    try {
        const std::filesystem::path copy = SetAside(BackupFileName, ".", "zaloha_save", ".zal",
                                                    std::time(nullptr), kKeptDamagedBackups);
        text += std::string(BackupCopyMessage) + "\r\n" +
                std::filesystem::absolute(copy).lexically_normal().string();
    } catch (const TextFileError& error) {
        Report("cannot set the backup aside", error);
        text += BackupNotMovedMessage;
    }
    Ui.ShowMessage(text);
}

OpenResult OpenChosen(TGame& Game, const std::string& Chosen) {
    if (IsTheBackup(Chosen)) {
        return OpenTheBackup(Game, Chosen);
    }
    Toolkit& ui = Game.Ui;
    SetAsideDamagedBackup(ui);
    const Backup backup = WriteBackup(Game);
    // The message speaks of a file that could not be written. A backup that was written but
    // does not read back goes unmentioned: the game stays on the board all the same.
    if (backup == Backup::NotWritten) {
        ui.ShowMessage(BackupNotWrittenMessage);
    }
    OpenResult result = OpenResult::Opened;
    if (!TryLoad(Game, Chosen)) {
        if (backup != Backup::Usable) {
            // Whatever the backup file holds now is not the game on the board, which the
            // failed load has left untouched: keep that game.
            ui.ShowMessage(OpenFailedMessage);
            result = OpenResult::GameKept;
        } else if (TryLoad(Game, BackupFileName)) {
            ui.ShowMessage(OpenFailedMessage);
            result = OpenResult::BackupRestored;
        } else {
            NewGame(Game);
            ui.ShowMessage(BackupFailedMessage);
            result = OpenResult::NewGameStarted;
        }
    }
    std::error_code error;
    if (std::filesystem::exists(BackupFileName, error)) {
        EraseBackup(ui, BackupFileName);
    }
    return result;
}

} // namespace

OpenResult OpenGame(TGame& Game) {
    OpenResult result = OpenResult::Cancelled;
    if (const std::optional<std::string> chosen = Game.Ui.RunOpenDialog()) {
        result = OpenChosen(Game, *chosen);
    }
    Game.Referee.Update(Game.Pieces, Game.Settings, Game.Ui);
    return result;
}

void SaveGameAs(TGame& Game) {
    if (const std::optional<std::string> chosen = Game.Ui.RunSaveDialog()) {
        try {
            SaveGame(Game, *chosen);
        } catch (const TextFileError& error) {
            Report("cannot save the game", error);
            Game.Ui.ShowMessage(SaveFailedMessage);
        }
    }
}

} // namespace pelmo
