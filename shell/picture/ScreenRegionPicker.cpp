// SPDX-License-Identifier: MIT
#include "shell/picture/ScreenRegionPicker.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

namespace soldaon {

// Lets the user drag out part of a still picture shown full screen, and hands back the matching
// pixels. Pick shows the still; the mouse handlers keep the drag's two ends in from_ and to_, and
// Region turns them into a rectangle for painting and for the final cut. Those positions are in
// widget points, so both uses scale them to the still's own pixels. Release or Esc hides the
// widget, emits one signal and then closes it, which deletes it.
QScreen* ScreenRegionPicker::ScreenUnderPointer() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

QImage ScreenRegionPicker::GrabScreen(QScreen* screen) {
    if (screen == nullptr) return {};
    return screen->grabWindow(0).toImage();
}

ScreenRegionPicker* ScreenRegionPicker::Pick(const QImage& still, QScreen* screen) {
    auto* picker = new ScreenRegionPicker(still);
    if (screen != nullptr) {
        // The screen and geometry are set before showing, so that full screen means this screen
        // and not the one the window system would pick.
        picker->setScreen(screen);
        picker->setGeometry(screen->geometry());
    }
    picker->showFullScreen();
    picker->activateWindow();
    return picker;
}

ScreenRegionPicker::ScreenRegionPicker(const QImage& still)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      still_(still) {
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::CrossCursor);
    setAccessibleName(tr("읽을 곳을 끌어서 고르세요"));
}

QRect ScreenRegionPicker::Region() const {
    // From the pixel pressed up to the one released, that one left out, whichever way the
    // drag went (QRect(from_, to_) would take one row and column more).
    const QPoint topLeft(std::min(from_.x(), to_.x()), std::min(from_.y(), to_.y()));
    const QPoint bottomRight(std::max(from_.x(), to_.x()), std::max(from_.y(), to_.y()));
    // A press at (50, 40) released at (10, 20) gives the corner (10, 20) and the size 40 x 20.
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

void ScreenRegionPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), still_);
    // The whole still is darkened first; the region is then drawn again from still_ on top, so it
    // alone stands out at full brightness.
    painter.fillRect(rect(), QColor(0, 0, 0, 90));
    if (dragging_) {
        const QRect region = Region();
        const double sx = static_cast<double>(still_.width()) / width();
        const double sy = static_cast<double>(still_.height()) / height();
        painter.drawImage(
            region, still_,
            QRectF(region.x() * sx, region.y() * sy, region.width() * sx, region.height() * sy));
        painter.setPen(QPen(QColor(0, 140, 255), 2));
        painter.drawRect(region);
    }
}

void ScreenRegionPicker::mousePressEvent(QMouseEvent* event) {
    from_ = to_ = event->position().toPoint();
    dragging_ = true;
    update();
}

void ScreenRegionPicker::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    to_ = event->position().toPoint();
    update();
}

void ScreenRegionPicker::mouseReleaseEvent(QMouseEvent* event) {
    to_ = event->position().toPoint();
    const QRect region = Region();
    dragging_ = false;
    // Hidden before the signal, so that the still no longer covers the screen while the receivers
    // run.
    hide();
    // Under 4 points either way counts as a click, not a drag. This also keeps an empty rectangle
    // away from copy, which would take a null one as the whole image.
    if (region.width() < 4 || region.height() < 4) {
        emit cancelled();
    } else {
        // The still may have more pixels than the widget has points (a scaled desktop).
        const double sx = static_cast<double>(still_.width()) / width();
        const double sy = static_cast<double>(still_.height()) / height();
        emit picked(still_.copy(
            QRectF(region.x() * sx, region.y() * sy, region.width() * sx, region.height() * sy)
                .toRect()));
    }
    close();
}

void ScreenRegionPicker::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        emit cancelled();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace soldaon
