/*
 * Drives a word store through the engine, and separately checks its three files from their raw
 * bytes. A session opens the table, then the index, then the memo file, and adds or deletes
 * entries across them. The checker follows the stored links itself, going from table to index to
 * memo, because both later stages need the set of free slots found in the first.
 */
#include "WordFiles.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/ByteOrder.h"
#include "platform/CodePage949.h"

namespace soldaon::testing {

namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives no bytes, which the checker reports as a bad length for the
// table and the memo file.
Bytes Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The 64-bit result leaves INT64_MIN free to mean out of range: no stored 32-bit value equals it,
// and the range checks on links reject it.
int64_t WordAt(const Bytes& bytes, int64_t offset) {
    if (offset < 0 || offset + 4 > static_cast<int64_t>(bytes.size())) return INT64_MIN;
    return LoadI32(bytes.data() + offset);
}

}  // namespace

WordSession::WordSession(const WordPaths& paths) {
    table_ = std::make_unique<DbTable>(paths.dat, 2);
    word_ = table_->AddField(1, kWordWidth);
    memoField_ = table_->AddField(9, 1);
    // An early return leaves ok_ false and memo_ null, so ok() must be checked before Add,
    // DeleteAt or memo() is used.
    if (table_->Open() != 0) return;
    if (table_->AttachIndex(paths.idx, 0, kWordWidth, word_->Value(), CompareWideText) != 0) {
        return;
    }
    memo_ = std::make_unique<MemoFile>(paths.mem);
    memo_->SetBlockSize(kWordBlockSize);
    ok_ = memo_->Open(MemoFile::kTextMode) == 1;
}

WordSession::~WordSession() {
    if (memo_) memo_->Close();
    table_->Close();
}

int32_t WordSession::Add(const std::string& word, const std::string& text) {
    table_->ClearRec();
    word_->SetText(word);
    // The text goes first because the record stores its address, and the index entry comes last
    // because it needs the record's address.
    int32_t memoAddress = memo_->AddText(text.c_str(), 0);
    if (memoAddress < 4) return -1;
    memoField_->SetInt32(memoAddress);
    int32_t address = table_->AddRec();
    if (address < 8) return address;
    index()->InsertEntry(address);
    return address;
}

bool WordSession::DeleteAt(int32_t p) {
    int32_t address = index()->ReadEntry(p);
    if (address < 8) return false;
    table_->GotoRec(address);
    // Taken while the record is current, before its slot is given up; the text is deleted only
    // once DelRec has succeeded, so a refused deletion keeps its text.
    int32_t memoAddress = memoField_->GetInt32();
    if (table_->DelRec(address) != 0) return false;
    memo_->DelText(memoAddress);
    return true;
}

WordFilesReport CheckWordFiles(const WordPaths& paths) {
    WordFilesReport report;
    auto fault = [&](std::string text) { report.faults.push_back(std::move(text)); };
    const Bytes dat = Slurp(paths.dat);
    const Bytes idx = Slurp(paths.idx);
    const Bytes mem = Slurp(paths.mem);
    const int64_t length = static_cast<int64_t>(dat.size());

    // Table: length, free chain, count.
    if (length < 8 || (length - 8) % kWordRecordSize != 0) {
        fault("table length " + std::to_string(length));
        return report;
    }
    // A table of 65 bytes has (65 - 8) / 19 = 3 slots, at 8, 27 and 46.
    const int64_t slots = (length - 8) / kWordRecordSize;
    std::set<int64_t> freeSlots;
    // The header's first word names the first free slot, and each free slot begins with the
    // address of the next. A link equal to the file length ends the chain.
    for (int64_t at = WordAt(dat, 0); at != length; at = WordAt(dat, at)) {
        if (at < 8 || at >= length || (at - 8) % kWordRecordSize != 0) {
            fault("free chain link " + std::to_string(at));
            return report;
        }
        // Without this stop, a chain that returns to an earlier slot would be followed forever.
        if (!freeSlots.insert(at).second) {
            fault("free chain loops at " + std::to_string(at));
            return report;
        }
    }
    const int64_t live = slots - static_cast<int64_t>(freeSlots.size());
    if (WordAt(dat, 4) != live) {
        fault("record count " + std::to_string(WordAt(dat, 4)) + ", live slots " +
              std::to_string(live));
    }

    // Index: one entry per live record with that record's key, in key order.
    if (idx.size() % kWordRecordSize != 0) fault("index length " + std::to_string(idx.size()));
    std::set<int64_t> indexed;
    std::u16string previous;
    for (size_t at = 0; at + kWordRecordSize <= idx.size(); at += kWordRecordSize) {
        // An entry is a 15-byte key and a 4-byte address, 19 bytes like a record, so the record
        // size also steps through the index.
        int64_t address = WordAt(idx, static_cast<int64_t>(at) + kWordWidth);
        if (address < 8 || address >= length || (address - 8) % kWordRecordSize != 0 ||
            freeSlots.count(address) != 0) {
            fault("index entry for no live record: " + std::to_string(address));
            continue;
        }
        if (!indexed.insert(address).second) fault("two entries for " + std::to_string(address));
        if (std::memcmp(dat.data() + address, idx.data() + at, kWordWidth) != 0) {
            fault("index key differs from record " + std::to_string(address));
        }
        std::u16string key = cp949::Decode(idx.data() + at, kWordWidth);
        // Order is judged on the decoded text, not the stored bytes, and equal keys pass, so a
        // word may occur twice.
        if (key < previous) fault("index out of order at entry " + std::to_string(at / 19));
        previous = key;
    }
    // Distinct addresses are counted: entries for 8, 8 and 27 against three live records give 2 of
    // 3.
    if (static_cast<int64_t>(indexed.size()) != live) {
        fault("index names " + std::to_string(indexed.size()) + " of " + std::to_string(live) +
              " live records");
    }

    // Memo: length, free chain, and the text of every live record, no block in two places.
    const int64_t memLength = static_cast<int64_t>(mem.size());
    if (memLength < 4 || (memLength - 4) % kWordBlockSize != 0) {
        fault("memo length " + std::to_string(memLength));
        return report;
    }
    std::set<int64_t> used;
    // Follows one chain until a zero link. All calls share used, so a block met again is a fault
    // whether it lies in the same text, another text or the free chain.
    auto walk = [&](int64_t first, std::string* text) {
        for (int64_t at = first; at != 0; at = WordAt(mem, at)) {
            if (at < 4 || at >= memLength || (at - 4) % kWordBlockSize != 0) {
                fault("memo link " + std::to_string(at));
                return false;
            }
            if (!used.insert(at).second) {
                fault("memo block " + std::to_string(at) + " in two places");
                return false;
            }
            if (text != nullptr) {
                const char* payload = reinterpret_cast<const char*>(mem.data() + at + 4);
                // A block holds 28 text bytes after its link; a full one has no terminator, hence
                // the bounded length.
                text->append(payload, strnlen(payload, kWordBlockSize - 4));
            }
        }
        return true;
    };
    // A head equal to the file length means that no block is free.
    if (WordAt(mem, 0) != memLength) walk(WordAt(mem, 0), nullptr);
    for (int64_t at = 8; at < length; at += kWordRecordSize) {
        if (freeSlots.count(at) != 0) continue;
        std::string word(reinterpret_cast<const char*>(dat.data() + at),
                         strnlen(reinterpret_cast<const char*>(dat.data() + at), kWordWidth));
        std::string text;
        if (walk(WordAt(dat, at + kWordWidth), &text)) report.entries.emplace(word, text);
    }
    // Blocks reached by no chain are only counted here and add no fault.
    report.unreachableBlocks = (memLength - 4) / kWordBlockSize - static_cast<int64_t>(used.size());
    return report;
}

std::string Describe(const WordFilesReport& report) {
    std::string out;
    for (const std::string& f : report.faults) out += f + "\n";
    return out;
}

}  // namespace soldaon::testing
