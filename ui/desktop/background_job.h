#pragma once

// The one way the window works off its own thread: a job runs one piece of work at a time on
// a worker of its own pool, tells its progress and hands its result back on the window's
// thread, and only while that result is still wanted. Starting anew or cancelling makes the
// running work's result unwanted at once, without waiting for it: the work sees its flag and
// returns when it next looks, and whatever it still says is dropped. The job's end waits for
// every worker it started, so the work may read what its owner holds as long as the owner
// declares the job after it (members go in the reverse order).

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace pelmo {

class BackgroundJob;

// What the work sees of its job, on the worker's thread.
class JobControl : public std::enable_shared_from_this<JobControl> {
  public:
    explicit JobControl(BackgroundJob& job) : job_(job) {}
    JobControl(const JobControl&) = delete;
    JobControl& operator=(const JobControl&) = delete;

    bool Cancelled() const { return cancel_.load(); }
    // For the engine's searches and builders, which look at a flag of their own.
    const std::atomic<bool>* CancelFlag() const { return &cancel_; }
    // How far the work has come; told to the job's Progressed on the window's thread, the
    // newest figures only, however often the work calls.
    void Progress(std::size_t done, std::size_t total) const;
    // Runs `step` on the window's thread, unless the work is no longer wanted by then.
    void Post(std::function<void()> step) const;

  private:
    friend class BackgroundJob;

    BackgroundJob& job_;
    std::atomic<bool> cancel_{false};
    mutable std::atomic<std::size_t> done_{0};
    mutable std::atomic<std::size_t> total_{0};
    mutable std::atomic<bool> progressPosted_{false};
};

class BackgroundJob : public QObject {
  public:
    BackgroundJob();
    ~BackgroundJob() override;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Runs `work(control)` on a worker, and then, on the window's thread and only if this
    // is still the job's work, `done(result)`. Work already running is cancelled first.
    template <class Work, class Done> void Start(Work work, Done done) {
        using Result = std::invoke_result_t<Work&, const JobControl&>;
        Launch([work = std::move(work),
                done = std::move(done)](const JobControl& control) mutable -> HandBack {
            auto result = std::make_shared<Result>(work(control));
            return [done, result]() mutable { done(std::move(*result)); };
        });
    }
    // Drops the running work: nothing more of it reaches the window. Never waits.
    void Cancel();
    bool Running() const { return current_ != nullptr; }
    // The running work's newest progress, 0 of 0 before it tells any.
    std::size_t Done() const { return current_ != nullptr ? current_->done_.load() : 0; }
    std::size_t Total() const { return current_ != nullptr ? current_->total_.load() : 0; }

    // Told on the window's thread when the running work's progress changed.
    std::function<void(std::size_t done, std::size_t total)> Progressed;

  private:
    friend class JobControl;
    using HandBack = std::function<void()>;

    void Launch(std::function<HandBack(const JobControl&)> work);
    bool Wants(const JobControl& control) const { return current_.get() == &control; }
    void PostFrom(std::shared_ptr<const JobControl> control, std::function<void()> step);

    std::shared_ptr<JobControl> current_;
    QThreadPool pool_;
};

} // namespace pelmo
