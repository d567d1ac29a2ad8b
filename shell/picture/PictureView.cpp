// SPDX-License-Identifier: MIT
#include "shell/picture/PictureView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <vector>

namespace soldaon {

// Draws a picture fitted to the widget with a box on every hanja, and turns clicks and keys into
// requests to correct one. Target places the picture, GlyphRect maps a glyph's box through it, and
// painting, clicking and the keyboard use that same rectangle, so they agree at every size. The
// choice, current_, is a place in the text: SetPicture starts it anew and UpdateText leaves it.
PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("읽은 그림"));
    setMinimumSize(120, 80);
}

QSize PictureView::sizeHint() const {
    // Each side is capped by itself, so 1000 x 500 gives 640 x 500; Target keeps the shape when
    // drawing.
    return picture_.isNull() ? QSize(320, 240) : picture_.size().boundedTo(QSize(640, 800));
}

void PictureView::SetPicture(const QImage& picture, std::shared_ptr<const PictureText> text) {
    picture_ = picture;
    text_ = std::move(text);
    current_ = {-1, -1};
    // With nothing chosen, Step takes the first hanja whatever its argument; without text the
    // choice stays (-1, -1).
    Step(1);
    updateGeometry();
    update();
}

void PictureView::UpdateText(std::shared_ptr<const PictureText> text) {
    text_ = std::move(text);
    update();
}

QRectF PictureView::Target() const {
    if (picture_.isNull()) return {};
    QSizeF size = picture_.size();
    // A picture of 800 x 600 in a widget of 400 x 400 becomes 400 x 300, placed at (0, 50).
    size.scale(QSizeF(width(), height()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

QRect PictureView::GlyphRect(int line, int glyph) const {
    if (!text_ || line < 0 || line >= static_cast<int>(text_->lines.size())) return {};
    const PictureLine& l = text_->lines[static_cast<size_t>(line)];
    if (glyph < 0 || glyph >= static_cast<int>(l.glyphs.size())) return {};
    const PictureBox& b = l.glyphs[static_cast<size_t>(glyph)].box;
    const QRectF target = Target();
    // The shape is kept, so one scale serves both directions. In the same case it is 0.5, and a 20
    // x 20 box at (100, 40) lands at (50, 70) as 10 x 10.
    const double scale = target.width() / picture_.width();
    return QRectF(target.left() + b.x * scale, target.top() + b.y * scale, b.width * scale,
                  b.height * scale)
        .toAlignedRect();
}

void PictureView::Step(int by) {
    if (!text_) return;
    // The hanja in reading order, and the place of the chosen one among them.
    std::vector<QPair<int, int>> hanja;
    for (size_t l = 0; l < text_->lines.size(); ++l)
        for (size_t g = 0; g < text_->lines[l].glyphs.size(); ++g)
            if (text_->lines[l].glyphs[g].hanja)
                hanja.push_back({static_cast<int>(l), static_cast<int>(g)});
    if (hanja.empty()) return;
    int at = -1;
    for (size_t i = 0; i < hanja.size(); ++i)
        if (hanja[i] == current_) at = static_cast<int>(i);
    // Stops at the ends instead of wrapping: with three hanja, a step forward from the last gives
    // clamp(3, 0, 2) = 2.
    at = at < 0 ? 0 : std::clamp(at + by, 0, static_cast<int>(hanja.size()) - 1);
    current_ = hanja[static_cast<size_t>(at)];
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (picture_.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(Target(), picture_);
    if (!text_) return;
    const QColor box(0, 110, 220);
    for (size_t l = 0; l < text_->lines.size(); ++l) {
        for (size_t g = 0; g < text_->lines[l].glyphs.size(); ++g) {
            if (!text_->lines[l].glyphs[g].hanja) continue;
            const bool chosen =
                current_ == QPair<int, int>(static_cast<int>(l), static_cast<int>(g));
            painter.setPen(QPen(chosen ? QColor(220, 60, 0) : box, chosen ? 2 : 1));
            painter.setBrush(chosen ? QBrush(QColor(220, 60, 0, 40)) : QBrush(Qt::NoBrush));
            painter.drawRect(GlyphRect(static_cast<int>(l), static_cast<int>(g)));
        }
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight(), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // One less each way, because a one-pixel pen draws a rectangle's right and bottom lines
        // just outside it.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    if (!text_) return;
    for (size_t l = 0; l < text_->lines.size(); ++l) {
        for (size_t g = 0; g < text_->lines[l].glyphs.size(); ++g) {
            if (!text_->lines[l].glyphs[g].hanja) continue;
            if (!GlyphRect(static_cast<int>(l), static_cast<int>(g))
                     .contains(event->position().toPoint()))
                continue;
            current_ = {static_cast<int>(l), static_cast<int>(g)};
            update();
            emit glyphActivated(current_.first, current_.second, event->globalPosition().toPoint());
            // Leave at once: the receiver may have put another text in text_ by now, and the
            // loop's indices belong to the old one.
            return;
        }
    }
}

void PictureView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            Step(-1);
            return;
        case Qt::Key_Right:
        case Qt::Key_Down:
            Step(1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (current_.first >= 0)
                emit glyphActivated(
                    current_.first, current_.second,
                    mapToGlobal(GlyphRect(current_.first, current_.second).bottomLeft()));
            return;
        default:
            // The base class leaves the event ignored, so other keys reach the parent.
            QWidget::keyPressEvent(event);
    }
}

}  // namespace soldaon
