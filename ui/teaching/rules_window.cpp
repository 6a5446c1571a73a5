#include "rules_window.h"

#include "ui/desktop/side_windows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace pelmo {

namespace {

QString Translated(const char* text) {
    return QCoreApplication::translate(kRulesContext, text);
}

constexpr int kTitleListWidth = 150;
// A title wider than this takes two lines, so that the window stays narrow enough to stand
// beside the main window on a small screen.
constexpr int kWidestTitleLine = 170;

// The text broken at its last space that leaves the first line within `width`, where it is
// wider than that.
QString OnLinesOf(const QString& text, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(text) <= width) {
        return text;
    }
    for (qsizetype at = text.lastIndexOf(QLatin1Char(' ')); at > 0;
         at = text.lastIndexOf(QLatin1Char(' '), at - 1)) {
        if (metrics.horizontalAdvance(text.left(at)) <= width) {
            return text.left(at) + QLatin1Char('\n') + text.mid(at + 1);
        }
    }
    return text;
}
constexpr int kGap = 8; // beside the longest title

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

BodyArea::BodyArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedWidth(RuleDiagram::kEdge);
    setMinimumHeight(fontMetrics().lineSpacing() * 3);
}

QSize BodyArea::sizeHint() const {
    return {RuleDiagram::kEdge, std::max(minimumHeight(), Wanted)};
}

RulesWindow::RulesWindow(const TNastavenia& look, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(kRulesWindowName);
    MakeSideWindow(*this);
    setWindowTitle(Translated(kRulesWindowTitle));
    titles_ = new QListWidget(this);
    for (int i = 0; i < kRuleCount; ++i) {
        titles_->addItem(QString());
    }
    titles_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    titles_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    title_ = new QLabel(this);
    QFont heading = title_->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    title_->setFont(heading);
    // As wide as the diagram: a long title takes two lines rather than widen the window.
    title_->setWordWrap(true);
    title_->setFixedWidth(RuleDiagram::kEdge);
    body_ = new QLabel;
    body_->setWordWrap(true);
    body_->setTextFormat(Qt::RichText);
    body_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Under the diagram, so that the window is narrow enough to stand beside the main window
    // on a small screen; it scrolls where the screen is too short for the longest rule.
    bodyArea_ = new BodyArea(this);
    bodyArea_->setWidget(body_);
    diagram_ = new RuleDiagram(look, this);
    status_ = new QLabel(this);
    status_->setAlignment(Qt::AlignCenter);
    play_ = new QPushButton(this);

    auto* right = new QVBoxLayout;
    right->addWidget(title_);
    right->addWidget(diagram_);
    right->addWidget(status_);
    right->addWidget(play_);
    right->addWidget(bodyArea_, 1);
    auto* whole = new QHBoxLayout(this);
    whole->setContentsMargins(6, 6, 6, 6);
    whole->addWidget(titles_, 0, Qt::AlignTop);
    whole->addLayout(right);
    FitToTexts();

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

// As wide as the longest title in the language now chosen and as tall as every title, so
// that none is cut; the text's room as tall as the longest rule needs.
void RulesWindow::FitToTexts() {
    const QFontMetrics metrics = titles_->fontMetrics();
    int height = 2 * titles_->frameWidth();
    for (int i = 0; i < kRuleCount; ++i) {
        const QString title = Translated(kRules.at(static_cast<std::size_t>(i)).Title);
        titles_->item(i)->setText(OnLinesOf(title, metrics, kWidestTitleLine));
        titles_->item(i)->setToolTip(title);
        height += titles_->sizeHintForRow(i);
    }
    const int frame = 2 * titles_->frameWidth();
    titles_->setFixedSize(std::max(kTitleListWidth, titles_->sizeHintForColumn(0) + frame + kGap),
                          height);
    QStringList bodies;
    for (const Rule& rule : kRules) {
        bodies.push_back(Translated(rule.Body));
    }
    bodyArea_->Wanted = TallestWrappedText(*body_, bodies, RuleDiagram::kEdge);
    QStringList titles;
    for (const Rule& rule : kRules) {
        titles.push_back(Translated(rule.Title));
    }
    title_->setMinimumHeight(TallestWrappedText(*title_, titles, RuleDiagram::kEdge));
    bodyArea_->updateGeometry();
}

void RulesWindow::Present() {
    show();
    raise();
    activateWindow();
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
    FitToTexts();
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
    item->setShortcutContext(Qt::ApplicationShortcut); // as every key of the menus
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
