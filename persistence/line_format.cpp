#include "line_format.h"

#include <cstdint>

namespace pelmo {

namespace {

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

int TextReader::ReadInteger() {
    while (position_ < text_.size() && IsBlank(text_[position_])) {
        ++position_;
    }
    if (AtEnd()) {
        return 0;
    }
    const std::size_t start = position_;
    while (position_ < text_.size() && !IsBlank(text_[position_])) {
        ++position_;
    }
    const std::string_view token = text_.substr(start, position_ - start);
    const std::optional<int> value = ParseInteger(token);
    if (!value) {
        throw TextFileError("not an integer: \"" + std::string(token.substr(0, 40)) + "\"");
    }
    return *value;
}

std::string TextReader::ReadLine() {
    const std::size_t start = position_;
    while (position_ < text_.size() && text_[position_] != '\r' && text_[position_] != '\n') {
        ++position_;
    }
    std::string line(text_.substr(start, position_ - start));
    if (position_ < text_.size() && text_[position_] == '\r') {
        ++position_;
        if (position_ < text_.size() && text_[position_] == '\n') {
            ++position_;
        }
    } else if (position_ < text_.size() && text_[position_] == '\n') {
        ++position_;
    }
    return line;
}

bool TextReader::ReadBoolean() {
    if (AtEnd()) {
        throw TextFileError("a line is missing at the end of the file");
    }
    return TextToBoolean(ReadLine());
}

std::optional<int> ParseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // The magnitude may reach 2^31 for the most negative value.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

bool TextToBoolean(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    if (upper == "TRUE") {
        return true;
    }
    if (upper == "FALSE") {
        return false;
    }
    if (const std::optional<int> number = ParseInteger(text)) {
        return *number != 0;
    }
    throw TextFileError("not a Boolean: \"" + std::string(text.substr(0, 40)) + "\"");
}

void TextWriter::WriteInteger(int value) {
    text_ += std::to_string(value);
}

void TextWriter::WriteBoolean(bool value) {
    text_ += value ? "TRUE" : "FALSE";
}

void TextWriter::WriteChar(char value) {
    text_ += value;
}

void TextWriter::WriteLineEnd() {
    text_ += "\r\n";
}

} // namespace pelmo
