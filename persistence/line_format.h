#pragma once

// The line format both of our text files share (the settings file and the saved games):
// integers, Booleans and lines, read from and written to a string. No file access.

#include "file_error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pelmo {

// Reads values the way the game's files have always been read, line by line:
// - an integer skips every character with a code up to 32 (blanks, tabs, line ends), then
//   takes the run of characters above 32, which must be a signed decimal integer in 32 bits;
//   at the end of the text it reads 0 without failing, and it leaves the position right
//   after the number, on the same line;
// - a line is everything up to the next line end; the line end (CR LF, LF or CR) is consumed;
// - a Boolean is a whole line converted by TextToBoolean.
class TextReader {
  public:
    explicit TextReader(std::string_view text) : text_(text) {}

    int ReadInteger();
    // The rest of the current line, without its line end; empty at the end of the text.
    std::string ReadLine();
    void SkipLine() { ReadLine(); }
    // Reads the rest of the current line and converts it. A line missing at the end of the
    // text fails like an empty one.
    bool ReadBoolean();
    bool AtEnd() const { return position_ >= text_.size(); }

  private:
    std::string_view text_;
    std::size_t position_ = 0;
};

// A signed decimal integer that fits 32 bits: an optional sign and at least one digit,
// nothing else; nothing when the text is anything else.
std::optional<int> ParseInteger(std::string_view text);

// "TRUE" and "FALSE" in any letter case, or an integer meaning true unless it is zero.
// Anything else throws, including an empty text and a word with a blank around it.
bool TextToBoolean(std::string_view text);

// Builds the text of a file: integers in plain decimal, Booleans as "TRUE"/"FALSE",
// every line ended by CR LF.
class TextWriter {
  public:
    void WriteInteger(int value);
    void WriteBoolean(bool value);
    void WriteChar(char value);
    void WriteLineEnd();
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

} // namespace pelmo
