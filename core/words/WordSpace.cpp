// SPDX-License-Identifier: MIT
#include "core/words/WordSpace.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/words/WordSchema.h"
#include "core/words/WordStatus.h"
#include "index/Compare.h"
#include "platform/CodePage949.h"
#include "platform/DevicePath.h"
#include "platform/File.h"
#include "platform/RollbackJournal.h"
#include "platform/Utf8.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"

namespace soldaon {

namespace {

constexpr int64_t kEntry = WordSchema::kEntrySize;
constexpr int64_t kRecord = WordSchema::kRecord.RecordSize();
constexpr int64_t kBlock = WordSchema::kMemoBlockSize;
constexpr int64_t kPayload = kBlock - MemoFile::kLinkSize;
// What the journal adds to each range of bytes it keeps (file, offset, count, check value),
// and its header for three files (platform/RollbackJournal.h).
constexpr int64_t kJournalRecord = 20;
constexpr int64_t kJournalHeader = 4 + 4 + 4 + 3 * 20 + 4;
// A moved range: its record (from, to, shift besides the above), and per unit of the range a
// check value and the bytes that leave the unit.
constexpr int64_t kMovedRecord = kJournalRecord + 8 + 8 + 4;
constexpr int64_t kMovedUnit = RollbackJournal::kShiftUnit;
constexpr int64_t kMovedUnitCost = 4 + kEntry;
// A file grows by whole file-system blocks.
constexpr int64_t kFileSystemBlock = 4096;

// The number of index entries that sort before key (the word's place), and in entries the
// number of them all; 0 when the index cannot be read, which counts every entry as moving,
// and then as many entries as the table has slots.
int64_t EntriesBefore(const WordDictionaryPaths& paths, const uint8_t* key, int64_t& entries) {
    File index;
    if (!index.OpenReadOnly(paths.index)) {
        File table;
        entries = table.OpenReadOnly(paths.table)
                      ? std::max<int64_t>(table.Length() - DbTable::kHeaderSize, 0) / kRecord
                      : 0;
        return 0;
    }
    entries = std::max<int64_t>(index.Length(), 0) / kEntry;
    CompareBound bound(static_cast<int16_t>(WordSchema::kKeyLength));
    int64_t low = 0;
    int64_t high = entries;
    uint8_t probe[kEntry];
    while (low < high) {
        const int64_t mid = low + (high - low) / 2;
        if (!index.ReadAt(mid * kEntry, probe, kEntry)) return 0;
        if (CompareWideText(probe, key) < 0) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

}  // namespace

int64_t WordSpace::ForAddition(const WordDictionaryPaths& paths, std::u16string_view word,
                               int64_t textBytes) {
    uint8_t key[WordSchema::kKeyLength + 1] = {};
    const std::string encoded = cp949::Encode(word);
    std::memcpy(key, encoded.data(), std::min<size_t>(encoded.size(), WordSchema::kKeyLength));
    int64_t entries = 0;
    const int64_t before = EntriesBefore(paths, key, entries);
    const int64_t blocks = std::max<int64_t>(1, (textBytes + kPayload) / kPayload);
    // The entries from the word's place to the end move up by one: the journal keeps their
    // range by units, from the unit the word's place falls in.
    int64_t range = 0;
    if (before < entries) {
        const int64_t from = before * kEntry / kMovedUnit * kMovedUnit;
        const int64_t units = (entries * kEntry - from + kMovedUnit - 1) / kMovedUnit;
        range = kMovedRecord + units * kMovedUnitCost;
    }
    // Kept by the journal besides: the table's header and a slot, the memo file's head and the
    // blocks the text may take from the free chain.
    const int64_t journal = kJournalHeader + range + DbTable::kHeaderSize + kRecord +
                            MemoFile::kHeaderSize + blocks * kBlock + 4 * kJournalRecord;
    // Added to the dictionary's files: the entry, the record and the text's blocks.
    const int64_t growth = kEntry + kRecord + blocks * kBlock;
    return journal + growth + 4 * kFileSystemBlock;
}

int64_t WordSpace::Available(const std::string& devicePath) {
    std::string folder = DevicePathToHost(devicePath);
    if (const size_t slash = folder.rfind('/'); slash != std::string::npos) {
        folder.resize(slash == 0 ? 1 : slash);
    }
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) != 0) return -1;
    return static_cast<int64_t>(fs.f_bavail) * static_cast<int64_t>(fs.f_frsize);
}

std::u16string WordSpace::SizeText(int64_t bytes) {
    constexpr int64_t kKB = 1024;
    constexpr int64_t kMB = 1024 * kKB;
    constexpr int64_t kGB = 1024 * kMB;
    char text[32];
    bytes = std::max<int64_t>(bytes, 0);
    if (bytes < kMB) {
        std::snprintf(text, sizeof text, "%lldKB", static_cast<long long>((bytes + kKB - 1) / kKB));
    } else {
        const int64_t unit = bytes < kGB ? kMB : kGB;
        // Tenths, rounded up.
        const long long tenths = static_cast<long long>((bytes * 10 + unit - 1) / unit);
        std::snprintf(text, sizeof text, "%lld.%lld%s", tenths / 10, tenths % 10,
                      unit == kMB ? "MB" : "GB");
    }
    return Utf8ToUtf16(text);
}

std::u16string WordSpace::NeedLine(int64_t needed, int64_t available) {
    std::u16string line = u"이 등록에는 저장 공간이 약 " + SizeText(needed) + u" 필요합니다";
    if (available >= 0) line += u"(남은 공간 " + SizeText(available) + u")";
    return line + u".";
}

std::u16string WordSpace::WriteFailedMessage(const WordDictionaryPaths& paths,
                                             std::u16string_view word, std::u16string_view form,
                                             std::u16string_view explanation) {
    const int64_t textBytes =
        static_cast<int64_t>(cp949::EncodedLength(form) + 1 + cp949::EncodedLength(explanation));
    return WordStatusText(WordStatus::kWriteFailed) + u"\n" +
           NeedLine(ForAddition(paths, word, textBytes), Available(paths.index));
}

}  // namespace soldaon
