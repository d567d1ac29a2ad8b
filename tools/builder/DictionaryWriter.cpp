#include "tools/builder/DictionaryWriter.h"

#include <algorithm>

#include "index/Compare.h"
#include "index/EngineError.h"
#include "platform/File.h"
#include "platform/Utf8.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"
#include "tools/builder/CodePageText.h"

namespace soldaon::builder {

namespace {

std::string EngineFailure(const std::string& what) {
    std::string text = ErrorText(LastError());
    return what + (text.empty() ? "" : " (" + text + ")");
}

// One index of a table being written: its file and the field it keys on.
struct IndexPlan {
    const char* fileName;
    int field;
};

constexpr IndexPlan kHanjaIndexes[] = {
    {"HanjaDic1.idx", 0}, {"HanjaDic2.idx", 2}, {"HanjaDic3.idx", 4}};
constexpr IndexPlan kWordIndexes[] = {{"WordDic.idx", 0}};

// Declares the fields, opens the table and its memo file and attaches the indexes, all on
// freshly created empty files.
template <size_t N, size_t M>
bool OpenForWriting(const DictionaryWriter& writer, DbTable& table, MemoFile& memo,
                    const int (&fields)[N][2], const IndexPlan (&indexes)[M], std::string* error) {
    for (const auto& f : fields) {
        if (table.AddField(f[0], f[1]) == nullptr) {
            *error = EngineFailure("cannot declare the fields of " + table.FileName());
            return false;
        }
    }
    if (table.Open() != 0) {
        *error = EngineFailure("cannot open " + table.FileName());
        return false;
    }
    memo.SetBlockSize(DictionaryWriter::kMemoBlockSize);
    if (memo.Open(MemoFile::kTextMode) != 1) {
        *error = "cannot open the memo file of " + table.FileName();
        return false;
    }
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
    int32_t memoAddress = memo.AddText(memoText);
    if (memoAddress < MemoFile::kHeaderSize) {
        *error = "cannot store a text in the memo file of " + table.FileName();
        return false;
    }
    table.Field(memoField)->SetInt32(memoAddress);
    int32_t address = table.AddRec();
    if (address < DbTable::kHeaderSize) {
        *error = EngineFailure("cannot add a record to " + table.FileName());
        return false;
    }
    for (int i = 0; i < table.IndexCount(); ++i) table.Index(i)->AppendEntry(address);
    return true;
}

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
    if (!file.Create(path) || !file.Close()) {
        *error = "cannot create " + path;
        return false;
    }
    return true;
}

bool DictionaryWriter::WriteHanja(const std::vector<HanjaRecord>& records,
                                  std::string* error) const {
    const std::string dat = PathOf("HanjaDic.dat");
    const std::string mem = PathOf("HanjaDic.mem");
    for (const std::string& path : {dat, mem}) {
        if (!CreateEmpty(path, error)) return false;
    }
    for (const IndexPlan& plan : kHanjaIndexes) File::Remove(PathOf(plan.fileName));
    DbTable table(dat, kHanjaFieldCount);
    MemoFile memo(mem);
    if (!OpenForWriting(*this, table, memo, kHanjaFields, kHanjaIndexes, error)) return false;
    for (const HanjaRecord& r : records) {
        table.ClearRec();
        const char hanja[2] = {static_cast<char>(r.code >> 8), static_cast<char>(r.code & 0xFF)};
        table.Field(0)->SetText(EncodeCp949(std::u32string(1, r.reading)));
        table.Field(1)->SetText(std::string_view(hanja, 2));
        table.Field(2)->SetText(std::to_string(r.radical));
        table.Field(3)->SetText(std::to_string(r.remaining));
        table.Field(4)->SetText(std::to_string(r.total));
        if (!AddRecord(table, memo, 5, r.meaning, error)) return false;
    }
    bool ok = SortAndCheck(table, error);
    memo.Close();
    table.Close();
    return ok;
}

bool DictionaryWriter::WriteLevels(const std::vector<HanjaRecord>& records,
                                   std::string* error) const {
    const std::string dat = PathOf("HanjaLevels.dat");
    if (!CreateEmpty(dat, error)) return false;
    DbTable table(dat, kLevelFieldCount);
    for (const auto& f : kLevelFields) {
        if (table.AddField(f[0], f[1]) == nullptr) {
            *error = EngineFailure("cannot declare the fields of " + dat);
            return false;
        }
    }
    if (table.Open() != 0) {
        *error = EngineFailure("cannot open " + dat);
        return false;
    }
    std::vector<const HanjaRecord*> codes;
    for (const HanjaRecord& r : records) {
        if (!r.extra) codes.push_back(&r);
    }
    std::sort(codes.begin(), codes.end(),
              [](const HanjaRecord* a, const HanjaRecord* b) { return a->code < b->code; });
    bool ok = true;
    for (const HanjaRecord* r : codes) {
        table.ClearRec();
        const char hanja[2] = {static_cast<char>(r->code >> 8), static_cast<char>(r->code & 0xFF)};
        table.Field(0)->SetText(std::string_view(hanja, 2));
        table.Field(1)->SetText(r->educationList);
        table.Field(2)->SetText(r->nameList);
        if (table.AddRec() < DbTable::kHeaderSize) {
            *error = EngineFailure("cannot add a record to " + dat);
            ok = false;
            break;
        }
    }
    table.Close();
    return ok;
}

bool DictionaryWriter::WriteWords(const std::vector<WordRecord>& words, std::string* error) const {
    const std::string dat = PathOf("WordDic.dat");
    const std::string mem = PathOf("WordDic.mem");
    for (const std::string& path : {dat, mem}) {
        if (!CreateEmpty(path, error)) return false;
    }
    for (const IndexPlan& plan : kWordIndexes) File::Remove(PathOf(plan.fileName));
    DbTable table(dat, kWordFieldCount);
    MemoFile memo(mem);
    if (!OpenForWriting(*this, table, memo, kWordFields, kWordIndexes, error)) return false;
    for (const WordRecord& w : words) {
        table.ClearRec();
        table.Field(0)->SetText(w.word);
        if (!AddRecord(table, memo, 1, w.memo, error)) return false;
    }
    bool ok = SortAndCheck(table, error);
    memo.Close();
    table.Close();
    return ok;
}

bool DictionaryWriter::WriteReadme(std::string_view utf8Text, std::string* error) const {
    std::u16string text = u"\uFEFF";
    for (char16_t c : Utf8ToUtf16(utf8Text)) {
        if (c == u'\r') continue;
        if (c == u'\n') text += u'\r';
        text += c;
    }
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    const std::string path = PathOf("Readme.txt");
    File file;
    if (!file.Create(path) ||
        file.Write(bytes.data(), static_cast<int32_t>(bytes.size())) !=
            static_cast<int32_t>(bytes.size()) ||
        !file.Close()) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace soldaon::builder
