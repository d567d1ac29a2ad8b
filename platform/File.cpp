// SPDX-License-Identifier: MIT
#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/DevicePath.h"
#include "platform/RollbackJournal.h"
#ifdef SOLDAON_FILE_FAULTS
#include "platform/FileFaults.h"
#endif

namespace soldaon {

namespace {

// Every operation that changes the disk or puts data on it passes here first, and reports
// what it did afterwards. Only the tests' build of this file can refuse one or watch them
// (FileFaults.h); in the program's build these are empty.
#ifdef SOLDAON_FILE_FAULTS
using Op = faults::Operation;
// A refused operation fails as the system would fail it: a change as on a full disk, a sync,
// a rename or a remove as on a failing device.
inline bool MayDo(Op op) {
    if (faults::May(op)) return true;
    const bool change = op == Op::kWrite || op == Op::kLength || op == Op::kCreate;
    errno = change ? ENOSPC : EIO;
    return false;
}
#define SOLDAON_FAULT_REPORT(call) faults::call
// The tests model what reaches the disk for good (FileFaults.h) and never need the system's
// own syncs, which only make them slow.
inline int SyncDescriptor(int) {
    return 0;
}
inline void StartDescriptorWriteback(int) {}
#else
inline int SyncDescriptor(int fd) {
    return ::fsync(fd);
}
// Only a hint: the sync that follows does the work if this does none.
inline void StartDescriptorWriteback(int fd) {
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}
enum class Op { kWrite, kLength, kCreate, kRemove, kRename, kSync, kFolderSync };
inline bool MayDo(Op) {
    return true;
}
#define SOLDAON_FAULT_REPORT(call) static_cast<void>(0)
#endif

int OpenNoBlock(const std::string& host, int flags) {
    // O_NONBLOCK: opening a FIFO or a device must not wait for a partner; the descriptor is
    // refused below unless it names a regular file, which keeps the flag (ClearedNonBlocking).
    int fd = -1;
    do {
        fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The folder part of a host path ("." for a bare name).
std::string FolderOf(const std::string& host) {
    const size_t slash = host.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return host.substr(0, slash);
}

// 0, or the errno of the failure.
int SyncHostFolder(const std::string& folder) {
    if (!MayDo(Op::kFolderSync)) return errno;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = SyncDescriptor(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error == 0) SOLDAON_FAULT_REPORT(FolderSynced(folder));
    return error;
}

// The buffer holds one window of the file. A fill after a random seek reads one small
// aligned block (a binary-search probe touches one entry); a fill that continues where the
// last window ended reads the whole capacity (a slot-by-slot scan). The window a fill
// replaces is kept as a spare: a binary search that closes in across a block boundary, or a
// lookup that goes back and forth between an index entry and the record it names, then finds
// the block it left still in memory.
constexpr int64_t kCapacity = 32 * 1024;
constexpr int64_t kProbeBlock = 4 * 1024;

// A regular file is left open with O_NONBLOCK (it was opened so, to refuse a FIFO at once),
// which the system ignores for regular files; should one ever answer EAGAIN, the flag is
// cleared then and the call made again.
bool ClearedNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_NONBLOCK) != 0 &&
           ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

ssize_t PreadAll(int fd, uint8_t* data, size_t count, int64_t offset) {
    size_t done = 0;
    while (done < count) {
#ifdef SOLDAON_FILE_FAULTS
        faults::CountRead(fd);
        if (!faults::MayRead(fd)) {
            errno = EIO;
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
#endif
        ssize_t n = ::pread(fd, data + done, count - done,
                            static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (n < 0 && (errno == EINTR || (errno == EAGAIN && ClearedNonBlocking(fd)))) continue;
        if (n < 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

ssize_t PwriteAll(int fd, const uint8_t* data, size_t count, int64_t offset) {
    if (!MayDo(Op::kWrite)) return -1;
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::pwrite(fd, data + done, count - done,
                             static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (n < 0 && (errno == EINTR || (errno == EAGAIN && ClearedNonBlocking(fd)))) continue;
        if (n <= 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
        done += static_cast<size_t>(n);
    }
    if (done > 0) SOLDAON_FAULT_REPORT(Wrote(fd, offset, data, done));
    return static_cast<ssize_t>(done);
}

}  // namespace

struct File::Impl {
    int fd = -1;
    bool writable = false;
    int64_t position = 0;
    int64_t diskLength = 0;  // length of the file as the operating system holds it
    // Neither buffer is made before it is first needed (an opening that only locks, checks
    // or is moved from needs none), nor cleared when made: only bytes read from the file or
    // written by the caller are ever copied out of them.
    std::unique_ptr<uint8_t[]> buffer;
    int64_t bufStart = 0;  // file offset of buffer[0]
    int64_t bufLen = 0;    // valid bytes in the buffer; the window has no holes
    int64_t dirtyLo = 0;   // [dirtyLo, dirtyHi) of the buffer must still reach the file
    int64_t dirtyHi = 0;
    bool failed = false;  // a write, flush or length change has failed since opening
    int failedError = 0;  // the errno of the first of those failures (0: none, or none given)
    int lastError = 0;    // the errno of the latest failed call of the system, reads included
    std::string path;     // the device path it was opened by
    // The window before the last fill, clean, as on disk. Every write and length change
    // empties it (spareLen = 0).
    std::unique_ptr<uint8_t[]> spare;
    int64_t spareStart = 0;
    int64_t spareLen = 0;
    // The journal that keeps the old bytes of what this opening changes, if any (not owned).
    RollbackJournal* journal = nullptr;
    int journalSlot = 0;

    bool Dirty() const { return dirtyHi > dirtyLo; }

    // Notes errno as the reason of a failed call; for a failed change also as the opening's.
    void NoteError(bool change) {
        lastError = errno;
        if (change && !failed) failedError = errno;
        if (change) failed = true;
    }
    Status Failure(int16_t code) const { return Status::Error(code, lastError, path); }

    static void Make(std::unique_ptr<uint8_t[]>& window) {
        if (!window) window = std::make_unique_for_overwrite<uint8_t[]>(kCapacity);
    }

    // Writes through to the system, once the journal holds what the bytes replace.
    ssize_t WriteThrough(const uint8_t* data, size_t count, int64_t offset) {
        if (journal != nullptr &&
            !journal->Protect(journalSlot, fd, offset, static_cast<int64_t>(count))) {
            return -1;
        }
        return PwriteAll(fd, data, count, offset);
    }

    bool FlushBuffer() {
        if (!Dirty()) return true;
        size_t n = static_cast<size_t>(dirtyHi - dirtyLo);
        ssize_t w = WriteThrough(buffer.get() + dirtyLo, n, bufStart + dirtyLo);
        if (w > 0) diskLength = std::max(diskLength, bufStart + dirtyLo + w);
        dirtyLo = dirtyHi = 0;
        if (w == static_cast<ssize_t>(n)) return true;
        // The window holds bytes the disk refused: it is dropped, so that later reads see what
        // the file holds rather than what was lost. A short write without an error is one the
        // disk had no room for.
        if (w >= 0) errno = ENOSPC;
        NoteError(true);
        bufLen = 0;
        spareLen = 0;
        return false;
    }

    int64_t LogicalLength() const {
        return Dirty() ? std::max(diskLength, bufStart + dirtyHi) : diskLength;
    }

    bool Fill(int64_t at) {
        FlushBuffer();
        if (at >= spareStart && at < spareStart + spareLen) {
            std::swap(buffer, spare);
            std::swap(bufStart, spareStart);
            std::swap(bufLen, spareLen);
            return true;
        }
        // Only a window that holds data can be continued; the first fill is a probe.
        bool sequential = bufLen > 0 && at == bufStart + bufLen;
        int64_t start = sequential ? at : at - (at % kProbeBlock);
        int64_t size = sequential ? kCapacity : kProbeBlock;
        // What the file holds past its known length is asked for only when nothing before it
        // is wanted, so that a read up to the end costs no second call that finds nothing.
        if (start < diskLength) size = std::min(size, diskLength - start);
        if (bufLen > 0) {
            Make(spare);
            std::swap(buffer, spare);
            spareStart = bufStart;
            spareLen = bufLen;
        }
        Make(buffer);
        ssize_t n = PreadAll(fd, buffer.get(), static_cast<size_t>(size), start);
        if (n < 0) NoteError(false);
        bufStart = start;
        bufLen = n > 0 ? n : 0;
        return at < bufStart + bufLen;
    }

    void Reset() {
        fd = -1;
        writable = false;
        position = 0;
        diskLength = 0;
        bufStart = bufLen = dirtyLo = dirtyHi = 0;
        failed = false;
        failedError = lastError = 0;
        path.clear();
        spareStart = spareLen = 0;
        journal = nullptr;
        journalSlot = 0;
    }

    Status OpenWith(const std::string& devicePath, int flags) {
        std::string host = DevicePathToHost(devicePath);
        const bool creates = (flags & O_CREAT) != 0;
        const auto refused = [&devicePath](int error) {
            return Status::Error(kCannotOpen, error, devicePath);
        };
        if ((flags & (O_CREAT | O_TRUNC)) != 0 && !MayDo(Op::kCreate)) return refused(errno);
#ifdef SOLDAON_FILE_FAULTS
        if (!faults::MayOpen(host)) {
            return refused(ENOSPC);
        }
        struct stat before {};
        const bool existed = ::lstat(host.c_str(), &before) == 0;
#endif
        // Only a regular file is opened: a FIFO, a device or a folder in its place is refused
        // at once, without waiting on it and without truncating it.
        int f = OpenNoBlock(host, flags & ~O_TRUNC);
        if (f < 0) return refused(errno);
        struct stat st {};
        const bool looked = ::fstat(f, &st) == 0;
        if (!looked || !S_ISREG(st.st_mode)) {
            const int error = !looked ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            ::close(f);
            return refused(error);
        }
        if ((flags & O_TRUNC) != 0 && st.st_size != 0) {
            if (::ftruncate(f, 0) != 0) {
                const int error = errno;
                ::close(f);
                return refused(error);
            }
            st.st_size = 0;
        }
#ifdef SOLDAON_FILE_FAULTS
        if (creates && !existed) {
            faults::Opened(host, f, true);
        } else if ((flags & O_TRUNC) != 0) {
            faults::Opened(host, f, false);
        }
        faults::CountOpen(host, f, (flags & O_ACCMODE) == O_RDWR);
#else
        static_cast<void>(creates);
#endif
        fd = f;
        writable = (flags & O_ACCMODE) == O_RDWR;
        position = 0;
        diskLength = st.st_size;
        bufStart = bufLen = dirtyLo = dirtyHi = 0;
        failed = false;
        failedError = lastError = 0;
        path = devicePath;
        return Status::Ok();
    }
};

File::File() : impl_(std::make_unique<Impl>()) {}

File::~File() {
    // A destructor cannot report: an owner that cares about the last writes closes first.
    (void)Close();
}

File::File(File&& other) noexcept : impl_(std::move(other.impl_)) {
    other.impl_ = std::make_unique<Impl>();
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // The two swap: other keeps this object's closed state and its buffers, so that a
        // move costs no new buffers. An owner that cares about its writes closes first.
        (void)Close();
        std::swap(impl_, other.impl_);
    }
    return *this;
}

Status File::Open(const std::string& devicePath) {
    // An owner that cares about the previous opening's writes closes it first.
    (void)Close();
    return impl_->OpenWith(devicePath, O_RDWR);
}

Status File::OpenReadOnly(const std::string& devicePath) {
    // An owner that cares about the previous opening's writes closes it first.
    (void)Close();
    return impl_->OpenWith(devicePath, O_RDONLY);
}

Status File::Create(const std::string& devicePath) {
    // An owner that cares about the previous opening's writes closes it first.
    (void)Close();
    return impl_->OpenWith(devicePath, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW);
}

Status File::CreateNew(const std::string& devicePath) {
    // An owner that cares about the previous opening's writes closes it first.
    (void)Close();
    return impl_->OpenWith(devicePath, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
}

bool File::IsOpen() const {
    return impl_->fd >= 0;
}

int File::Descriptor() const {
    return impl_->fd;
}

int64_t File::Seek(int64_t offset, Origin origin) {
    Impl& f = *impl_;
    if (f.fd < 0) return -1;
    int64_t base = 0;
    switch (origin) {
        case Origin::kBegin:
            base = 0;
            break;
        case Origin::kCurrent:
            base = f.position;
            break;
        case Origin::kEnd:
            base = f.LogicalLength();
            break;
    }
    int64_t target = base + offset;
    if (target < 0) return -1;
    f.position = target;
    return target;
}

int64_t File::Position() const {
    return impl_->position;
}

int32_t File::Read(void* buffer, int32_t count) {
    Impl& f = *impl_;
    if (f.fd < 0 || count <= 0 || buffer == nullptr) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    while (done < count) {
        int64_t remaining = count - done;
        if (f.position >= f.bufStart && f.position < f.bufStart + f.bufLen) {
            int64_t off = f.position - f.bufStart;
            int64_t n = std::min(remaining, f.bufLen - off);
            std::memcpy(out + done, f.buffer.get() + off, static_cast<size_t>(n));
            done += n;
            f.position += n;
            continue;
        }
        if (remaining >= kCapacity) {
            // A large read goes straight to the file once the buffer's writes are out.
            f.FlushBuffer();
            ssize_t n = PreadAll(f.fd, out + done, static_cast<size_t>(remaining), f.position);
            if (n < 0) f.NoteError(false);
            if (n <= 0) break;
            done += n;
            f.position += n;
            continue;
        }
        if (!f.Fill(f.position)) break;
    }
    return static_cast<int32_t>(done);
}

int32_t File::Write(const void* buffer, int32_t count) {
    Impl& f = *impl_;
    if (f.fd < 0 || !f.writable || count <= 0 || buffer == nullptr) return 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    f.spareLen = 0;
    int64_t done = 0;
    while (done < count) {
        int64_t remaining = count - done;
        bool inWindow = f.position >= f.bufStart && f.position <= f.bufStart + f.bufLen &&
                        f.position < f.bufStart + kCapacity;
        if (inWindow) {
            int64_t off = f.position - f.bufStart;
            int64_t n = std::min(remaining, kCapacity - off);
            Impl::Make(f.buffer);
            std::memcpy(f.buffer.get() + off, in + done, static_cast<size_t>(n));
            if (f.Dirty()) {
                f.dirtyLo = std::min(f.dirtyLo, off);
                f.dirtyHi = std::max(f.dirtyHi, off + n);
            } else {
                f.dirtyLo = off;
                f.dirtyHi = off + n;
            }
            f.bufLen = std::max(f.bufLen, off + n);
            done += n;
            f.position += n;
            continue;
        }
        if (!f.FlushBuffer()) break;
        if (remaining >= kCapacity) {
            ssize_t n = f.WriteThrough(in + done, static_cast<size_t>(remaining), f.position);
            if (n != static_cast<ssize_t>(remaining)) {
                if (n >= 0) errno = ENOSPC;
                f.NoteError(true);
            }
            if (n <= 0) break;
            // The window may hold stale copies of what was just written.
            if (f.position < f.bufStart + f.bufLen && f.position + n > f.bufStart) f.bufLen = 0;
            f.diskLength = std::max(f.diskLength, f.position + n);
            done += n;
            f.position += n;
            continue;
        }
        // Start an empty window at the position; later writes there stay in memory.
        f.bufStart = f.position;
        f.bufLen = 0;
    }
    return static_cast<int32_t>(done);
}

Status File::ReadAt(int64_t offset, void* buffer, int64_t count) const {
    const Impl& f = *impl_;
    if (f.fd < 0) return Status::Error(kFileNotOpen, f.path);
    if (offset < 0 || count < 0) return Status::Error(kReadError, EINVAL, f.path);
    const ssize_t n =
        PreadAll(f.fd, static_cast<uint8_t*>(buffer), static_cast<size_t>(count), offset);
    if (n < 0) return Status::Error(kReadError, errno, f.path);
    // A short read is the end of the file, which the system does not call an error.
    if (n != static_cast<ssize_t>(count)) return Status::Error(kReadError, f.path);
    return Status::Ok();
}

Status File::WriteAt(int64_t offset, const void* buffer, int64_t count) {
    Impl& f = *impl_;
    if (f.fd < 0) return Status::Error(kFileNotOpen, f.path);
    if (!f.writable) return Status::Error(kWriteError, EBADF, f.path);
    if (offset < 0 || count < 0 || buffer == nullptr) {
        return Status::Error(kWriteError, EINVAL, f.path);
    }
    if (count == 0) return Status::Ok();
    if (!f.FlushBuffer()) return f.Failure(kWriteError);
    f.spareLen = 0;
    if (offset < f.bufStart + f.bufLen && offset + count > f.bufStart) f.bufLen = 0;
    const ssize_t n =
        f.WriteThrough(static_cast<const uint8_t*>(buffer), static_cast<size_t>(count), offset);
    if (n > 0) f.diskLength = std::max(f.diskLength, offset + n);
    if (n != static_cast<ssize_t>(count)) {
        if (n >= 0) errno = ENOSPC;
        f.NoteError(true);
        return f.Failure(kWriteError);
    }
    return Status::Ok();
}

Status File::Flush() {
    if (impl_->fd < 0) return Status::Error(kFileNotOpen, impl_->path);
    if (!impl_->FlushBuffer()) return impl_->Failure(kWriteError);
    return Status::Ok();
}

Status File::Sync() {
    Impl& f = *impl_;
    if (f.fd < 0) return Status::Error(kFileNotOpen, f.path);
    const bool flushed = f.FlushBuffer();
    if (!MayDo(Op::kSync) || SyncDescriptor(f.fd) != 0) {
        // What the system held may be lost: the file's state on the disk is not known.
        f.NoteError(true);
        return f.Failure(kWriteError);
    }
    SOLDAON_FAULT_REPORT(Synced(f.fd));
    if (!flushed || f.failed) return Failure();
    return Status::Ok();
}

void File::StartWriteback() {
    Impl& f = *impl_;
    if (f.fd < 0) return;
    f.FlushBuffer();
    StartDescriptorWriteback(f.fd);
}

void File::Guard(RollbackJournal* journal, int slot) {
    impl_->journal = journal;
    impl_->journalSlot = slot;
}

bool File::WriteFailed() const {
    return impl_->failed;
}

Status File::Failure() const {
    if (!impl_->failed) return Status::Ok();
    return Status::Error(kWriteError, impl_->failedError, impl_->path);
}

Status File::Failure(int16_t code) const {
    return impl_->Failure(code);
}

Status File::SetLength(int64_t length) {
    Impl& f = *impl_;
    if (f.fd < 0) return Status::Error(kFileNotOpen, f.path);
    if (!f.writable) return Status::Error(kWriteError, EBADF, f.path);
    if (length < 0) return Status::Error(kWriteError, EINVAL, f.path);
    const bool flushed = f.FlushBuffer();
    f.spareLen = 0;
    // A cut loses the bytes past the new length; the journal keeps them first.
    const bool kept =
        f.journal == nullptr || f.journal->Protect(f.journalSlot, f.fd, length,
                                                   std::max<int64_t>(0, f.diskLength - length));
    if (!kept || !MayDo(Op::kLength) || ::ftruncate(f.fd, static_cast<off_t>(length)) != 0) {
        f.NoteError(true);
        return f.Failure(kWriteError);
    }
    SOLDAON_FAULT_REPORT(LengthSet(f.fd, length));
    f.diskLength = length;
    if (f.bufStart + f.bufLen > length) f.bufLen = std::max<int64_t>(0, length - f.bufStart);
    if (!flushed) return Failure();
    return Status::Ok();
}

int64_t File::Length() const {
    if (impl_->fd < 0) return -1;
    return impl_->LogicalLength();
}

Status File::Close() {
    Impl& f = *impl_;
    if (f.fd < 0) return Status::Ok();
    const bool flushed = f.FlushBuffer();
    Status result = flushed ? Status::Ok() : f.Failure(kWriteError);
    if (::close(f.fd) != 0 && result.ok()) result = Status::Error(kWriteError, errno, f.path);
    f.Reset();
    return result;
}

Status File::Remove(const std::string& devicePath) {
    if (!MayDo(Op::kRemove)) return Status::Error(kWriteError, errno, devicePath);
    const std::string host = DevicePathToHost(devicePath);
    if (::unlink(host.c_str()) != 0) return Status::Error(kWriteError, errno, devicePath);
    SOLDAON_FAULT_REPORT(Removed(host));
    return Status::Ok();
}

Status File::Rename(const std::string& fromDevicePath, const std::string& toDevicePath) {
    if (!MayDo(Op::kRename)) return Status::Error(kWriteError, errno, toDevicePath);
    const std::string from = DevicePathToHost(fromDevicePath);
    const std::string to = DevicePathToHost(toDevicePath);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return Status::Error(kWriteError, errno, toDevicePath);
    }
    SOLDAON_FAULT_REPORT(Renamed(from, to));
    // The new name lasts only once its folder is on the disk; a rename that the folder's sync
    // fails to make last is reported failed, though the name has changed here.
    const std::string folder = FolderOf(to);
    int error = SyncHostFolder(folder);
    if (FolderOf(from) != folder) {
        const int fromError = SyncHostFolder(FolderOf(from));
        if (error == 0) error = fromError;
    }
    if (error != 0) return Status::Error(kWriteError, error, toDevicePath);
    return Status::Ok();
}

File::Exchanged File::Exchange(const std::string& aDevicePath, const std::string& bDevicePath) {
#ifdef SOLDAON_FILE_FAULTS
    if (faults::SwapsAreUnsupported()) return Exchanged::kUnsupported;
#endif
    if (!MayDo(Op::kRename)) return Exchanged::kFailed;
    const std::string a = DevicePathToHost(aDevicePath);
    const std::string b = DevicePathToHost(bDevicePath);
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) {
        return errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ? Exchanged::kUnsupported
                                                                         : Exchanged::kFailed;
    }
    SOLDAON_FAULT_REPORT(NamesExchanged(a, b));
    return Exchanged::kDone;
}

Status File::SyncFolder(const std::string& devicePath) {
    const int error = SyncHostFolder(FolderOf(DevicePathToHost(devicePath)));
    if (error != 0) return Status::Error(kWriteError, error, devicePath);
    return Status::Ok();
}

bool File::IsRegularOrMissing(const std::string& devicePath) {
    struct stat st {};
    if (::stat(DevicePathToHost(devicePath).c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

bool File::Exists(const std::string& devicePath) {
    struct stat st {};
    return ::stat(DevicePathToHost(devicePath).c_str(), &st) == 0;
}

}  // namespace soldaon
