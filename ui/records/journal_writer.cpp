#include "journal_writer.h"

#include "persistence/pdn.h"

#include <utility>

namespace pelmo {

JournalWriter::JournalWriter(std::function<void(const std::string&)> failed)
    : failed_(std::move(failed)) {}

JournalWriter::~JournalWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

// The worker starts with the first game to write, not with the window: the start of the game
// neither waits for a thread nor pays for its memory.
void JournalWriter::Keep(Entry entry) {
    {
        const std::lock_guard lock(mutex_);
        if (closed_) {
            return;
        }
        queued_ = std::move(entry);
    }
    if (!worker_.joinable()) {
        worker_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
}

std::optional<std::string> JournalWriter::Flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !queued_ && !writing_; });
    return lastFailure_;
}

void JournalWriter::Adopt(KeptGame game) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !queued_ && !writing_; });
    game_.emplace(std::move(game));
    written_ = false;
}

std::optional<std::string> JournalWriter::Close() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !queued_ && !writing_; });
    std::optional<std::string> failure = lastFailure_;
    if (game_) {
        if (std::optional<std::string> closed = game_->Close()) {
            failure = closed;
        }
        game_.reset();
    }
    written_ = false;
    closed_ = true;
    return failure;
}

// The worker: waits for a queued game and writes it, until the writer goes. What is queued
// when it goes is still written: a game changed just before the close is not lost.
void JournalWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return queued_ || stopping_; });
        if (!queued_) {
            return;
        }
        const Entry entry = std::move(*queued_);
        queued_.reset();
        writing_ = true;
        lock.unlock();
        Write(entry);
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

void JournalWriter::Write(const Entry& entry) {
    PdnTags tags;
    tags.Date = entry.Date;
    tags.Termination = entry.Termination;
    tags.White = entry.White;
    tags.Black = entry.Black;
    std::string record = FormatPdn(entry.Record, tags, entry.Result);
    if (!game_ || game_->Folder() != entry.Folder) {
        game_.emplace(entry.Folder);
        written_ = false;
    }
    if (written_ && entry.SavedGame == writtenGame_ && record == writtenRecord_) {
        return;
    }
    const std::optional<std::string> failure = game_->Write(entry.SavedGame, record);
    bool tell = false;
    {
        const std::lock_guard lock(mutex_);
        tell = failure && !lastFailure_;
        lastFailure_ = failure;
    }
    if (failure) {
        written_ = false;
        if (tell) {
            failed_(*failure);
        }
        return;
    }
    written_ = true;
    writtenGame_ = entry.SavedGame;
    writtenRecord_ = std::move(record);
}

} // namespace pelmo
