#include "core/WordDictionary.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "core/Settings.h"
#include "index/Compare.h"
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

// The text in code page 949, zero-filled, cut to leave at least one zero byte; returns its
// byte length.
int32_t ToSearchKey(std::u16string_view text, SearchKey& key) {
    key.fill(0);
    const std::string bytes = cp949::Encode(text);
    const size_t n = std::min(bytes.size(), kSearchBuffer - 1);
    std::memcpy(key.data(), bytes.data(), n);
    return static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(key.data())));
}

// True when opening the table will not repair it and attaching the index will not rewrite it:
// the table keeps its invariants exactly (a lower count means slots left in flight by an
// action stopped part-way, which attaching the index settles), and the index holds one entry
// per record.
bool InStep(const WordDictionaryPaths& paths) {
    const TableProbe::Result table =
        TableProbe::Probe(paths.table, WordSchema::kRecord.RecordSize());
    if (table.state == TableProbe::State::kUnreadable) return true;  // opening fails on its own
    if (table.state != TableProbe::State::kSound) return false;
    File index;
    if (!index.OpenReadOnly(paths.index)) return false;
    return index.Length() == int64_t{table.recordCount} * WordSchema::kEntrySize;
}

}  // namespace

WordDictionaryPaths WordDictionaryPaths::In(const std::u16string& installDir) {
    return {DictionaryPath(installDir, u"\\WordDic.dat"),
            DictionaryPath(installDir, u"\\WordDic.idx"),
            DictionaryPath(installDir, u"\\WordDic.mem")};
}

WordDictionary::WordDictionary(WordDictionaryPaths paths, std::chrono::milliseconds lockWait)
    : paths_(std::move(paths)), lockWait_(lockWait) {}

WordDictionary::~WordDictionary() {
    Close();
}

WordStatus WordDictionary::Lock(Access access) {
    const bool exclusive = access == Access::kChange || !InStep(paths_);
    const FileLock::Result locked = lock_.Acquire(
        paths_.table, exclusive ? FileLock::Mode::kExclusive : FileLock::Mode::kShared, lockWait_);
    // Unavailable: the table is missing (Open then reports it) or the file system has no
    // locks; either way the action goes on as it would without them.
    return locked == FileLock::Result::kBusy ? WordStatus::kBusy : WordStatus::kOk;
}

WordStatus WordDictionary::Open(Access access, Texts texts) {
    Close();
    if (WordStatus locked = Lock(access); locked != WordStatus::kOk) return locked;
    access_ = access;

    // The index must be usable before the table is touched: a missing one is made here, as
    // attaching would make it, and one that can be neither opened nor created stops the action.
    // The files that are never made (the table, and the memo file when texts are wanted) are
    // tried first, so that an action stopped for one of them writes nothing at all.
    {
        File probe;
        if (!probe.Open(paths_.table)) {
            Close();
            return WordStatus::kTableError;
        }
        if (texts == Texts::kWith && !probe.Open(paths_.memo)) {
            Close();
            return WordStatus::kMemoError;
        }
        if (!probe.Open(paths_.index) && !probe.CreateNew(paths_.index)) {
            Close();
            return WordStatus::kIndexError;
        }
    }

    auto table = std::make_unique<DbTable>(paths_.table, WordSchema::kFieldCount);
    if (!WordSchema::kRecord.DeclareIn(*table) || table->Open() != 0) {
        Close();
        return WordStatus::kTableError;
    }
    word_ = table->Field(WordSchema::kWord);
    text_ = table->Field(WordSchema::kText);
    if (table->AttachIndex(paths_.index, 0, word_->Length(), word_->Value(), CompareWideText) !=
        0) {
        Close();
        return WordStatus::kIndexError;
    }
    table_ = std::move(table);

    if (texts == Texts::kWith) {
        auto memo = std::make_unique<MemoFile>(paths_.memo);
        memo->SetBlockSize(WordSchema::kMemoBlockSize);
        if (memo->Open(MemoFile::kTextMode) != 0) {
            Close();
            return WordStatus::kMemoError;
        }
        memo_ = std::move(memo);
    }
    return WordStatus::kOk;
}

void WordDictionary::Close() {
    memo_.reset();   // closes the memo file
    table_.reset();  // closes the table and its index
    word_ = nullptr;
    text_ = nullptr;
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
    table_->GotoRec(address);
    word = cp949::Decode(word_->GetText());
    return WordStatus::kOk;
}

void WordDictionary::FindWord(std::u16string_view word, int32_t& first, int32_t& last) {
    first = -1;
    last = -1;
    DbIndex* index = Index();
    if (index == nullptr) return;
    SearchKey key;
    const int32_t length = ToSearchKey(word, key);
    index->FindRange(key.data(), length, first, last);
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
    table_->GotoRec(address);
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

WordStatus WordDictionary::AddEntry(std::u16string_view word, std::u16string_view form,
                                    std::u16string_view explanation, int32_t* result) {
    if (result != nullptr) *result = 0;
    if (WordStatus can = CanChange(); can != WordStatus::kOk) return can;
    const std::string wordBytes = cp949::Encode(word);
    if (wordBytes.empty() || wordBytes.size() > kMaxWordBytes) return WordStatus::kBadWord;
    std::string text = cp949::Encode(form);
    text += '@';
    text += cp949::Encode(explanation);
    if (text.size() > kMaxTextBytes) return WordStatus::kTextTooLong;

    table_->ClearRec();
    word_->SetText(wordBytes);
    // A write the system refused is reported as such, whichever step it stopped.
    const int32_t memoAddress = memo_->AddText(text);
    if (memoAddress == kWriteError) return WordStatus::kWriteFailed;
    if (memoAddress < MemoFile::kHeaderSize) return WordStatus::kMemoWriteFailed;
    text_->SetInt32(memoAddress);
    const int32_t address = table_->AddRec();
    if (result != nullptr) *result = address;
    if (address < DbTable::kHeaderSize) {
        memo_->DelText(memoAddress);  // no record refers to it
        return address == kWriteError ? WordStatus::kWriteFailed : WordStatus::kAddRecFailed;
    }
    // An entry that did not go in is made by the next opening, which rebuilds an index whose
    // count differs from the table's.
    if (int16_t inserted = Index()->InsertEntry(address); inserted != kOk) {
        return inserted == kWriteError ? WordStatus::kWriteFailed : WordStatus::kIndexError;
    }
    return FinishChange();
}

WordStatus WordDictionary::DeleteEntry(int32_t position) {
    if (WordStatus can = CanChange(); can != WordStatus::kOk) return can;
    const int32_t address = Index()->ReadEntry(position);
    if (address < 0) return WordStatus::kBadPosition;
    if (table_->GotoRec(address) != kOk) return WordStatus::kDeleteFailed;
    const int32_t memoAddress = text_->GetInt32();
    if (int16_t deleted = table_->DelRec(address); deleted != kOk) {
        return deleted == kWriteError ? WordStatus::kWriteFailed : WordStatus::kDeleteFailed;
    }
    // The record is gone; a text that cannot be freed stays outside every chain (harmless).
    if (memo_->DelText(memoAddress) == kWriteError) return WordStatus::kWriteFailed;
    return FinishChange();
}

WordStatus WordDictionary::FinishChange() {
    // Each file syncs through the object that wrote it, so that a write the system refused
    // (a full disk, say) fails the action instead of being lost behind a success.
    bool synced = Index()->file().Sync();
    synced = table_->SyncFile() && synced;
    synced = memo_->SyncFile() && synced;
    if (Index()->file().WriteFailed() || table_->WriteFailed() || memo_->WriteFailed()) {
        return WordStatus::kWriteFailed;
    }
    return synced ? WordStatus::kOk : WordStatus::kSyncFailed;
}

}  // namespace soldaon
