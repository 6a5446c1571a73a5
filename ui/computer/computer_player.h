#pragma once

// The computer opponent in the window. It thinks off the window's thread and then plays its turn
// through the same handlers as a person's clicks, one action at a time, each once the glide
// of the previous one has ended. Its choices (which side it plays, how strong) live in
// QSettings, apart from the game's settings file.

#include "core/turn_action.h"
#include "core/types.h"
#include "endgame_store.h"
#include "engine/analysis.h"
#include "engine/search.h"
#include "ui/desktop/background_job.h"
#include "ui/play/game_controller.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class QAction;
class QImage;
class QMenu;

namespace pelmo {

class MessagePlace;
class TPlocha;

class ComputerPlayer : public QObject, public Opponent {
    Q_DECLARE_TR_FUNCTIONS(ComputerPlayer)

  public:
    // QSettings keys, for organisation "pelmo-game", application "Pelmo".
    static constexpr const char* kSideKey = "computer/side";   // 0 nobody, 1 Black, 2 White
    static constexpr const char* kLevelKey = "computer/level"; // 1..5
    static constexpr int kDefaultLevel = 3;
    // The pause between two of the computer's actions once the glide has ended, so that each
    // can be followed by eye.
    static constexpr int kActionPauseMs = 350;
    void SetActionPauseMs(int pauseMs) { actionPauseMs_ = pauseMs; } // tests shorten it

    explicit ComputerPlayer(GameController& controller, EndgameSource endgames = {});
    ~ComputerPlayer() override;

    // The submenus "Počítač hrá za" and "Sila počítača" and the item "Databáza koncoviek"
    // under `rules`, and "Poradiť ťah" (Ctrl+H) in `game`, placed before `hintBefore`.
    void AddMenus(QMenu* game, QAction* hintBefore, QMenu* rules);
    // Sets the menus' texts again in the chosen language.
    void RetranslateMenus();

    int Side() const override { return side_; } // 0: nobody (two people play)
    int Level() const override { return level_; }
    void SetSide(int side) override;
    void SetLevel(int level) override;
    bool PlaysSide(int color) const { return side_ != 0 && side_ == color; }
    // The game goes on and the side to move is the computer's: the person's clicks, keys and
    // buttons are not theirs to use. A turn a person had begun before the computer was given
    // that side stays the person's to finish.
    bool IsComputersMove() const override;
    bool IsThinking() const { return thinking_; }
    // Searching for its turn or for a hint.
    bool IsSearching() const { return thinking_ || hintThinking_; }
    // The hint's verdict in a position the endgame database knows ("Výhra za 5 ťahov");
    // empty for none.
    QString Verdict() const;
    // Where the computer says that it thinks, how far its database is built and the hint's
    // verdict; it says so again whenever one of them changes.
    void SetMessagePlace(MessagePlace* place);
    // The messages again, in the language now chosen.
    void TellMessages();

    EndgameStore& Endgames() { return endgames_; }

    // The computer's thinking of its own turn as far as it has come, for the analysis view:
    // told on the window's thread when it starts (no line yet), after each depth its search
    // completes (the search's own line, once a depth, so that being watched costs it nothing),
    // and when it ends, dropped or with its turn chosen (the Update then that turn and its
    // line). A hint's search is not told.
    struct Thinking {
        bool Running = false;
        bool TurnChosen = false;       // ended with a turn to play
        engine::Position Position;     // the position thought about
        engine::AnalysisUpdate Update; // the principal variation as its one line
    };
    std::function<void(const Thinking&)> ThinkingTold;
    const Thinking& LatestThinking() const { return thinkingTold_; }

    // Drops a running search and the actions not yet played: after a new or opened game,
    // or a change of players. Never waits for the worker.
    void Cancel() override;
    // A new, opened, imported or resumed game: what the search table learnt is forgotten.
    void GameReplaced() override;

    // "Poradiť ťah": looks for the best turn of the side to move and marks its cells.
    void Hint() override;
    const std::vector<Cell>& HintCells() const { return hintCells_; }
    // A board click ends the hint.
    void ClearHint() override;
    void DrawHint(QImage& canvas, const TPlocha& board) const;

  private:
    // The computer's one search table, kept from its turn to the next and from a hint to the
    // turn after it: what it learnt of a position a turn ago still holds. A search holds the
    // lock while it runs; one that was cancelled lets go within a few hundred positions.
    struct Engine {
        std::mutex Lock;
        std::optional<engine::Searcher> Searcher; // made at the first search
        std::atomic<bool> Forget{false};          // cleared before the next search
    };
    static constexpr int kTableBits = 20; // 16 MB

    void Tick();
    // The game is free for the computer to act in.
    bool MayAct() const;
    // Not the computer's move (any more): drops what it was about to play or thinking of.
    void StandDown();
    // The computer's move: plays its next action, or starts looking for its turn.
    void GoOnWithTurn(const TGame& game);
    void EndOpenedTurn();
    void StartSearch(bool hint);
    // What a search found: the turn as actions, and the database's word on the position.
    struct Thought {
        TurnActions Actions;
        std::optional<engine::EndgameValue> Verdict;
        // The turn chosen, with its line as far as the search saw it: a low level's choice
        // among close turns is not always the line of the search's last depth.
        std::optional<engine::AnalysisUpdate> Chosen;
    };
    // On the worker: waits for a database being read, then searches with the one table.
    Thought Think(const JobControl& job, const engine::Position& position,
                  const engine::Rules& rules, const engine::SearchLimits& limits,
                  std::uint64_t seed, const EndgameStore::Awaited& awaited, bool told);
    // The search's report of each depth, on the worker: handed on to ThinkingTold.
    engine::Searcher::IterationReport ReportTo(const JobControl& job);
    // Tells ThinkingTold what is now known of the turn's thinking.
    void TellThinking();
    // The turn's thinking has ended, its turn chosen or not.
    void ThinkingEnded(bool turnChosen);
    void ShowHint(const TurnActions& actions, std::optional<engine::EndgameValue> verdict);
    void Finished(bool hint, const Thought& thought);
    void UpdateEndgameItem();
    engine::Rules CurrentRules() const;
    void PlayNext();
    void UpdateMarks();
    // Drops the running search, the turn's or the hint's.
    void DropSearch();
    // The tick runs only while there is something to look after: a side of the computer's.
    // Two people sharing the board get no wake-ups from it.
    bool HasWorkToLookAfter() const { return side_ != 0; }
    void KeepTicking();

    GameController& controller_;
    EndgameStore endgames_;
    Engine engine_;
    QTimer timer_{this};
    int side_ = 0;
    int level_ = kDefaultLevel;
    // The colour whose turn a person had begun when the computer was given that side.
    int personFinishing_ = 0;
    std::uint64_t searched_ = 0; // hash of the position the running search looks at
    std::uint64_t seed_ = 0;
    bool inTick_ = false;
    bool thinking_ = false;
    bool hintThinking_ = false;
    Thinking thinkingTold_;
    MessagePlace* messages_ = nullptr;
    std::deque<Action> pending_;
    std::int64_t lastActionAt_ = 0;
    int actionPauseMs_ = kActionPauseMs;
    std::vector<Cell> hintCells_;
    std::vector<ActionKind> hintKinds_;
    std::optional<engine::EndgameValue> hintVerdict_;
    std::vector<QAction*> sideItems_;
    std::vector<QAction*> levelItems_;
    QMenu* sideMenu_ = nullptr;
    QMenu* levelMenu_ = nullptr;
    QAction* hintItem_ = nullptr;
    QAction* endgameItem_ = nullptr;
    BackgroundJob search_; // last: its end waits for the worker, which uses the table
};

} // namespace pelmo
