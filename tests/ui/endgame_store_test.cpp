// The computer's endgame database in the window: read from the cache folder when it is there,
// built in the background when it is missing or spoilt, written whole, stopped at once when
// the player turns it off, and never built while it is off.

#include "ui/computer/endgame_store.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <vector>

namespace pelmo::testing {
namespace {

const engine::Rules kDraw{.NoMoveIsDraw = true};
const engine::Rules kLoss{.NoMoveIsDraw = false};

constexpr engine::EndgamePlan PlanOf(int pieces) {
    return {.MaxPieces = pieces, .Five = {}, .GameRules = {}};
}

using Bytes = std::vector<std::uint8_t>;

// What the engine builds of `pieces` for the rules, whole.
Bytes Built(int pieces, const engine::Rules& rules) {
    return *engine::BuildEndgameDatabase(pieces, rules);
}

QByteArray ToQt(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

class EndgameStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
    }

    QString Cache() const { return folder_.filePath("cache"); }
    QString FileOf(const engine::Rules& rules) const {
        return QDir(Cache()).filePath(EndgameStore::FileName(rules));
    }

    // A store whose builds (of `pieces`, two a moment's work) are counted, with what each
    // went on from; `hold` keeps a build going until it is cancelled, `holdAfter` after that
    // many materials were written (as when the window closes in the middle of a build).
    std::unique_ptr<EndgameStore> MakeStore(bool hold = false, int pieces = 2, int holdAfter = 0) {
        return std::make_unique<EndgameStore>(
            Cache(),
            [this, hold,
             holdAfter](const engine::EndgamePlan& plan, std::span<const std::uint8_t> done,
                        const engine::EndgameWrite& write, const engine::EndgameProgress& progress,
                        const std::atomic<bool>* cancel) {
                ++builds_;
                resumedFrom_ = done.size();
                const auto waitForCancel = [&] {
                    while (!*cancel && !release_) {
                        progress(1, 4);
                        QThread::msleep(2);
                    }
                };
                if (hold) {
                    waitForCancel();
                }
                int materials = 0;
                const engine::EndgameWrite counted = [&](std::span<const std::uint8_t> more) {
                    write(more);
                    if (++materials == holdAfter + 1) { // the front, then the materials
                        written_ = true;
                        waitForCancel();
                    }
                };
                return engine::BuildEndgameDatabaseInto(plan, done, holdAfter > 0 ? counted : write,
                                                        progress, cancel);
            },
            PlanOf(pieces));
    }

    static Bytes Read(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray all = file.readAll();
        return {all.begin(), all.end()};
    }

    static bool ReadyFor(EndgameStore& store, const engine::Rules& rules) {
        return QTest::qWaitFor([&] { return store.For(rules) != nullptr; }, 20000);
    }

    static void Write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir folder_;
    std::atomic<int> builds_{0};
    std::atomic<std::size_t> resumedFrom_{0};
    std::atomic<bool> written_{false};
    std::atomic<bool> release_{false}; // a held build goes on to its end
};

TEST_F(EndgameStoreTest, AMissingDatabaseIsBuiltOnceKeptAndReadBackAtTheNextStart) {
    {
        auto store = MakeStore();
        EXPECT_EQ(store->StateOf(kDraw), EndgameStore::State::Unused);
        EXPECT_EQ(store->For(kDraw), nullptr); // the first use only starts it
        ASSERT_TRUE(ReadyFor(*store, kDraw));
        EXPECT_EQ(store->For(kDraw)->MaxPieces(), 2);
        EXPECT_TRUE(store->For(kDraw)->GameRules().NoMoveIsDraw);
        EXPECT_EQ(store->StateOf(kLoss), EndgameStore::State::Unused); // one rule at a time
    }
    EXPECT_EQ(builds_, 1);
    ASSERT_TRUE(QFile::exists(FileOf(kDraw)));
    EXPECT_FALSE(QFile::exists(FileOf(kLoss)));
    // Nothing but the database is left in the folder: no temporary file.
    EXPECT_EQ(QDir(Cache()).entryList(QDir::Files).size(), 1);

    auto again = MakeStore();
    ASSERT_TRUE(ReadyFor(*again, kDraw));
    EXPECT_EQ(builds_, 1);
}

// A search about to start waits for the file being read, so that the first hint of a session
// already knows the endgame; it never waits for a database that must be built.
TEST_F(EndgameStoreTest, ASearchWaitsForTheFileBeingReadButNotForABuild) {
    {
        auto store = MakeStore(/*hold=*/true);
        EndgameStore::Awaited building = store->Await(kDraw);
        // Off the window's thread: the answer comes without any event being handled.
        ASSERT_EQ(building.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(building.get(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return store->IsBuilding(); }, 5000));
        EXPECT_EQ(store->Await(kDraw).get(), nullptr);
    }
    ASSERT_TRUE(ReadyFor(*MakeStore(), kDraw)); // now the file is there

    auto store = MakeStore();
    EndgameStore::Awaited reading = store->Await(kDraw);
    ASSERT_EQ(reading.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_NE(reading.get(), nullptr);
    EXPECT_EQ(reading.get()->MaxPieces(), 2);
    ASSERT_TRUE(ReadyFor(*store, kDraw));
    EXPECT_EQ(store->Await(kDraw).get(), store->For(kDraw)); // ready: the same, at once
    store->SetEnabled(false);
    EXPECT_EQ(store->Await(kDraw).get(), nullptr);
}

// A database kept by an earlier version that held fewer pieces is built anew with all of
// them; one that holds as many serves as it is.
TEST_F(EndgameStoreTest, AKeptDatabaseOfFewerPiecesIsBuiltAnew) {
    Write(FileOf(kDraw), ToQt(Built(2, kDraw)));
    const auto storeOfThree = [this] { return MakeStore(false, 3); };
    {
        auto store = storeOfThree();
        ASSERT_TRUE(ReadyFor(*store, kDraw));
        EXPECT_EQ(store->For(kDraw)->MaxPieces(), 3);
        EXPECT_EQ(builds_, 1);
    }
    auto again = storeOfThree();
    ASSERT_TRUE(ReadyFor(*again, kDraw));
    EXPECT_EQ(builds_, 1); // the rebuilt file is kept and read back
}

// What the folder may hold in a database's place: each is built anew and replaced.
TEST_F(EndgameStoreTest, ASpoiltOrForeignFileIsBuiltAnewAndReplaced) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const QByteArray lossDatabase = ToQt(Built(2, kLoss));
    // The draw rule's database, changed.
    const auto damaged = [](auto change) {
        Bytes bytes = Built(2, kDraw);
        change(bytes);
        return ToQt(bytes);
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("not a database\n")},
        {"the other rule's database", lossDatabase},
        {"a database cut short", lossDatabase.left(lossDatabase.size() / 2)},
        // Read as values, the damage would go unnoticed: the check sums refuse it.
        {"a database with a bit flipped in its values",
         damaged([](std::vector<std::uint8_t>& b) { b[b.size() / 2] ^= 0x10; })},
        // The version's byte.
        {"a database of the first format", damaged([](std::vector<std::uint8_t>& b) { b[8] = 1; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        builds_ = 0;
        Write(FileOf(kDraw), c.bytes);
        auto store = MakeStore();
        ASSERT_TRUE(ReadyFor(*store, kDraw));
        EXPECT_EQ(builds_, 1);
        EXPECT_TRUE(store->For(kDraw)->GameRules().NoMoveIsDraw);
        EXPECT_EQ(Read(FileOf(kDraw)), Built(2, kDraw));
    }
}

TEST_F(EndgameStoreTest, TurnedOffItStopsABuildAtOnceAndBuildsNothingUntilTurnedOn) {
    {
        auto store = MakeStore(/*hold=*/true);
        store->For(kDraw);
        ASSERT_TRUE(QTest::qWaitFor([&] { return store->IsBuilding(); }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return store->BuildPercent() == 25; }, 5000));
        store->SetEnabled(false); // it must stop now, not at the build's end
        EXPECT_FALSE(store->IsBuilding());
        EXPECT_EQ(store->For(kDraw), nullptr);
        EXPECT_FALSE(QFile::exists(FileOf(kDraw)));
    }
    // The choice is kept: the next start builds nothing either.
    auto store = MakeStore();
    EXPECT_FALSE(store->Enabled());
    EXPECT_EQ(store->For(kDraw), nullptr);
    QTest::qWait(50);
    EXPECT_EQ(store->StateOf(kDraw), EndgameStore::State::Unused);
    EXPECT_EQ(builds_, 1);
    store->SetEnabled(true);
    ASSERT_TRUE(ReadyFor(*store, kDraw));
    EXPECT_EQ(builds_, 2);
}

// A builder deep in one large step looks at the cancel flag only when the step ends: turning
// the database off must not hold the window until then.
TEST_F(EndgameStoreTest, TurningItOffNeverWaitsForTheBuildersNextLookAtTheFlag) {
    std::atomic<bool> released{false};
    std::atomic<bool> releasedBeforeItReturned{false};
    {
        EndgameStore store(Cache(), [&](const engine::EndgamePlan&, std::span<const std::uint8_t>,
                                        const engine::EndgameWrite&, const engine::EndgameProgress&,
                                        const std::atomic<bool>*) {
            for (int i = 0; i < 10000 && !released; ++i) {
                QThread::msleep(1); // deaf to the flag, at most ten seconds
            }
            releasedBeforeItReturned = released.load();
            return false;
        });
        store.For(kDraw);
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.IsBuilding(); }, 5000));
        store.SetEnabled(false);
        EXPECT_FALSE(store.IsBuilding());
        released = true; // had SetEnabled waited for the builder, it would have timed out
    }
    EXPECT_TRUE(releasedBeforeItReturned);
    EXPECT_FALSE(QFile::exists(FileOf(kDraw)));
}

// Closing the window in the middle of a build keeps the endings solved so far in the file
// beside the database's; the next start goes on after the last whole one and ends with the
// bytes of a build from the start. A file there that no build of these endings left is
// built over.
TEST_F(EndgameStoreTest, ABuildStoppedByClosingGoesOnAtTheNextStartToTheSameBytes) {
    const QString part = FileOf(kDraw) + ".part";
    const Bytes whole = Built(3, kDraw);
    {
        auto store = MakeStore(false, 3, /*holdAfter=*/6);
        store->For(kDraw);
        ASSERT_TRUE(QTest::qWaitFor([&] { return written_.load(); }, 20000));
    }
    EXPECT_FALSE(QFile::exists(FileOf(kDraw)));
    const Bytes left = Read(part);
    ASSERT_GT(left.size(), 0u);
    ASSERT_LT(left.size(), whole.size());
    ASSERT_TRUE(std::equal(left.begin(), left.end(), whole.begin()));
    // Cut in the middle of its last material, as a crash while it was written leaves it.
    const Bytes cut(left.begin(), left.end() - 10);
    const std::size_t beforeLast = engine::EndgameResumeLength(cut, PlanOf(3));
    ASSERT_GT(beforeLast, 0u);
    ASSERT_LT(beforeLast, cut.size());
    struct Case {
        const char* what;
        Bytes bytes;
        std::size_t resumedFrom;
    };
    const Bytes text = {'n', 'o', 't', ' ', 'a', ' ', 'b', 'u', 'i', 'l', 'd'};
    const Case cases[] = {
        {"as the closed window left it", left, left.size()},
        {"cut short", cut, beforeLast},
        {"not a build's", text, 0},
        {"a build's of the other rule", Built(2, kLoss), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(FileOf(kDraw));
        Write(part, ToQt(c.bytes));
        builds_ = 0;
        auto store = MakeStore(false, 3);
        ASSERT_TRUE(ReadyFor(*store, kDraw));
        EXPECT_EQ(builds_, 1);
        EXPECT_EQ(resumedFrom_, c.resumedFrom);
        EXPECT_EQ(Read(FileOf(kDraw)), whole);
        EXPECT_FALSE(QFile::exists(part));
    }
}

// Two windows at once build a database once: the second waits while the first builds, then
// reads what the first built; when the first is closed before the end, the second goes on
// from what it left, to the bytes of a build never cut.
TEST_F(EndgameStoreTest, TwoWindowsAtOnceBuildItOnce) {
    const Bytes whole = Built(3, kDraw);
    for (const bool firstCloses : {false, true}) {
        SCOPED_TRACE(firstCloses ? "the first window closes in the middle" : "both stay open");
        QDir(Cache()).removeRecursively();
        builds_ = 0;
        resumedFrom_ = 0;
        written_ = false;
        release_ = false;
        auto first = MakeStore(false, 3, /*holdAfter=*/6);
        first->For(kDraw);
        ASSERT_TRUE(QTest::qWaitFor([&] { return written_.load(); }, 20000));
        auto second = MakeStore(false, 3);
        EXPECT_EQ(second->For(kDraw), nullptr);
        QTest::qWait(600); // a few of its looks at the lock
        EXPECT_EQ(builds_, 1) << "the second window waits for the first's build";
        EXPECT_FALSE(second->IsBuilding());
        if (firstCloses) {
            first.reset();
        } else {
            release_ = true;
            ASSERT_TRUE(ReadyFor(*first, kDraw));
        }
        ASSERT_TRUE(ReadyFor(*second, kDraw));
        EXPECT_EQ(builds_, firstCloses ? 2 : 1);
        if (firstCloses) {
            EXPECT_GT(resumedFrom_, 0u) << "it went on from the first window's part";
        }
        EXPECT_EQ(Read(FileOf(kDraw)), whole);
        EXPECT_EQ(QDir(Cache()).entryList(QDir::Files), QStringList{EndgameStore::FileName(kDraw)})
            << "no lock or part file left";
    }
}

// A cache folder that cannot be written to still gives the session its database.
TEST_F(EndgameStoreTest, ADatabaseThatCannotBeKeptStillServesTheSession) {
    Write(folder_.filePath("cache"), "a file where the folder should be");
    auto store = MakeStore();
    ASSERT_TRUE(ReadyFor(*store, kLoss));
    EXPECT_FALSE(store->For(kLoss)->GameRules().NoMoveIsDraw);
    EXPECT_EQ(builds_, 1);
}

// Going away in the middle of a build waits for nothing but the builder's next look at the
// flag, and leaves no file behind.
TEST_F(EndgameStoreTest, ClosingDuringABuildStopsIt) {
    {
        auto store = MakeStore(/*hold=*/true);
        store->For(kDraw);
        ASSERT_TRUE(QTest::qWaitFor([&] { return store->IsBuilding(); }, 5000));
    }
    EXPECT_FALSE(QFile::exists(FileOf(kDraw)));
    auto store = MakeStore();
    EXPECT_TRUE(store->Enabled()); // closing is not turning it off
}

} // namespace
} // namespace pelmo::testing
