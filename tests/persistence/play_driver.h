#pragma once

// Plays a game from a string of bytes through the handlers the window calls, as a player
// would: clicks on cells -1..8, Enter and Space, the buttons while they are enabled, the
// glide's timer ticks while it runs, the settings menu's toggles, new games, and saves
// reopened through the file dialogs. After every event it checks what must hold of every
// state the game can reach: the pieces are sound, the game saves to a file the reader
// accepts and reads back as the same game, and when a turn has just passed, the longest
// captures stored for the side to move are what the capture search finds.
//
// Shared by the random-play test and the play fuzzer.

#include "persistence/saved_game.h"
#include "support/recording_toolkit.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelmo::testing {

class PlayDriver {
  public:
    // Saves and reopens go through real files in the folder, which is the working directory
    // while they run (the backup's name is relative to it); without a folder they are skipped.
    explicit PlayDriver(std::optional<std::filesystem::path> fileFolder)
        : fileFolder_(std::move(fileFolder)) {
        game_.Referee.Update(game_.Pieces, options_, ui_); // as the window does at start-up
    }

    TGame& Game() { return game_; }
    PlayOptions& Options() { return options_; }

    // Reads the options and, when the first byte asks for it, a sound position from the
    // front of the bytes, and sets the game up with them as an open would. Returns the
    // bytes left for the events, or a finding when the built game did not survive its file.
    std::optional<std::string> SetUp(std::string_view& bytes) {
        if (bytes.empty()) {
            return std::nullopt;
        }
        const auto flags = static_cast<std::uint8_t>(bytes.front());
        bytes.remove_prefix(1);
        options_.Animations = (flags & 1) != 0;
        options_.MarkCapturable = (flags & 2) != 0;
        options_.NoMoveIsDraw = (flags & 4) != 0;
        if ((flags & 0x80) == 0 || bytes.size() < 17) {
            return std::nullopt; // the starting position
        }
        const SavedGame built = BuildPosition(bytes.substr(0, 17));
        bytes.remove_prefix(17);
        const std::string text = FormatSavedGame(built);
        SavedGame read;
        try {
            read = ParseSavedGame(text);
        } catch (const TextFileError& error) {
            return std::string("a built position was refused: ") + error.what();
        }
        if (!(read == built)) {
            return std::string("a built position changed on its way through a file");
        }
        ApplySavedGame(game_, read);
        game_.Referee.Update(game_.Pieces, options_, ui_);
        return std::nullopt;
    }

    // Plays the event the byte stands for and checks the state it leads to. Returns what
    // was found broken, or nothing.
    std::optional<std::string> Play(std::uint8_t event) {
        const int turnBefore = game_.Referee.Turn;
        bool turnMayPass = false;
        std::optional<std::string> finding;
        if (event < 100) {
            game_.BoardClick(event % 10 - 1, event / 10 - 1);
        } else if (event < 164) {
            ClickUsefulCell(event - 100);
        } else if (event < 172) {
            const char keys[] = {kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter,
                                 kKeySpace, kKeySpace, 'x',       '\0'};
            game_.FormKeyPress(keys[event - 164]);
            turnMayPass = true;
        } else if (event < 180) {
            if (ui_.ButtonEnabled(Button::Draw)) {
                game_.SpeedButton1Click();
            }
        } else if (event < 188) {
            if (ui_.ButtonEnabled(Button::FinishMove)) {
                game_.SpeedButton2Click();
                turnMayPass = true;
            }
        } else if (event < 196) {
            if (ui_.ButtonEnabled(Button::Huff)) {
                game_.SpeedButton3Click();
            }
        } else if (event < 232) {
            if (ui_.timerEnabled) { // the window ticks only while the timer runs
                game_.Timer1Timer();
            }
        } else if (event < 244) {
            finding = SaveAndReopen();
        } else if (event < 252) {
            NewGame(game_);
        } else {
            ToggleOption(event - 252);
        }
        if (finding) {
            return finding;
        }
        return Check(turnMayPass && game_.Referee.Turn != turnBefore);
    }

    // The state a file keeps of the game: no glide, no cell of a cleared selection, never
    // over.
    SavedGame Stored() const {
        SavedGame stored;
        stored.Pieces = game_.Pieces;
        TFigurky& pieces = stored.Pieces;
        pieces.AnimColor = pieces.AnimIndex = pieces.LastColor = pieces.LastIndex = 0;
        pieces.FromX = pieces.FromY = pieces.ToX = pieces.ToY = 0;
        pieces.OffsetX = pieces.OffsetY = 0;
        if (!pieces.Selected) {
            pieces.SelX = pieces.SelY = 0;
        }
        stored.Referee = game_.Referee;
        stored.Referee.GameOver = false;
        stored.HuffButtonEnabled = ui_.ButtonEnabled(Button::Huff);
        return stored;
    }

  private:
    std::optional<std::string> Check(bool turnPassed) const {
        if (!game_.Pieces.IsSound()) {
            return std::string("the pieces are not sound");
        }
        const SavedGame stored = Stored();
        const std::string text = FormatSavedGame(game_);
        SavedGame read;
        try {
            read = ParseSavedGame(text);
        } catch (const TextFileError& error) {
            return std::string("a reachable game saves to a file the reader refuses: ") +
                   error.what() + "\n" + text;
        }
        if (!(read == stored)) {
            return "a game changed on its way through a file\n" + text;
        }
        // Once read, it is written as it was (but for the cell of a cleared selection, which
        // the reader drops).
        if (FormatSavedGame(read) != FormatSavedGame(stored)) {
            return std::string("a game is written differently the second time");
        }
        if (turnPassed) {
            const int turn = game_.Referee.Turn;
            for (int i = 1; i <= 8; ++i) {
                if (game_.Referee.MaxCaptures[turn][i] != game_.Pieces.LongestCapture(turn, i)) {
                    return "the stored longest capture of piece " + std::to_string(i) +
                           " is not the capture search's\n" + text;
                }
            }
        }
        return std::nullopt;
    }

    // Clicks that make progress: the pieces that may be picked (or taken in huff mode) and
    // the cells the selected piece may move to; a random click rarely finds one.
    void ClickUsefulCell(int choice) {
        std::vector<Cell> cells;
        const TFigurky& pieces = game_.Pieces;
        const int pickable = pieces.HuffMode != 0 ? pieces.HuffMode : game_.Referee.Turn;
        for (int i = 1; i <= 8; ++i) {
            if (pieces.Alive[pickable][i]) {
                cells.push_back(pieces.Pos[pickable][i]);
            }
        }
        if (pieces.Selected) {
            const int color = pieces.ColorAt(pieces.SelX, pieces.SelY);
            const int index = color != 0 ? pieces.IndexAt(color, pieces.SelX, pieces.SelY) : 0;
            for (int y = 0; y < 8 && index != 0; ++y) {
                for (int x = 0; x < 8; ++x) {
                    if (!pieces.IsOccupied(x, y) && pieces.CanMoveTo(color, index, x, y)) {
                        // Moves weigh more than picks, and captures most, or games would
                        // hardly go on to chains, huffs and their ends.
                        const Cell from = pieces.Pos[color][index];
                        const bool captures = pieces.CountBetween(from.X, from.Y, x, y) == 1;
                        cells.insert(cells.end(), captures ? 12 : 4, Cell{x, y});
                    }
                }
            }
        }
        if (!cells.empty()) {
            const Cell cell = cells[static_cast<std::size_t>(choice) % cells.size()];
            game_.BoardClick(cell.X, cell.Y);
        }
    }

    std::optional<std::string> SaveAndReopen() {
        if (!fileFolder_) {
            return std::nullopt;
        }
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(*fileFolder_);
        std::optional<std::string> finding = SaveAndReopenHere();
        std::filesystem::current_path(previous);
        return finding;
    }

    std::optional<std::string> SaveAndReopenHere() {
        const SavedGame before = Stored();
        const std::size_t messages = ui_.messages.size();
        ui_.saveAnswer = "play.ksv";
        SaveGameAs(game_);
        if (ui_.messages.size() != messages) {
            return "the save failed: " + ui_.messages.back();
        }
        ui_.openAnswer = "play.ksv";
        if (OpenGame(game_) != OpenResult::Opened) {
            return std::string("a saved game did not open again");
        }
        // The open may announce a finished game again, which ends it; nothing else changes.
        if (!(Stored() == before)) {
            return std::string("a game changed on its way through a saved file");
        }
        std::error_code error;
        if (std::filesystem::exists(BackupFileName, error)) {
            return std::string("the backup was left behind");
        }
        return std::nullopt;
    }

    void ToggleOption(int which) {
        bool* const flags[] = {&options_.Animations, &options_.MarkCapturable,
                               &options_.NoMoveIsDraw, &options_.UseTextures};
        *flags[which] = !*flags[which];
    }

    // Sixteen bytes place the pieces on distinct dark cells (a piece whose cell is taken is
    // captured, as is one whose byte says so), one more picks the side to move; the side to
    // move gets the longest captures its turn would have begun with.
    static SavedGame BuildPosition(std::string_view bytes) {
        SavedGame built;
        TFigurky& pieces = built.Pieces;
        for (int c = Black; c <= White; ++c) {
            for (int i = 1; i <= 8; ++i) {
                pieces.Alive[c][i] = false;
            }
        }
        std::size_t next = 0;
        for (int c = Black; c <= White; ++c) {
            for (int i = 1; i <= 8; ++i) {
                const auto b = static_cast<std::uint8_t>(bytes[next++]);
                const int dark = b % 32;
                const int y = dark / 4;
                const int x = 2 * (dark % 4) + (y % 2 == 0 ? 1 : 0);
                const bool free = !pieces.IsOccupied(x, y);
                pieces.Pos[c][i] = {x, y};
                pieces.King[c][i] = (b & 0x20) != 0;
                pieces.Alive[c][i] = free && (b & 0x40) == 0;
            }
        }
        built.Referee.Turn = (static_cast<std::uint8_t>(bytes[next]) & 1) != 0 ? Black : White;
        for (int i = 1; i <= 8; ++i) {
            built.Referee.MaxCaptures[built.Referee.Turn][i] =
                pieces.LongestCapture(built.Referee.Turn, i);
        }
        return built;
    }

    RecordingToolkit ui_;
    PlayOptions options_;
    TGame game_{ui_, options_};
    std::optional<std::filesystem::path> fileFolder_;
};

} // namespace pelmo::testing
