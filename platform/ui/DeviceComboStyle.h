// SPDX-License-Identifier: MIT
#pragma once

#include <QProxyStyle>

// The application's style with combo boxes as the handheld draws them:
// - the drop-down button is kNarrowArrowWidth pixels wide: the templates' lists are a few
//   characters wide ("17", "24" in 22 dialog units, 38 pixels), and a desktop style's wide
//   button would leave their text clipped; the field beside it gets the width it gives up;
// - every list drops down below its field, never as a menu laid over the field (which for
//   a long list would cover the whole page).
// Every other part is the application's style itself.
//
// One instance serves every combo box; it lives as long as the application object (and is
// destroyed with it).
namespace soldaon::ui {

class DeviceComboStyle : public QProxyStyle {
    Q_OBJECT

  public:
    static constexpr int kNarrowArrowWidth = 13;

    // The style shared by the program's combo boxes; null before the application object
    // exists.
    static DeviceComboStyle* Instance();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;

  private:
    DeviceComboStyle() = default;
};

}  // namespace soldaon::ui
