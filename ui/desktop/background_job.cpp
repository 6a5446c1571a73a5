#include "background_job.h"

#include <QMetaObject>

namespace pelmo {

namespace {

// One worker runs the job's work; a cancelled one may still be on its way out while the
// next starts, and it never holds the next back.
constexpr int kWorkers = 4;

} // namespace

void JobControl::Progress(std::size_t done, std::size_t total) const {
    done_ = done;
    total_ = total;
    if (progressPosted_.exchange(true)) {
        return; // the call on its way reads the newest figures
    }
    job_.PostFrom(shared_from_this(), [this] {
        progressPosted_ = false;
        if (job_.Progressed) {
            job_.Progressed(done_.load(), total_.load());
        }
    });
}

void JobControl::Post(std::function<void()> step) const {
    job_.PostFrom(shared_from_this(), std::move(step));
}

BackgroundJob::BackgroundJob() {
    pool_.setMaxThreadCount(kWorkers);
}

BackgroundJob::~BackgroundJob() {
    Cancel();
    pool_.waitForDone();
}

void BackgroundJob::Cancel() {
    if (current_ != nullptr) {
        current_->cancel_ = true;
        current_.reset();
    }
}

void BackgroundJob::PostFrom(std::shared_ptr<const JobControl> control,
                             std::function<void()> step) {
    // Queued to this object: a call still on its way when the job goes is dropped with it.
    QMetaObject::invokeMethod(
        this,
        [this, control = std::move(control), step = std::move(step)] {
            if (Wants(*control)) {
                step();
            }
        },
        Qt::QueuedConnection);
}

void BackgroundJob::Launch(std::function<HandBack(const JobControl&)> work) {
    Cancel();
    auto control = std::make_shared<JobControl>(*this);
    current_ = control;
    pool_.start([this, control, work = std::move(work)]() mutable {
        HandBack handBack = work(*control);
        if (control->Cancelled()) {
            return;
        }
        PostFrom(control, [this, handBack = std::move(handBack)] {
            current_.reset(); // the hand-back may start the next work
            handBack();
        });
    });
}

} // namespace pelmo
