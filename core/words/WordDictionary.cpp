// SPDX-License-Identifier: MIT
#include "core/words/WordDictionary.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

#include "core/app/Notices.h"
#include "core/app/Settings.h"
#include "core/words/HanjaWordFiles.h"
#include "core/words/HanjaWordLog.h"
#include "core/words/KeySlots.h"
#include "core/words/WordSoundness.h"
#include "index/Compare.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage949.h"
#include "platform/File.h"
#include "store/TableProbe.h"

namespace soldaon {

namespace {

// Search texts are converted into a zero-filled buffer of this size.
constexpr size_t kSearchBuffer = 50;
// A text of the dictionary and its terminating zero.
constexpr int32_t kTextBuffer = WordDictionary::kMaxTextBytes + 1;

using SearchKey = std::array<uint8_t, kSearchBuffer>;

// Shown once, when an opening finds a journal written for other files and sets it aside.
constexpr char16_t kJournalSetAside[] =
    u"단어사전 파일이 중단된 변경 뒤에 다른 파일로 바뀌어, 그 변경의 기록(WordDic.jnl)을 "
    u"되돌리지 않고 WordDic.jnl-stale로 옮겼습니다. 지금 있는 단어사전을 그대로 씁니다.";

// The journal's slots of the three files.
constexpr int kTableSlot = 0;
constexpr int kIndexSlot = 1;
constexpr int kMemoSlot = 2;
constexpr int64_t kMemoPayload = WordSchema::kMemoBlockSize - MemoFile::kLinkSize;
constexpr int64_t kMaxTextBlocks = (WordSchema::kMaxTextBytes + 1) / kMemoPayload + 1;
constexpr int32_t kIndexEntry = WordSchema::kEntrySize;

int64_t AlignUp(int64_t at, int64_t unit) {
    return (at + unit - 1) / unit * unit;
}

// The text in code page 949, zero-filled, cut to leave at least one zero byte; returns its
// byte length.
int32_t ToSearchKey(std::u16string_view text, SearchKey& key) {
    key.fill(0);
    const std::string bytes = cp949::Encode(text);
    const size_t n = std::min(bytes.size(), kSearchBuffer - 1);
    std::memcpy(key.data(), bytes.data(), n);
    return static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(key.data())));
}

}  // namespace

WordDictionary::WordDictionary(WordDictionaryPaths paths, std::chrono::milliseconds lockWait)
    : paths_(std::move(paths)), lockWait_(lockWait), journal_(paths_.Journal()) {}

WordDictionary::~WordDictionary() {
    Close();
}

WordStatus WordDictionary::Lock(Access access, bool exclusive) {
    exclusive = exclusive || access == Access::kChange;
    const FileLock::Result locked = lock_.Acquire(
        paths_.table, exclusive ? FileLock::Mode::kExclusive : FileLock::Mode::kShared, lockWait_);
    // Unavailable: the table is missing or not a file (Open then reports it), or the file
    // system has no locks; either way the action goes on as it would without them.
    return locked == FileLock::Result::kBusy ? WordStatus::kBusy : WordStatus::kOk;
}

WordDictionary::ReadOpening WordDictionary::OpenToRead(Texts texts) {
    // The table is opened once, and that opening is locked before anything of the files is
    // read, so that what is read is what the last writer left.
    File tableFile;
    if (!tableFile.OpenReadOnly(paths_.table)) return ReadOpening::kWriterNeeded;
    if (lock_.Acquire(tableFile, FileLock::Mode::kShared, lockWait_) == FileLock::Result::kBusy) {
        return ReadOpening::kBusy;
    }
    // Anything a writer must do first (undo a change, repair the header, settle slots in
    // flight, rebuild the index) is left to the writing opening. A broken free chain is not:
    // cutting it could overwrite a record the chain runs into, and lookups never follow it.
    // The table is read as it is; changes are refused until it is repaired (WordRepair.h).
    if (RollbackJournal::Present(paths_.Journal())) return ReadOpening::kWriterNeeded;
    const TableProbe::State probed =
        TableProbe::Probe(tableFile, WordSchema::kRecord.RecordSize()).state;
    if (probed != TableProbe::State::kSound && probed != TableProbe::State::kChainBroken) {
        return ReadOpening::kWriterNeeded;
    }
    auto table = std::make_unique<DbTable>(paths_.table, WordSchema::kFieldCount);
    if (!WordSchema::kRecord.DeclareIn(*table) || table->OpenReadOnly(std::move(tableFile)) != 0) {
        return ReadOpening::kWriterNeeded;
    }
    DbField* word = table->Field(WordSchema::kWord);
    if (table->AttachIndexReadOnly(paths_.index, 0, word->Length(), word->Value(),
                                   CompareWideText) != 0) {
        return ReadOpening::kWriterNeeded;
    }
    std::unique_ptr<MemoFile> memo;
    if (texts == Texts::kWith) {
        memo = std::make_unique<MemoFile>(paths_.memo);
        memo->SetBlockSize(WordSchema::kMemoBlockSize);
        if (memo->OpenReadOnly(MemoFile::kTextMode) != 0) return ReadOpening::kWriterNeeded;
    }
    word_ = word;
    text_ = table->Field(WordSchema::kText);
    table_ = std::move(table);
    memo_ = std::move(memo);
    return ReadOpening::kOpened;
}

WordResult WordDictionary::Open(Access access, Texts texts) {
    Close();
    access_ = access;
    texts_ = texts;
    if (access == Access::kRead) {
        switch (OpenToRead(texts)) {
            case ReadOpening::kOpened:
                return WordStatus::kOk;
            case ReadOpening::kBusy:
                return WordStatus::kBusy;
            case ReadOpening::kWriterNeeded:
                Close();
                break;
        }
    }
    // Each step closes what was opened when it fails.
    if (WordResult locked = LockToOpen(); locked != WordStatus::kOk) return locked;
    if (WordResult usable = CheckFilesToOpen(); usable != WordStatus::kOk) return usable;
    if (WordResult opened = OpenTable(); opened != WordStatus::kOk) return opened;
    return OpenMemo();
}

WordResult WordDictionary::LockToOpen() {
    // A reader locks exclusively when its opening writes: to undo an unfinished change, or
    // to repair the table or rebuild the index.
    const std::string journal = paths_.Journal();
    const bool hot = RollbackJournal::Present(journal);
    const bool inStep = !hot && WordSoundness::Inspect(paths_, texts_ == Texts::kWith).verdict ==
                                    WordSoundness::Verdict::kSound;
    bool exclusive = access_ == Access::kChange || !inStep;
    if (WordStatus locked = Lock(access_, exclusive); locked != WordStatus::kOk) return locked;

    // What the lock was chosen by may have changed while it was waited for.
    if (RollbackJournal::Present(journal)) {
        if (!exclusive) {
            lock_.Release();
            if (WordStatus locked = Lock(access_, true); locked != WordStatus::kOk) return locked;
            exclusive = true;
        }
        switch (RollbackJournal::Recover(journal, {paths_.table, paths_.index, paths_.memo})) {
            case RollbackJournal::Recovery::kFailed:
                Close();
                return WordStatus::kRecoveryFailed;
            case RollbackJournal::Recovery::kSetAside:
                ShowNoticeText(kJournalSetAside);
                break;
            case RollbackJournal::Recovery::kNone:
            case RollbackJournal::Recovery::kRolledBack:
                break;
        }
    }
    // A replacement index that a finished change failed to remove, or whose removal a power
    // cut lost, is of no further use; no other change can be under way while the lock is held
    // exclusively.
    if (exclusive) RollbackJournal::RemoveLeftovers({paths_.index});
    return WordStatus::kOk;
}

WordResult WordDictionary::CheckFilesToOpen() {
    // A free chain that runs into a record cannot be walked without an index in step to tell
    // records from free slots (the read-only opening above needs one), and the table's opening
    // for writing would cut it by writing into the slot where the walk stops, which may hold a
    // word. Such a table is left as it is, for repair (WordRepair.h); a change refuses it with
    // every other broken file below.
    if (File probe; access_ == Access::kRead && probe.OpenReadOnly(paths_.table) &&
                    TableProbe::Probe(probe, WordSchema::kRecord.RecordSize()).state ==
                        TableProbe::State::kChainBroken) {
        Close();
        return WordStatus::kDamaged;
    }
    // The index must be usable before the table is touched: a missing one is made here, as
    // attaching would make it, and one that can be neither opened nor created stops the action.
    // The files that are never made (the table, and the memo file when texts are wanted) are
    // tried first, so that an action stopped for one of them writes nothing at all.
    {
        File probe;
        if (Status opened = probe.Open(paths_.table); !opened) {
            Close();
            return {WordStatus::kTableError, std::move(opened)};
        }
        if (texts_ == Texts::kWith) {
            if (Status opened = probe.Open(paths_.memo); !opened) {
                Close();
                return {WordStatus::kMemoError, std::move(opened)};
            }
        }
        // The reason given is the opening's: that the file exists is why it is not made.
        if (Status opened = probe.Open(paths_.index); !opened && !probe.CreateNew(paths_.index)) {
            Close();
            return {WordStatus::kIndexError, std::move(opened)};
        }
    }
    // A change is not begun on files it would make worse.
    if (access_ == Access::kChange &&
        WordSoundness::Inspect(paths_, texts_ == Texts::kWith).verdict ==
            WordSoundness::Verdict::kBroken) {
        Close();
        return WordStatus::kDamaged;
    }
    return WordStatus::kOk;
}

WordResult WordDictionary::OpenTable() {
    auto table = std::make_unique<DbTable>(paths_.table, WordSchema::kFieldCount);
    if (!WordSchema::kRecord.DeclareIn(*table) || table->Open() != 0) {
        Status cause = table->Failure();
        Close();
        return {WordStatus::kTableError, std::move(cause)};
    }
    word_ = table->Field(WordSchema::kWord);
    text_ = table->Field(WordSchema::kText);
    // An index that attaching could not bring into step (its rebuild failed) is not used.
    if (table->AttachIndex(paths_.index, 0, word_->Length(), word_->Value(), CompareWideText) !=
            0 ||
        table->Index(0) == nullptr || table->Index(0)->EntryCount() != table->RecCount()) {
        Close();
        return WordStatus::kIndexError;
    }
    table_ = std::move(table);
    return WordStatus::kOk;
}

WordResult WordDictionary::OpenMemo() {
    if (texts_ != Texts::kWith) return WordStatus::kOk;
    auto memo = std::make_unique<MemoFile>(paths_.memo);
    memo->SetBlockSize(WordSchema::kMemoBlockSize);
    if (memo->Open(MemoFile::kTextMode) != 0) {
        Status cause = memo->Failure();
        Close();
        return {WordStatus::kMemoError, std::move(cause)};
    }
    memo_ = std::move(memo);
    return WordStatus::kOk;
}

void WordDictionary::CloseFiles() {
    memo_.reset();   // closes the memo file
    table_.reset();  // closes the table and its index
    word_ = nullptr;
    text_ = nullptr;
}

void WordDictionary::Close() {
    CloseFiles();
    // A change still under way here was neither committed nor undone; its journal stays hot.
    journal_.Abandon();
    lock_.Release();
}

DbIndex* WordDictionary::Index() const {
    return table_ != nullptr ? table_->Index(0) : nullptr;
}

int32_t WordDictionary::WordCount() const {
    return table_ != nullptr ? table_->RecCount() : 0;
}

WordStatus WordDictionary::WordAt(int32_t position, std::u16string& word) {
    DbIndex* index = Index();
    if (index == nullptr) return WordStatus::kNotOpen;
    const int32_t address = index->ReadEntry(position);
    if (address < 0) return WordStatus::kBadPosition;
    // A slot the file does not hold whole (a damaged index) reads as the empty word.
    if (table_->GotoRec(address) != kOk) table_->ClearRec();
    word = cp949::Decode(word_->GetText());
    return WordStatus::kOk;
}

WordStatus WordDictionary::FindWord(std::u16string_view word, int32_t& first, int32_t& last) {
    first = -1;
    last = -1;
    DbIndex* index = Index();
    if (index == nullptr) return WordStatus::kNotOpen;
    SearchKey key;
    const int32_t length = ToSearchKey(word, key);
    return index->FindRange(key.data(), length, first, last) == 0 ? WordStatus::kOk
                                                                  : WordStatus::kIndexError;
}

std::vector<std::pair<size_t, int32_t>> WordDictionary::MatchWords(
    const std::vector<std::u16string>& words) {
    std::vector<std::pair<size_t, int32_t>> matches;
    DbIndex* index = Index();
    if (index == nullptr || words.empty()) return matches;
    // The keys as the index stores them: the word's bytes, zero-padded.
    constexpr size_t kKey = WordSchema::kKeyLength;
    using Slots = KeySlots<kKey>;
    constexpr size_t kNone = Slots::kEmpty;
    // The keys as the index stores them (the word's bytes, zero-padded): a key's slot holds the
    // first of its words, and the other words of that key follow it in the order of words.
    struct Wanted {
        std::array<uint8_t, kKey> key{};
        size_t number = 0;
        size_t next = kNone;
    };
    std::vector<Wanted> wanted;
    wanted.reserve(words.size());
    Slots slots(words.size());
    auto slotOf = [&](const uint8_t* key) -> size_t& {
        return slots.Slot(key, [&](size_t w) { return wanted[w].key.data(); });
    };
    // A bit per hash of a key's first four bytes passes the few entries that may be wanted
    // to the exact lookup, so that most of the index costs one bit test.
    constexpr uint32_t kFilterBits = 1u << 20;
    std::vector<bool> filter(kFilterBits);
    auto filterBit = [](const uint8_t* key) {
        return (LoadU32(key) * 2654435761u) >> 12;  // the top 20 bits of a multiplicative hash
    };
    // From the last word back, each put before the others of its key.
    for (size_t i = words.size(); i-- > 0;) {
        const std::string bytes = cp949::Encode(words[i]);
        if (bytes.empty() || bytes.size() >= kKey) continue;  // no entry can hold it
        Wanted& w = wanted.emplace_back();
        std::memcpy(w.key.data(), bytes.data(), bytes.size());
        w.number = i;
        filter[filterBit(w.key.data())] = true;
        size_t& slot = slotOf(w.key.data());
        w.next = slot;
        slot = wanted.size() - 1;
    }
    // A block of entries at a time, small enough to stay in the cache.
    constexpr int64_t kEntry = WordSchema::kEntrySize;
    constexpr int64_t kChunkEntries = 4096;
    std::vector<uint8_t> chunk(static_cast<size_t>(kChunkEntries * kEntry));
    const int64_t count = index->EntryCount();
    for (int64_t first = 0; first < count; first += kChunkEntries) {
        const int64_t n = std::min(kChunkEntries, count - first);
        if (!index->file().ReadAt(first * kEntry, chunk.data(), n * kEntry)) break;
        for (int64_t k = 0; k < n; ++k) {
            const uint8_t* entry = chunk.data() + k * kEntry;
            if (!filter[filterBit(entry)]) continue;
            for (size_t w = slotOf(entry); w != kNone; w = wanted[w].next) {
                matches.emplace_back(wanted[w].number, static_cast<int32_t>(first + k));
            }
        }
    }
    return matches;
}

int32_t WordDictionary::NearestPosition(std::u16string_view text) {
    DbIndex* index = Index();
    if (index == nullptr) return -1;
    SearchKey key;
    ToSearchKey(text, key);
    return index->Find(key.data(), 0);
}

WordStatus WordDictionary::EntryAt(int32_t position, WordEntry& entry) {
    DbIndex* index = Index();
    if (index == nullptr || memo_ == nullptr) return WordStatus::kNotOpen;
    const int32_t address = index->ReadEntry(position);
    if (address < 0) return WordStatus::kBadPosition;
    if (table_->GotoRec(address) != kOk) return WordStatus::kBadText;
    return ReadCurrentText(entry);
}

int32_t WordDictionary::AddressAt(int32_t position) {
    DbIndex* index = Index();
    if (index == nullptr) return -1;
    const int32_t address = index->ReadEntry(position);
    return address < 0 ? -1 : address;
}

WordStatus WordDictionary::RecordAt(int32_t address, std::u16string& word, WordEntry& entry) {
    if (Index() == nullptr || memo_ == nullptr) return WordStatus::kNotOpen;
    const int32_t recordSize = table_->RecSize();
    if (address < DbTable::kHeaderSize || recordSize <= 0 ||
        (address - DbTable::kHeaderSize) % recordSize != 0) {
        return WordStatus::kBadPosition;
    }
    // A slot beyond the end of the file reads nothing: the cleared record has no text.
    table_->ClearRec();
    // A slot past the end leaves the cleared record, as the comment says; nothing else fails.
    (void)table_->GotoRec(address);
    word = cp949::Decode(word_->GetText());
    return ReadCurrentText(entry);
}

WordStatus WordDictionary::ReadCurrentText(WordEntry& entry) {
    std::array<uint8_t, kTextBuffer> bytes{};
    if (memo_->ReadText(text_->GetInt32(), bytes.data(), kTextBuffer) < 0) {
        return WordStatus::kBadText;
    }
    const std::u16string text = cp949::Decode(bytes.data(), bytes.size());
    const size_t at = text.find(u'@');
    if (at == std::u16string::npos) return WordStatus::kBadText;
    entry.form = text.substr(0, at);
    entry.explanation = text.substr(at + 1);
    return WordStatus::kOk;
}

WordStatus WordDictionary::CanChange() const {
    if (Index() == nullptr || memo_ == nullptr) return WordStatus::kNotOpen;
    if (access_ != Access::kChange) return WordStatus::kReadOnly;
    return WordStatus::kOk;
}

WordResult WordDictionary::AddEntry(std::u16string_view word, std::u16string_view form,
                                    std::u16string_view explanation, int32_t* result) {
    if (result != nullptr) *result = 0;
    if (WordStatus can = CanChange(); can != WordStatus::kOk) return can;
    const std::string wordBytes = cp949::Encode(word);
    if (wordBytes.empty() || wordBytes.size() > kMaxWordBytes) return WordStatus::kBadWord;
    std::string text = cp949::Encode(form);
    text += '@';
    text += cp949::Encode(explanation);
    if (text.size() > kMaxTextBytes) return WordStatus::kTextTooLong;

    if (!FreeHeadUnused()) return WordStatus::kDamaged;

    if (WordStatus begun = BeginChange(); begun != WordStatus::kOk) return begun;
    LimitGrowth(1, static_cast<int64_t>(text.size()) / kMemoPayload + 2);
    // What the addition will write over, kept with one sync: the two headers, the free slot
    // and the free blocks it will take, and the index entries that move up by one entry,
    // kept as a move from the first whole unit they fill on (RollbackJournal::Shift).
    int32_t position = NearestPosition(word);
    if (position < 0) position = 0;
    const int64_t at = int64_t{position} * kIndexEntry;
    const int64_t indexEnd = int64_t{Index()->EntryCount()} * kIndexEntry;
    const int64_t movedFrom =
        std::min(indexEnd, AlignUp(at + kIndexEntry, RollbackJournal::kShiftUnit));
    std::vector<RollbackJournal::Range> ranges = {
        {kTableSlot, 0, DbTable::kHeaderSize},
        {kTableSlot, table_->FreeHead(), WordSchema::kRecord.RecordSize()},
        {kIndexSlot, at, movedFrom - at}};
    AddMemoRanges(memo_->FreeHead(), static_cast<int64_t>(text.size()) / kMemoPayload + 2, ranges);
    std::vector<RollbackJournal::Shift> shifts;
    if (movedFrom < indexEnd) shifts.push_back({kIndexSlot, movedFrom, indexEnd, kIndexEntry});
    if (!journal_.KeepAhead(ranges, shifts)) return EndChange(WordStatus::kWriteFailed);
    table_->ClearRec();
    word_->SetText(wordBytes);
    // A write the system refused is reported as such, whichever step it stopped; either way
    // the change is undone.
    const int32_t memoAddress = memo_->AddText(text);
    if (memoAddress == kWriteError) return EndChange(WordStatus::kWriteFailed);
    if (memoAddress < MemoFile::kHeaderSize) return EndChange(WordStatus::kMemoWriteFailed);
    text_->SetInt32(memoAddress);
    const int32_t address = table_->AddRec();
    if (result != nullptr) *result = address;
    if (address < DbTable::kHeaderSize) {
        return EndChange(address == kWriteError ? WordStatus::kWriteFailed
                                                : WordStatus::kAddRecFailed);
    }
    if (int16_t inserted = Index()->InsertEntry(address); inserted != kOk) {
        return EndChange(inserted == kWriteError ? WordStatus::kWriteFailed
                                                 : WordStatus::kIndexError);
    }
    changed_.push_back({address, true, HanjaWordLog::CodesOf(form)});
    return EndChange(WordStatus::kOk);
}

WordResult WordDictionary::AddEntries(const std::vector<NewWordEntry>& entries) {
    if (WordStatus can = CanChange(); can != WordStatus::kOk) return can;
    if (entries.empty()) return WordStatus::kOk;
    if (entries.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2)) {
        return WordStatus::kAddRecFailed;
    }
    struct Encoded {
        std::string word;
        std::string text;
        int32_t address = 0;
    };
    // The word as the index compares it (CompareWideText compares the decoded texts), decoded
    // once: its code units, zero-padded, packed four to a number with the first unit highest,
    // so that comparing the numbers in turn compares the texts as strings (a decoded word holds
    // no zero unit). The entry's number decides between equal words, as a stable sort would.
    constexpr size_t kKeyUnits = 16;
    static_assert(static_cast<size_t>(kMaxWordBytes) <= kKeyUnits);  // a unit per byte at most
    struct SortKey {
        std::array<uint64_t, kKeyUnits / 4> units;
        size_t entry;
        bool operator<(const SortKey& other) const {
            for (size_t i = 0; i < units.size(); ++i) {
                if (units[i] != other.units[i]) return units[i] < other.units[i];
            }
            return entry < other.entry;
        }
    };
    const char16_t* pairs = cp949::PairTable();
    std::vector<Encoded> encoded(entries.size());
    std::vector<SortKey> keys(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        Encoded& e = encoded[i];
        e.word = cp949::Encode(entries[i].word);
        if (e.word.empty() || e.word.size() > kMaxWordBytes) return WordStatus::kBadWord;
        e.text.reserve(2 * (entries[i].form.size() + entries[i].explanation.size()) + 1);
        e.text += cp949::Encode(entries[i].form);
        e.text += '@';
        e.text += cp949::Encode(entries[i].explanation);
        if (e.text.size() > kMaxTextBytes) return WordStatus::kTextTooLong;
        SortKey& key = keys[i];
        key.units.fill(0);
        key.entry = i;
        const auto* p = reinterpret_cast<const uint8_t*>(e.word.data());
        const auto* end = p + e.word.size();
        for (size_t unit = 0; p < end && *p != 0; ++unit) {
            const uint64_t c = cp949::DecodeNextIn(pairs, p, end);
            key.units[unit / 4] |= c << (16 * (3 - unit % 4));
        }
    }
    std::sort(keys.begin(), keys.end());
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = keys[i].entry;

    if (!FreeHeadUnused()) return WordStatus::kDamaged;
    if (WordStatus begun = BeginChange(); begun != WordStatus::kOk) return begun;
    int64_t memoBlocks = 0;
    for (const Encoded& e : encoded) {
        memoBlocks += static_cast<int64_t>(e.text.size()) / kMemoPayload + 2;
    }
    LimitGrowth(static_cast<int64_t>(encoded.size()), memoBlocks);
    // Kept ahead with one sync: the two headers, and the index from the first new entry's
    // place on unless the merge rewrites more than half of it: the merged index is then
    // written whole into a replacement that the commit puts in its place, and no old entry
    // needs keeping. Free slots and free blocks taken are kept by the file layer as they are
    // written; what is appended needs nothing.
    int32_t position = NearestPosition(entries[order.front()].word);
    if (position < 0) position = 0;
    const int32_t oldEntries = Index()->EntryCount();
    File* replacement = position <= oldEntries / 2 ? journal_.Replace(kIndexSlot) : nullptr;
    std::vector<RollbackJournal::Range> ranges = {{kTableSlot, 0, DbTable::kHeaderSize},
                                                  {kMemoSlot, 0, MemoFile::kHeaderSize}};
    if (replacement == nullptr) {
        ranges.push_back({kIndexSlot, int64_t{position} * WordSchema::kEntrySize,
                          int64_t{oldEntries - position} * WordSchema::kEntrySize});
    }
    if (!journal_.KeepAhead(ranges)) return EndChange(WordStatus::kWriteFailed);
    std::vector<std::string_view> texts;
    texts.reserve(encoded.size());
    for (const Encoded& e : encoded) texts.push_back(e.text);
    std::vector<int32_t> memoAddresses;
    if (const int32_t stored = memo_->AddTexts(texts, memoAddresses); stored != kOk) {
        return EndChange(stored == kWriteError ? WordStatus::kWriteFailed
                                               : WordStatus::kMemoWriteFailed);
    }
    const size_t recordSize = static_cast<size_t>(table_->RecSize());
    std::vector<uint8_t> records(encoded.size() * recordSize);
    for (size_t i = 0; i < encoded.size(); ++i) {
        table_->ClearRec();
        word_->SetText(encoded[i].word);
        text_->SetInt32(memoAddresses[i]);
        std::memcpy(records.data() + i * recordSize, table_->RecordBuffer(), recordSize);
    }
    std::vector<int32_t> addresses(encoded.size());
    const int32_t added =
        table_->AddRecs(records.data(), static_cast<int32_t>(encoded.size()), addresses.data());
    if (added != kOk) {
        return EndChange(added == kWriteError ? WordStatus::kWriteFailed
                                              : WordStatus::kAddRecFailed);
    }
    for (size_t i = 0; i < encoded.size(); ++i) encoded[i].address = addresses[i];
    constexpr size_t kEntry = WordSchema::kEntrySize;
    std::vector<uint8_t> sorted(order.size() * kEntry, 0);
    for (size_t i = 0; i < order.size(); ++i) {
        const Encoded& e = encoded[order[i]];
        uint8_t* entry = sorted.data() + i * kEntry;
        std::memcpy(entry, e.word.data(), e.word.size());
        StoreI32(entry + WordSchema::kKeyLength, e.address);
    }
    const auto count = static_cast<int32_t>(order.size());
    const int16_t merged = replacement != nullptr
                               ? Index()->MergeEntriesInto(sorted.data(), count, *replacement)
                               : Index()->MergeEntries(sorted.data(), count);
    if (merged != kOk) {
        return EndChange(merged == kWriteError ? WordStatus::kWriteFailed
                                               : WordStatus::kIndexError);
    }
    for (size_t i = 0; i < encoded.size(); ++i) {
        changed_.push_back({encoded[i].address, true, HanjaWordLog::CodesOf(entries[i].form)});
    }
    const WordStatus ended = EndChange(WordStatus::kOk);
    if (ended == WordStatus::kOk && replacement != nullptr) {
        // The index's opening still reads the old file, which the commit removed.
        DbIndex* index = Index();
        if (index->Reopen(false)) {
            index->SetEntryCount(oldEntries + count);
        } else {
            CloseFiles();
            Open(access_, texts_);
        }
    }
    return ended;
}

WordResult WordDictionary::AddSortedEntries(SortedEntrySource& source, int64_t count,
                                            int64_t memoBlocks) {
    if (WordStatus can = CanChange(); can != WordStatus::kOk) return can;
    if (count <= 0) return WordStatus::kOk;
    if (count > std::numeric_limits<int32_t>::max() / 2) return WordStatus::kAddRecFailed;
    if (!FreeHeadUnused()) return WordStatus::kDamaged;
    if (WordStatus begun = BeginChange(); begun != WordStatus::kOk) return begun;
    // The words-with index follows an import it can merge; a larger one is left out of its
    // log (in memory that does not grow with it), and the next lookup makes the index again.
    const bool followed = count <= static_cast<int64_t>(HanjaWordLog::kMostChanges);
    LimitGrowth(count, memoBlocks);
    File* out = journal_.Replace(kIndexSlot);
    if (out == nullptr) {
        // Nothing is written yet: the change ends empty, and the entries go in the old way.
        if (WordStatus ended = EndChange(WordStatus::kOk); ended != WordStatus::kOk) return ended;
        std::vector<NewWordEntry> all;
        std::string word;
        std::string text;
        for (int got; (got = source.Next(word, text)) != 0;) {
            if (got < 0) return WordStatus::kWriteFailed;
            const size_t at = text.find('@');
            all.push_back({cp949::Decode(word), cp949::Decode(text.substr(0, at)),
                           cp949::Decode(text.substr(at + 1))});
        }
        return AddEntries(all);
    }
    if (!journal_.KeepAhead(
            {{kTableSlot, 0, DbTable::kHeaderSize}, {kMemoSlot, 0, MemoFile::kHeaderSize}})) {
        return EndChange(WordStatus::kWriteFailed);
    }
    const CompareBound bound(WordSchema::kKeyLength);
    const int32_t oldEntries = Index()->EntryCount();
    File& oldIndex = Index()->file();
    constexpr int64_t kChunk = 4096;  // old entries read at a time
    std::vector<uint8_t> old(static_cast<size_t>(kChunk * kIndexEntry));
    int64_t oldNext = 0;  // the next old entry to read into old
    int64_t oldAt = 0;    // the next old entry in old, and how many it holds
    int64_t oldHeld = 0;
    auto oldEntry = [&]() -> const uint8_t* {
        if (oldAt == oldHeld) {
            if (oldNext == oldEntries) return nullptr;
            oldHeld = std::min<int64_t>(kChunk, oldEntries - oldNext);
            if (!oldIndex.ReadAt(oldNext * kIndexEntry, old.data(), oldHeld * kIndexEntry)) {
                oldHeld = oldAt = 0;
                return nullptr;
            }
            oldNext += oldHeld;
            oldAt = 0;
        }
        return old.data() + oldAt * kIndexEntry;
    };
    // A batch of new entries at a time: their texts and records written, then their index
    // entries merged with the old ones into the replacement.
    constexpr size_t kBatch = 8192;
    std::vector<std::string> words;
    std::vector<std::string> texts;
    const size_t recordSize = static_cast<size_t>(table_->RecSize());
    std::vector<uint8_t> records;
    int64_t added = 0;
    for (bool more = true; more;) {
        words.clear();
        texts.clear();
        std::string word;
        std::string text;
        while (words.size() < kBatch) {
            const int got = source.Next(word, text);
            if (got < 0) return EndChange(WordStatus::kWriteFailed);
            if (got == 0) {
                more = false;
                break;
            }
            if (word.empty() || word.size() > kMaxWordBytes) return EndChange(WordStatus::kBadWord);
            if (text.size() > kMaxTextBytes) return EndChange(WordStatus::kTextTooLong);
            words.push_back(word);
            texts.push_back(text);
        }
        if (words.empty()) break;
        std::vector<std::string_view> views(texts.begin(), texts.end());
        std::vector<int32_t> memoAddresses;
        if (const int32_t stored = memo_->AddTexts(views, memoAddresses); stored != kOk) {
            return EndChange(stored == kWriteError ? WordStatus::kWriteFailed
                                                   : WordStatus::kMemoWriteFailed);
        }
        records.assign(words.size() * recordSize, 0);
        for (size_t i = 0; i < words.size(); ++i) {
            table_->ClearRec();
            word_->SetText(words[i]);
            text_->SetInt32(memoAddresses[i]);
            std::memcpy(records.data() + i * recordSize, table_->RecordBuffer(), recordSize);
        }
        std::vector<int32_t> addresses(words.size());
        const int32_t stored =
            table_->AddRecs(records.data(), static_cast<int32_t>(words.size()), addresses.data());
        if (stored != kOk) {
            return EndChange(stored == kWriteError ? WordStatus::kWriteFailed
                                                   : WordStatus::kAddRecFailed);
        }
        for (size_t i = 0; followed && i < words.size(); ++i) {
            const std::string_view form = std::string_view(texts[i]).substr(0, texts[i].find('@'));
            changed_.push_back({addresses[i], true, HanjaWordLog::CodesOf(cp949::Decode(form))});
        }
        if (!followed) changeFollowed_ = false;
        for (size_t i = 0; i < words.size(); ++i) {
            uint8_t entry[kIndexEntry] = {};
            std::memcpy(entry, words[i].data(), words[i].size());
            StoreI32(entry + WordSchema::kKeyLength, addresses[i]);
            // The old entries before it; an old one of the same word comes after it.
            for (const uint8_t* o = oldEntry(); o != nullptr && CompareWideText(o, entry) < 0;
                 o = oldEntry()) {
                if (out->Write(o, kIndexEntry) != kIndexEntry) {
                    return EndChange(WordStatus::kWriteFailed);
                }
                ++oldAt;
            }
            if (out->Write(entry, kIndexEntry) != kIndexEntry) {
                return EndChange(WordStatus::kWriteFailed);
            }
        }
        added += static_cast<int64_t>(words.size());
    }
    for (const uint8_t* o = oldEntry(); o != nullptr; o = oldEntry()) {
        if (out->Write(o, kIndexEntry) != kIndexEntry) return EndChange(WordStatus::kWriteFailed);
        ++oldAt;
    }
    if (oldNext != oldEntries || added != count) return EndChange(WordStatus::kIndexError);
    if (!out->Flush()) return EndChange(WordStatus::kWriteFailed);
    const WordStatus ended = EndChange(WordStatus::kOk);
    if (ended == WordStatus::kOk) {
        // The index's opening still reads the old file, which the commit removed.
        DbIndex* index = Index();
        if (index->Reopen(false)) {
            index->SetEntryCount(oldEntries + static_cast<int32_t>(count));
        } else {
            CloseFiles();
            Open(access_, texts_);
        }
    }
    return ended;
}

WordResult WordDictionary::DeleteEntry(int32_t position) {
    if (WordStatus can = CanChange(); can != WordStatus::kOk) return can;
    const int32_t address = Index()->ReadEntry(position);
    if (address < 0) return WordStatus::kBadPosition;
    if (table_->GotoRec(address) != kOk) return WordStatus::kDeleteFailed;
    const int32_t memoAddress = text_->GetInt32();
    // The hanja of the entry, for the words-with index (none when its text cannot be read).
    WordEntry old;
    ReadCurrentText(old);
    if (WordStatus begun = BeginChange(); begun != WordStatus::kOk) return begun;
    LimitGrowth(0, 0);
    changed_.push_back({address, false, HanjaWordLog::CodesOf(old.form)});
    // What the deletion will write over, kept with one sync: the two headers, the slot, the
    // last index entry (the index is cut first), the entries that move down by one entry,
    // kept as a move from the first whole unit on (RollbackJournal::Shift), and the text's
    // blocks.
    const int64_t at = int64_t{position} * kIndexEntry;
    const int64_t shorter = int64_t{Index()->EntryCount() - 1} * kIndexEntry;
    const int64_t movedFrom = std::min(shorter, AlignUp(at, RollbackJournal::kShiftUnit));
    std::vector<RollbackJournal::Range> ranges = {
        {kTableSlot, 0, DbTable::kHeaderSize},
        {kTableSlot, address, WordSchema::kRecord.RecordSize()},
        {kIndexSlot, at, movedFrom - at},
        {kIndexSlot, shorter, kIndexEntry}};
    AddMemoRanges(memoAddress, kMaxTextBlocks, ranges);
    std::vector<RollbackJournal::Shift> shifts;
    if (movedFrom < shorter) shifts.push_back({kIndexSlot, movedFrom, shorter, -kIndexEntry});
    if (!journal_.KeepAhead(ranges, shifts)) return EndChange(WordStatus::kWriteFailed);
    if (int16_t deleted = table_->DelRec(address); deleted != kOk) {
        return EndChange(deleted == kWriteError ? WordStatus::kWriteFailed
                                                : WordStatus::kDeleteFailed);
    }
    if (memo_->DelText(memoAddress) == kWriteError) return EndChange(WordStatus::kWriteFailed);
    return EndChange(WordStatus::kOk);
}

bool WordDictionary::FreeHeadUnused() {
    // A head that names a live record (a damaged chain) would have AddRec write over it. The
    // index's addresses are read straight from the file, a block of entries at a time.
    const int64_t head = table_->FreeHead();
    if (head == table_->file().Length()) return true;
    constexpr int64_t kEntry = WordSchema::kEntrySize;
    constexpr int64_t kPerBlock = 4096;
    std::vector<uint8_t> block(static_cast<size_t>(kPerBlock * kEntry));
    const int64_t entries = Index()->EntryCount();
    for (int64_t first = 0; first < entries; first += kPerBlock) {
        const int64_t n = std::min(kPerBlock, entries - first);
        if (!Index()->file().ReadAt(first * kEntry, block.data(), n * kEntry)) return false;
        for (int64_t k = 0; k < n; ++k) {
            if (LoadI32(block.data() + k * kEntry + WordSchema::kKeyLength) == head) return false;
        }
    }
    return true;
}

void WordDictionary::AddMemoRanges(int64_t block, int64_t count,
                                   std::vector<RollbackJournal::Range>& ranges) {
    // The memo head, then the blocks of the chain from block, as far as they are blocks of the
    // file; anything the walk misses is kept by the file layer when it is written.
    ranges.push_back({kMemoSlot, 0, MemoFile::kHeaderSize});
    const int64_t length = memo_->file().Length();
    for (int64_t n = 0; n < count; ++n) {
        if (block < MemoFile::kHeaderSize || block + WordSchema::kMemoBlockSize > length ||
            (block - MemoFile::kHeaderSize) % WordSchema::kMemoBlockSize != 0) {
            return;
        }
        ranges.push_back({kMemoSlot, block, WordSchema::kMemoBlockSize});
        uint8_t link[MemoFile::kLinkSize];
        if (!memo_->file().ReadAt(block, link, sizeof link)) return;
        block = LoadI32(link);
    }
}

WordStatus WordDictionary::BeginChange() {
    changeStamp_ = HanjaWordLog::Stamp(paths_, WordCount());
    changed_.clear();
    changeFollowed_ = true;
    if (!journal_.Begin({&table_->file(), &Index()->file(), &memo_->file()},
                        {paths_.table, paths_.index, paths_.memo})) {
        return WordStatus::kWriteFailed;
    }
    return WordStatus::kOk;
}

void WordDictionary::LimitGrowth(int64_t records, int64_t memoBlocks) {
    journal_.LimitLength(kTableSlot,
                         table_->file().Length() + records * WordSchema::kRecord.RecordSize());
    journal_.LimitLength(kIndexSlot, Index()->file().Length() + records * WordSchema::kEntrySize);
    journal_.LimitLength(kMemoSlot,
                         memo_->file().Length() + memoBlocks * WordSchema::kMemoBlockSize);
}

WordResult WordDictionary::EndChange(WordStatus result) {
    if (result == WordStatus::kOk) {
        if (journal_.Commit()) {
            // The words-with index follows the committed change through its log.
            if (changeFollowed_) {
                HanjaWordFiles(paths_).Follow(changeStamp_,
                                              HanjaWordLog::Stamp(paths_, WordCount()), changed_);
            }
            changed_.clear();
            return WordStatus::kOk;
        }
        result = WordStatus::kWriteFailed;
    }
    Status cause = WriteFailure();
    // The engine's objects go first, so that nothing they still buffer reaches the files
    // after the old bytes are back.
    CloseFiles();
    const bool undone = journal_.Rollback();
    // Opened again as before, so that the caller goes on as after any failed action; a change
    // that could not be undone here is undone by that opening, or by the next one.
    const WordStatus reopened = Open(access_, texts_);
    if (!undone && reopened != WordStatus::kOk) return {WordStatus::kRecoveryFailed, cause};
    return {result, cause};
}

Status WordDictionary::WriteFailure() {
    if (table_ != nullptr) {
        if (Status failed = table_->file().Failure(); !failed) return failed;
        if (DbIndex* index = Index(); index != nullptr) {
            if (Status failed = index->file().Failure(); !failed) return failed;
        }
    }
    if (memo_ != nullptr) {
        if (Status failed = memo_->file().Failure(); !failed) return failed;
    }
    return journal_.Failure();
}

}  // namespace soldaon
