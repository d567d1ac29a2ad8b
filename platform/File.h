// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Status.h"

namespace soldaon {

class RollbackJournal;

// One open file beneath the engine. Paths are device paths: "\" separates directories and a
// path that begins with "\" names the device root (see DevicePath.h).
//
// Guarantees:
// - Reads, writes, seeks and length changes may interleave freely; every read sees every
//   earlier write of this object, and Length() counts bytes written past the old end, except
//   writes that failed to reach the system: after a failed flush, reads and Length() show what
//   the file holds.
// - Small reads and writes are served from one internal buffer, so the engine's one-entry
//   probes and byte-at-a-time reads cost memory copies, not system calls. Buffered writes
//   reach the operating system at Flush(), Close(), a length change, or when the buffer
//   moves elsewhere; Sync() also asks the system to put them on the disk.
// - Only regular files are opened: a FIFO, a device or a folder in the path's place is
//   refused at once, never waited on.
// - Nothing throws. Failures are reported by the results below: a Status names the file
//   (its device path) and carries the system's errno; a count that falls short is explained
//   by Failure(code).
//
// A File owns its descriptor and buffer; it is movable, not copyable.
class File {
  public:
    enum class Origin { kBegin, kCurrent, kEnd };

    File();
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens an existing file for reading and writing; never creates it.
    Status Open(const std::string& devicePath);
    // Opens an existing file for reading only.
    Status OpenReadOnly(const std::string& devicePath);
    // Creates the file empty (truncating an existing one) and opens it for reading and
    // writing. Refuses to follow a symbolic link at the last component.
    Status Create(const std::string& devicePath);
    // Creates a new file that must not exist yet (exclusive create, no link followed).
    Status CreateNew(const std::string& devicePath);

    [[nodiscard]] bool IsOpen() const;
    // The system's descriptor of this opening (-1 when closed), for a lock taken on the very
    // opening that reads the file (FileLock). Reading or writing through it bypasses the buffer.
    [[nodiscard]] int Descriptor() const;

    // Moves the position; returns the new position, or -1 (position unchanged) when the
    // result would be negative or the file is not open.
    [[nodiscard]] int64_t Seek(int64_t offset, Origin origin);
    [[nodiscard]] int64_t Position() const;

    // Reads up to count bytes at the position; returns the number read (0 at the end of the
    // file or on failure) and advances the position by it.
    [[nodiscard]] int32_t Read(void* buffer, int32_t count);
    // Writes count bytes at the position; returns the number written and advances by it.
    [[nodiscard]] int32_t Write(const void* buffer, int32_t count);

    // Reads count bytes at offset as the system holds them, past this object's buffer and
    // without moving the position: what is on the disk before buffered writes reach it. A
    // failure when fewer were read (kReadError; no errno at the end of the file).
    Status ReadAt(int64_t offset, void* buffer, int64_t count) const;

    // Writes count bytes at offset straight to the system with one write, past this object's
    // buffer (flushed first; a copy it holds of those bytes is dropped), without moving the
    // position: a caller that must know where its writes begin and end (RollbackJournal's
    // shifted ranges) gets exactly its own. A failure unless all were written.
    Status WriteAt(int64_t offset, const void* buffer, int64_t count);

    // Hands buffered writes to the operating system.
    Status Flush();
    // Flush() and then fsync: the data are on the disk when it returns true. Returns false
    // when any write of this open file failed, even one that an earlier call reported; a
    // failed fsync counts as such a write, since what the system held may be lost.
    Status Sync();

    // Flush() and then asks the system to start writing the file to the disk, without waiting.
    // A later Sync() then waits for less, and the writes of several files overlap. Failures
    // are left for that Sync() to report.
    void StartWriteback();
    // Until this opening ends, every byte of the file that a write, flush or cut is about to
    // change is first handed to the journal (as slot slot), and the change is refused when
    // the journal cannot keep it. Null stops it. The journal must outlive the opening.
    void Guard(RollbackJournal* journal, int slot);

    // True once a write, flush or length change of this open file has failed (short or
    // refused); opening a file clears it. A buffered write that cannot reach the system is
    // lost, and this is how its owner learns of it.
    [[nodiscard]] bool WriteFailed() const;
    // Why: kWriteError with the errno of the first failed write, flush or length change of
    // this opening, and the file; a success while WriteFailed() is false.
    Status Failure() const;
    // A failure of this opening with code, the errno of its latest failed call of the system
    // (0 when none failed: a short read at the end of the file) and the file: what a caller
    // returns when a count fell short.
    Status Failure(int16_t code) const;

    // Cuts or extends (with zero bytes) the file; the position is kept.
    Status SetLength(int64_t length);
    // Current length, including buffered writes past the end on disk; -1 when not open.
    [[nodiscard]] int64_t Length() const;

    // Flushes and closes; closing a closed file does nothing.
    Status Close();

    static Status Remove(const std::string& devicePath);
    // Renames in one step, replacing an existing file of the new name, and then syncs the
    // folders involved so that the new name lasts. False when the rename or a sync fails.
    static Status Rename(const std::string& fromDevicePath, const std::string& toDevicePath);
    // Swaps the two names in one step: each then names the other's file. Nothing is synced:
    // the swap lasts once the folder is (SyncFolder). kUnsupported: the system or the file
    // system cannot swap names, and nothing changed.
    enum class Exchanged { kDone, kUnsupported, kFailed };
    [[nodiscard]] static Exchanged Exchange(const std::string& aDevicePath,
                                            const std::string& bDevicePath);
    // Puts the folder that holds devicePath on the disk: the names created, renamed or
    // removed in it so far last.
    static Status SyncFolder(const std::string& devicePath);
    [[nodiscard]] static bool Exists(const std::string& devicePath);
    // True when the path names a regular file or nothing at all; false for a FIFO, a device,
    // a folder, or a path that cannot be looked at.
    [[nodiscard]] static bool IsRegularOrMissing(const std::string& devicePath);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace soldaon
