#include "computer_player.h"

#include "engine/search.h"
#include "game_review.h"
#include "persistence/nastavenia.h"
#include "ui/board/plocha.h"
#include "ui/desktop/message_place.h"
#include "ui/desktop/stored_options.h"
#include "ui/play/game_controller.h"
#include "ui/play/qt_toolkit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QSettings>
#include <algorithm>
#include <chrono>
#include <future>
#include <random>

namespace pelmo {

namespace {

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The store of the computer's choices: QSettings in its default place, read only when it is
// a regular file (a FIFO there would hang the start).
std::unique_ptr<StoredOptions> Store() {
    return std::make_unique<StoredOptions>();
}

engine::Position Current(GameController& controller) {
    const TGame& game = controller.Game();
    return engine::FromGame(game.Pieces, game.Referee, controller.Ui().ButtonEnabled(Button::Huff));
}

const TGame* GameOf(const GameController& controller) {
    return controller.HasGame() ? &controller.Game() : nullptr;
}

// What the search knows, as the analysis view shows it: its line as the one line.
engine::AnalysisUpdate ThinkingOf(const engine::SearchResult& r) {
    return {.Depth = r.Depth,
            .Nodes = r.Nodes,
            .Lines = {{r.Best, r.Pv, engine::ShownScore(r.Score), r.Depth}},
            .Final = r.Solved};
}

// The two huff messages explain the huff button to the person who pressed it. When the
// computer presses it they would speak to the wrong player, so its huff is played as with
// the marks on, which shows no message; the piece it takes disappears on the board.
class QuietHuff {
  public:
    explicit QuietHuff(TNastavenia& settings)
        : settings_(settings), saved_(settings.MarkCapturable) {
        settings_.MarkCapturable = true;
    }
    ~QuietHuff() { settings_.MarkCapturable = saved_; }
    QuietHuff(const QuietHuff&) = delete;
    QuietHuff& operator=(const QuietHuff&) = delete;

  private:
    TNastavenia& settings_;
    bool saved_;
};

} // namespace

ComputerPlayer::ComputerPlayer(GameController& controller, EndgameSource endgames)
    : controller_(controller),
      endgames_(std::move(endgames.Folder), std::move(endgames.Build), endgames.Plan) {
    endgames_.Changed = [this] {
        UpdateEndgameItem();
        TellMessages();
    };
    // One store for both: each opens and reads the settings file.
    const std::unique_ptr<StoredOptions> store = Store();
    side_ = store->Integer(kSideKey, 0, 0, White);
    level_ = store->Integer(kLevelKey, kDefaultLevel, 1, engine::kLevelCount);
    seed_ = std::random_device{}();
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    KeepTicking();
}

void ComputerPlayer::KeepTicking() {
    if (HasWorkToLookAfter() && !timer_.isActive()) {
        timer_.start();
    }
}

// The search's job waits for its worker: a cancelled search returns within a few hundred
// positions.
ComputerPlayer::~ComputerPlayer() = default;

void ComputerPlayer::AddMenus(QMenu* game, QAction* hintBefore, QMenu* rules) {
    QMenu* who = rules->addMenu(QString());
    sideMenu_ = who;
    auto* sides = new QActionGroup(who);
    for (const int side : {0, static_cast<int>(Black), static_cast<int>(White)}) {
        QAction* item = who->addAction(QString());
        item->setCheckable(true);
        sides->addAction(item);
        const int chosen = side;
        connect(item, &QAction::triggered, this,
                [this, chosen] { controller_.Guarded([&] { SetSide(chosen); }); });
        sideItems_.push_back(item);
    }
    QMenu* strength = rules->addMenu(QString());
    levelMenu_ = strength;
    auto* levels = new QActionGroup(strength);
    for (int level = 1; level <= engine::kLevelCount; ++level) {
        QAction* item = strength->addAction(QString());
        item->setCheckable(true);
        levels->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, level] { controller_.Guarded([&] { SetLevel(level); }); });
        levelItems_.push_back(item);
    }
    endgameItem_ = rules->addAction(QString());
    endgameItem_->setCheckable(true);
    // Unchecked, the computer plays by search alone, and a build under way stops.
    connect(endgameItem_, &QAction::triggered, this, [this](bool on) {
        controller_.Guarded([&] {
            endgames_.SetEnabled(on);
            if (on) {
                endgames_.For(CurrentRules());
            }
        });
    });
    auto* hint = new QAction(game);
    hintItem_ = hint;
    game->insertAction(hintBefore, hint);
    hint->setShortcut(QKeySequence("Ctrl+H"));
    hint->setShortcutContext(Qt::ApplicationShortcut); // as every key of the menus
    connect(hint, &QAction::triggered, this, [this] { controller_.Guarded([this] { Hint(); }); });
    RetranslateMenus();
    UpdateMarks();
}

void ComputerPlayer::RetranslateMenus() {
    if (sideMenu_ == nullptr) {
        return;
    }
    sideMenu_->setTitle(tr("Počítač hrá za"));
    const char* const sideCaptions[] = {QT_TR_NOOP("Nikoho"), QT_TR_NOOP("Čierneho"),
                                        QT_TR_NOOP("Bieleho")};
    for (std::size_t i = 0; i < sideItems_.size(); ++i) {
        sideItems_[i]->setText(tr(sideCaptions[i]));
    }
    levelMenu_->setTitle(tr("Sila počítača"));
    for (std::size_t i = 0; i < levelItems_.size(); ++i) {
        levelItems_[i]->setText(tr(engine::LevelInfo(static_cast<int>(i) + 1).Name));
    }
    hintItem_->setText(tr("Poradiť ťah"));
    UpdateEndgameItem();
}

void ComputerPlayer::UpdateEndgameItem() {
    if (endgameItem_ == nullptr) {
        return;
    }
    endgameItem_->setChecked(endgames_.Enabled());
    endgameItem_->setText(endgames_.IsBuilding()
                              ? tr("Databáza koncoviek (%1 %)").arg(endgames_.BuildPercent())
                              : tr("Databáza koncoviek"));
}

engine::Rules ComputerPlayer::CurrentRules() const {
    return engine::Rules{.NoMoveIsDraw = controller_.Settings().NoMoveIsDraw};
}

QString ComputerPlayer::Verdict() const {
    if (hintVerdict_ && !hintCells_.empty()) {
        const int turns = hintVerdict_->Turns;
        // Slovak counts 1 ťah, 2 to 4 ťahy, 5 ťahov; each form is a text of its own.
        const int form = turns == 1 ? 0 : turns >= 2 && turns <= 4 ? 1 : 2;
        switch (hintVerdict_->Outcome) {
        case engine::EndgameValue::Result::Win: {
            const char* const texts[] = {QT_TR_NOOP("Výhra za %1 ťah"),
                                         QT_TR_NOOP("Výhra za %1 ťahy"),
                                         QT_TR_NOOP("Výhra za %1 ťahov")};
            return tr(texts[form]).arg(turns);
        }
        case engine::EndgameValue::Result::Loss: {
            const char* const texts[] = {QT_TR_NOOP("Prehra za %1 ťah"),
                                         QT_TR_NOOP("Prehra za %1 ťahy"),
                                         QT_TR_NOOP("Prehra za %1 ťahov")};
            return tr(texts[form]).arg(turns);
        }
        case engine::EndgameValue::Result::Draw:
            return tr("Remíza");
        }
    }
    return {};
}

void ComputerPlayer::SetMessagePlace(MessagePlace* place) {
    messages_ = place;
    TellMessages();
}

void ComputerPlayer::TellMessages() {
    if (messages_ == nullptr) {
        return;
    }
    using Topic = MessagePlace::Topic;
    messages_->Say(Topic::Thinking, {.Text = IsSearching() ? tr("Počítač premýšľa…") : QString(),
                                     .Short = tr("Premýšľa…"),
                                     .Busy = true});
    messages_->Say(Topic::Verdict, {.Text = Verdict()});
    const bool building = endgames_.IsBuilding();
    messages_->Say(
        Topic::Endgames,
        {.Text = building ? tr("Koncovky %1 %").arg(endgames_.BuildPercent()) : QString(),
         .Percent = building ? endgames_.BuildPercent() : -1});
}

void ComputerPlayer::UpdateMarks() {
    const int sides[] = {0, Black, White};
    for (size_t i = 0; i < sideItems_.size(); ++i) {
        sideItems_[i]->setChecked(sides[i] == side_);
    }
    for (size_t i = 0; i < levelItems_.size(); ++i) {
        levelItems_[i]->setChecked(static_cast<int>(i) + 1 == level_);
    }
}

void ComputerPlayer::SetSide(int side) {
    Cancel();
    side_ = side == Black || side == White ? side : 0;
    KeepTicking();
    Store()->Set(kSideKey, side_);
    UpdateMarks();
    // A person in the middle of the turn the computer has just been given ends it first.
    const TGame* game = GameOf(controller_);
    if (game != nullptr && side_ == game->Referee.Turn &&
        (game->Referee.ChainActive || game->Pieces.HuffMode != 0)) {
        personFinishing_ = side_;
    }
}

void ComputerPlayer::SetLevel(int level) {
    level_ = std::clamp(level, 1, engine::kLevelCount);
    Store()->Set(kLevelKey, level_);
    UpdateMarks();
    if (thinking_) {
        Cancel(); // think again at the new strength
    }
}

bool ComputerPlayer::IsComputersMove() const {
    const TGame* game = GameOf(controller_);
    return game != nullptr && !game->Referee.GameOver && side_ != 0 &&
           game->Referee.Turn == side_ && personFinishing_ != side_;
}

void ComputerPlayer::Cancel() {
    DropSearch();
    pending_.clear();
    personFinishing_ = 0;
    ClearHint();
    TellMessages();
}

void ComputerPlayer::DropSearch() {
    search_.Cancel();
    const bool wasThinking = thinking_;
    thinking_ = false;
    hintThinking_ = false;
    if (wasThinking) {
        ThinkingEnded(false);
    }
}

void ComputerPlayer::TellThinking() {
    if (ThinkingTold) {
        ThinkingTold(thinkingTold_);
    }
}

void ComputerPlayer::ThinkingEnded(bool turnChosen) {
    thinkingTold_.Running = false;
    thinkingTold_.TurnChosen = turnChosen;
    TellThinking();
}

void ComputerPlayer::Hint() {
    const TGame* game = GameOf(controller_);
    if (game == nullptr || game->Referee.GameOver || IsComputersMove() ||
        !engine::IsBetweenTurns(game->Pieces, game->Referee)) {
        return;
    }
    ClearHint();
    StartSearch(true);
}

void ComputerPlayer::ClearHint() {
    if (hintThinking_) {
        DropSearch(); // the board was clicked while the hint was looked for
        TellMessages();
    }
    if (!hintCells_.empty()) {
        hintCells_.clear();
        hintKinds_.clear();
        hintVerdict_.reset();
        controller_.RequestRepaint();
        TellMessages();
    }
}

void ComputerPlayer::GameReplaced() {
    engine_.Forget = true;
}

void ComputerPlayer::DrawHint(QImage& canvas, const TPlocha& board) const {
    DrawTurnFrames(canvas, board, hintCells_, hintKinds_);
}

void ComputerPlayer::StartSearch(bool hint) {
    const engine::Position position = Current(controller_);
    const engine::Rules rules = CurrentRules();
    engine::SearchLimits limits = engine::LevelInfo(hint ? engine::kLevelCount : level_).Limits;
    if (!hint) {
        // Under a clock the turn's time comes out of the computer's own.
        controller_.ComputerThinks();
        limits.TimeMs = static_cast<int>(controller_.ComputerBudget(limits.TimeMs));
    }
    const std::uint64_t seed = seed_++;
    // The first search wakes the endgame database (read, or built in the background); the
    // worker waits for a read under way, so that the first hint in an endgame knows it.
    EndgameStore::Awaited awaited = endgames_.Await(rules);
    searched_ = engine::Hash(position);
    hintThinking_ = hint;
    thinking_ = !hint;
    // The worker owns copies of everything it reads but the search table, which it holds
    // under its lock.
    search_.Start(
        [this, position, rules, limits, seed, awaited = std::move(awaited),
         hint](const JobControl& job) {
            return Think(job, position, rules, limits, seed, awaited, !hint);
        },
        [this, hint](const Thought& thought) { Finished(hint, thought); });
    if (thinking_) {
        thinkingTold_ = {.Running = true, .TurnChosen = false, .Position = position, .Update = {}};
        TellThinking();
    }
    TellMessages();
}

ComputerPlayer::Thought
ComputerPlayer::Think(const JobControl& job, const engine::Position& position,
                      const engine::Rules& rules, const engine::SearchLimits& limits,
                      std::uint64_t seed, const EndgameStore::Awaited& awaited, bool told) {
    while (!job.Cancelled() &&
           awaited.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    }
    const std::shared_ptr<const engine::EndgameDatabase> endgames =
        job.Cancelled() ? nullptr : awaited.get();
    Thought thought;
    const std::lock_guard lock(engine_.Lock);
    if (job.Cancelled()) {
        return thought;
    }
    if (!engine_.Searcher) {
        engine_.Searcher.emplace(kTableBits);
    } else if (engine_.Forget.exchange(false)) {
        engine_.Searcher->Clear();
    }
    engine_.Forget = false;
    engine_.Searcher->SetEndgameDatabase(endgames.get());
    engine_.Searcher->SetIterationReport(told ? ReportTo(job) : nullptr);
    const engine::SearchResult result =
        engine_.Searcher->Search(position, rules, limits, seed, job.CancelFlag());
    engine_.Searcher->SetIterationReport(nullptr);
    engine_.Searcher->SetEndgameDatabase(nullptr);
    if (result.HasTurn) {
        thought.Actions = engine::ToActions(result.Best);
        // A lone turn is played unsearched: it has no line to show.
        if (told && (result.Depth > 0 || result.Solved)) {
            thought.Chosen = ThinkingOf(result);
        }
    }
    if (endgames != nullptr && endgames->Covers(position, rules)) {
        thought.Verdict = endgames->Probe(position);
    }
    return thought;
}

engine::Searcher::IterationReport ComputerPlayer::ReportTo(const JobControl& job) {
    // Once a depth, a copy of the line handed to the window's thread.
    return [this, &job](const engine::SearchResult& r) {
        job.Post([this, update = ThinkingOf(r)] {
            if (thinking_) {
                thinkingTold_.Update = update;
                TellThinking();
            }
        });
    };
}

void ComputerPlayer::ShowHint(const TurnActions& actions,
                              std::optional<engine::EndgameValue> verdict) {
    for (const Action& action : actions) {
        if (action.Kind != ActionKind::Finish) {
            hintCells_.push_back(action.At);
            hintKinds_.push_back(action.Kind);
        }
    }
    hintVerdict_ = hintCells_.empty() ? std::nullopt : verdict;
    controller_.RequestRepaint();
    TellMessages();
}

void ComputerPlayer::Finished(bool hint, const Thought& thought) {
    const auto notify = qScopeGuard([this] { TellMessages(); });
    const bool wasThinking = thinking_;
    thinking_ = false;
    hintThinking_ = false;
    bool chosen = false;
    const auto told = qScopeGuard([&] {
        if (wasThinking) {
            ThinkingEnded(chosen);
        }
    });
    if (!controller_.HasGame() || engine::Hash(Current(controller_)) != searched_) {
        return; // the next tick looks again
    }
    if (hint) {
        ShowHint(thought.Actions, thought.Verdict);
    } else if (IsComputersMove()) {
        pending_.assign(thought.Actions.begin(), thought.Actions.end());
        chosen = !pending_.empty();
        if (chosen && thought.Chosen) {
            thinkingTold_.Update = *thought.Chosen;
        }
        controller_.ComputerTurnChosen();
    }
}

void ComputerPlayer::PlayNext() {
    // Like a person, the computer waits until the previous move has glided to its end.
    if (controller_.Ui().GlideRunning() || NowMs() - lastActionAt_ < actionPauseMs_) {
        return;
    }
    const Action action = pending_.front();
    pending_.pop_front();
    lastActionAt_ = NowMs();
    bool played = false;
    // Through the controller, like a person's input, so that undo and the move list see it.
    if (action.Kind == ActionKind::Huff) {
        const QuietHuff quiet(controller_.Settings());
        played = controller_.PlayComputerAction(action);
    } else {
        played = controller_.PlayComputerAction(action);
    }
    if (!played) {
        pending_.clear(); // the position is not the one searched: think again
    }
}

void ComputerPlayer::Tick() {
    if (!HasWorkToLookAfter()) {
        timer_.stop(); // KeepTicking starts it again
        return;
    }
    if (inTick_ || !MayAct()) {
        return;
    }
    inTick_ = true;
    const TGame& game = controller_.Game();
    if (personFinishing_ != 0 && (game.Referee.Turn != personFinishing_ || game.Referee.GameOver)) {
        personFinishing_ = 0;
    }
    if (!IsComputersMove()) {
        StandDown();
    } else {
        GoOnWithTurn(game);
    }
    inTick_ = false;
}

bool ComputerPlayer::MayAct() const {
    // Nothing happens under a message box or a file dialog, inside a handler that one of them
    // interrupted, nor when the controller holds the game back (a past position from the move
    // list on the board, something left to redo).
    return controller_.ComputerMayAct() && QApplication::activeModalWidget() == nullptr;
}

void ComputerPlayer::StandDown() {
    pending_.clear();
    if (thinking_) {
        DropSearch();
        TellMessages();
    }
}

void ComputerPlayer::GoOnWithTurn(const TGame& game) {
    if (!pending_.empty()) {
        PlayNext();
        return;
    }
    if (thinking_) {
        return; // the search's answer arrives through Finished
    }
    if (engine::IsBetweenTurns(game.Pieces, game.Referee)) {
        StartSearch(false);
    } else if (NowMs() - lastActionAt_ >= actionPauseMs_) {
        EndOpenedTurn();
    }
}

void ComputerPlayer::EndOpenedTurn() {
    const QuietHuff quiet(controller_.Settings());
    controller_.EndComputersOpenedTurn();
    lastActionAt_ = NowMs();
}

} // namespace pelmo
