// The main window's take-back, game record, move list, last-turn mark and resume. Every
// handler that may change the game runs through Recorded, every replacement of the game
// through the keeper's Replace or Adopt; the rest follows from the keeper's record.

#include "computer_player.h"
#include "core/notation.h"
#include "core/record_replay.h"
#include "form1.h"
#include "move_list_window.h"
#include "persistence/pdn.h"
#include "persistence/saved_game.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <iostream>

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

QSettings Options() {
    return QSettings("pelmo-game", "Pelmo");
}

} // namespace

void TForm1::CreateRecordMenuItems(QMenu* game) {
    AddMenuItem(game, kUndoItem, "Späť", false, [this] { MenuItem25Click(); });
    AddMenuItem(game, kRedoItem, "Znova", false, [this] { MenuItem26Click(); });
    MenuItems[kUndoItem]->setShortcut(QKeySequence("Ctrl+Z"));
    MenuItems[kRedoItem]->setShortcut(QKeySequence("Ctrl+Shift+Z"));
    game->addSeparator();
    AddMenuItem(game, kMoveListItem, "Priebeh hry", false, [this] { MenuItem27Click(); });
    AddMenuItem(game, kExportItem, "Exportovať záznam hry…", false, [this] { MenuItem28Click(); });
    AddMenuItem(game, kImportItem, "Importovať záznam hry…", false, [this] { MenuItem29Click(); });
    AddMenuItem(game, kResumeItem, "Pokračovať v poslednej hre", false,
                [this] { MenuItem30Click(); });
    game->addSeparator();
    connect(game, &QMenu::aboutToShow, this,
            [this] { MenuItems[kResumeItem]->setEnabled(ResumeAvailable()); });
}

void TForm1::CreateRecord() {
    Keeper = std::make_unique<GameKeeper>(*Game);
    MarkLastTurn = Options().value(MarkLastTurnKey, false).toBool();
    ResumeFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    RecordChanged();
}

void TForm1::RecordChanged() {
    MenuItems[kUndoItem]->setEnabled(Keeper->CanUndo());
    MenuItems[kRedoItem]->setEnabled(Keeper->CanRedo());
    MenuItems[kMarkLastTurnItem]->setChecked(MarkLastTurn);
    if (MoveList != nullptr && MoveList->isVisible()) {
        const std::vector<RecordedTurn> turns = SplitTurns(Keeper->Journal.Record);
        MoveList->ShowTurns(turns, Browsed ? BrowsedTurn : static_cast<int>(turns.size()) - 1);
    }
    std::vector<SquareOutline> outlines;
    if (MarkLastTurn) {
        GameRecord shown = Keeper->Journal.Record;
        if (Browsed) {
            // The marks of the turn whose position is shown.
            shown.Steps.resize(SplitTurns(shown).at(static_cast<std::size_t>(BrowsedTurn)).EndStep);
        }
        const TurnMarks marks = LastTurnMarks(shown, Settings);
        for (const Cell at : marks.Move) {
            outlines.push_back({at, LastMoveColor});
        }
        for (const Cell at : marks.Taken) {
            outlines.push_back({at, LastTakenColor});
        }
    }
    if (outlines.size() != LastTurnOutlines.size() ||
        !std::equal(outlines.begin(), outlines.end(), LastTurnOutlines.begin(),
                    [](const SquareOutline& a, const SquareOutline& b) {
                        return a.At == b.At && a.Color == b.Color;
                    })) {
        LastTurnOutlines = std::move(outlines);
        RefreshView();
    }
}

std::vector<SquareOutline> TForm1::ShownOutlines() const {
    std::vector<SquareOutline> outlines = LastTurnOutlines;
    // Thick enough to see at every board size, thin enough to leave the piece visible.
    const int width = std::max(2, Board->BoardSize / 8 / 16);
    for (SquareOutline& outline : outlines) {
        outline.Width = width;
    }
    return outlines;
}

const TFigurky& TForm1::ShownPieces() const {
    return Browsed ? Browsed->Pieces : Game->Pieces;
}

const TRozhodca& TForm1::ShownReferee() const {
    return Browsed ? Browsed->Referee : Game->Referee;
}

void TForm1::MenuItem25Click() {
    ReturnToGame();
    if (Keeper->CanUndo()) {
        // Against the computer, one undo takes back its replies too: the person lands at the
        // start of their own last turn instead of watching the computer replay at once.
        if (Computer != nullptr && Computer->Side() != 0) {
            Computer->Cancel();
            Keeper->UndoToTurnOf(OtherColor(Computer->Side()));
        } else {
            Keeper->Undo();
        }
    }
    RecordChanged();
}

void TForm1::MenuItem26Click() {
    ReturnToGame();
    if (Computer != nullptr) {
        Computer->Cancel();
    }
    if (Keeper->CanRedo()) {
        Keeper->Redo();
    }
    RecordChanged();
}

void TForm1::MenuItem27Click() {
    if (MoveList == nullptr) {
        MoveList = new MoveListWindow(this);
        MoveList->TurnChosen = [this](int turn) { Guarded([this, turn] { ShowTurn(turn); }); };
        MoveList->BackToGame = [this] { Guarded([this] { ReturnToGame(); }); };
        // Beside the main window, not over the board.
        MoveList->move(frameGeometry().right() + 8, y());
        MoveList->resize(MoveList->width(), height());
    }
    MoveList->show();
    MoveList->raise();
    RecordChanged();
    const std::vector<RecordedTurn> turns = SplitTurns(Keeper->Journal.Record);
    MoveList->ShowTurns(turns, Browsed ? BrowsedTurn : static_cast<int>(turns.size()) - 1);
}

void TForm1::ShowTurn(int turn) {
    const GameRecord& record = Keeper->Journal.Record;
    const std::vector<RecordedTurn> turns = SplitTurns(record);
    if (turn < 0 || turn >= static_cast<int>(turns.size())) {
        return;
    }
    std::optional<GameSnapshot> state =
        StateAfterSteps(record, turns[static_cast<std::size_t>(turn)].EndStep, Settings);
    if (!state) {
        return;
    }
    Browsed = std::move(state);
    BrowsedTurn = turn;
    Browsed->Referee.ShowWhoseTurn(Ui); // the panel speaks of the position on the board
    MoveList->SetBrowsing(true);
    RecordChanged();
    RefreshView();
}

void TForm1::ReturnToGame() {
    if (!Browsed) {
        return;
    }
    Browsed.reset();
    BrowsedTurn = -1;
    Game->Referee.ShowWhoseTurn(Ui);
    if (MoveList != nullptr) {
        MoveList->SetBrowsing(false);
    }
    RecordChanged();
    RefreshView();
}

std::optional<std::string> TForm1::RunRecordFileDialog(bool save) {
    if (RunRecordDialog) {
        return RunRecordDialog(save);
    }
    QFileDialog dialog(this);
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

std::string TForm1::RecordText() const {
    PdnTags tags;
    tags.Date = QDate::currentDate().toString("yyyy.MM.dd").toStdString();
    return FormatPdn(Keeper->Journal.Record, tags, PdnResult(*Game));
}

void TForm1::MenuItem28Click() {
    const std::optional<std::string> chosen = RunRecordFileDialog(true);
    if (!chosen) {
        return;
    }
    try {
        WritePdnFile(*chosen, RecordText());
    } catch (const std::exception&) {
        Ui.ShowMessage(ExportFailedMessage);
    }
}

void TForm1::MenuItem29Click() {
    const std::optional<std::string> chosen = RunRecordFileDialog(false);
    if (!chosen) {
        return;
    }
    ImportedGame imported;
    try {
        imported = ReadPdnFile(*chosen, Settings);
    } catch (const PdnError& refused) {
        // Nothing has been touched: the record was read and replayed on its own.
        Ui.ShowMessage(std::string(ImportFailedMessage) + "\r\n" + refused.what());
        return;
    }
    ReturnToGame();
    Keeper->Adopt(imported.State, std::move(imported.Record));
    RecordChanged();
}

QString TForm1::ResumePath(const char* name) const {
    return QDir(ResumeFolder).filePath(name);
}

bool TForm1::ResumeAvailable() const {
    return QFile::exists(ResumePath(ResumeGameFile));
}

void TForm1::MenuItem30Click() {
    const std::string gamePath = QFile::encodeName(ResumePath(ResumeGameFile)).toStdString();
    const std::string recordPath = QFile::encodeName(ResumePath(ResumeRecordFile)).toStdString();
    GameSnapshot state;
    try {
        // Read whole and checked before anything is replaced, as an opened game is.
        const SavedGame saved = ParseSavedGame(ReadWholeFile(gamePath));
        state = {saved.Pieces, saved.Referee, saved.HuffButtonEnabled};
    } catch (const std::exception&) {
        Ui.ShowMessage(ResumeFailedMessage);
        return;
    }
    // The record belongs to the game only when it leads to exactly that state; otherwise the
    // game resumes with a record that starts where it stands.
    GameRecord record{state, {}};
    try {
        ImportedGame imported = ReadPdnFile(recordPath, Settings);
        // A piece selected for the next turn is part of the game, not of its record.
        imported.State.Pieces.Selected = state.Pieces.Selected;
        imported.State.Pieces.SelX = state.Pieces.SelX;
        imported.State.Pieces.SelY = state.Pieces.SelY;
        if (SameSavedState(imported.State, state)) {
            record = std::move(imported.Record);
        }
    } catch (const PdnError&) {
    }
    ReturnToGame();
    Keeper->Adopt(state, std::move(record));
    RecordChanged();
}

void TForm1::MenuItem31Click() {
    MarkLastTurn = !MarkLastTurn;
    Options().setValue(MarkLastTurnKey, MarkLastTurn);
    RecordChanged();
    RefreshView();
}

// At the close: a game in progress (not over, with a move made or opened in the middle) is
// kept for "Pokračovať v poslednej hre". A failure costs only that; it is noted on stderr.
void TForm1::SaveForResume() {
    const GameRecord& record = Keeper->Journal.Record;
    if (Game->Referee.GameOver || (record.Steps.empty() && record.FromInitial())) {
        return;
    }
    try {
        if (!QDir().mkpath(ResumeFolder)) {
            throw std::runtime_error("cannot create " + ResumeFolder.toStdString());
        }
        SaveGame(*Game, QFile::encodeName(ResumePath(ResumeGameFile)).toStdString());
        WritePdnFile(QFile::encodeName(ResumePath(ResumeRecordFile)).toStdString(), RecordText());
    } catch (const std::exception& failure) {
        std::cerr << "pelmo: the game in progress was not kept for later: " << failure.what()
                  << "\n";
    }
}

} // namespace pelmo
