#pragma once

// "Pravidlá hry": a window of its own beside the game, one rule at a time, each with a diagram
// that plays its example turn. The game stays usable while it is open.

#include "rule_example.h"

#include <QScrollArea>
#include <QWidget>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace pelmo {

// A rule's diagram: its position painted by the board's painters, and its example turn.
class RuleDiagram : public QWidget {
  public:
    static constexpr int kEdge = 240;

    RuleDiagram(const TNastavenia& look, QWidget* parent);

    void ShowRule(const Rule& rule);
    void PlayExample();
    RuleExample& Example() { return *example_; }
    // The picture as the diagram paints it now.
    QImage Picture();

    std::function<void()> Changed;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const TNastavenia& look_;
    DiagramPainter painter_;
    std::unique_ptr<RuleExample> example_;
};

// The window's object name, by which it is found among the main window's children.
inline constexpr const char* kRulesWindowName = "RulesWindow";

// The rule's text under its diagram: as tall as the longest rule's where the screen has room,
// scrolled where it has not.
class BodyArea : public QScrollArea {
  public:
    explicit BodyArea(QWidget* parent);
    QSize sizeHint() const override;
    int Wanted = 0; // the text's height
};

class RulesWindow : public QWidget {
  public:
    // `look` is the main window's settings: the diagrams follow its colours and textures
    // and its choice for a side without a move.
    RulesWindow(const TNastavenia& look, QWidget* parent);

    // Shows the window, or brings it forward when it is open already.
    void Present();
    void ShowRule(int index);
    int CurrentRule() const;

    RuleDiagram* Diagram() const { return diagram_; }
    QPushButton* PlayButton() const { return play_; }
    QLabel* Status() const { return status_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void ShowStatus();
    void Retranslate();
    void FitToTexts();

    QListWidget* titles_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* body_ = nullptr;
    BodyArea* bodyArea_ = nullptr;
    RuleDiagram* diagram_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* play_ = nullptr;
    bool played_ = false; // the example has run: its button offers it again
};

} // namespace pelmo

class QMenuBar;

namespace pelmo {

// Adds "Pravidlá hry" (F1) at the end of the menu bar. The window is made at the first use,
// as a window of its own owned by `owner`, and brought forward at each further one.
QAction* AddRulesItem(QMenuBar& bar, QWidget& owner, const TNastavenia& look);
// The menu item's caption in the language now chosen.
QString RulesMenuCaption();

} // namespace pelmo
