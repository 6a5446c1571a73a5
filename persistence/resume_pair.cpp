#include "resume_pair.h"

#include "line_format.h"
#include "pdn.h"
#include "saved_game.h"
#include "whole_file.h"
#include "write_faults.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <system_error>
#include <unistd.h>

namespace pelmo {

namespace {

// The first line names the file's kind and version; the second gives the two halves' sizes
// and a check sum of both, so that a file cut short or changed is told from a sound one.
constexpr std::string_view kHeader = "Pelmo pokracovanie 1";
// A record is read up to MaxPdnFileSize; the pair has room for that and its saved game.
constexpr std::size_t kMaxPairSize = std::size_t{5} * 1024 * 1024;

// FNV-1a, 64 bits: no protection against intent, only against damage, which is all it is for.
std::uint64_t CheckSum(std::string_view a, std::string_view b) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const std::string_view part : {a, b}) {
        for (const char c : part) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
    }
    return hash;
}

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// A size written by FormatResumePair: plain decimal digits.
std::size_t ReadSize(std::string_view text) {
    const std::optional<int> value = ParseInteger(text);
    if (!value || *value < 0 || text.front() == '+') {
        throw TextFileError("the kept game's sizes are damaged");
    }
    return static_cast<std::size_t>(*value);
}

// The line from `start` to its CR LF; `start` moves past it.
std::string_view TakeLine(std::string_view text, std::size_t& start) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) {
        throw TextFileError("the kept game is cut short");
    }
    const std::string_view line = text.substr(start, end - start);
    start = end + 2;
    return line;
}

std::optional<std::string> WritePair(const std::filesystem::path& folder,
                                     std::string_view savedGame, std::string_view record,
                                     const internal::WriteFaults& faults) {
    try {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            throw TextFileError(folder.string() + ": cannot create: " + error.message());
        }
        const std::string text = FormatResumePair({std::string(savedGame), std::string(record)});
        internal::WriteWholeFileWithFaults(folder / ResumePairFileName, text, faults);
    } catch (const TextFileError& failure) {
        std::cerr << "pelmo: the game in progress was not kept for later: " << failure.what()
                  << '\n';
        return std::string(ResumeNotKeptMessage);
    }
    // The halves an earlier version left are older than the pair now: they go, so that
    // nothing reads them again. unlink, unlike std::filesystem::remove, never takes a
    // folder away in a file's place.
    for (const char* old : {OldResumeGameFileName, OldResumeRecordFileName}) {
        (void)::unlink((folder / old).c_str());
    }
    return std::nullopt;
}

} // namespace

std::string FormatResumePair(const ResumePair& pair) {
    std::string text(kHeader);
    text += "\r\n" + std::to_string(pair.SavedGame.size()) + ' ' +
            std::to_string(pair.Record.size()) + ' ' + Hex(CheckSum(pair.SavedGame, pair.Record)) +
            "\r\n";
    text += pair.SavedGame;
    text += pair.Record;
    return text;
}

ResumePair ParseResumePair(std::string_view text) {
    std::size_t position = 0;
    if (TakeLine(text, position) != kHeader) {
        throw TextFileError("not a kept game of this program");
    }
    // "<saved game's size> <record's size> <sixteen hexadecimal digits>"
    const std::string_view sizes = TakeLine(text, position);
    const std::size_t first = sizes.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : sizes.find(' ', first + 1);
    if (second == std::string_view::npos || sizes.size() - second - 1 != 16 || first == 0) {
        throw TextFileError("the kept game's sizes are damaged");
    }
    const std::size_t gameSize = ReadSize(sizes.substr(0, first));
    const std::size_t recordSize = ReadSize(sizes.substr(first + 1, second - first - 1));
    const std::string_view body = text.substr(position);
    if (body.size() != gameSize + recordSize) {
        throw TextFileError("the kept game is cut short or too long");
    }
    ResumePair pair{std::string(body.substr(0, gameSize)), std::string(body.substr(gameSize))};
    if (sizes.substr(second + 1) != Hex(CheckSum(pair.SavedGame, pair.Record))) {
        throw TextFileError("the kept game is damaged");
    }
    return pair;
}

std::optional<std::string> WriteResumePair(const std::filesystem::path& folder,
                                           std::string_view savedGame, std::string_view record) {
    return WritePair(folder, savedGame, record, {});
}

std::optional<std::string> internal::WriteResumePairWithFaults(const std::filesystem::path& folder,
                                                               std::string_view savedGame,
                                                               std::string_view record,
                                                               const WriteFaults& faults) {
    return WritePair(folder, savedGame, record, faults);
}

bool ResumePairExists(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::exists(folder / ResumePairFileName, error) ||
           std::filesystem::exists(folder / OldResumeGameFileName, error);
}

std::optional<ResumePair> ReadResumePair(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::exists(folder / ResumePairFileName, error)) {
        return ParseResumePair(ReadWholeFile(folder / ResumePairFileName, kMaxPairSize));
    }
    if (!std::filesystem::exists(folder / OldResumeGameFileName, error)) {
        return std::nullopt;
    }
    ResumePair pair{ReadWholeFile(folder / OldResumeGameFileName), {}};
    if (std::filesystem::exists(folder / OldResumeRecordFileName, error)) {
        pair.Record = ReadWholeFile(folder / OldResumeRecordFileName, kMaxPairSize);
    }
    return pair;
}

std::optional<ResumedGame> ReadResumedGame(const std::filesystem::path& folder,
                                           const PlayOptions& rules) {
    const std::optional<ResumePair> pair = ReadResumePair(folder);
    if (!pair) {
        return std::nullopt;
    }
    ResumedGame resumed{ParseSavedGame(pair->SavedGame), {}};
    resumed.Record.Start = resumed.State;
    try {
        ImportedGame imported = ParsePdn(pair->Record, rules);
        // The cell of a selection that has ended means nothing to the rules, and a saved game
        // reads it as 0, 0; the replay has it as play left it, so the game comes back the same
        // to the byte when saved again.
        const Cell lastSelected{imported.State.Pieces.SelX, imported.State.Pieces.SelY};
        imported.State.Pieces.Selected = resumed.State.Pieces.Selected;
        imported.State.Pieces.SelX = resumed.State.Pieces.SelX;
        imported.State.Pieces.SelY = resumed.State.Pieces.SelY;
        if (SameSavedState(imported.State, resumed.State)) {
            resumed.Record = std::move(imported.Record);
            resumed.EndedByDraw = imported.End == PdnEnd::DrawButton;
            // A saved game knows nothing of a resignation or an agreed draw; the record does.
            resumed.State.Referee.EndedBy = imported.State.Referee.EndedBy;
            resumed.State.Referee.Loser = imported.State.Referee.Loser;
            if (!resumed.State.Pieces.Selected) {
                resumed.State.Pieces.SelX = lastSelected.X;
                resumed.State.Pieces.SelY = lastSelected.Y;
            }
        }
    } catch (const PdnError&) {
        // A record that does not read costs only the record.
    }
    return resumed;
}

} // namespace pelmo
