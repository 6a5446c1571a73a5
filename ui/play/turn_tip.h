#pragma once

// A tip for a first game: a person who has moved a piece and then leaves the turn unfinished
// for a while is told how to end it ("Ťah ukončíte klávesom Enter alebo zelenou fajkou").
// Turns here end only when the player says so, which a newcomer does not expect. Said once:
// QSettings remembers that it was, and it goes as soon as the turn is finished.

#include "game_controller.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace pelmo {

class TurnTip : public QObject {
    Q_DECLARE_TR_FUNCTIONS(TurnTip)

  public:
    static constexpr const char* kToldKey = "tips/finishTurn";
    static constexpr int kWaitMs = 5000; // the unfinished turn's pause before the tip

    explicit TurnTip(GameController& controller, int waitMs = kWaitMs);

    // After every change of the game: starts or stops the wait, and takes the tip away once
    // the turn is finished.
    void Update();
    bool Showing() const { return showing_; }
    void SetWaitMs(int waitMs) { wait_.setInterval(waitMs); } // tests shorten the wait
    static QString Text();
    // The same in a few words, for a narrow window.
    static QString ShortText();

    // Told when the tip comes (true) and goes (false).
    std::function<void(bool showing)> Changed = [](bool) {};

  private:
    bool TurnLeftOpen() const;
    void Show(bool showing);

    GameController& controller_;
    QTimer wait_{this};
    bool told_ = false;
    bool showing_ = false;
};

} // namespace pelmo
