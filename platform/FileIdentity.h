// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace soldaon {

// Which file a name or a descriptor stands for, and how long it is and when it last changed,
// as the system's stat gives them: a reader that keeps what it read of a file knows by one
// call, without reading it again, whether the file may have changed since.
//
// Two identities are equal when device, inode, length, and the times of the last change of
// contents (mtime) and of the inode (ctime, which every write, rename and change of mode
// moves and no program can set back) are. A file system's clock ticks in steps (a few
// milliseconds on Linux), so a file written twice within one step may keep its times:
// ChangedWithin tells a reader when the identity was taken too close to the last change to
// vouch for the contents.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t length = 0;
    int64_t modifiedNs = 0;  // since the epoch
    int64_t changedNs = 0;

    bool operator==(const FileIdentity&) const = default;

    // The identity of the regular file the device path names (one stat, the link followed);
    // nullopt when there is none or it is not a regular file.
    [[nodiscard]] static std::optional<FileIdentity> OfPath(const std::string& devicePath);
    // The same of an open descriptor (one fstat).
    [[nodiscard]] static std::optional<FileIdentity> OfDescriptor(int fd);

    // True when the file's last change is later than nowNs - marginNs (the system's real-time
    // clock in nanoseconds, NowNs).
    [[nodiscard]] bool ChangedWithin(int64_t nowNs, int64_t marginNs) const;
    [[nodiscard]] static int64_t NowNs();
};

}  // namespace soldaon
