#pragma once

// The command line's one reader of arguments. A command declares what it takes, an argument
// or option by name, kind (a flag, a number in a range, a path) and where its value goes, and
// the reader fills the targets or names the first fault it meets:
//   pelmo-engine: --movetime abc: not a number of milliseconds
// The same table prints the command's usage, ranges included, so that the limits the reader
// enforces are the limits the usage gives.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmo::engine::cli {

// The exit statuses of every command.
inline constexpr int kDone = 0;
inline constexpr int kUsageError = 1;
inline constexpr int kFileError = 2;   // a file cannot be read or written, or is damaged
inline constexpr int kNotPlayable = 3; // the game in the file is over or stands mid-turn
inline constexpr int kMismatch = 4;    // egdb verify found a wrong value

// One argument or option of a command. Arguments are named by their placeholder ("FILE"),
// options by themselves ("--level").
struct Option {
    enum class Kind { Flag, Number, Path };
    std::string_view Name;
    Kind Type = Kind::Flag;
    std::string_view Placeholder; // of the value in the usage: "MS"
    std::string_view Unit;        // what the value is: "not <Unit>", "needs <Unit>"
    std::uint64_t Min = 0;
    std::uint64_t Max = 0;
    bool Capped = false;   // a number above Max is taken as Max (with a note) instead of refused
    bool Optional = false; // an argument the command may do without (shown as [FILE])
    std::string_view Help; // its line in the usage, without the range
    std::function<void()> SetFlag;
    std::function<void(std::uint64_t)> SetNumber;
    std::function<void(std::string_view)> SetPath;
};

struct Syntax {
    std::string_view Command;      // "play", "egdb build"
    std::string_view Summary;      // what it does, one or more lines
    std::vector<Option> Arguments; // in this order, every one required unless Optional
    std::vector<Option> Options;
};

Option Flag(std::string_view name, std::string_view help, std::function<void()> set);
Option Path(std::string_view name, std::string_view placeholder, std::string_view help,
            std::function<void(std::string_view)> set);
// A path that goes straight into a string, a std::filesystem::path or an optional one.
template <typename Target>
Option Path(std::string_view name, std::string_view placeholder, std::string_view help,
            Target& target) {
    return Path(name, placeholder, help,
                [&target](std::string_view value) { target = std::string(value); });
}
Option Number(std::string_view name, std::string_view placeholder, std::string_view unit,
              std::uint64_t min, std::uint64_t max, std::string_view help,
              std::function<void(std::uint64_t)> set);
// A value read as it stands, such as a position's FEN; `unit` names it in messages.
Option Text(std::string_view name, std::string_view placeholder, std::string_view unit,
            std::string_view help, std::string& target);

template <typename T> struct ValueOf { using Type = T; };
template <typename T> struct ValueOf<std::optional<T>> { using Type = T; };

// A number that goes straight into an integer or an optional one.
template <typename Target>
Option Number(std::string_view name, std::string_view placeholder, std::string_view unit,
              std::uint64_t min, std::uint64_t max, std::string_view help, Target& target) {
    return Number(name, placeholder, unit, min, max, help, [&target](std::uint64_t value) {
        target = static_cast<typename ValueOf<Target>::Type>(value);
    });
}

// The same, with values above the range taken as its top.
template <typename Target>
Option CappedNumber(std::string_view name, std::string_view placeholder, std::string_view unit,
                    std::uint64_t min, std::uint64_t max, std::string_view help, Target& target) {
    Option option = Number(name, placeholder, unit, min, max, help, target);
    option.Capped = true;
    return option;
}

inline constexpr std::uint64_t kAnyNumber = std::numeric_limits<std::uint64_t>::max();

// Fills the targets from the command's arguments (those after its name). Returns the status to
// exit with when the command is not to run: kUsageError after the message naming the fault
// on `err`, kDone after the usage on `out` for --help.
std::optional<int> ReadArguments(const Syntax& syntax, const std::vector<std::string_view>& args,
                                 std::ostream& out, std::ostream& err);

// "usage: pelmo-engine play FILE [options]", the summary, and a line for every option.
void PrintUsage(const Syntax& syntax, std::ostream& out);

} // namespace pelmo::engine::cli
