// SPDX-License-Identifier: MIT
#include "widgets/GlyphPanel.h"

#include <QPainter>

#include "widgets/Accessibility.h"

namespace soldaon {

// Passes each paint to the owner through drawItem, then draws the focus frame last so that the
// owner's drawing cannot cover it. The painter is local to paintEvent, so slots must not keep it.
GlyphPanel::GlyphPanel(QWidget* parent) : QAbstractButton(parent) {
    InstallWidgetAccessibility();
    setFocusPolicy(Qt::StrongFocus);
}

void GlyphPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    emit drawItem(&painter);
    if (!hasFocus()) return;
    // The keyboard's place, inside the owner's frame.
    painter.save();
    painter.setPen(QPen(QColor(0, 0, 128), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so -3 on the
    // far sides matches 2 on the near ones: in a panel 20 wide it runs from 2 to 17.
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
    painter.restore();
}

}  // namespace soldaon
