#include "record_commands.h"

#include "core/notation.h"
#include "core/record_replay.h"
#include "interrupted_choice.h"
#include "move_list_window.h"
#include "persistence/fen.h"
#include "persistence/nastavenia.h"
#include "persistence/pdn.h"
#include "persistence/resume_pair.h"
#include "persistence/saved_game.h"
#include "player_files.h"
#include "record_choice.h"
#include "ui/desktop/stored_options.h"
#include "ui/play/game_controller.h"
#include "ui/play/qt_toolkit.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <ctime>
#include <memory>

namespace pelmo {

namespace {

const char* const RecordFilter = QT_TRANSLATE_NOOP("RecordCommands", "Záznam hry *.pdn (*.pdn)");
const char* const RecordSuffix = "pdn";
const char* const ExportFailedMessage =
    QT_TRANSLATE_NOOP("Messages", "Nepodarilo sa uložiť záznam hry");
const char* const ImportFailedMessage =
    QT_TRANSLATE_NOOP("Messages", "Záznam hry sa nepodarilo načítať.");
const char* const ResumeFailedMessage =
    QT_TRANSLATE_NOOP("Messages", "Poslednú rozohratú hru sa nepodarilo otvoriť.");
const char* const EmptyClipboardMessage =
    QT_TRANSLATE_NOOP("Messages", "Schránka neobsahuje pozíciu ani záznam hry.");

// A FEN begins with the side to move and a colon ("W:W21,22:B1"); a record with its tags or
// its first turn number.
bool LooksLikeFen(const std::string& text) {
    return text.size() > 2 && (text[0] == 'W' || text[0] == 'B') && text[1] == ':';
}
// A kept game that did not read: the lines between are the file, the reader's reason and
// the copy's path, as they are.
const char* const KeptGameDamagedMessage =
    QT_TRANSLATE_NOOP("Messages", "Uloženú rozohratú hru sa nepodarilo prečítať:");
const char* const KeptGameCopyMessage =
    QT_TRANSLATE_NOOP("Messages", "Poškodený súbor je odložený ako:");
const char* const KeptGameNotMovedMessage =
    QT_TRANSLATE_NOOP("Messages", "Poškodený súbor sa nepodarilo odložiť.");
// The players as the journal names them, for the list of interrupted games.
const char* const PersonName = QT_TRANSLATE_NOOP("RecordCommands", "Človek");
const char* const ComputerName = QT_TRANSLATE_NOOP("RecordCommands", "Počítač");
const char* const MarkLastTurnKey = "vzhlad/oznacitPoslednyTah";

// Unlike the green and orange of the selection and the blue of the huff marks, on the dark
// squares of every scheme and texture.
const QColor LastMoveColor(255, 200, 0);
const QColor LastTakenColor(200, 120, 255);

// Qt's settings, read only when the file is a regular one.
std::unique_ptr<StoredOptions> Options() {
    return std::make_unique<StoredOptions>();
}

// The question after an abnormal end of one window, in the game's words; Enter takes the game
// back.
bool AskToContinueInterruptedGame(QWidget& window) {
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(),
                    QCoreApplication::translate("RecordCommands",
                                                "Hra sa minule neukončila správne. Chcete "
                                                "pokračovať v prerušenej hre?"),
                    QMessageBox::NoButton, &window);
    QPushButton* yes =
        box.addButton(QCoreApplication::translate("RecordCommands", "Áno"), QMessageBox::YesRole);
    QPushButton* no =
        box.addButton(QCoreApplication::translate("RecordCommands", "Nie"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

QString PlayerText(const std::string& name) {
    return name.empty() ? QStringLiteral("?")
                        : QCoreApplication::translate("RecordCommands", name.c_str());
}

// "4. 1. 2027 20:45, ťahov: 12, Človek – Počítač": when, how far, who.
QString InterruptedGameRow(const InterruptedGame& game) {
    const QString when =
        QLocale().toString(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(game.Written.tv_sec)),
                           QLocale::ShortFormat);
    return QCoreApplication::translate("RecordCommands", "%1, ťahov: %2, %3 – %4")
        .arg(when)
        .arg(game.Turns)
        .arg(PlayerText(game.White), PlayerText(game.Black));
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
    : ResumeFolder(PlayerFolder()), OldResumeFolder(OldPlayerFolder()), controller_(controller),
      window_(window), menuItems_(menuItems),
      markLastTurn_(Options()->Boolean(MarkLastTurnKey, false)) {
    journal_ = std::make_unique<JournalWriter>([this](const std::string& message) {
        // From the worker: the message box is the window's, on its own thread.
        QMetaObject::invokeMethod(
            &window_,
            [this, message] {
                if (KeepFailed) {
                    KeepFailed(message);
                } else {
                    controller_.Ui().ShowMessage(message);
                }
            },
            Qt::QueuedConnection);
    });
}

RecordCommands::~RecordCommands() = default;

void RecordCommands::Show() {
    const GameKeeper& keeper = controller_.Keeper();
    menuItems_.at(kUndoItem)->setEnabled(keeper.CanUndo());
    menuItems_.at(kRedoItem)->setEnabled(keeper.CanRedo());
    menuItems_.at(kMarkLastTurnItem)->setChecked(markLastTurn_);
    if (moveList_ != nullptr) {
        // Its own browsing only: a position off the record is the analysis view's to leave.
        moveList_->SetBrowsing(controller_.Browsed() && controller_.BrowsedTurn() >= 0);
        if (moveList_->isVisible()) {
            ShowTurnsInList();
        }
    }
    std::vector<SquareOutline> outlines =
        markLastTurn_ ? TurnMarksShown() : std::vector<SquareOutline>{};
    if (!SameOutlines(outlines, lastTurnOutlines_)) {
        lastTurnOutlines_ = std::move(outlines);
        controller_.RequestRepaint();
    }
}

std::vector<SquareOutline> RecordCommands::TurnMarksShown() const {
    std::vector<SquareOutline> outlines;
    // A position off the record (along a line of the analysis view) has no turn to mark.
    if (controller_.Browsed() && controller_.BrowsedTurn() < 0) {
        return outlines;
    }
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
    return outlines;
}

void RecordCommands::ShowTurnsInList() {
    const std::vector<RecordedTurn> turns = SplitTurns(controller_.Record());
    const int highlighted =
        controller_.Browsed() ? controller_.BrowsedTurn() : static_cast<int>(turns.size()) - 1;
    moveList_->ShowTurns(turns, highlighted);
    if (AnnotateMoveList) {
        AnnotateMoveList(*moveList_, highlighted);
    }
}

void RecordCommands::RefreshMoveList() {
    if (moveList_ != nullptr && moveList_->isVisible()) {
        ShowTurnsInList();
    }
}

std::vector<SquareOutline> RecordCommands::Outlines(int boardSize) const {
    return Widened(lastTurnOutlines_, boardSize);
}

std::vector<SquareOutline> RecordCommands::ShownTurnMarks(int boardSize) const {
    return Widened(TurnMarksShown(), boardSize);
}

std::vector<SquareOutline> RecordCommands::Widened(std::vector<SquareOutline> outlines,
                                                   int boardSize) {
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
        moveList_->PlayOn = [this] {
            if (PlayOn) {
                controller_.Guarded([this] { PlayOn(); });
            }
        };
        // As tall as the main window, beside it (the side windows' rule).
        moveList_->resize(moveList_->width(), window_.height());
    }
    moveList_->show();
    moveList_->raise();
    Show();
    ShowTurnsInList();
}

std::optional<std::string> RecordCommands::RunRecordFileDialog(bool save) {
    DialogFolders& folders = controller_.Ui().Folders;
    std::optional<std::string> chosen =
        RunRecordDialog ? RunRecordDialog(save)
                        : RunQtRecordDialog(save, folders.StartFolder(FileKind::Record));
    if (chosen) {
        folders.Used(FileKind::Record, *chosen);
    }
    return chosen;
}

std::optional<std::string> RecordCommands::RunQtRecordDialog(bool save, const QString& folder) {
    QFileDialog dialog(&window_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QCoreApplication::translate("RecordCommands", RecordFilter));
    dialog.setDefaultSuffix(RecordSuffix);
    dialog.setWindowTitle(
        save ? QCoreApplication::translate("RecordCommands", "Exportovať záznam hry")
             : QCoreApplication::translate("RecordCommands", "Importovať záznam hry"));
    dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

std::string RecordCommands::RecordText() const {
    PdnTags tags;
    tags.Date = QDate::currentDate().toString("yyyy.MM.dd").toStdString();
    tags.Termination = PdnTermination(controller_.Game());
    if (NamePlayers) {
        NamePlayers(tags);
    }
    std::vector<PdnTurnNote> notes = ReviewNotes ? ReviewNotes() : std::vector<PdnTurnNote>{};
    std::string result = PdnResult(controller_.Game());
    // Under a clock the record says which, each turn's clock, and a flag's end.
    const GameClock& clock = controller_.Clock();
    if (clock.Enabled()) {
        tags.TimeControl = TimeControlTag(clock.Control());
        const std::vector<std::optional<ClockMs>> clocks = controller_.TurnClocks();
        notes.resize(std::max(notes.size(), clocks.size()));
        for (std::size_t turn = 0; turn < clocks.size(); ++turn) {
            notes[turn].ClockMs = clocks[turn];
        }
    }
    if (const int lost = controller_.LostOnTime(); lost != 0) {
        tags.Termination = PdnTerminationTimeForfeit;
        result = lost == White ? "0-2" : "2-0";
    }
    return FormatPdn(controller_.Record(), tags, result, notes);
}

void RecordCommands::Export() {
    controller_.LeaveEditing(); // the game's record, with the game on the board again
    ExportText(RecordText());
}

void RecordCommands::ExportText(const std::string& text) {
    const std::optional<std::string> chosen = RunRecordFileDialog(true);
    if (!chosen) {
        return;
    }
    try {
        WritePdnFile(*chosen, text);
    } catch (const std::exception&) {
        controller_.Ui().ShowMessage(ExportFailedMessage);
    }
}

void RecordCommands::Import() {
    controller_.LeaveEditing(); // what is imported takes the game's place
    const std::optional<std::string> chosen = RunRecordFileDialog(false);
    if (!chosen) {
        return;
    }
    // Nothing is touched until a game has been read, replayed and chosen: a refused or
    // cancelled import leaves the game on the board whole.
    std::vector<PdnGameEntry> games;
    try {
        games = ReadPdnGames(*chosen, controller_.Settings());
    } catch (const PdnError& refused) {
        ShowImportRefusal(refused.what());
        return;
    }
    AdoptChosen(std::move(games));
}

void RecordCommands::AdoptChosen(std::vector<PdnGameEntry> games) {
    const std::optional<std::size_t> index = games.size() == 1 ? 0 : ChooseGame(games);
    if (!index || *index >= games.size()) {
        return;
    }
    PdnGameEntry& entry = games[*index];
    if (!entry.Game) {
        ShowImportRefusal(entry.Refusal);
        return;
    }
    controller_.Adopt(entry.Game->State, std::move(entry.Game->Record),
                      entry.Game->End == PdnEnd::DrawButton);
}

void RecordCommands::CopyPosition() {
    const GameSnapshot shown{controller_.ShownPieces(), controller_.ShownReferee(), false};
    QGuiApplication::clipboard()->setText(QString::fromStdString(FormatFen(shown)));
}

void RecordCommands::CopyGame() {
    controller_.LeaveEditing();
    QGuiApplication::clipboard()->setText(QString::fromStdString(RecordText()));
}

void RecordCommands::Paste() {
    controller_.LeaveEditing(); // what is pasted takes the game's place
    const std::string text = QGuiApplication::clipboard()->text().trimmed().toStdString();
    if (text.empty()) {
        controller_.Ui().ShowMessage(EmptyClipboardMessage);
        return;
    }
    try {
        // A position alone ("W:W21,22:B1") is a game that starts there, as a record with a
        // FEN tag and no turns would be.
        if (LooksLikeFen(text)) {
            GameRecord record;
            record.Start = ParseFen(text);
            const GameSnapshot start = record.Start;
            controller_.Adopt(start, std::move(record), false);
            return;
        }
        AdoptChosen(ParsePdnGames(text, controller_.Settings()));
    } catch (const PdnError& refused) {
        ShowImportRefusal(refused.what());
    }
}

std::optional<std::size_t> RecordCommands::ChooseGame(const std::vector<PdnGameEntry>& games) {
    return RunGameChoice ? RunGameChoice(games) : ChooseRecordedGame(&window_, games);
}

void RecordCommands::ShowImportRefusal(const std::string& why) {
    controller_.Ui().ShowMessage(std::string(ImportFailedMessage) + "\r\n" + why);
}

bool RecordCommands::ResumeAvailable() const {
    return ResumePairExists(QFile::encodeName(ResumeFolder).toStdString());
}

void RecordCommands::Resume() {
    controller_.LeaveEditing();
    std::optional<ResumedGame> resumed;
    const std::string folder = QFile::encodeName(ResumeFolder).toStdString();
    try {
        // Read whole and checked before anything is replaced, as an opened game is.
        resumed = ReadResumedGame(folder, controller_.Settings());
    } catch (const std::exception& failure) {
        // Set aside with the reason, so that the next close does not write over it unseen.
        if (const std::optional<SetAsideGame> damaged =
                SetAsideDamagedResumePair(folder, failure.what(), std::time(nullptr))) {
            ShowSetAside(*damaged);
            return;
        }
    }
    if (!resumed) {
        controller_.Ui().ShowMessage(ResumeFailedMessage);
        return;
    }
    controller_.Adopt(resumed->State, std::move(resumed->Record), resumed->EndedByDraw);
}

void RecordCommands::ShowSetAside(const SetAsideGame& damaged) {
    std::string text = std::string(KeptGameDamagedMessage) + "\r\n" + damaged.File + "\r\n" +
                       damaged.Reason + "\r\n";
    text += damaged.Copy.empty() ? std::string(KeptGameNotMovedMessage)
                                 : std::string(KeptGameCopyMessage) + "\r\n" + damaged.Copy;
    controller_.Ui().ShowMessage(text);
}

std::optional<std::size_t>
RecordCommands::AskWhichToContinue(const std::vector<InterruptedGame>& games) {
    if (AskToContinue) {
        return AskToContinue(games);
    }
    if (games.size() == 1) {
        return AskToContinueInterruptedGame(window_) ? std::optional<std::size_t>(0) : std::nullopt;
    }
    QStringList rows;
    for (const InterruptedGame& game : games) {
        rows << InterruptedGameRow(game);
    }
    const std::optional<int> chosen = ChooseInterruptedGame(&window_, rows);
    return chosen ? std::optional<std::size_t>(static_cast<std::size_t>(*chosen)) : std::nullopt;
}

void RecordCommands::BeginSession() {
    MovePlayerFiles(OldResumeFolder, ResumeFolder);
    const std::filesystem::path folder = QFile::encodeName(ResumeFolder).toStdString();
    KeptGamesAtStart found = ExamineKeptGames(folder, controller_.Settings(), std::time(nullptr));
    journaling_ = true;
    for (const SetAsideGame& damaged : found.Damaged) {
        ShowSetAside(damaged);
    }
    if (found.Interrupted.empty()) {
        return;
    }
    const std::optional<std::size_t> chosen = AskWhichToContinue(found.Interrupted);
    if (chosen && *chosen < found.Interrupted.size()) {
        InterruptedGame game = std::move(found.Interrupted[*chosen]);
        found.Interrupted.erase(found.Interrupted.begin() + static_cast<std::ptrdiff_t>(*chosen));
        // The window goes on in the interrupted game's own file.
        journal_->Adopt(KeptGame(folder, game.File, std::move(game.Lock)));
        controller_.Adopt(game.Game.State, std::move(game.Game.Record), game.Game.EndedByDraw);
    }
    LetGoOfInterruptedGames(folder, std::move(found.Interrupted));
}

// A game worth keeping: anything but a new game untouched, which would only put a game with
// nothing in it in place of the one kept before. A finished game is kept finished.
bool RecordCommands::WorthKeeping() const {
    const GameRecord& record = controller_.Record();
    return controller_.Game().Referee.GameOver || !record.Steps.empty() || !record.FromInitial();
}

JournalWriter::Entry RecordCommands::CurrentEntry() const {
    const int computer = controller_.ComputerSide();
    return {QFile::encodeName(ResumeFolder).toStdString(),
            FormatSavedGame(controller_.Game()),
            controller_.Record(),
            PdnResult(controller_.Game()),
            QDate::currentDate().toString("yyyy.MM.dd").toStdString(),
            PdnTermination(controller_.Game()),
            computer == White ? ComputerName : PersonName,
            computer == Black ? ComputerName : PersonName};
}

void RecordCommands::JournalGame() {
    if (journaling_ && WorthKeeping()) {
        journal_->Keep(CurrentEntry());
    }
}

void RecordCommands::ToggleLastTurnMark() {
    markLastTurn_ = !markLastTurn_;
    Options()->Set(MarkLastTurnKey, markLastTurn_);
    Show();
    controller_.RequestRepaint();
}

std::optional<std::string> RecordCommands::FlushJournal() {
    return journal_->Flush();
}

// At the close the game is written once more and waited for: whatever the journal has not
// written yet is not lost. Only then does it become the last game, the newest closed one.
void RecordCommands::SaveForResume() {
    if (WorthKeeping()) {
        journal_->Keep(CurrentEntry());
    }
    if (const std::optional<std::string> failure = journal_->Close()) {
        controller_.Ui().ShowMessage(*failure);
    }
}

} // namespace pelmo
