// SPDX-License-Identifier: MIT
#include "core/words/WordRepair.h"

#include <algorithm>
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

// What reading a file whole found.
enum class Read { kWhole, kMissing, kFailed };

Read ReadWhole(const std::string& path, Bytes& out) {
    out.clear();
    File f;
    if (!f.OpenReadOnly(path)) {
        // Only a name that is not there is a missing file; anything else that cannot be
        // opened holds what it holds, unread.
        return !File::Exists(path) && File::IsRegularOrMissing(path) ? Read::kMissing
                                                                     : Read::kFailed;
    }
    const int64_t length = f.Length();
    if (length < 0 || length > (int64_t{1} << 30)) return Read::kFailed;
    out.resize(static_cast<size_t>(length));
    for (int64_t done = 0; done < length;) {
        const int32_t want = static_cast<int32_t>(std::min<int64_t>(length - done, 1 << 20));
        if (f.Read(out.data() + done, want) != want) {
            out.clear();
            return Read::kFailed;
        }
        done += want;
    }
    return Read::kWhole;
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

// How much of a text could be read.
enum class Text { kNone, kCut, kWhole };

// Drops a last byte that begins a two-byte character of code page 949 without its second.
void CutAfterWholeCharacter(std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t step = static_cast<uint8_t>(text[at]) >= 0x81 ? 2 : 1;
        if (at + step > text.size()) break;
        at += step;
    }
    text.resize(at);
}

// The text at a memo address as MemoFile::ReadText reads it: kWhole; kCut when the chain
// leaves the file, is off a block boundary or loops after its first block, or the text holds
// more than a text may (text then holds what was read up to there, cut after its last whole
// character); kNone when the address names no block of the file.
Text ReadText(const Bytes& memo, int64_t address, std::string& text) {
    std::set<int64_t> seen;
    text.clear();
    for (int64_t block = address;;) {
        if (block < MemoFile::kHeaderSize || (block - MemoFile::kHeaderSize) % kBlockSize != 0 ||
            block + kBlockSize > static_cast<int64_t>(memo.size()) || !seen.insert(block).second) {
            if (seen.empty()) return Text::kNone;
            CutAfterWholeCharacter(text);
            return Text::kCut;
        }
        const uint8_t* p = memo.data() + block;
        const uint8_t* payload = p + MemoFile::kLinkSize;
        text.append(reinterpret_cast<const char*>(payload),
                    strnlen(reinterpret_cast<const char*>(payload), kPayload));
        if (text.size() > static_cast<size_t>(WordSchema::kMaxTextBytes)) {
            text.resize(WordSchema::kMaxTextBytes);
            CutAfterWholeCharacter(text);
            return Text::kCut;
        }
        const int64_t link = LoadI32(p);
        if (link == 0) return Text::kWhole;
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

    auto operator<=>(const Salvaged&) const = default;
};

// What the files' bytes hold: the entries that can be read, and the slots that cannot.
struct Salvage {
    std::vector<Salvaged> entries;  // in slot order
    std::vector<WordRepair::Lost> cut;
    std::vector<WordRepair::Lost> lost;
};

Salvage SalvageEntries(const Bytes& table, const Bytes& index, const Bytes& memo) {
    Salvage found;
    const std::set<int64_t> named = IndexedSlots(index);
    for (int64_t at = DbTable::kHeaderSize; at + kRecordSize <= static_cast<int64_t>(table.size());
         at += kRecordSize) {
        const uint8_t* slot = table.data() + at;
        WordRepair::Lost lost{at, {}, {}};
        if (!ReadWord(slot, lost.word)) {
            if (named.count(at) != 0) {
                lost.reason = kNoWord;
                found.lost.push_back(std::move(lost));
            }
            continue;  // a free slot, or one never written
        }
        std::string text;
        const Text read = ReadText(memo, LoadI32(slot + kWordBytes), text);
        const size_t sign = text.find('@');
        if (read == Text::kNone || (read == Text::kCut && sign == std::string::npos)) {
            lost.reason = kNoText;
            found.lost.push_back(std::move(lost));
            continue;
        }
        const std::u16string form =
            sign == std::string::npos ? std::u16string() : cp949::Decode(text.substr(0, sign));
        bool formFits = sign != std::string::npos && form.size() == lost.word.size();
        for (char16_t c : form) formFits = formFits && IsHanja(c);
        if (!formFits) {
            lost.reason = kBadForm;
            found.lost.push_back(std::move(lost));
            continue;
        }
        if (read == Text::kCut) {
            lost.reason = WordRepair::kTextCut;
            found.cut.push_back(lost);
        }
        found.entries.push_back({cp949::Encode(lost.word), std::move(text)});
    }
    return found;
}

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

// The three files of a dictionary, read whole.
struct Contents {
    Bytes table;
    Bytes index;
    Bytes memo;
};

// Reads back the new dictionary and salvages it again: true when it holds exactly the
// entries, every one whole and named by the index, and nothing else.
bool ReadBack(const WordDictionaryPaths& paths, std::vector<Salvaged> entries, Contents& read) {
    if (ReadWhole(paths.table, read.table) != Read::kWhole ||
        ReadWhole(paths.index, read.index) != Read::kWhole ||
        ReadWhole(paths.memo, read.memo) != Read::kWhole) {
        return false;
    }
    Salvage again = SalvageEntries(read.table, read.index, read.memo);
    if (!again.cut.empty() || !again.lost.empty() ||
        IndexedSlots(read.index).size() != entries.size() ||
        read.index.size() != entries.size() * static_cast<size_t>(WordSchema::kEntrySize)) {
        return false;
    }
    std::sort(entries.begin(), entries.end());
    std::sort(again.entries.begin(), again.entries.end());
    return again.entries == entries;
}

// Keeps bytes under path, a name that must be new, and reads them back whole. made receives
// the name once the file is created.
bool WriteCopy(const std::string& path, const Bytes& bytes, std::vector<std::string>& made) {
    File f;
    if (!f.CreateNew(path)) return false;
    made.push_back(path);
    const int32_t n = static_cast<int32_t>(bytes.size());
    if ((n != 0 && f.Write(bytes.data(), n) != n) || !f.Sync() || !f.Close()) return false;
    Bytes back;
    return ReadWhole(path, back) == Read::kWhole && back == bytes;
}

// Puts the contents into the files of paths, wholly or not at all: true once the change is
// committed with every file read back as written.
bool Replace(const WordDictionaryPaths& paths, const Contents& fresh) {
    const std::vector<std::string> targets = {paths.table, paths.index, paths.memo};
    const Bytes* contents[3] = {&fresh.table, &fresh.index, &fresh.memo};
    File files[3];
    for (size_t i = 0; i < 3; ++i) {
        // The index or the memo file may be missing; it is made, and the journal cuts it back
        // to nothing.
        if (!files[i].Open(targets[i]) && !files[i].CreateNew(targets[i])) return false;
    }
    RollbackJournal journal(paths.Journal());
    if (!journal.Begin({&files[0], &files[1], &files[2]}, targets)) return false;
    bool written = true;
    for (size_t i = 0; i < 3 && written; ++i) {
        const Bytes& bytes = *contents[i];
        const int32_t n = static_cast<int32_t>(bytes.size());
        written = files[i].SetLength(0) && files[i].Seek(0, File::Origin::kBegin) == 0 &&
                  (n == 0 || files[i].Write(bytes.data(), n) == n) && files[i].Flush();
        // What the system holds now is what the commit makes last.
        Bytes back(bytes.size());
        written = written && files[i].Length() == n &&
                  (n == 0 || files[i].ReadAt(0, back.data(), n)) && back == bytes;
    }
    if (written && journal.Commit()) return true;
    // Closed unflushed: the rollback puts the old bytes back by name, and a journal it cannot
    // undo stays hot for the next opening to recover.
    for (File& f : files) (void)f.Close();
    (void)journal.Rollback();
    return false;
}

void RemoveAll(const WordDictionaryPaths& paths) {
    // A file that stays is found by the next check of the folder.
    (void)File::Remove(paths.table);
    (void)File::Remove(paths.index);
    (void)File::Remove(paths.memo);
}

std::u16string Number(int64_t n) {
    return Utf8ToUtf16(std::to_string(n));
}

}  // namespace

WordRepair::Outcome WordRepair::Run(const WordDictionaryPaths& paths,
                                    std::chrono::milliseconds lockWait) {
    Outcome outcome;
    FileLock lock;
    switch (lock.Acquire(paths.table, FileLock::Mode::kExclusive, lockWait)) {
        case FileLock::Result::kLocked:
            break;
        case FileLock::Result::kBusy:
            outcome.status = WordStatus::kBusy;
            return outcome;
        case FileLock::Result::kUnavailable:
            outcome.status = WordStatus::kTableError;
            return outcome;
    }
    // A change left unfinished is undone first: what it wrote is no damage.
    if (RollbackJournal::Recover(paths.Journal(), {paths.table, paths.index, paths.memo}) ==
        RollbackJournal::Recovery::kFailed) {
        outcome.status = WordStatus::kRecoveryFailed;
        return outcome;
    }

    // What cannot be read cannot be kept: a file that is there and cannot be read whole stops
    // the repair before anything is written. A missing index loses nothing (it is made again);
    // a missing memo file loses every text, which is reported below.
    Contents old;
    if (ReadWhole(paths.table, old.table) != Read::kWhole) {
        outcome.status = WordStatus::kTableError;
        return outcome;
    }
    if (ReadWhole(paths.index, old.index) == Read::kFailed) {
        outcome.status = WordStatus::kIndexError;
        return outcome;
    }
    if (ReadWhole(paths.memo, old.memo) == Read::kFailed) {
        outcome.status = WordStatus::kMemoError;
        return outcome;
    }
    Salvage found = SalvageEntries(old.table, old.index, old.memo);

    const WordDictionaryPaths fresh{Renamed(paths.table, "-new"), Renamed(paths.index, "-new"),
                                    Renamed(paths.memo, "-new")};
    Contents made;
    if (!WriteEmptyDictionary(fresh) || !WriteEntries(fresh, found.entries) ||
        !ReadBack(fresh, found.entries, made)) {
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
    std::vector<std::string> copies;
    const bool kept = WriteCopy(Renamed(paths.table, tag), old.table, copies) &&
                      WriteCopy(Renamed(paths.index, tag), old.index, copies) &&
                      WriteCopy(Renamed(paths.memo, tag), old.memo, copies) &&
                      File::SyncFolder(paths.table);
    // The new contents take the old files' place in one change under the journal: a stop
    // anywhere leaves either the old dictionary or the new one.
    if (!kept || !Replace(paths, made)) {
        // Once whatever the change left is undone, the old files are the dictionary's again
        // and their copies are not needed; while it cannot be undone, they stay.
        if (RollbackJournal::Recover(paths.Journal(), {paths.table, paths.index, paths.memo}) !=
            RollbackJournal::Recovery::kFailed) {
            for (const std::string& copy : copies) (void)File::Remove(copy);  // spare copies only
        }
        RemoveAll(fresh);
        outcome.status = WordStatus::kWriteFailed;
        return outcome;
    }
    RemoveAll(fresh);
    outcome.kept = static_cast<int32_t>(found.entries.size());
    outcome.cut = std::move(found.cut);
    outcome.lost = std::move(found.lost);
    outcome.keptAs = Renamed(paths.table, tag);
    return outcome;
}

std::u16string WordRepair::Report(const Outcome& outcome) {
    switch (outcome.status) {
        case WordStatus::kOk:
            break;
        case WordStatus::kTableError:
        case WordStatus::kIndexError:
        case WordStatus::kMemoError: {
            return WordFileOf(outcome.status) +
                   u" 파일을 끝까지 읽지 못해 단어사전을 복구하지 않았습니다. 단어사전은 "
                   u"바꾸지 않았습니다. 저장 장치를 확인한 다음 다시 하세요.";
        }
        case WordStatus::kWriteFailed:
            return u"복구한 단어사전이나 옛 파일의 사본을 기록하고 확인하지 못해 단어사전을 "
                   u"바꾸지 않았습니다. 저장 공간을 확인한 다음 다시 하세요.";
        default:
            return WordStatusText(outcome.status);
    }
    std::string keptAs = outcome.keptAs;
    if (const size_t slash = keptAs.find_last_of("\\/"); slash != std::string::npos) {
        keptAs = keptAs.substr(slash + 1);
    }
    std::u16string text =
        u"단어사전을 복구했습니다. 단어 " + Number(outcome.kept) + u"개를 살렸습니다";
    if (!outcome.cut.empty() || !outcome.lost.empty()) {
        text += u"(";
        if (!outcome.cut.empty()) {
            text +=
                u"뜻풀이가 잘린 항목 " + Number(static_cast<int64_t>(outcome.cut.size())) + u"개";
            if (!outcome.lost.empty()) text += u", ";
        }
        if (!outcome.lost.empty()) {
            text +=
                u"살리지 못한 항목 " + Number(static_cast<int64_t>(outcome.lost.size())) + u"개";
        }
        text += u")";
    }
    text += u". 옛 파일은 " + Utf8ToUtf16(keptAs) + u" 등으로 남겨 두었습니다.";
    return text;
}

}  // namespace soldaon
