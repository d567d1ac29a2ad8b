// SPDX-License-Identifier: MIT
#include "hanja/RadicalPicker.h"

#include <algorithm>

#include "hanja/RadicalTable.h"

namespace soldaon {

void RadicalPicker::Reset() {
    group_ = 0;
    page_ = 0;
    cell_ = 0;
}

bool RadicalPicker::ChooseGroup(int group) {
    if (group < 0 || group >= kRadicalGroupCount) return false;
    group_ = group;
    page_ = 0;
    cell_ = 0;
    return true;
}

bool RadicalPicker::PreviousPage() {
    if (!HasPreviousPage()) return false;
    --page_;
    // The cell goes back to 0 because the new page may hold fewer entries than the old cell's
    // number.
    cell_ = 0;
    return true;
}

bool RadicalPicker::NextPage() {
    if (!HasNextPage()) return false;
    ++page_;
    cell_ = 0;
    return true;
}

bool RadicalPicker::PickCell(int cell) {
    // Empty cells at the end of a short last page are refused, which keeps RadicalIndex() inside
    // the group.
    if (cell == cell_ || cell < 0 || cell >= EntriesOnPage()) return false;
    cell_ = cell;
    return true;
}

bool RadicalPicker::ChooseRadical(int r) {
    for (int g = 0; g < kRadicalGroupCount; ++g) {
        const RadicalGroup group = RadicalGroupOf(g);
        if (r < group.first || r >= group.first + group.size) continue;
        group_ = g;
        // Radical 84 lies in group 3, which starts at 68; its offset 16 gives page 1, cell 6.
        page_ = (r - group.first) / kCellsPerPage;
        cell_ = (r - group.first) % kCellsPerPage;
        return true;
    }
    return false;
}

int RadicalPicker::GroupSize() const {
    return RadicalGroupOf(group_).size;
}

int RadicalPicker::PageCount() const {
    const int size = GroupSize();
    // This rounds up: the 37 entries of group 2 need 4 pages.
    return size / kCellsPerPage + (size % kCellsPerPage != 0 ? 1 : 0);
}

int RadicalPicker::FirstOnPage() const {
    return RadicalGroupOf(group_).first + kCellsPerPage * page_;
}

int RadicalPicker::EntriesOnPage() const {
    // On page 3 of those 37 entries, 37 - 30 leaves 7.
    return std::min(kCellsPerPage, GroupSize() - kCellsPerPage * page_);
}

}  // namespace soldaon
