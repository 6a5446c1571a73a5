/*
 * Turns a file named on the command line into a game, or into a position to play on from, with a
 * message on stderr when it cannot. LoadPlayable calls ReadGame, which asks WhyUnreadable before
 * it reads the bytes, then lets IsRecord choose between the two parsers. Both kinds end up in
 * GameInFile::Saved, so later steps need not care which it was. A parser's refusal becomes an
 * empty result in ReadGame, which LoadPlayable reports as kFileError; its own checks on the
 * position give kNotPlayable.
 */
#include "game_file.h"

#include "options.h"
#include "record_messages.h"

#include <cctype>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <system_error>

namespace pelmo::engine::cli {

namespace {

// A record that ended with a side left without a move reads only under the rule it was
// played by; it is over under either, so the other rule is tried before giving up.
ImportedGame ParseRecord(std::string_view text, const Rules& rules) {
    PlayOptions options;
    options.NoMoveIsDraw = rules.NoMoveIsDraw;
    try {
        return ParsePdn(text, options);
    } catch (const PdnError&) {
        options.NoMoveIsDraw = !options.NoMoveIsDraw;
        try {
            ImportedGame ended = ParsePdn(text, options);
            // The second reading counts only when the game ended by the rules; a record that
            // merely parses, say one still in play, falls through to the rethrow.
            if (ended.End == PdnEnd::ByRules) {
                return ended;
            }
        } catch (const PdnError&) {
        }
        // The inner handler is finished here, so this rethrows the first error, the one found
        // under the rule the caller asked for.
        throw;
    }
}

void Refuse(const std::string& fileName, const std::string& why) {
    std::cerr << "pelmo-engine: cannot read " << fileName << ": " << why << "\n";
}

} // namespace

std::optional<std::string> WhyUnreadable(const std::filesystem::path& path) {
    std::error_code error;
    // With an error_code this call reports failures instead of throwing, and it follows links, so
    // a link to a FIFO counts as a FIFO.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    switch (status.type()) {
    case std::filesystem::file_type::not_found:
        return "no such file";
    case std::filesystem::file_type::directory:
        return "it is a folder";
    case std::filesystem::file_type::fifo:
        return "it is a FIFO, not a file";
    case std::filesystem::file_type::regular:
        break;
    case std::filesystem::file_type::none:
    case std::filesystem::file_type::unknown:
        if (error) {
            return "cannot examine it: " + error.message();
        }
        return "not a regular file";
    default:
        return "not a regular file";
    }
    // Only a regular file gets here, so the open cannot block.
    errno = 0;
    const std::ifstream probe(path, std::ios::binary);
    if (!probe) {
        // A stream need not set errno when an open fails; if it is still 0, EACCES stands in, so
        // that the message gives a reason and not success.
        const int reason = errno != 0 ? errno : EACCES;
        return "cannot open it: " + std::error_code(reason, std::generic_category()).message();
    }
    return std::nullopt;
}

bool IsRecord(const std::filesystem::path& path, std::string_view bytes) {
    // The UTF-8 byte order mark would otherwise be the first non-blank text and hide a leading
    // tag.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    // A record of ours starts with its tags; a saved game with a number.
    if (first != std::string_view::npos && bytes[first] == '[') {
        return true;
    }
    std::string extension = path.extension().string();
    for (char& c : extension) {
        // tolower is undefined for most negative values, which a plain char outside ASCII can
        // hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension == ".pdn";
}

std::optional<GameInFile> ReadGame(const std::string& fileName, const Rules& rules) {
    if (const std::optional<std::string> why = WhyUnreadable(fileName)) {
        Refuse(fileName, *why);
        return std::nullopt;
    }
    std::string bytes;
    try {
        bytes = ReadWholeFile(fileName);
    } catch (const FileTooLargeError&) {
        Refuse(fileName, "too large for a saved game or a game record (over 16 MiB)");
        return std::nullopt;
    } catch (const TextFileError& error) {
        Refuse(fileName, error.what());
        return std::nullopt;
    }
    GameInFile game;
    if (!IsRecord(fileName, bytes)) {
        try {
            game.Saved = ParseSavedGame(bytes);
        } catch (const TextFileError& error) {
            Refuse(fileName, std::string("not a saved game: ") + error.what());
            return std::nullopt;
        }
        // Ended stays false here, since only a record sets it; LoadPlayable relies on Judge to
        // notice that a saved game is over.
        return game;
    }
    try {
        game.Record = ParseRecord(bytes, rules);
    } catch (const PdnError& error) {
        Refuse(fileName, RecordMessageInEnglish(error.what()));
        return std::nullopt;
    }
    game.Saved.Pieces = game.Record->State.Pieces;
    game.Saved.Referee = game.Record->State.Referee;
    game.Saved.HuffButtonEnabled = game.Record->State.HuffButtonEnabled;
    game.Ended = game.Record->End != PdnEnd::InPlay;
    return game;
}

Loaded LoadPlayable(const std::string& fileName, const Rules& rules) {
    Loaded loaded;
    const std::optional<GameInFile> game = ReadGame(fileName, rules);
    if (!game) {
        loaded.Status = kFileError;
        return loaded;
    }
    const SavedGame& saved = game->Saved;
    if (!IsBetweenTurns(saved.Pieces, saved.Referee)) {
        std::cerr << "pelmo-engine: the game in " << fileName
                  << " stands in the middle of a turn\n";
        loaded.Status = kNotPlayable;
        return loaded;
    }
    loaded.Start = FromGame(saved);
    const Position& p = loaded.Start;
    const Bitboard kings = p.Kings[0] | p.Kings[1];
    // The game judges the position it opens: a side without pieces or without a move ends it.
    if (game->Ended || p.Own() == 0 ||
        Judge(p.Own(), p.Opponent(), kings, p.Side, rules) != Outcome::None) {
        std::cerr << "pelmo-engine: the game in " << fileName << " is over\n";
        // Start is already filled in here, so callers must look at Status before using it.
        loaded.Status = kNotPlayable;
    }
    return loaded;
}

} // namespace pelmo::engine::cli
