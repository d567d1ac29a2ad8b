// SPDX-License-Identifier: MIT
#include "core/words/HanjaWordIndex.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

#include "core/hanja/HanjaCodes.h"
#include "core/words/HanjaWordFiles.h"
#include "core/words/HanjaWordLog.h"
#include "core/words/WordRank.h"
#include "core/words/WordsWithOrder.h"
#include "index/Compare.h"
#include "platform/CodePage949.h"
#include "platform/File.h"
#include "platform/SideFile.h"
#include "platform/Utf8.h"
#include "store/DbTable.h"
#include "store/RecordSchema.h"

namespace soldaon {

namespace {

// The record of the table: the hanja (code page 949, zero-terminated), the address of the
// word's record in WordDic.dat. The file holds, in this order: the stamp (empty hanja, the
// stamp), one count record per hanja in code order (the hanja, minus the number of words
// using it), then the (hanja, word) pairs in order of hanja and word address, so that the
// counts are one run of records and the pairs of one hanja lie together.
enum Field { kHanja = 0, kWordAddress, kFieldCount };
constexpr FieldSpec kFields[kFieldCount] = {{FieldType::kText, 3}, {FieldType::kInt32, 1}};
constexpr RecordSchema kRecord{kFields};
constexpr int32_t kStampAddress = DbTable::kHeaderSize;  // the first record
// A log of more changes than this is folded into a new index (made again), so that no lookup
// reads and merges an ever longer log: about 2.4 MB of log, and a few milliseconds of merge.
constexpr size_t kFoldChanges = HanjaWordLog::kMostChanges;

using Counts = std::unordered_map<uint16_t, int32_t>;

// The side table opened for one action, with its index.
class SideTable {
  public:
    SideTable(const std::string& tablePath, const std::string& indexPath)
        : table_(tablePath, kFieldCount), indexPath_(indexPath) {}
    // For lookups: nothing is written, nothing rebuilt.
    bool OpenReadOnly() {
        if (!kRecord.DeclareIn(table_) || table_.OpenReadOnly() != 0) return false;
        const DbField* key = table_.Field(kHanja);
        return table_.AttachIndexReadOnly(indexPath_, 0, key->Length(), key->Value(),
                                          CompareWideText) == 0;
    }
    // For a build, on the new files.
    bool Open() {
        if (!kRecord.DeclareIn(table_) || table_.Open() != 0) return false;
        const DbField* key = table_.Field(kHanja);
        return table_.AttachIndex(indexPath_, 0, key->Length(), key->Value(), CompareWideText) == 0;
    }
    int32_t StoredStamp() {
        if (table_.RecCount() == 0 || table_.GotoRec(kStampAddress) != 0) return 0;
        if (!table_.Field(kHanja)->GetText().empty()) return 0;
        return table_.Field(kWordAddress)->GetInt32();
    }
    // The word record addresses stored for hanja code, in index order (the count record left
    // out); false when the index cannot be read.
    bool AddressesOf(uint16_t code, std::vector<int32_t>& addresses) {
        addresses.clear();
        const std::array<uint8_t, 2> key{static_cast<uint8_t>(code >> 8),
                                         static_cast<uint8_t>(code)};
        int32_t first = -1;
        int32_t last = -1;
        // An index that cannot be read lists no word of the code, as an unreadable entry below
        // ends the list.
        if (table_.Index(0)->FindRange(key.data(), 2, first, last) != 0) first = last = -1;
        for (int32_t e = first; e >= 0 && e <= last; ++e) {
            const int32_t address = table_.Index(0)->ReadEntry(e);
            if (address < 0 || table_.GotoRec(address) != 0) return false;
            const int32_t word = table_.Field(kWordAddress)->GetInt32();
            if (word >= DbTable::kHeaderSize) addresses.push_back(word);
        }
        return true;
    }
    // The count records that follow the stamp: hanja code (lead byte high) → words using it.
    Counts ReadCounts() {
        Counts counts;
        const int32_t size = table_.RecSize();
        for (int32_t n = 1; n < table_.RecCount(); ++n) {
            if (table_.GotoRec(kStampAddress + n * size) != 0) break;
            const int32_t value = table_.Field(kWordAddress)->GetInt32();
            const std::string hanja = table_.Field(kHanja)->GetText();
            if (value >= 0 || hanja.size() != 2) break;  // the first pair
            counts[static_cast<uint16_t>(static_cast<uint8_t>(hanja[0]) << 8 |
                                         static_cast<uint8_t>(hanja[1]))] = -value;
        }
        return counts;
    }
    DbTable& table() { return table_; }

  private:
    DbTable table_;
    std::string indexPath_;
};

uint16_t CodeOf(char32_t c) {
    const char32_t unified = Unified(c);
    return unified < 0x10000 ? cp949::EncodeChar(static_cast<char16_t>(unified)) : 0;
}

// The counts as the log's changes leave them.
void Apply(const std::vector<WordChange>& changes, Counts& counts) {
    for (const WordChange& change : changes) {
        for (uint16_t code : change.codes) counts[code] += change.added ? 1 : -1;
    }
}

// Writes the table and index of records (the stamp first) to the two new files.
bool WriteSide(const std::string& tablePath, const std::string& indexPath, int32_t stamp,
               const std::vector<std::pair<uint16_t, int32_t>>& records) {
    SideTable side(tablePath, indexPath);
    if (!side.Open()) return false;
    DbTable& table = side.table();
    DbIndex* index = table.Index(0);
    // The stamp, then every record, laid out in the record buffer, added in one write (the
    // table is new, so they land in this order from the first slot on), then indexed: an
    // index entry takes its key from the record buffer.
    auto fill = [&](size_t n) {
        table.ClearRec();
        if (n == 0) {
            table.Field(kWordAddress)->SetInt32(stamp);
            return;
        }
        const auto [code, address] = records[n - 1];
        const std::array<char, 2> hanja{static_cast<char>(code >> 8), static_cast<char>(code)};
        table.Field(kHanja)->SetText(std::string_view(hanja.data(), hanja.size()));
        table.Field(kWordAddress)->SetInt32(address);
    };
    const size_t recordSize = static_cast<size_t>(table.RecSize());
    const size_t total = records.size() + 1;
    std::vector<uint8_t> bytes(total * recordSize);
    for (size_t n = 0; n < total; ++n) {
        fill(n);
        std::memcpy(bytes.data() + n * recordSize, table.RecordBuffer(), recordSize);
    }
    std::vector<int32_t> addresses(total);
    bool ok = table.AddRecs(bytes.data(), static_cast<int32_t>(total), addresses.data()) == 0 &&
              addresses[0] == kStampAddress;
    for (size_t n = 0; ok && n < total; ++n) {
        fill(n);
        ok = index->AppendEntryUnflushed(addresses[n]) == 0;
    }
    return ok && index->SortEntries() == 0 && index->EntryCount() == table.RecCount() &&
           !table.WriteFailed() && table.SyncFile() && index->file().Sync();
}

}  // namespace

struct HanjaWordIndex::Opened {
    std::unique_ptr<SideTable> side;
    std::vector<WordChange> changes;
};

HanjaWordIndex::HanjaWordIndex(std::u16string installDir)
    : installDir_(std::move(installDir)), wordPaths_(WordDictionaryPaths::In(installDir_)) {}

bool HanjaWordIndex::OpenCurrent(int32_t stamp, Opened& opened) const {
    const HanjaWordFiles files(wordPaths_);
    // Shared: the generation named cannot be removed before its files are open.
    FileLock lock;
    if (!files.Lock(lock, FileLock::Mode::kShared, HanjaWordFiles::kLockWait)) return false;
    HanjaWordFiles::Generation current;
    if (!files.Current(current)) return false;
    opened.side = std::make_unique<SideTable>(current.table, current.index);
    int32_t end = 0;
    return opened.side->OpenReadOnly() && opened.side->StoredStamp() == current.stamp &&
           HanjaWordLog::ReadChain(current.log, current.stamp, opened.changes, end) && end == stamp;
}

HanjaWordIndex::Status HanjaWordIndex::Build(bool force) {
    const HanjaWordFiles files(wordPaths_);
    // One build at a time; the wait holds no lock of the dictionary, so that changes go on.
    FileLock building;
    if (!files.LockBuild(building, HanjaWordFiles::kBuildWait)) return Status::kIndexError;
    countsLoaded_ = false;
    WordDictionary words(wordPaths_);
    if (words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith) !=
        WordStatus::kOk) {
        return Status::kWordsError;
    }
    int32_t stamp = HanjaWordLog::Stamp(wordPaths_, words.WordCount());
    // Another program may have made it while this one waited.
    if (Opened opened;
        !force && OpenCurrent(stamp, opened) && opened.changes.size() <= kFoldChanges) {
        return Status::kOk;
    }

    std::vector<std::pair<uint16_t, int32_t>> pairs;
    for (int start = 0;; ++start) {
        const PairsRead read = ReadPairs(words, stamp, start < kReadRestarts, pairs);
        if (read == PairsRead::kRead) break;
        if (read == PairsRead::kFailed) return Status::kWordsError;
        // Changed between two runs: read again what it holds now.
        stamp = HanjaWordLog::Stamp(wordPaths_, words.WordCount());
    }
    std::sort(pairs.begin(), pairs.end());
    std::vector<std::pair<uint16_t, int32_t>> records;
    for (const auto& [code, address] : pairs) {
        if (records.empty() || records.back().first != code) records.emplace_back(code, 0);
        --records.back().second;
    }
    records.insert(records.end(), pairs.begin(), pairs.end());
    // The dictionary is read: changes may go on while the files are written. They reach the
    // log (HanjaWordFiles::Follow), whose steps from stamp on the new index takes over.
    words.Close();

    SideFile table(files.TableStem());
    SideFile index(files.IndexStem());
    if (!table.Create() || !table.file().Close() || !index.Create() || !index.file().Close() ||
        !WriteSide(table.path(), index.path(), stamp, records)) {
        return Status::kIndexError;
    }
    // Published in one step: the pointer's replacement. The renames before it give the files
    // the generation's names, which nothing reads until the pointer names them.
    const HanjaWordFiles::Generation generation = files.Fresh(stamp);
    FileLock lock;
    if (!files.Lock(lock, FileLock::Mode::kExclusive, HanjaWordFiles::kLockWait) ||
        !File::Rename(table.path(), generation.table)) {
        return Status::kIndexError;
    }
    table.Published();
    const bool indexPlaced = File::Rename(index.path(), generation.index).ok();
    if (indexPlaced) index.Published();
    if (!indexPlaced || !files.Publish(generation)) {
        // Unpublished files of this rebuild: the next sweep removes what stays.
        (void)File::Remove(generation.table);
        if (indexPlaced) (void)File::Remove(generation.index);
        return Status::kIndexError;
    }
    return Status::kOk;
}

HanjaWordIndex::PairsRead HanjaWordIndex::ReadPairs(
    WordDictionary& words, int32_t stamp, bool letGo,
    std::vector<std::pair<uint16_t, int32_t>>& pairs) const {
    pairs.clear();
    const int32_t count = words.WordCount();
    std::vector<int32_t> order;
    order.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int32_t p = 0; p < count; ++p) {
        if (const int32_t address = words.AddressAt(p); address >= 0) order.push_back(address);
    }
    std::sort(order.begin(), order.end());
    pairs.reserve(order.size() * 3);
    for (size_t begin = 0; begin < order.size(); begin += readRun_) {
        if (begin > 0 && letGo) {
            // The lock is let go and taken again; the addresses hold while the stamp does.
            words.Close();
            if (words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith) !=
                WordStatus::kOk) {
                return PairsRead::kFailed;
            }
            if (HanjaWordLog::Stamp(wordPaths_, words.WordCount()) != stamp) {
                return PairsRead::kChanged;
            }
        }
        const size_t end = std::min(order.size(), begin + readRun_);
        for (size_t i = begin; i < end; ++i) {
            std::u16string word;
            WordEntry entry;
            if (words.RecordAt(order[i], word, entry) != WordStatus::kOk) continue;
            for (uint16_t code : HanjaWordLog::CodesOf(entry.form)) {
                pairs.emplace_back(code, order[i]);
            }
        }
    }
    return PairsRead::kRead;
}

HanjaWordIndex::Status HanjaWordIndex::Ensure() {
    return Build(false);
}

HanjaWordIndex::Status HanjaWordIndex::Rebuild() {
    return Build(true);
}

HanjaWordIndex::Status HanjaWordIndex::WordsWith(char32_t c, std::vector<WordUse>& found) {
    found.clear();
    const char32_t unified = Unified(c);
    // A lookup that finds the index to be made lets go of the dictionary while it is made (or
    // while another program makes it), then looks again: a few times, should changes that the
    // log could not follow keep it out of step.
    constexpr int kTries = 3;
    WordDictionary words(wordPaths_);
    Opened opened;
    for (int attempt = 0;; ++attempt) {
        if (words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith) !=
            WordStatus::kOk) {
            return Status::kWordsError;
        }
        const int32_t stamp = HanjaWordLog::Stamp(wordPaths_, words.WordCount());
        opened = Opened();
        if (OpenCurrent(stamp, opened) && opened.changes.size() <= kFoldChanges) break;
        if (!builds_) return Status::kNotReady;
        if (attempt == kTries) return Status::kIndexError;
        words.Close();
        if (Status built = Build(false); built != Status::kOk) return built;
    }
    // The index's words, then the log's changes in the order they were made: what each
    // address holds last (a word with c or not) wins, however many changes there are.
    const uint16_t code = CodeOf(unified);
    std::vector<int32_t> addresses;
    if (code >= 0x100 && !opened.side->AddressesOf(code, addresses)) return Status::kIndexError;
    std::unordered_map<int32_t, bool> last;
    for (const WordChange& change : opened.changes) {
        last[change.address] = change.added && std::find(change.codes.begin(), change.codes.end(),
                                                         code) != change.codes.end();
    }
    if (!last.empty()) {
        std::erase_if(addresses, [&last](int32_t a) { return last.count(a) != 0; });
        for (const auto& [address, with] : last) {
            if (with) addresses.push_back(address);
        }
    }
    std::sort(addresses.begin(), addresses.end());
    for (int32_t address : addresses) {
        WordUse use;
        WordEntry entry;
        if (words.RecordAt(address, use.word, entry) != WordStatus::kOk) continue;
        bool holds = false;
        for (char32_t p : CodePoints(entry.form)) holds = holds || Unified(p) == unified;
        if (!holds) continue;
        use.form = std::move(entry.form);
        use.explanation = std::move(entry.explanation);
        found.push_back(std::move(use));
    }
    Counts counts = opened.side->ReadCounts();
    Apply(opened.changes, counts);
    OrderWordsWith(unified, found, *WordRank::Shared(installDir_), [&counts](char32_t p) {
        const auto it = counts.find(CodeOf(p));
        return it == counts.end() ? 0 : it->second;
    });
    return Status::kOk;
}

std::vector<int32_t> HanjaWordIndex::CountsWith(const std::vector<char32_t>& characters) const {
    if (!countsLoaded_) {
        const HanjaWordFiles files(wordPaths_);
        FileLock lock;
        HanjaWordFiles::Generation current;
        if (files.Lock(lock, FileLock::Mode::kShared, HanjaWordFiles::kLockWait) &&
            files.Current(current)) {
            SideTable side(current.table, current.index);
            std::vector<WordChange> changes;
            int32_t end = 0;
            if (side.OpenReadOnly() &&
                HanjaWordLog::ReadChain(current.log, current.stamp, changes, end)) {
                counts_ = side.ReadCounts();
                Apply(changes, counts_);
                countsLoaded_ = true;
            }
        }
    }
    std::vector<int32_t> counts(characters.size(), 0);
    for (size_t i = 0; i < characters.size(); ++i) {
        const auto it = counts_.find(CodeOf(characters[i]));
        if (it != counts_.end()) counts[i] = it->second;
    }
    return counts;
}

}  // namespace soldaon
