// SPDX-License-Identifier: MIT
#include "core/hanja/HanjaDictionary.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "core/app/Messages.h"
#include "core/app/Settings.h"
#include "core/hanja/HanjaSchema.h"
#include "core/hanja/HanjaSnapshot.h"
#include "index/Compare.h"
#include "index/EngineError.h"
#include "platform/CodePage949.h"
#include "platform/File.h"
#include "platform/FileIdentity.h"
#include "platform/FileLock.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"
#include "store/TableProbe.h"

namespace soldaon {

namespace {

// The search key is converted into a buffer of this size.
constexpr size_t kKeyBuffer = 50;

constexpr const char16_t* kIndexMessages[] = {msg::kReadingIndexError, msg::kRadicalIndexError,
                                              msg::kStrokesIndexError};

// How long a search waits for another program that rebuilds an index (a rebuild of the
// shipped dictionary's takes a fraction of a second).
constexpr std::chrono::milliseconds kLockWait{5000};

// A snapshot is kept for later searches only when its files last changed longer ago than
// this: a file system's clock moves in ticks of a few milliseconds, and a file written again
// within the tick of its last change could keep its identity.
constexpr int64_t kSettledNs = 50'000'000;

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
          memoPath_(DictionaryPath(installDir, HanjaSchema::kMemoFile)),
          indexPath_(DictionaryPath(installDir, HanjaSchema::kIndexFiles[mode])),
          mode_(mode),
          table_(tablePath_, HanjaSchema::kFieldCount),
          memo_(memoPath_) {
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

    // The open files read whole, while the lock holds them still.
    std::shared_ptr<const HanjaSnapshot> Read() {
        const int64_t now = FileIdentity::NowNs();
        const std::optional<FileIdentity> table =
            FileIdentity::OfDescriptor(table_.file().Descriptor());
        const std::optional<FileIdentity> memo =
            FileIdentity::OfDescriptor(memo_.file().Descriptor());
        const std::optional<FileIdentity> index =
            FileIdentity::OfDescriptor(this->index().file().Descriptor());
        settled_ = table && memo && index && !table->ChangedWithin(now, kSettledNs) &&
                   !memo->ChangedWithin(now, kSettledNs) && !index->ChangedWithin(now, kSettledNs);
        HanjaSnapshot::Origin origin{tablePath_,
                                     memoPath_,
                                     indexPath_,
                                     table.value_or(FileIdentity{}),
                                     memo.value_or(FileIdentity{}),
                                     index.value_or(FileIdentity{})};
        return std::make_shared<const HanjaSnapshot>(table_, memo_, this->index(), mode_,
                                                     std::move(origin));
    }

    // True when the files read last changed long enough before Read for their identities to
    // vouch for their contents: the snapshot may answer later searches.
    bool Settled() const { return settled_; }

  private:
    DbIndex& index() { return *table_.Index(0); }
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
    const std::string memoPath_;
    const std::string indexPath_;
    const int mode_;
    bool settled_ = false;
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

// The search answered by a kept snapshot when its files are still the ones it was read from:
// one opening (the table's, which carries the shared lock) and one look at each of the other
// two files, nothing read. answered is false when the files have to be opened and read.
HanjaLookup SearchKept(const HanjaSnapshot& kept, int mode, const EncodedKey& key,
                       const std::u16string& filter, std::vector<FoundHanja>& records,
                       bool& answered) {
    answered = false;
    const HanjaSnapshot::Origin& origin = kept.origin();
    FileLock lock;
    FileIdentity table;
    const FileLock::Result locked =
        lock.Acquire(origin.tablePath, FileLock::Mode::kShared, kLockWait, &table);
    if (locked == FileLock::Result::kBusy) {
        answered = true;
        records.clear();
        return {HanjaStatus::kBusy, mode, 0};
    }
    if (locked != FileLock::Result::kLocked || table != origin.table ||
        FileIdentity::OfPath(origin.memoPath) != origin.memo ||
        FileIdentity::OfPath(origin.indexPath) != origin.index) {
        return {};
    }
    answered = true;
    return kept.Search(key.bytes.data(), key.length, filter, records);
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
    const EncodedKey encoded(key);
    if (const std::shared_ptr<const HanjaSnapshot> kept =
            HanjaSnapshots::Shared().Find(installDir, mode)) {
        bool answered = false;
        const HanjaLookup lookup = SearchKept(*kept, mode, encoded, filter, records, answered);
        if (answered) return lookup;
    }
    HanjaFiles files(installDir, mode);
    if (const HanjaStatus opened = files.Open(); opened != HanjaStatus::kFound) {
        return without(opened);
    }
    const std::shared_ptr<const HanjaSnapshot> snapshot = files.Read();
    if (snapshot == nullptr) return without(HanjaStatus::kTableError);
    if (files.Settled()) HanjaSnapshots::Shared().Keep(installDir, mode, snapshot);
    return snapshot->Search(encoded.bytes.data(), encoded.length, filter, records);
}

}  // namespace soldaon
