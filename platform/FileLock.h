// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <string>

namespace soldaon {

class File;
struct FileIdentity;

// An advisory lock (flock) on one existing file, shared among readers or held by one writer.
//
// The lock belongs to an opening of its own, read-only, of the file, or to the opening of a
// File it is given (which then needs no second opening of the file): other openings of the
// same file in this process (the engine's own File objects) may be made and closed freely
// without releasing it, and a second FileLock on the same file conflicts with the first as
// one in another program would. The lock keeps its own descriptor of the opening, so that it
// lasts until Release even when the File it was taken on is closed first. The lock is released at
// Release(), at destruction, or when the program ends in any way, so a crashed holder never leaves
// it behind.
//
// Acquire waits up to the given time, trying again at short intervals, then reports kBusy.
// Writers come first: while a writer waits for the exclusive lock, readers asking for the
// shared one wait behind it (they neither take it nor keep the writer out by coming back at
// once); the readers already holding it finish as before. Only a regular file is locked: a
// FIFO, a device or a folder gives kUnavailable at once. Nothing throws.
class FileLock {
  public:
    enum class Mode { kShared, kExclusive };
    enum class Result {
        kLocked,       // held in the requested mode
        kBusy,         // another holder kept it for the whole wait
        kUnavailable,  // the file cannot be opened or does not support locks
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Releases any lock held, then locks the file named by devicePath in the given mode, on an
    // opening of the lock's own (released by closing it). identity, when given, receives the
    // file's identity from that opening (valid when the result is kLocked or kBusy).
    [[nodiscard]] Result Acquire(const std::string& devicePath, Mode mode,
                                 std::chrono::milliseconds wait, FileIdentity* identity = nullptr);
    // The same on the opening of file, which must be open: a reader that opens the file
    // first, locks that opening and only then reads it opens the file once.
    [[nodiscard]] Result Acquire(const File& file, Mode mode, std::chrono::milliseconds wait);
    void Release();
    [[nodiscard]] bool IsHeld() const { return fd_ >= 0; }

  private:
    // Locks fd, which becomes the lock's on kLocked and is closed otherwise.
    Result Lock(int fd, Mode mode, std::chrono::milliseconds wait);

    int fd_ = -1;
    // The lock's own opening, which no other descriptor shares: closing it releases the lock.
    bool ownOpening_ = false;
};

}  // namespace soldaon
