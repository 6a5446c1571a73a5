#pragma once

// Hra → Vzdať sa and Hra → Ponúknuť remízu: the game ended by its players rather than by the
// rules. The person resigns for their side; a draw offered goes to the other person as a
// question, or to the computer, which takes it when a short search finds the game even or lost
// for it. Either end goes through the controller (GameController::EndByPlayers).

#include <QCoreApplication>
#include <QString>
#include <functional>

class QWidget;

namespace pelmo {

class GameController;
class MessagePlace;

inline constexpr const char* kComputerDeclinesDraw =
    QT_TRANSLATE_NOOP("GameEndCommands", "Počítač remízu odmieta.");

// A question in the game's own words, its buttons Áno and Nie included (Qt's would speak the
// language of Qt's translations, which a desktop may lack); Enter takes the default.
bool AskYesNo(QWidget& parent, const QString& question, bool yesByDefault);

class GameEndCommands {
    Q_DECLARE_TR_FUNCTIONS(GameEndCommands)

  public:
    GameEndCommands(GameController& controller, QWidget& window, MessagePlace* messages);

    // Tests answer the other person's question here; empty means a message box.
    std::function<bool(const QString& question)> AskOpponent;

    void Resign();
    void OfferDraw();

  private:
    bool Ask(const QString& question) const;

    GameController& controller_;
    QWidget& window_;
    MessagePlace* messages_;
};

} // namespace pelmo
