#pragma once

// "Cvičenia": short lessons on what is unusual in this game. Each is a position with a task,
// played on the main board through the game controller in place of the game in progress,
// which comes back as it was when the lessons window closes. A turn solves the task when it
// is the lesson's own turn or scores as well as the best turn by the engine's search.

#include "core/game_snapshot.h"
#include "persistence/nastavenia.h"
#include "rules_table.h"
#include "ui/board/piece_drawing.h"

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;

namespace pelmo {

class GameController;

inline constexpr const char* kLessonsContext = "Lessons";

// A lesson: its position and task are a rule's (Title: the task in short, Body: what to do,
// Board, ToMove and Setup: the position, Example: the turn the lesson teaches); Hint is said
// beside the turn framed on the board.
struct Lesson {
    Rule Play;
    const char* Hint;
};

inline constexpr int kLessonCount = 9;
extern const std::array<Lesson, kLessonCount> kLessons;

// The lesson's position, as a saved game holds it.
GameSnapshot LessonStart(const Lesson& lesson, bool noMoveIsDraw);

// Whether the turn that led from the lesson's position to `after` solves it: the lesson's
// own turn, or one the engine's search scores as well as its best.
bool TurnSolves(const Lesson& lesson, const GameSnapshot& after, bool noMoveIsDraw);

// Which lessons have been solved, kept with the game's other choices (QSettings).
class LessonProgress {
  public:
    static bool Solved(int lesson);
    static void MarkSolved(int lesson);
};

// The lessons' window, beside the main one: the list, the task, the hint, the retry and the
// way back to the game.
class LessonsWindow : public QWidget {
  public:
    LessonsWindow(GameController& controller, const TNastavenia& settings, QWidget* parent);
    ~LessonsWindow() override;
    LessonsWindow(const LessonsWindow&) = delete;
    LessonsWindow& operator=(const LessonsWindow&) = delete;

    void Present();
    void Start(int lesson); // also the retry
    int Current() const { return current_; }
    void ShowHint();
    void BackToGame();

    // The lesson's turn framed on the board while the hint is shown.
    const std::vector<SquareOutline>& HintOutlines() const { return hint_; }
    QLabel* Status() const { return status_; }
    QListWidget* Titles() const { return titles_; }
    QPushButton* HintButton() const { return hintButton_; }
    QPushButton* RetryButton() const { return retry_; }
    QPushButton* BackButton() const { return back_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void Judge();
    void ShowTitles();
    void FitToTexts();
    void GiveKeysToBoard();
    void SetStatus(const char* text);
    void Retranslate();

    GameController& controller_;
    const TNastavenia& settings_;
    int current_ = -1;
    bool judged_ = false;
    std::vector<SquareOutline> hint_;
    QListWidget* titles_ = nullptr;
    QLabel* task_ = nullptr;
    QLabel* status_ = nullptr;
    const char* statusText_ = nullptr; // the status's source text, shown translated
    QPushButton* hintButton_ = nullptr;
    QPushButton* retry_ = nullptr;
    QPushButton* back_ = nullptr;
};

// The window's object name, by which it is found among the main window's children.
inline constexpr const char* kLessonsWindowName = "LessonsWindow";

// Adds "Cvičenia" at the end of the menu bar; the window is made at the first use.
// The menu item's caption in the language now chosen.
QString LessonsMenuCaption();
struct LessonsItem {
    QAction* Item = nullptr;
    // The hint's frames of the window, none before it is open: the board's painter reads them
    // here instead of looking for the window at every repaint.
    std::function<std::vector<SquareOutline>()> HintOutlines;
};
LessonsItem AddLessonsItem(QMenuBar& bar, QWidget& owner, GameController& controller,
                           const TNastavenia& settings);

// The hint's frames of the lessons window under `owner`, none when it is not open.
std::vector<SquareOutline> LessonHintOutlines(const QWidget& owner);

} // namespace pelmo
