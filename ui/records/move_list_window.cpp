#include "move_list_window.h"

#include "evaluation_graph.h"
#include "ui/desktop/side_windows.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace pelmo {

namespace {

// The colours of the game's wood and parchment, so the list looks like part of the game.
const char* const ListStyle =
    "QTableWidget { background: rgb(244, 232, 204); alternate-background-color: rgb(236, 220, "
    "184); color: rgb(60, 36, 8); gridline-color: rgb(200, 170, 120);"
    " selection-background-color: rgb(140, 100, 26); selection-color: white; }"
    "QHeaderView::section { background: rgb(120, 64, 24); color: rgb(244, 232, 204);"
    " border: none; padding: 2px 6px; font-weight: bold; }";

// Wide enough for a point per turn of a long game, and for a verdict beside a turn.
constexpr int kWidthWithGraph = 360;

} // namespace

MoveListWindow::MoveListWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    MakeSideWindow(*this);

    table_ = new QTableWidget(0, 2, this);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setAlternatingRowColors(true);
    table_->setStyleSheet(ListStyle);
    table_->setFocusPolicy(Qt::StrongFocus);
    connect(table_, &QTableWidget::cellClicked, this,
            [this](int row, int column) { CellClicked(row, column); });
    // The keyboard: the turn the arrow keys land on is shown, and Enter shows it again after
    // the return to the game.
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { CellClicked(row, column); });
    connect(table_, &QTableWidget::activated, this,
            [this](const QModelIndex& index) { CellClicked(index.row(), index.column()); });

    graph_ = new EvaluationGraph(this);
    graph_->TurnChosen = [this](int turn) {
        if (TurnChosen) {
            TurnChosen(turn);
        }
    };
    graph_->hide();

    note_ = new QLabel(this);
    note_->setWordWrap(true);
    back_ = new QPushButton(this);
    connect(back_, &QPushButton::clicked, this, [this] {
        if (BackToGame) {
            BackToGame();
        }
    });

    playOn_ = new QPushButton(this);
    connect(playOn_, &QPushButton::clicked, this, [this] {
        if (PlayOn) {
            PlayOn();
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(table_);
    layout->addWidget(graph_);
    layout->addWidget(note_);
    layout->addWidget(playOn_);
    layout->addWidget(back_);
    SetBrowsing(false);
    Retranslate();
    resize(240, 400);
}

// Every text of the window, set again whenever the language changes.
void MoveListWindow::Retranslate() {
    setWindowTitle(tr("Priebeh hry"));
    table_->setHorizontalHeaderLabels({tr("Biely"), tr("Čierny")});
    back_->setText(tr("Späť k hre"));
    back_->setToolTip(tr("Zobraziť opäť hru tak, ako práve stojí (Esc)"));
    playOn_->setText(tr("Hrať od tejto pozície"));
    playOn_->setToolTip(tr("Začať novú hru z pozície na šachovnici"));
    ShowNote();
}

void MoveListWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QWidget::changeEvent(event);
}

void MoveListWindow::ShowTurns(const std::vector<RecordedTurn>& turns, int highlighted) {
    // Moving the highlight here chooses no turn.
    const QSignalBlocker quiet(table_);
    cells_.clear();
    int row = -1;
    for (std::size_t k = 0; k < turns.size(); ++k) {
        const int column = turns[k].Color == White ? 0 : 1;
        // A new row for every White turn, and for a first turn that is Black's.
        if (row < 0 || column == 0) {
            ++row;
        }
        cells_.emplace_back(row, column);
    }
    table_->clearContents();
    table_->setRowCount(row + 1);
    for (int r = 0; r <= row; ++r) {
        table_->setVerticalHeaderItem(r, new QTableWidgetItem(QString("%1.").arg(r + 1)));
    }
    for (std::size_t k = 0; k < turns.size(); ++k) {
        auto* item = new QTableWidgetItem(QString::fromStdString(FormatTurn(turns[k])));
        item->setTextAlignment(Qt::AlignCenter);
        table_->setItem(cells_[k].first, cells_[k].second, item);
    }
    if (highlighted >= 0 && highlighted < static_cast<int>(cells_.size())) {
        const auto [r, c] = cells_[static_cast<std::size_t>(highlighted)];
        table_->setCurrentCell(r, c);
        table_->scrollToItem(table_->item(r, c));
    } else {
        table_->setCurrentCell(-1, -1);
    }
}

void MoveListWindow::ShowReview(const std::vector<TurnAnnotation>& turns, int highlighted) {
    std::vector<int> points;
    for (std::size_t k = 0; k < turns.size() && k < cells_.size(); ++k) {
        if (QTableWidgetItem* item = table_->item(cells_[k].first, cells_[k].second)) {
            if (!turns[k].Verdict.isEmpty()) {
                item->setText(item->text() + "  " + turns[k].Verdict);
            }
            item->setToolTip(turns[k].Tip);
        }
        points.push_back(turns[k].After);
    }
    // The graph takes room of its own when it comes, rather than the table's, as far as the
    // screen has room; the table scrolls where it has not.
    const bool graphComes = !points.empty() && graph_->isHidden() && isVisible();
    graph_->setVisible(!points.empty());
    if (graphComes) {
        resize(std::max(width(), kWidthWithGraph), height() + graph_->minimumHeight() + 6);
        FitSideWindow(*this);
    }
    graph_->SetPoints(std::move(points), highlighted);
}

void MoveListWindow::SetBrowsing(bool browsing) {
    browsing_ = browsing;
    ShowNote();
    back_->setEnabled(browsing);
    playOn_->setVisible(browsing);
}

void MoveListWindow::ShowNote() {
    note_->setText(browsing_ ? tr("Na šachovnici je zobrazená pozícia po vybranom ťahu. Hra sa "
                                  "nemení; pokračovať môžete po návrate k hre.")
                             : tr("Kliknutím na ťah zobrazíte pozíciu po ňom."));
}

QString MoveListWindow::CellText(int row, int column) const {
    const QTableWidgetItem* item = table_->item(row, column);
    return item != nullptr ? item->text() : QString();
}

QString MoveListWindow::CellToolTip(int row, int column) const {
    const QTableWidgetItem* item = table_->item(row, column);
    return item != nullptr ? item->toolTip() : QString();
}

int MoveListWindow::RowCount() const {
    return table_->rowCount();
}

std::pair<int, int> MoveListWindow::CellOfTurn(int turn) const {
    return cells_.at(static_cast<std::size_t>(turn));
}

void MoveListWindow::CellClicked(int row, int column) {
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        if (cells_[k] == std::make_pair(row, column) && TurnChosen) {
            TurnChosen(static_cast<int>(k));
            return;
        }
    }
}

void MoveListWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && back_->isEnabled() && BackToGame) {
        BackToGame();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace pelmo
