// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ui/DialogTemplate.h"

class QWidget;

// The application's own controls in dialog templates: every plain push button is a
// ColorButton, every owner-drawn button a GlyphPanel, every grid a CGridCtrl. The other
// kinds are left to the standard making (null).
namespace soldaon {

QWidget* MakeShellControl(const ui::ControlSpec& desc, QWidget* parent);

// The look of the pages' text fields: blue text RGB(0, 0, 255) on white.
void SetBlueOnWhite(QWidget& field);

}  // namespace soldaon
