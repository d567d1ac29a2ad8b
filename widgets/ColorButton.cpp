// SPDX-License-Identifier: MIT
#include "widgets/ColorButton.h"

#include <qdrawutil.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace soldaon {

namespace {
// The system's edge width and height: the frame of a push button.
constexpr int kEdge = 2;
}  // namespace

ColorButton::ColorButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // In a dialog a push button would become its default when it takes the focus or comes
    // first in the focus chain, and Return in a field would then press it.
    setAutoDefault(false);
}

// A colour left invalid is allowed: paintEvent then takes the palette's button colour in its
// place.
void ColorButton::SetColors(const QColor& normalText, const QColor& normalBackground,
                            const QColor& pressedText, const QColor& pressedBackground) {
    normalText_ = normalText;
    normalBackground_ = normalBackground;
    pressedText_ = pressedText;
    pressedBackground_ = pressedBackground;
    update();
}

void ColorButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !pressed_) {
        // Lasts from press to release even if the pointer leaves the button, whereas isDown, which
        // shapes the frame, follows the pointer.
        pressed_ = true;
        update();
    }
    QPushButton::mousePressEvent(event);
}

void ColorButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && pressed_) {
        // Cleared before the base handler, which may emit clicked; a slot could run for long or
        // delete the button.
        pressed_ = false;
        update();
    }
    QPushButton::mouseReleaseEvent(event);
}

void ColorButton::keyPressEvent(QKeyEvent* event) {
    // Handled here because QPushButton answers Return just for default or auto-default buttons,
    // and the constructor turns auto-default off. Enter on the keypad carries the keypad modifier,
    // so that one is allowed.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect r = rect();
    qDrawWinButton(&painter, r, palette(), isDown(), nullptr);
    r.adjust(kEdge, kEdge, -kEdge, -kEdge);

    QColor face = pressed_ ? pressedBackground_ : normalBackground_;
    // Being disabled overrides the pressed and normal faces alike.
    if (!isEnabled()) face = kDisabledBackground;
    if (!face.isValid()) face = palette().color(QPalette::Button);
    painter.fillRect(r, face);

    QColor ink = pressed_ ? pressedText_ : normalText_;
    if (!ink.isValid()) ink = palette().color(QPalette::ButtonText);
    if (hasFocus()) {
        painter.setPen(QPen(ink, 1, Qt::DotLine));
        // A one-pixel outline covers one pixel more than the rectangle's width and height, so
        // taking 2 off the right and bottom leaves an even gap of one pixel all round.
        painter.drawRect(r.adjusted(1, 1, -2, -2));
    }
    if (text().isEmpty()) return;
    painter.setPen(ink);
    painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text());
}

void SetSearchColors(ColorButton& button) {
    // White text on light blue at rest, yellow on dark blue while pressed.
    button.SetColors(QColor(255, 255, 255), QColor(128, 128, 255), QColor(255, 255, 0),
                     QColor(0, 0, 128));
}

void SetPadColors(ColorButton& button) {
    button.SetColors(QColor(255, 255, 255), QColor(72, 148, 232), QColor(255, 255, 0),
                     QColor(14, 62, 110));
}

}  // namespace soldaon
