// SPDX-License-Identifier: MIT
#pragma once

// Which radical entries the strip of the page "부수" shows, and which one is chosen: the
// entries of one stroke group of the radical table, ten to a page, and one cell of the page.
//
// Invariants: 0 ≤ Group() < 17, 0 ≤ Page() < PageCount(), 0 ≤ Cell() < EntriesOnPage(), so
// RadicalIndex() = the group's first index + 10 · Page() + Cell() always names an entry of
// the group. An operation that would break them changes nothing and returns false.
namespace soldaon {

class RadicalPicker {
  public:
    static constexpr int kCellsPerPage = 10;

    // Group 0, page 0, cell 0.
    RadicalPicker() = default;
    void Reset();

    // The group's first page and cell.
    bool ChooseGroup(int group);
    // The previous or next page of the group, at its first cell.
    bool PreviousPage();
    bool NextPage();
    // Chooses cell of the page shown. False when it is the chosen cell already or holds no
    // entry.
    bool PickCell(int cell);
    // Shows the group, page and cell of radical index r (0 to 233). False for an r out of
    // range, which changes nothing.
    bool ChooseRadical(int r);

    int Group() const { return group_; }
    int Page() const { return page_; }
    int Cell() const { return cell_; }
    int GroupSize() const;
    int PageCount() const;
    // The radical index of the page's first cell, and the number of its cells that hold an
    // entry (10 but on the last page).
    int FirstOnPage() const;
    int EntriesOnPage() const;
    int RadicalIndex() const { return FirstOnPage() + cell_; }
    bool HasPreviousPage() const { return page_ > 0; }
    bool HasNextPage() const { return page_ + 1 < PageCount(); }

  private:
    int group_ = 0;
    int page_ = 0;
    int cell_ = 0;
};

}  // namespace soldaon
