// SPDX-License-Identifier: MIT
#include "core/words/WordCompactor.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/words/WordSchema.h"
#include "core/words/WordSoundness.h"
#include "index/Compare.h"
#include "index/EngineError.h"
#include "platform/File.h"
#include "platform/FileLock.h"
#include "platform/RollbackJournal.h"
#include "platform/Utf8.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"

namespace soldaon {

namespace {

constexpr int64_t kCopyChunk = int64_t{1} << 20;
// Records whose texts are copied at a time.
constexpr int64_t kBatch = 8192;
constexpr int32_t kTextBuffer = WordSchema::kMaxTextBytes + 1;

std::string Renamed(const std::string& path, const std::string& tag) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return path + tag;
    return path.substr(0, dot) + tag + path.substr(dot);
}

int64_t LengthOf(const std::string& path) {
    File f;
    return f.OpenReadOnly(path) ? f.Length() : 0;
}

WordCompactor::Sizes SizesOf(const WordDictionaryPaths& paths) {
    return {LengthOf(paths.table), LengthOf(paths.index), LengthOf(paths.memo)};
}

void RemoveSide(const WordDictionaryPaths& side) {
    // The side files are this compaction's own, read by nobody; one that stays is removed by
    // the next compaction.
    for (const std::string* path : {&side.table, &side.index, &side.memo}) {
        if (File::Exists(*path)) (void)File::Remove(*path);
    }
    if (const std::string packed = DbTable::PackFileName(side.table); File::Exists(packed)) {
        (void)File::Remove(packed);
    }
}

enum class Copied { kDone, kReadFailed, kWriteFailed };

// Copies the file at from into a new file at to and syncs it; a missing file gives an empty
// one.
Copied CopyFile(const std::string& from, const std::string& to) {
    File out;
    if (!out.Create(to)) return Copied::kWriteFailed;
    File in;
    if (!in.OpenReadOnly(from)) {
        if (File::Exists(from)) return Copied::kReadFailed;
        return out.Sync() && out.Close() ? Copied::kDone : Copied::kWriteFailed;
    }
    const int64_t length = in.Length();
    if (length < 0) return Copied::kReadFailed;
    std::vector<uint8_t> chunk(static_cast<size_t>(std::min(length, kCopyChunk)));
    for (int64_t at = 0; at < length;) {
        const int64_t n = std::min(kCopyChunk, length - at);
        const auto count = static_cast<int32_t>(n);
        if (!in.ReadAt(at, chunk.data(), n)) return Copied::kReadFailed;
        if (out.Write(chunk.data(), count) != count) return Copied::kWriteFailed;
        at += n;
    }
    return out.Sync() && out.Close() ? Copied::kDone : Copied::kWriteFailed;
}

// Gives every record of the packed table its text copied from old into fresh, in the
// records' order. Returns kOk, kMemoError when a text cannot be read, kWriteFailed.
WordStatus CopyTexts(DbTable& table, MemoFile& old, MemoFile& fresh) {
    DbField* text = table.Field(WordSchema::kText);
    const int64_t recordSize = table.RecSize();
    const int64_t end = table.file().Length();
    std::vector<int32_t> addresses;
    std::vector<std::string> texts;
    std::vector<int32_t> stored;
    std::array<uint8_t, kTextBuffer> buffer{};
    for (int64_t first = DbTable::kHeaderSize; first < end;) {
        addresses.clear();
        texts.clear();
        for (int64_t a = first; a < end && static_cast<int64_t>(addresses.size()) < kBatch;
             a += recordSize) {
            const auto address = static_cast<int32_t>(a);
            if (table.GotoRec(address) != kOk) return WordStatus::kWriteFailed;
            const int32_t read = old.ReadText(text->GetInt32(), buffer.data(), kTextBuffer);
            if (read < 0) return WordStatus::kMemoError;
            addresses.push_back(address);
            texts.emplace_back(reinterpret_cast<const char*>(buffer.data()),
                               static_cast<size_t>(read));
        }
        first += static_cast<int64_t>(addresses.size()) * recordSize;
        const std::vector<std::string_view> views(texts.begin(), texts.end());
        if (fresh.AddTexts(views, stored) != kOk) return WordStatus::kWriteFailed;
        for (size_t k = 0; k < addresses.size(); ++k) {
            if (table.GotoRec(addresses[k]) != kOk) return WordStatus::kWriteFailed;
            text->SetInt32(stored[k]);
            if (table.UpdateRec(addresses[k]) != kOk) return WordStatus::kWriteFailed;
        }
    }
    return WordStatus::kOk;
}

// Makes the compact dictionary in the side files. words receives its entry count.
WordStatus MakeCompact(const WordDictionaryPaths& paths, const WordDictionaryPaths& side,
                       int32_t& words) {
    for (auto [from, to, error] :
         {std::tuple{&paths.table, &side.table, WordStatus::kTableError},
          std::tuple{&paths.index, &side.index, WordStatus::kIndexError}}) {
        switch (CopyFile(*from, *to)) {
            case Copied::kDone:
                break;
            case Copied::kReadFailed:
                return error;
            case Copied::kWriteFailed:
                return WordStatus::kWriteFailed;
        }
    }
    MemoFile old(paths.memo);
    old.SetBlockSize(WordSchema::kMemoBlockSize);
    if (old.OpenReadOnly(MemoFile::kTextMode) != kOk) return WordStatus::kMemoError;
    {
        File created;
        if (!created.Create(side.memo) || !created.Close()) return WordStatus::kWriteFailed;
    }
    MemoFile fresh(side.memo);
    fresh.SetBlockSize(WordSchema::kMemoBlockSize);
    if (fresh.Open(MemoFile::kTextMode) != kOk) return WordStatus::kWriteFailed;

    // The copy of the table is packed in the order of the copy of its index (brought into
    // step first when it is not), which rebuilds that index for the packed addresses.
    DbTable table(side.table, WordSchema::kFieldCount);
    if (!WordSchema::kRecord.DeclareIn(table) || table.Open() != kOk) {
        return WordStatus::kWriteFailed;
    }
    DbField* word = table.Field(WordSchema::kWord);
    if (table.AttachIndex(side.index, 0, word->Length(), word->Value(), CompareWideText) != kOk ||
        table.Index(0)->EntryCount() != table.RecCount()) {
        return WordStatus::kWriteFailed;
    }
    if (const int16_t packed = table.Pack(0); packed != kOk && packed != kPackNothingToDo) {
        return WordStatus::kWriteFailed;
    }
    // Packed (or without a free slot to begin with), every slot holds a record.
    const int64_t slots = (table.file().Length() - DbTable::kHeaderSize) / table.RecSize();
    if (!table.IsOpen() || slots != table.RecCount() ||
        table.Index(0)->EntryCount() != table.RecCount()) {
        return WordStatus::kWriteFailed;
    }
    if (WordStatus copied = CopyTexts(table, old, fresh); copied != WordStatus::kOk) {
        return copied;
    }
    words = table.RecCount();
    if (!table.SyncFile() || !table.Index(0)->file().Sync() || !fresh.SyncFile()) {
        return WordStatus::kWriteFailed;
    }
    return WordStatus::kOk;
}

// Puts the side files' contents into the dictionary's files in one change under the journal,
// each read back as written before the commit. True once the change is committed.
bool Replace(const WordDictionaryPaths& paths, const WordDictionaryPaths& side) {
    const std::array<const std::string*, 3> targets = {&paths.table, &paths.index, &paths.memo};
    const std::array<const std::string*, 3> sources = {&side.table, &side.index, &side.memo};
    std::array<File, 3> files;
    std::array<File, 3> from;
    for (size_t i = 0; i < 3; ++i) {
        // A missing index is made; the journal cuts it back to nothing.
        if (!files[i].Open(*targets[i]) && !files[i].CreateNew(*targets[i])) return false;
        if (!from[i].OpenReadOnly(*sources[i])) return false;
    }
    RollbackJournal journal(paths.Journal());
    if (!journal.Begin({&files[0], &files[1], &files[2]},
                       {*targets[0], *targets[1], *targets[2]})) {
        return false;
    }
    for (size_t i = 0; i < 3; ++i) {
        journal.LimitLength(static_cast<int>(i), std::max(files[i].Length(), from[i].Length()));
    }
    std::vector<uint8_t> chunk(static_cast<size_t>(kCopyChunk));
    std::vector<uint8_t> back(static_cast<size_t>(kCopyChunk));
    bool written = true;
    for (size_t i = 0; i < 3 && written; ++i) {
        const int64_t length = from[i].Length();
        written =
            length >= 0 && files[i].SetLength(0) && files[i].Seek(0, File::Origin::kBegin) == 0;
        for (int64_t at = 0; written && at < length;) {
            const int64_t n = std::min(kCopyChunk, length - at);
            const auto count = static_cast<int32_t>(n);
            written =
                from[i].ReadAt(at, chunk.data(), n) && files[i].Write(chunk.data(), count) == count;
            at += n;
        }
        written = written && files[i].Flush() && files[i].Length() == length;
        // What the system holds now is what the commit makes last.
        for (int64_t at = 0; written && at < length;) {
            const int64_t n = std::min(kCopyChunk, length - at);
            written = from[i].ReadAt(at, chunk.data(), n) && files[i].ReadAt(at, back.data(), n) &&
                      std::equal(chunk.begin(), chunk.begin() + n, back.begin());
            at += n;
        }
    }
    if (written && journal.Commit()) return true;
    // Closed unflushed: the rollback puts the old bytes back by name; one it cannot finish
    // leaves the journal hot, for the recovery that follows.
    for (File& f : files) (void)f.Close();  // nothing of them is wanted now
    (void)journal.Rollback();               // a failure leaves the journal for Recover
    return false;
}

std::u16string Number(int64_t n) {
    // The digits grouped by three, appended one by one.
    const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    const std::string digits = std::to_string(magnitude);
    std::string grouped = n < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    return Utf8ToUtf16(grouped);
}

}  // namespace

WordDictionaryPaths WordCompactor::SidePaths(const WordDictionaryPaths& paths) {
    return {Renamed(paths.table, "-compact"), Renamed(paths.index, "-compact"),
            Renamed(paths.memo, "-compact")};
}

WordCompactor::Outcome WordCompactor::Run(const WordDictionaryPaths& paths,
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
            // No table (or no locks where it lies): the opening below says which.
            break;
    }
    const std::vector<std::string> files = {paths.table, paths.index, paths.memo};
    // A change left unfinished is undone first; a journal of other files is set aside.
    if (RollbackJournal::Recover(paths.Journal(), files) == RollbackJournal::Recovery::kFailed) {
        outcome.status = WordStatus::kRecoveryFailed;
        return outcome;
    }
    RollbackJournal::RemoveLeftovers({paths.index});
    if (File probe; !probe.OpenReadOnly(paths.table)) {
        outcome.status = WordStatus::kTableError;
        return outcome;
    }
    if (File probe; !probe.OpenReadOnly(paths.memo)) {
        outcome.status = WordStatus::kMemoError;
        return outcome;
    }
    // What the compaction would copy must be sound: a broken chain would lose records.
    if (WordSoundness::Inspect(paths).verdict == WordSoundness::Verdict::kBroken) {
        outcome.status = WordStatus::kDamaged;
        return outcome;
    }
    outcome.before = SizesOf(paths);

    const WordDictionaryPaths side = SidePaths(paths);
    RemoveSide(side);
    outcome.status = MakeCompact(paths, side, outcome.words);
    if (outcome.status != WordStatus::kOk) {
        RemoveSide(side);
        return outcome;
    }
    const Sizes made = SizesOf(side);
    if (made.table == outcome.before.table && made.memo == outcome.before.memo) {
        // No slot and no block was free: the dictionary is as compact as it gets.
        RemoveSide(side);
        outcome.after = outcome.before;
        return outcome;
    }
    if (!Replace(paths, side)) {
        // Whatever the change left is undone before the lock goes; what cannot be undone now
        // is undone by the next opening.
        (void)RollbackJournal::Recover(paths.Journal(), files);  // a failure stays hot
        RemoveSide(side);
        outcome.status = WordStatus::kWriteFailed;
        outcome.after = SizesOf(paths);
        return outcome;
    }
    RemoveSide(side);
    outcome.compacted = true;
    outcome.after = SizesOf(paths);
    return outcome;
}

std::u16string WordCompactor::Report(const Outcome& outcome) {
    switch (outcome.status) {
        case WordStatus::kOk:
            break;
        case WordStatus::kTableError:
        case WordStatus::kIndexError:
        case WordStatus::kMemoError: {
            return WordFileOf(outcome.status) +
                   u" 파일을 열거나 끝까지 읽지 못해 단어사전을 정리하지 않았습니다. 단어사전은 "
                   u"바꾸지 않았습니다.";
        }
        case WordStatus::kWriteFailed:
            return u"정리한 단어사전을 기록하고 확인하지 못해 단어사전을 바꾸지 않았습니다. "
                   u"정리하는 동안에는 단어사전 크기의 두 배쯤 되는 빈 공간이 필요합니다. 저장 "
                   u"공간을 확인한 다음 다시 하세요.";
        default:
            return u"단어사전을 정리하지 않았습니다. " + WordStatusText(outcome.status);
    }
    if (!outcome.compacted) {
        return u"단어사전에 지운 단어가 남긴 빈자리가 없어 바꾸지 않았습니다(단어 " +
               Number(outcome.words) + u"개, " + Number(outcome.before.Total()) + u"바이트).";
    }
    return u"단어사전을 정리했습니다. 단어 " + Number(outcome.words) + u"개, " +
           Number(outcome.before.Total()) + u"바이트 → " + Number(outcome.after.Total()) +
           u"바이트(" + Number(outcome.before.Total() - outcome.after.Total()) + u"바이트 줄임).";
}

}  // namespace soldaon
