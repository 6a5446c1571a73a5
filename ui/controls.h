#pragma once

// The few controls of the main window that Qt has no ready-made widget for.

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

namespace pelmo {

// Runs a task once, as soon as the first paint of any window has been flushed to the screen:
// work the first picture does not need waits here instead of in front of it.
class AfterFirstPaint : public QObject {
  public:
    explicit AfterFirstPaint(std::function<void()> Task);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> Task;
};

// Image1: shows the board bitmap unscaled from its top-left corner and reports presses and
// resizes. The bitmap holds device pixels, PixelRatio of them to a logical pixel.
class BoardImage : public QWidget {
  public:
    BoardImage(const QImage& Bitmap, QWidget* parent);

    std::function<void(int X, int Y)> MouseDown;
    std::function<void()> Resized;
    // Called before a paint when the screen's pixel ratio is no longer the bitmap's.
    std::function<void()> PixelRatioChanged;
    double PixelRatio = 1.0;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    const QImage& Bitmap;
};

// A flat speed button: a 48 × 48 glyph from a strip of three (normal, disabled, pressed), no
// frame of its own, a soft highlight under the mouse.
class GlyphButton : public QAbstractButton {
  public:
    GlyphButton(const QPixmap& Strip, const QString& Hint, QWidget* parent);

    QSize sizeHint() const override { return {48, 48}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap Strip;
};

// The client area of the main window: lays out its children whenever its size changes.
class ClientArea : public QWidget {
  public:
    using QWidget::QWidget;

    std::function<void()> Resized;

  protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace pelmo
