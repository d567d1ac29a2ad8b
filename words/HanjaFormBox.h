// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// The owner-drawn display of a word's hanja form (the owner-drawn button of the registration
// page and of the conversion dialog): the item's rectangle framed in the painter's pen and
// filled light yellow RGB(255, 255, 181), the text centred in it in font and colour. The
// painter's font is restored afterwards.
namespace soldaon {

inline const QColor kFormBoxBackground{255, 255, 181};

void DrawHanjaFormBox(QPainter& painter, const QRect& item, const QFont& font,
                      const QColor& textColour, const QString& text);

}  // namespace soldaon
