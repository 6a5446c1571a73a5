#include "position_editor.h"

#include "core/game_history.h"
#include "ui/board/picture_files.h"
#include "ui/board/picture_loading.h"
#include "ui/board/piece_drawing.h"
#include "ui/desktop/side_windows.h"
#include "ui/play/board_keys.h"
#include "ui/play/game_controller.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <utility>

namespace pelmo {

namespace {

// The palette's pieces, by the key that puts each one (0 or Delete empties the square), and
// the sprite the game draws each with (0: none).
struct PaletteEntry {
    SetupPiece Piece;
    const char* Caption;
    int Key;
    int Sprite;
};
constexpr PaletteEntry kPalette[] = {
    {SetupPiece::Empty, QT_TRANSLATE_NOOP("PositionEditor", "Prázdne pole (0)"), Qt::Key_0, 0},
    {SetupPiece::WhiteMan, QT_TRANSLATE_NOOP("PositionEditor", "Biely pešiak (1)"), Qt::Key_1, 2},
    {SetupPiece::WhiteKing, QT_TRANSLATE_NOOP("PositionEditor", "Biela dáma (2)"), Qt::Key_2, 4},
    {SetupPiece::BlackMan, QT_TRANSLATE_NOOP("PositionEditor", "Čierny pešiak (3)"), Qt::Key_3, 1},
    {SetupPiece::BlackKing, QT_TRANSLATE_NOOP("PositionEditor", "Čierna dáma (4)"), Qt::Key_4, 3},
};
constexpr const char* kCycleCaption =
    QT_TRANSLATE_NOOP("PositionEditor", "Kliknutie strieda figúrky");

// The palette's icons: a dark square of the board with the game's own sprite on it.
constexpr int kIconEdge = 64;
constexpr int kIconSize = 26;

QImage DarkSquare() {
    QImage square(kIconEdge, kIconEdge, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::black);
    return square;
}

QIcon PieceIcon(const QImage& sprite) {
    QImage square = DarkSquare();
    if (!sprite.isNull()) {
        QPainter(&square).drawImage(square.rect(), sprite);
    }
    return QIcon(QPixmap::fromImage(square));
}

// A click cycles through them all: the four pieces, a quarter each.
QIcon CycleIcon(const std::array<QImage, 5>& sprites) {
    QImage square = DarkSquare();
    QPainter painter(&square);
    const int half = kIconEdge / 2;
    const int order[] = {2, 4, 1, 3};
    for (int i = 0; i < 4; ++i) {
        if (!sprites[static_cast<std::size_t>(order[i])].isNull()) {
            painter.drawImage(QRect(i % 2 * half, i / 2 * half, half, half),
                              sprites[static_cast<std::size_t>(order[i])]);
        }
    }
    return QIcon(QPixmap::fromImage(square));
}

int ColorOf(SetupPiece piece) {
    return piece == SetupPiece::WhiteMan || piece == SetupPiece::WhiteKing   ? White
           : piece == SetupPiece::BlackMan || piece == SetupPiece::BlackKing ? Black
                                                                             : 0;
}

int CountOf(const PositionSetup& setup, int color) {
    int count = 0;
    for (const auto& row : setup.Cells) {
        for (const SetupPiece piece : row) {
            count += ColorOf(piece) == color ? 1 : 0;
        }
    }
    return count;
}

// The piece a key puts on the cursor's square: 0 to 4 as the palette shows them, Delete as 0.
std::optional<SetupPiece> PieceOfKey(int key) {
    if (key == Qt::Key_Delete) {
        return SetupPiece::Empty;
    }
    for (const PaletteEntry& entry : kPalette) {
        if (key == entry.Key) {
            return entry.Piece;
        }
    }
    return std::nullopt;
}

// The board shows the setup as the game would start from it; one no game can start from is
// shown as ended, so that nothing (the analysis view) thinks about it.
GameSnapshot Shown(const PositionSetup& setup) {
    GameSnapshot shown = SetupStart(setup);
    shown.Referee.GameOver = SetupRefusal(setup) != nullptr;
    return shown;
}

} // namespace

// The palette's buttons, each with the game's own picture of its piece.
void PositionEditor::CreatePalette() {
    const std::array<QImage, 5> sprites = KeyedBlocks(LoadPicture(kSpriteSheetFile), SpriteBlock);
    pieces_ = new QGridLayout;
    auto* group = new QButtonGroup(this);
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        // A radio button says at a glance which one holds: its mark is plainer than a pressed
        // button's shade in every style.
        auto* button = new QRadioButton(this);
        button->setIconSize(QSize(kIconSize, kIconSize));
        button->setIcon(i == 0
                            ? CycleIcon(sprites)
                            : PieceIcon(sprites[static_cast<std::size_t>(kPalette[i - 1].Sprite)]));
        group->addButton(button);
        palette_[i] = button;
        connect(button, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                Choose(i == 0 ? std::nullopt : std::optional(kPalette[i - 1].Piece));
            }
        });
    }
    palette_[0]->setChecked(true);
}

QLayout* PositionEditor::CreateSideChoice() {
    auto* side = new QHBoxLayout;
    sideCaption_ = new QLabel(this);
    side->addWidget(sideCaption_);
    auto* sideGroup = new QButtonGroup(this);
    side_[White] = new QRadioButton(this);
    side_[Black] = new QRadioButton(this);
    for (const int color : {White, Black}) {
        sideGroup->addButton(side_[static_cast<std::size_t>(color)]);
        side->addWidget(side_[static_cast<std::size_t>(color)]);
        connect(side_[static_cast<std::size_t>(color)], &QRadioButton::toggled, this,
                [this, color](bool on) {
                    if (on && setup_.ToMove != color) {
                        setup_.ToMove = color;
                        Changed();
                    }
                });
    }
    side->addStretch();
    return side;
}

PositionEditor::PositionEditor(GameController& controller, QWidget* parent)
    : QDialog(parent), controller_(controller) {
    setObjectName(QStringLiteral("positionEditor"));
    CreatePalette();
    QLayout* side = CreateSideChoice();

    auto* whole = new QHBoxLayout;
    clear_ = new QPushButton(this);
    initial_ = new QPushButton(this);
    whole->addWidget(clear_);
    whole->addWidget(initial_);
    connect(clear_, &QPushButton::clicked, this, [this] {
        const int toMove = setup_.ToMove;
        setup_ = PositionSetup::Cleared();
        setup_.ToMove = toMove;
        Changed();
    });
    connect(initial_, &QPushButton::clicked, this, [this] {
        setup_ = PositionSetup::StartPosition();
        ShowSide();
        Changed();
    });

    refusal_ = new QLabel(this);
    refusal_->setWordWrap(true);
    // Room for the longest refusal, so that the window keeps its size whatever it says.
    refusal_->setMinimumHeight(refusal_->fontMetrics().lineSpacing() * 3);
    refusal_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Buttons of its own, not the box's standard ones, which a change of language would name
    // "OK" again.
    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    ok_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cancel_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(buttons, &QDialogButtonBox::accepted, this, &PositionEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PositionEditor::reject);
    // No button takes the keys: the arrows move the board's cursor, the space bar cycles.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setFocusPolicy(Qt::NoFocus);
    }
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pieces_);
    layout->addLayout(side);
    layout->addLayout(whole);
    layout->addWidget(refusal_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    LayOutPalette(1);
    Retranslate();
    MakeSideWindow(*this); // beside the main window, clear of the board
}

PositionEditor::~PositionEditor() = default;

void PositionEditor::Retranslate() {
    setWindowTitle(tr("Nastaviť pozíciu — Pelmo"));
    palette_[0]->setText(tr(kCycleCaption));
    for (std::size_t i = 1; i < palette_.size(); ++i) {
        palette_[i]->setText(tr(kPalette[i - 1].Caption));
    }
    sideCaption_->setText(tr("Na ťahu je:"));
    side_[White]->setText(tr("biely"));
    side_[Black]->setText(tr("čierny"));
    clear_->setText(tr("Vyčistiť"));
    initial_->setText(tr("Základné postavenie"));
    ok_->setText(tr("Hrať z tejto pozície"));
    cancel_->setText(tr("Zrušiť"));
    ShowRefusal();
}

void PositionEditor::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QDialog::changeEvent(event);
}

bool PositionEditor::Editing() const {
    return controller_.Editing();
}

void PositionEditor::StartEditing() {
    if (!Editing()) {
        setup_ = PositionSetup::Of(
            GameSnapshot{controller_.ShownPieces(), controller_.ShownReferee(), false});
        ShowSide();
        Say(nullptr);
        palette_[0]->setChecked(true); // a click cycles, as it did the first time
        FitPaletteToScreen();
        controller_.EditPosition(
            Shown(setup_), [this](Cell cell) { ClickCell(cell); }, [this] { Ended(); });
        show();
    }
    raise();
    activateWindow();
}

// One column, narrow enough for the strip a small screen leaves beside a large board; two
// where the screen is too low for one (a large scale), the cycle and the empty square side by
// side, then each side's man and king.
void PositionEditor::LayOutPalette(int columns) {
    for (QAbstractButton* button : palette_) {
        pieces_->removeWidget(button);
    }
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        const int at = static_cast<int>(i);
        pieces_->addWidget(palette_[i], at / columns, at % columns);
    }
    layout()->activate();
}

void PositionEditor::FitPaletteToScreen() {
    const QWidget* main = parentWidget();
    const QScreen* screen = main != nullptr ? main->screen() : this->screen();
    if (screen == nullptr) {
        return;
    }
    LayOutPalette(1);
    // The frame's title bar is not part of the size: two lines' worth of room for it.
    const int room = screen->availableGeometry().height() - 2 * fontMetrics().height();
    if (sizeHint().height() > room) {
        LayOutPalette(2);
    }
}

void PositionEditor::Ended() {
    hide();
}

void PositionEditor::ShowSide() {
    side_[static_cast<std::size_t>(setup_.ToMove == Black ? Black : White)]->setChecked(true);
}

void PositionEditor::Choose(std::optional<SetupPiece> piece) {
    brush_ = piece;
}

void PositionEditor::ClickCell(Cell cell) {
    if (!TFigurky::OnBoard(cell.X, cell.Y) || (cell.X + cell.Y) % 2 == 0) {
        return;
    }
    if (brush_) {
        Put(cell, *brush_);
        return;
    }
    // A click cycles; a side already at its eight pieces skips its men and kings.
    PositionSetup next = setup_;
    bool skipped = false;
    for (int tries = 0; tries < 5; ++tries) {
        next.Cycle(cell);
        const int color = ColorOf(next.At(cell));
        if (color == 0 || ColorOf(setup_.At(cell)) == color || CountOf(setup_, color) < 8) {
            break;
        }
        skipped = true;
    }
    // An empty square the cycle came back to: both sides have their eight, and a click that
    // changed nothing without a word would look like a click that was lost.
    if (skipped && next.At(cell) == setup_.At(cell)) {
        Say(QT_TR_NOOP("Obe strany už majú po osem figúrok."));
        return;
    }
    Put(cell, next.At(cell));
}

// Puts a piece on a square, unless it would give a side a ninth piece: that is said, and the
// square stays as it was.
void PositionEditor::Put(Cell cell, SetupPiece piece) {
    const int color = ColorOf(piece);
    if (color != 0 && ColorOf(setup_.At(cell)) != color && CountOf(setup_, color) >= 8) {
        Say(color == White ? QT_TR_NOOP("Biely má viac ako osem figúrok.")
                           : QT_TR_NOOP("Čierny má viac ako osem figúrok."));
        return;
    }
    setup_.Put(cell, piece);
    Changed();
}

void PositionEditor::Say(const char* refusal) {
    refusalText_ = refusal;
    ShowRefusal();
}

// Where nothing is refused, the place says where the position is set up.
void PositionEditor::ShowRefusal() {
    refusal_->setStyleSheet(refusalText_ != nullptr ? QStringLiteral("color: #b00000") : QString());
    refusal_->setEnabled(refusalText_ != nullptr);
    refusal_->setText(refusalText_ != nullptr
                          ? tr(refusalText_)
                          : tr("Pozíciu skladáte priamo na šachovnici: kliknite na tmavé pole."));
}

void PositionEditor::Changed() {
    Say(nullptr);
    controller_.ShowEdited(Shown(setup_));
}

void PositionEditor::accept() {
    if (const char* refusal = SetupRefusal(setup_)) {
        Say(refusal);
        return;
    }
    // A game that starts where the position stands, in place of the game given back first:
    // undo brings that one back, and the computer plays its side as in any game.
    GameRecord record;
    record.Start = SetupStart(setup_);
    const GameSnapshot start = record.Start;
    controller_.Guarded([&] {
        controller_.LeaveEditing();
        controller_.Adopt(start, std::move(record), false);
    });
    QDialog::accept();
}

void PositionEditor::reject() {
    controller_.Guarded([this] { controller_.LeaveEditing(); });
    QDialog::reject();
}

bool PositionEditor::Key(int key, bool commandKey) {
    if (commandKey || !controller_.Editing()) {
        return false;
    }
    const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
    if (dx != 0 || dy != 0) {
        controller_.Guarded([&] { controller_.MoveCursor(dx, dy); });
        return true;
    }
    return CursorKey(key);
}

// The keys that end the editing, and those that change the cursor's square.
bool PositionEditor::CursorKey(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        accept();
        return true;
    }
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    const std::optional<Cell> cursor = controller_.BoardCursor();
    if (key == kBoardCursorClickKey || key == Qt::Key_Space) {
        if (cursor) {
            ClickCell(*cursor);
        }
        return true;
    }
    if (const std::optional<SetupPiece> piece = PieceOfKey(key)) {
        if (cursor) {
            Put(*cursor, *piece);
        }
        return true;
    }
    return false;
}

void PositionEditor::keyPressEvent(QKeyEvent* event) {
    const bool commandKey = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!Key(event->key(), commandKey)) {
        QDialog::keyPressEvent(event);
    }
}

} // namespace pelmo
