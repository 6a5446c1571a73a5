#pragma once

// "Vyber hru zo záznamu": the choice among the games of a record file that holds several.
// One row a game: the players, the event, the date and the result as the file states them.
// A game that cannot be imported (damaged, another variant's, refused by the rules) is listed
// greyed with the reason, in its note and in the tooltip of its every cell, and cannot be
// chosen.

#include "persistence/pdn.h"

#include <QDialog>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace pelmo {

class RecordChoiceDialog : public QDialog {
  public:
    RecordChoiceDialog(QWidget* parent, const std::vector<PdnGameEntry>& games);

    // The game highlighted (the first that can be imported, at first); nothing when none can.
    std::optional<std::size_t> Chosen() const;

    // What the list shows (for tests).
    int RowCount() const;
    QString CellText(int row, int column) const;
    QString CellToolTip(int row, int column) const;
    bool Choosable(int row) const;
    void Highlight(int row);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();

    QLabel* intro_ = nullptr;
    std::vector<std::string> refusals_; // a row's refusal, empty for a game that can be chosen
    QTreeWidget* list_ = nullptr;
    QPushButton* import_ = nullptr;
};

// Shows the dialog; the chosen game's index, or nothing when the player cancels.
std::optional<std::size_t> ChooseRecordedGame(QWidget* parent,
                                              const std::vector<PdnGameEntry>& games);

} // namespace pelmo
