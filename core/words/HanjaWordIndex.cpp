// SPDX-License-Identifier: MIT
#include "core/words/HanjaWordIndex.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "core/app/Settings.h"
#include "core/hanja/HanjaCodes.h"
#include "core/words/WordRank.h"
#include "index/Compare.h"
#include "platform/CodePage949.h"
#include "platform/DevicePath.h"
#include "platform/File.h"
#include "platform/Utf8.h"
#include "store/DbTable.h"
#include "store/RecordSchema.h"

namespace soldaon {

namespace {

// The record of WordHanja.dat: the hanja (code page 949, zero-terminated), the address of the
// word's record in WordDic.dat. The file holds, in this order: the stamp (empty hanja, the
// fingerprint), one count record per hanja in code order (the hanja, minus the number of
// words using it), then the (hanja, word) pairs in order of hanja and word address, so that
// the counts are one run of records and the pairs of one hanja lie together.
enum Field { kHanja = 0, kWordAddress, kFieldCount };
constexpr FieldSpec kFields[kFieldCount] = {{FieldType::kText, 3}, {FieldType::kInt32, 1}};
constexpr RecordSchema kRecord{kFields};
constexpr int32_t kStampAddress = DbTable::kHeaderSize;  // the first record
constexpr const char* kNewSuffix = ".new";

// The side table opened for one action, with its index.
class SideTable {
  public:
    SideTable(const std::string& tablePath, const std::string& indexPath)
        : table_(tablePath, kFieldCount), indexPath_(indexPath) {}
    bool Open() {
        if (!File::Exists(table_.FileName()) || !kRecord.DeclareIn(table_) || table_.Open() != 0) {
            return false;
        }
        const DbField* key = table_.Field(kHanja);
        return table_.AttachIndex(indexPath_, 0, key->Length(), key->Value(), CompareWideText) == 0;
    }
    int32_t StoredStamp() {
        if (table_.RecCount() == 0 || table_.GotoRec(kStampAddress) != 0) return 0;
        if (!table_.Field(kHanja)->GetText().empty()) return 0;
        return table_.Field(kWordAddress)->GetInt32();
    }
    // The first and last entries of hanja c, or -1 and -1.
    void Find(char32_t c, int32_t& first, int32_t& last) {
        first = -1;
        last = -1;
        const std::string key = cp949::Encode(ToUtf16(Unified(c)));
        if (key.size() != 2) return;
        table_.Index(0)->FindRange(reinterpret_cast<const uint8_t*>(key.data()), 2, first, last);
    }
    // The word record address of index entry e; negative for the count record of a hanja.
    int32_t WordAddressAt(int32_t entry) {
        const int32_t address = table_.Index(0)->ReadEntry(entry);
        if (address < 0 || table_.GotoRec(address) != 0) return -1;
        return table_.Field(kWordAddress)->GetInt32();
    }
    // The count records that follow the stamp: hanja code (lead byte high) → words using it.
    std::unordered_map<uint16_t, int32_t> Counts() {
        std::unordered_map<uint16_t, int32_t> counts;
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

uint32_t Mix(uint32_t hash, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= static_cast<uint8_t>(value >> (8 * i));
        hash *= 16777619u;  // FNV-1a
    }
    return hash;
}

// The host folder of the user's cache.
std::string CacheFolder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/') {
        return std::string(cache) + "/soldaon";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return std::string(home) + "/.cache/soldaon";
    }
    return {};
}

size_t HanjaPosition(const std::u16string& form, char32_t c) {
    const std::u32string points = CodePoints(form);
    for (size_t i = 0; i < points.size(); ++i) {
        if (Unified(points[i]) == c) return i;
    }
    return std::u32string::npos;
}

}  // namespace

HanjaWordIndex::HanjaWordIndex(std::u16string installDir)
    : installDir_(std::move(installDir)), wordPaths_(WordDictionaryPaths::In(installDir_)) {
    const std::string table = DictionaryPath(installDir_, u"\\WordHanja.dat");
    // Beside the dictionaries when that folder can be written (or already holds the index).
    if (File::Exists(table) || PlaceIn(DictionaryPath(installDir_, u""))) {
        tablePath_ = table;
        indexPath_ = DictionaryPath(installDir_, u"\\WordHanja.idx");
        return;
    }
    const std::string cache = CacheFolder();
    std::error_code error;
    std::filesystem::create_directories(cache, error);
    tablePath_ = cache + "/WordHanja.dat";
    indexPath_ = cache + "/WordHanja.idx";
}

bool HanjaWordIndex::PlaceIn(const std::string& folderDevicePath) {
    const std::string host = DevicePathToHost(folderDevicePath);
    return !host.empty() && ::access(host.c_str(), W_OK) == 0;
}

int32_t HanjaWordIndex::Stamp(const WordDictionary& words) const {
    uint32_t hash = 2166136261u;
    for (const std::string* path : {&wordPaths_.table, &wordPaths_.index, &wordPaths_.memo}) {
        std::error_code error;
        const std::filesystem::path host = DevicePathToHost(*path);
        const auto size = std::filesystem::file_size(host, error);
        hash = Mix(hash, error ? 0 : size);
        const auto time = std::filesystem::last_write_time(host, error);
        hash = Mix(hash, error ? 0 : static_cast<uint64_t>(time.time_since_epoch().count()));
    }
    hash = Mix(hash, static_cast<uint64_t>(words.WordCount()));
    // 0 means "no stamp".
    return static_cast<int32_t>(hash == 0 ? 1 : hash);
}

HanjaWordIndex::Status HanjaWordIndex::Ensure(WordDictionary& words) {
    {
        SideTable side(tablePath_, indexPath_);
        if (side.Open() && side.StoredStamp() == Stamp(words)) return Status::kOk;
    }
    return Build(words, tablePath_, indexPath_);
}

HanjaWordIndex::Status HanjaWordIndex::Build(WordDictionary& words, const std::string& tablePath,
                                             const std::string& indexPath) {
    // Every (hanja, word) pair of the dictionary, each hanja once per word.
    std::vector<std::pair<uint16_t, int32_t>> pairs;
    const int32_t count = words.WordCount();
    pairs.reserve(static_cast<size_t>(count) * 3);
    for (int32_t p = 0; p < count; ++p) {
        const int32_t address = words.AddressAt(p);
        std::u16string word;
        WordEntry entry;
        if (address < 0 || words.RecordAt(address, word, entry) != WordStatus::kOk) continue;
        std::u32string seen;
        for (char32_t c : CodePoints(entry.form)) {
            const char32_t unified = Unified(c);
            if (!IsHanjaCode(unified) || seen.find(unified) != std::u32string::npos) continue;
            seen += unified;
            const uint16_t code = CodeOf(unified);
            if (code >= 0x100) pairs.emplace_back(code, address);
        }
    }
    std::sort(pairs.begin(), pairs.end());
    std::vector<std::pair<uint16_t, int32_t>> records;
    for (const auto& [code, address] : pairs) {
        if (records.empty() || records.back().first != code) records.emplace_back(code, 0);
        --records.back().second;
    }
    records.insert(records.end(), pairs.begin(), pairs.end());

    const std::string newTable = tablePath + kNewSuffix;
    const std::string newIndex = indexPath + kNewSuffix;
    File::Remove(newIndex);
    {
        File created;
        if (!created.Create(newTable) || !created.Close()) return Status::kIndexError;
    }
    bool ok = true;
    {
        SideTable side(newTable, newIndex);
        if (!side.Open()) return Status::kIndexError;
        DbTable& table = side.table();
        DbIndex* index = table.Index(0);
        // The stamp, then every record, laid out in the record buffer, added in one write (the
        // table is new, so they land in this order from the first slot on), then indexed: an
        // index entry takes its key from the record buffer.
        auto fill = [&](size_t n) {
            table.ClearRec();
            if (n == 0) {
                table.Field(kWordAddress)->SetInt32(Stamp(words));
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
        ok = table.AddRecs(bytes.data(), static_cast<int32_t>(total), addresses.data()) == 0 &&
             addresses[0] == kStampAddress;
        for (size_t n = 0; ok && n < total; ++n) {
            fill(n);
            ok = index->AppendEntryUnflushed(addresses[n]) == 0;
        }
        ok = ok && index->SortEntries() == 0 && index->EntryCount() == table.RecCount() &&
             !table.WriteFailed() && table.SyncFile() && index->file().Sync();
    }
    countsLoaded_ = false;
    if (!ok || !File::Rename(newIndex, indexPath) || !File::Rename(newTable, tablePath)) {
        File::Remove(newTable);
        File::Remove(newIndex);
        return Status::kIndexError;
    }
    return Status::kOk;
}

HanjaWordIndex::Status HanjaWordIndex::Rebuild() {
    WordDictionary words(wordPaths_);
    if (words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith) !=
        WordStatus::kOk) {
        return Status::kWordsError;
    }
    return Build(words, tablePath_, indexPath_);
}

HanjaWordIndex::Status HanjaWordIndex::WordsWith(char32_t c, std::vector<WordUse>& found) {
    found.clear();
    const char32_t unified = Unified(c);
    WordDictionary words(wordPaths_);
    if (words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith) !=
        WordStatus::kOk) {
        return Status::kWordsError;
    }
    if (Status status = Ensure(words); status != Status::kOk) return status;
    SideTable side(tablePath_, indexPath_);
    if (!side.Open()) return Status::kIndexError;
    int32_t first = -1;
    int32_t last = -1;
    side.Find(unified, first, last);
    struct Ranked {
        WordUse use;
        size_t place;
        double commonness;
    };
    std::vector<Ranked> ranked;
    for (int32_t e = first; e >= 0 && e <= last; ++e) {
        const int32_t address = side.WordAddressAt(e);
        if (address < DbTable::kHeaderSize) continue;  // the count record
        WordUse use;
        WordEntry entry;
        if (address < 0 || words.RecordAt(address, use.word, entry) != WordStatus::kOk) continue;
        const size_t place = HanjaPosition(entry.form, unified);
        if (place == std::u32string::npos) continue;
        use.form = std::move(entry.form);
        use.explanation = std::move(entry.explanation);
        ranked.push_back({std::move(use), place, 0.0});
    }
    // How common each word's characters are: the mean of log(words using each).
    const std::unordered_map<uint16_t, int32_t> counts = side.Counts();
    for (Ranked& r : ranked) {
        const std::u32string points = CodePoints(r.use.form);
        double sum = 0;
        for (char32_t p : points) {
            const auto it = counts.find(CodeOf(p));
            sum += std::log10(1.0 + (it == counts.end() ? 0 : it->second));
        }
        r.commonness = points.empty() ? 0 : sum / static_cast<double>(points.size());
    }
    // How common each word is (WordRank.txt); a word the table does not know (a user's) after
    // those it does, then the shorter word, the word of commoner characters, c nearer the start.
    const std::shared_ptr<const WordRank> rank = WordRank::Shared(installDir_);
    std::vector<int> scores;
    scores.reserve(ranked.size());
    for (const Ranked& r : ranked) scores.push_back(rank->Score(r.use.form, r.use.word));
    std::vector<size_t> order(ranked.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t k) {
        if (scores[i] != scores[k]) return scores[i] > scores[k];
        const Ranked& a = ranked[i];
        const Ranked& b = ranked[k];
        if (a.use.word.size() != b.use.word.size()) return a.use.word.size() < b.use.word.size();
        if (a.commonness != b.commonness) return a.commonness > b.commonness;
        return a.place < b.place;
    });
    found.reserve(ranked.size());
    for (size_t i : order) found.push_back(std::move(ranked[i].use));
    return Status::kOk;
}

std::vector<int32_t> HanjaWordIndex::CountsWith(const std::vector<char32_t>& characters) const {
    if (!countsLoaded_) {
        SideTable side(tablePath_, indexPath_);
        if (side.Open()) {
            counts_ = side.Counts();
            countsLoaded_ = true;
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
