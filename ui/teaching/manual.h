#pragma once

// The manual installed with the game, and the about box that leads to it.

#include <QString>
#include <string>

namespace pelmo {

// The manual's index.html: the installed copy beside the program, else the repository's copy
// (a game started from its build tree), else where the installed copy belongs.
QString ManualPath();

// The about box: who made the game (with its version), where the manual is, and that it
// opens after "OK". Three lines, joined by CR LF.
std::string AboutText(const QString& manualPath);

} // namespace pelmo
