/*
 * Checks a command's arguments against its Syntax table and hands accepted values to the setters
 * stored in the matching Option. Flag, Path, Text and Number build the table's entries;
 * ReadArguments then walks the arguments once, left to right, and has a Reader convert, check and
 * store them. The first fault prints a message and ends the walk, but targets set before it keep
 * their new values. PrintUsage formats the same table.
 */
#include "options.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <system_error>
#include <utility>

namespace pelmo::engine::cli {

namespace {

// The usage's column where the options' explanations start.
constexpr std::size_t kHelpColumn = 22;
constexpr std::size_t kLineWidth = 79;

// TooLarge is kept apart from NotANumber so that Take can cap such a value or answer with the
// range.
enum class Reading { Number, NotANumber, TooLarge };

// A whole argument as a number: digits only (no sign, no blanks, nothing after them). Digits
// beyond what 64 bits hold are still a number, only a larger one than any range here.
std::pair<Reading, std::uint64_t> ReadNumber(std::string_view text) {
    // from_chars alone would accept 12ab as 12, so the digits are checked first; all_of is true
    // for empty text, hence the separate test.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return {Reading::NotANumber, 0};
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        return {Reading::TooLarge, 0};
    }
    return {Reading::Number, value};
}

// Bounds of 1 and 8 give "1 to 8"; a minimum of 1 with kAnyNumber gives "at least 1". On an empty
// result PrintUsage leaves out the parentheses.
std::string RangeText(const Option& option) {
    if (option.Max == kAnyNumber) {
        return option.Min == 0 ? "" : "at least " + std::to_string(option.Min);
    }
    std::string range = std::to_string(option.Min) + " to " + std::to_string(option.Max);
    if (option.Capped) {
        range += "; larger values are taken as " + std::to_string(option.Max);
    }
    return range;
}

// The name, then the text from the help column on, broken between words before the line
// width and carried on at the help column.
std::string WrappedLine(std::string name, std::string_view text) {
    name.resize(std::max(name.size() + 1, kHelpColumn), ' ');
    std::string lines = name;
    std::size_t width = name.size();
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        const std::string_view word = text.substr(0, end);
        // The 1 is the blank before the word: at width 68 a word of 10 letters ends at 79 and
        // fits, at 69 it moves to the next line.
        if (width > kHelpColumn && width + 1 + word.size() > kLineWidth) {
            lines += '\n';
            lines.append(kHelpColumn, ' ');
            width = kHelpColumn;
        } else if (width > name.size()) {
            lines += ' ';
            ++width;
        }
        lines += word;
        width += word.size();
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines + "\n";
}

// Serves one ReadArguments call and only refers to the syntax and the stream, which must outlive
// it. Fault returns false so that a failed check can report and return in one statement.
class Reader {
  public:
    Reader(const Syntax& syntax, std::ostream& err) : syntax_(syntax), err_(err) {}

    // False after the message when the value does not fit.
    bool Take(const Option& option, std::string_view value) {
        if (option.Type == Option::Kind::Path) {
            if (value.empty()) {
                return Fault(option.Name, "needs " + std::string(option.Unit));
            }
            option.SetPath(value);
            return true;
        }
        const auto [reading, number] = ReadNumber(value);
        if (reading == Reading::NotANumber) {
            return Fault(option.Name, value, "not " + std::string(option.Unit));
        }
        // ReadNumber gives 0 along with TooLarge, so the reading has to be tested too; the number
        // alone would look small.
        const bool tooLarge = reading == Reading::TooLarge || number > option.Max;
        if (tooLarge && option.Capped) {
            err_ << "pelmo-engine: " << option.Name << " " << value << ": taken as " << option.Max
                 << ", the most it may be\n";
            option.SetNumber(option.Max);
            return true;
        }
        if (tooLarge || number < option.Min) {
            // A capped value gets here only when it is too small, so just the minimum is named.
            // With 1 to 8, a capped 12 was already stored as 8, while an uncapped 12 is told "must
            // be from 1 to 8".
            const std::string bounds =
                option.Max == kAnyNumber || option.Capped
                    ? "at least " + std::to_string(option.Min)
                    : "from " + std::to_string(option.Min) + " to " + std::to_string(option.Max);
            return Fault(option.Name, value, "must be " + bounds);
        }
        option.SetNumber(number);
        return true;
    }

    // The option args[i] names, with its value args[i + 1] when it takes one (i then moves
    // past it); false after the message when it is unknown or its value is missing or wrong.
    bool TakeOption(const std::vector<std::string_view>& args, std::size_t& i) {
        const std::string_view name = args[i];
        const auto& options = syntax_.Options;
        const auto option = std::find_if(options.begin(), options.end(),
                                         [name](const Option& o) { return o.Name == name; });
        if (option == options.end()) {
            return Fault(name, "not an option of " + std::string(syntax_.Command));
        }
        if (option->Type == Option::Kind::Flag) {
            option->SetFlag();
            return true;
        }
        if (i + 1 == args.size()) {
            return Fault(name, "needs " + std::string(option->Unit));
        }
        // The next argument is the value whatever it looks like: after a number option --pv is
        // refused as not a number, while a path option takes it, or even --help, as its path.
        return Take(*option, args[++i]);
    }

    bool Fault(std::string_view what, std::string_view value, const std::string& message) {
        return Fault(std::string(what) + " " + std::string(value), message);
    }
    bool Fault(std::string_view what, const std::string& message) {
        err_ << "pelmo-engine: " << what << ": " << message << "\n";
        return false;
    }

  private:
    const Syntax& syntax_;
    std::ostream& err_;
};

} // namespace

Option Flag(std::string_view name, std::string_view help, std::function<void()> set) {
    Option option;
    option.Name = name;
    option.Type = Option::Kind::Flag;
    option.Help = help;
    // The other two setters stay empty, and calling an empty std::function throws, so Type must
    // match the setter given.
    option.SetFlag = std::move(set);
    return option;
}

Option Path(std::string_view name, std::string_view placeholder, std::string_view help,
            std::function<void(std::string_view)> set) {
    Option option;
    option.Name = name;
    option.Type = Option::Kind::Path;
    option.Placeholder = placeholder;
    option.Unit = placeholder == "DIR" ? "a folder" : "a file";
    option.Help = help;
    option.SetPath = std::move(set);
    return option;
}

Option Text(std::string_view name, std::string_view placeholder, std::string_view unit,
            std::string_view help, std::string& target) {
    // Type stays Path, so an empty value is refused. The setter holds a reference to target, which
    // must live until the arguments are read.
    Option option = Path(name, placeholder, help, target);
    option.Unit = unit;
    return option;
}

Option Number(std::string_view name, std::string_view placeholder, std::string_view unit,
              std::uint64_t min, std::uint64_t max, std::string_view help,
              std::function<void(std::uint64_t)> set) {
    Option option;
    option.Name = name;
    option.Type = Option::Kind::Number;
    option.Placeholder = placeholder;
    option.Unit = unit;
    // Both bounds are inclusive. The header's overload casts the value to its target type without
    // a check, so max must fit that type.
    option.Min = min;
    option.Max = max;
    option.Help = help;
    option.SetNumber = std::move(set);
    return option;
}

std::optional<int> ReadArguments(const Syntax& syntax, const std::vector<std::string_view>& args,
                                 std::ostream& out, std::ostream& err) {
    Reader reader(syntax, err);
    std::size_t taken = 0; // arguments read so far
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Arguments are read in turn, so a fault before --help still ends in kUsageError, while
        // anything after it goes unread.
        if (arg == "--help") {
            PrintUsage(syntax, out);
            return kDone;
        }
        bool fits = true;
        if (arg.starts_with("--")) {
            fits = reader.TakeOption(args, i);
        } else if (taken == syntax.Arguments.size()) {
            fits = reader.Fault(syntax.Command, "one argument too many: " + std::string(arg));
        } else {
            fits = reader.Take(syntax.Arguments[taken++], arg);
        }
        if (!fits) {
            return kUsageError;
        }
    }
    // Arguments fill in table order and only the first unfilled one is looked at, so optional ones
    // belong at the end of the table.
    if (taken < syntax.Arguments.size() && !syntax.Arguments[taken].Optional) {
        reader.Fault(syntax.Command, "missing " + std::string(syntax.Arguments[taken].Name));
        return kUsageError;
    }
    return std::nullopt;
}

void PrintUsage(const Syntax& syntax, std::ostream& out) {
    out << "usage: pelmo-engine " << syntax.Command;
    for (const Option& argument : syntax.Arguments) {
        out << (argument.Optional ? " [" : " ") << argument.Name << (argument.Optional ? "]" : "");
    }
    // No line break is added after the summary, so its text has to end with one.
    out << (syntax.Options.empty() ? "" : " [options]") << "\n" << syntax.Summary;
    const auto line = [&out](const Option& option) {
        std::string name = "  ";
        name += option.Name;
        // An argument is named by its placeholder, so FILE is shown once, while an option gives
        // "--movetime MS".
        if (!option.Placeholder.empty() && option.Name != option.Placeholder) {
            name += ' ';
            name += option.Placeholder;
        }
        std::string text(option.Help);
        const std::string range = option.Type == Option::Kind::Number ? RangeText(option) : "";
        if (!range.empty()) {
            text += " (";
            text += range;
            text += ')';
        }
        out << WrappedLine(name, text);
    };
    for (const Option& argument : syntax.Arguments) {
        line(argument);
    }
    for (const Option& option : syntax.Options) {
        line(option);
    }
}

} // namespace pelmo::engine::cli
