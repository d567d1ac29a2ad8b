#include "bench/peers/DictionaryFiles.h"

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
    File::Remove(folder + "/" + index);
    return true;
}

// Attaches the index of field on the closed table's file, which builds it from the records.
bool AttachToBuild(const std::string& tablePath, const std::string& indexPath, const int* widths,
                   int textFields, int field, int32_t records) {
    DbTable table(tablePath, textFields + 1);
    for (int i = 0; i < textFields; ++i) table.AddField(1, widths[i]);
    table.AddField(9, 1);
    if (table.Open() != 0) return false;
    const DbField* key = table.Field(field);
    if (table.AttachIndex(indexPath, 0, key->Length(), key->Value(), CompareWideText) != 0) {
        return false;
    }
    return table.Index(0)->EntryCount() == records && table.RecCount() == records;
}

}  // namespace

bool DictionaryFiles::BuildWords(const std::string& folder,
                                 const std::vector<LibhangulTable::Word>& words) {
    if (!MakeEmpty(folder, "WordDic.dat", "WordDic.mem", "WordDic.idx")) return false;
    const std::string tablePath = folder + "/WordDic.dat";
    const int widths[] = {15};
    {
        DbTable table(tablePath, 2);
        DbField* word = table.AddField(1, 15);
        DbField* text = table.AddField(9, 1);
        MemoFile memo(folder + "/WordDic.mem");
        memo.SetBlockSize(32);
        if (table.Open() != 0 || memo.Open(MemoFile::kTextMode) != 0) return false;
        for (const LibhangulTable::Word& w : words) {
            table.ClearRec();
            word->SetText(cp949::Encode(w.word));
            int32_t at = memo.AddText(cp949::Encode(w.form + u"@" + w.explanation));
            if (at < MemoFile::kHeaderSize) return false;
            text->SetInt32(at);
            if (table.AddRec() < DbTable::kHeaderSize) return false;
        }
    }
    return AttachToBuild(tablePath, folder + "/WordDic.idx", widths, 1, 0,
                         static_cast<int32_t>(words.size()));
}

bool DictionaryFiles::BuildHanja(const std::string& folder, const LibhangulTable& source) {
    if (!MakeEmpty(folder, "HanjaDic.dat", "HanjaDic.mem", "HanjaDic1.idx")) return false;
    const std::string tablePath = folder + "/HanjaDic.dat";
    const int widths[] = {3, 3, 4, 3, 3};
    int32_t records = 0;
    {
        DbTable table(tablePath, 6);
        for (int width : widths) table.AddField(1, width);
        DbField* meaning = table.AddField(9, 1);
        MemoFile memo(folder + "/HanjaDic.mem");
        memo.SetBlockSize(32);
        if (table.Open() != 0 || memo.Open(MemoFile::kTextMode) != 0) return false;
        for (const LibhangulTable::Character& c : source.Characters()) {
            const std::string text = cp949::Encode(c.gloss + u"@");
            if (text.size() > 255) continue;  // the search reads meanings into 256 bytes
            table.ClearRec();
            table.Field(0)->SetText(cp949::Encode(c.reading));
            table.Field(1)->SetText(cp949::Encode(c.hanja));
            for (int f = 2; f <= 4; ++f) table.Field(f)->SetText("0");
            int32_t at = memo.AddText(text);
            if (at < MemoFile::kHeaderSize) return false;
            meaning->SetInt32(at);
            if (table.AddRec() < DbTable::kHeaderSize) return false;
            ++records;
        }
    }
    return AttachToBuild(tablePath, folder + "/HanjaDic1.idx", widths, 5, 0, records);
}

}  // namespace soldaon::bench
