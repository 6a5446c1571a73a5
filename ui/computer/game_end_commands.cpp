/*
 * Ends a game by its players' choice, through resignation or an agreed draw. Both commands first
 * ask the controller whether the players may end the game, and do nothing if not. A draw offer is
 * then answered either by a person, through a yes-or-no question, or by the engine judging the
 * current position. Only an accepted offer reaches the controller; a declined one leaves the game
 * running.
 */
#include "game_end_commands.h"

#include "engine/draw_offer.h"
#include "persistence/nastavenia.h"
#include "ui/desktop/message_place.h"
#include "ui/play/game_controller.h"
#include "ui/play/qt_toolkit.h"

#include <QMessageBox>
#include <QPushButton>

namespace pelmo {

namespace {

// How long the computer's refusal stays in the message place.
constexpr int kRefusalShownMs = 5000;

} // namespace

bool AskYesNo(QWidget& parent, const QString& question, bool yesByDefault) {
    QMessageBox box(QMessageBox::Question, "Pelmo", question, QMessageBox::NoButton, &parent);
    QPushButton* yes = box.addButton(GameEndCommands::tr("Áno"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(GameEndCommands::tr("Nie"), QMessageBox::NoRole);
    box.setDefaultButton(yesByDefault ? yes : no);
    // Escape or closing the box counts as No, whichever button is the default.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

GameEndCommands::GameEndCommands(GameController& controller, QWidget& window,
                                 MessagePlace* messages)
    : controller_(controller), window_(window), messages_(messages) {}

void GameEndCommands::Resign() {
    if (controller_.PlayersMayEnd()) {
        controller_.EndByPlayers(PlayersEnd::Resignation, controller_.PersonsSide());
    }
}

void GameEndCommands::OfferDraw() {
    if (!controller_.PlayersMayEnd()) {
        return;
    }
    controller_.LeaveEditing(); // the offer is made in the game, on the board again
    const int computer = controller_.ComputerSide();
    bool accepted = false;
    // Side 0 means that no computer plays, so the other person answers.
    if (computer == 0) {
        const int offering = controller_.PersonsSide();
        accepted = Ask(offering == White ? tr("Biely ponúka remízu. Prijímate ju?")
                                         : tr("Čierny ponúka remízu. Prijímate ju?"));
    } else {
        // Mid-turn the position is not one the engine judges: the computer waits for a turn's
        // end, and so declines.
        const TGame& game = controller_.Game();
        if (engine::IsBetweenTurns(game.Pieces, game.Referee)) {
            // The huff button's enabled state goes into the position, so it must match the game
            // when the offer is made.
            const engine::Position position = engine::FromGame(
                game.Pieces, game.Referee, controller_.Ui().ButtonEnabled(Button::Huff));
            accepted = engine::AcceptsDraw(
                position, engine::Rules{.NoMoveIsDraw = controller_.Settings().NoMoveIsDraw},
                computer);
        }
        // Without a message place the computer's refusal passes silently.
        if (!accepted && messages_ != nullptr) {
            messages_->Say(MessagePlace::Topic::Verdict,
                           {.Text = tr(kComputerDeclinesDraw), .ForMs = kRefusalShownMs});
        }
    }
    if (accepted) {
        // A draw has no side to name, hence 0, where a resignation passes the side that gives up.
        controller_.EndByPlayers(PlayersEnd::DrawAgreement, 0);
    }
}

bool GameEndCommands::Ask(const QString& question) const {
    if (AskOpponent) {
        return AskOpponent(question);
    }
    // Yes is the default here, so Enter accepts the draw.
    return AskYesNo(window_, question, true);
}

} // namespace pelmo
