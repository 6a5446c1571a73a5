#pragma once

// The game clock of a game played as at a club: each side's time, the side to move's running,
// the increment added when a turn ends, and the flag when a side's time is up. Plain data: the
// window passes the time in (milliseconds of a steady clock), nothing here reads a clock, so a
// game's clocks are the same however busy the machine is and tests run in simulated time.

#include "types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmo {

using ClockMs = std::int64_t;

// Minutes a side and seconds added to a side's time once it has ended its turn. Minutes 0 is
// a game without a clock, the default.
struct TimeControl {
    int Minutes = 0;
    int IncrementSeconds = 0;

    bool Enabled() const { return Minutes > 0; }
    ClockMs StartMs() const { return ClockMs{Minutes} * 60'000; }
    ClockMs IncrementMs() const { return ClockMs{IncrementSeconds} * 1000; }
    friend bool operator==(const TimeControl&, const TimeControl&) = default;
};

// The time control as a record's TimeControl tag writes it: the seconds a side, then "+" and
// the increment ("60+1"); "-" for none.
std::string TimeControlTag(const TimeControl& control);
// Its reverse; nothing for a text that is not such a tag (or has a negative or absurd part).
std::optional<TimeControl> ParseTimeControlTag(const std::string& text);

// The last seconds of a side's time, when the window marks the clock and plays its sound.
inline constexpr ClockMs kLastSecondsMs = 10'000;

// Everything undo needs to put the clocks back as they were with a position: both sides'
// times, the side to move and whether its clock ran. The moment it was taken is not part of it:
// a restored clock runs from the moment of the restore.
struct ClockSnapshot {
    ClockMs WhiteMs = 0;
    ClockMs BlackMs = 0;
    int ToMove = White;
    bool Running = false;
    int Flagged = 0; // the colour whose time ran out, 0 for none
    friend bool operator==(const ClockSnapshot&, const ClockSnapshot&) = default;
};

class GameClock {
  public:
    // No clock: nothing runs, nobody's flag falls.
    GameClock() = default;
    // Both sides get the control's time; nothing runs until Start.
    explicit GameClock(const TimeControl& control, int toMove = White);

    const TimeControl& Control() const { return control_; }
    bool Enabled() const { return control_.Enabled(); }
    int ToMove() const { return toMove_; }
    bool Running() const { return running_; }

    // The side to move's clock runs from `now` (the game starts, or goes on after a pause).
    // Nothing when there is no clock, the flag has fallen or it runs already.
    void Start(ClockMs now);
    // The side to move's time is charged up to `now` and nothing runs: the game ended, is
    // paused, or the computer has chosen its turn and only shows it on the board.
    void Stop(ClockMs now);
    // The side to move ended its turn at `now`: its time is charged (when its clock ran), its
    // increment added, and the other side's clock runs from `now`. A turn ended after its side's
    // time ran out adds nothing: the flag stands and nothing runs.
    void EndTurn(ClockMs now);

    // The side's time at `now`, never below 0.
    ClockMs TimeLeft(int color, ClockMs now) const;
    // The colour whose time has run out by `now`, 0 for none. A game reads it to end itself as
    // lost on time for that side; only the side to move's flag can fall.
    int Flagged(ClockMs now) const;
    // The side's clock is in its last seconds (and not yet at zero).
    bool InLastSeconds(int color, ClockMs now) const;
    // How long until the side to move's flag falls, when its clock runs; nothing otherwise.
    std::optional<ClockMs> UntilFlag(ClockMs now) const;

    ClockSnapshot Snapshot(ClockMs now) const;
    // Puts the clocks back as the snapshot has them; a running clock runs from `now`.
    void Restore(const ClockSnapshot& snapshot, ClockMs now);

  private:
    ClockMs& Time(int color) { return color == White ? whiteMs_ : blackMs_; }
    ClockMs Time(int color) const { return color == White ? whiteMs_ : blackMs_; }
    // Charges the running side's time up to `now`; latches the flag at zero.
    void Charge(ClockMs now);

    TimeControl control_;
    ClockMs whiteMs_ = 0;
    ClockMs blackMs_ = 0;
    int toMove_ = White;
    bool running_ = false;
    ClockMs since_ = 0; // when the running clock last started or was charged
    int flagged_ = 0;
};

// The clocks at each depth of the undo history (GameHistory::UndoCount), so that undo and redo
// put them back with the position. The window keeps the clocks of the state it leaves: before
// an action that the history records (Acted, which also drops what lay beyond, as the redo
// list goes), and before an undo or a redo (Keep); after one, the clocks kept at the new depth
// come back. A state's clocks are so those it had when it was last left: time spent on a
// position stays spent, time spent after it comes back with it.
class ClockTrail {
  public:
    // The state at `depth` has these clocks.
    void Keep(std::size_t depth, const ClockSnapshot& clocks);
    // An action took the history from `depth` one step on: what lay beyond is gone.
    void Acted(std::size_t depth, const ClockSnapshot& before);
    // The clocks kept at `depth`; nothing when none were (a state from before the clock).
    std::optional<ClockSnapshot> At(std::size_t depth) const;
    void Clear() { trail_.clear(); }

  private:
    std::vector<std::optional<ClockSnapshot>> trail_;
};

// The clock's face: "m:ss" with the seconds rounded up, so that "0:00" shows only when the
// time is up; "h:mm:ss" from an hour.
std::string ClockFace(ClockMs ms);

// The clock as a record's clock comment gives it: "h:mm:ss", rounded up like the face.
std::string ClockHms(ClockMs ms);
// Its reverse, also with a fraction of a second ("0:00:09.5") and without the hours ("0:59");
// nothing for a text that is no such time.
std::optional<ClockMs> ParseClockHms(std::string_view text);

// How the computer spends its time under a clock. A turn's real time is the search's budget
// plus an overhead: the search's last check of its limit, the window's handling between the
// clock's start and the search's, at most kTurnOverheadMs. The window stops the computer's
// clock (Stop) once its turn is chosen, so the glides and pauses that show the turn are on
// nobody's clock.
inline constexpr ClockMs kTurnOverheadMs = 200;
// The time kept back from every budget: the computer's time does not go below it while the
// increment covers the overhead.
inline constexpr ClockMs kReserveMs = 2'000;
// The turns the spare time is spread over.
inline constexpr int kTurnsToGo = 25;

// The search's time budget for one of the computer's turns, from the level's own budget, the
// computer's time left and its increment (milliseconds): never more than the level's budget,
// the spare time above the reserve spread over kTurnsToGo turns plus what the increment leaves
// beyond the overhead, and never more than half of the time left beyond the overhead. Without
// a clock the caller passes the level's budget unchanged. At least 1 ms, never 0, which a
// search's limits read as no limit at all: with no time to spend the search answers at once.
//
// Why it never loses on time while the increment covers the overhead: a turn costs at most
// budget + overhead and gives the increment back. With spare = left - reserve > 0, the time
// after the turn is at least left - spare / kTurnsToGo = reserve + spare * (1 - 1/kTurnsToGo);
// at or below the reserve the budget is at most increment - overhead and the time does not
// fall. So between turns the time stays at or above min(its start, reserve), which is above
// the overhead; within a turn at most (left + overhead) / 2 < left of it is used (the 1 ms
// floor aside, which the overhead's margin takes).
ClockMs ComputerTurnBudget(ClockMs levelBudget, ClockMs timeLeft, ClockMs increment);

} // namespace pelmo
