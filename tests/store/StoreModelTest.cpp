// SPDX-License-Identifier: MIT
// Drives a word-dictionary-shaped table, its index and its memo file through thousands of
// additions and deletions, as the dictionary pages do (one session per action), and checks
// the files on disk against a simple in-memory model after every step.
#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "StoreFixture.h"
#include "index/Compare.h"
#include "platform/CodePage949.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"

namespace soldaon {
namespace {

using test::Bytes;

// A table record is a 15-byte word followed by a 4-byte memo address. An index entry has the same
// shape, a 15-byte key followed by the record's address, so CheckFiles steps through both files by
// this size.
constexpr int kRecordSize = 19;
constexpr int kWordWidth = 15;
// A memo block starts with a 4-byte link, which leaves 28 bytes of text. Blocks follow a 4-byte
// file header, so they begin at 4, 36, 68 and so on.
constexpr int kBlockSize = 32;

// What the model expects of one live record. The map holding these is keyed by the record's byte
// offset in the table file, and memo is the offset of the text's first block.
struct Record {
    std::string word;  // code page 949, at most 14 bytes
    int32_t memo = 0;
    std::string text;
};

class StoreModelTest : public test::TempDirTest {
  protected:
    std::string Dat() const { return Path("WordDic.dat"); }
    std::string Idx() const { return Path("WordDic.idx"); }
    std::string Mem() const { return Path("WordDic.mem"); }

    // One dictionary session: table with its two fields and index, and the memo file.
    struct Session {
        std::unique_ptr<DbTable> table;
        std::unique_ptr<MemoFile> memo;
        DbField* word = nullptr;
        DbField* memoField = nullptr;
        DbIndex* index() { return table->Index(0); }
    };
    // Fields are added before the table opens, and the index is attached after it. Failures are
    // EXPECTs because a gtest ASSERT cannot be used in a function that returns a value.
    Session Begin() {
        Session s;
        s.table = std::make_unique<DbTable>(Dat(), 2);
        s.word = s.table->AddField(1, kWordWidth);
        s.memoField = s.table->AddField(9, 1);
        EXPECT_EQ(s.table->Open(), 0);
        EXPECT_EQ(s.table->AttachIndex(Idx(), 0, kWordWidth, s.word->Value(), CompareWideText), 0);
        s.memo = std::make_unique<MemoFile>(Mem());
        s.memo->SetBlockSize(kBlockSize);
        EXPECT_EQ(s.memo->Open(MemoFile::kTextMode), 0);
        return s;
    }
    // Must run before CheckFiles, which reads the files by path and should see them as a finished
    // session leaves them.
    static void End(Session& s) {
        s.memo->Close();
        s.table->Close();
    }

    // One to seven syllables of two bytes each give at most 14 bytes, so at least one zero byte
    // remains in the 15-byte field.
    std::string RandomWord(std::mt19937& rng) {
        static const std::u16string_view kSyllables = u"가나다각한자사전";
        std::u16string word;
        // Lengths 1 and 2 draw from three syllables, giving just 3 + 9 = 12 different words.
        const int n = std::uniform_int_distribution<int>(1, 7)(rng);
        // Short words from few syllables, so that equal keys are common.
        const size_t pool = n <= 2 ? 3 : kSyllables.size();
        for (int i = 0; i < n; ++i) {
            word.push_back(kSyllables[std::uniform_int_distribution<size_t>(0, pool - 1)(rng)]);
        }
        return cp949::Encode(word);
    }
    std::string RandomText(std::mt19937& rng) {
        static const std::u16string_view kChars = u"家加可歌價@ abc\r\n한자";
        std::u16string text;
        // About one text in four may reach 200 characters and so span several blocks; the others
        // stay within 20. Zero length is possible too, so empty texts are covered.
        const int longest = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? 200 : 20;
        const int n = std::uniform_int_distribution<int>(0, longest)(rng);
        for (int i = 0; i < n; ++i) {
            text.push_back(
                kChars[std::uniform_int_distribution<size_t>(0, kChars.size() - 1)(rng)]);
        }
        std::string bytes = cp949::Encode(text);
        return bytes.substr(0, 511);
    }

    // Every invariant of the three files, read straight from disk.
    void CheckFiles(const std::map<int32_t, Record>& model, int step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const Bytes dat = ReadFile(Dat());
        const Bytes idx = ReadFile(Idx());
        const Bytes mem = ReadFile(Mem());

        // Table: length, chain, count, live slots.
        ASSERT_GE(dat.size(), 8u);
        ASSERT_EQ((dat.size() - 8) % kRecordSize, 0u);
        const int64_t length = static_cast<int64_t>(dat.size());
        const int64_t slots = (length - 8) / kRecordSize;
        std::set<int32_t> freeSlots;
        // The first header word heads the free chain, and each free slot's first word links to the
        // next. The chain ends at the file length, not at 0: with two slots (46 bytes) and the
        // first one free, the head is 8 and the word at 8 is 46. The checks in the body run before
        // the next link is read, and a repeated slot fails the insert, so a loop cannot run
        // forever.
        for (int64_t at = WordAt(dat, 0); at != length; at = WordAt(dat, static_cast<size_t>(at))) {
            ASSERT_TRUE(at >= 8 && at < length && (at - 8) % kRecordSize == 0) << "link " << at;
            ASSERT_TRUE(freeSlots.insert(static_cast<int32_t>(at)).second)
                << "chain loops at " << at;
        }
        ASSERT_EQ(WordAt(dat, 4), slots - static_cast<int64_t>(freeSlots.size()));
        ASSERT_EQ(static_cast<size_t>(WordAt(dat, 4)), model.size());
        for (int64_t at = 8; at < length; at += kRecordSize) {
            auto it = model.find(static_cast<int32_t>(at));
            // Each slot must be either live in the model or on the free chain; being both or
            // neither fails.
            ASSERT_EQ(it != model.end(), freeSlots.count(static_cast<int32_t>(at)) == 0) << at;
            if (it == model.end()) continue;
            Bytes expected(kWordWidth, 0);
            std::copy(it->second.word.begin(), it->second.word.end(), expected.begin());
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), dat.begin() + at)) << at;
            ASSERT_EQ(WordAt(dat, static_cast<size_t>(at + kWordWidth)), it->second.memo) << at;
        }

        // Index: one entry per live record, holding its key, in key order.
        ASSERT_EQ(idx.size(), model.size() * kRecordSize);
        std::multiset<int32_t> addresses;
        std::u16string previous;
        for (size_t at = 0; at < idx.size(); at += kRecordSize) {
            int32_t address = WordAt(idx, at + kWordWidth);
            auto it = model.find(address);
            ASSERT_NE(it, model.end()) << "entry for a record that is not live: " << address;
            addresses.insert(address);
            ASSERT_TRUE(std::equal(dat.begin() + address, dat.begin() + address + kWordWidth,
                                   idx.begin() + static_cast<long>(at)));
            std::u16string key = cp949::Decode(idx.data() + at, kWordWidth);
            ASSERT_LE(previous, key) << "entries out of order at " << at / kRecordSize;
            previous = key;
        }
        // The entry count already equals the model's size and each address is live, so the
        // addresses being distinct proves one entry per record.
        ASSERT_EQ(std::set<int32_t>(addresses.begin(), addresses.end()).size(), model.size());

        // Memo: length, free list, chains on block boundaries, each block in one place only.
        ASSERT_GE(mem.size(), 4u);
        ASSERT_EQ((mem.size() - 4) % kBlockSize, 0u);
        const int64_t memLength = static_cast<int64_t>(mem.size());
        std::set<int32_t> used;
        // Free chain and text chains share this walk and the used set, so a block that is both
        // free and in a text, or in two texts, is caught. Here a link of 0 ends the chain.
        auto walk = [&](int32_t first, std::string* text) {
            for (int32_t at = first; at != 0; at = WordAt(mem, static_cast<size_t>(at))) {
                ASSERT_TRUE(at >= 4 && at < memLength && (at - 4) % kBlockSize == 0) << at;
                ASSERT_TRUE(used.insert(at).second) << "block " << at << " in two places";
                if (text != nullptr) {
                    const char* payload = reinterpret_cast<const char*>(mem.data() + at + 4);
                    // A full block carries no terminator, so the length is capped at 28; a shorter
                    // piece ends at its first zero. A text of 60 bytes needs at least three
                    // blocks.
                    text->append(payload, strnlen(payload, kBlockSize - 4));
                }
            }
        };
        // A head equal to the file length means that no block is free.
        if (WordAt(mem, 0) != memLength) walk(WordAt(mem, 0), nullptr);
        for (const auto& [address, record] : model) {
            std::string text;
            walk(record.memo, &text);
            ASSERT_EQ(text, record.text) << "text of record " << address;
        }
        // With no block visited twice, equal counts mean that each block is either free or part of
        // a live text.
        ASSERT_EQ(used.size(), static_cast<size_t>((memLength - 4) / kBlockSize)) << "lost blocks";
    }
};

TEST_F(StoreModelTest, RandomAddsAndDeletesKeepTheFilesSound) {
    WriteFile(Dat(), {});
    WriteFile(Mem(), {});
    std::map<int32_t, Record> model;
    // The fixed seed makes a failing step number reproducible.
    std::mt19937 rng(20030427);
    int adds = 0, deletes = 0, packs = 0, rebuilds = 0;
    for (int step = 0; step < 3000; ++step) {
        // Phases of growth and shrinking, so that the free chains grow long and are reused.
        const bool growing = (step / 400) % 2 == 0;
        // One roll chooses the action: 1 packs, and the rest add or delete by the phase's
        // threshold. A roll of 0 removes the index and then still adds a record, since 0 is below
        // both thresholds.
        int roll = std::uniform_int_distribution<int>(0, 99)(rng);
        if (roll == 0) {
            std::filesystem::remove(Idx());  // a lost index is rebuilt at the next attach
            ++rebuilds;
        }
        Session s = Begin();
        ASSERT_EQ(s.table->RecCount(), static_cast<int32_t>(model.size()));
        ASSERT_EQ(s.index()->EntryCount(), static_cast<int32_t>(model.size()));

        if (roll == 1) {
            int16_t packed = s.table->Pack(0);
            if (packed == 0) {
                // Records now lie in key order from slot 8; rebuild the model from the index.
                std::map<int32_t, Record> moved;
                // Packing changes record addresses but not memo addresses, so contents are
                // compared as word and memo pairs, regardless of position.
                std::multiset<std::pair<std::string, int32_t>> before, after;
                for (const auto& [a, r] : model) before.emplace(r.word, r.memo);
                std::map<int32_t, std::string> textOf;
                // Memo addresses are unique among live records, as CheckFiles lets no two texts
                // share a block, so they can carry each text over to its record's new address.
                for (const auto& [a, r] : model) textOf[r.memo] = r.text;
                for (int32_t k = 0; k < s.table->RecCount(); ++k) {
                    // Packed records have no gaps: k = 2 gives 8 + 2 * 19 = 46.
                    int32_t address = 8 + k * kRecordSize;
                    ASSERT_EQ(s.table->GotoRec(address), 0);
                    Record r{s.word->GetText(), s.memoField->GetInt32(), ""};
                    r.text = textOf[r.memo];
                    after.emplace(r.word, r.memo);
                    moved[address] = r;
                }
                ASSERT_EQ(before, after) << "pack lost or changed records";
                model = std::move(moved);
                ++packs;
            } else {
                ASSERT_EQ(packed, DbTable::kPackNothingToDo);
            }
        } else if (model.empty() || (growing ? roll < 70 : roll < 35)) {
            Record r{RandomWord(rng), 0, RandomText(rng)};
            std::string stored = r.text;
            s.table->ClearRec();
            ASSERT_EQ(s.word->SetText(r.word), static_cast<int>(r.word.size()));
            // The text is stored first because the record must hold its address. Even an empty
            // text must get a block, at 4 or beyond, since 0 marks the end of a chain.
            r.memo = s.memo->AddText(stored.c_str(), 0);
            ASSERT_GE(r.memo, 4);
            s.memoField->SetInt32(r.memo);
            int32_t address = s.table->AddRec();
            ASSERT_GE(address, 8);
            ASSERT_EQ(model.count(address), 0u) << "slot handed out twice";
            EXPECT_EQ(s.index()->InsertEntry(address), 0);
            model[address] = r;
            ++adds;
        } else {
            // The model is not empty in this branch, so RecCount() - 1 is at least 0. Choosing by
            // index position also checks that the entry leads to a live record.
            int32_t p = std::uniform_int_distribution<int32_t>(0, s.table->RecCount() - 1)(rng);
            int32_t address = s.index()->ReadEntry(p);
            ASSERT_EQ(model.count(address), 1u);
            ASSERT_EQ(s.table->GotoRec(address), 0);
            // Taken before DelRec, because a freed slot's bytes are reused for the chain link. The
            // index is not touched here: CheckFiles later requires that DelRec removed the entry
            // as well.
            int32_t memo = s.memoField->GetInt32();
            ASSERT_EQ(memo, model[address].memo);
            ASSERT_EQ(s.table->DelRec(address), 0);
            EXPECT_EQ(s.memo->DelText(memo), 0);
            model.erase(address);
            ++deletes;
        }

        // Lookups through the engine agree with the model.
        if (!model.empty()) {
            auto it = std::next(model.begin(), std::uniform_int_distribution<long>(
                                                   0, static_cast<long>(model.size()) - 1)(rng));
            const std::string& word = it->second.word;
            int32_t first = -1, last = -1;
            // The range is inclusive at both ends and must cover the whole group of equal words,
            // so the addresses found are compared with every record in the model that has this
            // word.
            EXPECT_EQ(s.index()->FindRange(reinterpret_cast<const uint8_t*>(word.c_str()),
                                           static_cast<int32_t>(word.size()), first, last),
                      0);
            std::multiset<int32_t> found, expected;
            for (const auto& [a, r] : model) {
                if (r.word == word) expected.insert(a);
            }
            ASSERT_GE(first, 0);
            for (int32_t n = first; n <= last; ++n) {
                ASSERT_EQ(s.table->FindRec(0, n), 0);
                found.insert(s.table->CurrentAddress());
                ASSERT_EQ(s.word->GetText(), word);
            }
            ASSERT_EQ(found, expected);
            // Texts are cut to 511 bytes when generated, which leaves room for a terminating zero.
            std::vector<char> buffer(512, 0);
            int32_t read = s.memo->ReadText(it->second.memo, buffer.data(), 512);
            ASSERT_EQ(read, static_cast<int32_t>(it->second.text.size()));
            ASSERT_EQ(std::string(buffer.data()), it->second.text);
        }
        End(s);
        CheckFiles(model, step);
        // An ASSERT inside CheckFiles returns only from that function, so the loop has to stop
        // here itself.
        if (HasFatalFailure()) return;
    }
    // Minimum counts guard against a run that passes without exercising each path. Packs and
    // rebuilds each come up on about 1 roll in 100, roughly 30 times in 3000 steps.
    EXPECT_GT(adds, 1000);
    EXPECT_GT(deletes, 800);
    EXPECT_GT(packs, 5);
    EXPECT_GT(rebuilds, 5);
}

}  // namespace
}  // namespace soldaon
