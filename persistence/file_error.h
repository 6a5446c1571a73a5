#pragma once

#include <stdexcept>

namespace pelmo {

// Every failure to read, parse or write one of our files. The commands catch it.
class TextFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file larger than its reader's limit: told apart, so that the reader can say so.
class FileTooLargeError : public TextFileError {
  public:
    using TextFileError::TextFileError;
};

} // namespace pelmo
