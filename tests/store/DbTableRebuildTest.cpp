// SPDX-License-Identifier: MIT
#include <filesystem>

#include "StoreFixture.h"
#include "index/EngineError.h"
#include "store/DbTable.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::PutBytes;
using test::PutWord;
using test::Words;

// 20-byte records: a 16-byte text and a 4-byte number. A free slot holds its link and zeros.
class DbTableRebuildTest : public test::TempDirTest {
  protected:
    // Slot addresses begin at 8, so -1 can never be a real link and marks a live record.
    struct Slot {
        std::string text;
        int32_t number = 0;
        int32_t link = -1;  // >= 0: a free slot with this link
    };
    static Slot Rec(std::string text, int32_t number = 0) { return {std::move(text), number, -1}; }
    static Slot Free(int32_t link) { return {"", 0, link}; }
    // Builds a table file: the address of the first free slot, the number of live records, then
    // the slots. Slot i lies at 8 + 20 * i, and the address just past the last slot ends the free
    // chain, so three slots without a free one give head 68.
    static Bytes TableBytes(int32_t head, int32_t count, const std::vector<Slot>& slots) {
        Bytes out = Words({head, count});
        for (const Slot& s : slots) {
            if (s.link >= 0) {
                PutWord(out, s.link);
                PutBytes(out, "", 16);
            } else {
                PutBytes(out, s.text, 16);
                PutWord(out, s.number);
            }
        }
        return out;
    }

    // Sets text_ and number_ to the fields of the table it returns; a second call redirects them
    // to the newer table.
    std::unique_ptr<DbTable> OpenTable(const Bytes& file) {
        WriteFile(Path("t.dat"), file);
        auto table = std::make_unique<DbTable>(Path("t.dat"), 2);
        text_ = table->AddField(1, 16);
        number_ = table->AddField(2, 1);
        EXPECT_EQ(table->Open(), 0);
        return table;
    }
    // The key is read through text_->Value(), a pointer into the record buffer, so the table has
    // to be open when the index is attached.
    int16_t AttachText(DbTable& table, const char* name = "text.idx") {
        return table.AttachIndex(Path(name), 0, 16, text_->Value(), CompareWideText);
    }
    int16_t AttachNumber(DbTable& table) {
        return table.AttachIndex(Path("number.idx"), 0, 4, number_->Value(), CompareInt32);
    }
    // (key text, address) of each entry of a text index.
    std::vector<std::pair<std::string, int32_t>> TextEntries(const char* name = "text.idx") {
        Bytes bytes = ReadFile(Path(name));
        std::vector<std::pair<std::string, int32_t>> out;
        // An entry is the 16-byte key followed by the 4-byte record address.
        for (size_t at = 0; at + 20 <= bytes.size(); at += 20) {
            std::string key(bytes.begin() + static_cast<long>(at),
                            bytes.begin() + static_cast<long>(at + 16));
            out.emplace_back(key.substr(0, key.find('\0')), WordAt(bytes, at + 16));
        }
        return out;
    }
    std::vector<int32_t> NumberEntryAddresses() {
        Bytes bytes = ReadFile(Path("number.idx"));
        std::vector<int32_t> out;
        // Here the key is 4 bytes, so entries are 8 bytes long with the address in the second
        // half.
        for (size_t at = 0; at + 8 <= bytes.size(); at += 8) out.push_back(WordAt(bytes, at + 4));
        return out;
    }

    DbField* text_ = nullptr;
    DbField* number_ = nullptr;
};

using Entries = std::vector<std::pair<std::string, int32_t>>;

// With no index file present, attaching scans the slots and enters those that are not on the free
// chain. The header count is corrected along with it: in the case with five slots, 28 leads to 68
// and 68 to the end at 108, so two are free and the count of 4 becomes 3.
TEST_F(DbTableRebuildTest, ReindexSkipsExactlyTheFreeSlots) {
    struct Case {
        const char* name;
        Bytes file;
        Entries entries;
        int32_t count;
    } cases[] = {
        {"one free slot",
         TableBytes(28, 3, {Rec("a"), Free(88), Rec("c"), Rec("d")}),
         {{"a", 8}, {"c", 48}, {"d", 68}},
         3},
        {"no free slot",
         TableBytes(68, 3, {Rec("a"), Rec("b"), Rec("c")}),
         {{"a", 8}, {"b", 28}, {"c", 48}},
         3},
        {"every slot free", TableBytes(48, 0, {Free(68), Free(8), Free(28)}), {}, 0},
        {"a count above the chain's",
         TableBytes(28, 4, {Rec("a"), Free(68), Rec("c"), Free(108), Rec("e")}),
         {{"a", 8}, {"c", 48}, {"e", 88}},
         3},
        {"a chain that loops",
         TableBytes(28, 3, {Rec("a"), Free(48), Free(28), Rec("d")}),
         {{"a", 8}, {"d", 68}},
         2},
        {"a chain that leaves the slots",
         TableBytes(48, 1, {Rec("a"), Rec("b"), Free(9999)}),
         {{"a", 8}, {"b", 28}},
         2},
    };
    for (const Case& c : cases) {
        // Attaching keeps an index file that agrees with the table, so one left by the previous
        // case could prevent the rebuild checked here.
        std::filesystem::remove(Path("text.idx"));
        auto table = OpenTable(c.file);
        ASSERT_EQ(AttachText(*table), 0) << c.name;
        EXPECT_EQ(TextEntries(), c.entries) << c.name;
        EXPECT_EQ(table->RecCount(), c.count) << c.name;
        EXPECT_EQ(table->Index(0)->EntryCount(), static_cast<int32_t>(c.entries.size()));
        // The corrected count has to be in the file as well, not just in memory.
        EXPECT_EQ(WordAt(ReadFile(Path("t.dat")), 4), c.count) << c.name;
    }
}

TEST_F(DbTableRebuildTest, LostIndexIsRebuiltWhenNextAttached) {
    auto table = OpenTable(TableBytes(68, 3, {Rec("\xB4\xD9"), Rec("\xB0\xA1"), Rec("\xB3\xAA")}));
    ASSERT_EQ(AttachText(*table), 0);
    // Entries follow the key bytes B0 A1, B3 AA, B4 D9 and not the slot order, so the record at 8
    // comes last.
    Entries sorted = {{"\xB0\xA1", 28}, {"\xB3\xAA", 48}, {"\xB4\xD9", 8}};
    EXPECT_EQ(TextEntries(), sorted);
    table->Close();
    std::filesystem::remove(Path("text.idx"));
    // Reopening drops the attached indexes but keeps the declared fields, so text_ still works and
    // AttachText fetches the new buffer address.
    ASSERT_EQ(table->Open(), 0);
    ASSERT_EQ(AttachText(*table), 0);
    EXPECT_EQ(TextEntries(), sorted);
    EXPECT_EQ(ReadFile(Path("t.dat")),
              TableBytes(68, 3, {Rec("\xB4\xD9"), Rec("\xB0\xA1"), Rec("\xB3\xAA")}));
}

TEST_F(DbTableRebuildTest, ReindexOfAnIndexThatIsNotThere) {
    auto table = OpenTable(TableBytes(28, 1, {Rec("a")}));
    // Resets the error so that the check below can only see a code set by this call.
    SetLastError(0);
    EXPECT_EQ(table->Reindex(0, 1), kBadAddress);
    EXPECT_EQ(LastError(), kBadAddress);
    ASSERT_EQ(AttachText(*table), 0);
    // With index 0 attached the call succeeds, even with 99 as its second argument.
    EXPECT_EQ(table->Reindex(0, 99), 0);
    EXPECT_EQ(TextEntries(), (Entries{{"a", 8}}));
}

TEST_F(DbTableRebuildTest, PackWithoutFreeSlotsChangesNothing) {
    // The records are out of key order on purpose: without a free slot to reclaim, Pack does
    // nothing, even though the order differs.
    Bytes file = TableBytes(48, 2, {Rec("b"), Rec("a")});
    auto table = OpenTable(file);
    ASSERT_EQ(AttachText(*table), 0);
    Bytes index = ReadFile(Path("text.idx"));
    EXPECT_EQ(table->Pack(0), DbTable::kPackNothingToDo);
    EXPECT_EQ(ReadFile(Path("t.dat")), file);
    EXPECT_EQ(ReadFile(Path("text.idx")), index);
}

TEST_F(DbTableRebuildTest, PackMovesRecordsIntoKeyOrderAndRebuildsEveryIndex) {
    // Live records are c at 8, a at 48 and b at 68. Packing by the text index writes them as a, b,
    // c to 8, 28 and 48, dropping one slot, so the end and the free head become 68.
    auto table = OpenTable(TableBytes(28, 3, {Rec("c", 1), Free(88), Rec("a", 3), Rec("b", 2)}));
    ASSERT_EQ(AttachText(*table), 0);
    ASSERT_EQ(AttachNumber(*table), 0);
    ASSERT_EQ(table->Pack(0), 0);

    EXPECT_EQ(ReadFile(Path("t.dat")), TableBytes(68, 3, {Rec("a", 3), Rec("b", 2), Rec("c", 1)}));
    EXPECT_EQ(TextEntries(), (Entries{{"a", 8}, {"b", 28}, {"c", 48}}));
    // In number order 1, 2, 3 the records are c, b, a, now at 48, 28 and 8: the index that did not
    // set the order is rebuilt with the new addresses too.
    EXPECT_EQ(NumberEntryAddresses(), (std::vector<int32_t>{48, 28, 8}));
    // The packed copy is written under this name and must not remain after it has replaced the
    // table.
    EXPECT_FALSE(File::Exists(Path("t.dau")));

    // The table stays open under its name with both indexes usable.
    EXPECT_TRUE(table->IsOpen());
    EXPECT_EQ(table->IndexCount(), 2);
    EXPECT_EQ(table->RecCount(), 3);
    EXPECT_EQ(table->FreeHead(), 68);
    ASSERT_EQ(table->FindRec(1, 0), 0);
    EXPECT_EQ(text_->GetText(), "c");
    table->ClearRec();
    text_->SetText("d");
    // The free head equals the end of the file, so the record is appended as a new slot.
    EXPECT_EQ(table->AddRec(), 68);
    ASSERT_EQ(table->DelRec(28), 0);
    // d is missing because AddRec enters nothing in an index; DelRec, in contrast, removes its
    // record's entry.
    EXPECT_EQ(TextEntries(), (Entries{{"a", 8}, {"c", 48}}));
}

TEST_F(DbTableRebuildTest, PackRefusesAnOrderThatDoesNotNameEveryLiveRecord) {
    Bytes file = TableBytes(28, 2, {Rec("a"), Free(68), Rec("c")});
    auto table = OpenTable(file);
    ASSERT_EQ(AttachText(*table), 0);
    // A temporary index is not kept in step: it still names the freed slot.
    ASSERT_EQ(table->AttachTempIndex(Path("tmp1.idx"), 0, 16, text_->Value(), CompareWideText), 0);
    // GotoRec brings the slot into the buffer, from which the entry takes its key. The result
    // names two slots, as many as there are live records, but 28 is free and the live 48 is
    // absent, so a check by count alone would not notice.
    for (int32_t address : {8, 28}) {
        EXPECT_EQ(table->GotoRec(address), 0);
        EXPECT_EQ(table->Index(1)->AppendEntry(address), 0);
    }
    SetLastError(0);
    EXPECT_EQ(table->Pack(1), kBadAddress);
    EXPECT_EQ(LastError(), kBadAddress);
    // An order index that does not exist is refused with the same code.
    EXPECT_EQ(table->Pack(7), kBadAddress);
    EXPECT_EQ(ReadFile(Path("t.dat")), file);
    EXPECT_FALSE(File::Exists(Path("t.dau")));
    // The refusals left table and index intact, so packing by the complete index still works and
    // closes the gap at 28.
    EXPECT_EQ(table->Pack(0), 0);
    EXPECT_EQ(ReadFile(Path("t.dat")), TableBytes(48, 2, {Rec("a"), Rec("c")}));
}

TEST_F(DbTableRebuildTest, PackThatCannotCreateItsFileLeavesTheTableAsItWas) {
    Bytes file = TableBytes(28, 2, {Rec("a"), Free(68), Rec("c")});
    auto table = OpenTable(file);
    ASSERT_EQ(AttachText(*table), 0);
    std::filesystem::create_directory(Path("t.dau"));  // the packed file's name is taken
    EXPECT_EQ(table->Pack(0), DbTable::kPackCannotCreate);
    EXPECT_EQ(ReadFile(Path("t.dat")), file);
    EXPECT_TRUE(table->IsOpen());
    // Index 0 must remain usable after the failure: its second entry still leads to c.
    ASSERT_EQ(table->FindRec(0, 1), 0);
    EXPECT_EQ(text_->GetText(), "c");
}

// Only the last character of the name changes, to the next character code, as in t to u and x to
// y.
TEST_F(DbTableRebuildTest, PackFileNameRaisesTheLastCharacter) {
    EXPECT_EQ(DbTable::PackFileName("\\Dic\\WordDic.dat"), "\\Dic\\WordDic.dau");
    EXPECT_EQ(DbTable::PackFileName("a.idx"), "a.idy");
}

TEST_F(DbTableRebuildTest, DropClosesAndDeletes) {
    auto table = OpenTable(TableBytes(28, 1, {Rec("a")}));
    ASSERT_EQ(AttachText(*table), 0);
    ASSERT_EQ(table->Drop(), 0);
    EXPECT_FALSE(table->IsOpen());
    EXPECT_FALSE(File::Exists(Path("t.dat")));
    // Drop removes the data file alone; the files of permanent indexes stay on disk.
    EXPECT_TRUE(File::Exists(Path("text.idx")));
    EXPECT_EQ(table->Open(), DbTable::kCannotOpen);
}

}  // namespace
}  // namespace soldaon
