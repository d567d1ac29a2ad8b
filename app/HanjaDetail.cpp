/*
 * Paints the card of the hanja selected in the result grid and puts one field of its result line
 * into the line edit. The grid's selected row picks a line from the shared HanjaResults list, and
 * the line's parts supply the character, radical number and stroke counts. With no usable
 * selection the panel is left blank and the edit keeps its text.
 */
#include "app/HanjaDetail.h"

#include <QLineEdit>
#include <QPainter>
#include <QWidget>

#include "app/CGridCtrl.h"
#include "app/DeviceFonts.h"
#include "app/HanjaResults.h"
#include "app/RadicalArt.h"

namespace soldaon {

namespace {

constexpr int kHanjaCellHeight = 44;

// The leading decimal digits of text as a number; 0 when there are none.
int LeadingNumber(const std::u16string& text) {
    int value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') break;
        // Tested before multiplying, so the value never exceeds 1000009 and cannot overflow an
        // int.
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
    painter.save();
    painter.setBrush(Qt::white);
    // The outline of drawRect extends one pixel past the rectangle's width and height, so the
    // shrunken rectangle keeps it inside the panel.
    painter.drawRect(panel.rect().adjusted(0, 0, -1, -1));
    painter.restore();

    const std::vector<std::u16string>& results = HanjaResults();
    if (results.empty()) return;
    // Grid row 1 is result 0; row 0 gives -1 and is turned away below.
    const int index = grid.FirstSelectedRow() - 1;
    if (index < 0 || index >= static_cast<int>(results.size())) return;

    const std::vector<std::u16string> parts = SplitResultLine(results[static_cast<size_t>(index)]);
    // The fixed subscripts here and below reach 6, so a line must split into at least seven parts.
    const int radical = LeadingNumber(parts[5]);
    detail.setText(ToQ(parts[6]));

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
    // With parts[4] "7" and parts[1] "10" this reads "7획(총:10획)".
    painter.drawText(QRect(QPoint(66, 27), QPoint(179, 56)), Qt::AlignLeft | Qt::AlignTop,
                     ToQ(parts[4] + u"획(총:" + parts[1] + u"획)"));
    painter.restore();
}

}  // namespace soldaon
