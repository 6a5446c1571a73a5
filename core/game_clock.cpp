#include "game_clock.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace pelmo {

namespace {

// A time control beyond a day a side, or an increment beyond an hour, is no club's.
constexpr long kMaxTagSeconds = 24L * 3600;
constexpr long kMaxIncrementSeconds = 3600;

// Decimal digits and nothing else (no sign, no blank).
std::optional<long> ParseDigits(std::string_view text) {
    long value = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::string TwoDigits(ClockMs value) {
    std::string text = std::to_string(value);
    if (text.size() < 2) {
        text.insert(text.begin(), '0');
    }
    return text;
}

} // namespace

std::string TimeControlTag(const TimeControl& control) {
    if (!control.Enabled()) {
        return "-";
    }
    return std::to_string(control.Minutes * 60) + "+" + std::to_string(control.IncrementSeconds);
}

std::optional<TimeControl> ParseTimeControlTag(const std::string& text) {
    if (text == "-") {
        return TimeControl{};
    }
    const std::size_t plus = text.find('+');
    const std::string_view whole(text);
    const std::optional<long> seconds = ParseDigits(whole.substr(0, plus));
    const std::optional<long> increment =
        plus == std::string::npos ? 0L : ParseDigits(whole.substr(plus + 1));
    // Our clocks count whole minutes a side.
    if (!seconds || !increment || *seconds == 0 || *seconds % 60 != 0 ||
        *seconds > kMaxTagSeconds || *increment > kMaxIncrementSeconds) {
        return std::nullopt;
    }
    return TimeControl{static_cast<int>(*seconds / 60), static_cast<int>(*increment)};
}

GameClock::GameClock(const TimeControl& control, int toMove)
    : control_(control), whiteMs_(control.StartMs()), blackMs_(control.StartMs()), toMove_(toMove) {
}

void GameClock::Charge(ClockMs now) {
    if (!running_) {
        return;
    }
    ClockMs& time = Time(toMove_);
    time = std::max<ClockMs>(0, time - std::max<ClockMs>(0, now - since_));
    since_ = now;
    if (time == 0) {
        flagged_ = toMove_;
        running_ = false;
    }
}

void GameClock::Start(ClockMs now) {
    if (!Enabled() || flagged_ != 0 || running_) {
        return;
    }
    running_ = true;
    since_ = now;
}

void GameClock::Stop(ClockMs now) {
    Charge(now);
    running_ = false;
}

void GameClock::EndTurn(ClockMs now) {
    if (!Enabled()) {
        return;
    }
    Charge(now);
    if (flagged_ != 0) {
        return;
    }
    Time(toMove_) += control_.IncrementMs();
    toMove_ = OtherColor(toMove_);
    running_ = true;
    since_ = now;
}

ClockMs GameClock::TimeLeft(int color, ClockMs now) const {
    const ClockMs time = Time(color);
    if (!running_ || color != toMove_) {
        return time;
    }
    return std::max<ClockMs>(0, time - std::max<ClockMs>(0, now - since_));
}

int GameClock::Flagged(ClockMs now) const {
    if (flagged_ != 0) {
        return flagged_;
    }
    return running_ && TimeLeft(toMove_, now) == 0 ? toMove_ : 0;
}

bool GameClock::InLastSeconds(int color, ClockMs now) const {
    const ClockMs left = TimeLeft(color, now);
    return Enabled() && left > 0 && left <= kLastSecondsMs;
}

std::optional<ClockMs> GameClock::UntilFlag(ClockMs now) const {
    if (!running_) {
        return std::nullopt;
    }
    return TimeLeft(toMove_, now);
}

ClockSnapshot GameClock::Snapshot(ClockMs now) const {
    return {TimeLeft(White, now), TimeLeft(Black, now), toMove_, running_, Flagged(now)};
}

void GameClock::Restore(const ClockSnapshot& snapshot, ClockMs now) {
    whiteMs_ = std::max<ClockMs>(0, snapshot.WhiteMs);
    blackMs_ = std::max<ClockMs>(0, snapshot.BlackMs);
    toMove_ = snapshot.ToMove == Black ? Black : White;
    flagged_ = snapshot.Flagged;
    running_ = Enabled() && snapshot.Running && flagged_ == 0;
    since_ = now;
}

void ClockTrail::Keep(std::size_t depth, const ClockSnapshot& clocks) {
    if (trail_.size() <= depth) {
        trail_.resize(depth + 1);
    }
    trail_[depth] = clocks;
}

void ClockTrail::Acted(std::size_t depth, const ClockSnapshot& before) {
    Keep(depth, before);
    trail_.resize(depth + 1);
}

std::optional<ClockSnapshot> ClockTrail::At(std::size_t depth) const {
    return depth < trail_.size() ? trail_[depth] : std::nullopt;
}

namespace {

// Whole seconds, rounded up, as hours, minutes and seconds; the hours shown when asked or
// when there are any.
std::string ClockText(ClockMs ms, bool withHours) {
    const ClockMs seconds = (std::max<ClockMs>(0, ms) + 999) / 1000;
    const ClockMs hours = seconds / 3600;
    std::string text;
    if (hours > 0 || withHours) {
        text = std::to_string(hours);
        text += ':';
        text += TwoDigits(seconds / 60 % 60);
    } else {
        text = std::to_string(seconds / 60);
    }
    text += ':';
    text += TwoDigits(seconds % 60);
    return text;
}

} // namespace

std::string ClockFace(ClockMs ms) {
    return ClockText(ms, false);
}

std::string ClockHms(ClockMs ms) {
    return ClockText(ms, true);
}

namespace {

// "h:mm:ss" or "m:ss" in whole seconds; the parts after the first are two digits below 60.
std::optional<ClockMs> ParseWholeSeconds(std::string_view whole) {
    ClockMs seconds = 0;
    int parts = 0;
    for (std::size_t start = 0; start <= whole.size(); ++parts) {
        const std::size_t end = std::min(whole.find(':', start), whole.size());
        const std::string_view part = whole.substr(start, end - start);
        const std::optional<long> value = part.size() <= 6 ? ParseDigits(part) : std::nullopt;
        if (!value || (parts > 0 && (part.size() != 2 || *value >= 60))) {
            return std::nullopt;
        }
        seconds = seconds * 60 + *value;
        start = end + 1;
    }
    if (parts < 2 || parts > 3) {
        return std::nullopt;
    }
    return seconds;
}

// The milliseconds of a fraction's one to three digits ("5" is 500).
std::optional<ClockMs> ParseFraction(std::string_view digits) {
    const std::optional<long> value = digits.size() <= 3 ? ParseDigits(digits) : std::nullopt;
    if (!value) {
        return std::nullopt;
    }
    return *value * (digits.size() == 1 ? 100 : digits.size() == 2 ? 10 : 1);
}

} // namespace

std::optional<ClockMs> ParseClockHms(std::string_view text) {
    const std::size_t dot = text.find('.');
    const std::optional<ClockMs> seconds = ParseWholeSeconds(text.substr(0, dot));
    const std::optional<ClockMs> fraction =
        dot == std::string_view::npos ? ClockMs{0} : ParseFraction(text.substr(dot + 1));
    if (!seconds || !fraction) {
        return std::nullopt;
    }
    return *seconds * 1000 + *fraction;
}

ClockMs ComputerTurnBudget(ClockMs levelBudget, ClockMs timeLeft, ClockMs increment) {
    const ClockMs spare = std::max<ClockMs>(0, timeLeft - kReserveMs);
    const ClockMs share = spare / kTurnsToGo + std::max<ClockMs>(0, increment - kTurnOverheadMs);
    const ClockMs cap = std::max<ClockMs>(0, (timeLeft - kTurnOverheadMs) / 2);
    return std::max<ClockMs>(1, std::min({levelBudget, share, cap}));
}

} // namespace pelmo
