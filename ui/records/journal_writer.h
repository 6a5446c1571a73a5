#pragma once

// Keeps the game in progress on disk as it is played: the journal. After every change of the
// game the window hands it over here, and a worker thread writes it into the window's own
// kept game (KeptGame: a file no other window writes, whole or not at all, flushed to disk
// before it replaces the previous one, and locked while the window lives), so that a crash or
// a kill loses at most the turn in progress. A write costs a flush to disk, which must not
// hold up the board: the window never waits for it, and when the game changes faster than the
// disk keeps up, only the newest state is written.

#include "core/game_history.h"
#include "persistence/resume_pair.h"

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace pelmo {

class JournalWriter {
  public:
    // What a write needs, taken on the window's thread: the saved game's text is quick to
    // make, the record's text grows with the game and is made by the worker.
    struct Entry {
        std::filesystem::path Folder;
        std::string SavedGame;
        GameRecord Record;
        std::string Result;      // the record's result: "*" while the game goes on
        std::string Date;        // the record's date tag
        std::string Termination; // how the players ended it (PdnTermination), or empty
        std::string White;       // the players, for the list of interrupted games
        std::string Black;
    };

    // `failed` is called on the worker thread with the message for the player when a write
    // fails (only the first time until a write succeeds again).
    explicit JournalWriter(std::function<void(const std::string&)> failed);
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Queues the game for writing, in place of anything queued and not yet written.
    void Keep(Entry entry);
    // Waits until everything queued is written. Nothing when the last write succeeded (or
    // nothing was ever written), else the message for the player.
    std::optional<std::string> Flush();
    // An interrupted game taken over: written from now on in its own file.
    void Adopt(KeptGame game);
    // The normal close, once everything is written: the game becomes the folder's last game.
    // Nothing when that went well, else the message for the player.
    std::optional<std::string> Close();

  private:
    void Run();
    void Write(const Entry& entry);

    std::function<void(const std::string&)> failed_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Entry> queued_;
    bool writing_ = false;
    bool stopping_ = false;
    // After the close nothing more is written: a file made then would look interrupted.
    bool closed_ = false;
    std::optional<std::string> lastFailure_;
    // The window's own file; made with the first write, anew when the folder changes (the
    // game kept before is then left as a killed window leaves it).
    std::optional<KeptGame> game_;
    // What the last successful write put there, so that a change that leaves the game as it
    // was (the move list back to the game, say) costs no write.
    bool written_ = false;
    std::string writtenGame_;
    std::string writtenRecord_;
    std::thread worker_;
};

} // namespace pelmo
