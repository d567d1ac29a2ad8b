// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "platform/File.h"
#include "platform/SideFile.h"

namespace soldaon {

// The one way a whole file is replaced so that it lasts: the new contents go to a side file
// of this writer's own in the same folder (SideFile.h), which is synced, closed and renamed
// over the target in one step, and the folder is synced after. A program or a machine that
// stops at any point leaves the old file or the new one under the target's name, never a
// mixture and never none; the side file it leaves is removed by the next writer.
//
// Nothing is written through a symbolic link or into anything but a regular file: a target
// that is a link, a folder, a FIFO or a device is refused before anything is made.
//
// Use: Begin(), write into file(), Commit(). An object destroyed without a successful Commit
// removes its side file and leaves the target as it was.
class DurableFile {
  public:
    explicit DurableFile(std::string devicePath);

    bool Begin();
    File& file() { return side_.file(); }
    // Sync, close and rename into place, then sync the folder. False when any step fails;
    // the target is then the old file (or, when only the folder's sync failed, possibly the
    // new one, which may not outlast a power cut).
    bool Commit();

    // Begin, one write of bytes, Commit.
    static bool Write(const std::string& devicePath, std::string_view bytes);
    // True when devicePath names a regular file (not through a link) or nothing.
    static bool WritableTarget(const std::string& devicePath);

  private:
    std::string path_;
    SideFile side_;
};

}  // namespace soldaon
