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

namespace pelmo {

// The application's style, drawing the menu bar's captions with their letter underlined while
// asked to. The captions themselves keep their text: an ampersand in them would make the menu
// bar claim Alt and the letter as well, and two owners of one key cancel each other.
class MenuAccessLetters::Style : public QProxyStyle {
  public:
    Style(QStyle* base, const QHash<QString, int>& letters)
        : QProxyStyle(base), letters_(letters) {}
    bool Underlined = false;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && Underlined && item != nullptr &&
            letters_.contains(item->text)) {
            QStyleOptionMenuItem underlined = *item;
            underlined.text.insert(letters_.value(item->text), QLatin1Char('&'));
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

  private:
    const QHash<QString, int>& letters_;
};

std::vector<int> AccessLetterIndexes(const std::vector<QString>& captions) {
    std::vector<int> indexes;
    QString taken;
    const auto first = [&taken](const QString& text, bool plainOnly) {
        for (int i = 0; i < text.size(); ++i) {
            const QChar letter = text.at(i).toUpper();
            const bool plain = letter >= QLatin1Char('A') && letter <= QLatin1Char('Z');
            if (letter.isLetter() && (plain || !plainOnly) && !taken.contains(letter)) {
                return i;
            }
        }
        return -1;
    };
    for (const QString& text : captions) {
        int index = first(text, true);
        if (index < 0) {
            index = first(text, false);
        }
        if (index >= 0) {
            taken.append(text.at(index).toUpper());
        }
        indexes.push_back(index);
    }
    return indexes;
}

MenuAccessLetters::MenuAccessLetters(QMenuBar* bar) : QObject(bar), bar_(bar) {
    CaptionsChanged();
    bar_->installEventFilter(this); // captions added, taken away or renamed
    QCoreApplication::instance()->installEventFilter(this);
}

MenuAccessLetters::~MenuAccessLetters() {
    QCoreApplication::instance()->removeEventFilter(this);
}

void MenuAccessLetters::CaptionsChanged() {
    std::vector<QAction*> captions;
    std::vector<QString> texts;
    for (QAction* action : bar_->actions()) {
        if (!action->isSeparator() && !action->text().isEmpty()) {
            captions.push_back(action);
            texts.push_back(action->text());
        }
    }
    const std::vector<int> indexes = AccessLetterIndexes(texts);
    letters_.clear();
    underlined_.clear();
    for (auto& [caption, shortcut] : shortcuts_) {
        shortcut->setKey(QKeySequence());
    }
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (indexes[i] >= 0) {
            letters_[captions[i]] = indexes[i];
            underlined_.insert(texts[i], indexes[i]);
            const auto letter = static_cast<Qt::Key>(texts[i].at(indexes[i]).toUpper().unicode());
            ShortcutFor(captions[i])
                ->setKey(QKeySequence(QKeyCombination(Qt::AltModifier, letter)));
        }
    }
    if (style_ != nullptr) {
        bar_->update();
    }
}

// The caption's key, made at its first letter: Alt with it opens the menu, or runs the command.
QShortcut* MenuAccessLetters::ShortcutFor(QAction* caption) {
    QShortcut*& shortcut = shortcuts_[caption];
    if (shortcut == nullptr) {
        shortcut = new QShortcut(bar_->window());
        connect(shortcut, &QShortcut::activated, this, [this, caption] {
            if (caption->menu() != nullptr) {
                bar_->setActiveAction(caption);
            } else {
                caption->trigger();
            }
        });
    }
    return shortcut;
}

int MenuAccessLetters::LetterIndex(const QAction* caption) const {
    const auto found = letters_.find(caption);
    return found != letters_.end() ? found->second : -1;
}

// The style is made at the first Alt: a style of its own for the bar costs start-up time that
// most players, who never hold Alt, would pay for nothing.
void MenuAccessLetters::Underline(bool shown) {
    if (style_ == nullptr) {
        if (!shown) {
            return;
        }
        style_ = new Style(QStyleFactory::create(QApplication::style()->name()), underlined_);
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
    if (watched == bar_) {
        switch (event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
        case QEvent::ActionRemoved:
            // After the bar itself has seen the change.
            QMetaObject::invokeMethod(
                this, [this] { CaptionsChanged(); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Alt pressed in the main window underlines; released anywhere (in the menu it opened,
        // say) it takes the lines away.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool press = event->type() == QEvent::KeyPress;
        if (key->key() == Qt::Key_Alt && !key->isAutoRepeat() && watched->isWidgetType() &&
            (!press || static_cast<QWidget*>(watched)->window() == bar_->window())) {
            Underline(press);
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
