#pragma once

// Where the player's own files live: one folder, `pelmo` under the data home
// ($XDG_DATA_HOME/pelmo, usually ~/.local/share/pelmo), the folder the installed launcher
// runs the game in. Earlier versions kept the game for later in Qt's folder for the
// application (~/.local/share/Pelmo); what is found there is moved over once.
//
// The folder also holds the game of every running window, each in a file of its own that the
// window keeps locked (persistence/resume_pair.h): a file nobody holds tells the next start
// that its window ended abnormally (a crash, a kill, a lost session).

#include <QString>

namespace pelmo {

// The one folder for the player's files.
QString PlayerFolder();
// Where earlier versions kept the game for later.
QString OldPlayerFolder();

// Moves every file of `oldFolder` that `folder` lacks into `folder` (made when missing), and
// removes `oldFolder` once it is empty. A file of the same name already in `folder` wins; the
// old one stays where it is. Returns how many files were moved.
int MovePlayerFiles(const QString& oldFolder, const QString& folder);

} // namespace pelmo
