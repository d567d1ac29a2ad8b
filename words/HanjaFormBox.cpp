// SPDX-License-Identifier: MIT
#include "words/HanjaFormBox.h"

#include <QPainter>

namespace soldaon {

void DrawHanjaFormBox(QPainter& painter, const QRect& item, const QFont& font,
                      const QColor& textColour, const QString& text) {
    const QFont previousFont = painter.font();
    const QPen previousPen = painter.pen();
    painter.setFont(font);
    painter.setBrush(kFormBoxBackground);
    painter.setBackgroundMode(Qt::TransparentMode);
    // The rectangle covers the item; its frame is drawn inside, on the item's last pixels.
    painter.drawRect(item.adjusted(0, 0, -1, -1));
    painter.setPen(textColour);
    painter.drawText(item, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.setPen(previousPen);
    painter.setFont(previousFont);
}

}  // namespace soldaon
