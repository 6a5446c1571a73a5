/*
 * Adds finished games to the library file on a background job and lists what the file holds. Keep
 * gathers a copy of the game from the controller, the job writes it, and its completion refreshes
 * the window if it is visible. Refresh replaces library_, and ShowGames fills the table from it
 * through the opponent and outcome filters. Each row carries its game's index in library_.Games,
 * by which Selected finds the game to open, export or delete, however the table is sorted or
 * filtered.
 */
#include "library_window.h"

#include "engine/search.h"
#include "game_end_commands.h"
#include "new_game_dialog.h"
#include "persistence/file_error.h"
#include "persistence/nastavenia.h"
#include "ui/desktop/message_place.h"
#include "ui/desktop/side_windows.h"
#include "ui/play/game_controller.h"
#include "ui/records/record_commands.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>
#include <utility>

namespace pelmo {

namespace {

// The order must match the header labels set in Retranslate; ColumnCount, being last, is the
// number of columns.
enum Column { DateColumn, PlayersColumn, ResultColumn, TurnsColumn, ColumnCount };

// The row's game: its index in the library, kept with the first cell so that sorting the
// table keeps each row's game.
constexpr int kGameRole = Qt::UserRole;

// How long a failure to keep a game stays in the message place.
constexpr int kFailureShownMs = 8000;

// PlayersEnd::None means that the players did not end the game themselves, so it counts as ended
// on the board.
GameEnding EndingOf(PlayersEnd how) {
    switch (how) {
    case PlayersEnd::Resignation:
        return GameEnding::Resigned;
    case PlayersEnd::DrawAgreement:
        return GameEnding::DrawAgreed;
    case PlayersEnd::TimeForfeit:
        return GameEnding::OnTime;
    case PlayersEnd::None:
        break;
    }
    return GameEnding::OnTheBoard;
}

QString LevelName(int level) {
    return QCoreApplication::translate("ComputerPlayer", engine::LevelInfo(level).Name);
}

QString OutcomeText(GameOutcome outcome) {
    switch (outcome) {
    case GameOutcome::Win:
        return LibraryWindow::tr("výhra");
    case GameOutcome::Draw:
        return LibraryWindow::tr("remíza");
    case GameOutcome::Loss:
        break;
    }
    return LibraryWindow::tr("prehra");
}

QString EndingText(GameEnding ending) {
    switch (ending) {
    case GameEnding::Resigned:
        return LibraryWindow::tr("vzdaním");
    case GameEnding::DrawAgreed:
        return LibraryWindow::tr("dohodou");
    case GameEnding::OnTime:
        return LibraryWindow::tr("na čas");
    case GameEnding::OnTheBoard:
        break;
    }
    return {};
}

// "2-0 výhra vzdaním": the result, what it was for the player, and how it came.
QString ResultText(const LibraryEntry& game) {
    QString text = QString::fromStdString(game.Result);
    // Both additions are optional: a game without an outcome for the player shows the bare result,
    // and one ended on the board names no ending, as in "2-0 výhra".
    if (const std::optional<GameOutcome> outcome = PlayerOutcome(game)) {
        text += ' ' + OutcomeText(*outcome);
    }
    const QString ending = EndingText(game.Ending);
    if (!ending.isEmpty()) {
        text += ' ' + ending;
    }
    return text;
}

// A game's date, and for games of one day the order they were played in.
class DateItem final : public QTableWidgetItem {
  public:
    DateItem(const QString& date, int game) : QTableWidgetItem(date) { setData(kGameRole, game); }
    bool operator<(const QTableWidgetItem& other) const override {
        // Keep writes dates as year, month and day with leading zeros, so comparing them as text
        // puts them in order of time: month 02 comes before month 10. Equal dates fall back to the
        // index in the library, compared as a number so that game 9 comes before game 10.
        const int byDate = text().compare(other.text());
        return byDate != 0 ? byDate < 0 : data(kGameRole).toInt() < other.data(kGameRole).toInt();
    }
};

// Who played, in the window's language: the computer by its level, a person by name, or by
// colour where the record has the colour's default.
QString PlayersText(const LibraryEntry& game) {
    const auto side = [&](int color, const std::string& tag) {
        // A computer side with level 0 is not named by level; it falls through to the tag in the
        // record.
        if (color == game.ComputerSide && game.ComputerLevel != 0) {
            return LibraryWindow::tr("počítač (%1)").arg(LevelName(game.ComputerLevel));
        }
        const PdnTags defaults;
        // A tag equal to the default of a fresh PdnTags means that no name was given, so the
        // colour is shown in the window's language instead of the stored word.
        if (tag == (color == White ? defaults.White : defaults.Black)) {
            return color == White ? LibraryWindow::tr("Biely") : LibraryWindow::tr("Čierny");
        }
        return QString::fromStdString(tag);
    };
    return side(White, game.White) + " – " + side(Black, game.Black);
}

QString OpponentName(int level) {
    return level == 0 ? LibraryWindow::tr("Ľudia") : LevelName(level);
}

} // namespace

LibraryWindow::LibraryWindow(GameController& controller, RecordCommands& records,
                             MessagePlace* messages, QWidget* parent)
    : QWidget(parent, Qt::Window), controller_(controller), records_(records), messages_(messages) {
    // Closing only hides the window. The object has to stay, because Keep and its completion work
    // on it whether it is shown or not.
    setAttribute(Qt::WA_DeleteOnClose, false);
    MakeSideWindow(*this);

    opponentFilter_ = new QComboBox(this);
    resultFilter_ = new QComboBox(this);
    const auto filtered = [this] {
        // The combo boxes carry the filter values as item data, with -1 for all. A negative
        // outcome becomes an empty optional; the others are cast back to GameOutcome.
        const int outcome = resultFilter_->currentData().toInt();
        SetFilter(opponentFilter_->currentData().toInt(),
                  outcome < 0 ? std::nullopt
                              : std::optional<GameOutcome>(static_cast<GameOutcome>(outcome)));
    };
    // activated comes only from the player's own choice, so SetFilter and Retranslate can set the
    // current index without running the filter again.
    connect(opponentFilter_, &QComboBox::activated, this, filtered);
    connect(resultFilter_, &QComboBox::activated, this, filtered);

    table_ = new QTableWidget(0, ColumnCount, this);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(PlayersColumn, QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setAlternatingRowColors(true);
    table_->setSortingEnabled(true);
    table_->sortByColumn(DateColumn, Qt::DescendingOrder); // the newest first
    // The three buttons are created further down. The lambda may use them because the table has no
    // rows yet, so no selection can change before they exist.
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
        const bool chosen = Selected() != nullptr;
        open_->setEnabled(chosen);
        export_->setEnabled(chosen);
        delete_->setEnabled(chosen);
    });
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { OpenSelected(); });

    recordHeading_ = new QLabel(this);
    QFont bold = recordHeading_->font();
    bold.setBold(true);
    recordHeading_->setFont(bold);
    record_ = new QLabel(this);
    record_->setWordWrap(true);
    record_->setTextFormat(Qt::PlainText);

    open_ = new QPushButton(this);
    export_ = new QPushButton(this);
    delete_ = new QPushButton(this);
    connect(open_, &QPushButton::clicked, this, [this] { OpenSelected(); });
    connect(export_, &QPushButton::clicked, this, [this] { ExportSelected(); });
    connect(delete_, &QPushButton::clicked, this, [this] { DeleteSelected(); });

    auto* filters = new QHBoxLayout;
    filters->addWidget(opponentFilter_, 1);
    filters->addWidget(resultFilter_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open_);
    buttons->addWidget(export_);
    buttons->addWidget(delete_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(filters);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    layout->addWidget(recordHeading_);
    layout->addWidget(record_);
    // Must come after all widgets are created: it sets their texts, fills both combo boxes and,
    // through ShowGames, disables the buttons.
    Retranslate();
    resize(420, 460);
}

// Runs at construction and at each change of language. Clearing a combo box loses its current
// index, so the index is remembered and set again; the items come back in the same order, so it
// still means the same choice. In the first run the empty boxes give -1, which std::max turns into
// 0, the entry for all.
void LibraryWindow::Retranslate() {
    setWindowTitle(tr("Moje hry — Pelmo"));
    table_->setHorizontalHeaderLabels({tr("Dátum"), tr("Hráči"), tr("Výsledok"), tr("Ťahy")});
    const int opponent = opponentFilter_->currentIndex();
    opponentFilter_->clear();
    opponentFilter_->addItem(tr("Všetci súperi"), -1);
    for (int level = 1; level <= engine::kLevelCount; ++level) {
        opponentFilter_->addItem(LevelName(level), level);
    }
    opponentFilter_->addItem(OpponentName(0), 0);
    opponentFilter_->setCurrentIndex(std::max(opponent, 0));
    const int outcome = resultFilter_->currentIndex();
    resultFilter_->clear();
    resultFilter_->addItem(tr("Všetky výsledky"), -1);
    resultFilter_->addItem(tr("Výhry"), static_cast<int>(GameOutcome::Win));
    resultFilter_->addItem(tr("Remízy"), static_cast<int>(GameOutcome::Draw));
    resultFilter_->addItem(tr("Prehry"), static_cast<int>(GameOutcome::Loss));
    resultFilter_->setCurrentIndex(std::max(outcome, 0));
    open_->setText(tr("Otvoriť"));
    open_->setToolTip(tr("Prezrieť si hru v Priebehu hry"));
    export_->setText(tr("Exportovať…"));
    delete_->setText(tr("Vymazať…"));
    recordHeading_->setText(tr("Vaše výsledky"));
    ShowGames();
}

void LibraryWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QWidget::changeEvent(event);
}

std::filesystem::path LibraryWindow::FolderPath() const {
    return QFile::encodeName(Folder).toStdString();
}

// Without a message place the failure goes unsaid and the caller carries on.
void LibraryWindow::SayFailure(const QString& text) {
    if (messages_ != nullptr) {
        messages_->Say(MessagePlace::Topic::Failure, {.Text = text, .ForMs = kFailureShownMs});
    }
}

// Everything is read from the controller here, on the window's thread, into a FinishedGame that
// the job then owns, so play can go on while the file is written. With no folder set nothing is
// kept and Kept is not called.
void LibraryWindow::Keep() {
    if (Folder.isEmpty()) {
        return;
    }
    const TGame& game = controller_.Game();
    FinishedGame finished;
    finished.Record = controller_.Record();
    finished.Result = PdnResult(game);
    finished.Ending = EndingOf(game.Referee.EndedBy);
    finished.Date = QDate::currentDate().toString("yyyy.MM.dd").toStdString();
    PdnTags tags;
    // NamePlayers overwrites only the sides it has a name for. The others keep the default tags,
    // which PlayersText later recognises and translates.
    NamePlayers(tags, controller_, PlayerNames::Stored());
    finished.White = tags.White;
    finished.Black = tags.Black;
    finished.ComputerSide = controller_.ComputerSide();
    // Level 0 marks a game without the computer, whatever level the controller has set; the filter
    // and the record use the same value for people.
    finished.ComputerLevel = finished.ComputerSide != 0 ? controller_.ComputerLevel() : 0;
    finished.NoMoveIsDraw = controller_.Settings().NoMoveIsDraw;
    if (controller_.Clock().Enabled()) {
        finished.Clock = controller_.Clock().Control();
        for (const std::optional<ClockMs>& clock : controller_.TurnClocks()) {
            // A turn without a clock reading is stored as 0 rather than skipped, so the later
            // readings keep their turn's position.
            finished.Clocks.push_back(clock.value_or(0));
        }
    }
    // The job returns a message when it fails and nothing when it succeeds. Kept is called last in
    // both cases, after a visible list has been refreshed.
    keeping_.Start([folder = FolderPath(), finished = std::move(finished)](
                       const JobControl&) { return AddToGameLibrary(folder, finished); },
                   [this](const std::optional<std::string>& failure) {
                       if (failure) {
                           SayFailure(QCoreApplication::translate("Messages", failure->c_str()));
                       }
                       if (isVisible()) {
                           Refresh();
                       }
                       Kept();
                   });
}

void LibraryWindow::Refresh() {
    if (Folder.isEmpty()) {
        return;
    }
    try {
        library_ = ReadGameLibrary(FolderPath());
    } catch (const std::exception& failure) {
        // An unreadable library empties the list, so the table and the record do not go on showing
        // games from an earlier reading.
        library_ = {};
        SayFailure(tr("Moje hry sa nepodarilo prečítať.") + ' ' +
                   QString::fromLocal8Bit(failure.what()));
    }
    if (library_.SetAside && !toldSetAside_) {
        toldSetAside_ = true; // said once: the file is set aside only once
        SayFailure(QCoreApplication::translate("Messages", LibrarySetAsideMessage)
                       .arg(QFile::decodeName(library_.SetAside->filename().string().c_str())));
    }
    ShowGames();
}

// The boxes are set to match the filter, since the call may come from code as well as from the
// boxes. People are added after the levels, so with five levels opponent 0 is found at index 6. A
// value no item has shows the first entry, though opponent_ keeps the value given.
void LibraryWindow::SetFilter(int opponent, std::optional<GameOutcome> outcome) {
    opponent_ = opponent;
    outcome_ = outcome;
    opponentFilter_->setCurrentIndex(std::max(opponentFilter_->findData(opponent), 0));
    resultFilter_->setCurrentIndex(
        std::max(resultFilter_->findData(outcome ? static_cast<int>(*outcome) : -1), 0));
    ShowGames();
}

bool LibraryWindow::Listed(const LibraryEntry& game) const {
    // A game between people counts as level 0, so opponent 0 lists exactly those whose level comes
    // out as 0, while a negative opponent_ lets all pass.
    const int level = game.ComputerSide != 0 ? game.ComputerLevel : 0;
    if (opponent_ >= 0 && level != opponent_) {
        return false;
    }
    // Two optionals are compared: a game without an outcome for the player never equals a chosen
    // one, so it is listed only while no outcome is chosen.
    return !outcome_ || PlayerOutcome(game) == outcome_;
}

void LibraryWindow::ShowGames() {
    // Filled unsorted, then sorted again as the player last chose.
    table_->setSortingEnabled(false);
    table_->setRowCount(0);
    for (std::size_t k = 0; k < library_.Games.size(); ++k) {
        const LibraryEntry& game = library_.Games[k];
        if (!Listed(game)) {
            continue;
        }
        const int row = table_->rowCount();
        table_->insertRow(row);
        // k counts the games left out by the filter too, so it stays a valid index into
        // library_.Games.
        table_->setItem(row, DateColumn,
                        new DateItem(QString::fromStdString(game.Date), static_cast<int>(k)));
        table_->setItem(row, PlayersColumn, new QTableWidgetItem(PlayersText(game)));
        table_->setItem(row, ResultColumn, new QTableWidgetItem(ResultText(game)));
        auto* turns = new QTableWidgetItem;
        turns->setData(Qt::DisplayRole, game.Turns); // sorted as a number
        table_->setItem(row, TurnsColumn, turns);
    }
    table_->setSortingEnabled(true);
    // Refilling the table removes the selection, so the buttons that need one are disabled until a
    // row is chosen again.
    open_->setEnabled(false);
    export_->setEnabled(false);
    delete_->setEnabled(false);
    ShowRecord();
}

void LibraryWindow::ShowRecord() {
    record_->setText(RecordText());
}

// Counts all games of the library, not just those the filters let through, so the record stays the
// same while the list is narrowed.
QString LibraryWindow::RecordText() const {
    const std::vector<OpponentRecord> record = PlayerRecord(library_.Games);
    if (record.empty()) {
        return tr("Zatiaľ tu nie je žiadna dohraná hra.");
    }
    QStringList lines;
    for (const OpponentRecord& row : record) {
        QString line = tr("%1: výhry %2, remízy %3, prehry %4")
                           .arg(OpponentName(row.Level))
                           .arg(row.Wins)
                           .arg(row.Draws)
                           .arg(row.Losses);
        // A streak is mentioned from two games on; a single result is no streak.
        if (row.StreakLength > 1) {
            line += tr(" (posledné %1: %2)")
                        .arg(row.StreakLength)
                        .arg(row.Streak == GameOutcome::Win    ? tr("výhry")
                             : row.Streak == GameOutcome::Draw ? tr("remízy")
                                                               : tr("prehry"));
        }
        lines << line;
    }
    if (const std::optional<LevelAdvice> advice = AdviceOf(record)) {
        QString text = QCoreApplication::translate("Messages", std::string(advice->Text).c_str())
                           .arg(LevelName(advice->Beaten));
        // QString::arg replaces the lowest numbered place left in the text, so the beaten level
        // must go in first and the next one second. The second is filled only when there is a next
        // level.
        if (advice->Next != 0) {
            text = text.arg(LevelName(advice->Next));
        }
        lines << text;
    }
    return lines.join('\n');
}

int LibraryWindow::RowCount() const {
    return table_->rowCount();
}

QString LibraryWindow::CellText(int row, int column) const {
    const QTableWidgetItem* item = table_->item(row, column);
    return item != nullptr ? item->text() : QString();
}

void LibraryWindow::SelectRow(int row) {
    table_->selectRow(row);
}

// Whole rows are selected, so any selected cell gives the row, and its date cell gives the index.
// A missing cell or an index out of range yields null. The pointer leads into library_ and holds
// only until Refresh replaces it.
const LibraryEntry* LibraryWindow::Selected() const {
    const QList<QTableWidgetItem*> chosen = table_->selectedItems();
    if (chosen.isEmpty()) {
        return nullptr;
    }
    const QTableWidgetItem* date = table_->item(chosen.front()->row(), DateColumn);
    const int k = date != nullptr ? date->data(kGameRole).toInt() : -1;
    return k >= 0 && k < static_cast<int>(library_.Games.size())
               ? &library_.Games[static_cast<std::size_t>(k)]
               : nullptr;
}

// The game takes the board's place as an imported one does, ended as it ended, and the move
// list shows it to browse; undo brings back the game it replaced.
void LibraryWindow::OpenSelected() {
    const LibraryEntry* game = Selected();
    if (game == nullptr) {
        return;
    }
    // A game that cannot be opened is reported, and the move list is not brought up for it.
    try {
        ImportedGame opened = OpenLibraryGame(*game);
        controller_.Adopt(opened.State, std::move(opened.Record), opened.End == PdnEnd::DrawButton);
    } catch (const std::exception& refused) {
        SayFailure(QString::fromUtf8(refused.what()));
        return;
    }
    records_.ShowMoveList();
}

void LibraryWindow::ExportSelected() {
    if (const LibraryEntry* game = Selected()) {
        records_.ExportText(game->Text);
    }
}

void LibraryWindow::DeleteSelected() {
    const LibraryEntry* game = Selected();
    if (game == nullptr) {
        return;
    }
    const QString question = tr("Vymazať hru %1 (%2) z Mojich hier?")
                                 .arg(QString::fromStdString(game->Date), ResultText(*game));
    // The answer offered by default is passed as false, and without a yes nothing is deleted.
    const bool sure = AskToDelete ? AskToDelete(question) : AskYesNo(*this, question, false);
    if (!sure) {
        return;
    }
    try {
        // The game is identified by its text, not by its row or index.
        DeleteFromGameLibrary(FolderPath(), game->Text);
    } catch (const std::exception&) {
        SayFailure(tr("Hru sa nepodarilo vymazať z Mojich hier."));
    }
    // Read again after a failure too, so that the list shows what the file really holds.
    Refresh();
}

} // namespace pelmo
