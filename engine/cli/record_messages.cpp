/*
 * Turns the reader's Slovak refusals into English by matching them against a table of patterns.
 * RecordMessageInEnglish cuts the message into lines and hands each to TranslatedLine, which tries
 * the table's rows in order and fills the English of the first row that Match fits to the whole
 * line. Captured parts go through TranslatedLine again, so a turn's name inside a sentence is
 * translated as well. The captured parts are views into the caller's message, and nothing is kept
 * between calls.
 */
#include "record_messages.h"

#include <optional>
#include <vector>

namespace pelmo::engine::cli {

namespace {

struct Translation {
    std::string_view Slovak; // the reader's text, %1 and %2 where it names parts
    std::string_view English;
};

// The Slovak must equal the reader's text byte for byte, punctuation and quotes included; a line
// that differs falls back to kUnknown. The first matching row wins.
constexpr Translation kTranslations[] = {
    {"Súbor neobsahuje žiadny záznam hry.", "the file holds no game record"},
    {"Súbor je príliš veľký na záznam hry (viac ako 4 MiB).",
     "too large for a game record (over 4 MiB)"},
    {"Súbor nie je textový záznam hry.", "not a game record in text"},
    {"Záznam hry je neúplný alebo poškodený.", "the game record is incomplete or damaged"},
    {"Súbor sa nedá prečítať.", "the file cannot be read"},
    {"Záznam patrí inej hre, nie hre Pelmo.", "the record is of another game, not of Pelmo"},
    {"Počiatočná pozícia záznamu sa nedá prečítať.",
     "the record's starting position cannot be read"},
    {"Ťah %1 „%2“ sa nedá prečítať.", "%1 \"%2\" cannot be read"},
    {"Ťah %1 „%2“ nasleduje po konci hry.", "%1 \"%2\" comes after the end of the game"},
    {"Ťah %1 „%2“ nie je podľa pravidiel hry.", "%1 \"%2\" is against the rules"},
    {"%1. bieleho", "White's turn %1"},
    {"%1. čierneho", "Black's turn %1"},
    {"Výsledok v značke Result (%1) sa líši od výsledku na konci záznamu (%2).",
     "the Result tag (%1) differs from the result at the end of the record (%2)"},
    {"Výsledok záznamu %1 nesúhlasí s koncom hry: podľa pravidiel hra ešte neskončila (*).",
     "the record's result %1 does not match the game: by the rules it has not ended (*)"},
    {"Výsledok záznamu %1 nesúhlasí s koncom hry: podľa pravidiel hra skončila výsledkom %2.",
     "the record's result %1 does not match the game: by the rules it ended %2"},
    {"Hra bola hraná s iným nastavením „Ak nie je možný ťah...“.",
     "the game was played under the other rule for a side without a move (see --no-move-loses)"},
};

constexpr std::string_view kUnknown = "the record cannot be read";

// Matches `text` against `pattern` from their starts, each %1 or %2 taking the shortest part
// that lets the rest match; the parts in the order they stand.
bool Match(std::string_view pattern, std::string_view text, std::vector<std::string_view>& parts) {
    const std::size_t hole = pattern.find('%');
    // With no hole left the remaining text must be equal, so text after the pattern's end is a
    // mismatch. A lone % at the end counts as plain text.
    if (hole == std::string_view::npos || hole + 1 == pattern.size()) {
        return pattern == text;
    }
    if (text.substr(0, hole) != pattern.substr(0, hole)) {
        return false;
    }
    // Skips the % and its digit without reading the digit, so in the Slovak %1 has to stand before
    // %2.
    const std::string_view rest = pattern.substr(hole + 2);
    // Starts at 1, so a hole is never empty. For "12. bieleho" against "%1. bieleho", the part "1"
    // fails on the rest "2. bieleho", then "12" fits.
    for (std::size_t length = 1; hole + length <= text.size(); ++length) {
        parts.push_back(text.substr(hole, length));
        if (Match(rest, text.substr(hole + length), parts)) {
            return true;
        }
        // A failed try leaves no part behind, which keeps the indexes right for the next length.
        parts.pop_back();
    }
    return false;
}

// Nothing for a line of no known pattern. A part that is itself a pattern's line (a turn's
// name) is translated too; the rest (a turn's text, a result) stays as the record has it.
std::optional<std::string> TranslatedLine(std::string_view line) {
    for (const Translation& t : kTranslations) {
        std::vector<std::string_view> parts;
        if (!Match(t.Slovak, line, parts)) {
            continue;
        }
        std::string english;
        for (std::size_t i = 0; i < t.English.size(); ++i) {
            if (t.English[i] == '%' && i + 1 < t.English.size()) {
                // '1' becomes index 0, and the digit is stepped over here. The English may use the
                // parts in another order than the Slovak.
                const std::size_t index = static_cast<std::size_t>(t.English[++i] - '1');
                const std::string_view part = index < parts.size() ? parts[index] : "";
                // With the part "3. bieleho", %1 becomes "White's turn 3". The recursion ends
                // because a part is shorter than its line: each pattern with a hole also has fixed
                // text.
                english += TranslatedLine(part).value_or(std::string(part));
            } else {
                english += t.English[i];
            }
        }
        return english;
    }
    return std::nullopt;
}

} // namespace

std::string RecordMessageInEnglish(std::string_view message) {
    std::string english;
    while (!message.empty()) {
        const std::size_t end = message.find_first_of("\r\n");
        const std::string_view line = message.substr(0, end);
        // "\r\n" leaves an empty line between its two characters, skipped here so that no stray ";
        // " appears.
        if (!line.empty()) {
            english += (english.empty() ? "" : "; ") +
                       TranslatedLine(line).value_or(std::string(kUnknown));
        }
        message.remove_prefix(end == std::string_view::npos ? message.size() : end + 1);
    }
    // An empty message, or one of line breaks alone, still gives a reason.
    return english.empty() ? std::string(kUnknown) : english;
}

} // namespace pelmo::engine::cli
