// SPDX-License-Identifier: MIT
#include "widgets/ShellControls.h"

#include <QPalette>
#include <QWidget>

#include "widgets/CGridCtrl.h"
#include "widgets/ColorButton.h"
#include "widgets/GlyphPanel.h"

namespace soldaon {

// Supplies the controls that SheetPage::Create hands to the template builder, and the colours of
// text fields. The style bit is tested before the plain button is made, since both buttons share
// one kind; only ColorButton receives the caption.
QWidget* MakeShellControl(const ui::ControlSpec& desc, QWidget* parent) {
    switch (desc.kind) {
        case ui::ControlKind::kPushButton:
            if (desc.style & ui::style::kOwnerDraw) return new GlyphPanel(parent);
            return new ColorButton(QString::fromUtf16(desc.caption), parent);
        case ui::ControlKind::kGrid:
            return new CGridCtrl(parent);
        default:
            return nullptr;
    }
}

void SetBlueOnWhite(QWidget& field) {
    QPalette palette = field.palette();
    // All three groups are set so that a disabled or unfocused window's field keeps the same
    // colours.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, QColor(0, 0, 255));
        palette.setColor(group, QPalette::Base, QColor(255, 255, 255));
    }
    field.setPalette(palette);
}

}  // namespace soldaon
