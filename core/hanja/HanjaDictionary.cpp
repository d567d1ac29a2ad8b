// SPDX-License-Identifier: MIT
#include "core/hanja/HanjaDictionary.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "core/app/Settings.h"
#include "core/hanja/HanjaResults.h"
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

struct ModeIndex {
    const char16_t* fileName;  // the index of HanjaSchema::kIndexFields[mode]
    const char16_t* errorText;
};
constexpr ModeIndex kModeIndexes[] = {
    {u"\\HanjaDic1.idx", msg::kReadingIndexError},
    {u"\\HanjaDic2.idx", msg::kRadicalIndexError},
    {u"\\HanjaDic3.idx", msg::kStrokesIndexError},
};

// How long a search waits for another program that rebuilds an index (a rebuild of the
// shipped dictionary's takes a fraction of a second).
constexpr std::chrono::milliseconds kLockWait{5000};
constexpr char16_t kBusy[] = u"다른 프로그램이 한자사전을 쓰고 있습니다. 잠시 후 다시 하세요.";

// True when opening the table will not repair it and attaching the index of mode will not
// rebuild it: only then does the search leave the files as they are.
bool InStep(const std::string& tablePath, const std::string& indexPath, int mode) {
    const TableProbe::Result table =
        TableProbe::Probe(tablePath, HanjaSchema::kRecord.RecordSize());
    if (table.state == TableProbe::State::kUnreadable) return true;  // opening fails on its own
    if (table.state != TableProbe::State::kSound) return false;
    File index;
    if (!index.OpenReadOnly(indexPath)) return false;
    const int64_t entrySize = HanjaSchema::KeyLength(mode) + DbIndex::kAddressSize;
    return index.Length() == int64_t{table.recordCount} * entrySize;
}

std::u16string FieldText(const DbTable& table, Field field) {
    return cp949::Decode(table.Field(field)->GetText());
}

// Appends the field's text of the record in the buffer, decoded, to line.
void AppendField(const DbTable& table, Field field, std::u16string& line) {
    const DbField* f = table.Field(field);
    cp949::DecodeAppend(f->Value(), static_cast<size_t>(f->Length()), line);
}

// Shows the message of a failure and returns it.
HanjaLookup Failure(HanjaStatus status, const char16_t* message) {
    ShowNoticeText(message);
    return {status, 0};
}

}  // namespace

HanjaLookup FindHanja(int mode, const std::u16string& key, const std::u16string& filter) {
    std::optional<std::u16string> dir = ReadInstallDir();
    if (!dir) return Failure(HanjaStatus::kNoInstallDir, msg::kBadInstall);
    return FindHanjaIn(*dir, mode, key, filter);
}

HanjaLookup FindHanjaIn(const std::u16string& installDir, int mode, const std::u16string& key,
                        const std::u16string& filter) {
    if (mode < kByReading || mode > kByStrokes) return {HanjaStatus::kBadMode, 0};
    const ModeIndex& modeIndex = kModeIndexes[mode];
    const std::string tablePath = DictionaryPath(installDir, u"\\HanjaDic.dat");
    const std::string indexPath = DictionaryPath(installDir, modeIndex.fileName);

    // Searches share the dictionary; one whose opening writes (the rebuild of a missing or
    // stale index) has it alone, so that no search reads a half-made index and no two
    // rebuilds run at once. The second of two that found the index stale finds it rebuilt.
    FileLock lock;
    DbTable table(tablePath, HanjaSchema::kFieldCount);
    // Declared after the table so that it is closed first on every way out.
    MemoFile memo(DictionaryPath(installDir, u"\\HanjaDic.mem"));
    memo.SetBlockSize(HanjaSchema::kMemoBlockSize);
    if (!HanjaSchema::kRecord.DeclareIn(table)) {
        return Failure(HanjaStatus::kTableError, msg::kHanjaDataError);
    }
    const DbField* keyField = table.Field(HanjaSchema::kIndexFields[mode]);

    // A search of files in step opens each of them once, read-only, under the shared lock taken
    // on the table's own opening, and reads nothing twice.
    bool opened = false;
    if (File tableFile; tableFile.OpenReadOnly(tablePath)) {
        if (lock.Acquire(tableFile, FileLock::Mode::kShared, kLockWait) ==
            FileLock::Result::kBusy) {
            return Failure(HanjaStatus::kBusy, kBusy);
        }
        opened = TableProbe::Probe(tableFile, HanjaSchema::kRecord.RecordSize()).state ==
                     TableProbe::State::kSound &&
                 table.OpenReadOnly(std::move(tableFile)) == 0 &&
                 memo.OpenReadOnly(MemoFile::kTextMode) == 0 &&
                 table.AttachIndexReadOnly(indexPath, 0, keyField->Length(), keyField->Value(),
                                           CompareWideText) == 0;
    }
    // Anything else (an index to rebuild, a damaged file to report) takes the opening that may
    // write the index.
    if (!opened) {
        memo.Close();
        table.Close();
        const FileLock::Mode lockMode = InStep(tablePath, indexPath, mode)
                                            ? FileLock::Mode::kShared
                                            : FileLock::Mode::kExclusive;
        if (lock.Acquire(tablePath, lockMode, kLockWait) == FileLock::Result::kBusy) {
            return Failure(HanjaStatus::kBusy, kBusy);
        }
        if (table.OpenReadOnly() != 0) {
            return Failure(HanjaStatus::kTableError, msg::kHanjaDataError);
        }
        if (memo.OpenReadOnly(MemoFile::kTextMode) != 0) {
            return Failure(HanjaStatus::kMemoError, msg::kHanjaMemoError);
        }
        const int16_t attached =
            table.AttachIndex(indexPath, 0, keyField->Length(), keyField->Value(), CompareWideText);
        // An index rebuild that finds the table's free chain or count damaged reports the
        // table.
        if (attached == kDamagedFile) {
            return Failure(HanjaStatus::kTableError, msg::kHanjaDataError);
        }
        // An index that attaching could not bring into step (its rebuild failed) is not
        // searched.
        if (attached != 0 || table.Index(0)->EntryCount() != table.RecCount()) {
            return Failure(HanjaStatus::kIndexError, modeIndex.errorText);
        }
    }
    DbIndex* index = table.Index(0);

    std::array<uint8_t, kKeyBuffer> keyBytes{};
    const std::string encoded = cp949::Encode(key);
    std::memcpy(keyBytes.data(), encoded.data(), std::min(encoded.size(), kKeyBuffer - 1));
    const auto keyLength =
        static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(keyBytes.data())));

    int32_t first = -1;
    int32_t last = -1;
    if (index->FindRange(keyBytes.data(), keyLength, first, last) != 0) {
        return Failure(HanjaStatus::kIndexError, modeIndex.errorText);
    }
    if (first < 0 || last < first) return {HanjaStatus::kNothingFound, 0};

    // The lines are written over the last search's, whose strings keep their room, and the
    // list is cut to the lines made on every way out.
    std::vector<std::u16string>& results = HanjaResults();
    size_t made = 0;
    auto failure = [&](HanjaStatus status, const char16_t* message) {
        results.resize(made);
        return Failure(status, message);
    };
    for (int32_t p = last; p >= first; --p) {
        const int32_t address = index->ReadEntry(p);
        if (address < 0 || table.GotoRec(address) != 0) {
            return failure(HanjaStatus::kIndexError, modeIndex.errorText);
        }
        if (mode == kByRadical && FieldText(table, kRemaining) != filter) continue;

        std::array<uint8_t, kMeaningBuffer> meaningBytes{};
        const int32_t meaningAddress = table.Field(kMeaning)->GetInt32();
        const int32_t read = memo.ReadText(meaningAddress, meaningBytes.data(), kMeaningBuffer);
        // "@" is one byte that no two-byte character of the code page holds, so the text is
        // split at its byte and each part decoded on its own, as the whole would decode.
        const auto* meaning = static_cast<const uint8_t*>(
            read < 0 ? nullptr : std::memchr(meaningBytes.data(), '@', static_cast<size_t>(read)));
        if (meaning == nullptr) return failure(HanjaStatus::kMemoError, msg::kHanjaMemoError);
        const auto gloss = static_cast<size_t>(meaning - meaningBytes.data());

        // The line's parts, decoded straight into it: hanja, total strokes, reading, gloss,
        // remaining strokes, radical, explanation.
        if (made == results.size()) results.emplace_back();
        std::u16string& line = results[made];
        line.clear();
        line.reserve(static_cast<size_t>(read) + 32);
        AppendField(table, kHanja, line);
        line += kResultSeparator;
        AppendField(table, kTotal, line);
        line += kResultSeparator;
        AppendField(table, kReading, line);
        line += kResultSeparator;
        cp949::DecodeAppend(meaningBytes.data(), gloss, line);
        line += kResultSeparator;
        AppendField(table, kRemaining, line);
        line += kResultSeparator;
        AppendField(table, kRadical, line);
        line += kResultSeparator;
        cp949::DecodeAppend(meaning + 1, static_cast<size_t>(read) - gloss - 1, line);
        ++made;
    }
    results.resize(made);
    return {HanjaStatus::kFound, last - first + 1};
}

}  // namespace soldaon
