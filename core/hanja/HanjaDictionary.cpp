// SPDX-License-Identifier: MIT
#include "core/hanja/HanjaDictionary.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/app/Messages.h"
#include "core/app/Settings.h"
#include "core/hanja/HanjaSchema.h"
#include "index/Compare.h"
#include "index/EngineError.h"
#include "platform/CodePage949.h"
#include "platform/File.h"
#include "platform/FileLock.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"
#include "store/TableProbe.h"

namespace soldaon {

namespace {

using Field = HanjaSchema::Field;
using enum HanjaSchema::Field;
// A meaning text and its terminating zero fit this buffer.
constexpr int32_t kMeaningBuffer = HanjaSchema::kMaxMeaningBytes + 1;
// The search key is converted into a buffer of this size.
constexpr size_t kKeyBuffer = 50;

constexpr const char16_t* kIndexMessages[] = {msg::kReadingIndexError, msg::kRadicalIndexError,
                                              msg::kStrokesIndexError};

// How long a search waits for another program that rebuilds an index (a rebuild of the
// shipped dictionary's takes a fraction of a second).
constexpr std::chrono::milliseconds kLockWait{5000};

// The files of one search: the table, its memo file and the index of the mode, opened for
// the search and closed on every way out (the memo file and then the table, which closes its
// index), under a lock that lasts as long.
//
// Searches share the dictionary; one whose opening writes (the rebuild of a missing or stale
// index) has it alone, so that no search reads a half-made index and no two rebuilds run at
// once. The second of two that found the index stale finds it rebuilt.
class HanjaFiles {
  public:
    HanjaFiles(const std::u16string& installDir, int mode)
        : tablePath_(DictionaryPath(installDir, HanjaSchema::kTableFile)),
          indexPath_(DictionaryPath(installDir, HanjaSchema::kIndexFiles[mode])),
          mode_(mode),
          table_(tablePath_, HanjaSchema::kFieldCount),
          memo_(DictionaryPath(installDir, HanjaSchema::kMemoFile)) {
        memo_.SetBlockSize(HanjaSchema::kMemoBlockSize);
    }

    // Opens the three files: kFound when they can be searched, else the failure.
    HanjaStatus Open() {
        if (!HanjaSchema::kRecord.DeclareIn(table_)) return HanjaStatus::kTableError;
        if (const std::optional<HanjaStatus> inStep = OpenInStep()) return *inStep;
        memo_.Close();
        table_.Close();
        return OpenForRebuild();
    }

    const DbTable& table() const { return table_; }
    DbTable& table() { return table_; }
    DbIndex& index() { return *table_.Index(0); }
    MemoFile& memo() { return memo_; }

  private:
    const DbField& KeyField() const { return *table_.Field(HanjaSchema::kIndexFields[mode_]); }

    // Files in step: each opened once, read-only, under the shared lock taken on the table's own
    // opening, and nothing read twice. nullopt when they are not in step (an index to rebuild,
    // a damaged file to report): the opening that may write the index then decides.
    std::optional<HanjaStatus> OpenInStep() {
        File tableFile;
        if (!tableFile.OpenReadOnly(tablePath_)) return std::nullopt;
        if (lock_.Acquire(tableFile, FileLock::Mode::kShared, kLockWait) ==
            FileLock::Result::kBusy) {
            return HanjaStatus::kBusy;
        }
        const bool opened = TableProbe::Probe(tableFile, HanjaSchema::kRecord.RecordSize()).state ==
                                TableProbe::State::kSound &&
                            table_.OpenReadOnly(std::move(tableFile)) == 0 &&
                            memo_.OpenReadOnly(MemoFile::kTextMode) == 0 &&
                            table_.AttachIndexReadOnly(indexPath_, 0, KeyField().Length(),
                                                       KeyField().Value(), CompareWideText) == 0;
        if (!opened) return std::nullopt;
        return HanjaStatus::kFound;
    }

    // The opening that may rebuild the index, alone with the dictionary while it does.
    HanjaStatus OpenForRebuild() {
        const FileLock::Mode lockMode =
            InStep() ? FileLock::Mode::kShared : FileLock::Mode::kExclusive;
        if (lock_.Acquire(tablePath_, lockMode, kLockWait) == FileLock::Result::kBusy) {
            return HanjaStatus::kBusy;
        }
        if (table_.OpenReadOnly() != 0) return HanjaStatus::kTableError;
        if (memo_.OpenReadOnly(MemoFile::kTextMode) != 0) return HanjaStatus::kMemoError;
        const int16_t attached = table_.AttachIndex(indexPath_, 0, KeyField().Length(),
                                                    KeyField().Value(), CompareWideText);
        // An index rebuild that finds the table's free chain or count damaged reports the
        // table.
        if (attached == kDamagedFile) return HanjaStatus::kTableError;
        // An index that attaching could not bring into step (its rebuild failed) is not
        // searched.
        if (attached != 0 || index().EntryCount() != table_.RecCount()) {
            return HanjaStatus::kIndexError;
        }
        return HanjaStatus::kFound;
    }

    // True when opening the table will not repair it and attaching the index will not rebuild
    // it: only then does the search leave the files as they are.
    bool InStep() const {
        const TableProbe::Result table =
            TableProbe::Probe(tablePath_, HanjaSchema::kRecord.RecordSize());
        if (table.state == TableProbe::State::kUnreadable) return true;  // opening fails anyway
        if (table.state != TableProbe::State::kSound) return false;
        File index;
        if (!index.OpenReadOnly(indexPath_)) return false;
        return index.Length() == int64_t{table.recordCount} * HanjaSchema::EntrySize(mode_);
    }

    const std::string tablePath_;
    const std::string indexPath_;
    const int mode_;
    FileLock lock_;
    DbTable table_;
    // Declared after the table so that it is closed first.
    MemoFile memo_;
};

// The key converted to code page 949 into a zero-filled buffer, and its length up to the
// first zero.
struct EncodedKey {
    std::array<uint8_t, kKeyBuffer> bytes{};
    int32_t length = 0;

    explicit EncodedKey(const std::u16string& key) {
        const std::string encoded = cp949::Encode(key);
        std::memcpy(bytes.data(), encoded.data(), std::min(encoded.size(), kKeyBuffer - 1));
        length = static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(bytes.data())));
    }
};

// The field's text of the record in the buffer, decoded into text.
void DecodeField(const DbTable& table, Field field, std::u16string& text) {
    const DbField* f = table.Field(field);
    text.clear();
    cp949::DecodeAppend(f->Value(), static_cast<size_t>(f->Length()), text);
}

// Reads the meaning text of the record in the buffer and splits it at its first "@" into the
// gloss and the explanation. False when it cannot be read or has no "@".
bool ReadMeaning(const DbTable& table, MemoFile& memo, FoundHanja& record) {
    std::array<uint8_t, kMeaningBuffer> bytes{};
    const int32_t read =
        memo.ReadText(table.Field(kMeaning)->GetInt32(), bytes.data(), kMeaningBuffer);
    if (read < 0) return false;
    // "@" is one byte that no two-byte character of the code page holds, so the text is split
    // at its byte and each part decoded on its own, as the whole would decode.
    const auto* at = static_cast<const uint8_t*>(std::memchr(bytes.data(), '@', size_t(read)));
    if (at == nullptr) return false;
    const auto gloss = static_cast<size_t>(at - bytes.data());
    record.gloss.clear();
    cp949::DecodeAppend(bytes.data(), gloss, record.gloss);
    record.explanation.clear();
    cp949::DecodeAppend(at + 1, static_cast<size_t>(read) - gloss - 1, record.explanation);
    return true;
}

// Reads the records of entries last down to first into records; mode 1 keeps only those whose
// remaining strokes are the filter.
HanjaStatus ReadRecords(HanjaFiles& files, int mode, const std::u16string& filter, int32_t first,
                        int32_t last, std::vector<FoundHanja>& records) {
    size_t made = 0;
    HanjaStatus status = HanjaStatus::kFound;
    for (int32_t p = last; p >= first; --p) {
        const int32_t address = files.index().ReadEntry(p);
        if (address < 0 || files.table().GotoRec(address) != 0) {
            status = HanjaStatus::kIndexError;
            break;
        }
        if (made == records.size()) records.emplace_back();
        FoundHanja& record = records[made];
        DecodeField(files.table(), kRemaining, record.remaining);
        if (mode == kByRadical && record.remaining != filter) continue;
        if (!ReadMeaning(files.table(), files.memo(), record)) {
            status = HanjaStatus::kMemoError;
            break;
        }
        DecodeField(files.table(), kHanja, record.hanja);
        DecodeField(files.table(), kTotal, record.totalStrokes);
        DecodeField(files.table(), kReading, record.reading);
        DecodeField(files.table(), kRadical, record.radical);
        ++made;
    }
    records.resize(made);
    return status;
}

}  // namespace

const char16_t* HanjaLookupMessage(const HanjaLookup& lookup) {
    switch (lookup.status) {
        case HanjaStatus::kNoInstallDir:
            return msg::kBadInstall;
        case HanjaStatus::kBusy:
            return msg::kHanjaBusy;
        case HanjaStatus::kTableError:
            return msg::kHanjaDataError;
        case HanjaStatus::kMemoError:
            return msg::kHanjaMemoError;
        case HanjaStatus::kIndexError:
            return lookup.mode >= kByReading && lookup.mode <= kByStrokes
                       ? kIndexMessages[lookup.mode]
                       : nullptr;
        case HanjaStatus::kFound:
        case HanjaStatus::kNothingFound:
        case HanjaStatus::kBadMode:
            break;
    }
    return nullptr;
}

HanjaLookup FindHanja(int mode, const std::u16string& key, const std::u16string& filter) {
    const std::optional<std::u16string> dir = ReadInstallDir();
    if (!dir) return {HanjaStatus::kNoInstallDir, mode, 0};
    // The pages' searches run on the user-interface thread alone; their records keep their
    // room from one search to the next.
    static std::vector<FoundHanja> records;
    const HanjaLookup lookup = FindHanjaIn(*dir, mode, key, filter, records);
    if (lookup.matches > 0) {
        std::vector<std::u16string>& lines = HanjaResults();
        lines.clear();
        for (const FoundHanja& record : records) lines.push_back(JoinResultLine(record));
    }
    return lookup;
}

HanjaLookup FindHanjaIn(const std::u16string& installDir, int mode, const std::u16string& key,
                        const std::u16string& filter, std::vector<FoundHanja>& records) {
    // Every way out before the records are read leaves none.
    auto without = [&records, mode](HanjaStatus status) {
        records.clear();
        return HanjaLookup{status, mode, 0};
    };
    if (mode < kByReading || mode > kByStrokes) return without(HanjaStatus::kBadMode);
    HanjaFiles files(installDir, mode);
    if (const HanjaStatus opened = files.Open(); opened != HanjaStatus::kFound) {
        return without(opened);
    }
    const EncodedKey encoded(key);
    int32_t first = -1;
    int32_t last = -1;
    if (files.index().FindRange(encoded.bytes.data(), encoded.length, first, last) != 0) {
        return without(HanjaStatus::kIndexError);
    }
    if (first < 0 || last < first) return without(HanjaStatus::kNothingFound);
    return {ReadRecords(files, mode, filter, first, last, records), mode, last - first + 1};
}

}  // namespace soldaon
