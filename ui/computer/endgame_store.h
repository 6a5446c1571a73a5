#pragma once

// The computer's endgame database in the window: one per end-of-game rule, kept in the
// player's cache folder ($XDG_CACHE_HOME/pelmo, usually ~/.cache/pelmo) under the names the
// command line's `pelmo-engine egdb build` gives it, so that either can make it for the other.
//
// Nothing is read or built until the computer first needs a database (its turn, a hint, a
// review): two people sharing the board never pay for it. A file that is missing, damaged,
// of another version or holding fewer endings is built anew on a worker thread at low
// priority, with its progress told to the window and a cancel that stops it at once. The
// build writes each ending as it is solved into a file beside the database's (its name and
// ".part", as the command line's build names it), renamed to the database's once it is
// whole: a crash or a full disk never leaves half a database in its place, and a build
// stopped by closing the window goes on from that file at the next start. While it is built
// the computer plays by search alone.
//
// The database is read where the file is mapped into memory, not copied: the system keeps
// of its 260 MB only what the lookups touch, and shares it between windows.

#include "engine/endgame.h"
#include "ui/desktop/background_job.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <vector>

namespace pelmo {

class EndgameStore : public QObject {
  public:
    enum class State { Unused, Loading, Building, Ready, Failed };

    // `folder`: where the databases are kept; `plan`: what a kept database must hold to be
    // used (one kept by an earlier version that held fewer endings is built anew), and how a
    // missing one is made: by `build` (the engine's builder when empty; tests give a small
    // plan), which hands `write` each material as it is solved, going on after `done` (what
    // a stopped build left), and gives false when cancelled. The plan's rule is the one asked
    // for.
    using Builder = std::function<bool(const engine::EndgamePlan&, std::span<const std::uint8_t>,
                                       const engine::EndgameWrite&, const engine::EndgameProgress&,
                                       const std::atomic<bool>*)>;
    // Every ending of up to five pieces.
    static constexpr engine::EndgamePlan kWhole{.MaxPieces = engine::kEndgameLargestPieces,
                                                .Five = engine::EndgameFivePieces::Every,
                                                .GameRules = {}};
    explicit EndgameStore(QString folder, Builder build = {}, engine::EndgamePlan plan = kWhole);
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
    Outcome Build(const QString& path, const engine::Rules& rules, const JobControl& job);
    void Finish(Outcome outcome);
    // Drops the worker without waiting for it: the window never stalls on a build's last
    // step.
    void StopWorker();

    QString folder_;
    Builder build_;
    engine::EndgamePlan plan_;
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
    engine::EndgamePlan Plan = EndgameStore::kWhole;
};

} // namespace pelmo
