// SPDX-License-Identifier: MIT
#include "tools/soldaon-dict/DictionaryChecker.h"

#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app/DictionaryFiles.h"
#include "core/app/Settings.h"
#include "core/hanja/HanjaSchema.h"
#include "core/words/WordSchema.h"
#include "index/Compare.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage949.h"
#include "platform/File.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"

namespace soldaon {

namespace {

// The sizes are widened to 64 bits here so that the address arithmetic below, which mixes them
// with unchecked values from the files, is done in int64_t and cannot overflow.
constexpr int64_t kTableHeader = DbTable::kHeaderSize;
constexpr int64_t kMemoHeader = MemoFile::kHeaderSize;
constexpr int64_t kLinkSize = MemoFile::kLinkSize;

std::string Num(int64_t v) {
    return std::to_string(v);
}

int32_t WordAt(const uint8_t* p) {
    // The value is signed, so a damaged file can give a negative address. Callers widen it to
    // int64_t and test it with IsSlot or isBlock before using it as an offset.
    return LoadI32(p);
}

// A field's text: its bytes up to the first zero, or all of them.
std::string_view FieldText(const uint8_t* record, const RecordSchema& schema, int field) {
    const char* p = reinterpret_cast<const char*>(record + schema.Offset(field));
    const size_t width = static_cast<size_t>(schema.Length(field));
    size_t n = 0;
    while (n < width && p[n] != 0) ++n;
    // The view points into the record and copies nothing, so it lasts only as long as the loaded
    // file's bytes.
    return {p, n};
}

bool IsSyllable(char16_t c) {
    // The range of the precomposed Hangul syllables in Unicode, 11172 characters from 가 to 힣.
    // Single jamo lie outside it and are refused.
    return c >= 0xAC00 && c <= 0xD7A3;
}

// A two-byte hanja code of code page 949.
bool IsHanjaCode(uint8_t lead, uint8_t trail) {
    // 52 lead bytes with 94 trail bytes each, 4888 codes in all. Both bytes are tested, since a
    // valid lead alone does not make a hanja.
    return lead >= 0xCA && lead <= 0xFD && trail >= 0xA1 && trail <= 0xFE;
}

// Accepts 1 to maxDigits digits and no sign or space. Leading zeros pass, so a caller that forbids
// them, such as IsRadicalIndex, has to test for them itself.
bool IsDecimal(std::string_view text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A radical index: "0" to the last entry of the radical table, without leading zeros.
bool IsRadicalIndex(std::string_view text) {
    // "0" passes and "07" does not. The limit of 3 digits also keeps the sum below at 999 or less,
    // so it cannot overflow.
    if (!IsDecimal(text, 3) || (text.size() > 1 && text[0] == '0')) return false;
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value < HanjaSchema::kRadicalCount;
}

// What a table's check learned: its slots and which of them are free.
struct TableScan {
    // Set only at the end of DictionaryCheck::Table. While it is false the later checks must not
    // look into data or isFree; a wrong length or count is reported but still leaves the table
    // usable.
    bool usable = false;
    const uint8_t* data = nullptr;
    int64_t length = 0;
    // Starts at 1 and not 0 because IsSlot and SlotOf divide by it.
    int64_t recordSize = 1;
    int64_t slots = 0;
    int32_t count = 0;
    // One byte a slot, indexed by slot number and not by address: 1 for a slot reached through the
    // free chain, 0 for one taken to hold a record.
    std::vector<uint8_t> isFree;

    // An address counts only if a whole record fits there and it lies on a record boundary. With
    // 10-byte records and a file ending 25 bytes after the header, offsets 0 and 10 past the
    // header are slots; 20 is not, because only 5 bytes follow it.
    bool IsSlot(int64_t a) const {
        return a >= kTableHeader && a + recordSize <= length &&
               (a - kTableHeader) % recordSize == 0;
    }
    // Does no checking: the address must have passed IsSlot, or the result may lie outside isFree.
    int64_t SlotOf(int64_t a) const { return (a - kTableHeader) / recordSize; }
    bool IsLive(int64_t a) const {
        // IsSlot has to come first, as it keeps the index into isFree within bounds.
        return IsSlot(a) && isFree[static_cast<size_t>(SlotOf(a))] == 0;
    }
    int64_t AddressOf(int64_t slot) const { return kTableHeader + slot * recordSize; }
};

// The fields of one dictionary's records and what its texts may hold.
struct Schema {
    const char* table;
    const char* memo;
    int recordSize;
    // Where in a table record the address of its text's first memo block is stored, in bytes from
    // the record's start.
    int memoOffset;  // the memo address field
    int blockSize;   // of the memo file
    int maxText;     // bytes before the terminating zero
};

namespace files = dictionary_files;

// Table and Memo take everything that differs between the two dictionaries from these constants,
// so one set of checks serves both.
constexpr Schema kHanjaSchema{
    files::kHanjaTable.name,           files::kHanjaMemo.name,
    HanjaSchema::kRecord.RecordSize(), HanjaSchema::kRecord.Offset(HanjaSchema::kMeaning),
    HanjaSchema::kMemoBlockSize,       HanjaSchema::kMaxMeaningBytes};
constexpr Schema kWordSchema{
    files::kWordTable.name,           files::kWordMemo.name,
    WordSchema::kRecord.RecordSize(), WordSchema::kRecord.Offset(WordSchema::kText),
    WordSchema::kMemoBlockSize,       WordSchema::kMaxTextBytes};

struct IndexSchema {
    const char* name;
    int keyLength;
    // Where the key's field starts in a table record, so that an index entry can be compared with
    // the record it points to.
    int keyOffset;
};

// The order matters: CheckHanja pairs entry k with the k-th index image it is given.
constexpr IndexSchema kHanjaIndexes[HanjaSchema::kIndexCount] = {
    {files::kHanjaIndexes[0].name, HanjaSchema::KeyLength(0), HanjaSchema::KeyOffset(0)},
    {files::kHanjaIndexes[1].name, HanjaSchema::KeyLength(1), HanjaSchema::KeyOffset(1)},
    {files::kHanjaIndexes[2].name, HanjaSchema::KeyLength(2), HanjaSchema::KeyOffset(2)}};
constexpr IndexSchema kWordIndex{files::kWordIndex.name, WordSchema::kKeyLength,
                                 WordSchema::kKeyOffset};

// A file read whole into memory, or its absence.
struct LoadedFile {
    // Owns the memory that image.data points to. Moving a LoadedFile moves the pointer and not the
    // bytes, so the image stays valid, but it must not be used after its LoadedFile is gone.
    std::unique_ptr<uint8_t[]> bytes;
    FileImage image;
};

// Has three outcomes: not present, when the file could not be opened, measured, held in memory or
// read in full; present with a size but no data, when it is over the limit; and present with data.
LoadedFile Load(const std::string& path) {
    LoadedFile loaded;
    File file;
    if (!file.OpenReadOnly(path)) return loaded;
    const int64_t length = file.Length();
    if (length < 0) return loaded;
    loaded.image.present = true;
    loaded.image.size = static_cast<size_t>(length);
    // A file too large to examine is reported by its size alone.
    if (loaded.image.size > DictionaryChecker::kMaxFileBytes) return loaded;
    // The nothrow form returns null when memory runs out, so the file is reported as unreadable
    // and no exception ends the check.
    loaded.bytes.reset(new (std::nothrow) uint8_t[loaded.image.size + 1]);
    if (!loaded.bytes) {
        loaded.image.present = false;
        return loaded;
    }
    int64_t done = 0;
    while (done < length) {
        // Reads at most 1 MiB at a time, which keeps the count within the int32_t that Read takes.
        // A file of 2500000 bytes is read as 1048576, 1048576 and 402848.
        const int64_t chunk = std::min<int64_t>(length - done, 1 << 20);
        const int32_t n = file.Read(loaded.bytes.get() + done, static_cast<int32_t>(chunk));
        // An error or an early end of file stops the loop, and the comparison after it then finds
        // done short of length. Without this break a file that shrank meanwhile would loop
        // forever.
        if (n <= 0) break;
        done += n;
    }
    if (done != length) {
        loaded.image.present = false;  // could not be read in full
        return loaded;
    }
    loaded.image.data = loaded.bytes.get();
    return loaded;
}

}  // namespace

// The checks of one dictionary, reporting through the checker.
class DictionaryCheck {
  public:
    explicit DictionaryCheck(DictionaryChecker& checker) : checker_(checker) {}

    // False when the file is missing or too large to examine (both reported).
    bool Present(const char* name, const FileImage& image) {
        // The order decides the message: absence first, then size, since a file over the limit is
        // present and has no data, and would otherwise be called unreadable.
        if (!image.present) {
            Fault(name, "missing", "파일이 없거나 읽을 수 없습니다");
            return false;
        }
        if (image.size > DictionaryChecker::kMaxFileBytes) {
            Fault(name, "size",
                  "파일이 너무 커서 검사하지 않았습니다 (" + Num(static_cast<int64_t>(image.size)) +
                      "바이트)");
            return false;
        }
        // Null data is accepted for an empty file; Table and Memo then stop at their header length
        // test before they read a byte.
        if (image.data == nullptr && image.size > 0) {
            Fault(name, "missing", "파일을 읽을 수 없습니다");
            return false;
        }
        return true;
    }

    // Checks the header, walks the chain of free slots and compares the record count. The scan it
    // returns is what Index and Memo use to tell live records from free ones, so it has to run
    // before them.
    TableScan Table(const Schema& schema, const FileImage& image) {
        TableScan scan;
        scan.recordSize = schema.recordSize;
        const char* name = schema.table;
        if (!Present(name, image)) return scan;
        scan.data = image.data;
        scan.length = static_cast<int64_t>(image.size);
        if (scan.length < kTableHeader) {
            Fault(name, "short",
                  "헤더 " + Num(kTableHeader) + "바이트보다 짧습니다 (" + Num(scan.length) +
                      "바이트)");
            return scan;
        }
        // Bytes left after the last whole record are reported, and the check goes on with the
        // whole slots. With 10-byte records, 35 bytes after the header give 3 slots and a rest of
        // 5.
        const int64_t rest = (scan.length - kTableHeader) % scan.recordSize;
        if (rest != 0) {
            Fault(name, "length",
                  "길이(" + Num(scan.length) + "바이트)가 레코드 경계에 맞지 않습니다 (" +
                      Num(rest) + "바이트 남음)");
        }
        scan.slots = (scan.length - kTableHeader) / scan.recordSize;
        scan.isFree.assign(static_cast<size_t>(scan.slots), 0);
        // The header starts with the address of the first free slot, followed at byte 4 by the
        // number of records.
        const int64_t head = WordAt(image.data);
        scan.count = WordAt(image.data + 4);

        // The chain ends with a link equal to the file length. Each slot is marked when it is
        // visited, so the walk ends within `slots` steps.
        int64_t freeSlots = 0;
        if (head != scan.length) {
            if (!scan.IsSlot(head)) {
                Fault(name, "free-head",
                      "빈 슬롯 목록의 머리(" + Num(head) + ")가 슬롯이 아닙니다");
            } else {
                int64_t slot = head;
                for (;;) {
                    // Marked before its link is followed, so a slot that links to itself is also
                    // found as a loop.
                    scan.isFree[static_cast<size_t>(scan.SlotOf(slot))] = 1;
                    ++freeSlots;
                    // A free slot holds the address of the next free one in its first bytes, where
                    // a live record has its own data.
                    const int64_t link = WordAt(image.data + slot);
                    if (link == scan.length) break;
                    if (!scan.IsSlot(link)) {
                        Fault(name, "free-link",
                              "빈 슬롯 " + Num(slot) + "의 연결(" + Num(link) +
                                  ")이 슬롯도 끝 표시도 아닙니다");
                        break;
                    }
                    if (scan.isFree[static_cast<size_t>(scan.SlotOf(link))] != 0) {
                        Fault(name, "free-loop",
                              "빈 슬롯 목록이 순환합니다 (슬롯 " + Num(slot) + " → " + Num(link) +
                                  ")");
                        break;
                    }
                    slot = link;
                }
            }
        }
        // With 10 slots and 3 of them free, 7 records are expected. When the chain broke off
        // above, only the slots reached are subtracted, so one damaged link can bring a count
        // fault along with it.
        const int64_t live = scan.slots - freeSlots;
        if (scan.count != live) {
            Fault(name, "count",
                  "레코드 수(" + Num(scan.count) + ")가 슬롯 수에서 빈 슬롯 수를 뺀 값(" +
                      Num(scan.slots) + " - " + Num(freeSlots) + " = " + Num(live) +
                      ")과 다릅니다");
        }
        scan.usable = true;
        return scan;
    }

    void Index(const IndexSchema& schema, const FileImage& image, const TableScan& table) {
        const char* name = schema.name;
        // Tested ahead of Present to give a missing index its own message, that it is made again
        // when the dictionary is opened. Present still handles an index that is too large.
        if (!image.present) {
            Fault(name, "missing",
                  "파일이 없거나 읽을 수 없습니다 (사전을 열 때 다시 만들어집니다)");
            return;
        }
        if (!Present(name, image)) return;
        // An entry is the key followed directly by the address of its record; the entries lie one
        // after another from the start of the file, without a header.
        const int64_t entrySize = schema.keyLength + DbIndex::kAddressSize;
        const int64_t length = static_cast<int64_t>(image.size);
        if (length % entrySize != 0) {
            Fault(name, "length",
                  "길이(" + Num(length) + "바이트)가 항목(" + Num(entrySize) +
                      "바이트) 경계에 맞지 않습니다");
        }
        const int64_t entries = length / entrySize;
        // Without a usable table its count means nothing, so the comparison is left out.
        if (table.usable && entries != table.count) {
            Fault(name, "count",
                  "항목 수(" + Num(entries) + ")가 레코드 수(" + Num(table.count) + ")와 다릅니다");
        }
        // The comparisons below get two pointers and no length; the key length is given here, so
        // this object has to stay in scope until the last of them.
        const CompareBound bound(static_cast<int16_t>(schema.keyLength));
        for (int64_t i = 1; i < entries; ++i) {
            const uint8_t* previous = image.data + (i - 1) * entrySize;
            // Comparing neighbours is enough to prove the whole file sorted. Equal keys are
            // allowed, since several records can share one; only a smaller key after a larger one
            // is a fault.
            if (CompareWideText(previous, previous + entrySize) > 0) {
                Fault(name, "order",
                      "항목 " + Num(i) + "의 키가 앞 항목의 키보다 작습니다 (순서가 틀림)");
            }
        }
        if (!table.usable) return;

        // Marks the slots that an entry has claimed, to find records pointed to twice here and
        // records pointed to by no entry in the last loop.
        std::vector<uint8_t> pointed(static_cast<size_t>(table.slots), 0);
        for (int64_t i = 0; i < entries; ++i) {
            const uint8_t* entry = image.data + i * entrySize;
            const int64_t address = WordAt(entry + schema.keyLength);
            const std::string where = "항목 " + Num(i) + "의 레코드 주소(" + Num(address) + ")";
            // The tests run from the coarsest to the finest, and each continue keeps the later
            // ones from using an address that failed. Only an address that is a slot may index
            // pointed or be read in the table.
            if (!table.IsSlot(address)) {
                Fault(name, "address", where + "가 테이블의 슬롯이 아닙니다");
                continue;
            }
            if (!table.IsLive(address)) {
                Fault(name, "free-record", where + "가 빈 슬롯을 가리킵니다");
                continue;
            }
            uint8_t& mark = pointed[static_cast<size_t>(table.SlotOf(address))];
            if (mark != 0) {
                Fault(name, "twice", where + "를 다른 항목도 가리킵니다");
                continue;
            }
            mark = 1;
            // Compares the entry's copy of the key with the field in the record itself. A second
            // entry for the same record has left the loop by now, so each record is compared at
            // most once.
            if (CompareText(entry, table.data + address + schema.keyOffset) != 0) {
                Fault(name, "key", where + ": 항목의 키가 레코드의 값과 다릅니다");
            }
        }
        for (int64_t slot = 0; slot < table.slots; ++slot) {
            // A live record that no entry claimed. An entry with a damaged address shows up twice,
            // once above for the address and once here for the record it should have led to.
            if (table.isFree[static_cast<size_t>(slot)] == 0 &&
                pointed[static_cast<size_t>(slot)] == 0) {
                Fault(
                    name, "unindexed",
                    "주소 " + Num(table.AddressOf(slot)) + "의 레코드를 가리키는 항목이 없습니다");
            }
        }
    }

    // Checks the memo file's structure and the chain of every live record's text; hands each
    // text whose chain is sound to textCheck(record address, text).
    template <typename TextCheck>
    void Memo(const Schema& schema, const FileImage& image, const TableScan& table,
              TextCheck textCheck) {
        const char* name = schema.memo;
        if (!Present(name, image)) return;
        const int64_t length = static_cast<int64_t>(image.size);
        if (length < kMemoHeader) {
            Fault(name, "short",
                  "헤더 " + Num(kMemoHeader) + "바이트보다 짧습니다 (" + Num(length) + "바이트)");
            return;
        }
        const int64_t blockSize = schema.blockSize;
        // As in Table, a partial block at the end is reported and then left out of the block
        // count, and isBlock refuses its address.
        if ((length - kMemoHeader) % blockSize != 0) {
            Fault(name, "length",
                  "길이(" + Num(length) + "바이트)가 블록(" + Num(blockSize) +
                      "바이트) 경계에 맞지 않습니다");
        }
        const int64_t blocks = (length - kMemoHeader) / blockSize;
        // Every address read from the file has to pass this before blockOf or a read uses it,
        // because blockOf does no checking and its result indexes owner.
        auto isBlock = [&](int64_t a) {
            return a >= kMemoHeader && (a - kMemoHeader) % blockSize == 0 &&
                   a + blockSize <= length;
        };
        auto blockOf = [&](int64_t a) {
            return static_cast<size_t>((a - kMemoHeader) / blockSize);
        };
        // Who holds each block: 0 nobody, 1 the free chain, 2 + n the text of the n-th live record.
        std::vector<uint32_t> owner(static_cast<size_t>(blocks), 0);
        constexpr uint32_t kFree = 1;

        const int64_t head = WordAt(image.data);
        // An empty free list is a head equal to the file length, as in the table. The chain itself
        // ends differently: its last block has the link 0.
        if (head != length) {
            if (!isBlock(head)) {
                Fault(name, "free-head",
                      "빈 블록 목록의 머리(" + Num(head) + ")가 블록이 아닙니다");
            } else {
                for (int64_t block = head;;) {
                    owner[blockOf(block)] = kFree;
                    const int64_t link = WordAt(image.data + block);
                    if (link == 0) break;
                    if (!isBlock(link)) {
                        Fault(name, "free-link",
                              "빈 블록 " + Num(block) + "의 연결(" + Num(link) +
                                  ")이 블록이 아닙니다");
                        break;
                    }
                    // No text has been entered yet, so a block that has an owner at this point can
                    // only have been seen earlier in this same chain.
                    if (owner[blockOf(link)] != 0) {
                        Fault(name, "free-loop",
                              "빈 블록 목록이 순환합니다 (블록 " + Num(block) + " → " + Num(link) +
                                  ")");
                        break;
                    }
                    block = link;
                }
            }
        }
        // The free chain can be checked without the table, but the texts are found only through
        // its records.
        if (!table.usable) return;

        uint32_t ordinal = 0;
        for (int64_t slot = 0; slot < table.slots; ++slot) {
            if (table.isFree[static_cast<size_t>(slot)] != 0) continue;
            // Only live records take a number, so the first gets 2, the next 3, and none can equal
            // the 0 and 1 that mean nobody and free.
            const uint32_t id = 2 + ordinal++;
            const int64_t record = table.AddressOf(slot);
            const int64_t address = WordAt(table.data + record + schema.memoOffset);
            const std::string where = "레코드 " + Num(record) + "의 글";
            if (!isBlock(address)) {
                Fault(name, "address", where + " 주소(" + Num(address) + ")가 블록이 아닙니다");
                continue;
            }
            // A text ends at its chain's end; in each block it ends at the first zero byte.
            std::string text;
            bool sound = true;
            for (int64_t block = address;;) {
                // A reference, so that the assignment below writes into owner. A block that
                // already has an owner gives one of three faults: this record's own id is a loop,
                // kFree a block in the free list, and another id a block shared with an earlier
                // record.
                uint32_t& holder = owner[blockOf(block)];
                if (holder != 0) {
                    Fault(name,
                          holder == id      ? "loop"
                          : holder == kFree ? "in-free"
                                            : "shared",
                          where + "이 블록(" + Num(block) + ")" +
                              (holder == id      ? "에서 순환합니다"
                               : holder == kFree ? "을 빈 블록 목록과 함께 씁니다"
                                                 : "을 다른 레코드의 글과 함께 씁니다"));
                    sound = false;
                    break;
                }
                // Claimed before the link is followed. Each step claims a block that was still
                // unowned, so the walk ends after at most as many steps as there are blocks.
                holder = id;
                const uint8_t* payload = image.data + block + kLinkSize;
                // A zero byte ends the block's part of the text but not the chain, and a full
                // block has no zero at all. A 32-byte block with a 4-byte link would give at most
                // 28 bytes.
                for (int64_t i = 0; i < blockSize - kLinkSize && payload[i] != 0; ++i) {
                    text.push_back(static_cast<char>(payload[i]));
                }
                const int64_t link = WordAt(image.data + block);
                if (link == 0) break;
                if (!isBlock(link)) {
                    Fault(name, "link",
                          where + ": 블록 " + Num(block) + "의 연결(" + Num(link) +
                              ")이 블록이 아닙니다");
                    sound = false;
                    break;
                }
                block = link;
            }
            // The blocks claimed so far stay claimed, so a later record that runs into them is
            // reported as sharing them.
            if (!sound) continue;
            if (text.size() > static_cast<size_t>(schema.maxText)) {
                Fault(name, "size",
                      where + "이 " + Num(static_cast<int64_t>(text.size())) + "바이트로 " +
                          Num(schema.maxText) + "바이트를 넘습니다");
                continue;
            }
            // textCheck can rely on this: a text it receives holds an "@" and is no longer than
            // maxText.
            if (text.find('@') == std::string::npos) {
                Fault(name, "separator", where + "에 \"@\"가 없습니다");
                continue;
            }
            textCheck(record, text);
        }
    }

    // The kind is a short fixed word that groups faults of one sort in a file for counting; the
    // text is the sentence shown to the user.
    void Fault(const std::string& file, const char* kind, const std::string& text) {
        checker_.Report(file, kind, text);
    }

  private:
    DictionaryChecker& checker_;
};

DictionaryChecker::DictionaryChecker(FaultSink sink) : sink_(std::move(sink)) {}

// Counts every fault, but passes on only the first kLinesPerKind of each kind in each file, so a
// badly damaged file does not flood the output. An empty sink is allowed, and the faults are still
// counted.
void DictionaryChecker::Report(const std::string& file, const char* kind, const std::string& text) {
    ++faults_;
    // A new key starts at 0. The tab separates the file name from the kind, and Summarise splits
    // the key there again.
    int& n = perKind_[file + "\t" + kind];
    if (++n <= kLinesPerKind && sink_) sink_(file + ": " + text);
}

// Writes one closing line for each kind that went over the limit, with the number held back: with
// 25 faults and a limit of 20 it would say 5 more. Each public check calls it once at its end.
void DictionaryChecker::Summarise() {
    for (const auto& [key, n] : perKind_) {
        if (n <= kLinesPerKind || !sink_) continue;
        const size_t tab = key.find('\t');
        sink_(key.substr(0, tab) + ": 같은 종류의 오류(" + key.substr(tab + 1) + ")가 " +
              Num(n - kLinesPerKind) + "곳 더 있습니다");
    }
    // The next check starts with fresh limits, while faults_ keeps its total.
    perKind_.clear();
}

// index must hold three images in the order of kHanjaIndexes. The table comes first because its
// scan decides how much of the indexes and the memo file can be checked.
void DictionaryChecker::CheckHanja(const FileImage& table, const FileImage& memo,
                                   const FileImage index[3]) {
    constexpr const RecordSchema& kRecord = HanjaSchema::kRecord;
    DictionaryCheck check(*this);
    const TableScan scan = check.Table(kHanjaSchema, table);
    if (scan.usable) {
        for (int64_t slot = 0; slot < scan.slots; ++slot) {
            if (scan.isFree[static_cast<size_t>(slot)] != 0) continue;
            const int64_t address = scan.AddressOf(slot);
            const uint8_t* record = scan.data + address;
            const std::string where = "레코드 " + Num(address) + "의 ";
            // Decoded before the length is tested, since the field holds two-byte codes and one
            // syllable has to count as one character.
            const std::u16string reading =
                cp949::Decode(FieldText(record, kRecord, HanjaSchema::kReading));
            if (reading.size() != 1 || !IsSyllable(reading[0])) {
                check.Fault(kHanjaSchema.table, "reading",
                            where + "독음이 한글 한 음절이 아닙니다");
            }
            const std::string_view hanja = FieldText(record, kRecord, HanjaSchema::kHanja);
            // The size test stands first so that hanja[0] and hanja[1] are read only when both
            // exist.
            if (hanja.size() != 2 ||
                !IsHanjaCode(static_cast<uint8_t>(hanja[0]), static_cast<uint8_t>(hanja[1]))) {
                check.Fault(kHanjaSchema.table, "hanja", where + "한자가 한자 한 글자가 아닙니다");
            }
            const std::string_view radical = FieldText(record, kRecord, HanjaSchema::kRadical);
            if (!IsRadicalIndex(radical)) {
                check.Fault(kHanjaSchema.table, "radical",
                            where + "부수 번호가 0에서 " + Num(HanjaSchema::kRadicalCount - 1) +
                                " 사이가 아닙니다");
            }
            // Only the form is checked, one or two digits each; whether the two counts agree with
            // the radical is not looked at.
            if (!IsDecimal(FieldText(record, kRecord, HanjaSchema::kRemaining), 2) ||
                !IsDecimal(FieldText(record, kRecord, HanjaSchema::kTotal), 2)) {
                check.Fault(kHanjaSchema.table, "strokes", where + "획수가 십진수가 아닙니다");
            }
        }
    }
    // Run even when the table is not usable; Index and Memo then make only the checks that need no
    // records.
    for (int k = 0; k < HanjaSchema::kIndexCount; ++k)
        check.Index(kHanjaIndexes[k], index[k], scan);
    // The empty callback means that a meaning is checked for its chain, its length and its "@",
    // but not for what it says.
    check.Memo(kHanjaSchema, memo, scan, [](int64_t, const std::string&) {});
    Summarise();
}

// Takes the index before the memo file, the other way round from CheckHanja. All three parameters
// have the same type, so the compiler does not notice a swap.
void DictionaryChecker::CheckWords(const FileImage& table, const FileImage& index,
                                   const FileImage& memo) {
    DictionaryCheck check(*this);
    const TableScan scan = check.Table(kWordSchema, table);
    // The syllable count of each slot's word, kept for the memo check below. It stays 0 for a free
    // slot and for a word that is not valid.
    std::vector<uint8_t> syllables(static_cast<size_t>(scan.slots), 0);
    if (scan.usable) {
        for (int64_t slot = 0; slot < scan.slots; ++slot) {
            if (scan.isFree[static_cast<size_t>(slot)] != 0) continue;
            const int64_t address = scan.AddressOf(slot);
            const std::u16string word = cp949::Decode(
                FieldText(scan.data + address, WordSchema::kRecord, WordSchema::kWord));
            bool hangul = word.size() >= WordSchema::kMinSyllables &&
                          word.size() <= WordSchema::kMaxSyllables;
            for (char16_t c : word) hangul = hangul && IsSyllable(c);
            if (!hangul) {
                check.Fault(kWordSchema.table, "word",
                            "레코드 " + Num(address) + "의 단어가 2자에서 7자의 한글이 아닙니다");
            } else {
                syllables[static_cast<size_t>(slot)] = static_cast<uint8_t>(word.size());
            }
        }
    }
    check.Index(kWordIndex, index, scan);
    // Memo calls this only for live records whose text is sound. The address it passes comes from
    // AddressOf, so SlotOf gives back the right place in syllables.
    check.Memo(kWordSchema, memo, scan, [&](int64_t record, const std::string& text) {
        const size_t n = syllables[static_cast<size_t>(scan.SlotOf(record))];
        if (n == 0) return;  // the word itself is reported
        // The part before the "@" is the hanja form. Memo has already made sure that the sign is
        // there, so find cannot return npos.
        const std::string_view form(text.data(), text.find('@'));
        // Each hanja takes two bytes, so a word of 3 syllables needs exactly 6, read as the pairs
        // at 0, 2 and 4. The exact length also keeps form[i + 1] inside the view.
        bool ok = form.size() == 2 * n;
        for (size_t i = 0; ok && i < form.size(); i += 2) {
            ok = IsHanjaCode(static_cast<uint8_t>(form[i]), static_cast<uint8_t>(form[i + 1]));
        }
        if (!ok) {
            check.Fault(
                kWordSchema.memo, "form",
                "레코드 " + Num(record) + "의 한자 표기가 음절마다 한자 한 글자가 아닙니다");
        }
    });
    Summarise();
}

void DictionaryChecker::CheckReadme(const FileImage& readme) {
    DictionaryCheck check(*this);
    if (check.Present(files::kReadme.name, readme)) {
        if (readme.size % 2 != 0) {
            check.Fault(files::kReadme.name, "length", "길이가 홀수라 UTF-16 글이 아닙니다");
        }
        // The size is tested first, so an empty or one-byte file counts as a missing mark and is
        // not read past its end.
        if (readme.size < 2 || readme.data[0] != 0xFF || readme.data[1] != 0xFE) {
            check.Fault(files::kReadme.name, "bom",
                        "UTF-16 리틀 엔디언 바이트 순서 표시(FF FE)로 시작하지 않습니다");
        }
    }
    Summarise();
}

// Reads all nine files into memory first and checks them afterwards, so the checks themselves need
// no disk access. Returns the number of faults found in this call.
int DictionaryChecker::CheckFolder(const std::u16string& installDir,
                                   const std::function<void()>& loaded) {
    // faults_ grows over the checker's whole life, so the result is the difference: 4 before and
    // 10 after gives 6.
    const int before = faults_;
    auto load = [&](const char16_t* name) { return Load(DictionaryPath(installDir, name)); };

    LoadedFile hanjaTable = load(files::kHanjaTable.entry);
    LoadedFile hanjaMemo = load(files::kHanjaMemo.entry);
    LoadedFile hanjaIndex[3] = {load(files::kHanjaIndexes[0].entry),
                                load(files::kHanjaIndexes[1].entry),
                                load(files::kHanjaIndexes[2].entry)};
    LoadedFile wordTable = load(files::kWordTable.entry);
    LoadedFile wordIndex = load(files::kWordIndex.entry);
    LoadedFile wordMemo = load(files::kWordMemo.entry);
    LoadedFile readme = load(files::kReadme.entry);
    // Called once, after the last file is read and before the first check; an empty function is
    // allowed.
    if (loaded) loaded();

    // Copies only the descriptions of the files. The bytes still belong to hanjaIndex, which
    // therefore has to live until CheckHanja returns.
    const FileImage indexImages[3] = {hanjaIndex[0].image, hanjaIndex[1].image,
                                      hanjaIndex[2].image};
    CheckHanja(hanjaTable.image, hanjaMemo.image, indexImages);
    CheckWords(wordTable.image, wordIndex.image, wordMemo.image);
    CheckReadme(readme.image);
    return faults_ - before;
}

}  // namespace soldaon
