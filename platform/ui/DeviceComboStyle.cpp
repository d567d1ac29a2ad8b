// SPDX-License-Identifier: MIT
#include "platform/ui/DeviceComboStyle.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <algorithm>

namespace soldaon::ui {

// Gives combo boxes a narrow arrow and a list that drops down, and passes other questions to the
// base style. Instance creates the shared object on the first call made while an application
// exists and makes it a child of qApp; the QPointer becomes null when that object dies, so a later
// application gets a new one. Qt itself calls the two overrides during layout and painting.
DeviceComboStyle* DeviceComboStyle::Instance() {
    static QPointer<DeviceComboStyle> instance;
    if (instance.isNull() && qApp != nullptr) {
        // A proxy over a style of its own kind, not over the application's object, which
        // QProxyStyle would otherwise take over.
        auto* style = new DeviceComboStyle();
        style->setBaseStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
        instance = style;
    }
    return instance.data();
}

QRect DeviceComboStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl subControl, const QWidget* widget) const {
    const QRect base = QProxyStyle::subControlRect(control, option, subControl, widget);
    if (control != CC_ComboBox || option == nullptr) return base;
    const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
    // A 20 pixel arrow leaves 20 - 13 = 7 to spare: the arrow loses 7 on the side facing the field
    // and the field gains 7 there, so they still meet.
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

int DeviceComboStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace soldaon::ui
