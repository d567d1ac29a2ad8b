#include "store/MemoFile.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "platform/ByteOrder.h"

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
    if (!(writable ? file_.Open(fileName_) : file_.OpenReadOnly(fileName_))) {
        return Fail(kCannotOpen);
    }
    auto fail = [&](int16_t code) {
        file_.Close();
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
    int32_t head = 0;
    if (!ReadLink(file_, 0, head)) return fail(kReadError);
    freeHead_ = head;
    const int64_t partial = (length - kHeaderSize) % blockSize_;
    if (partial != 0) {
        if (!writable) return fail(kDamagedFile);
        // The last block is incomplete: a block appended by an interrupted AddText, whose link
        // reached the disk before its payload. It is made whole (zero-filled), so that the
        // file ends on a block boundary again and AddText can append blocks; no text refers
        // to such a block yet.
        if (!file_.SetLength(length - partial + blockSize_)) return fail(kWriteError);
    }
    return kOk;
}

void MemoFile::Close() {
    if (file_.IsOpen()) file_.Close();
}

void MemoFile::Drop() {
    Close();
    File::Remove(fileName_);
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
            freeHead_ = static_cast<int32_t>(length);
        }
    } else {
        // The head names no block of the file: the free chain is lost, so it is dropped.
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
        return Fail(kWriteError);
    }
    return static_cast<int32_t>(block);
}

int32_t MemoFile::AddText(const void* text, int32_t length) {
    if (!file_.IsOpen()) return Fail(kFileNotOpen);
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
    size_t count = text.size();
    if (mode_ == kTextMode) {
        size_t zero = text.find('\0');
        if (zero != std::string_view::npos) count = zero;
    }
    return StoreBytes(reinterpret_cast<const uint8_t*>(text.data()), count);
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
        for (int32_t i = 0; i < payloadSize; ++i) {
            uint8_t byte = 0;
            if (file_.Read(&byte, 1) != 1) {
                result = kReadError;
                break;
            }
            if (byte == 0) break;  // the rest of this block's payload is padding
            if (used == size - 1) {
                result = kTextCut;
                break;
            }
            out[used++] = byte;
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

int16_t MemoFile::DelText(int32_t address) {
    if (!file_.IsOpen()) return Fail(kFileNotOpen);
    const int64_t length = file_.Length();
    if (!IsBlockStart(address, length)) return Fail(kBadAddress);
    const bool freeChainEmpty = freeHead_ == length;
    const int64_t blocks = BlocksIn(length);

    // One bit per block: the free chain's blocks, then the blocks of the chain being freed.
    // Without the map (no memory) the walk is still bounded, by counting.
    std::unique_ptr<uint8_t[]> map(new (std::nothrow)
                                       uint8_t[static_cast<size_t>(blocks / 8 + 1)]());
    auto mark = [&](int64_t block) {  // false when the block was marked already
        int64_t k = (block - kHeaderSize) / blockSize_;
        uint8_t bit = static_cast<uint8_t>(1u << (k % 8));
        uint8_t& byte = map[static_cast<size_t>(k / 8)];
        if (byte & bit) return false;
        byte |= bit;
        return true;
    };
    if (map && !freeChainEmpty) {
        int64_t block = freeHead_;
        while (IsBlockStart(block, length) && mark(block)) {
            int32_t link = 0;
            if (!ReadLink(file_, block, link) || link == 0) break;
            block = link;
        }
    }

    // Find the chain's last block before anything is written, so that a corrupt chain, or one
    // that is already free, changes nothing.
    int64_t last = address;
    for (int64_t visited = 1;; ++visited) {
        if (visited > blocks) return Fail(kBrokenChain);
        if (map ? !mark(last) : (!freeChainEmpty && last == freeHead_)) return Fail(kBrokenChain);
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
    return kOk;
}

}  // namespace soldaon
