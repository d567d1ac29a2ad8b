// SPDX-License-Identifier: MIT
#pragma once

// Shows the wait cursor for the lifetime of the object and restores the previous cursor when
// it goes, on every path out of the scope. Objects nest; each restores what it covered.
namespace soldaon::ui {

class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace soldaon::ui
