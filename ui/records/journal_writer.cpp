#include "journal_writer.h"

#include "persistence/pdn.h"
#include "persistence/resume_pair.h"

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
    std::string record = FormatPdn(entry.Record, tags, entry.Result);
    if (entry.Folder == writtenFolder_ && entry.SavedGame == writtenGame_ &&
        record == writtenRecord_) {
        return;
    }
    const std::optional<std::string> failure =
        WriteResumePair(entry.Folder, entry.SavedGame, record);
    bool tell = false;
    {
        const std::lock_guard lock(mutex_);
        tell = failure && !lastFailure_;
        lastFailure_ = failure;
    }
    if (failure) {
        writtenFolder_.clear();
        if (tell) {
            failed_(*failure);
        }
        return;
    }
    writtenFolder_ = entry.Folder;
    writtenGame_ = entry.SavedGame;
    writtenRecord_ = std::move(record);
}

} // namespace pelmo
