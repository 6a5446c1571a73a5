#pragma once

// The computer's endgame database in the window: one per end-of-game rule, kept in the
// player's cache folder ($XDG_CACHE_HOME/pelmo, usually ~/.cache/pelmo) under the names the
// command line's `pelmo-engine egdb build` gives it, so that either can make it for the other.
//
// Nothing is read or built until the computer first needs a database (its turn, a hint, a
// review): two people sharing the board never pay for it. A file that is missing, damaged or
// of another version is built anew on a worker thread at low priority, with its progress
// told to the window and a cancel that stops it at once; the finished database is written
// whole (a temporary file renamed over the old), so a crash or a full disk never leaves half
// a database behind. While it is built the computer plays by search alone.

#include "engine/endgame.h"
#include "ui/desktop/background_job.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace pelmo {

class EndgameStore : public QObject {
  public:
    enum class State { Unused, Loading, Building, Ready, Failed };

    // `folder`: where the databases are kept; `build`: how a missing one is made (the
    // engine's builder of every database it can make; tests give a small one), and
    // `pieces`, how many pieces a kept database must hold to be used: one kept by an earlier
    // version that held fewer is built anew (the engine's builder's count when it is used).
    using Builder = std::function<std::optional<std::vector<std::uint8_t>>(
        const engine::Rules&, const engine::EndgameProgress&, const std::atomic<bool>*)>;
    explicit EndgameStore(QString folder, Builder build = {}, int pieces = 0);
    ~EndgameStore() override;
    EndgameStore(const EndgameStore&) = delete;
    EndgameStore& operator=(const EndgameStore&) = delete;

    // The cache folder of the installed game.
    static QString DefaultFolder();
    static QString FileName(const engine::Rules& rules);

    // Whether the computer may use the database and build it when missing; kept in QSettings.
    // Turned off, a build under way stops at once.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // The database for the rules when it is ready. The first call for a rule (while enabled)
    // starts reading it, or building it when there is none yet; until then, nothing.
    std::shared_ptr<const engine::EndgameDatabase> For(const engine::Rules& rules);
    // As For, for a worker about to search: while the database's file is being read (a few
    // milliseconds), the read's answer to wait for off the window's thread; otherwise what For
    // gives, at once. A database that must be built first is not waited for.
    using Awaited = std::shared_future<std::shared_ptr<const engine::EndgameDatabase>>;
    Awaited Await(const engine::Rules& rules);

    State StateOf(const engine::Rules& rules) const { return slots_[Index(rules)].Now; }
    // While a database is built: how far, 0..100.
    bool IsBuilding() const;
    int BuildPercent() const;

    // Told on the window's thread whenever a state or the build's progress changes.
    std::function<void()> Changed = [] {};

    // The QSettings key of Enabled.
    static constexpr const char* kEnabledKey = "computer/endgames";

  private:
    using SharedDatabase = std::shared_ptr<const engine::EndgameDatabase>;
    struct Slot {
        State Now = State::Unused;
        SharedDatabase Database;
        QString Error; // why the last build failed, for standard error
    };
    // What the worker ends with: the database read or built, or why there is none.
    struct Outcome {
        SharedDatabase Database;
        State Now = State::Unused;
        QString Error;
    };

    static int Index(const engine::Rules& rules) { return rules.NoMoveIsDraw ? 0 : 1; }
    void Start(const engine::Rules& rules);
    // On the worker: the file read (told through `read` either way), or the database built
    // and written.
    Outcome Run(const engine::Rules& rules, std::promise<SharedDatabase>& read,
                const JobControl& job);
    void Finish(Outcome outcome);
    // Drops the worker without waiting for it: the window never stalls on a build's last
    // step.
    void StopWorker();

    QString folder_;
    Builder build_;
    int pieces_ = 0;
    bool enabled_ = true;
    Slot slots_[2];
    int working_ = -1; // the slot the worker serves
    Awaited readAnswer_;
    BackgroundJob job_; // last: its end waits for the worker, which reads the members above
};

// Where the window's computer keeps its databases and how it makes a missing one.
struct EndgameSource {
    QString Folder = EndgameStore::DefaultFolder();
    EndgameStore::Builder Build; // the engine's builder when empty
    int Pieces = 0;              // with Build: the pieces its databases hold
};

} // namespace pelmo
