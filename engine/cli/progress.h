#pragma once

// How far a long command has got, on stderr, so that a run of minutes is not silent: nothing
// while it is quick (its first second), then a line at most once a second.

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace pelmo::engine::cli {

class Progress {
  public:
    using Clock = std::chrono::steady_clock;

    // "pelmo-engine: <what>: 3 of 49 <parts>, 12 s".
    Progress(std::string_view what, std::string_view parts, std::ostream& out,
             Clock::duration quiet = std::chrono::seconds(1));

    void Report(std::uint64_t done, std::uint64_t total);

  private:
    std::string what_;
    std::string parts_;
    std::ostream& out_;
    Clock::duration quiet_;
    Clock::time_point start_;
    Clock::time_point next_; // the earliest time of the next line
};

} // namespace pelmo::engine::cli
