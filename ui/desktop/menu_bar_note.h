#pragma once

// A short note at the right end of the menu bar, in the room the menus leave free: it never
// pushes a menu into the bar's overflow button. Where the note does not fit, its shorter form
// is shown, and where neither does, the shorter one cut with "…"; the whole note is then in
// the tooltip. An empty note shows nothing at all.

#include <QLabel>

class QMenuBar;

namespace pelmo {

class MenuBarNote : public QLabel {
  public:
    explicit MenuBarNote(QMenuBar& bar);

    void SetNote(const QString& note, const QString& shorter = {});
    const QString& Note() const { return note_; }
    // Places the note again: the bar's size or its captions changed.
    void Fit();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QMenuBar& bar_;
    QString note_;
    QString shorter_;
};

} // namespace pelmo
