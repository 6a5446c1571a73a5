#pragma once

// A short note at the right end of the menu bar, in the room the menus leave free: it never
// pushes a menu into the bar's overflow button. Where the note does not fit, its shorter form
// is shown, and where neither does, the shorter one cut with "…"; the whole note is then in
// the tooltip. An empty note shows nothing at all.

#include <QLabel>

class QMenuBar;

namespace pelmo {

// What keeps its place at the bar's right end (the game clock) carries this property; the
// notes and messages of the free part stop short of it.
inline constexpr const char* kBarEndProperty = "pelmoKeepsBarEnd";
// Where the bar's free part ends: its right end, or the left edge of what keeps its place
// there while it shows.
int FreeRightEnd(const QMenuBar& bar);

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
