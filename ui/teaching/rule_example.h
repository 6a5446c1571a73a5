#pragma once

// The diagrams of the rules: each rule's position on a private game of its own, played aside
// from the game on the board (core's AsideGame), the example turn and its glide played
// through that game's one way in, and the picture of it painted by the board and piece
// painters of the main window.

#include "core/game.h"
#include "core/record_replay.h"
#include "core/turn_action.h"
#include "persistence/nastavenia.h"
#include "rules_table.h"
#include "ui/board/piece_drawing.h"
#include "ui/board/plocha.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

class QWidget;

namespace pelmo {

// The pieces a rule's board shows, with no selection; throws std::invalid_argument on a
// character other than . b w B W, on a piece on a light square or a ninth piece of a colour.
TFigurky ParseDiagramBoard(const Rule& rule);
// The actions of a "from 2 6; to 3 5; finish" list; throws std::invalid_argument on a word
// ParseAction does not read.
TurnActions ParseDiagramActions(const char* text);

// The rule's game and its example player. The example goes through the aside game's Play,
// one action at a time, each after the glide of the one before has ended, as the computer's
// turns do. It knows nothing of the game on the board.
class RuleExample {
  public:
    explicit RuleExample(const Rule& rule);
    // It keeps the rule it plays, so a temporary one would be gone before the first step.
    explicit RuleExample(Rule&&) = delete;
    ~RuleExample();
    RuleExample(const RuleExample&) = delete;
    RuleExample& operator=(const RuleExample&) = delete;

    const TGame& Game() const { return game_->Game(); }
    const PlayOptions& Options() const { return options_; }
    // The keyboard cursor the diagram shows, for the rule that teaches the keys.
    std::optional<Cell> Cursor() const { return cursor_; }
    // Whose turn it is, what is lit, or the game's last message: the line under the diagram.
    QString Status() const;
    bool Playing() const { return steps_.isActive(); }

    // The glide's tick and the pause between two actions, in milliseconds; tests shorten them.
    void SetIntervals(int glideMs, int stepMs);
    // How a side without a move ends the game, as the player has chosen it; takes effect
    // from the next Reset.
    void SetNoMoveIsDraw(bool draw) { noMoveIsDraw_ = draw; }
    // The diagram's position: the rule's board with its earlier turn played.
    void Reset();
    // Reset, then the example turn.
    void Play();
    // Reset, then the whole example at once, without glides: false when the game refused one
    // of its actions (a table entry that teaches something the rules do not allow).
    bool PlayAtOnce();

    std::function<void()> Changed;  // the position or the line under it changed
    std::function<void()> Finished; // the example turn has been played to its end

  private:
    class Ui;

    void NextStep();

    const Rule& rule_;
    TurnActions example_;
    std::size_t next_ = 0;
    bool noMoveIsDraw_ = true;
    PlayOptions options_;
    std::unique_ptr<Ui> ui_;
    std::unique_ptr<AsideGame> game_;
    std::optional<Cell> cursor_;
    QTimer glide_; // the game's Timer1
    QTimer steps_; // the pause between two actions
};

// Paints a game's position the way the main window paints its board, at the height of
// `sizeSource` and its device pixel ratio, in the colours and textures of `look`.
class DiagramPainter {
  public:
    explicit DiagramPainter(const QWidget& sizeSource);
    ~DiagramPainter();
    DiagramPainter(const DiagramPainter&) = delete;
    DiagramPainter& operator=(const DiagramPainter&) = delete;

    const QImage& Paint(const TGame& game, const PlayOptions& marks, const TNastavenia& look,
                        std::optional<Cell> cursor);
    // A position alone, with `outlines` under the pieces and `over` drawn over them.
    const QImage& Paint(const TFigurky& pieces, const TRozhodca& referee, const PlayOptions& marks,
                        const TNastavenia& look, std::span<const SquareOutline> outlines,
                        const std::function<void(QImage&, const TPlocha&)>& over);

  private:
    const QWidget& sizeSource_;
    std::unique_ptr<Toolkit> ui_;
    QImage canvas_;
    std::mt19937 random_;
    std::optional<TPlocha> board_;
    PieceSprites sprites_;
    int cutScheme_ = 0;
};

// A rule's diagram as a picture (the manual's pictures): the position before the example.
QImage DrawRuleDiagram(const Rule& rule, const TNastavenia& look, int edge);

} // namespace pelmo
