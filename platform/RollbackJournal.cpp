// SPDX-License-Identifier: MIT
#include "platform/RollbackJournal.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "platform/ByteOrder.h"

namespace soldaon {

namespace {

constexpr uint8_t kMagic[4] = {'S', 'D', 'J', '1'};
constexpr size_t kHeaderFixed = 12;  // magic, nonce, file count
constexpr size_t kRecordHead = 16;   // slot, offset, byte count
constexpr size_t kCrcSize = 4;
// A record never holds more than this many old bytes; longer ranges are split.
constexpr int64_t kMostPerRecord = 1 << 20;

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

std::vector<uint8_t> Header(uint32_t nonce, const std::vector<int64_t>& lengths) {
    std::vector<uint8_t> h(kHeaderFixed + 8 * lengths.size() + kCrcSize);
    std::memcpy(h.data(), kMagic, sizeof kMagic);
    StoreU32(h.data() + 4, nonce);
    StoreU32(h.data() + 8, static_cast<uint32_t>(lengths.size()));
    for (size_t i = 0; i < lengths.size(); ++i) {
        StoreU64(h.data() + kHeaderFixed + 8 * i, static_cast<uint64_t>(lengths[i]));
    }
    const size_t body = h.size() - kCrcSize;
    StoreU32(h.data() + body, Crc(0, h.data(), body));
    return h;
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
    for (File* f : files) {
        if (f == nullptr || !f->IsOpen() || !f->Flush()) return false;
        lengths.push_back(f->Length());
    }
    files_ = files;
    paths_ = paths;
    lengths_ = std::move(lengths);
    kept_.assign(files.size(), {});
    saved_.clear();
    broken_ = false;
    created_ = false;
    std::random_device seed;
    nonce_ = static_cast<uint32_t>(seed());
    active_ = true;
    for (size_t i = 0; i < files_.size(); ++i) files_[i]->Guard(this, static_cast<int>(i));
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
    if (!created_) {
        if (!file_.Create(path_)) return false;
        bytes = Header(nonce_, lengths_);
    }
    for (const Saved& r : records) {
        const size_t at = bytes.size();
        bytes.resize(at + kRecordHead + r.bytes.size() + kCrcSize);
        uint8_t* p = bytes.data() + at;
        StoreU32(p, static_cast<uint32_t>(r.slot));
        StoreU64(p + 4, static_cast<uint64_t>(r.offset));
        StoreU32(p + 12, static_cast<uint32_t>(r.bytes.size()));
        std::memcpy(p + kRecordHead, r.bytes.data(), r.bytes.size());
        const size_t body = kRecordHead + r.bytes.size();
        StoreU32(p + body, Crc(nonce_, p, body));
    }
    if (file_.Seek(0, File::Origin::kEnd) < 0) return false;
    for (size_t done = 0; done < bytes.size();) {
        const int32_t n = static_cast<int32_t>(std::min<size_t>(bytes.size() - done, 1 << 30));
        if (file_.Write(bytes.data() + done, n) != n) return false;
        done += static_cast<size_t>(n);
    }
    if (!file_.Sync()) return false;
    if (!created_) {
        // The journal's name must last before any guarded file changes.
        if (!File::SyncFolder(path_)) return false;
        created_ = true;
    }
    return true;
}

void RollbackJournal::Unguard() {
    for (File* f : files_) {
        if (f != nullptr) f->Guard(nullptr, 0);
    }
}

bool RollbackJournal::Commit() {
    if (!active_ || broken_) return false;
    for (File* f : files_) {
        if (!f->Sync()) return false;
    }
    if (created_ && !Empty(file_, path_)) return false;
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
    const bool restored = Restore(paths_, lengths_, saved_);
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

RollbackJournal::Recovery RollbackJournal::Recover(const std::string& journalPath,
                                                   const std::vector<std::string>& paths) {
    if (!File::Exists(journalPath)) return Recovery::kNone;
    File journal;
    if (!journal.Open(journalPath)) return Recovery::kFailed;
    const int64_t length = journal.Length();
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(length, 0)));
    for (size_t done = 0; done < bytes.size();) {
        const int32_t n = static_cast<int32_t>(std::min<size_t>(bytes.size() - done, 1 << 30));
        if (journal.Read(bytes.data() + done, n) != n) return Recovery::kFailed;
        done += static_cast<size_t>(n);
    }

    // The header, with the lengths at the start of the change.
    const size_t headerSize = kHeaderFixed + 8 * paths.size() + kCrcSize;
    const bool hot = bytes.size() >= headerSize && std::memcmp(bytes.data(), kMagic, 4) == 0 &&
                     LoadU32(bytes.data() + 8) == paths.size() &&
                     LoadU32(bytes.data() + headerSize - kCrcSize) ==
                         Crc(0, bytes.data(), headerSize - kCrcSize);
    if (!hot) {
        journal.Close();
        File::Remove(journalPath);
        return Recovery::kNone;
    }
    const uint32_t nonce = LoadU32(bytes.data() + 4);
    std::vector<int64_t> lengths;
    for (size_t i = 0; i < paths.size(); ++i) {
        lengths.push_back(LoadI64(bytes.data() + kHeaderFixed + 8 * i));
    }

    // The records, up to the first that does not check.
    std::vector<Saved> records;
    for (size_t at = headerSize; at + kRecordHead + kCrcSize <= bytes.size();) {
        const uint8_t* p = bytes.data() + at;
        const uint32_t slot = LoadU32(p);
        const int64_t offset = LoadI64(p + 4);
        const size_t count = LoadU32(p + 12);
        const size_t body = kRecordHead + count;
        if (count > bytes.size() - at - kRecordHead - kCrcSize ||
            LoadU32(p + body) != Crc(nonce, p, body) || slot >= paths.size() || offset < 0) {
            break;
        }
        records.push_back({static_cast<int>(slot), offset,
                           std::vector<uint8_t>(p + kRecordHead, p + kRecordHead + count)});
        at += body + kCrcSize;
    }
    for (int64_t l : lengths) {
        if (l < 0) return Recovery::kFailed;
    }
    if (!Restore(paths, lengths, records)) return Recovery::kFailed;
    return Empty(journal, journalPath) ? Recovery::kRolledBack : Recovery::kFailed;
}

}  // namespace soldaon
