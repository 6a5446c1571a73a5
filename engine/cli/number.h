#pragma once

// The command line's numbers: a whole argument read as a number, or nothing when any of it is
// not (no sign where the type has none, no blanks, nothing after the digits).

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace pelmo::engine::cli {

template <typename T> std::optional<T> Number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace pelmo::engine::cli
