// SPDX-License-Identifier: MIT
#include "platform/RollbackJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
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
// The offset of the replacement mark, and of a shifted range's record.
constexpr int64_t kReplacedMark = -1;
constexpr int64_t kShiftedMark = -2;
constexpr size_t kShiftHead = 20;  // from, to, shift
// A file's sample: this many bytes at its start and as many at its end.
constexpr int64_t kSampleBytes = 4096;
constexpr int64_t kUnlimited = std::numeric_limits<int64_t>::max();

// The header is summed from seed 0 and the records from the journal's nonce, so that a record
// written under another nonce does not check here.
uint32_t Crc(uint32_t seed, const uint8_t* data, size_t size) {
    return static_cast<uint32_t>(::crc32(static_cast<uLong>(seed), data, static_cast<uInt>(size)));
}

void StoreU64(uint8_t* p, uint64_t v) {
    StoreU32(p, static_cast<uint32_t>(v));
    StoreU32(p + 4, static_cast<uint32_t>(v >> 32));
}

// Joined as unsigned halves, low half first as StoreU64 writes them, so that no sign bit spreads.
// An offset of -1 is stored as two halves of all ones and comes back as -1.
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
            // The read is repeated only when the flag was set and has now been cleared, so an
            // EAGAIN from another cause ends in failure rather than an endless loop. The flag
            // belongs to the opening, so duplicates of fd lose it too.
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags >= 0 && (flags & O_NONBLOCK) != 0 &&
                ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
                continue;
            }
        }
        // End of file (0) is a failure as well: the caller needs all count bytes, and a short old
        // copy could not restore the range.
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

// A change still open at destruction is not undone here. Its journal stays on disk, if one was
// made, for Recover to roll back.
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
    shifted_.clear();
    broken_ = false;
    failure_ = Status::Ok();
    created_ = false;
    replaced_ = -1;
    (void)replacement_.Close();  // cleanup: the next opening deals with what stays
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

// Finds the parts of a range whose old bytes are not saved yet. Bytes past the starting length are
// left out, since cutting the file back removes them. With a length of 320 and 0-100 and 200-300
// kept, offset 50 and length 300 give 50 to 320 after clipping; the start moves to 100, and the
// gaps are 100-200 and 300-320. Ends are exclusive.
std::vector<std::pair<int64_t, int64_t>> RollbackJournal::Gaps(size_t slot, int64_t offset,
                                                               int64_t length) const {
    const int64_t start = std::max<int64_t>(offset, 0);
    const int64_t end = std::min(offset + length, lengths_[slot]);
    std::vector<std::pair<int64_t, int64_t>> gaps;
    if (start >= end) return gaps;
    const std::map<int64_t, int64_t>& kept = kept_[slot];
    int64_t at = start;
    auto it = kept.upper_bound(at);
    // The range that begins at or before the start may reach over it, and upper_bound has stepped
    // past that one.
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

// Expects a range that Gaps returned, which overlaps nothing kept, so only ranges that touch it
// exactly need joining. With 0-100 and 200-300 kept, adding 100-200 takes in both neighbours and
// leaves the single entry 0-300.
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

int64_t RollbackJournal::Shifted::Units() const {
    return (range.to - range.from + kShiftUnit - 1) / kShiftUnit;
}

bool RollbackJournal::Shifted::OldUnit(const File& file, int64_t k,
                                       std::vector<uint8_t>& bytes) const {
    const int64_t at = range.from + k * kShiftUnit;
    const int64_t n = std::min(kShiftUnit, range.to - at);
    std::vector<uint8_t> now(static_cast<size_t>(n));
    if (!file.ReadAt(at, now.data(), n)) return false;
    if (Crc(0, now.data(), now.size()) == checks[static_cast<size_t>(k)]) {
        bytes = std::move(now);
        return true;
    }
    // Moved: byte b holds the old byte of b - shift; the bytes that left the unit are kept.
    const int64_t step = std::abs(int64_t{range.shift});
    const int64_t out = std::min(step, n);
    const uint8_t* kept = moved.data() + k * step;
    bytes.assign(static_cast<size_t>(n), 0);
    if (range.shift > 0) {
        std::memcpy(bytes.data(), now.data() + out, static_cast<size_t>(n - out));
        std::memcpy(bytes.data() + (n - out), kept, static_cast<size_t>(out));
    } else {
        std::memcpy(bytes.data() + out, now.data(), static_cast<size_t>(n - out));
        std::memcpy(bytes.data(), kept, static_cast<size_t>(out));
    }
    return Crc(0, bytes.data(), bytes.size()) == checks[static_cast<size_t>(k)];
}

bool RollbackJournal::MakeShifted(const Shift& shift, Shifted& shifted, bool* readFailed) {
    *readFailed = false;
    if (shift.slot < 0 || static_cast<size_t>(shift.slot) >= files_.size()) return false;
    const size_t s = static_cast<size_t>(shift.slot);
    const int64_t step = std::abs(int64_t{shift.shift});
    if (shift.from < 0 || shift.from % kShiftUnit != 0 || shift.to <= shift.from ||
        shift.to > lengths_[s] || step == 0 || step >= kShiftUnit) {
        return false;
    }
    const std::vector<std::pair<int64_t, int64_t>> gaps =
        Gaps(s, shift.from, shift.to - shift.from);
    if (gaps.size() != 1 || gaps[0] != std::make_pair(shift.from, shift.to)) return false;
    shifted.range = shift;
    shifted.checks.clear();
    shifted.moved.clear();
    // A piece of whole units at a time.
    constexpr int64_t kPiece = kMostPerRecord - kMostPerRecord % kShiftUnit;
    std::vector<uint8_t> piece(static_cast<size_t>(std::min(kPiece, shift.to - shift.from)));
    for (int64_t at = shift.from; at < shift.to; at += kPiece) {
        const int64_t n = std::min(kPiece, shift.to - at);
        if (!files_[s]->ReadAt(at, piece.data(), n)) {
            *readFailed = true;
            return false;
        }
        for (int64_t u = 0; u < n; u += kShiftUnit) {
            const int64_t len = std::min(kShiftUnit, n - u);
            const uint8_t* unit = piece.data() + u;
            shifted.checks.push_back(Crc(0, unit, static_cast<size_t>(len)));
            const int64_t out = std::min(step, len);
            const uint8_t* leaving = shift.shift > 0 ? unit + (len - out) : unit;
            shifted.moved.insert(shifted.moved.end(), leaving, leaving + out);
        }
    }
    MarkKept(s, shift.from, shift.to);
    return true;
}

bool RollbackJournal::Keep(const std::vector<Range>& ranges, const std::vector<Shift>& shifts,
                           int fd) {
    if (!active_ || broken_) return false;
    std::vector<Shifted> moves;
    std::vector<Range> all;
    for (const Shift& shift : shifts) {
        Shifted shifted;
        bool readFailed = false;
        if (MakeShifted(shift, shifted, &readFailed)) {
            moves.push_back(std::move(shifted));
        } else if (readFailed) {
            broken_ = true;
            return false;
        } else {
            all.push_back({shift.slot, shift.from, shift.to - shift.from});
        }
    }
    all.insert(all.end(), ranges.begin(), ranges.end());
    std::vector<Saved> records;
    for (const Range& range : all) {
        if (range.slot < 0 || static_cast<size_t>(range.slot) >= files_.size()) return false;
        const size_t s = static_cast<size_t>(range.slot);
        for (auto [from, to] : Gaps(s, range.offset, range.length)) {
            for (int64_t piece = from; piece < to; piece += kMostPerRecord) {
                const int64_t n = std::min(kMostPerRecord, to - piece);
                Saved r{range.slot, piece, std::vector<uint8_t>(static_cast<size_t>(n))};
                const bool read = fd >= 0 ? PreadAll(fd, r.bytes.data(), n, piece)
                                          : files_[s]->ReadAt(piece, r.bytes.data(), n).ok();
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
    if (records.empty() && moves.empty() && created_) return true;
    if (!Append(records, moves)) {
        broken_ = true;
        return false;
    }
    for (Saved& r : records) saved_.push_back(std::move(r));
    for (Shifted& m : moves) shifted_.push_back(std::move(m));
    return true;
}

bool RollbackJournal::Protect(int slot, int fd, int64_t offset, int64_t length) {
    return fd >= 0 && Keep({{slot, offset, length}}, {}, fd);
}

bool RollbackJournal::KeepAhead(const std::vector<Range>& ranges,
                                const std::vector<Shift>& shifts) {
    return Keep(ranges, shifts, -1);
}

bool RollbackJournal::Append(const std::vector<Saved>& records,
                             const std::vector<Shifted>& shifts) {
    std::vector<uint8_t> bytes;
    // The mark goes with the first record: Replace comes before anything is appended.
    const bool mark = replaced_ >= 0 && !created_;
    size_t size = mark ? kRecordHead + kCrcSize : 0;
    for (const Saved& r : records) size += kRecordHead + r.bytes.size() + kCrcSize;
    std::vector<std::vector<uint8_t>> payloads;
    for (const Shifted& m : shifts) {
        std::vector<uint8_t>& p = payloads.emplace_back(kShiftHead);
        StoreU64(p.data(), static_cast<uint64_t>(m.range.from));
        StoreU64(p.data() + 8, static_cast<uint64_t>(m.range.to));
        StoreU32(p.data() + 16, static_cast<uint32_t>(m.range.shift));
        const int64_t step = std::abs(int64_t{m.range.shift});
        for (int64_t k = 0; k < m.Units(); ++k) {
            const int64_t at = m.range.from + k * kShiftUnit;
            const int64_t out = std::min(step, std::min(kShiftUnit, m.range.to - at));
            uint8_t check[4];
            StoreU32(check, m.checks[static_cast<size_t>(k)]);
            p.insert(p.end(), check, check + 4);
            const uint8_t* kept = m.moved.data() + k * step;
            p.insert(p.end(), kept, kept + out);
        }
        size += kRecordHead + p.size() + kCrcSize;
    }
    // The empty journal that the last change left is written again: its name lasts already.
    bool named = false;
    if (!created_) {
        named = !Present(path_) && File::Exists(path_);
        if (Status opened = named ? file_.Open(path_) : file_.Create(path_); !opened) {
            failure_ = std::move(opened);
            return false;
        }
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
    for (size_t i = 0; i < shifts.size(); ++i) {
        record(shifts[i].range.slot, kShiftedMark, payloads[i]);
    }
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
        if (!named || replaced_ >= 0) {
            if (Status synced = File::SyncFolder(path_); !synced) {
                failure_ = std::move(synced);
                return false;
            }
        }
        created_ = true;
    }
    return true;
}

// The added suffix keeps both names in one folder, so the swap stays within one file system and
// one folder sync covers both.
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
    if (Status made = replacement_.Create(path); !made) {
        failure_ = std::move(made);
        return nullptr;
    }
    if (replacement_.Length() != 0 ||
        ::fchmod(replacement_.Descriptor(), st.st_mode & 07777) != 0) {
        (void)replacement_.Close();  // cleanup: the next opening deals with what stays
        (void)File::Remove(path);    // cleanup: the next opening deals with what stays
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
            failure_ = File::SyncFolder(paths_[s]);
            return failure_.ok();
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
    (void)replacement_.Close();  // cleanup: the next opening deals with what stays
    failure_ = File::Remove(path);
    return failure_.ok();
}

bool RollbackJournal::UndoReplacement(const std::string& path, int64_t startLength) {
    const std::string spare = ReplacementPath(path);
    if (!File::Exists(spare)) return true;  // never made, or undone already
    if (LengthAt(path) != startLength && LengthAt(spare) == startLength) {
        // The names were swapped: the old content is back under its name in one step.
        return File::Rename(spare, path).ok();
    }
    return File::Remove(spare).ok();
}

void RollbackJournal::Unguard() {
    for (File* f : files_) {
        if (f != nullptr) f->Guard(nullptr, 0);
    }
}

Status RollbackJournal::Failure() const {
    if (!failure_) return failure_;
    if (Status failed = file_.Failure(); !failed) return failed;
    return replacement_.Failure();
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
        (void)replacement_.Close();  // cleanup: the next opening deals with what stays
        (void)File::Remove(ReplacementPath(paths_[static_cast<size_t>(
            replaced_)]));  // cleanup: the next opening deals with what stays
    }
    Unguard();
    files_.clear();
    (void)file_.Close();  // cleanup: the next opening deals with what stays
    active_ = false;
    saved_.clear();
    shifted_.clear();
    return true;
}

bool RollbackJournal::Rollback() {
    if (!active_) return false;
    files_.clear();
    (void)replacement_.Close();  // cleanup: the next opening deals with what stays
    const bool undone = replaced_ < 0 || UndoReplacement(paths_[static_cast<size_t>(replaced_)],
                                                         lengths_[static_cast<size_t>(replaced_)]);
    const bool restored = undone && Restore(paths_, lengths_, saved_, shifted_);
    bool done = restored;
    if (restored && created_) done = Empty(file_, path_);
    (void)file_.Close();  // cleanup: the next opening deals with what stays
    active_ = false;
    saved_.clear();
    shifted_.clear();
    return done;
}

void RollbackJournal::Abandon() {
    if (!active_) return;
    files_.clear();
    (void)replacement_.Close();  // cleanup: the next opening deals with what stays
    (void)file_.Close();         // cleanup: the next opening deals with what stays
    active_ = false;
    saved_.clear();
    shifted_.clear();
}

bool RollbackJournal::Restore(const std::vector<std::string>& paths,
                              const std::vector<int64_t>& lengths,
                              const std::vector<Saved>& records,
                              const std::vector<Shifted>& shifts) {
    bool ok = true;
    for (size_t s = 0; s < paths.size(); ++s) {
        File f;
        if (!f.Open(paths[s])) {
            ok = false;
            continue;
        }
        // Moved units back first, each read as the file holds it (the units are apart, so
        // the order does not matter); a unit that cannot be told fails the recovery.
        std::vector<uint8_t> old;
        for (const Shifted& m : shifts) {
            if (static_cast<size_t>(m.range.slot) != s) continue;
            for (int64_t k = 0; k < m.Units(); ++k) {
                const int64_t at = m.range.from + k * kShiftUnit;
                if (!m.OldUnit(f, k, old)) {
                    ok = false;
                    continue;
                }
                const int32_t n = static_cast<int32_t>(old.size());
                if (f.Seek(at, File::Origin::kBegin) != at || f.Write(old.data(), n) != n) {
                    ok = false;
                }
            }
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
    // Emptied and synced, the journal is cold; it stays, empty, for the next change.
    if (!journal.IsOpen() && !journal.Open(journalPath)) return false;
    if (!journal.SetLength(0) || !journal.Sync()) return false;
    (void)journal.Close();  // cleanup: the next opening deals with what stays
    return true;
}

bool RollbackJournal::Present(const std::string& journalPath) {
    // Looked at without opening it: a reader's opening touches nothing but its own files.
    struct stat st {};
    if (::stat(DevicePathToHost(journalPath).c_str(), &st) != 0) return errno != ENOENT;
    return !S_ISREG(st.st_mode) || st.st_size > 0;
}

std::string RollbackJournal::SetAsidePath(const std::string& journalPath) {
    return journalPath + "-stale";
}

void RollbackJournal::RemoveLeftovers(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const std::string spare = ReplacementPath(path);
        if (File::Exists(spare))
            (void)File::Remove(spare);  // cleanup: the next opening deals with what stays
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
        const bool shifted = offset == kShiftedMark && count >= kShiftHead;
        if (count > bytes.size() - at - kRecordHead - kCrcSize ||
            LoadU32(p + body) != Crc(nonce, p, body) || slot >= files ||
            (offset < 0 && !mark && !shifted)) {
            break;
        }
        if (shifted) {
            const uint8_t* q = p + kRecordHead;
            Shifted m;
            m.range = {static_cast<int>(slot), LoadI64(q), LoadI64(q + 8),
                       static_cast<int32_t>(LoadU32(q + 16))};
            const int64_t step = std::abs(int64_t{m.range.shift});
            if (m.range.from < 0 || m.range.to <= m.range.from || step == 0 || step >= kShiftUnit) {
                break;
            }
            size_t used = kShiftHead;
            for (int64_t k = 0; k < m.Units(); ++k) {
                const int64_t unitAt = m.range.from + k * kShiftUnit;
                const auto out =
                    static_cast<size_t>(std::min(step, std::min(kShiftUnit, m.range.to - unitAt)));
                if (used + kCrcSize + out > count) break;
                m.checks.push_back(LoadU32(q + used));
                m.moved.insert(m.moved.end(), q + used + kCrcSize, q + used + kCrcSize + out);
                used += kCrcSize + out;
            }
            if (used != count || static_cast<int64_t>(m.checks.size()) != m.Units()) break;
            contents.shifts.push_back(std::move(m));
        } else if (mark) {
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

RollbackJournal::Match RollbackJournal::Guards(const std::vector<std::string>& paths,
                                               const Contents& contents) {
    Match all = Match::kSame;
    for (size_t s = 0; s < paths.size(); ++s) {
        const Match one = GuardsFile(paths, contents, s);
        if (one == Match::kOther) return Match::kOther;
        if (one == Match::kUnknown) all = Match::kUnknown;
    }
    return all;
}

RollbackJournal::Match RollbackJournal::GuardsFile(const std::vector<std::string>& paths,
                                                   const Contents& contents, size_t s) {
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
    if (!f.OpenReadOnly(path)) return Match::kOther;
    const int64_t length = f.Length();
    if (length < 0 || length > contents.limits[s]) return Match::kOther;
    // The sample as it was at the start: the file's bytes, with moved units moved back and
    // the kept old bytes over them; a byte that none of them gives (cut off and not kept)
    // fails the check. A moved unit that cannot be told leaves the file's identity unknown.
    uint32_t crc = 0;
    for (auto [from, to] : SampleRanges(start)) {
        const size_t n = static_cast<size_t>(to - from);
        std::vector<uint8_t> bytes(n);
        std::vector<bool> known(n, false);
        const int64_t present = std::clamp<int64_t>(length - from, 0, to - from);
        if (present > 0) {
            if (!f.ReadAt(from, bytes.data(), present)) return Match::kUnknown;
            std::fill(known.begin(), known.begin() + present, true);
        }
        std::vector<uint8_t> old;
        for (const Shifted& m : contents.shifts) {
            if (static_cast<size_t>(m.range.slot) != s) continue;
            for (int64_t k = 0; k < m.Units(); ++k) {
                const int64_t unitAt = m.range.from + k * kShiftUnit;
                const int64_t unitEnd = std::min(unitAt + kShiftUnit, m.range.to);
                if (unitEnd <= from || unitAt >= to) continue;
                if (!m.OldUnit(f, k, old)) return Match::kUnknown;
                for (int64_t b = std::max(from, unitAt); b < std::min(to, unitEnd); ++b) {
                    bytes[static_cast<size_t>(b - from)] = old[static_cast<size_t>(b - unitAt)];
                    known[static_cast<size_t>(b - from)] = true;
                }
            }
        }
        for (const Saved& r : contents.records) {
            if (static_cast<size_t>(r.slot) != s) continue;
            const int64_t lo = std::max(from, r.offset);
            const int64_t hi = std::min(to, r.offset + static_cast<int64_t>(r.bytes.size()));
            for (int64_t at = lo; at < hi; ++at) {
                bytes[static_cast<size_t>(at - from)] = r.bytes[static_cast<size_t>(at - r.offset)];
                known[static_cast<size_t>(at - from)] = true;
            }
        }
        if (std::find(known.begin(), known.end(), false) != known.end()) return Match::kOther;
        crc = Crc(crc, bytes.data(), bytes.size());
    }
    return crc == contents.samples[s] ? Match::kSame : Match::kOther;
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
    switch (Guards(paths, contents)) {
        case Match::kSame:
            return Found::kHot;
        case Match::kOther:
            return Found::kStale;
        case Match::kUnknown:
            break;
    }
    return Found::kUnreadable;
}

RollbackJournal::Recovery RollbackJournal::Recover(const std::string& journalPath,
                                                   const std::vector<std::string>& paths) {
    if (!File::Exists(journalPath)) return Recovery::kNone;
    File journal;
    if (!journal.Open(journalPath)) return Recovery::kFailed;
    Contents contents;
    switch (ReadJournal(journal, paths.size(), contents)) {
        case Read::kCold:
            (void)journal.Close();            // cleanup: the next opening deals with what stays
            (void)File::Remove(journalPath);  // cleanup: the next opening deals with what stays
            return Recovery::kNone;
        case Read::kUnreadable:
            return Recovery::kFailed;
        case Read::kHot:
            break;
    }
    const Match match = Guards(paths, contents);
    if (match == Match::kUnknown) return Recovery::kFailed;
    if (match == Match::kOther) {
        // Other files took these names since the journal was written: playing it back would
        // cut them to the old lengths and write the old bytes into them. The journal is kept
        // aside, and the replacement it made, which belongs to the old files, goes.
        (void)journal.Close();  // cleanup: the next opening deals with what stays
        if (contents.replaced >= 0) {
            (void)File::Remove(ReplacementPath(paths[static_cast<size_t>(
                contents.replaced)]));  // cleanup: the next opening deals with what stays
        }
        return File::Rename(journalPath, SetAsidePath(journalPath)) ? Recovery::kSetAside
                                                                    : Recovery::kFailed;
    }
    if (contents.replaced >= 0 &&
        !UndoReplacement(paths[static_cast<size_t>(contents.replaced)],
                         contents.lengths[static_cast<size_t>(contents.replaced)])) {
        return Recovery::kFailed;
    }
    if (!Restore(paths, contents.lengths, contents.records, contents.shifts)) {
        return Recovery::kFailed;
    }
    return Empty(journal, journalPath) ? Recovery::kRolledBack : Recovery::kFailed;
}

}  // namespace soldaon
