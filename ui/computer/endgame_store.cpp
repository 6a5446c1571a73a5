#include "endgame_store.h"

#include "persistence/mapped_file.h"
#include "persistence/whole_file.h"
#include "ui/desktop/stored_options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace pelmo {

namespace {

constexpr int kBuildThreads = 2;

// Every ending of five pieces is some 260 MB; anything far larger in its place is not a
// database.
constexpr qint64 kLargestFile = 1024LL * 1024 * 1024;

// The build takes minutes of two cores: it yields to the game and to everything else the
// player runs. The threads the builder starts inherit the lowered priority, and so does the
// store's own worker for what it does later: it only ever reads and builds databases.
void LowerThisThreadsPriority() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}

// The build's working memory, some 160 MB at its height, is freed when it ends but would stay
// with the window for the rest of the session.
void GiveBackFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// The file at `path` mapped, for as long as a database reads from it; nothing when it is
// missing, unreadable or too large. An empty file maps as no bytes.
std::shared_ptr<MappedFile> Map(const QString& path) {
    auto mapped = std::make_shared<MappedFile>(QFile::encodeName(path).toStdString());
    if (!mapped->Opened() || mapped->Bytes().size() > static_cast<std::size_t>(kLargestFile)) {
        return nullptr;
    }
    return mapped;
}

// The database kept at `path` for these rules; nothing when there is none, or when what is
// there fails the engine's checks (damaged, of an older format, the other rule's: the check
// sums are checked as it is read) or holds fewer endings than `plan`. Said on standard error
// with the reason: it is built anew, as a missing one is.
std::shared_ptr<const engine::EndgameDatabase>
ReadDatabase(const QString& path, const engine::Rules& rules, const engine::EndgamePlan& plan) {
    std::shared_ptr<MappedFile> mapped = Map(path);
    if (mapped == nullptr) {
        return nullptr;
    }
    const std::span<const std::uint8_t> bytes = mapped->Bytes();
    engine::EndgameLoad load = engine::EndgameDatabase::Load(bytes, std::move(mapped), rules);
    std::optional<engine::EndgameDatabase>& db = load.Database;
    if (!db) {
        std::cerr << "pelmo: " << path.toStdString() << " " << load.Reason
                  << "; it is built anew\n";
        return nullptr;
    }
    if (!db->Holds(plan)) {
        std::cerr << "pelmo: " << path.toStdString()
                  << " holds fewer endings than this version uses; it is built anew\n";
        return nullptr;
    }
    return std::make_shared<const engine::EndgameDatabase>(std::move(*db));
}

// Where a build writes as it goes: the file beside the database's, or, when that cannot be
// written, memory (the database then serves the session only).
class BuildOutput {
  public:
    explicit BuildOutput(const QString& path) : file_(path + QStringLiteral(".part")) {
        if (!QDir().mkpath(QFileInfo(path).path())) {
            error_ = QStringLiteral("cannot make the folder %1").arg(QFileInfo(path).path());
        } else if (!file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            error_ = file_.errorString();
        }
    }
    BuildOutput(const BuildOutput&) = delete;
    BuildOutput& operator=(const BuildOutput&) = delete;

    // What an earlier build of `plan` left that this one goes on from; the file is cut back
    // to it.
    std::span<const std::uint8_t> Done(const engine::EndgamePlan& plan) {
        if (!error_.isEmpty()) {
            return {};
        }
        done_.emplace(QFile::encodeName(file_.fileName()).toStdString(),
                      MappedFile::Access::ReadWrite);
        if (done_->Bytes().size() > static_cast<std::size_t>(kLargestFile) ||
            !done_->CutTo(engine::EndgameResumeLength(done_->Bytes(), plan))) {
            done_.reset();
            file_.resize(0);
            return {};
        }
        written_ = static_cast<qint64>(done_->Bytes().size());
        file_.seek(written_);
        return done_->Bytes();
    }

    void Write(std::span<const std::uint8_t> more) {
        const auto size = static_cast<qint64>(more.size());
        if (error_.isEmpty() &&
            file_.write(reinterpret_cast<const char*>(more.data()), size) != size) {
            // What the file holds so far goes on in memory.
            error_ = file_.errorString();
            file_.seek(0);
            const QByteArray kept = file_.read(written_);
            memory_.assign(kept.begin(), kept.end());
        }
        if (error_.isEmpty()) {
            written_ += size;
        } else {
            memory_.insert(memory_.end(), more.begin(), more.end());
        }
    }

    // The whole database, at `path` from now on; nothing when it cannot be kept (why in
    // Error), with the bytes in memory.
    std::shared_ptr<MappedFile> Finish(const QString& path) {
        done_.reset();
        if (!error_.isEmpty()) {
            return nullptr;
        }
        file_.close();
        QFile::remove(path);
        if (!file_.rename(path)) {
            error_ = file_.errorString();
            return Map(file_.fileName());
        }
        return Map(path);
    }
    const QString& Error() const { return error_; }
    std::vector<std::uint8_t>& Memory() { return memory_; }

  private:
    QFile file_;
    std::optional<MappedFile> done_; // what an earlier build left, mapped
    qint64 written_ = 0;
    QString error_;
    std::vector<std::uint8_t> memory_;
};

// Two windows of the game build a database once: the one that holds its lock builds it, the
// other waits (playing without the database meanwhile) and then reads what was built, or goes
// on from the part left when the first was closed before the end. The kernel's lock goes with
// a window however it ends. Nothing when the wait was cancelled; a lock not held when the
// folder has no room for the lock's file (the build then goes on unguarded, as it did).
// `waited` tells whether another window held it first.
std::optional<FileLock> LockBuild(const QString& path, const JobControl& job, bool& waited) {
    const QString lockPath = path + QStringLiteral(".lock");
    QDir().mkpath(QFileInfo(path).path());
    while (!job.Cancelled()) {
        QFile touch(lockPath);
        if (!touch.open(QIODevice::WriteOnly | QIODevice::Append)) {
            return FileLock();
        }
        touch.close();
        if (std::optional<FileLock> lock = TryLockFile(lockPath.toStdString())) {
            return lock;
        }
        waited = true;
        QThread::msleep(200); // held by the other window, or replaced meanwhile
    }
    return std::nullopt;
}

// The lock's file goes while it is still held, so that the folder keeps only the database; a
// window waiting on it finds the entry gone and locks a new one.
void Unlock(const QString& path, std::optional<FileLock>& lock) {
    if (lock && lock->Held()) {
        QFile::remove(path + QStringLiteral(".lock"));
    }
    lock.reset();
}

} // namespace

EndgameStore::EndgameStore(QString folder, Builder build, engine::EndgamePlan plan)
    : folder_(std::move(folder)), build_(std::move(build)), plan_(plan) {
    if (!build_) {
        build_ = [](const engine::EndgamePlan& plan, std::span<const std::uint8_t> done,
                    const engine::EndgameWrite& write, const engine::EndgameProgress& progress,
                    const std::atomic<bool>* cancel) {
            // Two threads: some 4 minutes a rule, 161 MB at most.
            return engine::BuildEndgameDatabaseInto(plan, done, write, progress, cancel, nullptr,
                                                    kBuildThreads);
        };
    }
    enabled_ = StoredOptions().Boolean(kEnabledKey, true);
    job_.Progressed = [this](std::size_t, std::size_t) { Changed(); };
}

EndgameStore::~EndgameStore() = default;

QString EndgameStore::DefaultFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath("pelmo");
}

QString EndgameStore::FileName(const engine::Rules& rules) {
    return QString::fromLatin1(engine::EndgameFileName(rules));
}

void EndgameStore::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    StoredOptions().Set(kEnabledKey, enabled);
    if (!enabled) {
        StopWorker();
    }
    for (Slot& slot : slots_) {
        if (slot.Now == State::Failed) {
            slot.Now = State::Unused; // asked for anew: try again
        }
    }
    Changed();
}

std::shared_ptr<const engine::EndgameDatabase> EndgameStore::For(const engine::Rules& rules) {
    if (!enabled_) {
        return nullptr;
    }
    Slot& slot = slots_[Index(rules)];
    if (slot.Now == State::Unused && !job_.Running()) {
        Start(rules);
    }
    return slot.Now == State::Ready ? slot.Database : nullptr;
}

EndgameStore::Awaited EndgameStore::Await(const engine::Rules& rules) {
    SharedDatabase ready = For(rules);
    if (ready == nullptr && job_.Running() && working_ == Index(rules) &&
        slots_[working_].Now == State::Loading) {
        return readAnswer_;
    }
    std::promise<SharedDatabase> now;
    now.set_value(std::move(ready));
    return now.get_future().share();
}

bool EndgameStore::IsBuilding() const {
    return working_ >= 0 && slots_[working_].Now == State::Building;
}

int EndgameStore::BuildPercent() const {
    return job_.Total() == 0 ? 0 : static_cast<int>(job_.Done() * 100 / job_.Total());
}

void EndgameStore::StopWorker() {
    job_.Cancel();
    if (working_ >= 0 && slots_[working_].Now != State::Ready) {
        slots_[working_].Now = State::Unused;
    }
    working_ = -1;
}

void EndgameStore::Start(const engine::Rules& rules) {
    const int index = Index(rules);
    slots_[index].Now = State::Loading;
    working_ = index;
    auto read = std::make_shared<std::promise<SharedDatabase>>();
    readAnswer_ = read->get_future().share();
    job_.Start([this, rules, read](const JobControl& job) { return Run(rules, *read, job); },
               [this](Outcome outcome) { Finish(std::move(outcome)); });
    Changed();
}

EndgameStore::Outcome EndgameStore::Run(const engine::Rules& rules,
                                        std::promise<SharedDatabase>& read, const JobControl& job) {
    const QString path = QDir(folder_).filePath(FileName(rules));
    if (SharedDatabase ready = ReadDatabase(path, rules, plan_)) {
        read.set_value(ready);
        return {std::move(ready), State::Ready, {}};
    }
    read.set_value(nullptr); // a search that waited goes on without it

    bool waited = false;
    std::optional<FileLock> lock = LockBuild(path, job, waited);
    if (!lock) {
        return {}; // cancelled while another window built it
    }
    if (waited) {
        if (SharedDatabase built = ReadDatabase(path, rules, plan_)) {
            Unlock(path, lock); // the other window's
            return {std::move(built), State::Ready, {}};
        }
    }
    job.Post([this] {
        slots_[working_].Now = State::Building;
        Changed();
    });
    LowerThisThreadsPriority();
    Outcome outcome = Build(path, rules, job);
    Unlock(path, lock);
    return outcome;
}

EndgameStore::Outcome EndgameStore::Build(const QString& path, const engine::Rules& rules,
                                          const JobControl& job) {
    // The builder's threads tell their progress often; the window hears each new percent.
    std::atomic<int> told{-1};
    const engine::EndgameProgress progress = [&job, &told](std::size_t done, std::size_t total) {
        const int percent = total == 0 ? 0 : static_cast<int>(done * 100 / total);
        if (percent != told.exchange(percent)) {
            job.Progress(static_cast<std::size_t>(percent), 100);
        }
    };
    engine::EndgamePlan plan = plan_;
    plan.GameRules = rules;
    BuildOutput out(path);
    const bool built = build_(
        plan, out.Done(plan), [&out](std::span<const std::uint8_t> more) { out.Write(more); },
        progress, job.CancelFlag());
    GiveBackFreedMemory();
    if (!built) {
        return {}; // cancelled: the next start goes on from what was written
    }
    const std::shared_ptr<MappedFile> kept = out.Finish(path);
    // A database that cannot be kept still serves this session.
    if (!out.Error().isEmpty()) {
        std::cerr << "pelmo: cannot keep the endgame database in " << path.toStdString() << ": "
                  << out.Error().toStdString() << "\n";
    }
    engine::EndgameLoad load = kept != nullptr
                                   ? engine::EndgameDatabase::Load(kept->Bytes(), kept, rules)
                                   : engine::EndgameDatabase::Load(std::move(out.Memory()), rules);
    if (!load.Database) {
        return {nullptr, State::Failed, QStringLiteral("the built database does not read back")};
    }
    return {std::make_shared<const engine::EndgameDatabase>(std::move(*load.Database)),
            State::Ready,
            {}};
}

void EndgameStore::Finish(Outcome outcome) {
    Slot& slot = slots_[std::exchange(working_, -1)];
    slot.Now = outcome.Now;
    slot.Database = std::move(outcome.Database);
    slot.Error = std::move(outcome.Error);
    if (slot.Now == State::Failed) {
        std::cerr << "pelmo: the endgame database: " << slot.Error.toStdString() << "\n";
    }
    Changed();
}

} // namespace pelmo
