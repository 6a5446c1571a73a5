#pragma once

// The game record reader refuses a record in the window's own words, Slovak (the window
// translates them through its language files). The command line speaks English alone, so it
// says the same in English of its own.

#include <string>
#include <string_view>

namespace pelmo::engine::cli {

// The refusal in English: each of its lines by the pattern it matches, the parts the pattern
// leaves open (a turn's name, its text, a result) carried over and themselves translated
// when they are one of the patterns. Lines joined by "; ". A line of no known pattern gives
// a plain "the record cannot be read", so that no Slovak reaches the command line.
std::string RecordMessageInEnglish(std::string_view message);

} // namespace pelmo::engine::cli
