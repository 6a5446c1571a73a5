#include "position_editor.h"

#include "core/game.h"
#include "persistence/nastavenia.h"
#include "ui/desktop/side_windows.h"
#include "ui/teaching/rule_example.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace pelmo {

namespace {

// The board's edge: a diagram at the rules window's size, large enough for a finger of a
// mouse and small enough for a 1024 × 600 screen with the palette beside it.
constexpr int kBoardEdge = 320;

// The palette's pieces, by the key that puts each one (0 or Delete empties the square).
struct PaletteEntry {
    SetupPiece Piece;
    const char* Caption;
    int Key;
};
constexpr PaletteEntry kPalette[] = {
    {SetupPiece::Empty, QT_TRANSLATE_NOOP("PositionEditor", "Prázdne pole (0)"), Qt::Key_0},
    {SetupPiece::WhiteMan, QT_TRANSLATE_NOOP("PositionEditor", "Biely pešiak (1)"), Qt::Key_1},
    {SetupPiece::WhiteKing, QT_TRANSLATE_NOOP("PositionEditor", "Biela dáma (2)"), Qt::Key_2},
    {SetupPiece::BlackMan, QT_TRANSLATE_NOOP("PositionEditor", "Čierny pešiak (3)"), Qt::Key_3},
    {SetupPiece::BlackKing, QT_TRANSLATE_NOOP("PositionEditor", "Čierna dáma (4)"), Qt::Key_4},
};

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

} // namespace

// The board: the game's own painters draw the setup, as the rules' diagrams are drawn.
class PositionEditor::SetupBoard : public QWidget {
  public:
    SetupBoard(PositionEditor& editor, const TNastavenia& look)
        : QWidget(&editor), editor_(editor), look_(look), painter_(*this), game_(quiet_, options_) {
        setFixedSize(kBoardEdge, kBoardEdge);
        setFocusPolicy(Qt::NoFocus); // the editor keeps the keys
    }

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        game_.Pieces = SetupPieces(editor_.setup_);
        game_.Referee.Turn = editor_.setup_.ToMove;
        QPainter(this).drawImage(rect(), painter_.Paint(game_, options_, look_, editor_.cursor_));
    }
    void mousePressEvent(QMouseEvent* event) override {
        const QPointF at = event->position();
        editor_.cursor_.reset();
        editor_.ClickCell(
            Cell{static_cast<int>(at.x() * 8 / width()), static_cast<int>(at.y() * 8 / height())});
    }

  private:
    PositionEditor& editor_;
    const TNastavenia& look_;
    DiagramPainter painter_;
    QuietToolkit quiet_;
    PlayOptions options_;
    TGame game_;
};

PositionEditor::PositionEditor(const PositionSetup& start, const TNastavenia& look, QWidget* parent)
    : QDialog(parent), setup_(start) {
    setWindowTitle(tr("Nastaviť pozíciu — Pelmo"));
    board_ = new SetupBoard(*this, look);

    auto* palette = new QVBoxLayout;
    auto* paletteGroup = new QButtonGroup(this);
    auto* cycle = new QRadioButton(tr("Kliknutie strieda figúrky"), this);
    cycle->setChecked(true);
    paletteGroup->addButton(cycle);
    palette->addWidget(cycle);
    connect(cycle, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            Choose(std::nullopt);
        }
    });
    for (const PaletteEntry& entry : kPalette) {
        auto* button = new QRadioButton(tr(entry.Caption), this);
        paletteGroup->addButton(button);
        palette->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this, piece = entry.Piece](bool on) {
            if (on) {
                Choose(piece);
            }
        });
    }
    palette->addSpacing(8);
    palette->addWidget(new QLabel(tr("Na ťahu je:"), this));
    auto* sideGroup = new QButtonGroup(this);
    side_[White] = new QRadioButton(tr("biely"), this);
    side_[Black] = new QRadioButton(tr("čierny"), this);
    for (const int color : {White, Black}) {
        sideGroup->addButton(side_[color]);
        palette->addWidget(side_[color]);
        connect(side_[color], &QRadioButton::toggled, this, [this, color](bool on) {
            if (on && setup_.ToMove != color) {
                setup_.ToMove = color;
                Changed();
            }
        });
    }
    palette->addStretch();
    auto* clear = new QPushButton(tr("Vyčistiť"), this);
    auto* initial = new QPushButton(tr("Základné postavenie"), this);
    palette->addWidget(clear);
    palette->addWidget(initial);
    connect(clear, &QPushButton::clicked, this, [this] {
        const int toMove = setup_.ToMove;
        setup_ = PositionSetup::Cleared();
        setup_.ToMove = toMove;
        Changed();
    });
    connect(initial, &QPushButton::clicked, this, [this] {
        setup_ = PositionSetup::StartPosition();
        ShowSide();
        Changed();
    });

    refusal_ = new QLabel(this);
    refusal_->setWordWrap(true);
    refusal_->setStyleSheet(QStringLiteral("color: #b00000"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText(tr("Hrať z tejto pozície"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Zrušiť"));
    connect(buttons, &QDialogButtonBox::accepted, this, &PositionEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PositionEditor::reject);
    // The palette's own buttons take no keys: the arrows move the board's cursor.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child != ok_) {
            child->setFocusPolicy(Qt::ClickFocus);
        }
    }

    auto* top = new QHBoxLayout;
    top->addWidget(board_);
    top->addLayout(palette);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(refusal_);
    layout->addWidget(buttons);
    ShowSide();
    setFocus();
    MakeSideWindow(*this); // beside the main window, whole on its screen
}

PositionEditor::~PositionEditor() = default;

void PositionEditor::ShowSide() {
    side_[setup_.ToMove == Black ? Black : White]->setChecked(true);
}

void PositionEditor::Choose(std::optional<SetupPiece> piece) {
    palette_ = piece;
}

void PositionEditor::ClickCell(Cell cell) {
    if (!TFigurky::OnBoard(cell.X, cell.Y) || (cell.X + cell.Y) % 2 == 0) {
        return;
    }
    if (palette_) {
        Put(cell, *palette_);
        return;
    }
    // A click cycles; a side already at its eight pieces skips its men and kings.
    PositionSetup next = setup_;
    for (int tries = 0; tries < 5; ++tries) {
        next.Cycle(cell);
        const int color = ColorOf(next.At(cell));
        if (color == 0 || ColorOf(setup_.At(cell)) == color || CountOf(setup_, color) < 8) {
            break;
        }
    }
    Put(cell, next.At(cell));
}

// Puts a piece on a square, unless it would give a side a ninth piece: that is said, and the
// square stays as it was.
void PositionEditor::Put(Cell cell, SetupPiece piece) {
    const int color = ColorOf(piece);
    if (color != 0 && ColorOf(setup_.At(cell)) != color && CountOf(setup_, color) >= 8) {
        refusal_->setText(tr(color == White ? "Biely má viac ako osem figúrok."
                                            : "Čierny má viac ako osem figúrok."));
        return;
    }
    setup_.Put(cell, piece);
    Changed();
}

void PositionEditor::Changed() {
    refusal_->clear();
    board_->update();
}

void PositionEditor::accept() {
    if (const char* refusal = SetupRefusal(setup_)) {
        refusal_->setText(tr(refusal));
        return;
    }
    QDialog::accept();
}

namespace {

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

} // namespace

bool PositionEditor::MoveCursor(int key) {
    const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
    if (dx == 0 && dy == 0) {
        return false;
    }
    // The first arrow shows the cursor in White's corner, as on the game's board.
    cursor_ = cursor_ ? Cell{std::clamp(cursor_->X + dx, 0, 7), std::clamp(cursor_->Y + dy, 0, 7)}
                      : Cell{0, 7};
    board_->update();
    return true;
}

void PositionEditor::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (MoveCursor(key)) {
        return;
    }
    if (cursor_ && (key == Qt::Key_V || key == Qt::Key_Space)) {
        ClickCell(*cursor_);
        return;
    }
    if (const std::optional<SetupPiece> piece = PieceOfKey(key); cursor_ && piece) {
        Put(*cursor_, *piece);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pelmo
