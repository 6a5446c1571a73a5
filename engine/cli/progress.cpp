/*
 * Writes throttled progress lines: the constructor sets the first allowed time, and Report stays
 * silent until then.
 */
#include "progress.h"

#include <ostream>

namespace pelmo::engine::cli {

Progress::Progress(std::string_view what, std::string_view parts, std::ostream& out,
                   Clock::duration quiet)
    : what_(what), parts_(parts), out_(out), quiet_(quiet), start_(Clock::now()),
      next_(start_ + quiet) {}

void Progress::Report(std::uint64_t done, std::uint64_t total) {
    const Clock::time_point now = Clock::now();
    if (now < next_) {
        return;
    }
    // Counted from now, not from the old deadline, so a part lasting five quiet spells gives one
    // line, not five.
    next_ = now + quiet_;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - start_).count();
    out_ << "pelmo-engine: " << what_ << ": " << done << " of " << total << " " << parts_ << ", "
         << seconds << " s" << std::endl;
}

} // namespace pelmo::engine::cli
