#pragma once

// Games played aside from the one on the board, without a window: a record read back (every
// step must be legal), any earlier position of a game shown, a rule's example.

#include "game_history.h"
#include "turn_action.h"

#include <map>
#include <optional>

namespace pelmo {

// A toolkit for a game that has no window of its own: there is nothing to size, place, open
// or end. Games played aside (a record replayed, a rule's example) build on it.
class WindowlessToolkit : public Toolkit {
  public:
    void MarkTilesDirty() override {}
    int WindowWidth() const override { return 0; }
    int WindowHeight() const override { return 0; }
    int WindowLeft() const override { return 0; }
    int WindowTop() const override { return 0; }
    void SetWindowWidth(int) override {}
    void SetWindowHeight(int) override {}
    void SetWindowLeft(int) override {}
    void SetWindowTop(int) override {}
    std::optional<std::string> RunOpenDialog() override { return std::nullopt; }
    std::optional<std::string> RunSaveDialog() override { return std::nullopt; }
    void RequestTermination() override {}
};

// A toolkit without a window: it keeps the buttons' enabled states, which the rules read,
// and lets everything else pass.
class QuietToolkit final : public WindowlessToolkit {
  public:
    void ShowMessage(const std::string&) override {}
    void SetButtonEnabled(Button button, bool enabled) override { buttons_[button] = enabled; }
    bool ButtonEnabled(Button button) const override {
        const auto found = buttons_.find(button);
        return found != buttons_.end() && found->second;
    }
    void SetLabelVisible(Label, bool) override {}
    void SetMenuChecked(MenuItem, bool) override {}
    void SetTimerEnabled(bool) override {}
    void RefreshView() override {}

  private:
    std::map<Button, bool> buttons_;
};

// A game played aside, on a toolkit of its own: the one way into its game, as the window's
// controller is for the game on the board. Nothing else calls this game's handlers.
class AsideGame {
  public:
    // Starts from the snapshot as an opened game does (including the referee's Update). The
    // toolkit and the rules are the owner's, read for as long as the game plays.
    AsideGame(Toolkit& ui, const PlayOptions& rules, const GameSnapshot& start);
    AsideGame(const AsideGame&) = delete;
    AsideGame& operator=(const AsideGame&) = delete;

    const TGame& Game() const { return game_; }

    // One action of a turn, as PlayAction plays it: false when the rules refuse it, and then
    // nothing has changed.
    bool Play(const Action& action);
    // The huff button alone: the huff mode on, or off again.
    void SwitchHuffMode();
    // The glide's timer, while the toolkit has it enabled.
    void GlideTick();

  private:
    TGame game_;
};

// The record step as the action a player makes.
Action ToAction(const RecordStep& step);

class RecordReplay {
  public:
    // Starts from the snapshot as an opened game does (including the referee's Update).
    // Only NoMoveIsDraw of the rules matters; moves are never animated here.
    RecordReplay(const GameSnapshot& start, const PlayOptions& rules);
    RecordReplay(const RecordReplay&) = delete;
    RecordReplay& operator=(const RecordReplay&) = delete;

    // Plays one step; false when the rules refuse it, and then nothing has changed. The
    // record grows by what the step did, exactly as a game in the window records it.
    bool Play(const RecordStep& step);

    GameSnapshot State() const { return TakeSnapshot(game_.Game()); }
    const GameRecord& Record() const { return record_; }
    bool GameOver() const { return game_.Game().Referee.GameOver; }
    const TGame& Game() const { return game_.Game(); }

  private:
    bool PlayAndRecord(const Action& action);

    QuietToolkit ui_;
    PlayOptions rules_;
    AsideGame game_;
    GameRecord record_;
};

// The state after the record's first `steps` steps; nothing when the record does not
// replay (it always does for a record the game itself made).
std::optional<GameSnapshot> StateAfterSteps(const GameRecord& record, std::size_t steps,
                                            const PlayOptions& rules);

} // namespace pelmo

namespace pelmo {

// What shows the last finished turn on the board: the squares where its piece started and
// ended, and where the pieces it captured or took away by the huff stood.
struct TurnMarks {
    std::vector<Cell> Move;
    std::vector<Cell> Taken;
};
TurnMarks LastTurnMarks(const GameRecord& record, const PlayOptions& rules);

} // namespace pelmo
