// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include "shell/InkMetaType.h"

class QTabletEvent;

// The square a character is drawn in, with the mouse, a pen or a finger. The drawing is kept
// in the Ink box (kInkBox square, y downwards) whatever the widget's size: the largest square
// that fits the widget, centred, maps onto the box.
//
// A stroke starts with a press inside the square (left button, pen tip or first touch
// point; a press on the margin beside the square is ignored), follows the moves, clamped into
// the square, and ends with the release; inkChanged is emitted when a stroke ends, when one is
// undone and when the drawing is cleared, never in the middle of a stroke.
namespace soldaon {

class InkCanvas : public QWidget {
    Q_OBJECT

  public:
    explicit InkCanvas(QWidget* parent = nullptr);

    const Ink& ink() const { return ink_; }

    // The widget point of a box point, and back (clamped into the box).
    QPointF ToWidget(InkPoint p) const;
    InkPoint ToInk(QPointF p) const;

    QSize sizeHint() const override { return {300, 300}; }
    QSize minimumSizeHint() const override { return {160, 160}; }

  public slots:
    void UndoStroke();
    void Clear();

  signals:
    void inkChanged(const soldaon::Ink& ink);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;

  private:
    QRectF Square() const;
    void Begin(QPointF p);
    void Extend(QPointF p);
    void End(QPointF p);

    Ink ink_;
    bool drawing_ = false;
};

}  // namespace soldaon
