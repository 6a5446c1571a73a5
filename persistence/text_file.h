#pragma once

// The text-file rules both of our formats share: the settings file and the saved games.
// Files are read whole into memory and parsed from a string, so the parsers can be fed
// bytes directly; files are written by building the whole text first and then replacing
// the target in one step. The line format and the file I/O live apart (line_format.h,
// whole_file.h); this header brings both.

#include "line_format.h"
#include "whole_file.h"
