// SPDX-License-Identifier: MIT
#include "store/MemoFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "platform/ByteOrder.h"
#include "store/SlotLinks.h"

namespace soldaon {

namespace {

bool ReadLink(File& file, int64_t offset, int32_t& link) {
    uint8_t bytes[MemoFile::kLinkSize];
    if (file.Seek(offset, File::Origin::kBegin) < 0) return false;
    if (file.Read(bytes, sizeof bytes) != static_cast<int32_t>(sizeof bytes)) return false;
    link = LoadI32(bytes);
    return true;
}

bool WriteLink(File& file, int64_t offset, int32_t link) {
    uint8_t bytes[MemoFile::kLinkSize];
    StoreI32(bytes, link);
    if (file.Seek(offset, File::Origin::kBegin) < 0) return false;
    return file.Write(bytes, sizeof bytes) == static_cast<int32_t>(sizeof bytes);
}

}  // namespace

MemoFile::MemoFile(std::string fileName) : fileName_(std::move(fileName)) {}

MemoFile::~MemoFile() {
    Close();
}

void MemoFile::SetBlockSize(int32_t size) {
    if (file_.IsOpen()) return;
    blockSize_ = size <= kMinBlockSize ? kMinBlockSize : size;
}

int16_t MemoFile::Open(uint8_t mode) {
    return OpenWith(mode, true);
}

int16_t MemoFile::OpenReadOnly(uint8_t mode) {
    return OpenWith(mode, false);
}

int16_t MemoFile::OpenWith(uint8_t mode, bool writable) {
    Close();
    mode_ = mode;
    readOnly_ = !writable;
    failure_ = writable ? file_.Open(fileName_) : file_.OpenReadOnly(fileName_);
    if (!failure_) return Fail(kCannotOpen);
    auto fail = [&](int16_t code) {
        (void)file_.Close();  // the opening failed; code says why
        return Fail(code);
    };
    int64_t length = file_.Length();
    if (length < kHeaderSize) {
        if (!writable) return fail(kDamagedFile);
        // Too short to hold its head: nothing is stored in it, so it becomes an empty file.
        if (!file_.SetLength(0)) return fail(kWriteError);
        freeHead_ = kHeaderSize;
        if (WriteHeader() != kOk) return fail(kWriteError);
        return kOk;
    }
    const int64_t partial = (length - kHeaderSize) % blockSize_;
    if (!writable) {
        // Only changes use the head: a reader opens without a read.
        freeHead_ = 0;
        return partial != 0 ? fail(kDamagedFile) : int16_t{kOk};
    }
    int32_t head = 0;
    if (!ReadLink(file_, 0, head)) return fail(kReadError);
    freeHead_ = head;
    if (partial != 0) {
        // The last block is incomplete: a block appended by an interrupted AddText, whose link
        // reached the disk before its payload. It is made whole (zero-filled), so that the
        // file ends on a block boundary again and AddText can append blocks; no text refers
        // to such a block yet.
        if (!file_.SetLength(length - partial + blockSize_)) return fail(kWriteError);
    }
    return kOk;
}

void MemoFile::Close() {
    // Every write of the memo file is flushed by the operation that made it, so closing has
    // nothing left to lose.
    if (file_.IsOpen()) (void)file_.Close();
    freeMap_.reset();
    freeMapBlocks_ = 0;
}

int16_t MemoFile::Drop() {
    Close();
    return File::Remove(fileName_) ? int16_t{kOk} : Fail(kWriteError);
}

int16_t MemoFile::WriteHeader() {
    if (!WriteLink(file_, 0, freeHead_) || !file_.Flush()) return Fail(kWriteError);
    return kOk;
}

bool MemoFile::IsBlockStart(int64_t offset, int64_t length) const {
    return offset >= kHeaderSize && offset < length && (offset - kHeaderSize) % blockSize_ == 0;
}

int64_t MemoFile::BlocksIn(int64_t length) const {
    if (length <= kHeaderSize) return 0;
    return (length - kHeaderSize + blockSize_ - 1) / blockSize_;
}

int32_t MemoFile::TakeBlock() {
    int64_t length = file_.Length();
    int64_t block = freeHead_;
    if (block == length) {
        // No free block: append one at the end, if the end is a block boundary.
        bool onBoundary = length >= kHeaderSize && (length - kHeaderSize) % blockSize_ == 0;
        if (!onBoundary || length + blockSize_ > std::numeric_limits<int32_t>::max()) {
            return Fail(kBadAddress);
        }
        freeHead_ = static_cast<int32_t>(length + blockSize_);
    } else if (IsBlockStart(block, length) && block + blockSize_ <= length) {
        int32_t link = 0;
        bool linkRead = ReadLink(file_, block, link);
        if (linkRead && link != 0 && link != block && IsBlockStart(link, length) &&
            link + static_cast<int64_t>(blockSize_) <= length) {
            freeHead_ = link;
        } else {
            // The last free block, or a link that cannot be followed: the chain ends here.
            if (linkRead && link != 0) freeMap_.reset();  // blocks after it leave the chain
            freeHead_ = static_cast<int32_t>(length);
        }
    } else {
        // The head names no block of the file: the free chain is lost, so it is dropped.
        freeMap_.reset();
        freeHead_ = static_cast<int32_t>(length);
        if (int16_t written = WriteHeader(); written != kOk) return written;
        return Fail(kBadAddress);
    }
    bool written = false;
    if (block == length) {
        // The block's link goes first: a stop before the head is written leaves an incomplete
        // last block, which Open makes whole.
        written = WriteLink(file_, block, 0) && WriteHeader() == kOk;
    } else {
        // The head moves first: a stop between the two writes then leaves this one block
        // outside the free chain, never the chain beyond it.
        written = WriteHeader() == kOk && WriteLink(file_, block, 0);
    }
    if (!written) {
        // The head as the disk holds it; the file layer dropped what it could not write.
        ReadLink(file_, 0, freeHead_);
        freeMap_.reset();
        return Fail(kWriteError);
    }
    if (block != length && freeMap_) MarkFree(block, false);
    return static_cast<int32_t>(block);
}

int32_t MemoFile::AddText(const void* text, int32_t length) {
    if (!file_.IsOpen()) return Fail(kFileNotOpen);
    if (readOnly_) return Fail(kWriteError);
    const auto* bytes = static_cast<const uint8_t*>(text);
    size_t count = 0;
    if (mode_ == kTextMode) {
        if (bytes != nullptr) {
            if (length > 0) {
                const void* zero = std::memchr(bytes, 0, static_cast<size_t>(length));
                count = zero == nullptr
                            ? static_cast<size_t>(length)
                            : static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes);
            } else {
                count = std::strlen(reinterpret_cast<const char*>(bytes));
            }
        }
    } else {
        if (length < 0 || (length > 0 && bytes == nullptr)) return Fail(kBadAddress);
        count = static_cast<size_t>(length);
    }
    return StoreBytes(bytes, count);
}

int32_t MemoFile::AddText(std::string_view text) {
    if (!file_.IsOpen()) return Fail(kFileNotOpen);
    if (readOnly_) return Fail(kWriteError);
    size_t count = text.size();
    if (mode_ == kTextMode) {
        size_t zero = text.find('\0');
        if (zero != std::string_view::npos) count = zero;
    }
    return StoreBytes(reinterpret_cast<const uint8_t*>(text.data()), count);
}

int32_t MemoFile::AddTexts(const std::vector<std::string_view>& texts,
                           std::vector<int32_t>& addresses) {
    addresses.clear();
    if (!file_.IsOpen()) return Fail(kFileNotOpen);
    if (readOnly_) return Fail(kWriteError);
    addresses.reserve(texts.size());
    auto countOf = [this](std::string_view text) {
        const size_t zero = mode_ == kTextMode ? text.find('\0') : std::string_view::npos;
        return zero == std::string_view::npos ? text.size() : zero;
    };
    size_t i = 0;
    // While there are free blocks, as AddText takes them.
    for (; i < texts.size() && freeHead_ != file_.Length(); ++i) {
        const int32_t address =
            StoreBytes(reinterpret_cast<const uint8_t*>(texts[i].data()), countOf(texts[i]));
        if (address < 0) return address;
        addresses.push_back(address);
    }
    if (i == texts.size()) return kOk;
    // The rest at the end, block after block as AddText appends them: each text's blocks in a
    // row, each linked to the next and the last to 0, the payload zero-filled.
    const int64_t length = file_.Length();
    if (length < kHeaderSize || (length - kHeaderSize) % blockSize_ != 0) return Fail(kBadAddress);
    const size_t payloadSize = static_cast<size_t>(blockSize_ - kLinkSize);
    size_t blocks = 0;
    for (size_t k = i; k < texts.size(); ++k) {
        blocks += std::max<size_t>((countOf(texts[k]) + payloadSize - 1) / payloadSize, 1);
    }
    const size_t bytes = blocks * static_cast<size_t>(blockSize_);
    if (length + static_cast<int64_t>(bytes) > std::numeric_limits<int32_t>::max()) {
        return Fail(kBadAddress);
    }
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[bytes]());
    if (!out) return Fail(kNoMemory);
    int64_t at = length;  // the file offset of the next block
    uint8_t* p = out.get();
    const size_t added = addresses.size();
    for (; i < texts.size(); ++i) {
        const size_t count = countOf(texts[i]);
        addresses.push_back(static_cast<int32_t>(at));
        for (size_t done = 0;;) {
            const size_t n = std::min(count - done, payloadSize);
            std::memcpy(p + kLinkSize, texts[i].data() + done, n);
            done += n;
            at += blockSize_;
            const bool last = done >= count;
            StoreI32(p, last ? 0 : static_cast<int32_t>(at));
            p += blockSize_;
            if (last) break;
        }
    }
    const int32_t previousHead = freeHead_;
    freeHead_ = static_cast<int32_t>(at);
    if (file_.Seek(length, File::Origin::kBegin) < 0 ||
        file_.Write(out.get(), static_cast<int32_t>(bytes)) != static_cast<int32_t>(bytes) ||
        !file_.Flush() || WriteHeader() != kOk) {
        freeHead_ = previousHead;
        ReadLink(file_, 0, freeHead_);
        addresses.resize(added);
        return Fail(kWriteError);
    }
    return kOk;
}

int32_t MemoFile::StoreBytes(const uint8_t* bytes, size_t count) {
    const size_t payloadSize = static_cast<size_t>(blockSize_ - kLinkSize);
    std::unique_ptr<uint8_t[]> payload(new (std::nothrow) uint8_t[payloadSize]);
    if (!payload) return Fail(kNoMemory);

    int32_t first = TakeBlock();
    if (first < 0) return first;

    int32_t current = first;
    size_t done = 0;
    for (;;) {
        size_t n = count - done < payloadSize ? count - done : payloadSize;
        std::memset(payload.get(), 0, payloadSize);
        if (n > 0) std::memcpy(payload.get(), bytes + done, n);
        if (file_.Seek(static_cast<int64_t>(current) + kLinkSize, File::Origin::kBegin) < 0 ||
            file_.Write(payload.get(), static_cast<int32_t>(payloadSize)) !=
                static_cast<int32_t>(payloadSize) ||
            !file_.Flush()) {
            return Fail(kWriteError);
        }
        done += n;
        if (done >= count) break;
        int32_t next = TakeBlock();
        // A head that named no block has just been dropped; the block then comes from the end.
        if (next == kBadAddress) next = TakeBlock();
        if (next < 0) return next;
        if (!WriteLink(file_, current, next)) return Fail(kWriteError);
        current = next;
    }
    return first;
}

int32_t MemoFile::ReadText(int32_t address, void* buffer, int32_t bufferSize) {
    if (!file_.IsOpen()) return Fail(kFileNotOpen);
    int64_t length = file_.Length();
    if (address < kHeaderSize || address > length) return Fail(kBadAddress);
    if ((address - kHeaderSize) % blockSize_ != 0) return Fail(kOffBoundary);
    if (buffer == nullptr || bufferSize <= 0) return Fail(kTextCut);
    auto* out = static_cast<uint8_t*>(buffer);
    if (mode_ == kTextMode) return ReadTextChain(address, out, bufferSize, length);
    return ReadCountedChain(address, out, bufferSize, length);
}

int32_t MemoFile::ReadTextChain(int32_t address, uint8_t* out, int32_t size, int64_t length) {
    const int32_t payloadSize = blockSize_ - kLinkSize;
    const int64_t blocks = BlocksIn(length);
    int32_t used = 0;  // text bytes in out; out[used] is always inside the buffer
    int64_t visited = 0;
    int64_t block = address;
    int32_t result = 0;
    for (;;) {
        if (++visited > blocks + 1) {
            result = kBrokenChain;  // more blocks than the file holds: the chain loops
            break;
        }
        int32_t link = 0;
        if (!ReadLink(file_, block, link)) {
            result = kReadError;
            break;
        }
        // The block's payload in a few long reads rather than byte by byte; a file that ends
        // inside it fails only where the text would go on past the end.
        uint8_t chunk[256];
        bool ended = false;  // the text's zero byte: the rest of the payload is padding
        for (int32_t done = 0; result == 0 && !ended && done < payloadSize;) {
            const int32_t want = std::min<int32_t>(payloadSize - done, sizeof chunk);
            const int32_t got = file_.Read(chunk, want);
            for (int32_t i = 0; i < got; ++i) {
                if (chunk[i] == 0) {
                    ended = true;
                    break;
                }
                if (used == size - 1) {
                    result = kTextCut;
                    break;
                }
                out[used++] = chunk[i];
            }
            if (result == 0 && !ended && got < want) result = kReadError;
            done += want;
        }
        if (result != 0 || link == 0) break;
        if (!IsBlockStart(link, length)) {
            result = kBrokenChain;
            break;
        }
        block = link;
    }
    out[used] = 0;
    return result != 0 ? Fail(static_cast<int16_t>(result)) : used;
}

int32_t MemoFile::ReadCountedChain(int32_t address, uint8_t* out, int32_t size, int64_t length) {
    const int32_t payloadSize = blockSize_ - kLinkSize;
    const int64_t blocks = BlocksIn(length);
    int32_t used = 0;
    int64_t visited = 0;
    int64_t block = address;
    for (;;) {
        if (++visited > blocks + 1) return Fail(kBrokenChain);
        int32_t link = 0;
        if (!ReadLink(file_, block, link)) return Fail(kReadError);
        int32_t room = size - used;
        int32_t n = payloadSize < room ? payloadSize : room;
        if (file_.Read(out + used, n) != n) return Fail(kReadError);
        used += n;
        if (n < payloadSize) return Fail(kTextCut);
        if (link == 0) return 0;
        if (!IsBlockStart(link, length)) return Fail(kBrokenChain);
        block = link;
    }
}

bool MemoFile::IsMarkedFree(int64_t block) const {
    const int64_t k = (block - kHeaderSize) / blockSize_;
    if (k >= freeMapBlocks_) return false;  // appended since the map was made: taken
    return (freeMap_[static_cast<size_t>(k / 8)] >> (k % 8)) & 1;
}

void MemoFile::MarkFree(int64_t block, bool free) {
    if (!freeMap_) return;
    const int64_t k = (block - kHeaderSize) / blockSize_;
    if (k >= freeMapBlocks_) {
        if (!free) return;
        // The map grows to the blocks appended since it was made, which were all taken.
        const int64_t blocks = BlocksIn(file_.Length());
        const size_t oldBytes = static_cast<size_t>(freeMapBlocks_ / 8 + 1);
        const size_t newBytes = static_cast<size_t>(blocks / 8 + 1);
        std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[newBytes]());
        if (!grown || k >= blocks) {
            freeMap_.reset();
            return;
        }
        std::memcpy(grown.get(), freeMap_.get(), oldBytes);
        freeMap_ = std::move(grown);
        freeMapBlocks_ = blocks;
    }
    const auto bit = static_cast<uint8_t>(1u << (k % 8));
    uint8_t& byte = freeMap_[static_cast<size_t>(k / 8)];
    byte = free ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

void MemoFile::MapFreeChain(int64_t length) {
    const int64_t blocks = BlocksIn(length);
    freeMap_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(blocks / 8 + 1)]());
    freeMapBlocks_ = blocks;
    if (!freeMap_ || freeHead_ == length) return;
    // A long chain is read with the whole file in a few long reads (SlotLinks.h), so that the
    // walk costs the same whatever the number of texts ever freed.
    const int64_t whole = (length - kHeaderSize) / blockSize_;  // blocks that hold a link
    SlotLinks links(file_, kHeaderSize, whole, blockSize_);
    int64_t block = freeHead_;
    while (IsBlockStart(block, length) && !IsMarkedFree(block)) {
        MarkFree(block, true);
        int32_t link = 0;
        if (!links.Read(block, link) || link == 0) break;
        block = link;
    }
}

int16_t MemoFile::DelText(int32_t address) {
    if (!file_.IsOpen()) return Fail(kFileNotOpen);
    if (readOnly_) return Fail(kWriteError);
    const int64_t length = file_.Length();
    if (!IsBlockStart(address, length)) return Fail(kBadAddress);
    const bool freeChainEmpty = freeHead_ == length;
    const int64_t blocks = BlocksIn(length);

    // The free chain's blocks, mapped once an opening and kept true by AddText and DelText, and
    // the blocks of the chain being freed. Without memory for the maps the walk is still
    // bounded, by counting, and only the head is known to be free.
    if (!freeMap_) MapFreeChain(length);
    std::unique_ptr<uint8_t[]> chain(new (std::nothrow)
                                         uint8_t[static_cast<size_t>(blocks / 8 + 1)]());
    auto isFree = [&](int64_t block) {
        return freeMap_ ? IsMarkedFree(block) : !freeChainEmpty && block == freeHead_;
    };
    auto firstVisit = [&](int64_t block) {  // false when the chain came here before
        if (!chain) return true;
        const int64_t k = (block - kHeaderSize) / blockSize_;
        const auto bit = static_cast<uint8_t>(1u << (k % 8));
        uint8_t& byte = chain[static_cast<size_t>(k / 8)];
        if (byte & bit) return false;
        byte |= bit;
        return true;
    };

    // Find the chain's last block before anything is written, so that a corrupt chain, or one
    // that is already free, changes nothing.
    int64_t last = address;
    for (int64_t visited = 1;; ++visited) {
        if (visited > blocks) return Fail(kBrokenChain);
        if (isFree(last) || !firstVisit(last)) return Fail(kBrokenChain);
        int32_t link = 0;
        if (!ReadLink(file_, last, link)) return Fail(kReadError);
        if (link == 0) break;
        if (!IsBlockStart(link, length)) return Fail(kBrokenChain);
        last = link;
    }

    // The chain's last block is linked to the free chain before the head names the chain, so
    // that a stop in between leaves this text's blocks outside both chains rather than cutting
    // the free chain off the head.
    if (!freeChainEmpty && (!WriteLink(file_, last, freeHead_) || !file_.Flush())) {
        return Fail(kWriteError);
    }
    const int32_t oldHead = freeHead_;
    freeHead_ = address;
    if (int16_t written = WriteHeader(); written != kOk) {
        freeHead_ = oldHead;
        return written;
    }
    if (!chain) {
        freeMap_.reset();
        return kOk;
    }
    for (int64_t k = 0; k < blocks; ++k) {
        if ((chain[static_cast<size_t>(k / 8)] >> (k % 8)) & 1)
            MarkFree(kHeaderSize + k * blockSize_, true);
    }
    return kOk;
}

}  // namespace soldaon
