// SPDX-License-Identifier: MIT
#include "widgets/HanjaDetail.h"

#include <QLineEdit>
#include <QPainter>
#include <QWidget>

#include "core/hanja/HanjaResults.h"
#include "widgets/CGridCtrl.h"
#include "widgets/DeviceFonts.h"
#include "widgets/RadicalArt.h"

namespace soldaon {

namespace {

constexpr int kHanjaCellHeight = 44;

// The leading decimal digits of text as a number; 0 when there are none.
int LeadingNumber(const std::u16string& text) {
    int value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        if (value > 100000) break;  // far beyond any radical index
        value = value * 10 + (c - u'0');
    }
    return value;
}

QString ToQ(const std::u16string& s) {
    return QString::fromStdU16String(s);
}

}  // namespace

void DrawHanjaDetail(QPainter& painter, const CGridCtrl& grid, const QWidget& panel,
                     QLineEdit& detail, const RadicalArt& radicals) {
    // The frame is filled, not stroked: under a fractional display scale a one-pixel stroke
    // along the panel's top and left edges can fall outside the pixels the panel is clipped
    // to, and those sides would not show.
    const QRect whole = panel.rect();
    painter.fillRect(whole, painter.pen().color());
    painter.fillRect(whole.adjusted(1, 1, -1, -1), Qt::white);

    const std::vector<std::u16string>& results = HanjaResults();
    if (results.empty()) return;
    const int index = grid.FirstSelectedRow() - 1;
    if (index < 0 || index >= static_cast<int>(results.size())) return;

    const std::vector<std::u16string> parts = SplitResultLine(results[static_cast<size_t>(index)]);
    const int radical = LeadingNumber(parts[5]);
    detail.setText(ToQ(parts[6]));
    // A line edit puts its cursor, and so its view, at the end of a new text; the field
    // shows the explanation from its beginning.
    detail.setCursorPosition(0);

    painter.save();
    painter.setBackground(Qt::white);
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QFont textFont = painter.font();
    painter.setFont(HanjaFont(kHanjaCellHeight));
    painter.drawText(QRect(QPoint(5, 2), QPoint(49, 59)), Qt::AlignLeft | Qt::AlignTop,
                     ToQ(parts[0]));
    painter.setFont(textFont);

    const QImage glyph = radicals.Glyph(radical);
    if (!glyph.isNull()) painter.drawImage(QPoint(50, 2), glyph);
    const std::u16string name = radicals.Name(radical);
    if (!name.empty()) {
        painter.drawText(QRect(QPoint(70, 2), QPoint(179, 26)), Qt::AlignLeft | Qt::AlignTop,
                         ToQ(name + u"부"));
    }
    painter.drawText(QRect(QPoint(66, 27), QPoint(179, 56)), Qt::AlignLeft | Qt::AlignTop,
                     ToQ(parts[4] + u"획(총:" + parts[1] + u"획)"));
    painter.restore();
}

}  // namespace soldaon
