// SPDX-License-Identifier: MIT
#include "bench/peers/DictionaryFiles.h"

#include "core/hanja/HanjaSchema.h"
#include "core/words/WordSchema.h"
#include "index/Compare.h"
#include "platform/CodePage949.h"
#include "platform/File.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"

namespace soldaon::bench {

namespace {

// Empty files, which the table and the memo file open as empty ones, and no index.
bool MakeEmpty(const std::string& folder, const char* table, const char* memo, const char* index) {
    File f;
    if (!f.Create(folder + "/" + table) || !f.Close()) return false;
    if (!f.Create(folder + "/" + memo) || !f.Close()) return false;
    // An index left from an earlier run would be taken for a built one; none is the usual case.
    (void)File::Remove(folder + "/" + index);
    return true;
}

// Attaches the index of field on the closed table's file, which builds it from the records.
bool AttachToBuild(const std::string& tablePath, const std::string& indexPath,
                   const RecordSchema& schema, int field, int32_t records) {
    // This is a table object of its own, opened on the finished file, so the records the index is
    // built from are those read back from the file.
    DbTable table(tablePath, schema.FieldCount());
    if (!schema.DeclareIn(table) || table.Open() != 0) return false;
    // The index gets the field's value buffer as its key, so the field must belong to this same
    // table object.
    const DbField* key = table.Field(field);
    if (table.AttachIndex(indexPath, 0, key->Length(), key->Value(), CompareWideText) != 0) {
        return false;
    }
    // Both counts must equal the number of records the caller added. An index that misses entries,
    // or a table that misses records, makes the whole build fail.
    return table.Index(0)->EntryCount() == records && table.RecCount() == records;
}

}  // namespace

bool DictionaryFiles::BuildWords(const std::string& folder,
                                 const std::vector<LibhangulTable::Word>& words) {
    // Starting from empty files keeps a second run in the same folder from adding to the records
    // of the first, which would also break the count check at the end.
    if (!MakeEmpty(folder, "WordDic.dat", "WordDic.mem", "WordDic.idx")) return false;
    const std::string tablePath = folder + "/WordDic.dat";
    {
        // Table and memo live in a block of their own, so both objects are gone before
        // AttachToBuild opens the same table file again.
        DbTable table(tablePath, WordSchema::kFieldCount);
        WordSchema::kRecord.DeclareIn(table);
        DbField* word = table.Field(WordSchema::kWord);
        DbField* text = table.Field(WordSchema::kText);
        MemoFile memo(folder + "/WordDic.mem");
        memo.SetBlockSize(WordSchema::kMemoBlockSize);
        if (table.Open() != 0 || memo.Open(MemoFile::kTextMode) != 0) return false;
        for (const LibhangulTable::Word& w : words) {
            table.ClearRec();
            word->SetText(cp949::Encode(w.word));
            // The memo text is written before its record, because the record stores the address it
            // got. A form 人一 with an empty explanation is stored as 人一@.
            int32_t at = memo.AddText(cp949::Encode(w.form + u"@" + w.explanation));
            // Texts lie behind the memo file's header, so a smaller address cannot be a text's and
            // is taken as a failure. The check on AddRec below follows the same rule for records.
            if (at < MemoFile::kHeaderSize) return false;
            text->SetInt32(at);
            if (table.AddRec() < DbTable::kHeaderSize) return false;
        }
    }
    return AttachToBuild(tablePath, folder + "/WordDic.idx", WordSchema::kRecord,
                         WordSchema::kIndexField, static_cast<int32_t>(words.size()));
}

bool DictionaryFiles::BuildHanja(const std::string& folder, const LibhangulTable& source) {
    if (!MakeEmpty(folder, "HanjaDic.dat", "HanjaDic.mem", "HanjaDic1.idx")) return false;
    const std::string tablePath = folder + "/HanjaDic.dat";
    int32_t records = 0;
    {
        DbTable table(tablePath, HanjaSchema::kFieldCount);
        HanjaSchema::kRecord.DeclareIn(table);
        DbField* meaning = table.Field(HanjaSchema::kMeaning);
        MemoFile memo(folder + "/HanjaDic.mem");
        memo.SetBlockSize(HanjaSchema::kMemoBlockSize);
        if (table.Open() != 0 || memo.Open(MemoFile::kTextMode) != 0) return false;
        for (const LibhangulTable::Character& c : source.Characters()) {
            const std::string text = cp949::Encode(c.gloss + u"@");
            // The limit applies to the encoded bytes with the "@" included: a gloss of ten Hangul
            // syllables takes 2 * 10 + 1 = 21 bytes. Longer rows are left out without failing the
            // build.
            if (text.size() > HanjaSchema::kMaxMeaningBytes) continue;  // the search's limit
            table.ClearRec();
            table.Field(0)->SetText(cp949::Encode(c.reading));
            table.Field(1)->SetText(cp949::Encode(c.hanja));
            for (int f = 2; f <= 4; ++f) table.Field(f)->SetText("0");
            int32_t at = memo.AddText(text);
            if (at < MemoFile::kHeaderSize) return false;
            meaning->SetInt32(at);
            if (table.AddRec() < DbTable::kHeaderSize) return false;
            // Counted here and not taken from the size of the source, since rows may have been
            // skipped: with three characters and one gloss too long, the index must hold two
            // entries.
            ++records;
        }
    }
    // Just the first of the index fields is built, under the file name that MakeEmpty cleared
    // above.
    return AttachToBuild(tablePath, folder + "/HanjaDic1.idx", HanjaSchema::kRecord,
                         HanjaSchema::kIndexFields[0], records);
}

}  // namespace soldaon::bench
