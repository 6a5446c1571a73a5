#include "menu_access_letters.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <utility>

namespace pelmo {

// The application's style, drawing the menu bar's captions with their first letter underlined
// while asked to. The captions themselves keep their text: an ampersand in them would make the
// menu bar claim Alt and the letter as well, and two owners of one key cancel each other.
class MenuAccessLetters::Style : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    bool Underlined = false;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && Underlined && item != nullptr && !item->text.isEmpty()) {
            QStyleOptionMenuItem underlined = *item;
            underlined.text = QLatin1Char('&') + item->text;
            QProxyStyle::drawControl(element, &underlined, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // Mnemonics are shown whenever the caption asks for them, as above.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_UnderlineShortcut && Underlined) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

MenuAccessLetters::MenuAccessLetters(QMenuBar* bar, std::vector<QAction*> captions)
    : QObject(bar), bar_(bar), captions_(std::move(captions)) {
    for (QAction* caption : captions_) {
        auto* shortcut = new QShortcut(bar->window());
        connect(shortcut, &QShortcut::activated, this, [this, caption] {
            if (caption->menu() != nullptr) {
                bar_->setActiveAction(caption);
            } else {
                caption->trigger();
            }
        });
        shortcuts_.push_back(shortcut);
    }
    CaptionsChanged();
    QCoreApplication::instance()->installEventFilter(this);
}

MenuAccessLetters::~MenuAccessLetters() {
    QCoreApplication::instance()->removeEventFilter(this);
}

void MenuAccessLetters::CaptionsChanged() {
    for (std::size_t i = 0; i < captions_.size(); ++i) {
        const QString text = captions_[i]->text();
        if (!text.isEmpty()) {
            const auto letter = static_cast<Qt::Key>(text.at(0).toUpper().unicode());
            shortcuts_[i]->setKey(QKeySequence(QKeyCombination(Qt::AltModifier, letter)));
        }
    }
}

// The style is made at the first Alt: a style of its own for the bar costs start-up time that
// most players, who never hold Alt, would pay for nothing.
void MenuAccessLetters::Underline(bool shown) {
    if (style_ == nullptr) {
        if (!shown) {
            return;
        }
        style_ = new Style(QStyleFactory::create(QApplication::style()->name()));
        style_->setParent(this);
        bar_->setStyle(style_);
    }
    if (shown == style_->Underlined) {
        return;
    }
    style_->Underlined = shown;
    bar_->update();
}

bool MenuAccessLetters::Underlined() const {
    return style_ != nullptr && style_->Underlined;
}

bool MenuAccessLetters::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt && !key->isAutoRepeat() && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == bar_->window()) {
            Underline(event->type() == QEvent::KeyPress);
        }
        break;
    }
    case QEvent::ApplicationDeactivate:
        Underline(false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pelmo
