// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

class QScreen;

// The region to read, dragged with the mouse on a still of the screen shown over the whole
// screen; Esc or a click without dragging gives up. The picker deletes itself when it closes
// and emits picked with the region's pixels, or cancelled.
namespace soldaon {

class ScreenRegionPicker : public QWidget {
    Q_OBJECT

  public:
    // The screen under the pointer (the primary one when the pointer is on none).
    static QScreen* ScreenUnderPointer();
    // A still of screen taken from the window system directly (X11). Null when it gives none.
    static QImage GrabScreen(QScreen* screen);
    // Shows still over the whole of screen, for the region to be chosen on it.
    static ScreenRegionPicker* Pick(const QImage& still, QScreen* screen);

    const QImage& Still() const { return still_; }

  signals:
    void picked(const QImage& region);
    void cancelled();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    explicit ScreenRegionPicker(const QImage& still);
    QRect Region() const;

    QImage still_;
    QPoint from_;
    QPoint to_;
    bool dragging_ = false;
};

}  // namespace soldaon
