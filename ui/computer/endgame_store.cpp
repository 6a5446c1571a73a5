#include "endgame_store.h"

#include "ui/desktop/stored_options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
// the player runs. The threads the builder starts inherit the lowered priority, and so does the
// store's own worker for what it does later: it only ever reads and builds databases.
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
    if (SharedDatabase ready = ReadDatabase(path, rules, pieces_)) {
        read.set_value(ready);
        return {std::move(ready), State::Ready, {}};
    }
    read.set_value(nullptr); // a search that waited goes on without it

    job.Post([this] {
        slots_[working_].Now = State::Building;
        Changed();
    });
    LowerThisThreadsPriority();
    // The builder's threads tell their progress often; the window hears each new percent.
    std::atomic<int> told{-1};
    const engine::EndgameProgress progress = [&job, &told](std::size_t done, std::size_t total) {
        const int percent = total == 0 ? 0 : static_cast<int>(done * 100 / total);
        if (percent != told.exchange(percent)) {
            job.Progress(static_cast<std::size_t>(percent), 100);
        }
    };
    std::optional<std::vector<std::uint8_t>> bytes = build_(rules, progress, job.CancelFlag());
    if (!bytes) {
        return {}; // cancelled
    }
    std::optional<engine::EndgameDatabase> db = engine::EndgameDatabase::FromBytes(*bytes);
    if (!db) {
        return {nullptr, State::Failed, QStringLiteral("the built database does not read back")};
    }
    // A database that cannot be kept still serves this session.
    const QString error = WriteFile(path, *bytes);
    if (!error.isEmpty()) {
        std::cerr << "pelmo: cannot keep the endgame database in " << path.toStdString() << ": "
                  << error.toStdString() << "\n";
    }
    return {std::make_shared<const engine::EndgameDatabase>(std::move(*db)), State::Ready, {}};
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
