/*
 * Fits a label between the menu bar's last caption and whatever holds its right end. SetNote keeps
 * both wordings, and Fit works out text, tooltip, place and visibility from them anew, so the
 * filter on the bar only has to call Fit again.
 */
#include "menu_bar_note.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>
#include <QVariant>
#include <algorithm>

namespace pelmo {

namespace {

constexpr int kGap = 12; // between the last menu and the note, and after the note

} // namespace

int FreeRightEnd(const QMenuBar& bar) {
    int right = bar.width();
    // A hidden child gives its room back; of several visible ones the leftmost decides.
    for (const QWidget* child : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && child->property(kBarEndProperty).toBool()) {
            right = std::min(right, child->geometry().left());
        }
    }
    return right;
}

MenuBarNote::MenuBarNote(QMenuBar& bar) : QLabel(&bar), bar_(bar) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar_.installEventFilter(this);
    hide();
}

void MenuBarNote::SetNote(const QString& note, const QString& shorter) {
    note_ = note;
    shorter_ = shorter.isEmpty() ? note : shorter;
    Fit();
}

void MenuBarNote::Fit() {
    int menusEnd = 0;
    for (QAction* action : bar_.actions()) {
        menusEnd = std::max(menusEnd, bar_.actionGeometry(action).right() + 1);
    }
    // In a bar 800 wide whose menus end at 300, with nothing at its right end, room is 476 and the
    // label covers 312 up to 788.
    const int room = FreeRightEnd(bar_) - menusEnd - 2 * kGap;
    setFont(bar_.font());
    const QString shown =
        fontMetrics().horizontalAdvance(note_) <= room
            ? note_
            : fontMetrics().elidedText(shorter_, Qt::ElideRight, std::max(room, 0));
    setText(shown);
    setToolTip(shown != note_ ? note_ : QString());
    setGeometry(menusEnd + kGap, 0, std::max(room, 0), bar_.height());
    // Room for four average characters or fewer hides the label.
    setVisible(!note_.isEmpty() && room > fontMetrics().averageCharWidth() * 4);
}

bool MenuBarNote::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &bar_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest ||
         event->type() == QEvent::ActionChanged || event->type() == QEvent::FontChange)) {
        Fit();
    }
    return QLabel::eventFilter(watched, event);
}

} // namespace pelmo
