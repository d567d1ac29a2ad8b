// SPDX-License-Identifier: MIT
#include "shell/InkCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabletEvent>
#include <QTouchEvent>
#include <algorithm>

namespace soldaon {

// Gathers strokes from mouse, pen and finger into one drawing and paints it. The events all lead
// to Begin, Extend and End, which store points in box units; painting converts them back, so
// resizing the widget does not alter the drawing. While drawing_ is set, the last stroke in ink_
// is unfinished. End, undo, clear and a cancelled touch reset it, and moves or releases that come
// afterwards are ignored.
InkCanvas::InkCanvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::CrossCursor);
    setAccessibleName(tr("필기 칸"));
}

QRectF InkCanvas::Square() const {
    // A widget of 300 by 200 gives a side of 200 and a square that starts at (50, 0).
    const qreal side = std::min(width(), height());
    return {(width() - side) / 2.0, (height() - side) / 2.0, side, side};
}

QPointF InkCanvas::ToWidget(InkPoint p) const {
    const QRectF s = Square();
    // The added half puts the point in the middle of its box unit, so ToInk, which cuts off the
    // fraction, gives the same unit back.
    return {s.left() + (p.x + 0.5) * s.width() / kInkBox,
            s.top() + (p.y + 0.5) * s.height() / kInkBox};
}

InkPoint InkCanvas::ToInk(QPointF p) const {
    const QRectF s = Square();
    // A widget without area would lead to a division by zero below.
    if (s.width() <= 0) return {};
    // The right edge of the square scales to exactly kInkBox, one past the last unit, and is
    // clamped to kInkBox - 1. A drag outside the square runs along its edge in the same way.
    const auto scale = [](qreal v) { return std::clamp(static_cast<int>(v), 0, kInkBox - 1); };
    return {scale((p.x() - s.left()) * kInkBox / s.width()),
            scale((p.y() - s.top()) * kInkBox / s.height())};
}

void InkCanvas::Begin(QPointF p) {
    // A press on the margin beside the square (the widget is seldom square) is no stroke:
    // clamped onto the edge it would add a dot the user never drew.
    if (!Square().contains(p)) return;
    drawing_ = true;
    ink_.strokes.push_back({ToInk(p)});
    update();
}

void InkCanvas::Extend(QPointF p) {
    if (!drawing_) return;
    const InkPoint point = ToInk(p);
    // Moves within one box unit add nothing, so a tap stays a single point.
    if (ink_.strokes.back().back() == point) return;
    ink_.strokes.back().push_back(point);
    update();
}

void InkCanvas::End(QPointF p) {
    if (!drawing_) return;
    // Must come before drawing_ is reset, since Extend does nothing without it.
    Extend(p);
    drawing_ = false;
    emit inkChanged(ink_);
}

void InkCanvas::UndoStroke() {
    if (ink_.strokes.empty()) return;
    // Undo in the middle of a stroke removes that stroke; with drawing_ still set, the next move
    // would lengthen the one before it.
    drawing_ = false;
    ink_.strokes.pop_back();
    update();
    emit inkChanged(ink_);
}

void InkCanvas::Clear() {
    if (ink_.strokes.empty()) return;
    drawing_ = false;
    ink_.strokes.clear();
    update();
    emit inkChanged(ink_);
}

void InkCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    Begin(event->position());
}

void InkCanvas::mouseMoveEvent(QMouseEvent* event) {
    // A move event has no button of its own, so the buttons held down are tested.
    if (event->buttons() & Qt::LeftButton) Extend(event->position());
}

void InkCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) End(event->position());
}

// Two quick strokes make a double click, which comes after the second press: the stroke has
// begun already, and QWidget's handling would begin another.
void InkCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

// A pen's events are taken here, so that Qt does not make mouse events of them as well.
void InkCanvas::tabletEvent(QTabletEvent* event) {
    switch (event->type()) {
        case QEvent::TabletPress:
            Begin(event->position());
            break;
        case QEvent::TabletMove:
            if (event->buttons() & Qt::LeftButton) Extend(event->position());
            break;
        case QEvent::TabletRelease:
            End(event->position());
            break;
        default:
            return;
    }
    event->accept();
}

// A finger draws with its first touch point; taking the touch events keeps Qt from making
// mouse events of them.
bool InkCanvas::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            auto* touch = static_cast<QTouchEvent*>(event);
            if (touch->points().isEmpty()) return true;
            const QPointF p = touch->points().first().position();
            if (event->type() == QEvent::TouchBegin) {
                Begin(p);
            } else if (event->type() == QEvent::TouchUpdate) {
                Extend(p);
            } else {
                End(p);
            }
            event->accept();
            // Taking TouchBegin is what makes Qt deliver the updates and the end of the same touch
            // here.
            return true;
        }
        case QEvent::TouchCancel:
            // No inkChanged here: the stroke taken away had not been announced yet.
            if (drawing_) {
                drawing_ = false;
                ink_.strokes.pop_back();
                update();
            }
            return true;
        default:
            return QWidget::event(event);
    }
}

void InkCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // With WA_OpaquePaintEvent Qt does not clear the background, so the margins around the square
    // must be painted too.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QRectF s = Square();
    painter.fillRect(s, palette().color(QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing);

    // Guides: the frame and the middle lines, as on squared writing paper.
    QPen guide(palette().color(QPalette::Mid), 1, Qt::DashLine);
    painter.setPen(guide);
    painter.drawLine(QPointF(s.center().x(), s.top()), QPointF(s.center().x(), s.bottom()));
    painter.drawLine(QPointF(s.left(), s.center().y()), QPointF(s.right(), s.center().y()));
    guide.setStyle(Qt::SolidLine);
    painter.setPen(guide);
    // The pen is centred on its path; half a unit inwards keeps the whole line inside the square.
    painter.drawRect(s.adjusted(0.5, 0.5, -0.5, -0.5));

    // A side of 280 gives a width of 4; below 140 the minimum of 2 applies.
    QPen ink(palette().color(QPalette::Text), std::max<qreal>(2.0, s.width() / 70), Qt::SolidLine,
             Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(ink);
    for (const InkStroke& stroke : ink_.strokes) {
        // A path with a start and no line draws nothing, so a tap is drawn as a point, which the
        // round cap makes a dot.
        if (stroke.size() == 1) {
            painter.drawPoint(ToWidget(stroke.front()));
            continue;
        }
        QPainterPath path(ToWidget(stroke.front()));
        for (size_t i = 1; i < stroke.size(); ++i) path.lineTo(ToWidget(stroke[i]));
        painter.drawPath(path);
    }
}

}  // namespace soldaon
