// SPDX-License-Identifier: MIT
#include "platform/RollbackJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <random>
#include <utility>

#include "platform/ByteOrder.h"
#include "platform/DevicePath.h"

namespace soldaon {

namespace {

constexpr uint8_t kMagic[4] = {'S', 'D', 'J', '2'};
constexpr size_t kHeaderFixed = 12;  // magic, nonce, file count
constexpr size_t kPerFile = 20;      // length at the start, most length, sample check
constexpr size_t kRecordHead = 16;   // slot, offset, byte count
constexpr size_t kCrcSize = 4;
// A record never holds more than this many old bytes; longer ranges are split.
constexpr int64_t kMostPerRecord = 1 << 20;
// The offset of the replacement mark.
constexpr int64_t kReplacedMark = -1;
// A file's sample: this many bytes at its start and as many at its end.
constexpr int64_t kSampleBytes = 4096;
constexpr int64_t kUnlimited = std::numeric_limits<int64_t>::max();

uint32_t Crc(uint32_t seed, const uint8_t* data, size_t size) {
    return static_cast<uint32_t>(::crc32(static_cast<uLong>(seed), data, static_cast<uInt>(size)));
}

void StoreU64(uint8_t* p, uint64_t v) {
    StoreU32(p, static_cast<uint32_t>(v));
    StoreU32(p + 4, static_cast<uint32_t>(v >> 32));
}

int64_t LoadI64(const uint8_t* p) {
    return static_cast<int64_t>(static_cast<uint64_t>(LoadU32(p)) |
                                (static_cast<uint64_t>(LoadU32(p + 4)) << 32));
}

// The guarded files' descriptors keep O_NONBLOCK (File.cpp), which regular files ignore; an
// EAGAIN all the same clears it and the read is made again.
bool PreadAll(int fd, uint8_t* data, int64_t count, int64_t offset) {
    int64_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd, data + done, static_cast<size_t>(count - done),
                            static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags >= 0 && (flags & O_NONBLOCK) != 0 &&
                ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
                continue;
            }
        }
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

size_t HeaderSize(size_t files) {
    return kHeaderFixed + kPerFile * files + kCrcSize;
}

std::vector<uint8_t> Header(uint32_t nonce, const std::vector<int64_t>& lengths,
                            const std::vector<int64_t>& limits,
                            const std::vector<uint32_t>& samples) {
    std::vector<uint8_t> h(HeaderSize(lengths.size()));
    std::memcpy(h.data(), kMagic, sizeof kMagic);
    StoreU32(h.data() + 4, nonce);
    StoreU32(h.data() + 8, static_cast<uint32_t>(lengths.size()));
    for (size_t i = 0; i < lengths.size(); ++i) {
        uint8_t* p = h.data() + kHeaderFixed + kPerFile * i;
        StoreU64(p, static_cast<uint64_t>(lengths[i]));
        StoreU64(p + 8, static_cast<uint64_t>(limits[i]));
        StoreU32(p + 16, samples[i]);
    }
    const size_t body = h.size() - kCrcSize;
    StoreU32(h.data() + body, Crc(0, h.data(), body));
    return h;
}

// The ranges of a file of the given length that its sample covers.
std::vector<std::pair<int64_t, int64_t>> SampleRanges(int64_t length) {
    std::vector<std::pair<int64_t, int64_t>> ranges = {{0, std::min(length, kSampleBytes)}};
    if (length > kSampleBytes) {
        ranges.emplace_back(std::max(kSampleBytes, length - kSampleBytes), length);
    }
    return ranges;
}

// The length of the file at path, -1 when it cannot be opened.
int64_t LengthAt(const std::string& path) {
    File f;
    return f.OpenReadOnly(path) ? f.Length() : -1;
}

// The check of a sample: CRC-32 of its ranges' bytes, one after another.
uint32_t SampleCheck(const File& file, int64_t length, bool* read) {
    uint32_t crc = 0;
    *read = true;
    for (auto [from, to] : SampleRanges(length)) {
        std::vector<uint8_t> bytes(static_cast<size_t>(to - from));
        if (!bytes.empty() && !file.ReadAt(from, bytes.data(), to - from)) *read = false;
        crc = Crc(crc, bytes.data(), bytes.size());
    }
    return crc;
}

}  // namespace

RollbackJournal::RollbackJournal(std::string journalPath) : path_(std::move(journalPath)) {}

RollbackJournal::~RollbackJournal() {
    Abandon();
}

bool RollbackJournal::Begin(const std::vector<File*>& files,
                            const std::vector<std::string>& paths) {
    if (active_ || files.empty() || files.size() != paths.size() ||
        files.size() > static_cast<size_t>(kMaxFiles)) {
        return false;
    }
    std::vector<int64_t> lengths;
    std::vector<uint32_t> samples;
    for (File* f : files) {
        if (f == nullptr || !f->IsOpen() || !f->Flush()) return false;
        lengths.push_back(f->Length());
        bool read = false;
        samples.push_back(SampleCheck(*f, lengths.back(), &read));
        if (!read) return false;
    }
    files_ = files;
    paths_ = paths;
    lengths_ = std::move(lengths);
    limits_.assign(files.size(), kUnlimited);
    samples_ = std::move(samples);
    kept_.assign(files.size(), {});
    saved_.clear();
    broken_ = false;
    created_ = false;
    replaced_ = -1;
    replacement_.Close();
    std::random_device seed;
    nonce_ = static_cast<uint32_t>(seed());
    active_ = true;
    for (size_t i = 0; i < files_.size(); ++i) files_[i]->Guard(this, static_cast<int>(i));
    return true;
}

bool RollbackJournal::LimitLength(int slot, int64_t most) {
    if (!active_ || created_ || slot < 0 || static_cast<size_t>(slot) >= files_.size()) {
        return false;
    }
    limits_[static_cast<size_t>(slot)] = std::max(most, lengths_[static_cast<size_t>(slot)]);
    return true;
}

std::vector<std::pair<int64_t, int64_t>> RollbackJournal::Gaps(size_t slot, int64_t offset,
                                                               int64_t length) const {
    const int64_t start = std::max<int64_t>(offset, 0);
    const int64_t end = std::min(offset + length, lengths_[slot]);
    std::vector<std::pair<int64_t, int64_t>> gaps;
    if (start >= end) return gaps;
    const std::map<int64_t, int64_t>& kept = kept_[slot];
    int64_t at = start;
    auto it = kept.upper_bound(at);
    if (it != kept.begin()) {
        auto before = std::prev(it);
        if (before->second > at) at = before->second;
    }
    for (; at < end; ++it) {
        const int64_t next = it == kept.end() ? end : std::min(it->first, end);
        if (next > at) gaps.emplace_back(at, next);
        if (it == kept.end()) break;
        at = std::max(at, it->second);
    }
    return gaps;
}

void RollbackJournal::MarkKept(size_t slot, int64_t from, int64_t to) {
    // Neighbours are joined so that the map stays small.
    std::map<int64_t, int64_t>& kept = kept_[slot];
    int64_t lo = from;
    int64_t hi = to;
    auto next = kept.lower_bound(lo);
    if (next != kept.begin()) {
        auto prev = std::prev(next);
        if (prev->second == lo) {
            lo = prev->first;
            kept.erase(prev);
        }
    }
    next = kept.find(hi);
    if (next != kept.end()) {
        hi = next->second;
        kept.erase(next);
    }
    kept[lo] = hi;
}

bool RollbackJournal::Keep(const std::vector<Range>& ranges, int fd) {
    if (!active_ || broken_) return false;
    std::vector<Saved> records;
    for (const Range& range : ranges) {
        if (range.slot < 0 || static_cast<size_t>(range.slot) >= files_.size()) return false;
        const size_t s = static_cast<size_t>(range.slot);
        for (auto [from, to] : Gaps(s, range.offset, range.length)) {
            for (int64_t piece = from; piece < to; piece += kMostPerRecord) {
                const int64_t n = std::min(kMostPerRecord, to - piece);
                Saved r{range.slot, piece, std::vector<uint8_t>(static_cast<size_t>(n))};
                const bool read = fd >= 0 ? PreadAll(fd, r.bytes.data(), n, piece)
                                          : files_[s]->ReadAt(piece, r.bytes.data(), n);
                if (!read) {
                    broken_ = true;
                    return false;
                }
                records.push_back(std::move(r));
            }
            MarkKept(s, from, to);  // so that a later range of this call does not keep it twice
        }
    }
    // Nothing old may be overwritten, but the journal with the lengths to cut back to must
    // exist before a file grows.
    if (records.empty() && created_) return true;
    if (!Append(records)) {
        broken_ = true;
        return false;
    }
    for (Saved& r : records) saved_.push_back(std::move(r));
    return true;
}

bool RollbackJournal::Protect(int slot, int fd, int64_t offset, int64_t length) {
    return fd >= 0 && Keep({{slot, offset, length}}, fd);
}

bool RollbackJournal::KeepAhead(const std::vector<Range>& ranges) {
    return Keep(ranges, -1);
}

bool RollbackJournal::Append(const std::vector<Saved>& records) {
    std::vector<uint8_t> bytes;
    // The mark goes with the first record: Replace comes before anything is appended.
    const bool mark = replaced_ >= 0 && !created_;
    size_t size = mark ? kRecordHead + kCrcSize : 0;
    for (const Saved& r : records) size += kRecordHead + r.bytes.size() + kCrcSize;
    if (!created_) {
        if (!file_.Create(path_)) return false;
        bytes = Header(nonce_, lengths_, limits_, samples_);
    }
    bytes.reserve(bytes.size() + size);  // one allocation for what may be megabytes
    auto record = [&](int slot, int64_t offset, const std::vector<uint8_t>& old) {
        const size_t at = bytes.size();
        bytes.resize(at + kRecordHead + old.size() + kCrcSize);
        uint8_t* p = bytes.data() + at;
        StoreU32(p, static_cast<uint32_t>(slot));
        StoreU64(p + 4, static_cast<uint64_t>(offset));
        StoreU32(p + 12, static_cast<uint32_t>(old.size()));
        if (!old.empty()) std::memcpy(p + kRecordHead, old.data(), old.size());
        const size_t body = kRecordHead + old.size();
        StoreU32(p + body, Crc(nonce_, p, body));
    };
    if (mark) record(replaced_, kReplacedMark, {});
    for (const Saved& r : records) record(r.slot, r.offset, r.bytes);
    if (file_.Seek(0, File::Origin::kEnd) < 0) return false;
    for (size_t done = 0; done < bytes.size();) {
        const int32_t n = static_cast<int32_t>(std::min<size_t>(bytes.size() - done, 1 << 30));
        if (file_.Write(bytes.data() + done, n) != n) return false;
        done += static_cast<size_t>(n);
    }
    if (!file_.Sync()) return false;
    if (!created_) {
        // The journal's name (and the replacement's) must last before any guarded file
        // changes.
        if (!File::SyncFolder(path_)) return false;
        created_ = true;
    }
    return true;
}

std::string RollbackJournal::ReplacementPath(const std::string& path) {
    return path + ".new";
}

File* RollbackJournal::Replace(int slot) {
    if (!active_ || broken_ || created_ || replaced_ >= 0 || slot < 0 ||
        static_cast<size_t>(slot) >= files_.size()) {
        return nullptr;
    }
    // Swapping names would turn a second name (a hard link) or a symbolic link into a file of
    // its own, away from what it named.
    struct stat st {};
    struct stat named {};
    if (::fstat(files_[static_cast<size_t>(slot)]->Descriptor(), &st) != 0 ||
        !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        ::lstat(DevicePathToHost(paths_[static_cast<size_t>(slot)]).c_str(), &named) != 0 ||
        !S_ISREG(named.st_mode) || named.st_ino != st.st_ino || named.st_dev != st.st_dev) {
        return nullptr;
    }
    const std::string path = ReplacementPath(paths_[static_cast<size_t>(slot)]);
    if (!replacement_.Create(path) || replacement_.Length() != 0 ||
        ::fchmod(replacement_.Descriptor(), st.st_mode & 07777) != 0) {
        replacement_.Close();
        File::Remove(path);
        return nullptr;
    }
    replaced_ = slot;
    return &replacement_;
}

bool RollbackJournal::PutReplacementInPlace() {
    const size_t s = static_cast<size_t>(replaced_);
    const std::string path = ReplacementPath(paths_[s]);
    if (!replacement_.Sync()) return false;
    switch (File::Exchange(path, paths_[s])) {
        case File::Exchanged::kDone:
            return File::SyncFolder(paths_[s]);
        case File::Exchanged::kFailed:
            return false;
        case File::Exchanged::kUnsupported:
            break;
    }
    // No swap here: the new content goes into the file itself, its old bytes kept first.
    File& target = *files_[s];
    const int64_t length = replacement_.Length();
    std::vector<uint8_t> piece(static_cast<size_t>(std::min<int64_t>(length, kMostPerRecord)));
    for (int64_t at = 0; at < length;) {
        const int64_t n = std::min<int64_t>(kMostPerRecord, length - at);
        const auto count = static_cast<int32_t>(n);
        if (!replacement_.ReadAt(at, piece.data(), n) ||
            target.Seek(at, File::Origin::kBegin) < 0 ||
            target.Write(piece.data(), count) != count) {
            return false;
        }
        at += n;
    }
    if (target.Length() > length && !target.SetLength(length)) return false;
    if (!target.Flush()) return false;
    replacement_.Close();
    return File::Remove(path);
}

bool RollbackJournal::UndoReplacement(const std::string& path, int64_t startLength) {
    const std::string spare = ReplacementPath(path);
    if (!File::Exists(spare)) return true;  // never made, or undone already
    if (LengthAt(path) != startLength && LengthAt(spare) == startLength) {
        // The names were swapped: the old content is back under its name in one step.
        return File::Rename(spare, path);
    }
    return File::Remove(spare);
}

void RollbackJournal::Unguard() {
    for (File* f : files_) {
        if (f != nullptr) f->Guard(nullptr, 0);
    }
}

bool RollbackJournal::Commit() {
    if (!active_ || broken_) return false;
    // The files are written out side by side; each sync then waits for its own file only.
    for (File* f : files_) f->StartWriteback();
    if (replacement_.IsOpen()) replacement_.StartWriteback();
    if (replaced_ >= 0 && !PutReplacementInPlace()) return false;
    for (File* f : files_) {
        if (!f->Sync()) return false;
    }
    if (created_ && !Empty(file_, path_)) return false;
    if (replacement_.IsOpen()) {
        // The old content, under the replacement's name since the swap.
        replacement_.Close();
        File::Remove(ReplacementPath(paths_[static_cast<size_t>(replaced_)]));
    }
    Unguard();
    files_.clear();
    file_.Close();
    active_ = false;
    saved_.clear();
    return true;
}

bool RollbackJournal::Rollback() {
    if (!active_) return false;
    files_.clear();
    replacement_.Close();
    const bool undone = replaced_ < 0 || UndoReplacement(paths_[static_cast<size_t>(replaced_)],
                                                         lengths_[static_cast<size_t>(replaced_)]);
    const bool restored = undone && Restore(paths_, lengths_, saved_);
    bool done = restored;
    if (restored && created_) done = Empty(file_, path_);
    file_.Close();
    active_ = false;
    saved_.clear();
    return done;
}

void RollbackJournal::Abandon() {
    if (!active_) return;
    files_.clear();
    replacement_.Close();
    file_.Close();
    active_ = false;
    saved_.clear();
}

bool RollbackJournal::Restore(const std::vector<std::string>& paths,
                              const std::vector<int64_t>& lengths,
                              const std::vector<Saved>& records) {
    bool ok = true;
    for (size_t s = 0; s < paths.size(); ++s) {
        File f;
        if (!f.Open(paths[s])) {
            ok = false;
            continue;
        }
        for (const Saved& r : records) {
            if (static_cast<size_t>(r.slot) != s) continue;
            const int32_t n = static_cast<int32_t>(r.bytes.size());
            if (f.Seek(r.offset, File::Origin::kBegin) != r.offset ||
                f.Write(r.bytes.data(), n) != n) {
                ok = false;
            }
        }
        if (f.Length() != lengths[s] && !f.SetLength(lengths[s])) ok = false;
        ok = f.Sync() && ok;
    }
    return ok;
}

bool RollbackJournal::Empty(File& journal, const std::string& journalPath) {
    // Emptied and synced, the journal is cold whether or not its removal lasts.
    if (!journal.IsOpen() && !journal.Open(journalPath)) return false;
    if (!journal.SetLength(0) || !journal.Sync()) return false;
    journal.Close();
    File::Remove(journalPath);
    return true;
}

bool RollbackJournal::Present(const std::string& journalPath) {
    return File::Exists(journalPath);
}

std::string RollbackJournal::SetAsidePath(const std::string& journalPath) {
    return journalPath + "-stale";
}

void RollbackJournal::RemoveLeftovers(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const std::string spare = ReplacementPath(path);
        if (File::Exists(spare)) File::Remove(spare);
    }
}

RollbackJournal::Read RollbackJournal::ReadJournal(File& journal, size_t files,
                                                   Contents& contents) {
    const int64_t length = journal.Length();
    if (length < 0) return Read::kUnreadable;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!bytes.empty() && !journal.ReadAt(0, bytes.data(), length)) return Read::kUnreadable;

    // The header, with each file's length at the start, limit and sample.
    const size_t headerSize = HeaderSize(files);
    const bool hot = bytes.size() >= headerSize && std::memcmp(bytes.data(), kMagic, 4) == 0 &&
                     LoadU32(bytes.data() + 8) == files &&
                     LoadU32(bytes.data() + headerSize - kCrcSize) ==
                         Crc(0, bytes.data(), headerSize - kCrcSize);
    if (!hot) return Read::kCold;
    const uint32_t nonce = LoadU32(bytes.data() + 4);
    for (size_t i = 0; i < files; ++i) {
        const uint8_t* p = bytes.data() + kHeaderFixed + kPerFile * i;
        contents.lengths.push_back(LoadI64(p));
        contents.limits.push_back(LoadI64(p + 8));
        contents.samples.push_back(LoadU32(p + 16));
        if (contents.lengths.back() < 0) return Read::kUnreadable;
    }

    // The records, up to the first that does not check.
    for (size_t at = headerSize; at + kRecordHead + kCrcSize <= bytes.size();) {
        const uint8_t* p = bytes.data() + at;
        const uint32_t slot = LoadU32(p);
        const int64_t offset = LoadI64(p + 4);
        const size_t count = LoadU32(p + 12);
        const size_t body = kRecordHead + count;
        const bool mark = offset == kReplacedMark && count == 0;
        if (count > bytes.size() - at - kRecordHead - kCrcSize ||
            LoadU32(p + body) != Crc(nonce, p, body) || slot >= files || (offset < 0 && !mark)) {
            break;
        }
        if (mark) {
            contents.replaced = static_cast<int>(slot);
        } else {
            contents.records.push_back(
                {static_cast<int>(slot), offset,
                 std::vector<uint8_t>(p + kRecordHead, p + kRecordHead + count)});
        }
        at += body + kCrcSize;
    }
    return Read::kHot;
}

bool RollbackJournal::Guards(const std::vector<std::string>& paths, const Contents& contents) {
    for (size_t s = 0; s < paths.size(); ++s) {
        const int64_t start = contents.lengths[s];
        // A replaced file's old content is under the replacement's name once the names were
        // swapped (UndoReplacement tells it so too), and was never written.
        std::string path = paths[s];
        if (static_cast<int>(s) == contents.replaced) {
            const std::string spare = ReplacementPath(path);
            if (File::Exists(spare) && LengthAt(path) != start && LengthAt(spare) == start) {
                path = spare;
            }
        }
        File f;
        if (!f.OpenReadOnly(path)) return false;
        const int64_t length = f.Length();
        if (length < 0 || length > contents.limits[s]) return false;
        // The sample as it was at the start: the file's bytes, with the kept old bytes over
        // them; a byte that neither gives (cut off and not kept) fails the check.
        uint32_t crc = 0;
        for (auto [from, to] : SampleRanges(start)) {
            const size_t n = static_cast<size_t>(to - from);
            std::vector<uint8_t> bytes(n);
            std::vector<bool> known(n, false);
            const int64_t present = std::clamp<int64_t>(length - from, 0, to - from);
            if (present > 0) {
                if (!f.ReadAt(from, bytes.data(), present)) return false;
                std::fill(known.begin(), known.begin() + present, true);
            }
            for (const Saved& r : contents.records) {
                if (static_cast<size_t>(r.slot) != s) continue;
                const int64_t lo = std::max(from, r.offset);
                const int64_t hi = std::min(to, r.offset + static_cast<int64_t>(r.bytes.size()));
                for (int64_t at = lo; at < hi; ++at) {
                    bytes[static_cast<size_t>(at - from)] =
                        r.bytes[static_cast<size_t>(at - r.offset)];
                    known[static_cast<size_t>(at - from)] = true;
                }
            }
            if (std::find(known.begin(), known.end(), false) != known.end()) return false;
            crc = Crc(crc, bytes.data(), bytes.size());
        }
        if (crc != contents.samples[s]) return false;
    }
    return true;
}

RollbackJournal::Found RollbackJournal::Examine(const std::string& journalPath,
                                                const std::vector<std::string>& paths) {
    if (!File::Exists(journalPath)) return Found::kNone;
    File journal;
    if (!journal.OpenReadOnly(journalPath)) return Found::kUnreadable;
    Contents contents;
    switch (ReadJournal(journal, paths.size(), contents)) {
        case Read::kCold:
            return Found::kNone;
        case Read::kUnreadable:
            return Found::kUnreadable;
        case Read::kHot:
            break;
    }
    return Guards(paths, contents) ? Found::kHot : Found::kStale;
}

RollbackJournal::Recovery RollbackJournal::Recover(const std::string& journalPath,
                                                   const std::vector<std::string>& paths) {
    if (!File::Exists(journalPath)) return Recovery::kNone;
    File journal;
    if (!journal.Open(journalPath)) return Recovery::kFailed;
    Contents contents;
    switch (ReadJournal(journal, paths.size(), contents)) {
        case Read::kCold:
            journal.Close();
            File::Remove(journalPath);
            return Recovery::kNone;
        case Read::kUnreadable:
            return Recovery::kFailed;
        case Read::kHot:
            break;
    }
    if (!Guards(paths, contents)) {
        // Other files took these names since the journal was written: playing it back would
        // cut them to the old lengths and write the old bytes into them. The journal is kept
        // aside, and the replacement it made, which belongs to the old files, goes.
        journal.Close();
        if (contents.replaced >= 0) {
            File::Remove(ReplacementPath(paths[static_cast<size_t>(contents.replaced)]));
        }
        return File::Rename(journalPath, SetAsidePath(journalPath)) ? Recovery::kSetAside
                                                                    : Recovery::kFailed;
    }
    if (contents.replaced >= 0 &&
        !UndoReplacement(paths[static_cast<size_t>(contents.replaced)],
                         contents.lengths[static_cast<size_t>(contents.replaced)])) {
        return Recovery::kFailed;
    }
    if (!Restore(paths, contents.lengths, contents.records)) return Recovery::kFailed;
    return Empty(journal, journalPath) ? Recovery::kRolledBack : Recovery::kFailed;
}

}  // namespace soldaon
