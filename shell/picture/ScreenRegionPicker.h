// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

// "화면에서 가져오기": a still of the whole screen, shown over it, on which the user drags the
// region to read; Esc or a click without dragging gives up. The picker deletes itself when it
// closes and emits picked with the region's pixels, or cancelled.
namespace soldaon {

class ScreenRegionPicker : public QWidget {
    Q_OBJECT

  public:
    // Takes the still of the screen under the pointer. Null when the desktop gives none (some
    // Wayland compositors): the caller then says so and makes nothing.
    static ScreenRegionPicker* Start();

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
