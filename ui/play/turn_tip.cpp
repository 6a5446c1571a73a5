#include "turn_tip.h"

#include "qt_toolkit.h"
#include "ui/desktop/stored_options.h"

namespace pelmo {

TurnTip::TurnTip(GameController& controller, int waitMs)
    : controller_(controller), told_(StoredOptions().Boolean(kToldKey, false)) {
    wait_.setSingleShot(true);
    wait_.setInterval(waitMs);
    connect(&wait_, &QTimer::timeout, this, [this] {
        if (TurnLeftOpen()) {
            told_ = true;
            StoredOptions().Set(kToldKey, true);
            Show(true);
        }
    });
}

QString TurnTip::Text() {
    return tr("Ťah ukončíte klávesom Enter alebo zelenou fajkou");
}

QString TurnTip::ShortText() {
    return tr("Ťah ukončíte Enterom");
}

// A person's turn with a move made and the finish button lit, outside a lesson (which says
// what to press itself).
bool TurnTip::TurnLeftOpen() const {
    return controller_.HasGame() && !controller_.InLesson() && controller_.PersonMayAct() &&
           controller_.Ui().ButtonEnabled(Button::FinishMove);
}

void TurnTip::Update() {
    const bool open = TurnLeftOpen();
    if (!open) {
        wait_.stop();
        Show(false);
    } else if (!told_ && !wait_.isActive()) {
        wait_.start();
    }
}

void TurnTip::Show(bool showing) {
    if (showing != showing_) {
        showing_ = showing;
        Changed(showing);
    }
}

} // namespace pelmo
