#pragma once

// The text of a PDN file as a list of games, before any rule is applied: the charset, each
// game's tags, the tokens of its main line and its game-termination marker. What the
// standard lets a reader pass over is passed over here: move numbers, NAGs ($1) and move
// suffixes (!?), {comments}, ; comments, % escape lines and (alternative lines).

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelmo {

struct PdnTag {
    std::string Name;
    std::string Value;
};

struct PdnGameText {
    std::vector<PdnTag> Tags;
    // The moves of the main line ("22-18x9") and the huff removals ("h12", from a command
    // comment {[%huff 12]} or from the bare token older files hold), in their order.
    std::vector<std::string> Tokens;
    std::string Termination; // "2-0", "0-2", "1-1", "*", or another program's marker
    // The clock comments of the main line ({[%clk 0:00:59]}): each with the number of tokens
    // before it, so that it belongs to the turn whose move ends there.
    std::vector<std::pair<std::size_t, std::string>> Clocks;
    // For a game whose text is not whole (no termination marker, a tag, comment or
    // alternative line left open): the message that says so. Tags and Tokens then hold what
    // a lenient reading of its text still finds, so that the game can be listed and told
    // from another variant's; Termination is empty.
    std::string Damage;
};

// The whole file, at most MaxPdnFileSize bytes. Throws PdnError for a file that cannot be
// read, is no regular file or is too large.
std::string ReadPdnBytes(const std::filesystem::path& path);

// The file's bytes as UTF-8 without a byte order mark; text that is not valid UTF-8 is read
// as Latin-1, the standard's older charset. Throws PdnError for text too large (over
// MaxPdnFileSize), binary or blank.
std::string DecodePdnText(std::string_view bytes);

// Every game of the text, the damaged ones among them: a game without its termination
// marker (a file cut short), a tag, comment or alternative line left open. A damaged game
// reaches to the next tag line after a line that is no tag, where the next game begins.
// Throws PdnError for a text without any game.
std::vector<PdnGameText> SplitPdnGames(std::string_view text);

// The first tag of that name, or nullptr.
const std::string* FindPdnTag(const PdnGameText& game, std::string_view name);

} // namespace pelmo
