// SPDX-License-Identifier: MIT
#include "tools/builder/DictionaryWriter.h"

#include <algorithm>

#include "core/app/DictionaryFiles.h"
#include "core/hanja/HanjaLevels.h"
#include "core/hanja/HanjaSchema.h"
#include "core/words/WordRank.h"
#include "core/words/WordSchema.h"
#include "index/Compare.h"
#include "index/EngineError.h"
#include "platform/File.h"
#include "platform/Utf8.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"
#include "tools/builder/CodePageText.h"
#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// Writes the dictionaries as engine tables and the side files, all into one folder. WriteHanja and
// WriteWords take the same path: create empty table and memo files, remove old indexes,
// OpenForWriting, AddRecord for each record, then SortAndCheck and SyncAll before closing.
// WriteLevels fills a table without memo or index. WriteWordRank and WriteReadme build their whole
// text in memory and pass it to WriteText. A failure returns false with *error set; EngineFailure
// words it from the engine's last error code, so it belongs right after the call that failed.
std::string EngineFailure(const std::string& what) {
    const int16_t code = LastError();
    std::string text = ErrorText(code);
    if (code == kWriteError) text = "the system refused a write";
    // A code without a text is shown by its number, as in "cannot open X (engine code N)".
    return what +
           (text.empty() ? " (engine code " + std::to_string(code) + ")" : " (" + text + ")");
}

// One index of a table being written: its file and the field it keys on.
struct IndexPlan {
    const char* fileName;
    int field;
};

// One row is needed for each index of the schema: with a larger kIndexCount the added rows would
// have a null file name, and with a smaller one this would not compile.
constexpr IndexPlan kHanjaIndexes[HanjaSchema::kIndexCount] = {
    {dictionary_files::kHanjaIndexes[0].name, HanjaSchema::kIndexFields[0]},
    {dictionary_files::kHanjaIndexes[1].name, HanjaSchema::kIndexFields[1]},
    {dictionary_files::kHanjaIndexes[2].name, HanjaSchema::kIndexFields[2]}};
constexpr IndexPlan kWordIndexes[] = {{dictionary_files::kWordIndex.name, WordSchema::kIndexField}};

// Declares the fields, opens the table and its memo file and attaches the indexes, all on
// freshly created empty files.
template <size_t M>
bool OpenForWriting(const DictionaryWriter& writer, DbTable& table, MemoFile& memo,
                    const RecordSchema& record, int32_t memoBlockSize,
                    const IndexPlan (&indexes)[M], std::string* error) {
    // The fields are declared first because the indexes below look up their key field in the table
    // by number.
    if (!record.DeclareIn(table)) {
        *error = EngineFailure("cannot declare the fields of " + table.FileName());
        return false;
    }
    if (table.Open() != 0) {
        *error = EngineFailure("cannot open " + table.FileName());
        return false;
    }
    memo.SetBlockSize(memoBlockSize);
    if (memo.Open(MemoFile::kTextMode) != 0) {
        *error = EngineFailure("cannot open the memo file of " + table.FileName());
        return false;
    }
    // The indexes are attached while the table has no records, so every record needs its entries
    // from AddRecord.
    for (const IndexPlan& plan : indexes) {
        DbField* key = table.Field(plan.field);
        if (table.AttachIndex(writer.PathOf(plan.fileName), 0, key->Length(), key->Value(),
                              CompareWideText) != 0) {
            *error = EngineFailure(std::string("cannot create ") + plan.fileName);
            return false;
        }
    }
    return true;
}

// Stores the memo text, then the record already set in the buffer, then its index entries.
bool AddRecord(DbTable& table, MemoFile& memo, int memoField, const std::string& memoText,
               std::string* error) {
    // The text goes in first because the record holds its address. A valid address lies past the
    // file's header, so a smaller value is the sign of failure.
    int32_t memoAddress = memo.AddText(memoText);
    if (memoAddress < MemoFile::kHeaderSize) {
        *error = EngineFailure("cannot store a text in the memo file of " + table.FileName());
        return false;
    }
    table.Field(memoField)->SetInt32(memoAddress);
    int32_t address = table.AddRec();
    if (address < DbTable::kHeaderSize) {
        *error = EngineFailure("cannot add a record to " + table.FileName());
        return false;
    }
    // The address of the new record goes to every attached index. Entries are only appended here;
    // SortAndCheck puts them in order once, after the last record.
    for (int i = 0; i < table.IndexCount(); ++i) {
        if (table.Index(i)->AppendEntry(address) != 0) {
            *error = EngineFailure("cannot add an entry to " + table.Index(i)->FileName());
            return false;
        }
    }
    return true;
}

// Puts every file of the dictionary on the disk. A write that was refused at any time since
// the files were opened fails here, even one whose own call could not report it.
bool SyncAll(DbTable& table, MemoFile& memo, std::string* error) {
    // There is no early return, so every file gets its Sync even after one has failed. *error is
    // overwritten each time and names the last failure: the table's wins over the memo file's, and
    // that over an index's.
    bool ok = true;
    for (int i = 0; i < table.IndexCount(); ++i) {
        if (!table.Index(i)->file().Sync()) {
            *error = "cannot write " + table.Index(i)->FileName();
            ok = false;
        }
    }
    if (!memo.SyncFile()) {
        *error = "cannot write the memo file of " + table.FileName();
        ok = false;
    }
    if (!table.SyncFile()) {
        *error = "cannot write " + table.FileName();
        ok = false;
    }
    return ok;
}

// Removes an index file of an earlier build, if there is one.
bool RemoveOld(const std::string& path, std::string* error) {
    // Remove fails for a missing file too, so Exists tells a file that was never there, which is
    // fine, from one that cannot be removed.
    if (File::Remove(path) || !File::Exists(path)) return true;
    *error = "cannot remove " + path;
    return false;
}

// Sorts each index, then compares its entries with the table's records: after 5 records it must
// hold 5 entries. It has to run after the last AddRecord, as later entries would be appended
// behind the sorted ones.
bool SortAndCheck(DbTable& table, std::string* error) {
    for (int i = 0; i < table.IndexCount(); ++i) {
        DbIndex* index = table.Index(i);
        if (index->SortEntries() != 0) {
            *error = EngineFailure("cannot sort " + index->FileName());
            return false;
        }
        if (index->EntryCount() != table.RecCount()) {
            *error = index->FileName() + " does not hold one entry per record";
            return false;
        }
    }
    return true;
}

}  // namespace

DictionaryWriter::DictionaryWriter(std::string directory) : directory_(std::move(directory)) {}

std::string DictionaryWriter::PathOf(std::string_view fileName) const {
    return directory_ + "/" + std::string(fileName);
}

bool DictionaryWriter::CreateEmpty(const std::string& path, std::string* error) const {
    File file;
    // The file is closed again at once, as the table or memo file opens it by its path; a failed
    // Close counts as a failed creation.
    if (!file.Create(path) || !file.Close()) {
        *error = "cannot create " + path;
        return false;
    }
    return true;
}

bool DictionaryWriter::WriteHanja(const std::vector<HanjaRecord>& records,
                                  std::string* error) const {
    const std::string dat = PathOf(dictionary_files::kHanjaTable.name);
    const std::string mem = PathOf(dictionary_files::kHanjaMemo.name);
    for (const std::string& path : {dat, mem}) {
        if (!CreateEmpty(path, error)) return false;
    }
    for (const IndexPlan& plan : kHanjaIndexes) {
        if (!RemoveOld(PathOf(plan.fileName), error)) return false;
    }
    DbTable table(dat, HanjaSchema::kFieldCount);
    MemoFile memo(mem);
    if (!OpenForWriting(*this, table, memo, HanjaSchema::kRecord, HanjaSchema::kMemoBlockSize,
                        kHanjaIndexes, error)) {
        return false;
    }
    // The records are added from last to first, so the list's first record lies last in the table;
    // WriteWords keeps the order of its list.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const HanjaRecord& r = *it;
        table.ClearRec();
        // The two bytes of the code, high byte first: 0xCAA1 becomes CA A1. There is no closing
        // zero, so the view below is given its length of 2.
        const char hanja[2] = {static_cast<char>(r.code >> 8), static_cast<char>(r.code & 0xFF)};
        table.Field(HanjaSchema::kReading)->SetText(EncodeCp949(std::u32string(1, r.reading)));
        table.Field(HanjaSchema::kHanja)->SetText(std::string_view(hanja, 2));
        table.Field(HanjaSchema::kRadical)->SetText(std::to_string(r.radical));
        table.Field(HanjaSchema::kRemaining)->SetText(std::to_string(r.remaining));
        table.Field(HanjaSchema::kTotal)->SetText(std::to_string(r.total));
        if (!AddRecord(table, memo, HanjaSchema::kMeaning, r.meaning, error)) return false;
    }
    // Sorting comes first so that the sorted indexes are what reaches the disk; when it fails, the
    // sync is skipped. Both files are closed either way, and since nothing is taken from their
    // Close calls, a refused write has to show in SyncAll.
    bool ok = SortAndCheck(table, error) && SyncAll(table, memo, error);
    memo.Close();
    table.Close();
    return ok;
}

bool DictionaryWriter::WriteLevels(const std::vector<HanjaRecord>& records,
                                   std::string* error) const {
    using Schema = HanjaLevelsSchema;
    const std::string dat = PathOf(dictionary_files::kHanjaLevels.name);
    if (!CreateEmpty(dat, error)) return false;
    DbTable table(dat, Schema::kFieldCount);
    if (!Schema::kRecord.DeclareIn(table)) {
        *error = EngineFailure("cannot declare the fields of " + dat);
        return false;
    }
    if (table.Open() != 0) {
        *error = EngineFailure("cannot open " + dat);
        return false;
    }
    std::vector<const HanjaRecord*> codes;
    // Extra records are left out, so the side table has one row for each of the others. Pointers
    // are collected so that sorting by code leaves the caller's list in its order.
    for (const HanjaRecord& r : records) {
        if (!r.extra) codes.push_back(&r);
    }
    std::sort(codes.begin(), codes.end(),
              [](const HanjaRecord* a, const HanjaRecord* b) { return a->code < b->code; });
    bool ok = true;
    for (const HanjaRecord* r : codes) {
        table.ClearRec();
        const char hanja[2] = {static_cast<char>(r->code >> 8), static_cast<char>(r->code & 0xFF)};
        table.Field(Schema::kHanja)->SetText(std::string_view(hanja, 2));
        table.Field(Schema::kEducationList)->SetText(r->educationList);
        table.Field(Schema::kNameList)->SetText(r->nameList);
        if (table.AddRec() < DbTable::kHeaderSize) {
            *error = EngineFailure("cannot add a record to " + dat);
            ok = false;
            // Leaves the loop and not the method, so that the table is still closed below; with ok
            // false the sync is skipped.
            break;
        }
    }
    if (ok && !table.SyncFile()) {
        *error = "cannot write " + dat;
        ok = false;
    }
    table.Close();
    return ok;
}

bool DictionaryWriter::WriteWords(const std::vector<WordRecord>& words, std::string* error) const {
    const std::string dat = PathOf(dictionary_files::kWordTable.name);
    const std::string mem = PathOf(dictionary_files::kWordMemo.name);
    for (const std::string& path : {dat, mem}) {
        if (!CreateEmpty(path, error)) return false;
    }
    for (const IndexPlan& plan : kWordIndexes) {
        if (!RemoveOld(PathOf(plan.fileName), error)) return false;
    }
    DbTable table(dat, WordSchema::kFieldCount);
    MemoFile memo(mem);
    if (!OpenForWriting(*this, table, memo, WordSchema::kRecord, WordSchema::kMemoBlockSize,
                        kWordIndexes, error)) {
        return false;
    }
    for (const WordRecord& w : words) {
        table.ClearRec();
        table.Field(WordSchema::kWord)->SetText(w.word);
        if (!AddRecord(table, memo, WordSchema::kText, w.memo, error)) return false;
    }
    bool ok = SortAndCheck(table, error) && SyncAll(table, memo, error);
    memo.Close();
    table.Close();
    return ok;
}

bool DictionaryWriter::WriteWordRank(const std::vector<WordRecord>& words,
                                     std::string* error) const {
    std::string text =
        "# How common each word form of WordDic.dat is: word<TAB>form<TAB>score, higher "
        "commoner, and n for a spelling against the initial-sound rule\n";
    for (const WordRecord& w : words) {
        text += EncodeUtf8(w.reading);
        text += '\t';
        text += EncodeUtf8(w.unifiedForm);
        text += '\t';
        text += std::to_string(w.score);
        // The fourth column exists only for a non-standard spelling: a score of 12 ends its line
        // as 12 otherwise, and as 12, a tab and the mark here.
        if (w.nonStandard) {
            text += '\t';
            text += WordRank::kNonStandardMark;
        }
        text += '\n';
    }
    return WriteText(dictionary_files::kWordRank.name, text, error);
}

bool DictionaryWriter::WriteText(const std::string& fileName, std::string_view text,
                                 std::string* error) const {
    const std::string path = PathOf(fileName);
    File file;
    // A short write and a failed Close both count as failure. The length is passed as int32_t, so
    // a text must stay below 2 GiB.
    if (!file.Create(path) ||
        file.Write(text.data(), static_cast<int32_t>(text.size())) !=
            static_cast<int32_t>(text.size()) ||
        !file.Close()) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool DictionaryWriter::WriteReadme(std::string_view utf8Text, std::string* error) const {
    // The byte order mark comes out as FF FE and marks the text as little-endian UTF-16.
    std::u16string text = u"\uFEFF";
    for (char16_t c : Utf8ToUtf16(utf8Text)) {
        // Carriage returns of the source are dropped and one is put before each line feed, so LF
        // and CRLF sources give the same CRLF text.
        if (c == u'\r') continue;
        if (c == u'\n') text += u'\r';
        text += c;
    }
    std::string bytes;
    bytes.reserve(text.size() * 2);
    // Low byte first whatever the machine's own order: U+AC00 becomes 00 AC. The zero bytes
    // survive because WriteText goes by the length of the view.
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return WriteText(dictionary_files::kReadme.name, bytes, error);
}

}  // namespace soldaon::builder
