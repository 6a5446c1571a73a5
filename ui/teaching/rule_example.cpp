#include "rule_example.h"

#include "core/game_history.h"
#include "core/record_replay.h"
#include "core/rozhodca.h"
#include "ui/play/game_controller.h"

#include <QCoreApplication>
#include <QWidget>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace pelmo {

namespace {

// Between two actions of an example: long enough to see what changed, as the computer's
// turns are watched.
constexpr int kStepPauseMs = 700;
constexpr int kGlideTickMs = 50; // the game's Timer1

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

namespace {

// One square of a rule's board onto the pieces; false for a square no position can hold.
bool PlaceSquare(char square, Cell at, TFigurky& pieces, std::array<int, 3>& next) {
    if (square == '.') {
        return true;
    }
    if (std::string_view("bBwW").find(square) == std::string_view::npos ||
        !IsDarkCell(at.X, at.Y)) {
        return false;
    }
    const int color = (square == 'b' || square == 'B') ? Black : White;
    if (next[color] > 8) {
        return false;
    }
    const int index = next[color]++;
    pieces.Pos[color][index] = at;
    pieces.King[color][index] = square == 'B' || square == 'W';
    pieces.Alive[color][index] = true;
    return true;
}

} // namespace

TFigurky ParseDiagramBoard(const Rule& rule) {
    TFigurky pieces;
    ForEachPiece([&](int color, int index) {
        pieces.Pos[color][index] = {0, 0};
        pieces.King[color][index] = false;
        pieces.Alive[color][index] = false;
    });
    std::array<int, 3> next{0, 1, 1};
    // Numbered column by column, as a new game numbers its pieces.
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            const std::string_view row = rule.Board[y];
            const char square = x < static_cast<int>(row.size()) ? row[x] : '.';
            if (!PlaceSquare(square, {x, y}, pieces, next)) {
                throw std::invalid_argument(std::string("a rule's board: ") + rule.Title);
            }
        }
    }
    return pieces;
}

TurnActions ParseDiagramActions(const char* text) {
    TurnActions actions;
    std::string_view rest(text);
    while (!Trimmed(rest).empty()) {
        const auto end = rest.find(';');
        const std::string_view word = Trimmed(rest.substr(0, end));
        const std::optional<Action> action = ParseAction(word);
        if (!action) {
            throw std::invalid_argument("a rule's action: " + std::string(word));
        }
        actions.push_back(*action);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return actions;
}

namespace {

// The rule's board with its side to move, judged by the longest captures its pieces have
// there: the position the rule's earlier turn, if any, is played on.
GameSnapshot DiagramStart(const Rule& rule) {
    return TurnStart(ParseDiagramBoard(rule), rule.ToMove);
}

} // namespace

// The window operations of a diagram's game: buttons and messages are only remembered, for
// the line under the diagram; the timer is the diagram's own.
class RuleExample::Ui : public WindowlessToolkit {
  public:
    explicit Ui(RuleExample& owner) : owner_(owner) {}

    std::array<bool, 3> Buttons{};
    std::string Message;

    void ShowMessage(const std::string& text) override { Message = text; }
    void SetButtonEnabled(Button button, bool enabled) override {
        Buttons.at(static_cast<std::size_t>(button)) = enabled;
    }
    bool ButtonEnabled(Button button) const override {
        return Buttons.at(static_cast<std::size_t>(button));
    }
    void SetLabelVisible(Label, bool) override {}
    void SetMenuChecked(MenuItem, bool) override {}
    void SetTimerEnabled(bool enabled) override {
        if (enabled) {
            owner_.glide_.start();
        } else {
            owner_.glide_.stop();
        }
    }
    void RefreshView() override {
        if (owner_.Changed) {
            owner_.Changed();
        }
    }

  private:
    RuleExample& owner_;
};

RuleExample::RuleExample(const Rule& rule)
    : rule_(rule), example_(ParseDiagramActions(rule.Example)), ui_(std::make_unique<Ui>(*this)) {
    glide_.setInterval(kGlideTickMs);
    QObject::connect(&glide_, &QTimer::timeout, [this] { game_->GlideTick(); });
    steps_.setInterval(kStepPauseMs);
    QObject::connect(&steps_, &QTimer::timeout, [this] { NextStep(); });
    Reset();
}

RuleExample::~RuleExample() = default;

void RuleExample::SetIntervals(int glideMs, int stepMs) {
    glide_.setInterval(glideMs);
    steps_.setInterval(stepMs);
}

void RuleExample::Reset() {
    steps_.stop();
    glide_.stop();
    // The huff's own messages explain the button to the person pressing it; the diagram
    // shows the pieces it may take instead.
    options_ = PlayOptions{false, false, true, noMoveIsDraw_};
    ui_->Buttons = {};
    game_ = std::make_unique<AsideGame>(*ui_, options_, DiagramStart(rule_));
    for (const Action& action : ParseDiagramActions(rule_.Setup)) {
        game_->Play(action);
    }
    ui_->Message.clear();
    options_.Animations = true; // the example glides as a game does
    next_ = 0;
    cursor_ = rule_.FollowCursor ? std::optional<Cell>(kBoardCursorStart) : std::nullopt;
    if (Changed) {
        Changed();
    }
}

void RuleExample::Play() {
    Reset();
    steps_.start();
}

bool RuleExample::PlayAtOnce() {
    Reset();
    options_.Animations = false;
    bool played = true;
    for (const Action& action : example_) {
        played = played && game_->Play(action);
    }
    next_ = example_.size();
    options_.Animations = true;
    return played;
}

void RuleExample::NextStep() {
    if (glide_.isActive()) {
        return; // the piece is still on its way
    }
    if (next_ >= example_.size()) {
        steps_.stop();
        if (Finished) {
            Finished();
        }
        return;
    }
    const Action& action = example_[next_];
    if (action.Kind != ActionKind::Finish && rule_.FollowCursor) {
        cursor_ = action.At;
    }
    if (action.Kind == ActionKind::Huff && Game().Pieces.HuffMode == 0 &&
        CanPlayAction(Game(), action)) {
        // The huff mode first, on a step of its own, so that its marks are seen.
        game_->SwitchHuffMode();
        return;
    }
    game_->Play(action);
    ++next_;
    if (Changed) {
        Changed();
    }
}

QString RuleExample::Status() const {
    const auto translated = [](const char* text) {
        return QCoreApplication::translate(kRulesContext, text);
    };
    if (!ui_->Message.empty()) {
        return QString::fromStdString(ui_->Message).replace("\r\n", " ");
    }
    QString status = translated(kToMoveCaption.at(Game().Referee.Turn == Black ? Black : White));
    if (ui_->ButtonEnabled(Button::FinishMove)) {
        status += QString::fromUtf8(" · ") + translated(kFinishLitCaption);
    }
    if (ui_->ButtonEnabled(Button::Huff)) {
        status += QString::fromUtf8(" · ") + translated(kHuffLitCaption);
    }
    if (ui_->ButtonEnabled(Button::Draw)) {
        status += QString::fromUtf8(" · ") + translated(kDrawLitCaption);
    }
    return status;
}

DiagramPainter::DiagramPainter(const QWidget& sizeSource)
    // Quiet: the painters' own messages (a missing picture) were shown by the main window.
    : sizeSource_(sizeSource), ui_(std::make_unique<QuietToolkit>()) {
    StripChecks strips{};
    strips.fill(true);
    board_.emplace(*ui_, sizeSource_, canvas_, random_, strips);
    sprites_.Load(*ui_);
}

DiagramPainter::~DiagramPainter() = default;

const QImage& DiagramPainter::Paint(const TGame& game, const PlayOptions& marks,
                                    const TNastavenia& look, std::optional<Cell> cursor) {
    std::vector<SquareOutline> outlines;
    if (cursor) {
        outlines.push_back({*cursor, kBoardCursorColor, kBoardCursorWidth});
    }
    return Paint(game.Pieces, game.Referee, marks, look, outlines, {});
}

const QImage& DiagramPainter::Paint(const TFigurky& pieces, const TRozhodca& referee,
                                    const PlayOptions& marks, const TNastavenia& look,
                                    std::span<const SquareOutline> outlines,
                                    const std::function<void(QImage&, const TPlocha&)>& over) {
    const double ratio = sizeSource_.devicePixelRatioF();
    const int edge = static_cast<int>(std::lround(sizeSource_.height() * ratio));
    if (canvas_.width() != edge || board_->PixelRatio != ratio) {
        canvas_ = QImage(edge, edge, QImage::Format_RGB32);
        board_->PixelRatio = ratio;
    }
    if (look.UseTextures) {
        if (cutScheme_ != look.ColorScheme) {
            board_->TilesDirty = true;
            cutScheme_ = look.ColorScheme;
        }
        board_->CutTiles(look);
    }
    board_->Paint(look);
    sprites_.RescaleSprites(*board_);
    sprites_.Draw(canvas_, pieces, referee, marks, *board_, outlines);
    if (over) {
        over(canvas_, *board_);
    }
    canvas_.setDevicePixelRatio(ratio);
    return canvas_;
}

QImage DrawRuleDiagram(const Rule& rule, const TNastavenia& look, int edge) {
    QWidget sizeSource;
    sizeSource.resize(edge, edge);
    const RuleExample example(rule);
    DiagramPainter painter(sizeSource);
    return painter.Paint(example.Game(), example.Options(), look, example.Cursor()).copy();
}

} // namespace pelmo
