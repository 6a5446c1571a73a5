#pragma once

// "Počítač premýšľa…" under a small turning ring, shown in the side panel's bottom right
// corner while the computer searches for its turn or a hint. When it does not think, the
// same corner may carry a short note of the computer's: the hint's verdict from the endgame
// database, or how far that database is built, over a thin bar. Hidden when there is
// neither, so that the panel looks as it always has; it covers no label or button at any
// window size.

#include <QString>
#include <QTimer>
#include <QWidget>

namespace pelmo {

class ThinkingMark : public QWidget {
  public:
    static constexpr int kWidth = 62;
    static constexpr int kHeight = 42;
    static constexpr int kFrameMs = 120; // one step of the mark's turn

    explicit ThinkingMark(QWidget* parent);

    void SetThinking(bool thinking);
    // The note shown while not thinking; `percent` 0..100 draws the bar, -1 none.
    void SetNote(const QString& note, int percent = -1);
    bool IsShown() const { return isVisible(); }
    bool IsThinking() const { return thinking_; }
    const QString& Note() const { return note_; }
    int Frame() const { return frame_; }
    // The caption under the ring, in the language now chosen.
    static QString Caption();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void ShowOrHide();

    QTimer timer_{this};
    int frame_ = 0;
    bool thinking_ = false;
    QString note_;
    int percent_ = -1;
};

} // namespace pelmo
