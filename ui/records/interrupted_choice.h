#pragma once

// The question after several windows ended abnormally: which of their games to continue.
// One row a game (the newest first, as the caller gives them); Enter or a double click takes
// the highlighted one, "Nie" or Escape none.

#include <QStringList>
#include <optional>

class QWidget;

namespace pelmo {

// The row chosen, or nothing when the player continues none.
std::optional<int> ChooseInterruptedGame(QWidget* parent, const QStringList& rows);

} // namespace pelmo
