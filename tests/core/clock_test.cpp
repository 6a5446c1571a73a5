// The game clock: the side to move's time running, the increment, the flag, the last seconds,
// undo's snapshot, and how the computer spends its time under a clock.

#include "core/game_clock.h"
#include "core/game_keeper.h"
#include "support/recording_toolkit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pelmo {
namespace {

// One thing the window tells the clock, at a moment of simulated time.
enum class Event { Start, Stop, EndTurn };
struct Step {
    Event event;
    ClockMs at;
};

struct Expected {
    ClockMs white;
    ClockMs black;
    int toMove;
    bool running;
    int flagged;
};

GameClock Played(const TimeControl& control, const std::vector<Step>& steps) {
    GameClock clock(control);
    for (const Step& step : steps) {
        switch (step.event) {
        case Event::Start:
            clock.Start(step.at);
            break;
        case Event::Stop:
            clock.Stop(step.at);
            break;
        case Event::EndTurn:
            clock.EndTurn(step.at);
            break;
        }
    }
    return clock;
}

TEST(GameClock, RunsTheSideToMovesTimeAndAddsTheIncrementToTheSideThatEndedItsTurn) {
    const TimeControl oneAndOne{1, 1};
    const struct {
        const char* name;
        TimeControl control;
        std::vector<Step> steps;
        ClockMs now;
        Expected expected;
    } cases[] = {
        {"nothing runs before the start", oneAndOne, {}, 5'000, {60'000, 60'000, White, false, 0}},
        {"White's clock runs",
         oneAndOne,
         {{Event::Start, 0}},
         7'500,
         {52'500, 60'000, White, true, 0}},
        {"the start's own moment counts, not the clock's zero",
         oneAndOne,
         {{Event::Start, 10'000}},
         12'000,
         {58'000, 60'000, White, true, 0}},
        {"White's turn ends: its increment, Black's clock runs",
         oneAndOne,
         {{Event::Start, 0}, {Event::EndTurn, 4'000}},
         6'000,
         {57'000, 58'000, Black, true, 0}},
        {"two turns",
         oneAndOne,
         {{Event::Start, 0}, {Event::EndTurn, 4'000}, {Event::EndTurn, 9'000}},
         9'000,
         {57'000, 56'000, White, true, 0}},
        {"no increment",
         TimeControl{3, 0},
         {{Event::Start, 0}, {Event::EndTurn, 4'000}},
         4'000,
         {176'000, 180'000, Black, true, 0}},
        {"a stopped clock keeps its time",
         oneAndOne,
         {{Event::Start, 0}, {Event::Stop, 3'000}},
         50'000,
         {57'000, 60'000, White, false, 0}},
        {"the computer's turn shown on nobody's clock",
         oneAndOne,
         {{Event::Start, 0}, {Event::Stop, 2'000}, {Event::EndTurn, 5'000}},
         6'000,
         {59'000, 59'000, Black, true, 0}},
        {"a second start does not restart the count",
         oneAndOne,
         {{Event::Start, 0}, {Event::Start, 5'000}},
         6'000,
         {54'000, 60'000, White, true, 0}},
        {"the time runs out",
         oneAndOne,
         {{Event::Start, 0}},
         60'000,
         {0, 60'000, White, true, White}},
        {"a turn ended after the flag adds nothing and stops",
         oneAndOne,
         {{Event::Start, 0}, {Event::EndTurn, 61'000}},
         70'000,
         {0, 60'000, White, false, White}},
        {"after the flag the clock does not start again",
         oneAndOne,
         {{Event::Start, 0}, {Event::Stop, 65'000}, {Event::Start, 66'000}},
         70'000,
         {0, 60'000, White, false, White}},
        {"Black's flag",
         oneAndOne,
         {{Event::Start, 0}, {Event::EndTurn, 1'000}, {Event::EndTurn, 70'000}},
         70'000,
         {60'000, 0, Black, false, Black}},
        {"a game without a clock",
         TimeControl{},
         {{Event::Start, 0}, {Event::EndTurn, 1'000'000}},
         9'000'000,
         {0, 0, White, false, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameClock clock = Played(c.control, c.steps);
        EXPECT_EQ(clock.TimeLeft(White, c.now), c.expected.white);
        EXPECT_EQ(clock.TimeLeft(Black, c.now), c.expected.black);
        EXPECT_EQ(clock.ToMove(), c.expected.toMove);
        EXPECT_EQ(clock.Running(), c.expected.running);
        EXPECT_EQ(clock.Flagged(c.now), c.expected.flagged);
    }
}

TEST(GameClock, TellsWhenTheFlagWillFall) {
    GameClock clock(TimeControl{1, 1});
    EXPECT_EQ(clock.UntilFlag(0), std::nullopt);
    clock.Start(0);
    EXPECT_EQ(clock.UntilFlag(20'000), 40'000);
    EXPECT_EQ(clock.UntilFlag(90'000), 0);
    clock.Stop(30'000);
    EXPECT_EQ(clock.UntilFlag(40'000), std::nullopt);
}

TEST(GameClock, MarksTheLastTenSecondsOfARunningOrStoppedClock) {
    const struct {
        ClockMs elapsed;
        bool white;
    } cases[] = {
        {0, false}, {49'999, false}, {50'000, true}, {59'999, true}, {60'000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        GameClock clock(TimeControl{1, 0});
        clock.Start(0);
        EXPECT_EQ(clock.InLastSeconds(White, c.elapsed), c.white);
        EXPECT_FALSE(clock.InLastSeconds(Black, c.elapsed));
        clock.Stop(c.elapsed);
        EXPECT_EQ(clock.InLastSeconds(White, c.elapsed + 100'000), c.white);
    }
    EXPECT_FALSE(GameClock().InLastSeconds(White, 0));
}

TEST(GameClock, UndoPutsTheClocksBackWithThePosition) {
    GameClock clock(TimeControl{1, 1});
    clock.Start(0);
    clock.EndTurn(4'000); // White 57 s, Black to move
    const ClockSnapshot beforeBlacksTurn = clock.Snapshot(4'000);
    clock.EndTurn(30'000); // Black 35 s
    clock.EndTurn(31'000); // White 57 s again
    EXPECT_EQ(clock.TimeLeft(Black, 31'000), 35'000);

    // Undo at 40 s: Black is to move again, with the time it had, running from the undo.
    clock.Restore(beforeBlacksTurn, 40'000);
    EXPECT_EQ(clock.ToMove(), Black);
    EXPECT_TRUE(clock.Running());
    EXPECT_EQ(clock.TimeLeft(White, 40'000), 57'000);
    EXPECT_EQ(clock.TimeLeft(Black, 45'000), 55'000);
    EXPECT_EQ(clock.Snapshot(40'000), beforeBlacksTurn);

    // Undo of the turn that was ended too late brings back a clock still running.
    GameClock flagged(TimeControl{1, 0});
    flagged.Start(0);
    const ClockSnapshot early = flagged.Snapshot(59'000);
    flagged.EndTurn(61'000);
    ASSERT_EQ(flagged.Flagged(61'000), White);
    flagged.Restore(early, 100'000);
    EXPECT_EQ(flagged.Flagged(100'000), 0);
    EXPECT_EQ(flagged.TimeLeft(White, 100'500), 500);

    // A snapshot taken at the flag keeps the flag.
    flagged.Restore(flagged.Snapshot(200'000), 200'000);
    EXPECT_EQ(flagged.Flagged(200'000), White);
    EXPECT_FALSE(flagged.Running());
}

// A game with its keeper and a clock, as the window would hold them: each handler's clocks
// are kept when the history records it, each turn's end ends the clock's turn, and undo and
// redo put back the clocks kept at the depth they reach.
class ClockedGame {
  public:
    ClockedGame() : game(ui, rules) {
        game.Referee.Update(game.Pieces, rules, ui);
        keeper.Journal.Record.Start = TakeSnapshot(game);
        clock.Start(0);
    }

    void Click(ClockMs now, int x, int y) {
        Act(now, [&] { game.BoardClick(x, y); });
    }
    void Finish(ClockMs now) {
        Act(now, [&] { game.FormKeyPress(kKeyEnter); });
    }
    void UndoToPerson(ClockMs now) {
        Walk(now, [&] { keeper.UndoToTurnOf(White); });
    }
    void RedoToPerson(ClockMs now) {
        Walk(now, [&] { keeper.RedoToTurnOf(White); });
    }

    testing::RecordingToolkit ui;
    PlayOptions rules;
    TGame game;
    GameKeeper keeper{game};
    GameClock clock{TimeControl{1, 1}};
    ClockTrail trail;

  private:
    std::size_t Depth() const { return keeper.Journal.History.UndoCount(); }

    template <typename Handler> void Act(ClockMs now, Handler handler) {
        const std::size_t depth = Depth();
        const ClockSnapshot before = clock.Snapshot(now);
        const int turn = game.Referee.Turn;
        if (keeper.Act(handler)) {
            trail.Acted(depth, before);
        }
        if (game.Referee.Turn != turn) {
            clock.EndTurn(now);
        }
    }

    template <typename Step> void Walk(ClockMs now, Step step) {
        trail.Keep(Depth(), clock.Snapshot(now));
        step();
        if (const std::optional<ClockSnapshot> clocks = trail.At(Depth())) {
            clock.Restore(*clocks, now);
        }
    }
};

TEST(GameClock, UndoAndRedoThroughTheHistoryBringTheClocksBackWithTheTurns) {
    ClockedGame kept;
    kept.Click(1'000, 3, 6);
    kept.Click(3'000, 2, 5);
    kept.Finish(4'000); // White's 26-22: 56 s + 1 s
    kept.Click(6'000, 2, 1);
    kept.Click(8'000, 3, 2);
    kept.Finish(10'000); // Black's 6-10: 54 s + 1 s
    ASSERT_EQ(kept.clock.ToMove(), White);
    EXPECT_EQ(kept.clock.TimeLeft(White, 20'000), 47'000);
    EXPECT_EQ(kept.clock.TimeLeft(Black, 20'000), 55'000);

    // Back to the start of White's turn: the clocks as they were when White moved from it (its
    // first 3 s of thought stay spent), White's running again.
    kept.UndoToPerson(20'000);
    EXPECT_EQ(kept.game.Referee.Turn, White);
    EXPECT_EQ(kept.clock.Snapshot(20'000), (ClockSnapshot{57'000, 60'000, White, true, 0}));

    // Forward again: the clocks as they were when the undo left them.
    kept.RedoToPerson(30'000);
    EXPECT_EQ(kept.game.Referee.Turn, White);
    EXPECT_EQ(kept.clock.Snapshot(30'000), (ClockSnapshot{47'000, 55'000, White, true, 0}));

    // Back once more: the start again, now with the 10 s White spent there before the redo.
    kept.UndoToPerson(40'000);
    EXPECT_EQ(kept.clock.Snapshot(40'000), (ClockSnapshot{47'000, 60'000, White, true, 0}));

    // A new turn there is another history: redo has nothing to bring back.
    kept.Click(41'000, 5, 6);
    kept.Click(42'000, 4, 5);
    kept.Finish(45'000);
    EXPECT_EQ(kept.clock.Snapshot(45'000), (ClockSnapshot{43'000, 60'000, Black, true, 0}));
    EXPECT_FALSE(kept.keeper.CanRedo());
    EXPECT_FALSE(kept.trail.At(kept.keeper.Journal.History.UndoCount() + 1).has_value());
}

TEST(GameClock, FaceRoundsUpSoThatZeroMeansTheTimeIsUp) {
    const struct {
        ClockMs ms;
        const char* face;
    } cases[] = {
        {0, "0:00"},
        {1, "0:01"},
        {1'000, "0:01"},
        {9'001, "0:10"},
        {60'000, "1:00"},
        {61'000, "1:01"},
        {599'500, "10:00"},
        {3'599'000, "59:59"},
        {3'600'000, "1:00:00"},
        {3'661'000, "1:01:01"},
        {-5, "0:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(ClockFace(c.ms), c.face);
    }
}

// The clock as a record's comment holds it: always with the hours, and read back also from
// other programs' forms.
TEST(GameClock, RecordTextReadsBackAndRefusesWhatIsNoTime) {
    const struct {
        ClockMs ms;
        const char* text;
    } written[] = {{0, "0:00:00"},
                   {59'001, "0:01:00"},
                   {61'000, "0:01:01"},
                   {3'600'000, "1:00:00"},
                   {36'005'000, "10:00:05"}};
    for (const auto& c : written) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ClockHms(c.ms), c.text);
        EXPECT_EQ(ParseClockHms(c.text), (c.ms + 999) / 1000 * 1000);
    }
    const struct {
        const char* text;
        ClockMs ms;
    } read[] = {{"0:59", 59'000},      {"12:05", 725'000},     {"0:00:09.5", 9'500},
                {"0:00:09.25", 9'250}, {"0:00:09.125", 9'125}, {"100:00", 6'000'000}};
    for (const auto& c : read) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseClockHms(c.text), c.ms);
    }
    for (const char* refused :
         {"", "59", "0:60", "0:5", "0:00:5", "1:00:00:00", "0:-1:00", "-0:01:00", "0:01:00.",
          "0:01:00.1234", "0:01:00.x", " 0:01:00", "0:01:00 ", "a:bc", ":", "0::00"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(ParseClockHms(refused), std::nullopt);
    }
}

TEST(TimeControl, TagReadsBackAndRefusesWhatIsNoControlOfOurs) {
    const struct {
        TimeControl control;
        const char* tag;
    } written[] = {{{}, "-"}, {{1, 1}, "60+1"}, {{5, 0}, "300+0"}, {{15, 10}, "900+10"}};
    for (const auto& c : written) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(TimeControlTag(c.control), c.tag);
        EXPECT_EQ(ParseTimeControlTag(c.tag), c.control);
    }
    EXPECT_EQ(ParseTimeControlTag("180"), (TimeControl{3, 0}));
    for (const char* refused : {"", "+", "60+", "+1", "61+1", "0+5", "-60+1", "60+-1", "60+1+2",
                                "40/9000:300", "abc", "90000+0", "60+4000", " 60+1"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(ParseTimeControlTag(refused), std::nullopt);
    }
}

TEST(ComputerTurnBudget, IsBoundedByTheLevelTheTimeLeftAndTheIncrement) {
    const struct {
        ClockMs level;
        ClockMs left;
        ClockMs increment;
        ClockMs budget;
    } cases[] = {
        // 1 minute + 1 second at the start: 58 s spread over 25 turns, and 0.8 s of the second.
        {5'000, 60'000, 1'000, 2'320 + 800},
        {1'000, 60'000, 1'000, 1'000}, // the level's own budget is the limit
        {5'000, 2'000, 1'000, 800},    // at the reserve: only what the increment leaves
        {5'000, 1'000, 1'000, 400},    // below it, never more than half beyond the overhead
        {5'000, 200, 1'000, 1},        // nothing left beyond the overhead: play at once
        {5'000, 0, 1'000, 1},
        {5'000, 300'000, 0, 5'000},  // plenty of time
        {5'000, 27'000, 0, 1'000},   // 25 s spread over 25 turns
        {5'000, 60'000, 100, 2'320}, // an increment below the overhead gives nothing
        {0, 60'000, 1'000, 1},       // never 0, which a search reads as no limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.level << " " << c.left << " " << c.increment);
        EXPECT_EQ(ComputerTurnBudget(c.level, c.left, c.increment), c.budget);
    }
}

// A whole game in simulated time: every turn of the computer takes its budget and the
// overhead on top, the most it may take; the person answers in a fixed time. The computer's
// flag never falls, and its time between turns stays at or above min(start, reserve).
TEST(ComputerTurnBudget, NeverLosesOnTimeInALongGame) {
    constexpr ClockMs kLevelBudget = 5'000; // the strongest level's limit
    const struct {
        TimeControl control;
        int computer;
    } cases[] = {
        {{1, 1}, White}, {{1, 1}, Black}, {{3, 2}, White}, {{10, 5}, Black}, {{2, 1}, White},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.control.Minutes << "+" << c.control.IncrementSeconds
                                          << (c.computer == White ? " White" : " Black"));
        GameClock clock(c.control);
        ClockMs now = 0;
        clock.Start(now);
        ClockMs lowest = c.control.StartMs();
        ClockMs thought = 0;
        for (int turn = 0; turn < 300; ++turn) {
            if (clock.ToMove() == c.computer) {
                const ClockMs budget = ComputerTurnBudget(
                    kLevelBudget, clock.TimeLeft(c.computer, now), c.control.IncrementMs());
                thought += budget;
                now += budget + kTurnOverheadMs;
            } else {
                now += 800; // the person, within the increment
            }
            ASSERT_EQ(clock.Flagged(now), 0) << "turn " << turn;
            clock.EndTurn(now);
            if (clock.ToMove() != c.computer) {
                lowest = std::min(lowest, clock.TimeLeft(c.computer, now));
            }
        }
        EXPECT_GE(lowest, std::min(c.control.StartMs(), kReserveMs));
        // It did think: on average most of its increment a turn.
        EXPECT_GT(thought / 150, c.control.IncrementMs() / 2);
    }
}

} // namespace
} // namespace pelmo
