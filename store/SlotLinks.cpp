// SPDX-License-Identifier: MIT
#include "store/SlotLinks.h"

#include <algorithm>
#include <new>

#include "platform/ByteOrder.h"

namespace soldaon {

// Serves links by slot address. Read turns an address into a slot number and reads that link from
// the file until directReads_ reaches kDirectLinks; then LoadAll fills links_ and Read answers
// from memory. If LoadAll fails, Read goes on with single reads.
SlotLinks::SlotLinks(File& file, int64_t firstSlot, int64_t slots, int32_t unitSize)
    : file_(file), firstSlot_(firstSlot), slots_(slots), unitSize_(unitSize) {}

bool SlotLinks::Read(int64_t address, int32_t& link) {
    // With firstSlot_ 100 and unitSize_ 50, address 200 is slot 2.
    const int64_t k = (address - firstSlot_) / unitSize_;
    if (k < 0 || k >= slots_) return false;
    if (!links_ && !loadTried_ && directReads_ >= kDirectLinks) LoadAll();
    if (links_) {
        link = links_[static_cast<size_t>(k)];
        return true;
    }
    ++directReads_;
    uint8_t bytes[4];
    if (file_.Seek(address, File::Origin::kBegin) < 0 || file_.Read(bytes, 4) != 4) return false;
    link = LoadI32(bytes);
    return true;
}

bool SlotLinks::LoadAll() {
    // Tried once: without memory for the links, or after a short read, they are read one by one.
    loadTried_ = true;
    // A unit under 4 bytes would let LoadI32 run past the end of the chunk.
    if (slots_ <= 0 || slots_ > kMaxSlots || unitSize_ < 4) return false;
    std::unique_ptr<int32_t[]> links(new (std::nothrow) int32_t[static_cast<size_t>(slots_)]);
    // A unit larger than kChunkBytes divides to 0, so at least one is read at a time.
    const int64_t perChunk = std::max<int64_t>(1, kChunkBytes / unitSize_);
    std::unique_ptr<uint8_t[]> chunk(new (std::nothrow)
                                         uint8_t[static_cast<size_t>(perChunk * unitSize_)]);
    if (!links || !chunk) return false;
    for (int64_t first = 0; first < slots_; first += perChunk) {
        const int64_t count = std::min(perChunk, slots_ - first);
        const auto bytes = static_cast<int32_t>(count * unitSize_);
        if (file_.Seek(firstSlot_ + first * unitSize_, File::Origin::kBegin) < 0 ||
            file_.Read(chunk.get(), bytes) != bytes) {
            return false;
        }
        for (int64_t k = 0; k < count; ++k) {
            links[static_cast<size_t>(first + k)] =
                LoadI32(chunk.get() + static_cast<size_t>(k * unitSize_));
        }
    }
    // Handed over only when complete: a read that fails midway leaves links_ null.
    links_ = std::move(links);
    return true;
}

}  // namespace soldaon
