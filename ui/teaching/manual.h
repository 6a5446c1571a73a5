#pragma once

// The manual installed with the game, in each of its languages, and the about box that leads
// to it.

#include "ui/desktop/language.h"

#include <QString>
#include <string>

namespace pelmo {

class QtToolkit;

// The manual's page in a language (index.html, en/index.html): the installed copy beside the
// program, else the repository's copy (a game started from its build tree); a language without
// a manual of its own gets the Slovak one; else where the installed copy belongs.
QString ManualPath(Language language);

// The about box: the game with its version and its licence, where the manual is, and that it
// opens after "OK". Three lines, joined by CR LF.
std::string AboutText(const QString& manualPath);

// Said when no browser opened the manual: where the player finds it.
std::string ManualNotOpenedText(const QString& manualPath);

// "O hre...": the about box, then the manual of the window's language in the browser, or, when
// none opens it, where it is.
void ShowAbout(QtToolkit& ui);

} // namespace pelmo
