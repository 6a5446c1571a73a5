#include "game_library.h"

#include "pdn_text.h"
#include "whole_file.h"
#include "write_faults.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace pelmo {

namespace {

// The tags the library adds to an export's: the standard's for the kind of player, ours for
// the computer's level and the rule the game was played under.
const char* const LevelTag = "PelmoLevel";
const char* const NoMoveRuleTag = "PelmoNoMoveIsDraw";

struct EndingName {
    GameEnding Ending;
    const char* Tag;
};
const EndingName kEndings[] = {
    {GameEnding::OnTheBoard, PdnTerminationNormal},
    {GameEnding::Resigned, PdnTerminationResignation},
    {GameEnding::DrawAgreed, PdnTerminationDrawAgreement},
    {GameEnding::OnTime, PdnTerminationTimeForfeit},
};

const char* EndingTag(GameEnding ending) {
    for (const EndingName& name : kEndings) {
        if (name.Ending == ending) {
            return name.Tag;
        }
    }
    return kEndings[0].Tag;
}

std::optional<GameEnding> EndingOfTag(std::string_view tag) {
    for (const EndingName& name : kEndings) {
        if (tag == name.Tag) {
            return name.Ending;
        }
    }
    return std::nullopt;
}

bool IsFinalResult(std::string_view result) {
    return result == "2-0" || result == "0-2" || result == "1-1";
}

// A player's name on one line of the file, never empty.
std::string TagText(std::string_view text, std::string_view otherwise) {
    std::string kept;
    for (const char c : text) {
        kept += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
    }
    return kept.find_first_not_of(' ') == std::string::npos ? std::string(otherwise) : kept;
}

std::string TagLine(std::string_view name, std::string_view value) {
    std::string line = "[" + std::string(name) + " \"";
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            line += '\\';
        }
        line += c;
    }
    return line + "\"]\r\n";
}

std::string Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// The games one after another, a blank line between two.
std::string LibraryText(const std::vector<LibraryEntry>& games) {
    std::string text;
    for (const LibraryEntry& game : games) {
        if (!text.empty()) {
            text += "\r\n";
        }
        text += game.Text;
    }
    return text;
}

std::optional<int> SmallNumber(const std::string* text, int highest) {
    if (text == nullptr || text->size() != 1 || (*text)[0] < '0' || (*text)[0] - '0' > highest) {
        return std::nullopt;
    }
    return (*text)[0] - '0';
}

// Who played: the names and the date, and the computer's side and level when it played.
void ReadPlayers(const PdnGameText& pdn, LibraryEntry& entry) {
    const std::pair<const char*, std::string*> names[] = {
        {"Date", &entry.Date}, {"White", &entry.White}, {"Black", &entry.Black}};
    for (const auto& [name, value] : names) {
        if (const std::string* found = FindPdnTag(pdn, name)) {
            *value = *found;
        }
    }
    const std::optional<int> level = SmallNumber(FindPdnTag(pdn, LevelTag), 9);
    for (const int color : {White, Black}) {
        const std::string* type = FindPdnTag(pdn, color == White ? "WhiteType" : "BlackType");
        if (type != nullptr && *type == "program") {
            entry.ComputerSide = color;
            entry.ComputerLevel = level.value_or(0);
        }
    }
}

// One game of the library read from its text; nothing for a text that is not a whole game
// as the library writes them.
std::optional<LibraryEntry> EntryOf(std::string_view chunk) {
    std::vector<PdnGameText> games;
    try {
        games = SplitPdnGames(DecodePdnText(chunk));
    } catch (const PdnError&) {
        return std::nullopt;
    }
    if (games.size() != 1 || !games.front().Damage.empty()) {
        return std::nullopt;
    }
    const PdnGameText& pdn = games.front();
    const std::string* variant = FindPdnTag(pdn, "Variant");
    const std::string* result = FindPdnTag(pdn, "Result");
    const std::string* termination = FindPdnTag(pdn, "Termination");
    const std::optional<GameEnding> ending =
        termination == nullptr ? std::nullopt : EndingOfTag(*termination);
    if (variant == nullptr || *variant != PdnVariant || result == nullptr ||
        *result != pdn.Termination || !IsFinalResult(*result) || !ending) {
        return std::nullopt;
    }
    LibraryEntry entry;
    entry.Result = *result;
    entry.Ending = *ending;
    ReadPlayers(pdn, entry);
    if (const std::string* clock = FindPdnTag(pdn, "TimeControl")) {
        entry.Clock = ParseTimeControlTag(*clock).value_or(TimeControl{});
    }
    entry.NoMoveIsDraw = SmallNumber(FindPdnTag(pdn, NoMoveRuleTag), 1).value_or(0) == 1;
    entry.Turns = static_cast<int>(std::count_if(pdn.Tokens.begin(), pdn.Tokens.end(),
                                                 [](const std::string& t) { return t[0] != 'h'; }));
    entry.Text = Trimmed(chunk) + "\r\n";
    return entry;
}

// The library's games as its file holds them, and whether anything in it did not read.
struct LoadedLibrary {
    std::vector<LibraryEntry> Games;
    bool Damaged = false;
};

// Each game begins with its Event tag at the start of a line: the library cuts there, so
// that a game damaged in the middle of the file costs only itself.
LoadedLibrary ParseLibrary(std::string_view text) {
    LoadedLibrary loaded;
    std::vector<std::size_t> starts;
    for (std::size_t at = text.find("[Event "); at != std::string_view::npos;
         at = text.find("[Event ", at + 1)) {
        if (at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r') {
            starts.push_back(at);
        }
    }
    const std::size_t first = starts.empty() ? text.size() : starts.front();
    loaded.Damaged = !Trimmed(text.substr(0, first)).empty();
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
        std::optional<LibraryEntry> entry = EntryOf(text.substr(starts[k], end - starts[k]));
        if (entry) {
            loaded.Games.push_back(std::move(*entry));
        } else {
            loaded.Damaged = true;
        }
    }
    return loaded;
}

LoadedLibrary LoadLibrary(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return {};
    }
    try {
        return ParseLibrary(ReadWholeFile(path, MaxGameLibrarySize));
    } catch (const FileTooLargeError&) {
        // Not one we wrote: it goes aside whole.
        return {{}, true};
    }
}

// "2027-01-04-213012": a moment of the local time, for a name.
std::string Stamp(std::time_t moment, bool withTime) {
    std::tm local{};
    ::localtime_r(&moment, &local);
    char text[32];
    std::strftime(text, sizeof text, withTime ? "%Y-%m-%d-%H%M%S" : "%Y-%m-%d", &local);
    return text;
}

std::time_t ModifiedAt(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mtime : std::time(nullptr);
}

// Gives the library a second name beside it, "moje_hry-<kind>-<stamp>.pdn" (with a number
// when taken), and takes its own name away. A hard link keeps the old file under its own name
// until the new library replaces it, so that a kill in between loses nothing; a file system
// without hard links gets a rename.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view kind,
                                const std::string& stamp) {
    const std::string stem = path.stem().string() + "-" + std::string(kind) + "-" + stamp;
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::filesystem::path aside =
            path.parent_path() /
            (stem + (attempt > 1 ? "-" + std::to_string(attempt) : "") + path.extension().string());
        if (::link(path.c_str(), aside.c_str()) == 0) {
            return aside;
        }
        if (errno == EEXIST) {
            continue;
        }
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            break;
        }
        return aside;
    }
    throw TextFileError(path.string() + ": cannot be set aside");
}

// While it lives, no other game changes the folder's library: each change reads the library,
// and two at once would lose one of the games.
class LibraryLock {
  public:
    explicit LibraryLock(const std::filesystem::path& folder)
        : descriptor_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (descriptor_ >= 0) {
            (void)::flock(descriptor_, LOCK_EX);
        }
    }
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;
    ~LibraryLock() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }

  private:
    int descriptor_;
};

// The library read for a change: a damaged one set aside first.
LoadedLibrary LoadForChange(const std::filesystem::path& path,
                            std::optional<std::filesystem::path>& setAside) {
    LoadedLibrary loaded = LoadLibrary(path);
    if (loaded.Damaged) {
        setAside = MoveAside(path, "poskodene", Stamp(ModifiedAt(path), true));
    }
    return loaded;
}

std::filesystem::path LibraryPath(const std::filesystem::path& folder) {
    return folder / GameLibraryFileName;
}

} // namespace

std::string FormatLibraryGame(const FinishedGame& game) {
    PdnTags tags;
    tags.Date = TagText(game.Date, tags.Date);
    tags.White = TagText(game.White, tags.White);
    tags.Black = TagText(game.Black, tags.Black);
    tags.Termination = EndingTag(game.Ending);
    if (game.Clock.Enabled()) {
        tags.TimeControl = TimeControlTag(game.Clock);
    }
    std::vector<PdnTurnNote> notes;
    for (const ClockMs clock : game.Clocks) {
        notes.push_back({std::nullopt, 0, clock});
    }
    std::string text = FormatPdn(game.Record, tags, game.Result, notes);
    std::string more;
    if (game.ComputerSide != 0) {
        more += TagLine("WhiteType", game.ComputerSide == White ? "program" : "human");
        more += TagLine("BlackType", game.ComputerSide == Black ? "program" : "human");
        more += TagLine(LevelTag, std::to_string(game.ComputerLevel));
    }
    more += TagLine(NoMoveRuleTag, game.NoMoveIsDraw ? "1" : "0");
    // The export's tags end with a blank line before the turns; ours go before it.
    const std::size_t end = text.find("\r\n\r\n");
    text.insert(end == std::string::npos ? 0 : end + 2, more);
    return text;
}

std::optional<std::string> internal::AddToGameLibraryWithFaults(const std::filesystem::path& folder,
                                                                const FinishedGame& game,
                                                                const WriteFaults& faults) {
    try {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            throw TextFileError(folder.string() + ": cannot create: " + error.message());
        }
        const LibraryLock lock(folder);
        const std::filesystem::path path = LibraryPath(folder);
        std::optional<std::filesystem::path> setAside;
        LoadedLibrary loaded = LoadForChange(path, setAside);
        std::optional<LibraryEntry> added = EntryOf(FormatLibraryGame(game));
        if (!added) {
            throw TextFileError("the game to keep has no final result");
        }
        std::string text = LibraryText(loaded.Games);
        if (text.size() + added->Text.size() + 2 > MaxGameLibrarySize) {
            // A full library is closed as a volume of its own and a new one begins.
            MoveAside(path, "do", Stamp(std::time(nullptr), false));
            loaded.Games.clear();
        }
        loaded.Games.push_back(std::move(*added));
        internal::WriteWholeFileWithFaults(path, LibraryText(loaded.Games), faults);
    } catch (const TextFileError& failure) {
        std::cerr << "pelmo: the game was not kept in the library: " << failure.what() << '\n';
        return std::string(LibraryNotKeptMessage);
    }
    return std::nullopt;
}

std::optional<std::string> AddToGameLibrary(const std::filesystem::path& folder,
                                            const FinishedGame& game) {
    return internal::AddToGameLibraryWithFaults(folder, game, {});
}

GameLibrary ReadGameLibrary(const std::filesystem::path& folder) {
    const std::filesystem::path path = LibraryPath(folder);
    LoadedLibrary loaded = LoadLibrary(path);
    GameLibrary library;
    if (loaded.Damaged) {
        const LibraryLock lock(folder);
        // Another game may have mended it meanwhile. When it cannot be set aside or written
        // back, its readable games are still listed.
        try {
            loaded = LoadForChange(path, library.SetAside);
            if (library.SetAside) {
                WriteWholeFile(path, LibraryText(loaded.Games));
            }
        } catch (const TextFileError& failure) {
            std::cerr << "pelmo: the damaged library was not mended: " << failure.what() << '\n';
        }
    }
    library.Games = std::move(loaded.Games);
    return library;
}

bool DeleteFromGameLibrary(const std::filesystem::path& folder, std::string_view text) {
    const LibraryLock lock(folder);
    const std::filesystem::path path = LibraryPath(folder);
    std::optional<std::filesystem::path> setAside;
    LoadedLibrary loaded = LoadForChange(path, setAside);
    const auto found = std::find_if(loaded.Games.begin(), loaded.Games.end(),
                                    [&](const LibraryEntry& game) { return game.Text == text; });
    if (found == loaded.Games.end()) {
        if (setAside) {
            WriteWholeFile(path, LibraryText(loaded.Games));
        }
        return false;
    }
    loaded.Games.erase(found);
    WriteWholeFile(path, LibraryText(loaded.Games));
    return true;
}

ImportedGame OpenLibraryGame(const LibraryEntry& entry) {
    PlayOptions rules;
    rules.NoMoveIsDraw = entry.NoMoveIsDraw;
    return ParsePdn(entry.Text, rules);
}

std::optional<GameOutcome> PlayerOutcome(const LibraryEntry& game) {
    if (!IsFinalResult(game.Result)) {
        return std::nullopt;
    }
    if (game.Result == "1-1") {
        return GameOutcome::Draw;
    }
    const int winner = game.Result == "2-0" ? White : Black;
    const int player = game.ComputerSide != 0 ? OtherColor(game.ComputerSide) : White;
    return winner == player ? GameOutcome::Win : GameOutcome::Loss;
}

namespace {

void Count(OpponentRecord& row, GameOutcome outcome) {
    (outcome == GameOutcome::Win    ? row.Wins
     : outcome == GameOutcome::Draw ? row.Draws
                                    : row.Losses) += 1;
    row.StreakLength = row.StreakLength > 0 && row.Streak == outcome ? row.StreakLength + 1 : 1;
    row.Streak = outcome;
}

} // namespace

std::vector<OpponentRecord> PlayerRecord(const std::vector<LibraryEntry>& games) {
    // People sort after every level.
    std::map<int, OpponentRecord> rows;
    for (const LibraryEntry& game : games) {
        const std::optional<GameOutcome> outcome = PlayerOutcome(game);
        if (!outcome) {
            continue;
        }
        const int level = game.ComputerSide != 0 ? game.ComputerLevel : 0;
        OpponentRecord& row = rows[level == 0 ? 1'000 : level];
        row.Level = level;
        Count(row, *outcome);
    }
    std::vector<OpponentRecord> record;
    for (const auto& [order, row] : rows) {
        record.push_back(row);
    }
    return record;
}

std::optional<LevelAdvice> AdviceOf(const std::vector<OpponentRecord>& record, int levels) {
    std::optional<LevelAdvice> advice;
    for (const OpponentRecord& row : record) {
        if (row.Level > 0 && row.Streak == GameOutcome::Win &&
            row.StreakLength >= kWinsInARowForAdvice && (!advice || row.Level > advice->Beaten)) {
            const bool strongest = row.Level >= levels;
            advice = LevelAdvice{row.Level, strongest ? 0 : row.Level + 1,
                                 strongest ? kStrongestLevelAdvice : kNextLevelAdvice};
        }
    }
    return advice;
}

} // namespace pelmo
