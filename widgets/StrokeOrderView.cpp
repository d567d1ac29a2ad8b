// SPDX-License-Identifier: MIT
#include "widgets/StrokeOrderView.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace soldaon {

namespace {

constexpr int kTickMilliseconds = 16;

// The first `fraction` (0 to 1) of a polyline's length.
QPolygonF PartOf(const QPolygonF& line, double fraction) {
    if (line.size() < 2 || fraction >= 1) return line;
    double total = 0;
    for (int i = 1; i < line.size(); ++i) total += QLineF(line[i - 1], line[i]).length();
    double left = total * std::max(0.0, fraction);
    QPolygonF part{line.front()};
    for (int i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1], line[i]);
        if (segment.length() >= left) {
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
    layerShown_ = -1;
    setAccessibleDescription(HasStrokes() ? tr("%1획").arg(StrokeCount())
                                          : tr("획순 자료가 없습니다"));
    Replay();
}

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
    const bool wasPlaying = timer_.isActive();
    timer_.stop();
    shown_ = StrokeCount();
    partial_.clear();
    update();
    if (wasPlaying) emit finished();
}

void StrokeOrderView::Step() {
    elapsed_ += kTickMilliseconds;
    if (elapsed_ >= kStrokeMilliseconds + kPauseMilliseconds) {
        elapsed_ = 0;
        ++shown_;
        if (shown_ >= StrokeCount()) {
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
    const qreal room = replay_->isVisible() ? replay_->sizeHint().height() + 4 : 0;
    const qreal side = std::max<qreal>(0, std::min<qreal>(width(), height() - room));
    return {(width() - side) / 2.0, (height() - room - side) / 2.0, side, side};
}

QPointF StrokeOrderView::ToWidget(InkPoint p) const {
    const QRectF s = Square();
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
    layerShown_ = -1;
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
    font.setPixelSize(std::max(9, static_cast<int>(s.width() / 16)));
    font.setBold(true);
    painter.setFont(font);
    const qreal r = font.pixelSize() * 0.75;
    const QRectF spot(whole_[stroke].front() - QPointF(r, r), QSizeF(2 * r, 2 * r));
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Highlight));
    painter.drawEllipse(spot);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(spot, Qt::AlignCenter, QString::number(stroke + 1));
}

}  // namespace soldaon
