// SPDX-License-Identifier: MIT
#pragma once

// The result grid of a hanja page: a list of four columns "한자", "총획", "음", "훈" (38, 38,
// 32 and 112 pixels) under one fixed heading row, at least 7 rows of 21 pixels, every cell
// centred; data row r shows element r − 1 of HanjaResults, its hanja in Tahoma 22.
namespace soldaon {

class CGridCtrl;

// The grid laid out for rows − 1 results; rows = 1 makes the whole layout of the empty list
// (list mode, single-row selection, columns, colours, headings), rows > 1 only grows it.
void LayoutHanjaGrid(CGridCtrl& grid, int rows);
// Empties the data cells of every row that can hold a result of HanjaResults, then lets the
// grid redraw and recompute its scroll bars.
void ClearHanjaGrid(CGridCtrl& grid);
// Shows HanjaResults in the grid; when there is a result, scrolls the grid to its first rows
// and sends it a left-button-down at client point (10, 31), which selects row 1 and has the
// grid notify its owner.
void FillHanjaGrid(CGridCtrl& grid);

}  // namespace soldaon
