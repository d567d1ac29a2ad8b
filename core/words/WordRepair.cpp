// SPDX-License-Identifier: MIT
#include "core/words/WordRepair.h"

#include <cstring>
#include <set>
#include <string_view>

#include "core/words/WordCheck.h"
#include "core/words/WordSchema.h"
#include "index/Compare.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage949.h"
#include "platform/File.h"
#include "platform/FileLock.h"
#include "platform/RollbackJournal.h"
#include "platform/Utf8.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"

namespace soldaon {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int64_t kRecordSize = WordSchema::kRecord.RecordSize();
constexpr int64_t kWordBytes = WordSchema::kWordFieldBytes;
constexpr int64_t kBlockSize = WordSchema::kMemoBlockSize;
constexpr int64_t kPayload = kBlockSize - MemoFile::kLinkSize;

constexpr char16_t kNoWord[] = u"단어를 읽을 수 없습니다";
constexpr char16_t kNoText[] = u"뜻풀이를 읽을 수 없습니다";
constexpr char16_t kBadForm[] = u"한자 표기가 단어와 맞지 않습니다";

bool ReadWhole(const std::string& path, Bytes& out) {
    File f;
    if (!f.OpenReadOnly(path)) return false;
    const int64_t length = f.Length();
    if (length < 0 || length > (int64_t{1} << 30)) return false;
    out.resize(static_cast<size_t>(length));
    return length == 0 || f.Read(out.data(), static_cast<int32_t>(length)) == length;
}

// The word of a slot: Hangul syllables in code page 949, zero-padded to the field's end.
bool ReadWord(const uint8_t* field, std::u16string& word) {
    const size_t length = strnlen(reinterpret_cast<const char*>(field), kWordBytes);
    if (length == static_cast<size_t>(kWordBytes)) return false;
    for (size_t i = length; i < static_cast<size_t>(kWordBytes); ++i) {
        if (field[i] != 0) return false;
    }
    word = cp949::Decode(field, length);
    return WordCheckMessage(word) == nullptr && cp949::Encode(word).size() == length;
}

// The text at a memo address, as MemoFile::ReadText reads it, or false when the chain leaves
// the file, is off a block boundary, loops or holds more than a text may.
bool ReadText(const Bytes& memo, int64_t address, std::string& text) {
    std::set<int64_t> seen;
    text.clear();
    for (int64_t block = address;;) {
        if (block < MemoFile::kHeaderSize || (block - MemoFile::kHeaderSize) % kBlockSize != 0 ||
            block + kBlockSize > static_cast<int64_t>(memo.size()) || !seen.insert(block).second) {
            return false;
        }
        const uint8_t* p = memo.data() + block;
        const uint8_t* payload = p + MemoFile::kLinkSize;
        text.append(reinterpret_cast<const char*>(payload),
                    strnlen(reinterpret_cast<const char*>(payload), kPayload));
        if (text.size() > static_cast<size_t>(WordSchema::kMaxTextBytes)) return false;
        const int64_t link = LoadI32(p);
        if (link == 0) return true;
        block = link;
    }
}

bool IsHanja(char16_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

// The record addresses the index names, as far as its whole entries go.
std::set<int64_t> IndexedSlots(const Bytes& index) {
    std::set<int64_t> named;
    const size_t entry = static_cast<size_t>(WordSchema::kEntrySize);
    for (size_t at = 0; at + entry <= index.size(); at += entry) {
        named.insert(LoadI32(index.data() + at + WordSchema::kKeyLength));
    }
    return named;
}

struct Salvaged {
    std::string word;  // code page 949
    std::string text;  // form "@" explanation, code page 949
};

// A name beside the dictionary's for one of its files: its folder and stem (WordDic)
// followed by tag and the file's extension.
std::string Renamed(const std::string& path, const std::string& tag) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return path + tag;
    return path.substr(0, dot) + tag + path.substr(dot);
}

bool WriteEmptyDictionary(const WordDictionaryPaths& paths) {
    File f;
    uint8_t tableHeader[DbTable::kHeaderSize];
    StoreI32(tableHeader, DbTable::kHeaderSize);  // no free slot: the head is the length
    StoreI32(tableHeader + 4, 0);
    uint8_t memoHeader[MemoFile::kHeaderSize];
    StoreI32(memoHeader, MemoFile::kHeaderSize);
    return f.Create(paths.table) &&
           f.Write(tableHeader, sizeof tableHeader) == sizeof tableHeader && f.Sync() &&
           f.Create(paths.memo) && f.Write(memoHeader, sizeof memoHeader) == sizeof memoHeader &&
           f.Sync() && f.Create(paths.index) && f.Sync() && f.Close();
}

// Writes the entries into the empty dictionary at paths through the engine, the index built
// once at the end, and syncs the three files.
bool WriteEntries(const WordDictionaryPaths& paths, const std::vector<Salvaged>& entries) {
    DbTable table(paths.table, WordSchema::kFieldCount);
    if (!WordSchema::kRecord.DeclareIn(table) || table.Open() != 0) return false;
    MemoFile memo(paths.memo);
    memo.SetBlockSize(WordSchema::kMemoBlockSize);
    if (memo.Open(MemoFile::kTextMode) != 0) return false;
    DbField* word = table.Field(WordSchema::kWord);
    DbField* text = table.Field(WordSchema::kText);
    for (const Salvaged& e : entries) {
        table.ClearRec();
        word->SetText(e.word);
        const int32_t address = memo.AddText(e.text);
        if (address < MemoFile::kHeaderSize) return false;
        text->SetInt32(address);
        if (table.AddRec() < DbTable::kHeaderSize) return false;
    }
    // Attaching an empty index to a table with records rebuilds it, sorted.
    if (table.AttachIndex(paths.index, 0, word->Length(), word->Value(), CompareWideText) != 0 ||
        table.Index(0)->EntryCount() != table.RecCount()) {
        return false;
    }
    return table.SyncFile() && table.Index(0)->file().Sync() && memo.SyncFile();
}

bool WriteCopy(const std::string& path, const Bytes& bytes) {
    File f;
    const int32_t n = static_cast<int32_t>(bytes.size());
    return f.CreateNew(path) && (n == 0 || f.Write(bytes.data(), n) == n) && f.Sync();
}

// Puts the contents of the files of fresh into the files of paths, wholly or not at all.
bool Replace(const WordDictionaryPaths& paths, const WordDictionaryPaths& fresh) {
    const std::vector<std::string> targets = {paths.table, paths.index, paths.memo};
    const std::vector<std::string> sources = {fresh.table, fresh.index, fresh.memo};
    std::vector<Bytes> contents(3);
    File files[3];
    for (size_t i = 0; i < 3; ++i) {
        // The index may be missing; it is made, and the journal cuts it back to nothing.
        if (!ReadWhole(sources[i], contents[i]) ||
            (!files[i].Open(targets[i]) && !files[i].CreateNew(targets[i]))) {
            return false;
        }
    }
    RollbackJournal journal(paths.Journal());
    if (!journal.Begin({&files[0], &files[1], &files[2]}, targets)) return false;
    bool written = true;
    for (size_t i = 0; i < 3 && written; ++i) {
        const int32_t n = static_cast<int32_t>(contents[i].size());
        written = files[i].SetLength(0) && files[i].Seek(0, File::Origin::kBegin) == 0 &&
                  (n == 0 || files[i].Write(contents[i].data(), n) == n) && files[i].Flush();
    }
    if (written && journal.Commit()) return true;
    for (File& f : files) f.Close();
    journal.Rollback();
    return false;
}

void RemoveAll(const WordDictionaryPaths& paths) {
    File::Remove(paths.table);
    File::Remove(paths.index);
    File::Remove(paths.memo);
}

}  // namespace

WordRepair::Outcome WordRepair::Run(const WordDictionaryPaths& paths,
                                    std::chrono::milliseconds lockWait) {
    Outcome outcome;
    FileLock lock;
    if (lock.Acquire(paths.table, FileLock::Mode::kExclusive, lockWait) ==
        FileLock::Result::kBusy) {
        outcome.status = WordStatus::kBusy;
        return outcome;
    }
    // A change left unfinished is undone first: what it wrote is no damage.
    if (RollbackJournal::Recover(paths.Journal(), {paths.table, paths.index, paths.memo}) ==
        RollbackJournal::Recovery::kFailed) {
        outcome.status = WordStatus::kRecoveryFailed;
        return outcome;
    }

    Bytes table;
    Bytes index;
    Bytes memo;
    if (!ReadWhole(paths.table, table)) {
        outcome.status = WordStatus::kTableError;
        return outcome;
    }
    ReadWhole(paths.index, index);  // a lost index loses nothing: it is made again
    ReadWhole(paths.memo, memo);    // a lost memo file loses every text, reported below
    const std::set<int64_t> named = IndexedSlots(index);

    std::vector<Salvaged> entries;
    for (int64_t at = DbTable::kHeaderSize; at + kRecordSize <= static_cast<int64_t>(table.size());
         at += kRecordSize) {
        const uint8_t* slot = table.data() + at;
        Lost lost{at, {}, {}};
        const bool hasWord = ReadWord(slot, lost.word);
        if (!hasWord) {
            if (named.count(at) != 0) {
                lost.reason = kNoWord;
                outcome.lost.push_back(std::move(lost));
            }
            continue;  // a free slot, or one never written
        }
        std::string text;
        if (!ReadText(memo, LoadI32(slot + kWordBytes), text)) {
            lost.reason = kNoText;
            outcome.lost.push_back(std::move(lost));
            continue;
        }
        const size_t sign = text.find('@');
        const std::u16string form =
            sign == std::string::npos ? std::u16string() : cp949::Decode(text.substr(0, sign));
        bool formFits = sign != std::string::npos && form.size() == lost.word.size();
        for (char16_t c : form) formFits = formFits && IsHanja(c);
        if (!formFits) {
            lost.reason = kBadForm;
            outcome.lost.push_back(std::move(lost));
            continue;
        }
        entries.push_back({cp949::Encode(lost.word), std::move(text)});
    }

    const WordDictionaryPaths fresh{Renamed(paths.table, "-new"), Renamed(paths.index, "-new"),
                                    Renamed(paths.memo, "-new")};
    if (!WriteEmptyDictionary(fresh) || !WriteEntries(fresh, entries)) {
        RemoveAll(fresh);
        outcome.status = WordStatus::kWriteFailed;
        return outcome;
    }

    // The old files are kept under a second name of their own, as they were read.
    std::string tag = "-broken";
    for (int n = 2;
         File::Exists(Renamed(paths.table, tag)) || File::Exists(Renamed(paths.index, tag)) ||
         File::Exists(Renamed(paths.memo, tag));
         ++n) {
        tag = "-broken" + std::to_string(n);
    }
    const bool kept = WriteCopy(Renamed(paths.table, tag), table) &&
                      WriteCopy(Renamed(paths.index, tag), index) &&
                      WriteCopy(Renamed(paths.memo, tag), memo) && File::SyncFolder(paths.table);
    // The new contents take the old files' place in one change under the journal: a stop
    // anywhere leaves either the old dictionary or the new one.
    if (!kept || !Replace(paths, fresh)) {
        RemoveAll(fresh);
        outcome.status = WordStatus::kWriteFailed;
        return outcome;
    }
    RemoveAll(fresh);
    outcome.kept = static_cast<int32_t>(entries.size());
    outcome.keptAs = Renamed(paths.table, tag);
    return outcome;
}

std::u16string WordRepair::Report(const Outcome& outcome) {
    std::string keptAs = outcome.keptAs;
    if (const size_t slash = keptAs.find_last_of("\\/"); slash != std::string::npos) {
        keptAs = keptAs.substr(slash + 1);
    }
    std::u16string text = u"단어사전을 복구했습니다. 단어 " +
                          Utf8ToUtf16(std::to_string(outcome.kept)) + u"개를 살렸습니다";
    if (!outcome.lost.empty()) {
        text += u"(살리지 못한 항목 " + Utf8ToUtf16(std::to_string(outcome.lost.size())) + u"개)";
    }
    text += u". 옛 파일은 " + Utf8ToUtf16(keptAs) + u" 등으로 남겨 두었습니다.";
    return text;
}

}  // namespace soldaon
