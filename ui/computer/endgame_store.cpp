#include "endgame_store.h"

#include "ui/desktop/stored_options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <iostream>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace pelmo {

namespace {

constexpr int kBuildThreads = 2;

// A database of five pieces is some 14 MB; anything far larger in its place is not one.
constexpr qint64 kLargestFile = 256LL * 1024 * 1024;

// The build takes most of a minute of a core: it yields to the game and to everything else
// the player runs. The threads the builder starts inherit the lowered priority.
void LowerThisThreadsPriority() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
}

std::optional<std::vector<std::uint8_t>> ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile) {
        return std::nullopt;
    }
    const QByteArray bytes = file.read(kLargestFile + 1);
    if (bytes.size() > kLargestFile || file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// The database kept at `path` for these rules; nothing when there is none, or when what is
// there fails the engine's checks (damaged, of an older format, the other rule's: the check
// sums are checked as it is read) or holds fewer than `pieces`. Said on standard error with the
// reason: it is built anew, as a missing one is.
std::shared_ptr<const engine::EndgameDatabase>
ReadDatabase(const QString& path, const engine::Rules& rules, int pieces) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadFile(path);
    if (!bytes) {
        return nullptr;
    }
    engine::EndgameLoad load = engine::EndgameDatabase::Load(std::move(*bytes), rules);
    std::optional<engine::EndgameDatabase>& db = load.Database;
    if (!db) {
        std::cerr << "pelmo: " << path.toStdString() << " " << load.Reason
                  << "; it is built anew\n";
        return nullptr;
    }
    if (db->MaxPieces() < pieces) {
        std::cerr << "pelmo: " << path.toStdString() << " holds endings of up to "
                  << db->MaxPieces() << " pieces; it is built anew with " << pieces << "\n";
        return nullptr;
    }
    return std::make_shared<const engine::EndgameDatabase>(std::move(*db));
}

QString WriteFile(const QString& path, const std::vector<std::uint8_t>& bytes) {
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return QStringLiteral("cannot make the folder %1").arg(QFileInfo(path).path());
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        return file.errorString();
    }
    return {};
}

} // namespace

EndgameStore::EndgameStore(QString folder, Builder build, int pieces)
    : folder_(std::move(folder)), build_(std::move(build)), pieces_(pieces) {
    if (!build_) {
        pieces_ = engine::kEndgameLargestPieces;
        build_ = [](const engine::Rules& rules, const engine::EndgameProgress& progress,
                    const std::atomic<bool>* cancel) {
            // Every ending of four pieces and those of five that fit: some 50 s of one core
            // and 100 MB at most, on two threads so that it is done within a game's opening.
            return engine::BuildEndgameDatabase(engine::kEndgameLargestPieces, rules, progress,
                                                cancel, nullptr, kBuildThreads);
        };
    }
    enabled_ = StoredOptions().Boolean(kEnabledKey, true);
}

EndgameStore::~EndgameStore() {
    StopWorker();
    ReapRetired(true);
}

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
    if (slot.Now == State::Unused && work_ == nullptr) {
        Start(rules);
    }
    return slot.Now == State::Ready ? slot.Database : nullptr;
}

EndgameStore::Awaited EndgameStore::Await(const engine::Rules& rules) {
    std::shared_ptr<const engine::EndgameDatabase> ready = For(rules);
    if (ready == nullptr && work_ != nullptr && working_ == Index(rules) &&
        slots_[working_].Now == State::Loading) {
        return work_->readAnswer;
    }
    std::promise<std::shared_ptr<const engine::EndgameDatabase>> now;
    now.set_value(std::move(ready));
    return now.get_future().share();
}

bool EndgameStore::IsBuilding() const {
    return working_ >= 0 && slots_[working_].Now == State::Building;
}

int EndgameStore::BuildPercent() const {
    return work_ != nullptr ? work_->percent.load() : 0;
}

void EndgameStore::StopWorker() {
    if (work_ == nullptr) {
        return;
    }
    work_->cancel = true;
    retired_.push_back(std::move(work_));
    ReapRetired(false);
    if (working_ >= 0 && slots_[working_].Now != State::Ready) {
        slots_[working_].Now = State::Unused;
    }
    working_ = -1;
}

void EndgameStore::ReapRetired(bool wait) {
    std::erase_if(retired_, [wait](const std::unique_ptr<Work>& work) {
        if (!wait && !work->finished) {
            return false;
        }
        work->thread.join();
        return true;
    });
}

void EndgameStore::Start(const engine::Rules& rules) {
    ReapRetired(false);
    const int index = Index(rules);
    slots_[index].Now = State::Loading;
    working_ = index;
    work_ = std::make_unique<Work>();
    work_->serial = ++serials_;
    Work* work = work_.get();
    // `this` outlives the worker: it is joined before the store goes.
    work->thread = std::thread([this, rules, work] {
        Run(rules, work);
        work->finished = true;
    });
    Changed();
}

void EndgameStore::Run(engine::Rules rules, Work* work) {
    const QString path = QDir(folder_).filePath(FileName(rules));
    const std::uint64_t serial = work->serial;
    const auto finish = [this, serial, work](std::shared_ptr<const engine::EndgameDatabase> db,
                                             State state, QString error) {
        if (work->cancel) {
            return; // the store has moved on; it joins this thread when it has returned
        }
        QMetaObject::invokeMethod(
            this,
            [this, serial, db = std::move(db), state, error = std::move(error)]() mutable {
                Finish(serial, std::move(db), state, std::move(error));
            },
            Qt::QueuedConnection);
    };

    if (std::shared_ptr<const engine::EndgameDatabase> ready = ReadDatabase(path, rules, pieces_)) {
        work->read.set_value(ready);
        finish(std::move(ready), State::Ready, {});
        return;
    }
    work->read.set_value(nullptr); // a search that waited goes on without it

    QMetaObject::invokeMethod(
        this,
        [this, serial] {
            if (Serves(serial)) {
                slots_[working_].Now = State::Building;
                Changed();
            }
        },
        Qt::QueuedConnection);
    LowerThisThreadsPriority();
    const engine::EndgameProgress progress = [this, work](std::size_t done, std::size_t total) {
        const int percent = total == 0 ? 0 : static_cast<int>(done * 100 / total);
        if (percent != work->percent.exchange(percent) && !work->cancel) {
            QMetaObject::invokeMethod(
                this, [this] { Changed(); }, Qt::QueuedConnection);
        }
    };
    std::optional<std::vector<std::uint8_t>> bytes = build_(rules, progress, &work->cancel);
    if (!bytes) {
        finish(nullptr, State::Unused, {}); // cancelled
        return;
    }
    std::optional<engine::EndgameDatabase> db = engine::EndgameDatabase::FromBytes(*bytes);
    if (!db) {
        finish(nullptr, State::Failed, QStringLiteral("the built database does not read back"));
        return;
    }
    // A database that cannot be kept still serves this session.
    const QString error = WriteFile(path, *bytes);
    if (!error.isEmpty()) {
        std::cerr << "pelmo: cannot keep the endgame database in " << path.toStdString() << ": "
                  << error.toStdString() << "\n";
    }
    finish(std::make_shared<const engine::EndgameDatabase>(std::move(*db)), State::Ready, {});
}

void EndgameStore::Finish(std::uint64_t serial,
                          std::shared_ptr<const engine::EndgameDatabase> database, State state,
                          QString error) {
    ReapRetired(false);
    if (!Serves(serial)) {
        return; // a cancelled worker's late word
    }
    work_->thread.join(); // it has nothing left to do but return
    work_.reset();
    Slot& slot = slots_[std::exchange(working_, -1)];
    slot.Now = state;
    slot.Database = std::move(database);
    slot.Error = std::move(error);
    if (state == State::Failed) {
        std::cerr << "pelmo: the endgame database: " << slot.Error.toStdString() << "\n";
    }
    Changed();
}

} // namespace pelmo
