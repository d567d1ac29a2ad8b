// SPDX-License-Identifier: MIT
#pragma once

// The accessible interfaces of the application's own widgets, registered with QAccessible:
// a CGridCtrl is a table (GridAccessible.h), a GlyphPanel a picture named by its accessible
// name (the character it shows and its reading). Registering more than once does nothing;
// the widgets register when the first of them is made.
namespace soldaon {

void InstallWidgetAccessibility();

}  // namespace soldaon
