#include "shell/SheetView.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace soldaon {

double NextZoomStep(double zoom) {
    for (double step : kZoomSteps) {
        if (step > zoom + 0.005) return step;
    }
    return kMaxZoom;
}

double PreviousZoomStep(double zoom) {
    double previous = kMinZoom;
    for (double step : kZoomSteps) {
        if (step >= zoom - 0.005) break;
        previous = step;
    }
    return previous;
}

SheetView::SheetView(QWidget* parent) : QGraphicsView(parent) {
    setScene(new QGraphicsScene(this));
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setFocusPolicy(Qt::StrongFocus);
}

void SheetView::Embed(QWidget* sheet) {
    if (proxy_ != nullptr || sheet == nullptr) return;
    proxy_ = scene()->addWidget(sheet);
    proxy_->setFocus();
    setSceneRect(proxy_->boundingRect());
    connect(proxy_, &QGraphicsWidget::geometryChanged, this,
            [this] { setSceneRect(proxy_->boundingRect()); });
}

QWidget* SheetView::Sheet() const {
    return proxy_ != nullptr ? proxy_->widget() : nullptr;
}

QSize SheetView::SheetSize() const {
    return proxy_ != nullptr ? proxy_->size().toSize() : QSize(1, 1);
}

void SheetView::SetZoom(double zoom) {
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    setTransform(QTransform::fromScale(zoom_, zoom_));
    updateGeometry();
}

QSize SheetView::Room() const {
    return contentsRect().size();
}

double SheetView::FitZoom() const {
    const QSize sheet = SheetSize();
    const QSize room = Room();
    if (sheet.isEmpty() || room.isEmpty()) return zoom_;
    return std::min(static_cast<double>(room.width()) / sheet.width(),
                    static_cast<double>(room.height()) / sheet.height());
}

QSize SheetView::RoomFor(double zoom) const {
    const QSize sheet = SheetSize();
    return QSize(static_cast<int>(std::ceil(sheet.width() * zoom)),
                 static_cast<int>(std::ceil(sheet.height() * zoom)));
}

QSize SheetView::sizeHint() const {
    return RoomFor(zoom_) + (size() - contentsRect().size());
}

void SheetView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    // The viewport's resizes arrive here too (scroll bars shown or hidden); only the view's
    // own count.
    if (Room() == room_) return;
    room_ = Room();
    emit roomResized();
}

}  // namespace soldaon
