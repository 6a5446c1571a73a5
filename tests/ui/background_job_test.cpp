// The one way the window works off its thread, with a fake job whose worker the test holds
// and lets go: its progress, its hand-back on the window's thread, a cancel that never waits
// and drops what the work still says, a later start that drops the earlier result, and an
// end that waits for the worker.

#include "ui/desktop/background_job.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace pelmo::testing {
namespace {

// Work that tells its progress, then waits until the test lets it go or it is cancelled.
struct FakeWork {
    std::atomic<bool> release{false};
    std::atomic<bool> returned{false};
    std::atomic<bool> sawCancel{false};

    int operator()(const JobControl& control, int answer) {
        control.Progress(1, 4);
        control.Progress(2, 4);
        while (!release && !control.Cancelled()) {
            QThread::msleep(1);
        }
        sawCancel = control.Cancelled();
        if (sawCancel) { // what a cancelled work says is dropped
            control.Progress(3, 4);
            control.Post([] { ADD_FAILURE() << "a cancelled work's step reached the window"; });
        }
        returned = true;
        return answer;
    }
};

void StartFake(BackgroundJob& job, FakeWork& fake, int answer, std::vector<int>& results,
               std::vector<Qt::HANDLE>& threads) {
    job.Start([&fake, answer](const JobControl& control) { return fake(control, answer); },
              [&results, &threads](int result) {
                  results.push_back(result);
                  threads.push_back(QThread::currentThreadId());
              });
}

TEST(BackgroundJobTest, TellsProgressAndHandsTheResultBackOnTheWindowsThread) {
    BackgroundJob job;
    std::vector<std::pair<std::size_t, std::size_t>> told;
    job.Progressed = [&](std::size_t done, std::size_t total) { told.emplace_back(done, total); };
    FakeWork fake;
    std::vector<int> results;
    std::vector<Qt::HANDLE> threads;
    StartFake(job, fake, 7, results, threads);
    EXPECT_TRUE(job.Running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 5000));
    // The figures are the newest when told, never more calls than the work made.
    EXPECT_LE(told.size(), 2U);
    EXPECT_EQ(told.back(), std::make_pair(std::size_t{2}, std::size_t{4}));
    EXPECT_EQ(job.Done(), 2U);
    EXPECT_EQ(job.Total(), 4U);
    EXPECT_TRUE(results.empty());

    fake.release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 5000));
    EXPECT_EQ(results, std::vector<int>{7});
    EXPECT_EQ(threads.front(), QThread::currentThreadId());
    EXPECT_FALSE(job.Running());
    EXPECT_FALSE(fake.sawCancel);
}

TEST(BackgroundJobTest, ACancelNeverWaitsAndDropsEverythingTheWorkStillSays) {
    BackgroundJob job;
    int progressAfterCancel = 0;
    FakeWork fake;
    std::vector<int> results;
    std::vector<Qt::HANDLE> threads;
    StartFake(job, fake, 1, results, threads);
    ASSERT_TRUE(QTest::qWaitFor([&] { return job.Done() == 2; }, 5000));
    job.Progressed = [&](std::size_t, std::size_t) { ++progressAfterCancel; };
    job.Cancel();
    EXPECT_FALSE(job.Running());
    EXPECT_EQ(job.Done(), 0U);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.returned.load(); }, 5000));
    EXPECT_TRUE(fake.sawCancel);
    QTest::qWait(20);
    QCoreApplication::processEvents();
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(progressAfterCancel, 0);
}

TEST(BackgroundJobTest, ALaterStartDropsTheEarlierResultEvenWhenItArrivesFirst) {
    BackgroundJob job;
    FakeWork first;
    FakeWork second;
    std::vector<int> results;
    std::vector<Qt::HANDLE> threads;
    StartFake(job, first, 1, results, threads);
    StartFake(job, second, 2, results, threads);
    // The first work was cancelled by the start, and returns while the second still runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.returned.load(); }, 5000));
    EXPECT_TRUE(first.sawCancel);
    QTest::qWait(20);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(job.Running());
    second.release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 5000));
    EXPECT_EQ(results, std::vector<int>{2});
}

TEST(BackgroundJobTest, ItsEndWaitsForTheWorkerAndDeliversNothing) {
    FakeWork fake;
    std::vector<int> results;
    std::vector<Qt::HANDLE> threads;
    {
        BackgroundJob job;
        StartFake(job, fake, 3, results, threads);
        ASSERT_TRUE(QTest::qWaitFor([&] { return job.Done() == 2; }, 5000));
    }
    // The worker has returned by the time the job is gone; nothing of it is left queued.
    EXPECT_TRUE(fake.returned);
    EXPECT_TRUE(fake.sawCancel);
    QCoreApplication::processEvents();
    EXPECT_TRUE(results.empty());
}

} // namespace
} // namespace pelmo::testing
