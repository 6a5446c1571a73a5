/*
 * Asks who plays, under what names and with what clock, and starts the game from the answers. The
 * constructor fills the fields from the controller and the stored options, and ShowChoices enables
 * those that count for the chosen players. Accepting the dialog only closes it: Apply has to be
 * called to store the choices, pass them to the controller and begin the game. The stored names
 * are shared with WhoPlays, shown by the note in the menu bar, and with NamePlayers, which writes
 * them into records.
 */
#include "new_game_dialog.h"

#include "engine/search.h"
#include "ui/desktop/menu_bar_note.h"
#include "ui/desktop/stored_options.h"
#include "ui/play/game_controller.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace pelmo {

namespace {

// A name as it is typed, without the spaces around it, and never so long that it cannot be
// read beside the other in the window.
constexpr int kLongestName = 40;

// The computer's tag in a record, with its level.
const char* const kComputerTag = QT_TRANSLATE_NOOP("NewGameDialog", "Počítač (%1)");

QString LevelName(int level) {
    return QCoreApplication::translate("ComputerPlayer", engine::LevelInfo(level).Name);
}

} // namespace

// The limit is applied on reading as well as in the dialog's fields, so a stored name of 45
// characters comes back as its first 40.
PlayerNames PlayerNames::Stored() {
    const StoredOptions store;
    return {store.Text(kWhiteKey).trimmed().left(kLongestName),
            store.Text(kBlackKey).trimmed().left(kLongestName)};
}

void PlayerNames::Store() const {
    StoredOptions store;
    store.Set(kWhiteKey, White);
    store.Set(kBlackKey, Black);
}

TimeControl StoredTimeControl() {
    const StoredOptions store;
    return {store.Integer(kClockMinutesKey, 0, 0, kLongestClockMinutes),
            store.Integer(kClockIncrementKey, 0, 0, kLongestClockIncrement)};
}

void StoreTimeControl(const TimeControl& control) {
    StoredOptions store;
    store.Set(kClockMinutesKey, control.Minutes);
    store.Set(kClockIncrementKey, control.IncrementSeconds);
}

// Returns an empty text when there is nobody to name: two people, neither with a name. Otherwise
// both sides are shown; if only White has a name, Black appears as "hráč". The computer's side
// shows its level even if a name is stored for that colour.
QString WhoPlays(const GameController& controller, const PlayerNames& names, bool shorter) {
    const int computer = controller.ComputerSide();
    if (computer == 0 && names.White.isEmpty() && names.Black.isEmpty()) {
        return {};
    }
    const auto player = [&](int side, const QString& name) {
        if (side == computer) {
            return NewGameDialog::tr("počítač (%1)").arg(LevelName(controller.ComputerLevel()));
        }
        return name.isEmpty() ? NewGameDialog::tr("hráč") : name;
    };
    // Both names go in through one call of arg. With two calls, a name containing "%2" would be
    // taken for the second place.
    return (shorter ? NewGameDialog::tr("%1 – %2") : NewGameDialog::tr("Biely: %1 · Čierny: %2"))
        .arg(player(White, names.White), player(Black, names.Black));
}

// A side with neither the computer nor a name is left untouched, so the caller's default tag
// stays.
void NamePlayers(PdnTags& tags, const GameController& controller, const PlayerNames& names) {
    const int computer = controller.ComputerSide();
    // The record is written in the game's own words, whatever the window's language.
    const std::string machine =
        QString::fromUtf8(kComputerTag)
            .arg(QString::fromUtf8(engine::LevelInfo(controller.ComputerLevel()).Name))
            .toStdString();
    const auto tag = [&](int side, const QString& name, std::string& into) {
        if (side == computer) {
            into = machine;
        } else if (!name.isEmpty()) {
            into = name.toStdString();
        }
    };
    tag(White, names.White, tags.White);
    tag(Black, names.Black, tags.Black);
}

// Goes through the players menu and all its submenus with a stack instead of recursion, and
// updates the note whenever an item is toggled. Items added to the menus later are not connected.
// note_ is the context of the connections, so they end when it is destroyed.
WhoPlaysNote::WhoPlaysNote(QMenuBar& bar, const GameController& controller, const QMenu& players)
    : controller_(controller), note_(new MenuBarNote(bar)) {
    std::vector<const QMenu*> menus{&players};
    while (!menus.empty()) {
        const QMenu* menu = menus.back();
        menus.pop_back();
        for (const QAction* item : menu->actions()) {
            QObject::connect(item, &QAction::toggled, note_, [this] { Show(); });
            if (item->menu() != nullptr) {
                menus.push_back(item->menu());
            }
        }
    }
    Show();
}

// The names are read from the store at each call, so the note shows what Apply last saved.
void WhoPlaysNote::Show() {
    const PlayerNames names = PlayerNames::Stored();
    note_->SetNote(WhoPlays(controller_, names), WhoPlays(controller_, names, true));
}

NewGameDialog::NewGameDialog(GameController& controller, QWidget* parent,
                             std::optional<GameSnapshot> from)
    : QDialog(parent), controller_(controller), from_(std::move(from)) {
    setWindowTitle(tr("Nová hra"));
    if (from_) {
        // The title says the button that opened the dialog, in the move list's words.
        setWindowTitle(QCoreApplication::translate("MoveListWindow", "Hrať od tejto pozície"));
    }
    TwoPeople = new QRadioButton(tr("Dvaja hráči"), this);
    AgainstComputer = new QRadioButton(tr("Proti počítaču"), this);
    ComputerSide = new QComboBox(this);
    // Black is item 0 and White item 1, which the constructor relies on further down when it picks
    // the item by index; the rest of the dialog reads the colour from the item data.
    ComputerSide->addItem(tr("Čierneho"), static_cast<int>(Black));
    ComputerSide->addItem(tr("Bieleho"), static_cast<int>(White));
    Level = new QComboBox(this);
    for (int level = 1; level <= engine::kLevelCount; ++level) {
        Level->addItem(LevelName(level), level);
    }
    WhiteName = new QLineEdit(this);
    BlackName = new QLineEdit(this);
    for (QLineEdit* name : {WhiteName, BlackName}) {
        name->setMaxLength(kLongestName);
    }
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(tr("Začať hru"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(tr("Zrušiť"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(tr("Počítač hrá za:"), ComputerSide);
    form->addRow(tr("Sila počítača:"), Level);
    form->addRow(tr("Meno bieleho:"), WhiteName);
    form->addRow(tr("Meno čierneho:"), BlackName);
    auto* layout = new QVBoxLayout(this);
    if (from_) {
        auto* where = new QLabel(tr("Hra sa začne z pozície, ktorá je práve na šachovnici."), this);
        where->setWordWrap(true);
        layout->addWidget(where);
    }
    layout->addWidget(TwoPeople);
    layout->addWidget(AgainstComputer);
    layout->addLayout(form);
    layout->addWidget(CreateClockChoices());
    layout->addWidget(Buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const int side = controller_.ComputerSide();
    (side == 0 ? TwoPeople : AgainstComputer)->setChecked(true);
    // With no computer in the game, side is 0 and the box is set to Black, ready for when the
    // player turns to the computer.
    ComputerSide->setCurrentIndex(side == White ? 1 : 0);
    Level->setCurrentIndex(Level->findData(controller_.ComputerLevel()));
    const PlayerNames names = PlayerNames::Stored();
    WhiteName->setText(names.White);
    BlackName->setText(names.Black);
    // The keys go down the dialog as it reads; Enter starts the game, Esc cancels.
    QWidget* const order[] = {TwoPeople, AgainstComputer, ComputerSide, Level,          WhiteName,
                              BlackName, Clock,           ClockMinutes, ClockIncrement, Buttons};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    Buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // Choosing two people switches this button off, which also emits toggled, so one connection
    // covers both buttons. The call at the end brings the fields into line with the values set
    // before connecting.
    connect(AgainstComputer, &QRadioButton::toggled, this, [this] { ShowChoices(); });
    connect(ComputerSide, &QComboBox::currentIndexChanged, this, [this] { ShowChoices(); });
    ShowChoices();
}

// The computer's choices count only against it, and the computer needs no name.
void NewGameDialog::ShowChoices() {
    const bool computer = AgainstComputer->isChecked();
    ComputerSide->setEnabled(computer);
    Level->setEnabled(computer);
    const int side = ComputerSide->currentData().toInt();
    // With the computer playing Black, only White's name can be typed. Apply goes by the same
    // enabled state when it decides which names to store.
    WhiteName->setEnabled(!computer || side != White);
    BlackName->setEnabled(!computer || side != Black);
}

QWidget* NewGameDialog::CreateClockChoices() {
    auto* group = new QGroupBox(tr("Hodiny"), this);
    Clock = new QComboBox(group);
    // The position in this box carries the meaning: 0 is no clock, the presets follow from 1, and
    // the last item is the player's own. The code below and ChosenTimeControl depend on that
    // order.
    Clock->addItem(tr("Bez hodín"));
    for (const TimeControl& preset : kClockPresets) {
        Clock->addItem(tr("%1 min + %2 s").arg(preset.Minutes).arg(preset.IncrementSeconds));
    }
    Clock->addItem(tr("Vlastné"));
    ClockMinutes = new QSpinBox(group);
    ClockMinutes->setRange(1, kLongestClockMinutes);
    ClockMinutes->setSuffix(tr(" min"));
    ClockIncrement = new QSpinBox(group);
    ClockIncrement->setRange(0, kLongestClockIncrement);
    ClockIncrement->setSuffix(tr(" s za ťah"));
    auto* own = new QHBoxLayout;
    own->addWidget(ClockMinutes);
    own->addWidget(ClockIncrement);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(Clock);
    layout->addLayout(own);

    const TimeControl stored = StoredTimeControl();
    int index = 0;
    if (stored.Enabled()) {
        // A stored control equal to a preset selects it, the third preset being item 3; one that
        // equals none selects the last item, the player's own.
        const auto preset = std::find(std::begin(kClockPresets), std::end(kClockPresets), stored);
        index = preset != std::end(kClockPresets)
                    ? static_cast<int>(preset - std::begin(kClockPresets)) + 1
                    : Clock->count() - 1;
        ClockMinutes->setValue(stored.Minutes);
        ClockIncrement->setValue(stored.IncrementSeconds);
    } else {
        // Without a clock the fields still get the third preset's values, so a player who turns to
        // an own clock starts from sensible numbers.
        ClockMinutes->setValue(kClockPresets[2].Minutes);
        ClockIncrement->setValue(kClockPresets[2].IncrementSeconds);
    }
    // Set before the signal is connected, so follow is called once by hand below to enable or fill
    // the fields.
    Clock->setCurrentIndex(index);
    // The minutes and seconds are the player's own only for "Vlastné"; a preset shows its own.
    const auto follow = [this] {
        const int index = Clock->currentIndex();
        const bool own = index == Clock->count() - 1;
        ClockMinutes->setEnabled(own);
        ClockIncrement->setEnabled(own);
        if (index >= 1 && !own) {
            // Item 0 is no clock, hence the offset of one: item 1 is kClockPresets[0].
            const TimeControl& preset = kClockPresets[static_cast<std::size_t>(index - 1)];
            ClockMinutes->setValue(preset.Minutes);
            ClockIncrement->setValue(preset.IncrementSeconds);
        }
    };
    connect(Clock, &QComboBox::currentIndexChanged, this, follow);
    follow();
    return group;
}

// A preset needs no case of its own, because choosing it has already put its minutes and seconds
// into the two fields.
TimeControl NewGameDialog::ChosenTimeControl() const {
    if (Clock->currentIndex() == 0) {
        return {};
    }
    return {ClockMinutes->value(), ClockIncrement->value()};
}

// Stores the choices and gives the clock and the players to the controller before the game begins.
// It starts from the stored names, so the name in a disabled field is kept for a later game
// instead of being overwritten.
void NewGameDialog::Apply() {
    PlayerNames names = PlayerNames::Stored();
    if (WhiteName->isEnabled()) {
        names.White = WhiteName->text().trimmed();
    }
    if (BlackName->isEnabled()) {
        names.Black = BlackName->text().trimmed();
    }
    names.Store();
    const TimeControl clock = ChosenTimeControl();
    StoreTimeControl(clock);
    controller_.SetTimeControl(clock);
    // Side 0 means that no computer plays; the level is passed on in that case too.
    controller_.SetPlayers(AgainstComputer->isChecked() ? ComputerSide->currentData().toInt() : 0,
                           Level->currentData().toInt());
    if (!from_) {
        controller_.NewGame();
        return;
    }
    // A game that starts where the position stands, as one set up or pasted does: undo
    // brings the game before it back.
    GameRecord record;
    // The record has the position as its start and no steps, so it agrees with the snapshot given
    // to Adopt beside it.
    record.Start = *from_;
    controller_.Adopt(*from_, std::move(record), false);
}

} // namespace pelmo
