// SPDX-License-Identifier: MIT
#include "widgets/StrokeOrderView.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <numbers>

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

// The number's circle radius in a square of this side.
qreal RadiusFor(qreal side) {
    return std::max(9, static_cast<int>(side / 16)) * 0.75;
}

// Where each stroke's number goes: at the stroke's start when that is clear of the numbers
// placed before it, else at the first clear point along the stroke or around its start, else
// where it overlaps the placed numbers least; always inside the square, so that many strokes
// keep readable numbers within the box.
QVector<QPointF> PlaceNumbers(const QVector<QPolygonF>& strokes, const QRectF& square,
                              qreal radius) {
    const QRectF room = square.adjusted(radius, radius, -radius, -radius);
    const auto inside = [&room](QPointF p) {
        return QPointF(std::clamp(p.x(), room.left(), std::max(room.left(), room.right())),
                       std::clamp(p.y(), room.top(), std::max(room.top(), room.bottom())));
    };
    QVector<QPointF> placed;
    for (const QPolygonF& stroke : strokes) {
        QVector<QPointF> tries;
        if (stroke.isEmpty()) {
            placed << room.center();
            continue;
        }
        tries << stroke.front();
        for (int step = 1; step <= 4; ++step) tries << PartOf(stroke, step / 8.0).back();
        // Rings about the start whose places lie a number's width apart.
        for (int ring = 1; ring <= 3; ++ring) {
            for (int k = 0; k < 6 * ring; ++k) {
                const double a = k * 2 * std::numbers::pi / (6 * ring);
                tries << stroke.front() + QPointF(std::cos(a), std::sin(a)) * radius * 2.1 * ring;
            }
        }
        QPointF best;
        qreal bestCrowd = -1;
        for (const QPointF& raw : tries) {
            const QPointF p = inside(raw);
            qreal crowd = 0;  // how far it reaches into the numbers placed before
            for (const QPointF& q : placed) {
                crowd += std::max<qreal>(0, 2 * radius - QLineF(p, q).length());
            }
            if (bestCrowd < 0 || crowd < bestCrowd - 0.01) {
                best = p;
                bestCrowd = crowd;
            }
            if (crowd == 0) break;
        }
        placed << best;
    }
    return placed;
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
    Place();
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

void StrokeOrderView::Place() {
    whole_.clear();
    for (const InkStroke& s : strokes_.strokes) whole_ << ToWidget(s);
    numbers_ = PlaceNumbers(whole_, Square(), RadiusFor(Square().width()));
    layerShown_ = -1;
}

QRectF StrokeOrderView::Square() const {
    // isHidden, not isVisible: the card sets its strokes before it is shown.
    const qreal room = !replay_->isHidden() ? replay_->sizeHint().height() + 4 : 0;
    const qreal side = std::max<qreal>(0, std::min<qreal>(width(), height() - room));
    return {(width() - side) / 2.0, (height() - room - side) / 2.0, side, side};
}

QPointF StrokeOrderView::NumberCentre(int stroke) const {
    return numbers_.value(stroke);
}

qreal StrokeOrderView::NumberRadius() const {
    return RadiusFor(Square().width());
}

QPointF StrokeOrderView::ToWidget(InkPoint p) const {
    // The strokes keep a margin of a number's radius inside the square, so that neither their
    // pen nor a number at a stroke's start goes past its frame.
    const QRectF square = Square();
    const qreal margin = RadiusFor(square.width());
    const QRectF s = square.adjusted(margin, margin, -margin, -margin);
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
    Place();
    if (Playing() && shown_ < whole_.size()) {
        partial_ = PartOf(whole_[shown_],
                          std::min(1.0, static_cast<double>(elapsed_) / kStrokeMilliseconds));
    }
}

void StrokeOrderView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF s = Square();
    // What stays the same through a step (the square, the strokes to come, the strokes drawn
    // and their numbers) is drawn once per step into the layer; each tick adds only the
    // stroke being drawn.
    const qreal ratio = devicePixelRatioF();
    if (layer_.size() != size() * ratio || layerShown_ != shown_ ||
        layerPalette_ != palette().cacheKey()) {
        layer_ = QPixmap(size() * ratio);
        layer_.setDevicePixelRatio(ratio);
        layer_.fill(Qt::transparent);
        QPainter layer(&layer_);
        DrawSteady(layer, s);
        layerShown_ = shown_;
        layerPalette_ = palette().cacheKey();
    }
    painter.drawPixmap(0, 0, layer_);
    if (!HasStrokes() || partial_.isEmpty() || shown_ >= whole_.size()) return;
    painter.setClipRect(s);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(StrokePen(s, palette().color(QPalette::Highlight)));
    painter.drawPolyline(partial_);
    DrawNumber(painter, s, shown_);
}

QPen StrokeOrderView::StrokePen(const QRectF& square, const QColor& color) const {
    const qreal width = std::max<qreal>(2.0, square.width() / 22);
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void StrokeOrderView::DrawSteady(QPainter& painter, const QRectF& s) const {
    painter.fillRect(s, palette().color(QPalette::Base));
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawRect(s.adjusted(0.5, 0.5, -0.5, -0.5));
    if (!HasStrokes()) {
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(s, Qt::AlignCenter | Qt::TextWordWrap, tr("획순 자료가 없습니다"));
        return;
    }
    painter.setClipRect(s);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor faint = palette().color(QPalette::Text);
    faint.setAlphaF(0.15);
    painter.setPen(StrokePen(s, faint));
    for (int i = shown_; i < whole_.size(); ++i) painter.drawPolyline(whole_[i]);
    painter.setPen(StrokePen(s, palette().color(QPalette::Text)));
    for (int i = 0; i < shown_ && i < whole_.size(); ++i) painter.drawPolyline(whole_[i]);
    // Numbers at the starts of the strokes drawn.
    for (int i = 0; i < std::min<int>(whole_.size(), shown_); ++i) DrawNumber(painter, s, i);
}

void StrokeOrderView::DrawNumber(QPainter& painter, const QRectF& s, int stroke) const {
    QFont font = painter.font();
    const qreal r = RadiusFor(s.width());
    // Two-digit numbers a little smaller, so that they fit their circle.
    font.setPixelSize(static_cast<int>(std::lround(r / 0.75 * (stroke >= 9 ? 0.85 : 1.0))));
    font.setBold(true);
    painter.setFont(font);
    const QRectF spot(numbers_[stroke] - QPointF(r, r), QSizeF(2 * r, 2 * r));
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Highlight));
    painter.drawEllipse(spot);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(spot, Qt::AlignCenter, QString::number(stroke + 1));
}

}  // namespace soldaon
