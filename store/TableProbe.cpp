// SPDX-License-Identifier: MIT
#include "store/TableProbe.h"

#include "platform/ByteOrder.h"
#include "platform/File.h"
#include "store/DbTable.h"
#include "store/SlotLinks.h"

namespace soldaon {

TableProbe::Result TableProbe::Probe(const std::string& path, int32_t recordSize) {
    File table;
    if (recordSize < 1 || !table.OpenReadOnly(path)) return {};
    return Probe(table, recordSize);
}

TableProbe::Result TableProbe::Probe(File& table, int32_t recordSize) {
    Result result;
    if (recordSize < 1 || !table.IsOpen()) return result;
    result.state = State::kNeedsRepair;

    uint8_t header[DbTable::kHeaderSize];
    const int64_t length = table.Length();
    if (length < DbTable::kHeaderSize || table.Seek(0, File::Origin::kBegin) != 0 ||
        table.Read(header, sizeof header) != sizeof header) {
        return result;
    }
    const int64_t room = length - DbTable::kHeaderSize;
    const int64_t count = LoadI32(header + DbTable::kCountOffset);
    const int64_t slots = room / recordSize;
    if (room % recordSize != 0 || count < 0 || count > slots) return result;

    // The chain runs from the head through slots to a link equal to the file length; a long one
    // is read with the whole file in a few long reads (SlotLinks.h).
    SlotLinks links(table, DbTable::kHeaderSize, slots, recordSize);
    int64_t freeSlots = 0;
    for (int64_t link = LoadI32(header + DbTable::kFreeHeadOffset); link != length; ++freeSlots) {
        int32_t next = 0;
        if (freeSlots >= slots || link < DbTable::kHeaderSize ||
            (link - DbTable::kHeaderSize) % recordSize != 0 || link + recordSize > length ||
            !links.Read(link, next)) {
            // A head that names no slot is the header's fault (Open drops the chain, writing
            // the header alone); a bad link further on is the chain's.
            if (freeSlots > 0) result.state = State::kChainBroken;
            return result;
        }
        link = next;
    }
    // A lower count means slots in flight.
    if (count != slots - freeSlots) return result;
    result.state = State::kSound;
    result.recordCount = static_cast<int32_t>(count);
    return result;
}

}  // namespace soldaon
