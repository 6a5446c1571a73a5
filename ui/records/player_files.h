#pragma once

// Where the player's own files live: one folder, `pelmo` under the data home
// ($XDG_DATA_HOME/pelmo, usually ~/.local/share/pelmo), the folder the installed launcher
// runs the game in. Earlier versions kept the game for later in Qt's folder for the
// application (~/.local/share/Pelmo); what is found there is moved over once.
//
// The folder also holds a marker for each running game, set at the start and removed at a
// normal close: a marker whose game no longer runs tells the next start that the game ended
// abnormally (a crash, a kill, a lost session). A marker per process keeps a second window
// from taking the first one's marker for a leftover.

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

// Sets this process's marker in the folder and removes those of games that no longer run.
// True when there was one: the last game did not close normally.
bool MarkGameRunning(const QString& folder);
// Removes this process's marker: a normal close.
void MarkGameClosed(const QString& folder);

} // namespace pelmo
