#include "resume_pair.h"

#include "core/notation.h"
#include "line_format.h"
#include "pdn.h"
#include "saved_game.h"
#include "whole_file.h"
#include "write_faults.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <signal.h>
#include <sys/stat.h>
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

// Writes the pair to `file` in `folder` (made when missing); `lock`, when given, then holds
// the file's lock.
std::optional<std::string> WritePair(const std::filesystem::path& folder,
                                     const std::filesystem::path& file, std::string_view savedGame,
                                     std::string_view record, const internal::WriteFaults& faults,
                                     FileLock* lock) {
    try {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            throw TextFileError(folder.string() + ": cannot create: " + error.message());
        }
        const std::string text = FormatResumePair({std::string(savedGame), std::string(record)});
        internal::WriteWholeFileWithFaults(file, text, faults, {}, lock);
    } catch (const TextFileError& failure) {
        std::cerr << "pelmo: the game in progress was not kept for later: " << failure.what()
                  << '\n';
        return std::string(ResumeNotKeptMessage);
    }
    return std::nullopt;
}

// The halves an earlier version left are older than a pair now in the folder: they go, so
// that nothing reads them again. unlink, unlike std::filesystem::remove, never takes a folder
// away in a file's place.
void RemoveOldHalves(const std::filesystem::path& folder) {
    for (const char* old : {OldResumeGameFileName, OldResumeRecordFileName}) {
        (void)::unlink((folder / old).c_str());
    }
}

std::optional<std::string> WriteLastPair(const std::filesystem::path& folder,
                                         std::string_view savedGame, std::string_view record,
                                         const internal::WriteFaults& faults) {
    std::optional<std::string> failure =
        WritePair(folder, folder / ResumePairFileName, savedGame, record, faults, nullptr);
    if (!failure) {
        RemoveOldHalves(folder);
    }
    return failure;
}

// A name no other window draws: the time first, so that the names sort by age, then this
// process and a random number.
std::string FreshGameName(std::time_t now) {
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::random_device device;
    char name[96];
    std::snprintf(name, sizeof name, "%s-%08x%08x%s", stamp, static_cast<unsigned>(::getpid()),
                  static_cast<unsigned>(device()), KeptGameExtension);
    return name;
}

std::timespec ModificationTime(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mtim : std::timespec{};
}

bool Later(const std::timespec& a, const std::timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Whether `name` is an earlier version's mark of a window that still runs: a file named after
// a live process of the game. A process of another program under a reused number (after a
// reboot, say), a mark that is a folder or a FIFO, or one that names nothing do not count.
bool OldWindowRuns(const std::filesystem::path& folder, const std::string& name) {
    const std::string number = name.substr(std::string_view(OldRunningMarkPrefix).size());
    if (number.empty() || number.size() > 9 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    struct stat status {};
    if (::lstat((folder / name).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    const pid_t process = static_cast<pid_t>(std::stol(number));
    if (process <= 0 || process == ::getpid() || (::kill(process, 0) != 0 && errno != EPERM)) {
        return false;
    }
    std::ifstream comm("/proc/" + number + "/comm");
    std::string command;
    std::getline(comm, command);
    std::ifstream stat("/proc/" + number + "/stat");
    std::string line;
    std::getline(stat, line);
    // A game killed before its parent collected it is a zombie, which runs no more.
    const std::size_t afterName = line.rfind(')');
    const bool zombie = afterName != std::string::npos && line.substr(afterName + 2, 1) == "Z";
    return command == "pelmo" && !zombie;
}

// The marks of earlier versions in the folder; nothing when one names a window of an earlier
// version that still runs (it still writes the pair; a later start moves it).
std::optional<std::vector<std::string>> OldMarks(const std::filesystem::path& folder) {
    std::vector<std::string> marks;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(OldRunningMarkPrefix)) {
            if (OldWindowRuns(folder, name)) {
                return std::nullopt;
            }
            marks.push_back(name);
        }
    }
    return marks;
}

// Moves the folder's pair (or an earlier version's halves) into `moved`. False when it stays.
bool MoveOldPair(const std::filesystem::path& folder, const std::filesystem::path& moved) {
    const std::filesystem::path pair = folder / ResumePairFileName;
    struct stat status {};
    if (::lstat(pair.c_str(), &status) == 0) {
        // Whatever it is, it goes on as the interrupted game, to be read (or set aside) there.
        return ::rename(pair.c_str(), moved.c_str()) == 0;
    }
    if (::lstat((folder / OldResumeGameFileName).c_str(), &status) != 0) {
        return true; // nothing to move
    }
    try {
        const std::optional<ResumePair> halves = ReadResumePair(folder);
        if (!halves ||
            WritePair(moved.parent_path(), moved, halves->SavedGame, halves->Record, {}, nullptr)) {
            return false;
        }
        RemoveOldHalves(folder);
    } catch (const TextFileError&) {
        // Halves that do not read stay the last game, which the start then sets aside.
    }
    return true;
}

// Reads the layout of earlier versions into this one: when a mark says a window did not close
// (and no window of an earlier version still runs), the one pair of the folder was that
// window's game, interrupted. The marks go then.
void MoveEarlierLayout(const std::filesystem::path& folder, std::time_t now) {
    const std::optional<std::vector<std::string>> marks = OldMarks(folder);
    if (!marks || marks->empty()) {
        return;
    }
    const std::filesystem::path games = folder / WindowGamesFolderName;
    std::error_code error;
    std::filesystem::create_directories(games, error);
    if (!MoveOldPair(folder, games / FreshGameName(now))) {
        return; // the marks stay, and a later start tries again
    }
    for (const std::string& mark : *marks) {
        const std::filesystem::path path = folder / mark;
        if (::unlink(path.c_str()) != 0 && (errno == EISDIR || errno == EPERM)) {
            std::filesystem::remove_all(path, error);
        }
    }
}

SetAsideGame SetAsideDamaged(const std::filesystem::path& folder, const std::filesystem::path& file,
                             const std::string& reason, std::time_t now) {
    SetAsideGame damaged{file.string(), reason, {}};
    try {
        damaged.Copy = SetAside(file, folder / DamagedGamesFolderName, "posledna_hra",
                                KeptGameExtension, now, KeptDamagedCopies)
                           .string();
    } catch (const TextFileError& failure) {
        std::cerr << "pelmo: " << failure.what() << '\n';
    }
    std::cerr << "pelmo: " << damaged.File << " does not read (" << reason << "), set aside as "
              << (damaged.Copy.empty() ? "nothing" : damaged.Copy) << '\n';
    return damaged;
}

// The pair as a game to resume, and the players its record names.
ResumedGame ResumeFromPair(const ResumePair& pair, const PlayOptions& rules, PdnTags* tags) {
    ResumedGame resumed{ParseSavedGame(pair.SavedGame), {}};
    resumed.Record.Start = resumed.State;
    try {
        ImportedGame imported = ParsePdn(pair.Record, rules);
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
            if (tags != nullptr) {
                *tags = imported.Tags;
            }
        }
    } catch (const PdnError&) {
        // A record that does not read costs only the record.
    }
    return resumed;
}

// Whether a hidden temporary file's name (".<name>.tmp-<8 digits of the writer's process>
// <8 random>") names a writer that has ended: between making the file and locking it a live
// writer holds no lock yet.
bool TemporaryOfDeadWriter(const std::string& name) {
    const std::size_t at = name.rfind(".tmp-");
    if (at == std::string::npos || name.size() != at + 5 + 16) {
        return false;
    }
    const pid_t writer =
        static_cast<pid_t>(std::strtoul(name.substr(at + 5, 8).c_str(), nullptr, 16));
    return writer != ::getpid() && ::kill(writer, 0) != 0 && errno != EPERM;
}

// One window's file: an interrupted game when nobody holds its lock and it reads, set aside
// when it does not read, passed over while its window runs.
void ExamineWindowGame(const std::filesystem::path& folder, const std::filesystem::path& file,
                       const PlayOptions& rules, std::time_t now, KeptGamesAtStart& found) {
    std::optional<FileLock> lock = TryLockFile(file);
    if (!lock) {
        return; // its window runs, or another start has just taken it
    }
    try {
        InterruptedGame game;
        game.Written = ModificationTime(file);
        PdnTags tags;
        tags.White.clear();
        tags.Black.clear();
        game.Game =
            ResumeFromPair(ParseResumePair(ReadWholeFile(file, kMaxPairSize)), rules, &tags);
        game.File = file;
        game.Turns = SplitTurns(game.Game.Record).size();
        game.White = tags.White;
        game.Black = tags.Black;
        game.Lock = std::move(*lock);
        found.Interrupted.push_back(std::move(game));
    } catch (const TextFileError& failure) {
        found.Damaged.push_back(SetAsideDamaged(folder, file, failure.what(), now));
    }
}

// The last closed game is checked as well, without the replay of its record (which costs only
// the record when it fails): a game that does not read is said now, not at the moment the
// player asks for it, and is not written over by the next close unseen.
void CheckLastGame(const std::filesystem::path& folder, std::time_t now, KeptGamesAtStart& found) {
    try {
        if (const std::optional<ResumePair> last = ReadResumePair(folder)) {
            (void)ParseSavedGame(last->SavedGame);
        }
    } catch (const TextFileError& failure) {
        if (std::optional<SetAsideGame> damaged =
                SetAsideDamagedResumePair(folder, failure.what(), now)) {
            found.Damaged.push_back(std::move(*damaged));
        }
    }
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
    return WriteLastPair(folder, savedGame, record, {});
}

std::optional<std::string> internal::WriteResumePairWithFaults(const std::filesystem::path& folder,
                                                               std::string_view savedGame,
                                                               std::string_view record,
                                                               const WriteFaults& faults) {
    return WriteLastPair(folder, savedGame, record, faults);
}

bool ResumePairExists(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::exists(folder / ResumePairFileName, error) ||
           std::filesystem::exists(folder / OldResumeGameFileName, error);
}

std::optional<ResumePair> ReadResumePair(const std::filesystem::path& folder) {
    struct stat status {};
    // lstat, not exists(): a FIFO or a folder in the pair's place is read, and refused.
    if (::lstat((folder / ResumePairFileName).c_str(), &status) == 0) {
        return ParseResumePair(ReadWholeFile(folder / ResumePairFileName, kMaxPairSize));
    }
    std::error_code error;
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
    return ResumeFromPair(*pair, rules, nullptr);
}

KeptGame::KeptGame(std::filesystem::path folder)
    : folder_(std::move(folder)),
      file_(folder_ / WindowGamesFolderName / FreshGameName(std::time(nullptr))) {}

KeptGame::KeptGame(std::filesystem::path folder, std::filesystem::path file, FileLock lock)
    : folder_(std::move(folder)), file_(std::move(file)), lock_(std::move(lock)), written_(true) {}

std::optional<std::string> KeptGame::Write(std::string_view savedGame, std::string_view record) {
    std::optional<std::string> failure =
        WritePair(folder_ / WindowGamesFolderName, file_, savedGame, record, {}, &lock_);
    written_ = written_ || !failure;
    return failure;
}

std::optional<std::string> KeptGame::Close() {
    if (!written_) {
        lock_.Release();
        return std::nullopt;
    }
    // The newest closed game is the last game; the one closing now is the newest.
    const std::filesystem::path last = folder_ / ResumePairFileName;
    if (::rename(file_.c_str(), last.c_str()) != 0) {
        const int error = errno;
        lock_.Release();
        if (error == ENOENT) {
            return std::nullopt; // taken away by the player
        }
        std::cerr << "pelmo: the game was not kept as the last one: " << last.string() << ": "
                  << std::strerror(error) << '\n';
        return std::string(ResumeNotKeptMessage);
    }
    lock_.Release();
    written_ = false;
    RemoveOldHalves(folder_);
    return std::nullopt;
}

KeptGamesAtStart ExamineKeptGames(const std::filesystem::path& folder, const PlayOptions& rules,
                                  std::time_t now) {
    KeptGamesAtStart found;
    MoveEarlierLayout(folder, now);
    const std::filesystem::path games = folder / WindowGamesFolderName;
    std::error_code error;
    // Made now rather than at the first turn: a folder that cannot be made is told at once by
    // the first write's failure all the same, and the start shows that it looked.
    std::filesystem::create_directories(games, error);
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::directory_iterator(games, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with('.')) {
            if (name.ends_with(KeptGameExtension)) {
                files.push_back(it->path());
            }
        } else if (TemporaryOfDeadWriter(name)) {
            // A hidden name is a write's temporary file (where the file system has no unnamed
            // ones); a window's own writes never meet the one a killed window left, so it
            // goes here once nobody holds its lock.
            if (std::optional<FileLock> unused = TryLockFile(it->path());
                unused && unused->Held()) {
                (void)::unlink(it->path().c_str());
            }
        }
    }
    for (const std::filesystem::path& file : files) {
        ExamineWindowGame(folder, file, rules, now, found);
    }
    std::sort(found.Interrupted.begin(), found.Interrupted.end(),
              [](const InterruptedGame& a, const InterruptedGame& b) {
                  return Later(a.Written, b.Written) ||
                         (!Later(b.Written, a.Written) && a.File > b.File);
              });
    CheckLastGame(folder, now, found);
    return found;
}

void LetGoOfInterruptedGames(const std::filesystem::path& folder,
                             std::vector<InterruptedGame> games) {
    const std::filesystem::path last = folder / ResumePairFileName;
    std::timespec lastWritten = ModificationTime(last);
    for (InterruptedGame& game : games) {
        if (!Later(lastWritten, game.Written) && ::rename(game.File.c_str(), last.c_str()) == 0) {
            lastWritten = game.Written;
            RemoveOldHalves(folder);
        } else {
            (void)::unlink(game.File.c_str());
        }
        game.Lock.Release();
    }
}

std::optional<SetAsideGame> SetAsideDamagedResumePair(const std::filesystem::path& folder,
                                                      const std::string& reason, std::time_t now) {
    struct stat status {};
    for (const char* name : {ResumePairFileName, OldResumeGameFileName}) {
        if (::lstat((folder / name).c_str(), &status) == 0) {
            return SetAsideDamaged(folder, folder / name, reason, now);
        }
    }
    return std::nullopt;
}

} // namespace pelmo
