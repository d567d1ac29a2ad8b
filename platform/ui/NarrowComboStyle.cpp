/*
 * Trims the combo box arrow to a fixed width and gives the freed pixels to the edit field, leaving
 * other geometry to the base style.
 */
#include "platform/ui/NarrowComboStyle.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <algorithm>

namespace soldaon::ui {

NarrowComboStyle* NarrowComboStyle::Instance() {
    static QPointer<NarrowComboStyle> instance;
    // The QPointer turns null when qApp deletes the style, so a later application object gets a
    // new instance instead of a dangling pointer.
    if (instance.isNull() && qApp != nullptr) {
        // A proxy over a style of its own kind, not over the application's object, which
        // QProxyStyle would otherwise take over.
        auto* style = new NarrowComboStyle();
        style->setBaseStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
        instance = style;
    }
    return instance.data();
}

QRect NarrowComboStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl subControl, const QWidget* widget) const {
    const QRect base = QProxyStyle::subControlRect(control, option, subControl, widget);
    if (control != CC_ComboBox || option == nullptr) return base;
    const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
    // With a base arrow of 20 pixels, spare is 7: left to right, the arrow's left edge and the
    // field's right edge both move right by 7. Right to left mirrors this.
    const int spare = arrow.width() - kNarrowArrowWidth;
    if (spare <= 0) return base;
    const bool rightToLeft = option->direction == Qt::RightToLeft;
    switch (subControl) {
        case SC_ComboBoxArrow:
            return rightToLeft ? base.adjusted(0, 0, -spare, 0) : base.adjusted(spare, 0, 0, 0);
        case SC_ComboBoxEditField:
            return rightToLeft ? base.adjusted(-spare, 0, 0, 0) : base.adjusted(0, 0, spare, 0);
        default:
            return base;
    }
}

}  // namespace soldaon::ui
