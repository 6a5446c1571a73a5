#pragma once

// "Počítač premýšľa…" under a small turning ring, shown in the side panel's bottom right
// corner while the computer searches for its turn or a hint. Hidden otherwise, so that the
// panel looks as it always has; it covers no label or button at any window size.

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
    bool IsShown() const { return isVisible(); }
    int Frame() const { return frame_; }
    // The caption under the ring, in the language now chosen.
    static QString Caption();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QTimer timer_{this};
    int frame_ = 0;
};

} // namespace pelmo
