#include "interrupted_choice.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace pelmo {

std::optional<int> ChooseInterruptedGame(QWidget* parent, const QStringList& rows) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::applicationName());
    auto* layout = new QVBoxLayout(&dialog);
    auto* question = new QLabel(
        QCoreApplication::translate("RecordCommands", "Minule sa neukončilo správne viac hier. "
                                                      "V ktorej chceš pokračovať?"),
        &dialog);
    question->setWordWrap(true);
    layout->addWidget(question);
    auto* list = new QListWidget(&dialog);
    list->addItems(rows);
    list->setCurrentRow(0);
    // Wide enough for the longest row, so that no row is cut; never wider than the screen's
    // half, where the rows scroll instead.
    list->setMinimumWidth(std::min(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                                       list->verticalScrollBar()->sizeHint().width(),
                                   std::max(320, dialog.screen()->availableSize().width() / 2)));
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* yes = buttons->addButton(QCoreApplication::translate("RecordCommands", "Áno"),
                                          QDialogButtonBox::AcceptRole);
    buttons->addButton(QCoreApplication::translate("RecordCommands", "Nie"),
                       QDialogButtonBox::RejectRole);
    yes->setDefault(true);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    list->setFocus();
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) {
        return std::nullopt;
    }
    return list->currentRow();
}

} // namespace pelmo
