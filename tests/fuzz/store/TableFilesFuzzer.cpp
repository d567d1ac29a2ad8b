// SPDX-License-Identifier: MIT
// Fuzz target: a table, its index and its memo file made of arbitrary bytes, opened and driven
// through what the dictionaries do with them (Open, AttachIndex with its rebuild, FindRange and
// the walk of the run, ReadText, AddRec, DelRec, AddText, DelText, SortEntries, Pack) and a
// few operations they do not use, in an order the input chooses.
//
// Input: one layout byte (bits 0-1 the record layout: the word dictionary's, the hanja
// dictionary's, the word layout with a folded key, or a layout of numbers; bits 2 and 7 both
// set: the table's slots and the index's entries are repeated until the index is too large
// to sort in memory; bit 3: 8-byte memo blocks instead of 32; bits 4-5: which hanja field is
// indexed; bit 6: the memo file in counted mode); three little-endian 16-bit lengths; the table,
// index and memo bytes; then operations, one byte each followed by its arguments.
//
// Beyond "no crash, no hang, no leak, no access outside a buffer" it checks the engine's own
// guarantees: after AttachIndex the index has one entry per counted record; a run found by
// FindRange lies inside the index; after everything is closed, the table file is whole slots
// with a sound chain and a count no greater than its live slots, and the memo file is whole
// blocks.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "../FuzzFolder.h"
#include "../FuzzInput.h"
#include "index/Compare.h"
#include "platform/ByteOrder.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"

namespace soldaon::fuzz {
namespace {

constexpr int kMaxOperations = 48;
constexpr int kMaxInflatedOperations = 4;
constexpr int32_t kMaxWalk = 256;
// Bytes an inflated table or index reaches: more than any in-memory sort of an index takes.
constexpr size_t kInflatedBytes = 1100000;

struct Layout {
    int fieldTypes[6];
    int fieldWidths[6];
    int fieldCount;
    int keyField;
    int memoField;  // -1: none
    int8_t keyType;
    Comparator comparator;
};

Layout LayoutFor(uint8_t flags) {
    switch (flags & 3) {
        case 0:
            return {{1, 9}, {15, 1}, 2, 0, 1, 0, CompareWideText};
        case 1: {
            static const int kKeyFields[] = {0, 2, 4, 0};
            return {{1, 1, 1, 1, 1, 9}, {3, 3, 4, 3, 3, 1}, 6, kKeyFields[(flags >> 4) & 3], 5, 0,
                    CompareWideText};
        }
        case 2:
            return {{1, 9}, {15, 1}, 2, 0, 1, 1, CompareText};
        default:
            return {{2, 9, 5, 8, 3, 10}, {1, 1, 2, 1, 1, 3}, 6, 0, 1, 0, CompareInt32};
    }
}

class OpenFiles {
  public:
    OpenFiles(const FuzzFolder& folder, const Layout& layout, int32_t blockSize, uint8_t memoMode)
        : folder_(folder), layout_(layout), blockSize_(blockSize), memoMode_(memoMode) {}

    bool Open() {
        table_ = std::make_unique<DbTable>(folder_.File("t.dat"), layout_.fieldCount);
        for (int i = 0; i < layout_.fieldCount; ++i) {
            FUZZ_CHECK(table_->AddField(layout_.fieldTypes[i], layout_.fieldWidths[i]) != nullptr);
        }
        if (table_->Open() != 0) return false;
        const std::string dat = folder_.Get("t.dat");
        FUZZ_CHECK(dat.size() >= 8 &&
                   (dat.size() - 8) % static_cast<size_t>(table_->RecSize()) == 0);
        DbField* key = table_->Field(layout_.keyField);
        int16_t attached = table_->AttachIndex(folder_.File("t.idx"), layout_.keyType,
                                               key->Length(), key->Value(), layout_.comparator);
        if (attached != 0) return false;
        FUZZ_CHECK(table_->Index(0)->EntryCount() == table_->RecCount());
        memo_ = std::make_unique<MemoFile>(folder_.File("t.mem"));
        memo_->SetBlockSize(blockSize_);
        memoOpened_ = memo_->Open(memoMode_) == 0 || memoOpened_;
        return true;
    }
    void Close() {
        if (memo_) memo_->Close();
        if (table_) table_->Close();
        memo_.reset();
        table_.reset();
    }

    DbTable& table() { return *table_; }
    DbIndex& index() { return *table_->Index(0); }
    MemoFile& memo() { return *memo_; }
    DbField* MemoField() { return table_->Field(layout_.memoField); }
    DbField* KeyField() { return table_->Field(layout_.keyField); }
    const Layout& layout() const { return layout_; }
    bool memoOpened() const { return memoOpened_; }

  private:
    const FuzzFolder& folder_;
    Layout layout_;
    int32_t blockSize_;
    uint8_t memoMode_;
    std::unique_ptr<DbTable> table_;
    std::unique_ptr<MemoFile> memo_;
    bool memoOpened_ = false;
};

// Reads every field of the record in the buffer, and its memo text, as the lookups do.
void ReadRecord(OpenFiles& s) {
    for (int i = 0; i < s.table().FieldCount(); ++i) {
        DbField* f = s.table().Field(i);
        std::string text = f->GetText();
        FUZZ_CHECK(text.size() <= static_cast<size_t>(f->Length()));
        (void)f->GetInt32();
        (void)f->GetInt64();
        (void)f->GetUInt16();
    }
    char buffer[512];
    std::memset(buffer, 0, sizeof buffer);
    int32_t read = s.memo().ReadText(s.MemoField()->GetInt32(), buffer, sizeof buffer);
    FUZZ_CHECK(read < static_cast<int32_t>(sizeof buffer));
    if (s.memo().Mode() == MemoFile::kTextMode && read >= 0) {
        FUZZ_CHECK(std::strlen(buffer) == static_cast<size_t>(read));
    }
}

void FindAndWalk(OpenFiles& s, FuzzInput& in) {
    std::string key = in.Text(20);
    int32_t first = -2, last = -2;
    (void)s.index().FindRange(reinterpret_cast<const uint8_t*>(key.data()),
                              static_cast<int32_t>(key.size()), first, last);
    if (first < 0) {
        FUZZ_CHECK(first == -1 && last == -1);
        return;
    }
    FUZZ_CHECK(first <= last && last < s.index().EntryCount());
    // The walk of a long run (an inflated index holds runs of many thousand equal keys) is
    // cut short: each step is the same.
    const int32_t stop = std::max(first, last - kMaxWalk + 1);
    for (int32_t p = last; p >= stop; --p) {
        int32_t address = s.index().ReadEntry(p);
        if (address < 0) continue;
        (void)s.table().GotoRec(address);
        ReadRecord(s);
    }
}

void Find(OpenFiles& s, FuzzInput& in) {
    std::string key = in.Bytes(static_cast<size_t>(s.index().EntrySize()));
    key.resize(static_cast<size_t>(s.index().EntrySize()), '\0');
    int exact = in.Byte() & 1;
    int32_t found = s.index().Find(reinterpret_cast<const uint8_t*>(key.data()), exact);
    FUZZ_CHECK(found >= -1 && found <= s.index().EntryCount());
}

void Add(OpenFiles& s, FuzzInput& in) {
    s.table().ClearRec();
    if (s.layout().fieldTypes[0] == 1) {
        s.KeyField()->SetText(in.Text(20));
    } else {
        std::string bytes = in.Bytes(static_cast<size_t>(s.table().RecSize()));
        bytes.resize(static_cast<size_t>(s.table().RecSize()), '\0');
        s.table().SetRec(bytes.data());
    }
    std::string text = in.Text(600);
    int32_t memoAddress = s.memo().AddText(text.data(), static_cast<int32_t>(text.size()));
    s.MemoField()->SetInt32(memoAddress);
    int32_t address = s.table().AddRec();
    if (address < 8) return;
    const int32_t before = s.index().EntryCount();
    (void)s.index().InsertEntry(address);
    FUZZ_CHECK(s.index().EntryCount() == before + 1);
}

void Delete(OpenFiles& s, FuzzInput& in) {
    const int32_t count = s.index().EntryCount();
    if (count <= 0) return;
    int32_t address = s.index().ReadEntry(in.U16() % count);
    (void)s.table().GotoRec(address);
    int32_t memoAddress = s.MemoField()->GetInt32();
    if (s.table().DelRec(address) != 0) return;
    (void)s.memo().DelText(memoAddress);
}

// An inflated input runs a few operations only, and is not rebuilt or packed (a rebuild of
// it costs a write per record): it is searched, sorted and changed.
void Run(OpenFiles& s, FuzzInput& in, bool inflated) {
    const int operations = inflated ? kMaxInflatedOperations : kMaxOperations;
    for (int n = 0; n < operations && !in.empty(); ++n) {
        const int op = in.Byte() % 14;
        if (inflated && (op == 5 || op == 6)) continue;
        switch (op) {
            case 0:
                FindAndWalk(s, in);
                break;
            case 1:
                Find(s, in);
                break;
            case 2:
                Add(s, in);
                break;
            case 3:
                Delete(s, in);
                break;
            case 4:
                (void)s.index().SortEntries();
                break;
            case 5:
                (void)s.table().Pack(0);
                break;
            case 6:
                (void)s.table().Reindex(0, 0);
                break;
            case 7: {
                char buffer[600];
                int32_t size = 1 + in.U16() % static_cast<int32_t>(sizeof buffer);
                std::memset(buffer, 0x5a, sizeof buffer);
                (void)s.memo().ReadText(static_cast<int32_t>(in.U32()), buffer, size);
                for (size_t i = static_cast<size_t>(size); i < sizeof buffer; ++i) {
                    FUZZ_CHECK(buffer[i] == 0x5a);
                }
                break;
            }
            case 8:
                (void)s.memo().DelText(static_cast<int32_t>(in.U32()));
                break;
            case 9:
                s.Close();
                if (!s.Open()) return;
                break;
            case 10: {
                const int32_t count = s.index().EntryCount();
                if (count <= 0) break;
                int32_t address = s.index().ReadEntry(in.U16() % count);
                (void)s.table().GotoRec(address);
                s.MemoField()->SetInt32(static_cast<int32_t>(in.U32()));
                (void)s.table().UpdateRec(address);
                break;
            }
            case 11:
                (void)s.table().GotoRec(static_cast<int32_t>(in.U32()));
                ReadRecord(s);
                break;
            case 12: {
                const int32_t count = s.index().EntryCount();
                if (count <= 0) break;
                int32_t address = s.index().ReadEntry(in.U16() % count);
                (void)s.table().GotoRec(address);
                (void)s.index().RewriteEntry();
                break;
            }
            case 13:
                (void)s.table().DelRec(static_cast<int32_t>(in.U32()));
                break;
        }
    }
}

// The files after everything is closed: whole slots, a chain of distinct slots ending at the
// end, a count no greater than the live slots; a memo file of whole blocks.
void CheckClosedFiles(const FuzzFolder& folder, int recordSize, bool memoOpened,
                      int32_t blockSize) {
    const std::string dat = folder.Get("t.dat");
    const int64_t length = static_cast<int64_t>(dat.size());
    FUZZ_CHECK(length >= 8 && (length - 8) % recordSize == 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(dat.data());
    const int64_t slots = (length - 8) / recordSize;
    int64_t onChain = 0;
    for (int64_t at = LoadI32(bytes); at != length; at = LoadI32(bytes + at)) {
        FUZZ_CHECK(at >= 8 && at + recordSize <= length && (at - 8) % recordSize == 0);
        FUZZ_CHECK(++onChain <= slots);
    }
    const int32_t count = LoadI32(bytes + 4);
    FUZZ_CHECK(count >= 0 && count <= slots - onChain);
    if (memoOpened) {
        const std::string mem = folder.Get("t.mem");
        FUZZ_CHECK(mem.size() >= 4 && (mem.size() - 4) % static_cast<size_t>(blockSize) == 0);
    }
}

int RecordSizeOf(const Layout& layout) {
    int size = 0;
    for (int i = 0; i < layout.fieldCount; ++i) {
        size += layout.fieldWidths[i] * DbField::UnitSize(layout.fieldTypes[i]);
    }
    return size;
}

// Repeats the table's slots and the index's whole entries to about kInflatedBytes each, with
// as many entries as live slots (the header is rewritten to say so), so that attaching does
// not rebuild the index and a sort of it goes through sorted runs merged in the work file.
// Returns false (and changes nothing) when either file has nothing to repeat.
bool Inflate(std::string& dat, std::string& idx, const Layout& layout) {
    const size_t recordSize = static_cast<size_t>(RecordSizeOf(layout));
    const size_t entrySize =
        static_cast<size_t>(layout.fieldWidths[layout.keyField] *
                                DbField::UnitSize(layout.fieldTypes[layout.keyField]) +
                            4);
    if (dat.size() < 8 + recordSize || idx.size() < entrySize) return false;
    const std::string slots = dat.substr(8, (dat.size() - 8) / recordSize * recordSize);
    const std::string entries = idx.substr(0, idx.size() / entrySize * entrySize);
    const size_t count = kInflatedBytes / entrySize;
    std::string bigDat(8, '\0'), bigIdx;
    bigDat.reserve(8 + (count + 1) * recordSize + slots.size());
    while (bigDat.size() < 8 + count * recordSize) bigDat += slots;
    bigDat.resize(8 + count * recordSize);
    while (bigIdx.size() < count * entrySize) bigIdx += entries;
    bigIdx.resize(count * entrySize);
    StoreI32(reinterpret_cast<uint8_t*>(bigDat.data()), static_cast<int32_t>(bigDat.size()));
    StoreI32(reinterpret_cast<uint8_t*>(bigDat.data()) + 4, static_cast<int32_t>(count));
    dat = std::move(bigDat);
    idx = std::move(bigIdx);
    return true;
}

}  // namespace
}  // namespace soldaon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace soldaon::fuzz;
    FuzzInput in(data, size);
    const uint8_t flags = in.Byte();
    const size_t datLength = in.U16();
    const size_t idxLength = in.U16();
    const size_t memLength = in.U16();
    const FuzzFolder& folder = FuzzFolder::Fresh();
    std::string dat = in.Bytes(datLength);
    std::string idx = in.Bytes(idxLength);
    const Layout layout = LayoutFor(flags);
    const bool inflated = (flags & 0x84) == 0x84 && Inflate(dat, idx, layout);
    folder.Put("t.dat", dat);
    folder.Put("t.idx", idx);
    folder.Put("t.mem", in.Bytes(memLength));

    const int32_t blockSize = (flags & 8) != 0 ? 8 : 32;
    const uint8_t memoMode =
        (flags & 64) != 0 ? soldaon::MemoFile::kCountedMode : soldaon::MemoFile::kTextMode;
    int recordSize = 0;
    bool memoOpened = false;
    {
        OpenFiles s(folder, layout, blockSize, memoMode);
        if (s.Open()) {
            recordSize = s.table().RecSize();
            Run(s, in, inflated);
        }
        memoOpened = s.memoOpened();
        s.Close();
    }
    if (recordSize > 0) CheckClosedFiles(folder, recordSize, memoOpened, blockSize);
    return 0;
}
