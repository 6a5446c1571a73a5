#pragma once

// The game clock's two faces, White's and Black's, at the right end of the menu bar: the one
// place of the window that is no part of the side panel or the board at any size, and that
// the menus leave free. The notes and messages of the bar's free part stop short of it
// (FreeRightEnd). The side to move's face is lit and runs; in its last seconds it turns red,
// and the clock ticks (a sound) once a second. Its timer is the one that checks the flag
// through the controller. Without a clock nothing shows and nothing ticks: the window is
// as it has always been.

#include "core/game_clock.h"
#include "ui/desktop/sound_files.h"

#include <QColor>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

class QMenuBar;
class QPainter;

namespace pelmo {

class GameController;

class ClockFaces : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(ClockFaces)

  public:
    // How often the faces are drawn anew and the flag is looked at while a clock runs.
    static constexpr int kTickMs = 100;
    // The red of the last seconds.
    static inline const QColor kLastSecondsColor{200, 16, 16};

    ClockFaces(QMenuBar& bar, GameController& controller);

    // The clock's tick of the last seconds.
    std::function<void(Sound)> Sounded = [](Sound) {};

    // The game changed (a turn, a new game, undo): shown or hidden as the game has a clock,
    // the flag looked at, the faces drawn anew.
    void Follow();
    // One tick of the timer.
    void Tick();
    // A face as it reads ("0:59"), and whether it shows its last seconds.
    QString FaceText(int color) const;
    bool MarksLastSeconds(int color) const;
    bool Compact() const { return compact_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // At the bar's right end, as wide as the two faces, and never over a menu.
    void Place();
    int FaceWidth() const;
    // One side's face, from `left`: lit for the side to move, red in its last seconds.
    void DrawFace(QPainter& painter, int color, int left) const;

    QMenuBar& bar_;
    GameController& controller_;
    QTimer timer_{this};
    long long lastTicked_ = -1; // the last second a tick was heard for
    bool compact_ = false;      // without the discs: the bar has little room beside its menus
};

} // namespace pelmo
