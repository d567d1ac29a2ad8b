#pragma once

#include <QProxyStyle>

// The application's style with the combo boxes' drop-down button as narrow as the
// handheld's, kNarrowArrowWidth pixels: the templates' lists are a few characters wide
// ("17", "24" in 22 dialog units, 38 pixels), and a desktop style's wide button would leave
// their text clipped. The field beside the button gets the width the button gives up.
// Every other part is the application's style itself.
//
// One instance serves every combo box; it lives as long as the application object (and is
// destroyed with it).
namespace soldaon::ui {

class NarrowComboStyle : public QProxyStyle {
    Q_OBJECT

  public:
    static constexpr int kNarrowArrowWidth = 13;

    // The style shared by the program's combo boxes; null before the application object
    // exists.
    static NarrowComboStyle* Instance();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;

  private:
    NarrowComboStyle() = default;
};

}  // namespace soldaon::ui
