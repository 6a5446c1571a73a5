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
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>

namespace pelmo::testing {
namespace {

const engine::Rules kDraw{.NoMoveIsDraw = true};
const engine::Rules kLoss{.NoMoveIsDraw = false};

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

    // A store whose builds (of two pieces, a moment's work) are counted; `hold` keeps a build
    // going until it is cancelled.
    std::unique_ptr<EndgameStore> MakeStore(bool hold = false) {
        return std::make_unique<EndgameStore>(
            Cache(),
            [this, hold](const engine::Rules& rules, const engine::EndgameProgress& progress,
                         const std::atomic<bool>* cancel) {
                ++builds_;
                while (hold && !*cancel) {
                    progress(1, 4);
                    QThread::msleep(2);
                }
                return engine::BuildEndgameDatabase(2, rules, progress, cancel);
            });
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
    const std::vector<std::uint8_t> small = *engine::BuildEndgameDatabase(2, kDraw);
    Write(FileOf(kDraw), QByteArray(reinterpret_cast<const char*>(small.data()),
                                    static_cast<qsizetype>(small.size())));
    const auto storeOfThree = [this] {
        return std::make_unique<EndgameStore>(
            Cache(),
            [this](const engine::Rules& rules, const engine::EndgameProgress& progress,
                   const std::atomic<bool>* cancel) {
                ++builds_;
                return engine::BuildEndgameDatabase(3, rules, progress, cancel);
            },
            3);
    };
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
    const std::vector<std::uint8_t> lossDatabase = *engine::BuildEndgameDatabase(2, kLoss);
    // The draw rule's database, changed.
    const auto damaged = [](auto change) {
        std::vector<std::uint8_t> bytes = *engine::BuildEndgameDatabase(2, kDraw);
        change(bytes);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("not a database\n")},
        {"the other rule's database", QByteArray(reinterpret_cast<const char*>(lossDatabase.data()),
                                                 static_cast<qsizetype>(lossDatabase.size()))},
        {"a database cut short", QByteArray(reinterpret_cast<const char*>(lossDatabase.data()),
                                            static_cast<qsizetype>(lossDatabase.size() / 2))},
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
        QFile kept(FileOf(kDraw));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_TRUE(engine::EndgameDatabase::FromBytes([&] {
                        const QByteArray all = kept.readAll();
                        return std::vector<std::uint8_t>(all.begin(), all.end());
                    }())
                        .has_value());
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
        EndgameStore store(Cache(), [&](const engine::Rules&, const engine::EndgameProgress&,
                                        const std::atomic<bool>*) {
            for (int i = 0; i < 10000 && !released; ++i) {
                QThread::msleep(1); // deaf to the flag, at most ten seconds
            }
            releasedBeforeItReturned = released.load();
            return std::optional<std::vector<std::uint8_t>>();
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
