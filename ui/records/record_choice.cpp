/*
 * Lists the games of a record in a dialog and hands back the index of the one picked. The
 * constructor adds one row per entry in the vector's order and nothing sorts the list, so a row
 * number is also an index into the games passed in and into refusals_. Retranslate fills in the
 * texts that depend on the language, first from the constructor and then on a change of language.
 * The selection switches the import button through Chosen, which ChooseRecordedGame reads once the
 * dialog has been accepted.
 */
#include "record_choice.h"

#include "ui/desktop/language.h"
#include "ui/desktop/side_windows.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace pelmo {

namespace {

// In the order of the header labels set in Retranslate. ColumnCount stays last, since its value, 5
// here, is the number of columns.
enum Column { Players, Event, Date, Result, Note, ColumnCount };

QString FromFile(const std::string& text) {
    return QString::fromStdString(text);
}

// A refusal may run over several lines; the row shows it on one.
QString OnOneLine(const QString& text) {
    // The pair goes first: "a\r\nb" becomes "a b", while replacing '\n' alone would leave the '\r'
    // in the row.
    return QString(text).replace("\r\n", " ").replace('\n', ' ');
}

} // namespace

RecordChoiceDialog::RecordChoiceDialog(QWidget* parent, const std::vector<PdnGameEntry>& games)
    : QDialog(parent) {
    MakeSideWindow(*this); // beside the game, which the player may want to see meanwhile
    auto* intro = new QLabel(this);
    intro_ = intro;
    intro->setWordWrap(true);

    list_ = new QTreeWidget(this);
    list_->setColumnCount(ColumnCount);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAllColumnsShowFocus(true);
    for (const PdnGameEntry& game : games) {
        auto* row = new QTreeWidgetItem(list_);
        row->setText(Players, FromFile(game.Tags.White) + " – " + FromFile(game.Tags.Black));
        row->setText(Event, FromFile(game.Tags.Event));
        row->setText(Date, FromFile(game.Tags.Date));
        row->setText(Result, FromFile(game.Result));
        // Pushed for a playable game too, as an empty string, to keep the index equal to the row.
        // The text is stored untranslated, so each change of language starts from the original.
        refusals_.push_back(game.Game ? std::string() : game.Refusal);
        if (!game.Game) {
            // Listed, so that the player sees the file whole, but not to be chosen.
            row->setFlags(row->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    import_ = buttons->button(QDialogButtonBox::Ok);
    // Needs the rows, refusals_ and import_ in place, and comes before the columns are measured so
    // that headers and refusals count towards their widths.
    Retranslate();
    for (int column = 0; column < ColumnCount; ++column) {
        list_->resizeColumnToContents(column);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activation, such as a double click or Enter on a row, accepts at once without the import
    // button, so the row's own flag is checked here.
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item != nullptr && (item->flags() & Qt::ItemIsEnabled)) {
            accept();
        }
    });
    connect(list_, &QTreeWidget::itemSelectionChanged, this,
            [this] { import_->setEnabled(Chosen().has_value()); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    // Wide enough for every column, a refusal included, as far as the screen allows.
    const int wanted = list_->header()->length() + 2 * list_->frameWidth() + 40;
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const int most = screen != nullptr ? screen->availableGeometry().width() * 9 / 10 : wanted;
    // The inner max keeps the upper bound from falling below 640, as std::clamp requires. On a
    // screen 1920 wide the limit is 1728; on one 600 wide it would be 540, and the dialog stays at
    // 640.
    resize(std::clamp(wanted, 640, std::max(640, most)), 320);

    // Off first: highlighting a row below fires the selection signal connected above, which turns
    // it on. With no row to choose it stays off.
    import_->setEnabled(false);
    for (int row = 0; row < RowCount(); ++row) {
        if (Choosable(row)) {
            Highlight(row);
            break;
        }
    }
    list_->setFocus();
}

// Every text again in the language now chosen; the games' own tags stay as the file has them.
void RecordChoiceDialog::Retranslate() {
    setWindowTitle(QCoreApplication::translate("RecordChoice", "Vyberte hru zo záznamu"));
    intro_->setText(QCoreApplication::translate(
        "RecordChoice", "Záznam obsahuje viac hier. Vyberte, ktorú chcete importovať."));
    list_->setHeaderLabels({QCoreApplication::translate("RecordChoice", "Hráči"),
                            QCoreApplication::translate("RecordChoice", "Podujatie"),
                            QCoreApplication::translate("RecordChoice", "Dátum"),
                            QCoreApplication::translate("RecordChoice", "Výsledok"),
                            QCoreApplication::translate("RecordChoice", "Poznámka")});
    for (int row = 0; row < RowCount() && row < static_cast<int>(refusals_.size()); ++row) {
        const std::string& refusal = refusals_[static_cast<std::size_t>(row)];
        if (!refusal.empty()) {
            // The reason on the row's every cell: a greyed row explains itself wherever the
            // pointer rests on it.
            const QString shown = TranslatedMessage(refusal);
            QTreeWidgetItem* item = list_->topLevelItem(row);
            item->setText(Note, OnOneLine(shown));
            for (int column = 0; column < ColumnCount; ++column) {
                item->setToolTip(column, shown);
            }
        }
    }
    import_->setText(QCoreApplication::translate("RecordChoice", "Importovať"));
}

void RecordChoiceDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QDialog::changeEvent(event);
}

// Goes by the selection, not the current item, and checks the flag again, so a greyed row never
// yields an index.
std::optional<std::size_t> RecordChoiceDialog::Chosen() const {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty() || !(selected.constFirst()->flags() & Qt::ItemIsEnabled)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(list_->indexOfTopLevelItem(selected.constFirst()));
}

int RecordChoiceDialog::RowCount() const {
    return list_->topLevelItemCount();
}

// The row must lie between 0 and RowCount() - 1, because topLevelItem gives null outside that
// range; the same holds for the next two methods.
QString RecordChoiceDialog::CellText(int row, int column) const {
    return list_->topLevelItem(row)->text(column);
}

QString RecordChoiceDialog::CellToolTip(int row, int column) const {
    return list_->topLevelItem(row)->toolTip(column);
}

bool RecordChoiceDialog::Choosable(int row) const {
    return (list_->topLevelItem(row)->flags() & Qt::ItemIsEnabled) != 0;
}

// In single selection mode, making a selectable row current also selects it, so Chosen and the
// import button follow.
void RecordChoiceDialog::Highlight(int row) {
    list_->setCurrentItem(list_->topLevelItem(row));
}

std::optional<std::size_t> ChooseRecordedGame(QWidget* parent,
                                              const std::vector<PdnGameEntry>& games) {
    RecordChoiceDialog dialog(parent, games);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Chosen();
}

} // namespace pelmo
