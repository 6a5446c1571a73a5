#include "game_controller.h"

#include "core/notation.h"
#include "core/record_replay.h"
#include "persistence/nastavenia.h"
#include "persistence/saved_game.h"
#include "qt_toolkit.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <utility>

namespace pelmo {

namespace {

// Two people share the board.
class Nobody final : public Opponent {
  public:
    int Side() const override { return 0; }
    void SetSide(int /*side*/) override {}
    int Level() const override { return 1; }
    void SetLevel(int /*level*/) override {}
    bool IsComputersMove() const override { return false; }
    void Cancel() override {}
    void GameReplaced() override {}
    void Hint() override {}
    void ClearHint() override {}
};

ClockMs SteadyNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int AllPieces(const TFigurky& pieces, bool kings) {
    return pieces.CountPieces(White, kings) + pieces.CountPieces(Black, kings);
}

// Which cells hold a piece of which colour: a step changes it, ending a turn does not.
std::array<int, 64> Occupancy(const TFigurky& pieces) {
    std::array<int, 64> cells{};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            cells[static_cast<std::size_t>(y) * 8 + static_cast<std::size_t>(x)] =
                pieces.ColorAt(x, y);
        }
    }
    return cells;
}

} // namespace

GameController::GameController(QtToolkit& ui, TNastavenia& settings)
    : ClockNow(SteadyNowMs), ui_(ui), settings_(settings), computer_(std::make_unique<Nobody>()) {}

void GameController::SetOpponent(std::unique_ptr<Opponent> computer) {
    computer_ = std::move(computer);
}

// What a lesson sets aside: the game itself, and what the window shows of it beyond it.
struct GameController::ParkedGame {
    std::unique_ptr<TGame> Game;
    std::unique_ptr<GameKeeper> Keeper;
    std::unique_ptr<Opponent> Computer;
    ButtonStates Buttons{};
    bool Gliding = false;
};

// What the position editor sets aside while it has the board: the keyboard's cursor, and what
// of the game was running.
struct GameController::EditedGame {
    std::function<void(Cell)> Click;
    std::function<void()> Ended;
    Cell Cursor = kBoardCursorStart;
    bool CursorShown = false;
    bool Gliding = false;
    bool ClockRan = false;
};

GameController::~GameController() = default;

void GameController::CreateGame() {
    game_ = std::make_unique<TGame>(ui_, settings_);
    keeper_ = std::make_unique<GameKeeper>(*game_);
}

void GameController::Start() {
    game_->Referee.Update(game_->Pieces, settings_, ui_);
}

void GameController::Stop() {
    // The computer's search is dropped first: nothing of it may reach a game being taken apart.
    computer_ = std::make_unique<Nobody>();
}

const TFigurky& GameController::ShownPieces() const {
    return browsed_ ? browsed_->Pieces : game_->Pieces;
}

const TRozhodca& GameController::ShownReferee() const {
    return browsed_ ? browsed_->Referee : game_->Referee;
}

bool GameController::PersonMayAct() const {
    return game_ != nullptr && !browsed_ && !computer_->IsComputersMove();
}

bool GameController::ComputerMayAct() const {
    return ui_.Running && game_ != nullptr && !browsed_ && !keeper_->CanRedo() && !parked_;
}

void GameController::BoardClick(Cell at) {
    game_->BoardClick(at.X, at.Y);
}

// A mouse player does not see the keyboard's cursor: the click hides it until the next
// arrow key.
void GameController::MouseClick(Cell at) {
    const bool hidCursor = cursorShown_;
    cursorShown_ = false;
    if (editing_) {
        const std::function<void(Cell)> click = editing_->Click;
        Guarded([&] { click(at); });
    } else {
        Guarded([this] { computer_->ClearHint(); });
        PersonInput([&] { BoardClick(at); });
    }
    if (hidCursor) {
        RequestRepaint();
    }
}

void GameController::MoveCursor(int dx, int dy) {
    if (!cursorShown_) {
        cursorShown_ = true;
    } else {
        cursor_.X = std::clamp(cursor_.X + dx, 0, 7);
        cursor_.Y = std::clamp(cursor_.Y + dy, 0, 7);
    }
    RequestRepaint();
}

// The same input as a mouse click on the cursor's square.
void GameController::CursorClick() {
    if (!cursorShown_) {
        return;
    }
    const Cell at = cursor_;
    if (editing_) {
        const std::function<void(Cell)> click = editing_->Click;
        Guarded([&] { click(at); });
        return;
    }
    Guarded([this] { computer_->ClearHint(); });
    PersonInput([&] { BoardClick(at); });
}

void GameController::KeyPress(char key) {
    PersonInput([&] { game_->FormKeyPress(key); });
}

void GameController::ButtonClick(Button button) {
    PersonInput([&] {
        switch (button) {
        case Button::Draw:
            PressDraw();
            break;
        case Button::FinishMove:
            game_->SpeedButton2Click();
            break;
        case Button::Huff:
            game_->SpeedButton3Click();
            break;
        }
    });
}

void GameController::GlideTick() {
    if (editing_) {
        return; // the glide waits with the game
    }
    Guarded([this] { game_->Timer1Timer(); });
}

bool GameController::PlayComputerAction(const Action& action) {
    bool played = false;
    Guarded([&] { Recorded([&] { played = PlayAction(*game_, action); }); });
    return played;
}

// A game opened half-way through the computer's turn: the huff mode off, then the turn ended
// as it stands.
void GameController::EndComputersOpenedTurn() {
    Guarded([this] {
        Recorded([this] {
            if (game_->Pieces.HuffMode != 0) {
                game_->SpeedButton3Click();
            } else if (ui_.ButtonEnabled(Button::FinishMove)) {
                game_->SpeedButton2Click();
            }
        });
    });
}

void GameController::EndByPlayers(PlayersEnd how, int loser) {
    if (!PlayersMayEnd()) {
        return;
    }
    computer_->Cancel();
    computer_->ClearHint();
    ReturnToGame();
    Guarded([&] { Recorded([&] { game_->EndByPlayers(how, loser); }); });
}

int GameController::PersonsSide() const {
    const int computer = computer_->Side();
    return computer != 0 ? OtherColor(computer) : game_->Referee.Turn;
}

bool GameController::PlayersMayEnd() const {
    return game_ != nullptr && !game_->Referee.GameOver && !parked_;
}

void GameController::Undo() {
    ReturnToGame();
    KeepClocks();
    if (keeper_->CanUndo()) {
        // Against the computer, one undo takes back its replies too: the person lands at the
        // start of their own last turn instead of watching the computer play again at once.
        if (computer_->Side() != 0) {
            computer_->Cancel();
            keeper_->UndoToTurnOf(OtherColor(computer_->Side()));
        } else {
            keeper_->Undo();
        }
    }
    RestoreClocks();
    NotifyRecordChanged();
}

void GameController::Redo() {
    ReturnToGame();
    computer_->Cancel();
    KeepClocks();
    if (keeper_->CanRedo()) {
        // The mirror of undo: the person's turn and the computer's reply come back as they
        // were played.
        if (computer_->Side() != 0) {
            keeper_->RedoToTurnOf(OtherColor(computer_->Side()));
        } else {
            keeper_->Redo();
        }
    }
    RestoreClocks();
    NotifyRecordChanged();
}

int GameController::ComputerSide() const {
    return (parked_ ? parked_->Computer : computer_)->Side();
}

int GameController::ComputerLevel() const {
    return (parked_ ? parked_->Computer : computer_)->Level();
}

void GameController::SetPlayers(int computerSide, int level) {
    Opponent& computer = *(parked_ ? parked_->Computer : computer_);
    computer.SetLevel(level);
    computer.SetSide(computerSide);
}

void GameController::ChooseSetting(MenuItem item) {
    using Handler = void (TNastavenia::*)(Toolkit&);
    constexpr std::pair<MenuItem, Handler> handlers[] = {
        {MenuItem::Textures, &TNastavenia::MenuItem11Click},
        {MenuItem::Animations, &TNastavenia::MenuItem12Click},
        {MenuItem::Scheme1, &TNastavenia::MenuItem13Click},
        {MenuItem::Scheme2, &TNastavenia::MenuItem14Click},
        {MenuItem::Scheme3, &TNastavenia::MenuItem15Click},
        {MenuItem::Scheme4, &TNastavenia::MenuItem16Click},
        {MenuItem::MarkCapturable, &TNastavenia::MenuItem21Click},
        {MenuItem::NoMoveDraw, &TNastavenia::MenuItem23Click},
        {MenuItem::NoMoveWins, &TNastavenia::MenuItem24Click},
    };
    const bool noMoveWasDraw = settings_.NoMoveIsDraw;
    for (const auto& [known, handler] : handlers) {
        if (known == item) {
            (settings_.*handler)(ui_);
        }
    }
    if (settings_.NoMoveIsDraw != noMoveWasDraw) {
        // The search under way, and a hint, weighed the end by no move the other way.
        computer_->Cancel();
    }
}

void GameController::SetUpPosition(const TFigurky& pieces, const TRozhodca& referee) {
    computer_->Cancel();
    ReturnToGame();
    game_->Pieces = pieces;
    game_->Referee = referee;
    game_->Referee.Update(game_->Pieces, settings_, ui_);
    RequestRepaint();
}

void GameController::NewGame() {
    computer_->Cancel();
    computer_->GameReplaced();
    ReturnToGame();
    ClocksBeforeReplace(keeper_->Journal.History.UndoCount(), clock_.Snapshot(Now()));
    keeper_->Replace([this] { pelmo::NewGame(*game_); }); // undo brings the replaced game back
    StartClock(nextControl_);
    PieceSetReplaced(); // a new piece set loads its sheet afresh
    NotifyRecordChanged();
    RequestRepaint();
}

void GameController::OpenGame() {
    computer_->Cancel();
    ReturnToGame();
    const GameSnapshot before = TakeSnapshot(*game_);
    const bool wasOver = game_->Referee.GameOver;
    const std::size_t depth = keeper_->Journal.History.UndoCount();
    const ClockSnapshot clocks = clock_.Snapshot(Now());
    ButtonStates buttons{};
    for (const Button button : {Button::Draw, Button::FinishMove, Button::Huff}) {
        buttons[static_cast<std::size_t>(button)] = ui_.ButtonEnabled(button);
    }
    const OpenResult result = pelmo::OpenGame(*game_);
    computer_->Cancel(); // whatever the open put on the board is judged afresh
    if (result == OpenResult::Opened || result == OpenResult::NewGameStarted) {
        // Another game: its record starts where it stands, and undo brings this one back.
        const GameSnapshot after = TakeSnapshot(*game_);
        if (!SameSavedState(before, after) || !Record().Steps.empty()) {
            keeper_->Journal.Replaced(before, GameRecord{after, {}});
            ClocksBeforeReplace(depth, clocks);
        }
        computer_->GameReplaced();
        StartClock(result == OpenResult::NewGameStarted ? nextControl_ : TimeControl{});
        PieceSetReplaced();
    } else if (result == OpenResult::BackupRestored) {
        // The backup brought back the position as a file keeps it, which knows nothing of the
        // game's end: a game the draw button ended would take moves again. The game goes back
        // exactly as it was, its end and its buttons included; its record still holds.
        ui_.SetTimerEnabled(false);
        RestoreSnapshot(*game_, before);
        game_->Referee.GameOver = wasOver;
        for (const Button button : {Button::Draw, Button::FinishMove, Button::Huff}) {
            ui_.SetButtonEnabled(button, buttons[static_cast<std::size_t>(button)]);
        }
        game_->Referee.ShowWhoseTurn(ui_);
        PieceSetReplaced();
    }
    NotifyRecordChanged();
    RequestRepaint();
}

void GameController::SaveGame() {
    LeaveEditing(); // what is saved is the game, on the board again
    SaveGameAs(*game_);
}

void GameController::Adopt(const GameSnapshot& state, GameRecord record, bool endedByDraw) {
    computer_->Cancel();
    computer_->GameReplaced();
    ReturnToGame();
    ClocksBeforeReplace(keeper_->Journal.History.UndoCount(), clock_.Snapshot(Now()));
    keeper_->Adopt(state, std::move(record));
    StartClock({});
    NotifyRecordChanged();
    if (endedByDraw && !game_->Referee.GameOver) {
        Guarded([this] { Recorded([this] { PressDraw(); }, false); });
    }
}

void GameController::PressDraw() {
    game_->SpeedButton1Click();
}

void GameController::ShowTurn(int turn) {
    if (browsed_ && browsedTurn_ == turn) {
        return; // a click and the highlight moving to it both ask for the same turn
    }
    const std::vector<RecordedTurn> turns = SplitTurns(Record());
    if (turn < 0 || turn >= static_cast<int>(turns.size())) {
        return;
    }
    std::optional<GameSnapshot> state =
        StateAfterSteps(Record(), turns[static_cast<std::size_t>(turn)].EndStep, settings_);
    if (!state) {
        return;
    }
    Browse(std::move(*state), turn);
}

void GameController::ShowPosition(const GameSnapshot& position) {
    Browse(position, -1);
}

void GameController::Browse(GameSnapshot shown, int turn) {
    LeaveEditing();
    browsed_ = std::move(shown);
    browsedTurn_ = turn;
    // The panel speaks of the position on the board.
    browsed_->Referee.ShowWhoseTurn(ui_);
    ShowButtonsOf(*browsed_);
    NotifyRecordChanged();
    RequestRepaint();
}

void GameController::ReturnToGame() {
    if (!browsed_) {
        return;
    }
    const std::unique_ptr<EditedGame> edited = std::move(editing_);
    browsed_.reset();
    browsedTurn_ = -1;
    if (edited) {
        cursor_ = edited->Cursor;
        cursorShown_ = edited->CursorShown;
        ui_.SetTimerEnabled(edited->Gliding); // a glide under way goes on where it stood
        if (edited->ClockRan) {
            clock_.Start(Now());
        }
    }
    game_->Referee.ShowWhoseTurn(ui_);
    ui_.ShowButtons(std::nullopt);
    NotifyRecordChanged();
    RequestRepaint();
    if (edited) {
        edited->Ended();
    }
}

void GameController::EditPosition(const GameSnapshot& shown, std::function<void(Cell)> click,
                                  std::function<void()> ended) {
    if (!editing_) {
        computer_->ClearHint();
        // Between turns the computer thinks afresh afterwards; a turn it is playing out
        // (nothing is searched then) waits where it stands, as the game does.
        if (!game_->Referee.ChainActive && game_->Pieces.HuffMode == 0) {
            computer_->Cancel();
        }
        ReturnToGame();
        auto edited = std::make_unique<EditedGame>();
        edited->Cursor = cursor_;
        edited->CursorShown = cursorShown_;
        edited->Gliding = ui_.GlideRunning();
        edited->ClockRan = clock_.Running();
        ui_.SetTimerEnabled(false);
        clock_.Stop(Now());
        // The editor's cursor starts hidden in White's corner, as the game's first did.
        cursor_ = kBoardCursorStart;
        cursorShown_ = false;
        editing_ = std::move(edited);
    }
    editing_->Click = std::move(click);
    editing_->Ended = std::move(ended);
    ShowEdited(shown);
    NotifyRecordChanged(); // the move list and the last turn's marks let go of the game
}

// The editor's position, on no turn of the record; the panel's buttons have nothing to do
// in it.
void GameController::ShowEdited(const GameSnapshot& shown) {
    if (!editing_) {
        return;
    }
    browsed_ = shown;
    browsedTurn_ = -1;
    browsed_->Referee.ShowWhoseTurn(ui_);
    ui_.ShowButtons(ButtonStates{});
    RequestRepaint();
}

void GameController::LeaveEditing() {
    if (editing_) {
        ReturnToGame();
    }
}

// The buttons as they stood in the position shown: between two turns nothing is left to
// finish, the huff as the position offers it, the draw when only kings are left.
void GameController::ShowButtonsOf(const GameSnapshot& shown) {
    const bool over = shown.Referee.GameOver;
    ButtonStates states{};
    states[static_cast<std::size_t>(Button::Draw)] =
        !over && TRozhodca::OnlyKingsLeft(shown.Pieces);
    states[static_cast<std::size_t>(Button::FinishMove)] = !over && shown.Referee.ChainActive;
    states[static_cast<std::size_t>(Button::Huff)] = !over && shown.HuffButtonEnabled;
    ui_.ShowButtons(states);
}

void GameController::Hint() {
    LeaveEditing(); // the hint is for the game, shown on the board again
    computer_->Hint();
}

void GameController::EnterLesson(const GameSnapshot& start) {
    computer_->Cancel();
    computer_->ClearHint();
    ReturnToGame();
    ui_.SetTimerEnabled(false);
    if (!parked_) {
        auto parked = std::make_unique<ParkedGame>();
        parked->Gliding = ui_.GlideRunning();
        for (const Button button : {Button::Draw, Button::FinishMove, Button::Huff}) {
            parked->Buttons[static_cast<std::size_t>(button)] = ui_.ButtonEnabled(button);
        }
        parked->Game = std::move(game_);
        parked->Keeper = std::move(keeper_);
        parked->Computer = std::exchange(computer_, std::make_unique<Nobody>());
        clock_.Stop(Now());
        parked_ = std::move(parked);
    }
    game_ = std::make_unique<TGame>(ui_, settings_);
    RestoreSnapshot(*game_, start);
    game_->Referee.Update(game_->Pieces, settings_, ui_);
    keeper_ = std::make_unique<GameKeeper>(*game_);
    keeper_->Journal.Record = GameRecord{start, {}};
    lessonSide_ = start.Referee.Turn;
    PieceSetReplaced();
    NotifyRecordChanged();
    RequestRepaint();
}

void GameController::LeaveLesson() {
    if (!parked_) {
        return;
    }
    LeaveEditing(); // the lesson's position, set up anew, goes with the lesson
    ui_.SetTimerEnabled(false);
    const std::unique_ptr<ParkedGame> parked = std::move(parked_);
    keeper_ = std::move(parked->Keeper);
    game_ = std::move(parked->Game);
    computer_ = std::move(parked->Computer);
    for (const Button button : {Button::Draw, Button::FinishMove, Button::Huff}) {
        ui_.SetButtonEnabled(button, parked->Buttons[static_cast<std::size_t>(button)]);
    }
    game_->Referee.ShowWhoseTurn(ui_);
    ui_.SetTimerEnabled(parked->Gliding); // a glide under way goes on where it stood
    if (!game_->Referee.GameOver) {
        clock_.Start(Now());
    }
    PieceSetReplaced();
    NotifyRecordChanged();
    RequestRepaint();
}

// Every change of the game (an action of either side, take-back, a new, opened, imported or
// resumed game) ends here, so the journal is kept here, once for all of them. A past position
// shown from the move list is not the game, nor is a lesson's.
void GameController::NotifyRecordChanged() {
    RecordChanged();
    if (parked_) {
        if (game_->Referee.GameOver || game_->Referee.Turn != lessonSide_) {
            LessonTurnEnded();
        }
        return;
    }
    if (!browsed_) {
        GameChanged();
    }
}

ClockMs GameController::Now() const {
    return ClockNow();
}

void GameController::StartClock(const TimeControl& control) {
    clock_ = GameClock(control, game_->Referee.Turn);
    turnClocks_.clear();
    if (control.Enabled()) {
        clockedControl_ = control;
    }
    if (!game_->Referee.GameOver) {
        clock_.Start(Now());
    }
}

void GameController::ClocksBeforeReplace(std::size_t depth, const ClockSnapshot& clocks) {
    if (!parked_) {
        trail_.Acted(depth, clocks);
    }
}

void GameController::KeepClocks() {
    if (!parked_) {
        trail_.Keep(keeper_->Journal.History.UndoCount(), clock_.Snapshot(Now()));
    }
}

void GameController::RestoreClocks() {
    if (parked_) {
        return;
    }
    const std::optional<ClockSnapshot> kept = trail_.At(keeper_->Journal.History.UndoCount());
    // A game without a clock keeps the empty snapshot: no time on either side and no flag,
    // which a game with one never has.
    if (!kept || *kept == ClockSnapshot{}) {
        clock_ = GameClock();
    } else {
        if (!clock_.Enabled()) {
            clock_ =
                GameClock(clockedControl_, kept->ToMove); // back into the game a new one replaced
        }
        clock_.Restore(*kept, Now());
    }
    turnClocks_.resize(std::min(turnClocks_.size(), SplitTurns(Record()).size()));
}

void GameController::CheckClock() {
    if (flagging_ || parked_ || !clock_.Enabled() || game_ == nullptr || game_->Referee.GameOver) {
        return;
    }
    const ClockMs now = Now();
    const int flagged = clock_.Flagged(now);
    if (flagged == 0) {
        return;
    }
    // Lost on time ends the game as the players end one (a resignation, a draw agreed): the
    // record says so, the library keeps it, undo takes it back. The end's own action checks
    // the clock again, which must not end the game twice.
    flagging_ = true;
    clock_.Stop(now);
    EndByPlayers(PlayersEnd::TimeForfeit, flagged);
    flagging_ = false;
}

int GameController::LostOnTime() const {
    return game_ != nullptr && game_->Referee.GameOver ? clock_.Flagged(Now()) : 0;
}

std::vector<std::optional<ClockMs>> GameController::TurnClocks() const {
    if (turnClocks_.empty()) {
        return {};
    }
    std::vector<std::optional<ClockMs>> clocks = turnClocks_;
    clocks.resize(SplitTurns(Record()).size());
    return clocks;
}

ClockMs GameController::ComputerBudget(ClockMs levelBudget) const {
    if (!clock_.Enabled()) {
        return levelBudget;
    }
    return ComputerTurnBudget(levelBudget, clock_.TimeLeft(clock_.ToMove(), Now()),
                              clock_.Control().IncrementMs());
}

void GameController::ComputerThinks() {
    if (!parked_ && !game_->Referee.GameOver) {
        clock_.Start(Now());
    }
}

void GameController::ComputerTurnChosen() {
    CheckClock();
    if (!parked_) {
        clock_.Stop(Now());
    }
}

GameController::ActionWitness GameController::Witness() const {
    const TFigurky pieces = game_->PositionAfterGlide();
    return {.Depth = keeper_->Journal.History.UndoCount(),
            .Clocks = clock_.Snapshot(Now()),
            .Turn = game_->Referee.Turn,
            .Over = game_->Referee.GameOver,
            .Huffing = game_->Pieces.HuffMode != 0,
            .Pieces = AllPieces(pieces, false) + AllPieces(pieces, true),
            .Kings = AllPieces(pieces, true),
            .Cells = Occupancy(pieces)};
}

void GameController::Heard(const ActionWitness& before, bool acted) {
    const bool ended = game_->Referee.GameOver && !before.Over;
    if (acted && !parked_) {
        trail_.Acted(before.Depth, before.Clocks);
        if (clock_.Enabled()) {
            ChargeTurn(before, ended);
        }
    }
    if (ended) {
        // However it ended (an end by the players changes nothing a saved game holds), the
        // clocks stop with the game.
        if (clock_.Enabled()) {
            clock_.Stop(Now());
        }
        Sounded(Sound::GameEnd);
    } else if (const std::optional<Sound> sound = acted ? SoundOf(before) : std::nullopt) {
        Sounded(*sound);
    }
}

void GameController::ChargeTurn(const ActionWitness& before, bool ended) {
    const ClockMs now = Now();
    // A game the players end (a resignation, a draw agreed, a flag) ends no turn: the clocks
    // of the turns made stay as they were.
    const bool byPlayers = game_->Referee.EndedBy != PlayersEnd::None;
    if ((ended && !byPlayers) || game_->Referee.Turn != before.Turn) {
        const int mover = clock_.ToMove();
        clock_.EndTurn(now);
        if (const std::size_t turns = SplitTurns(Record()).size(); turns > 0) {
            turnClocks_.resize(turns - 1);
            turnClocks_.push_back(clock_.TimeLeft(mover, now));
        }
    }
    if (game_->Referee.GameOver) {
        clock_.Stop(now);
    }
}

std::optional<Sound> GameController::SoundOf(const ActionWitness& before) const {
    const TFigurky pieces = game_->PositionAfterGlide();
    if (AllPieces(pieces, false) + AllPieces(pieces, true) < before.Pieces) {
        return before.Huffing ? Sound::Huff : Sound::Capture;
    }
    if (AllPieces(pieces, true) > before.Kings) {
        return Sound::Crown;
    }
    if (Occupancy(pieces) != before.Cells) {
        return Sound::Step;
    }
    return std::nullopt; // a turn ended, or the huff mode turned on or off
}

void GameController::RequestRepaint() {
    Repaint();
}

void GameController::ShowFailure(const char* what) {
    std::string text = QT_TRANSLATE_NOOP("Messages", "Nastala neočakávaná chyba.");
    if (what != nullptr && *what != '\0') {
        text += "\r\n";
        text += what;
    }
    ui_.ShowMessage(text);
}

} // namespace pelmo
