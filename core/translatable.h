#pragma once

// Marks a text the window shows to the player. The layers without Qt hand their texts over in
// Slovak, the game's own language; the window looks them up under `context` in the chosen
// language's translation when it shows them. Qt's lupdate collects every text so marked into
// the translation sources (it reads this name as QT_TRANSLATE_NOOP: see ui/CMakeLists.txt).
#define PELMO_TRANSLATE_NOOP(context, text) text
