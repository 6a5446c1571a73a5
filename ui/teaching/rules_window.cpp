#include "rules_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace pelmo {

namespace {

QString Translated(const char* text) {
    return QCoreApplication::translate(kRulesContext, text);
}

constexpr int kTitleListWidth = 150;
constexpr int kBodyWidth = 240;
constexpr int kGap = 8; // between the game's frame and this window's

} // namespace

RuleDiagram::RuleDiagram(const TNastavenia& look, QWidget* parent)
    : QWidget(parent), look_(look), painter_(*this) {
    setFixedSize(kEdge, kEdge);
    ShowRule(kRules[0]);
}

void RuleDiagram::ShowRule(const Rule& rule) {
    example_ = std::make_unique<RuleExample>(rule);
    example_->Changed = [this] {
        update();
        if (Changed) {
            Changed();
        }
    };
    example_->SetNoMoveIsDraw(look_.NoMoveIsDraw);
    example_->Reset();
}

void RuleDiagram::PlayExample() {
    example_->SetNoMoveIsDraw(look_.NoMoveIsDraw);
    example_->Play();
}

QImage RuleDiagram::Picture() {
    return painter_.Paint(example_->Game(), example_->Options(), look_, example_->Cursor());
}

void RuleDiagram::paintEvent(QPaintEvent* /*event*/) {
    // Painted afresh each time, so that a colour scheme chosen meanwhile in the main window
    // shows at once.
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), Picture());
}

RulesWindow::RulesWindow(const TNastavenia& look, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(kRulesWindowName);
    setWindowTitle(Translated(kRulesWindowTitle));
    titles_ = new QListWidget(this);
    for (const Rule& rule : kRules) {
        titles_->addItem(Translated(rule.Title));
    }
    // As wide as the longest title in the desktop's font, so that none is cut.
    titles_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    titles_->setFixedWidth(std::max(kTitleListWidth, titles_->sizeHintForColumn(0) +
                                                         2 * titles_->frameWidth() + kGap));
    title_ = new QLabel(this);
    QFont heading = title_->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    title_->setFont(heading);
    body_ = new QLabel(this);
    body_->setWordWrap(true);
    body_->setTextFormat(Qt::RichText);
    body_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    body_->setFixedWidth(kBodyWidth);
    diagram_ = new RuleDiagram(look, this);
    status_ = new QLabel(this);
    status_->setAlignment(Qt::AlignCenter);
    play_ = new QPushButton(this);

    auto* diagramColumn = new QVBoxLayout;
    diagramColumn->addWidget(diagram_);
    diagramColumn->addWidget(status_);
    diagramColumn->addWidget(play_);
    diagramColumn->addStretch();
    auto* page = new QHBoxLayout;
    page->addLayout(diagramColumn);
    page->addWidget(body_);
    auto* right = new QVBoxLayout;
    right->addWidget(title_);
    right->addLayout(page);
    auto* whole = new QHBoxLayout(this);
    whole->addWidget(titles_);
    whole->addLayout(right);

    connect(titles_, &QListWidget::currentRowChanged, this, [this](int row) { ShowRule(row); });
    connect(play_, &QPushButton::clicked, this, [this] {
        play_->setEnabled(false);
        diagram_->PlayExample();
    });
    diagram_->Changed = [this] { ShowStatus(); };
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    titles_->setCurrentRow(0);
}

void RulesWindow::Present() {
    if (!isVisible() && !placed_ && parentWidget() != nullptr) {
        placed_ = true;
        PlaceBesideGame(*this);
    }
    show();
    raise();
    activateWindow();
}

void PlaceBesideGame(QWidget& window) {
    const QWidget* game = window.parentWidget()->window();
    const QScreen* screen = game->screen();
    window.adjustSize();
    if (screen != nullptr) {
        const QRect free = screen->availableGeometry();
        const int left =
            std::min(game->frameGeometry().right() + kGap, free.right() - window.width() - kGap);
        window.move(std::max(left, free.left()), game->frameGeometry().top());
    }
}

int RulesWindow::CurrentRule() const {
    return titles_->currentRow();
}

void RulesWindow::ShowRule(int index) {
    if (index < 0 || index >= kRuleCount) {
        return;
    }
    if (titles_->currentRow() != index) {
        titles_->setCurrentRow(index); // comes back here through the list's signal
        return;
    }
    const Rule& rule = kRules.at(static_cast<std::size_t>(index));
    title_->setText(Translated(rule.Title));
    body_->setText(Translated(rule.Body));
    diagram_->ShowRule(rule);
    diagram_->Example().Finished = [this] {
        played_ = true;
        play_->setText(Translated(kReplayExampleCaption));
        play_->setEnabled(true);
    };
    played_ = false;
    play_->setText(Translated(kPlayExampleCaption));
    play_->setEnabled(true);
    ShowStatus();
}

void RulesWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QWidget::changeEvent(event);
}

// The texts again in the language now chosen; the example on the diagram goes on where it is.
void RulesWindow::Retranslate() {
    setWindowTitle(Translated(kRulesWindowTitle));
    for (int i = 0; i < kRuleCount && i < titles_->count(); ++i) {
        titles_->item(i)->setText(Translated(kRules.at(static_cast<std::size_t>(i)).Title));
    }
    titles_->setFixedWidth(std::max(kTitleListWidth, titles_->sizeHintForColumn(0) +
                                                         2 * titles_->frameWidth() + kGap));
    const int index = CurrentRule();
    if (index >= 0 && index < kRuleCount) {
        const Rule& rule = kRules.at(static_cast<std::size_t>(index));
        title_->setText(Translated(rule.Title));
        body_->setText(Translated(rule.Body));
    }
    play_->setText(Translated(played_ ? kReplayExampleCaption : kPlayExampleCaption));
    ShowStatus();
}

void RulesWindow::ShowStatus() {
    status_->setText(diagram_->Example().Status());
}

} // namespace pelmo

namespace pelmo {

QString RulesMenuCaption() {
    return Translated(kRulesMenuCaption);
}

QAction* AddRulesItem(QMenuBar& bar, QWidget& owner, const TNastavenia& look) {
    QAction* item = bar.addAction(RulesMenuCaption());
    item->setShortcut(QKeySequence(Qt::Key_F1));
    RulesWindow* window = nullptr;
    QObject::connect(item, &QAction::triggered, &owner, [&owner, &look, window]() mutable {
        if (window == nullptr) {
            window = new RulesWindow(look, &owner);
        }
        window->Present();
    });
    return item;
}

} // namespace pelmo
