// SPDX-License-Identifier: MIT
#include "widgets/StrokeOrderView.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace soldaon {

namespace {

// Animates strokes with a timer that advances a small state: the count of whole strokes, the time
// spent in the present one and its visible part. SetStrokes maps the ink to widget points and
// starts Replay; Step then moves the state on and paintEvent only draws it. The mapped points
// depend on the widget's size and on the button's visibility, so a resize maps them again.
constexpr int kTickMilliseconds = 16;

// The first `fraction` (0 to 1) of a polyline's length.
QPolygonF PartOf(const QPolygonF& line, double fraction) {
    // Walks the segments until the wanted length is used up. For (0,0), (10,0), (10,10) and 0.75,
    // the total is 20 and 15 is wanted: the first segment takes 10, and the remaining 5 ends the
    // part at (10,5).
    if (line.size() < 2 || fraction >= 1) return line;
    double total = 0;
    for (int i = 1; i < line.size(); ++i) total += QLineF(line[i - 1], line[i]).length();
    double left = total * std::max(0.0, fraction);
    QPolygonF part{line.front()};
    for (int i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1], line[i]);
        if (segment.length() >= left) {
            // A segment without length would divide by zero, so its start is taken.
            part << segment.pointAt(segment.length() > 0 ? left / segment.length() : 0);
            break;
        }
        part << line[i];
        left -= segment.length();
    }
    return part;
}

}  // namespace

StrokeOrderView::StrokeOrderView(QWidget* parent)
    : QWidget(parent), replay_(new QToolButton(this)) {
    setAccessibleName(tr("획순"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    replay_->setText(tr("다시 보기"));
    replay_->setToolTip(tr("획순을 처음부터 다시 그립니다"));
    replay_->hide();
    timer_.setInterval(kTickMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &StrokeOrderView::Step);
    connect(replay_, &QToolButton::clicked, this, &StrokeOrderView::Replay);
}

void StrokeOrderView::SetStrokes(const Ink* strokes) {
    strokes_ = strokes != nullptr ? *strokes : Ink();
    // The button takes room below the square; it shows before the strokes are placed.
    replay_->setVisible(HasStrokes());
    whole_.clear();
    for (const InkStroke& s : strokes_.strokes) whole_ << ToWidget(s);
    setAccessibleDescription(HasStrokes() ? tr("%1획").arg(StrokeCount())
                                          : tr("획순 자료가 없습니다"));
    Replay();
}

// Only resets the state; the first piece of a stroke appears at the next tick, and until then all
// strokes are faint.
void StrokeOrderView::Replay() {
    shown_ = 0;
    elapsed_ = 0;
    partial_.clear();
    if (HasStrokes()) {
        timer_.start();
    } else {
        timer_.stop();
    }
    update();
}

void StrokeOrderView::Finish() {
    // Read before the timer stops, so finished is emitted once per drawing and not when Finish is
    // called on a view at rest.
    const bool wasPlaying = timer_.isActive();
    timer_.stop();
    shown_ = StrokeCount();
    partial_.clear();
    update();
    if (wasPlaying) emit finished();
}

void StrokeOrderView::Step() {
    // Time is counted in ticks, not measured, so a late timer slows the drawing instead of
    // skipping part of it. A stroke is whole at tick 29 (464 ms), and the next begins at tick 38
    // (608 ms), where the count restarts at 0.
    elapsed_ += kTickMilliseconds;
    if (elapsed_ >= kStrokeMilliseconds + kPauseMilliseconds) {
        elapsed_ = 0;
        ++shown_;
        if (shown_ >= StrokeCount()) {
            // Returns at once because shown_ is now past the last index of whole_.
            Finish();
            return;
        }
    }
    partial_ = elapsed_ >= kStrokeMilliseconds
                   ? whole_[shown_]
                   : PartOf(whole_[shown_], static_cast<double>(elapsed_) / kStrokeMilliseconds);
    update();
}

QRectF StrokeOrderView::Square() const {
    // A visible button takes its height plus 4 from the bottom. With 200 × 200 and a button 20
    // high, the side is 176, the left edge 12 and the top 0.
    const qreal room = replay_->isVisible() ? replay_->sizeHint().height() + 4 : 0;
    const qreal side = std::max<qreal>(0, std::min<qreal>(width(), height() - room));
    return {(width() - side) / 2.0, (height() - room - side) / 2.0, side, side};
}

QPointF StrokeOrderView::ToWidget(InkPoint p) const {
    const QRectF s = Square();
    // The half unit places a point at the middle of its box cell, so coordinate 0 falls just
    // inside the edge.
    return {s.left() + (p.x + 0.5) * s.width() / kInkBox,
            s.top() + (p.y + 0.5) * s.height() / kInkBox};
}

QPolygonF StrokeOrderView::ToWidget(const InkStroke& stroke) const {
    QPolygonF line;
    for (const InkPoint& p : stroke) line << ToWidget(p);
    return line;
}

void StrokeOrderView::resizeEvent(QResizeEvent*) {
    const QSize button = replay_->sizeHint();
    replay_->setGeometry(width() - button.width() - 2, height() - button.height() - 2,
                         button.width(), button.height());
    whole_.clear();
    for (const InkStroke& s : strokes_.strokes) whole_ << ToWidget(s);
    if (Playing() && shown_ < whole_.size()) {
        // partial_ is in widget points too and would keep the old scale until the next tick.
        // During the pause elapsed_ exceeds the stroke time, hence the limit of 1.
        partial_ = PartOf(whole_[shown_],
                          std::min(1.0, static_cast<double>(elapsed_) / kStrokeMilliseconds));
    }
}

void StrokeOrderView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF s = Square();
    painter.fillRect(s, palette().color(QPalette::Base));
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawRect(s.adjusted(0.5, 0.5, -0.5, -0.5));
    if (!HasStrokes()) {
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(s, Qt::AlignCenter | Qt::TextWordWrap, tr("획순 자료가 없습니다"));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = std::max<qreal>(2.0, s.width() / 22);
    const auto pen = [width](const QColor& color) {
        return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    };
    QColor faint = palette().color(QPalette::Text);
    faint.setAlphaF(0.15);
    painter.setPen(pen(faint));
    // Includes the present stroke, whose highlighted part is painted over its faint whole further
    // down.
    for (int i = shown_; i < whole_.size(); ++i) painter.drawPolyline(whole_[i]);
    painter.setPen(pen(palette().color(QPalette::Text)));
    for (int i = 0; i < shown_ && i < whole_.size(); ++i) painter.drawPolyline(whole_[i]);
    painter.setPen(pen(palette().color(QPalette::Highlight)));
    if (!partial_.isEmpty()) painter.drawPolyline(partial_);

    // Numbers at the starts of the strokes drawn and of the one being drawn.
    QFont font = painter.font();
    font.setPixelSize(std::max(9, static_cast<int>(s.width() / 16)));
    font.setBold(true);
    painter.setFont(font);
    // The present stroke counts as soon as it has a part: 2 whole strokes and a part give 3
    // numbers. After Finish the part is empty and shown_ alone covers all strokes.
    const int numbered = std::min<int>(whole_.size(), shown_ + (partial_.isEmpty() ? 0 : 1));
    const qreal r = font.pixelSize() * 0.75;
    for (int i = 0; i < numbered; ++i) {
        const QRectF spot(whole_[i].front() - QPointF(r, r), QSizeF(2 * r, 2 * r));
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawEllipse(spot);
        painter.setPen(palette().color(QPalette::HighlightedText));
        painter.drawText(spot, Qt::AlignCenter, QString::number(i + 1));
    }
}

}  // namespace soldaon
