#include "record_commands.h"

#include "core/notation.h"
#include "core/record_replay.h"
#include "game_controller.h"
#include "move_list_window.h"
#include "persistence/nastavenia.h"
#include "persistence/pdn.h"
#include "persistence/saved_game.h"
#include "qt_toolkit.h"
#include "stored_options.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <algorithm>
#include <iostream>
#include <memory>

namespace pelmo {

namespace {

const char* const RecordFilter = "Záznam hry *.pdn (*.pdn)";
const char* const RecordSuffix = "pdn";
const char* const ExportFailedMessage = "Nepodarilo sa uložiť záznam hry";
const char* const ImportFailedMessage = "Záznam hry sa nepodarilo načítať.";
const char* const ResumeFailedMessage = "Poslednú rozohratú hru sa nepodarilo otvoriť.";
const char* const ResumeGameFile = "posledna_hra.ksv";
const char* const ResumeRecordFile = "posledna_hra.pdn";
const char* const MarkLastTurnKey = "vzhlad/oznacitPoslednyTah";

// Unlike the green and orange of the selection and the blue of the huff marks, on the dark
// squares of every scheme and texture.
const QColor LastMoveColor(255, 200, 0);
const QColor LastTakenColor(200, 120, 255);

// Qt's settings, read only when the file is a regular one.
std::unique_ptr<StoredOptions> Options() {
    return std::make_unique<StoredOptions>();
}

bool SameOutlines(const std::vector<SquareOutline>& a, const std::vector<SquareOutline>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](const SquareOutline& x, const SquareOutline& y) {
                                                  return x.At == y.At && x.Color == y.Color;
                                              });
}

} // namespace

RecordCommands::RecordCommands(GameController& controller, QWidget& window,
                               const std::map<int, QAction*>& menuItems)
    : ResumeFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)),
      controller_(controller), window_(window), menuItems_(menuItems),
      markLastTurn_(Options()->Boolean(MarkLastTurnKey, false)) {}

void RecordCommands::Show() {
    const GameKeeper& keeper = controller_.Keeper();
    menuItems_.at(kUndoItem)->setEnabled(keeper.CanUndo());
    menuItems_.at(kRedoItem)->setEnabled(keeper.CanRedo());
    menuItems_.at(kMarkLastTurnItem)->setChecked(markLastTurn_);
    if (moveList_ != nullptr) {
        moveList_->SetBrowsing(controller_.Browsed().has_value());
        if (moveList_->isVisible()) {
            ShowTurnsInList();
        }
    }
    std::vector<SquareOutline> outlines;
    if (markLastTurn_) {
        GameRecord shown = controller_.Record();
        if (controller_.Browsed()) {
            // The marks of the turn whose position is shown.
            shown.Steps.resize(
                SplitTurns(shown).at(static_cast<std::size_t>(controller_.BrowsedTurn())).EndStep);
        }
        const TurnMarks marks = LastTurnMarks(shown, controller_.Settings());
        for (const Cell at : marks.Move) {
            outlines.push_back({at, LastMoveColor});
        }
        for (const Cell at : marks.Taken) {
            outlines.push_back({at, LastTakenColor});
        }
    }
    if (!SameOutlines(outlines, lastTurnOutlines_)) {
        lastTurnOutlines_ = std::move(outlines);
        controller_.RequestRepaint();
    }
}

void RecordCommands::ShowTurnsInList() {
    const std::vector<RecordedTurn> turns = SplitTurns(controller_.Record());
    moveList_->ShowTurns(turns, controller_.Browsed() ? controller_.BrowsedTurn()
                                                      : static_cast<int>(turns.size()) - 1);
}

std::vector<SquareOutline> RecordCommands::Outlines(int boardSize) const {
    std::vector<SquareOutline> outlines = lastTurnOutlines_;
    // Thick enough to see at every board size, thin enough to leave the piece visible.
    const int width = std::max(2, boardSize / 8 / 16);
    for (SquareOutline& outline : outlines) {
        outline.Width = width;
    }
    return outlines;
}

void RecordCommands::ShowMoveList() {
    if (moveList_ == nullptr) {
        moveList_ = new MoveListWindow(&window_);
        moveList_->TurnChosen = [this](int turn) {
            controller_.Guarded([this, turn] { controller_.ShowTurn(turn); });
        };
        moveList_->BackToGame = [this] {
            controller_.Guarded([this] { controller_.ReturnToGame(); });
        };
        // Beside the main window, not over the board.
        moveList_->move(window_.frameGeometry().right() + 8, window_.y());
        moveList_->resize(moveList_->width(), window_.height());
    }
    moveList_->show();
    moveList_->raise();
    Show();
    ShowTurnsInList();
}

std::optional<std::string> RecordCommands::RunRecordFileDialog(bool save) {
    if (RunRecordDialog) {
        return RunRecordDialog(save);
    }
    QFileDialog dialog(&window_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QString::fromUtf8(RecordFilter));
    dialog.setDefaultSuffix(RecordSuffix);
    dialog.setWindowTitle(save ? "Exportovať záznam hry" : "Importovať záznam hry");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

std::string RecordCommands::RecordText() const {
    PdnTags tags;
    tags.Date = QDate::currentDate().toString("yyyy.MM.dd").toStdString();
    return FormatPdn(controller_.Record(), tags, PdnResult(controller_.Game()));
}

void RecordCommands::Export() {
    const std::optional<std::string> chosen = RunRecordFileDialog(true);
    if (!chosen) {
        return;
    }
    try {
        WritePdnFile(*chosen, RecordText());
    } catch (const std::exception&) {
        controller_.Ui().ShowMessage(ExportFailedMessage);
    }
}

void RecordCommands::Import() {
    const std::optional<std::string> chosen = RunRecordFileDialog(false);
    if (!chosen) {
        return;
    }
    ImportedGame imported;
    try {
        imported = ReadPdnFile(*chosen, controller_.Settings());
    } catch (const PdnError& refused) {
        // Nothing has been touched: the record was read and replayed on its own.
        controller_.Ui().ShowMessage(std::string(ImportFailedMessage) + "\r\n" + refused.what());
        return;
    }
    controller_.Adopt(imported.State, std::move(imported.Record));
}

QString RecordCommands::ResumePath(const char* name) const {
    return QDir(ResumeFolder).filePath(name);
}

bool RecordCommands::ResumeAvailable() const {
    return QFile::exists(ResumePath(ResumeGameFile));
}

void RecordCommands::Resume() {
    const std::string gamePath = QFile::encodeName(ResumePath(ResumeGameFile)).toStdString();
    const std::string recordPath = QFile::encodeName(ResumePath(ResumeRecordFile)).toStdString();
    GameSnapshot state;
    try {
        // Read whole and checked before anything is replaced, as an opened game is.
        const SavedGame saved = ParseSavedGame(ReadWholeFile(gamePath));
        state = {saved.Pieces, saved.Referee, saved.HuffButtonEnabled};
    } catch (const std::exception&) {
        controller_.Ui().ShowMessage(ResumeFailedMessage);
        return;
    }
    // The record belongs to the game only when it leads to exactly that state; otherwise the
    // game resumes with a record that starts where it stands.
    GameRecord record{state, {}};
    try {
        ImportedGame imported = ReadPdnFile(recordPath, controller_.Settings());
        // A piece selected for the next turn is part of the game, not of its record.
        imported.State.Pieces.Selected = state.Pieces.Selected;
        imported.State.Pieces.SelX = state.Pieces.SelX;
        imported.State.Pieces.SelY = state.Pieces.SelY;
        if (SameSavedState(imported.State, state)) {
            record = std::move(imported.Record);
        }
    } catch (const PdnError&) {
    }
    controller_.Adopt(state, std::move(record));
}

void RecordCommands::ToggleLastTurnMark() {
    markLastTurn_ = !markLastTurn_;
    Options()->Set(MarkLastTurnKey, markLastTurn_);
    Show();
    controller_.RequestRepaint();
}

// At the close: a game in progress (not over, with a move made or opened in the middle) is
// kept for "Pokračovať v poslednej hre". A failure costs only that; it is noted on stderr.
void RecordCommands::SaveForResume() {
    const GameRecord& record = controller_.Record();
    if (controller_.Game().Referee.GameOver || (record.Steps.empty() && record.FromInitial())) {
        return;
    }
    try {
        if (!QDir().mkpath(ResumeFolder)) {
            throw std::runtime_error("cannot create " + ResumeFolder.toStdString());
        }
        SaveGame(controller_.Game(), QFile::encodeName(ResumePath(ResumeGameFile)).toStdString());
        WritePdnFile(QFile::encodeName(ResumePath(ResumeRecordFile)).toStdString(), RecordText());
    } catch (const std::exception& failure) {
        std::cerr << "pelmo: the game in progress was not kept for later: " << failure.what()
                  << "\n";
    }
}

} // namespace pelmo
