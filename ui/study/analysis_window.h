#pragma once

// The analysis view (Hra → Analýza pozície): a side window in which the engine thinks about the
// position on the board (the game's, or a past one the move list shows) until that position
// changes or the view closes: the evaluation in men from White's side with its bar, the depth
// reached, positions a second, the three best lines in the move list's notation, and in a
// position the endgame database holds its verdict. The thinking runs on the window's one kind
// of background job; it reads the position once, at the start, and never touches the game.

#include "engine/analysis.h"
#include "engine/endgame.h"
#include "ui/desktop/background_job.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;

namespace pelmo {

class GameController;

class AnalysisWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(AnalysisWindow)

  public:
    // The database for the rules when there is one ready, else nothing.
    using EndgameFor =
        std::function<std::shared_ptr<const engine::EndgameDatabase>(const engine::Rules&)>;

    AnalysisWindow(GameController& controller, EndgameFor endgames, QWidget* parent);
    ~AnalysisWindow() override;
    AnalysisWindow(const AnalysisWindow&) = delete;
    AnalysisWindow& operator=(const AnalysisWindow&) = delete;

    // The position shown may have changed: the thinking starts anew when it has, and only
    // while the view is open.
    void Follow();

    // For tests: what the view knows of the position it thinks about.
    bool Thinking() const { return job_.Running(); }
    const std::optional<engine::AnalysisUpdate>& Latest() const { return latest_; }
    QString EvaluationText() const;
    QString LineText(std::size_t line) const;
    QString EndgameText() const;

    static constexpr std::size_t kLines = 3;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Start();
    void Show(const engine::AnalysisUpdate& update);
    void Retranslate();
    void ShowLines();

    GameController& controller_;
    EndgameFor endgames_;
    std::optional<std::string> analysed_; // the position thought about, as its saved game
    engine::Position position_;
    std::optional<engine::AnalysisUpdate> latest_;
    std::optional<engine::EndgameValue> endgame_;
    QElapsedTimer clock_;
    QLabel* evaluation_ = nullptr;
    QWidget* bar_ = nullptr;
    QLabel* depth_ = nullptr;
    std::array<QLabel*, kLines> lines_{};
    QLabel* endgameLabel_ = nullptr;
    // Declared last, so that it goes (and waits for its worker) before what the work reads.
    BackgroundJob job_;
};

} // namespace pelmo
