#pragma once

// The text-file rules both of our formats share: the settings file and the saved games.
// Files are read whole into memory and parsed from a string, so the parsers can be fed
// bytes directly; files are written by building the whole text first and then replacing
// the target in one step.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pelmo {

// Every failure to read, parse or write one of our files. The commands catch it.
class TextFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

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

// The whole content of a regular file. Throws TextFileError when it cannot be opened or
// read, is not a regular file, or is larger than MaxFileSize.
std::string ReadWholeFile(const std::filesystem::path& path);

// Our files are a few hundred bytes; a chosen file far beyond that is not one of ours, and
// reading it whole could exhaust memory.
inline constexpr std::size_t MaxFileSize = 16 * 1024 * 1024;

// Writes the content to the file at the path, which must be a regular file or not exist yet;
// a symbolic link is followed to its final target, which is written whether it exists or
// not, as long as its folder does. Throws TextFileError on any failure. Two ways to write:
// - Normally the content goes to a temporary file beside the target that has no name while
//   it is written (or, where the file system cannot make one, a hidden named file that the
//   next write of the same target removes if its writer died), is flushed to disk and then
//   renamed over the target. The target always holds either its old or its new content, and
//   a failed write leaves it untouched.
// - When the folder may not be written but the file may, the file is rewritten in place and
//   flushed. A failure in the middle then leaves a shortened file.
// Anything but a regular file (a folder, a FIFO, a device, a socket) is refused, and so is
// a file that may not be written (no write permission bit, or not writable for us): the
// rename would otherwise replace what the rights protect.
void WriteWholeFile(const std::filesystem::path& path, std::string_view content);

} // namespace pelmo
