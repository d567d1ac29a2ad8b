// SPDX-License-Identifier: MIT
#pragma once

class QLineEdit;
class QPainter;
class QWidget;

// The detail display of the character chosen in a hanja result grid.
namespace soldaon {

class CGridCtrl;
class RadicalArt;

// Paints the panel (its whole client rectangle white with a one-pixel frame in the painter's
// pen) and, when the grid's first selected row r holds result r − 1 of HanjaResults: the
// hanja in Tahoma 44 at (5, 2), the radical's 16 × 16 picture at (50, 2), its name followed
// by "부" at (70, 2), "N획(총:M획)" (remaining, total strokes) at (66, 27), in the painter's
// font and colour; and sets the detail field to the result's explanation. With no such
// result the panel stays white and the detail field keeps its text. A radical index that
// names no entry draws neither picture nor name.
void DrawHanjaDetail(QPainter& painter, const CGridCtrl& grid, const QWidget& panel,
                     QLineEdit& detail, const RadicalArt& radicals);

}  // namespace soldaon
