// SPDX-License-Identifier: MIT
#include "StoreFixture.h"
#include "index/EngineError.h"
#include "store/DbTable.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::PutBytes;
using test::PutWord;
using test::Words;

// A table of 20-byte records with one text field of 16 bytes and a 4-byte number.
class DbTableTest : public test::TempDirTest {
  protected:
    // The 16-byte text plus the 4-byte number. Slots therefore start at 8, 28, 48, 68 and so on,
    // the addresses used throughout these tests.
    static constexpr int kRecordSize = 20;

    std::string TablePath() const { return Path("t.dat"); }

    // A header followed by slots; a slot given as a number is a free slot holding that link,
    // a slot given as text is a record with that text.
    struct Slot {
        // A separate free flag, and no reserved link value, lets a test store a link as damaged as
        // it likes.
        std::string text;
        int32_t link = 0;
        bool free = false;
    };
    static Slot Rec(std::string text) { return {std::move(text), 0, false}; }
    static Slot Free(int32_t link) { return {"", link, true}; }
    // Writes head and count just as given, without checking them against the slots, so that broken
    // headers can be built. In a sound file the last link of the free chain, or the head if
    // nothing is free, is the address just past the last slot.
    static Bytes TableBytes(int32_t head, int32_t count, const std::vector<Slot>& slots) {
        Bytes out = Words({head, count});
        for (const Slot& s : slots) {
            if (s.free) {
                PutWord(out, s.link);
                PutBytes(out, "", kRecordSize - 4);
            } else {
                PutBytes(out, s.text, kRecordSize);
            }
        }
        return out;
    }

    // Declares the fields but does not open the table, for tests that prepare the file themselves
    // or need a closed table. It also points text_ and number_ at the new table's fields.
    std::unique_ptr<DbTable> NewTable() {
        auto table = std::make_unique<DbTable>(TablePath(), 4);
        text_ = table->AddField(1, 16);
        number_ = table->AddField(2, 1);
        return table;
    }
    std::unique_ptr<DbTable> OpenTable(const Bytes& file) {
        WriteFile(TablePath(), file);
        auto table = NewTable();
        EXPECT_EQ(table->Open(), 0);
        return table;
    }
    int32_t Add(DbTable& table, const std::string& text) {
        // Zeroes the number left by an earlier record; otherwise the file would not match the
        // slots made by Rec, which hold nothing but text.
        table.ClearRec();
        text_->SetText(text);
        // Returns the new record's address. No index is updated, so a test that needs an entry
        // calls InsertEntry itself.
        return table.AddRec();
    }
    // The key is the first 16 bytes of the record, read through the field's pointer into the
    // buffer, which is null while the table is closed.
    int16_t AttachByText(DbTable& table, const std::string& name) {
        return table.AttachIndex(Path(name), 0, 16, text_->Value(), CompareWideText);
    }
    // Record addresses of an index file's entries (key length 16).
    std::vector<int32_t> EntryAddresses(const std::string& name) {
        Bytes bytes = ReadFile(Path(name));
        std::vector<int32_t> out;
        // A 16-byte key and a 4-byte address make up an entry; only whole entries are taken.
        for (size_t at = 0; at + 20 <= bytes.size(); at += 20)
            out.push_back(WordAt(bytes, at + 16));
        return out;
    }

    DbField* text_ = nullptr;
    DbField* number_ = nullptr;
};

TEST_F(DbTableTest, ZeroLengthFileBecomesAnEmptyTableThatGrowsByOneSlot) {
    auto table = OpenTable({});
    // Open writes the header at once. Head 8 with no slots is the address of the end, meaning that
    // the next addition has to extend the file.
    EXPECT_EQ(ReadFile(TablePath()), Words({8, 0}));
    EXPECT_EQ(Add(*table, "a"), 8);
    EXPECT_EQ(table->CurrentAddress(), 8);
    EXPECT_EQ(table->RecCount(), 1);
    // The appended slot moves the head from 8 to 28, again the end of the file.
    EXPECT_EQ(ReadFile(TablePath()), TableBytes(28, 1, {Rec("a")}));
}

TEST_F(DbTableTest, FileShorterThanAHeaderBecomesEmptyWhateverTheRecordSize) {
    // The single text field makes the width the record size, so this covers records smaller than,
    // equal to and larger than the 8-byte header.
    for (int width : {1, 4, 8, 20}) {
        for (size_t length : {size_t{0}, size_t{3}, size_t{7}}) {
            // Filler bytes show that what was there is replaced by a fresh header and not
            // completed to one.
            WriteFile(TablePath(), Bytes(length, 0x77));
            DbTable table(TablePath(), 1);
            EXPECT_NE(table.AddField(1, width), nullptr);
            ASSERT_EQ(table.Open(), 0);
            EXPECT_EQ(table.RecCount(), 0) << width << "/" << length;
            EXPECT_EQ(ReadFile(TablePath()), Words({8, 0})) << width << "/" << length;
        }
    }
}

TEST_F(DbTableTest, DeletedSlotHeadsTheChainAndIsReusedFirst) {
    // With two live slots the head is 48, the end of the file. Deleting 28 stores that old head in
    // the slot as its link, makes 28 the head and lowers the count to 1; the next addition undoes
    // these steps in reverse.
    auto table = OpenTable(TableBytes(48, 2, {Rec("a"), Rec("b")}));
    ASSERT_EQ(table->DelRec(28), 0);
    Bytes file = ReadFile(TablePath());
    EXPECT_EQ(WordAt(file, 28), 48);
    EXPECT_EQ(WordAt(file, 0), 28);
    EXPECT_EQ(WordAt(file, 4), 1);
    EXPECT_EQ(Add(*table, "c"), 28);
    EXPECT_EQ(ReadFile(TablePath()), TableBytes(48, 2, {Rec("a"), Rec("c")}));
}

TEST_F(DbTableTest, FreeChainIsLastInFirstOut) {
    auto table = OpenTable(TableBytes(88, 4, {Rec("a"), Rec("b"), Rec("c"), Rec("d")}));
    ASSERT_EQ(table->DelRec(28), 0);  // A
    ASSERT_EQ(table->DelRec(68), 0);  // B
    Bytes file = ReadFile(TablePath());
    EXPECT_EQ(WordAt(file, 0), 68);
    // The slot deleted last points to the one deleted before it, so the chain runs 68, 28, 88, and
    // 88 is the end.
    EXPECT_EQ(WordAt(file, 68), 28);
    EXPECT_EQ(WordAt(file, 28), 88);
    EXPECT_EQ(table->RecCount(), 2);
    EXPECT_EQ(Add(*table, "x"), 68);
    EXPECT_EQ(Add(*table, "y"), 28);
    // Once the chain is used up, its end marker is the address at which the file grows.
    EXPECT_EQ(Add(*table, "z"), 88);
    EXPECT_EQ(ReadFile(TablePath()),
              TableBytes(108, 5, {Rec("a"), Rec("y"), Rec("c"), Rec("x"), Rec("z")}));
}

// Each case: the file as found, and the file after Open. 20-byte records. A count below the
// slots off the chain is kept: those slots may be in flight, which only an index can tell.
TEST_F(DbTableTest, OpenRepairsTheHeaderAndTheChain) {
    struct Case {
        const char* name;
        Bytes before;
        Bytes after;
    };
    // Two sound slots followed by five stray bytes, fewer than a slot needs.
    Bytes cut = TableBytes(48, 2, {Rec("a"), Rec("b")});
    Bytes longer = cut;
    longer.insert(longer.end(), 5, 0x55);
    // The end marker for n slots is 8 + 20 * n, and the repairs are measured against it. Head 30
    // is refused because 30 - 8 is no multiple of 20; with the chain dropped, the free slot counts
    // as a record, so the count becomes 2 and the head 48. In the looping chain 28 leads to 48 and
    // back to 28, so the link in 48 is replaced by the end, 8 + 4 * 20 = 88, and both slots remain
    // free.
    Case cases[] = {
        {"a sound file is left alone", TableBytes(28, 2, {Rec("a"), Free(68), Rec("c")}),
         TableBytes(28, 2, {Rec("a"), Free(68), Rec("c")})},
        {"five bytes past the last slot are cut", longer, cut},
        {"a partial slot under the head is cut and the head follows",
         [&] {
             // Cutting 3 bytes leaves 45, room for the header and one whole slot, so the end and
             // with it the head fall back to 28.
             Bytes b = TableBytes(48, 1, {Rec("a"), Free(48)});
             b.resize(b.size() - 3);
             return b;
         }(),
         TableBytes(28, 1, {Rec("a")})},
        {"a count above the slots becomes the slots", TableBytes(48, 9, {Rec("a"), Rec("b")}),
         TableBytes(48, 2, {Rec("a"), Rec("b")})},
        {"a head off the slot boundary drops the chain", TableBytes(30, 1, {Rec("a"), Free(48)}),
         TableBytes(48, 2, {Rec("a"), Free(48)})},
        {"a head on a boundary beyond the end drops the chain",
         TableBytes(88, 1, {Rec("a"), Rec("b")}), TableBytes(48, 1, {Rec("a"), Rec("b")})},
        {"a head below the slots drops the chain", TableBytes(-12, 2, {Rec("a"), Rec("b")}),
         TableBytes(48, 2, {Rec("a"), Rec("b")})},
        {"a count that disagrees with the chain follows the chain",
         TableBytes(28, 3, {Rec("a"), Free(68), Rec("c"), Free(88)}),
         TableBytes(28, 2, {Rec("a"), Free(68), Rec("c"), Free(88)})},
        {"a negative count follows the chain", TableBytes(48, -4, {Rec("a"), Rec("b")}),
         TableBytes(48, 2, {Rec("a"), Rec("b")})},
        {"the lowest count follows the chain", TableBytes(48, INT32_MIN, {Rec("a"), Rec("b")}),
         TableBytes(48, 2, {Rec("a"), Rec("b")})},
        {"a link beyond the end is cut to the end marker",
         TableBytes(28, 2, {Rec("a"), Free(128), Rec("c")}),
         TableBytes(28, 2, {Rec("a"), Free(68), Rec("c")})},
        {"a link off the slots is cut", TableBytes(28, 1, {Rec("a"), Free(50), Free(68)}),
         TableBytes(28, 1, {Rec("a"), Free(68), Free(68)})},
        {"a chain that loops is cut where it returns",
         TableBytes(28, 1, {Rec("a"), Free(48), Free(28), Rec("d")}),
         TableBytes(28, 1, {Rec("a"), Free(48), Free(88), Rec("d")})},
        {"a slot linked to itself ends the chain", TableBytes(28, 0, {Rec("a"), Free(28)}),
         TableBytes(28, 0, {Rec("a"), Free(48)})},
    };
    for (const Case& c : cases) {
        WriteFile(TablePath(), c.before);
        auto table = NewTable();
        ASSERT_EQ(table->Open(), 0) << c.name;
        // The file is read while the table is still open, so the repair has to be written by Open
        // and not left to Close.
        EXPECT_EQ(ReadFile(TablePath()), c.after) << c.name;
        // The values in memory must match the repaired header, since later additions and deletions
        // start from them.
        EXPECT_EQ(table->RecCount(), WordAt(c.after, 4)) << c.name;
        EXPECT_EQ(table->FreeHead(), WordAt(c.after, 0)) << c.name;
    }
}

// Slots neither on the chain nor counted, as an addition or deletion stopped part-way leaves
// them, are settled by the first index attached: when it names exactly the counted records,
// the others go onto the free chain and the index stays as it is; otherwise they count as
// records and the index is rebuilt.
TEST_F(DbTableTest, SlotsInFlightAreSettledByTheFirstIndexAttached) {
    // Four slots with head 88, the end, and a count of 3: the slot at 48 is neither free nor
    // counted.
    const Bytes inFlight = TableBytes(88, 3, {Rec("a"), Rec("b"), Rec("x"), Rec("c")});
    Bytes entries;
    // The index names three addresses, as many as the header counts, and leaves out 48.
    for (auto [text, address] : {std::pair{"a", 8}, {"b", 28}, {"c", 68}}) {
        PutBytes(entries, text, 16);
        PutWord(entries, address);
    }
    WriteFile(Path("t.idx"), entries);
    {
        auto table = OpenTable(inFlight);
        // Open by itself cannot decide about the extra slot and keeps the count.
        EXPECT_EQ(table->RecCount(), 3);
        EXPECT_EQ(AttachByText(*table, "t.idx"), 0);
        EXPECT_EQ(table->RecCount(), 3);
        EXPECT_EQ(table->FreeHead(), 48);
    }
    Bytes settled = inFlight;
    // The head becomes 48, and the link in that slot the former head 88. Only those four bytes of
    // the slot are overwritten.
    std::copy_n(Words({48}).begin(), 4, settled.begin());
    std::copy_n(Words({88}).begin(), 4, settled.begin() + 48);
    EXPECT_EQ(ReadFile(TablePath()), settled);
    EXPECT_EQ(ReadFile(Path("t.idx")), entries);

    // An index that does not name the counted records cannot tell the slots apart.
    WriteFile(Path("t.idx"), {});
    auto table = OpenTable(inFlight);
    EXPECT_EQ(AttachByText(*table, "t.idx"), 0);
    EXPECT_EQ(table->RecCount(), 4);
    // With the empty index rebuilt, x at 48 is a record like the others and sorts last by its
    // text.
    EXPECT_EQ(EntryAddresses("t.idx"), (std::vector<int32_t>{8, 28, 68, 48}));
    EXPECT_EQ(WordAt(ReadFile(TablePath()), 4), 4);
}

TEST_F(DbTableTest, HeadBeyondTheEndNeverMakesAddRecWritePastTheSlots) {
    // The head lies on a slot boundary but beyond the two slots, which end at 48. Open sets it to
    // 48, so the new record follows directly; used as found, 108 would have left a gap. The count
    // of 1 is kept by Open and rises to 2.
    auto table = OpenTable(TableBytes(108, 1, {Rec("a"), Rec("b")}));
    EXPECT_EQ(Add(*table, "c"), 48);
    EXPECT_EQ(ReadFile(TablePath()), TableBytes(68, 2, {Rec("a"), Rec("b"), Rec("c")}));
}

TEST_F(DbTableTest, EmptyTableRefusesFindUpdateAndDelete) {
    Bytes empty = Words({8, 0});
    auto table = OpenTable(empty);
    // Attached so that FindRec(0, 0) is refused for the empty table and not for want of an index.
    ASSERT_EQ(AttachByText(*table, "t.idx"), 0);
    SetLastError(0);
    EXPECT_EQ(table->FindRec(0, 0), kEmptyTable);
    EXPECT_EQ(LastError(), kEmptyTable);
    SetLastError(0);
    // The empty table is reported ahead of the address, although 8 is no live slot either.
    EXPECT_EQ(table->UpdateRec(8), kEmptyTable);
    EXPECT_EQ(LastError(), kEmptyTable);
    SetLastError(0);
    EXPECT_EQ(table->DelRec(8), kEmptyTable);
    EXPECT_EQ(LastError(), kEmptyTable);
    EXPECT_EQ(ReadFile(TablePath()), empty);
}

TEST_F(DbTableTest, DeleteAndUpdateRefuseAddressesThatAreNotLiveSlots) {
    Bytes file = TableBytes(48, 2, {Rec("a"), Rec("b"), Free(68)});
    auto table = OpenTable(file);
    // These cover the header (0, 4, 7), positions inside a slot (9, 27), the end of the file (68),
    // beyond it (200) and a negative address.
    for (int32_t address : {0, 4, 7, 9, 27, 68, 200, -20}) {
        SetLastError(0);
        EXPECT_EQ(table->UpdateRec(address), kBadAddress) << address;
        EXPECT_EQ(table->DelRec(address), kBadAddress) << address;
        EXPECT_EQ(LastError(), kBadAddress);
    }
    EXPECT_EQ(table->DelRec(48), kBadAddress) << "the head of the chain is already free";
    EXPECT_EQ(ReadFile(TablePath()), file);
    EXPECT_EQ(table->RecCount(), 2);

    // A slot further down the chain is free too: deleting it would make the chain loop, and
    // AddRec would then hand one slot out twice.
    table.reset();
    // Slots 48 and 88 are free and linked in that order; 108 is the end. 88 is not the head, so
    // finding out that it is free takes a walk along the chain.
    const Bytes chained = TableBytes(48, 3, {Rec("a"), Rec("b"), Free(88), Rec("c"), Free(108)});
    table = OpenTable(chained);
    EXPECT_EQ(table->DelRec(88), kBadAddress);
    EXPECT_EQ(ReadFile(TablePath()), chained);
    // A live slot is still accepted and goes in front of the untouched chain, so the additions
    // receive 68, 48 and 88.
    EXPECT_EQ(table->DelRec(68), 0);
    EXPECT_EQ(Add(*table, "x"), 68);
    EXPECT_EQ(Add(*table, "y"), 48);
    EXPECT_EQ(Add(*table, "z"), 88);
}

TEST_F(DbTableTest, UpdateRewritesOneSlotInPlace) {
    auto table = OpenTable(TableBytes(48, 2, {Rec("a"), Rec("b")}));
    // UpdateRec writes the whole record buffer, so the slot is loaded first to keep the fields
    // that are not changed.
    ASSERT_EQ(table->GotoRec(28), 0);
    EXPECT_EQ(text_->GetText(), "b");
    text_->SetText("bee");
    ASSERT_EQ(table->UpdateRec(28), 0);
    // Head, count and the neighbouring record stay as they were.
    EXPECT_EQ(ReadFile(TablePath()), TableBytes(48, 2, {Rec("a"), Rec("bee")}));
}

TEST_F(DbTableTest, FieldDeclarationsThatCannotBeKeptAreRefused) {
    DbTable table(TablePath(), 200);
    SetLastError(0);
    // Valid types run from 1 to 10, so the numbers on either side are refused.
    EXPECT_EQ(table.AddField(11, 1), nullptr);
    EXPECT_EQ(LastError(), kUnknownType);
    EXPECT_EQ(table.AddField(0, 1), nullptr);
    EXPECT_EQ(LastError(), kUnknownType);
    struct Case {
        int type;
        int width;
    } refused[] = {{1, 0}, {1, -5}, {1, 32768}, {3, 4096}, {2, 1 << 30}};
    // The size is units times width, and a record of 32768 bytes is too long: 8 * 4096 reaches
    // exactly that. 4 * 2^30 is 2^32, which would wrap to 0 in 32-bit arithmetic and look
    // harmless.
    for (const Case& c : refused) {
        SetLastError(0);
        EXPECT_EQ(table.AddField(c.type, c.width), nullptr) << c.type << "," << c.width;
        EXPECT_EQ(LastError(), kTooManyFields);
    }
    ASSERT_NE(table.AddField(1, 32760), nullptr);
    // 32760 + 2 * 4 is one of the refused totals, while 32760 + 2 * 3 fits. The refused field
    // takes up no space, so the next one starts at 32760.
    EXPECT_EQ(table.AddField(2, 2), nullptr) << "32768 bytes";
    ASSERT_NE(table.AddField(8, 2), nullptr) << "32766 bytes";
    EXPECT_EQ(table.RecSize(), 32766);
    EXPECT_EQ(table.FieldCount(), 2);
}

TEST_F(DbTableTest, FieldListIsBoundedByTheDeclaredMaximumAnd128) {
    DbTable small(TablePath(), 2);
    EXPECT_NE(small.AddField(6, 1), nullptr);
    EXPECT_NE(small.AddField(6, 1), nullptr);
    SetLastError(0);
    EXPECT_EQ(small.AddField(6, 1), nullptr);
    EXPECT_EQ(LastError(), kTooManyFields);

    // 300 - 256 = 44: only the low byte of the declared maximum counts.
    DbTable large(TablePath(), 300);  // taken as a byte: 44
    int declared = 0;
    while (large.AddField(6, 1) != nullptr) ++declared;
    EXPECT_EQ(declared, 44);
    DbTable full(TablePath(), 255);
    declared = 0;
    while (full.AddField(6, 1) != nullptr) ++declared;
    // A declared maximum of 255 fits in a byte, but the fixed limit of 128 applies first.
    EXPECT_EQ(declared, 128);
}

TEST_F(DbTableTest, FieldsCannotBeAddedToAnOpenTable) {
    auto table = OpenTable(Words({8, 0}));
    SetLastError(0);
    // The record size decides where the slots lie, so it has to stay fixed while the file is open.
    // The code is the one also used for a full field list.
    EXPECT_EQ(table->AddField(1, 2), nullptr);
    EXPECT_EQ(LastError(), kTooManyFields);
    EXPECT_EQ(table->RecSize(), kRecordSize);
}

TEST_F(DbTableTest, OpenFailures) {
    auto missing = NewTable();
    // A missing file is an error and is not created, unlike an empty one.
    EXPECT_EQ(missing->Open(), DbTable::kCannotOpen);
    EXPECT_FALSE(File::Exists(TablePath()));
    WriteFile(TablePath(), Words({8, 0}));
    // Without fields the record size is 0, and no slots could be laid out; Open fails and leaves
    // the header alone.
    DbTable noFields(TablePath(), 4);
    EXPECT_EQ(noFields.Open(), DbTable::kCannotOpen);
    EXPECT_EQ(ReadFile(TablePath()), Words({8, 0}));
}

TEST_F(DbTableTest, EleventhIndexIsRefused) {
    auto table = OpenTable(Words({8, 0}));
    // Separate file names on one empty table, so that the limit of ten is the only reason for the
    // refusal below.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(AttachByText(*table, "i" + std::to_string(i)), 0);
    SetLastError(0);
    EXPECT_EQ(AttachByText(*table, "i10"), kTooManyIndexes);
    EXPECT_EQ(LastError(), kTooManyIndexes);
    EXPECT_EQ(table->IndexCount(), 10);
    EXPECT_FALSE(File::Exists(Path("i10"))) << "refused before the file is touched";
}

TEST_F(DbTableTest, IndexThatCannotBeCreatedIsNotAttached) {
    auto table = OpenTable(Words({8, 0}));
    SetLastError(0);
    // The directory does not exist, so the index file cannot be created; a failed attach must not
    // use up an index number.
    EXPECT_EQ(table->AttachIndex(Path("no/such/dir.idx"), 0, 16, text_->Value(), nullptr),
              kCannotCreateIndex);
    EXPECT_EQ(LastError(), kCannotCreateIndex);
    EXPECT_EQ(table->IndexCount(), 0);
    EXPECT_EQ(table->AttachTempIndex(Path("no/such/dir.idx"), 0, 16, text_->Value(), nullptr),
              kCannotCreateIndex);
    EXPECT_EQ(table->IndexCount(), 0);
}

TEST_F(DbTableTest, IndexesCannotBeAttachedToAClosedTable) {
    WriteFile(TablePath(), Words({8, 0}));
    auto table = NewTable();
    // The closed table is noticed before the index file is created, so nothing is left on disk.
    EXPECT_EQ(AttachByText(*table, "t.idx"), kFileNotOpen);
    EXPECT_FALSE(File::Exists(Path("t.idx")));
}

TEST_F(DbTableTest, AttachingAMissingIndexRebuildsItFromTheRecords) {
    auto table = OpenTable(TableBytes(
        28, 3, {Rec("\xB4\xD9"), Free(88), Rec("\xB0\xA1"), Rec("\xB3\xAA")}));  // 다, 가, 나
    ASSERT_EQ(AttachByText(*table, "t.idx"), 0);
    EXPECT_EQ(table->Index(0)->EntryCount(), 3);
    // The addresses follow the key bytes, B0 A1 at 48, B3 AA at 68 and B4 D9 at 8; the free slot
    // 28 is absent.
    EXPECT_EQ(EntryAddresses("t.idx"), (std::vector<int32_t>{48, 68, 8}));
    ASSERT_EQ(table->FindRec(0, 1), 0);
    EXPECT_EQ(text_->GetText(), "\xB3\xAA");
    EXPECT_EQ(table->CurrentAddress(), 68);
    // Entry positions start at 0, so three entries end at position 2.
    EXPECT_EQ(table->FindRec(0, 3), kBadAddress) << "no entry 3";
    EXPECT_EQ(table->FindRec(1, 0), kBadAddress) << "no index 1";
}

TEST_F(DbTableTest, AttachingToAnEmptyTableEmptiesAStaleIndex) {
    // 45 bytes are no whole number of 20-byte entries, and an empty table has nothing for an index
    // to name, so the file is cut to nothing.
    WriteFile(Path("t.idx"), Bytes(45, 0x41));
    auto table = OpenTable(Words({8, 0}));
    ASSERT_EQ(AttachByText(*table, "t.idx"), 0);
    EXPECT_EQ(table->Index(0)->EntryCount(), 0);
    EXPECT_TRUE(ReadFile(Path("t.idx")).empty());
}

TEST_F(DbTableTest, IndexInStepIsLeftAsItIs) {
    Bytes idx;
    PutBytes(idx, "z", 16);  // deliberately not the record's key
    PutWord(idx, 8);
    WriteFile(Path("t.idx"), idx);
    auto table = OpenTable(TableBytes(28, 1, {Rec("a")}));
    // The entry names the one record at 8, which is enough for the index to be kept. Its wrong key
    // is not compared with the record, and its survival proves that no rebuild took place.
    ASSERT_EQ(AttachByText(*table, "t.idx"), 0);
    EXPECT_EQ(ReadFile(Path("t.idx")), idx);
}

TEST_F(DbTableTest, DelRecUpdatesPermanentIndexesOnly) {
    auto table = OpenTable(TableBytes(68, 3, {Rec("a"), Rec("b"), Rec("c")}));
    ASSERT_EQ(AttachByText(*table, "p.idx"), 0);
    // A temporary index starts without entries and is not built from the records; the loop below
    // fills it by hand.
    ASSERT_EQ(table->AttachTempIndex(Path("tmp1.idx"), 0, 16, text_->Value(), CompareWideText), 0);
    for (int32_t a : {8, 28, 48}) {
        // Loads the record first, because the entry's key comes from the record buffer.
        EXPECT_EQ(table->GotoRec(a), 0);
        EXPECT_EQ(table->Index(1)->AppendEntry(a), 0);
    }
    ASSERT_EQ(table->DelRec(28), 0);
    EXPECT_EQ(EntryAddresses("p.idx"), (std::vector<int32_t>{8, 48}));
    // The temporary index still names the freed slot 28, so its user has to allow for entries that
    // have gone stale.
    EXPECT_EQ(EntryAddresses("tmp1.idx"), (std::vector<int32_t>{8, 28, 48}));
    table->Close();
    EXPECT_FALSE(File::Exists(Path("tmp1.idx"))) << "a temporary index goes with its table";
    EXPECT_TRUE(File::Exists(Path("p.idx")));
}

TEST_F(DbTableTest, DelRecStopsWhenAnIndexCannotRemoveTheEntry) {
    auto table = OpenTable(TableBytes(48, 2, {Rec("a"), Rec("b")}));
    ASSERT_EQ(AttachByText(*table, "p.idx"), 0);
    ASSERT_EQ(table->Index(0)->RemoveEntry(28), 0);  // the index loses the entry behind our back
    Bytes before = ReadFile(TablePath());
    // The index entry is removed before the slot is freed, so a failure there ends the deletion
    // with the table unchanged, and the index's error code is passed on.
    int16_t result = table->DelRec(28);
    EXPECT_NE(result, 0);
    EXPECT_EQ(result, LastError());
    EXPECT_EQ(ReadFile(TablePath()), before) << "the slot is not freed";
    EXPECT_EQ(table->RecCount(), 2);
}

TEST_F(DbTableTest, DetachKeepsIndexNumbersDense) {
    auto table = OpenTable(Words({8, 0}));
    for (const char* name : {"a.idx", "b.idx", "c.idx"}) ASSERT_EQ(AttachByText(*table, name), 0);
    table->DetachIndex(1);
    ASSERT_EQ(table->IndexCount(), 2);
    EXPECT_EQ(table->Index(0)->FileName(), Path("a.idx"));
    // The indexes above the detached one move down by one, so c.idx changes from 2 to 1 and a
    // number remembered from before is no longer right.
    EXPECT_EQ(table->Index(1)->FileName(), Path("c.idx"));
    EXPECT_EQ(table->Index(2), nullptr);
    // A number without an index is ignored.
    table->DetachIndex(5);
    EXPECT_EQ(table->IndexCount(), 2);
}

TEST_F(DbTableTest, IndexCopySharesTheKeyDefinition) {
    auto table = OpenTable(TableBytes(28, 1, {Rec("a")}));
    ASSERT_EQ(AttachByText(*table, "a.idx"), 0);
    // Takes key length, key position and comparator from index 0, but none of its entries. Unlike
    // AttachIndex it does not build the index from the records.
    ASSERT_EQ(table->AttachIndexCopy(Path("b.idx"), *table->Index(0)), 0);
    DbIndex* copy = table->Index(1);
    EXPECT_EQ(copy->KeyLength(), 16);
    EXPECT_EQ(copy->EntryCount(), 0) << "no count comparison";
    ASSERT_EQ(Add(*table, "b"), 28);
    // Add has left "b" in the record buffer, so the key entered for address 28 is that of the new
    // record.
    EXPECT_EQ(copy->InsertEntry(28), 0);
    // The record at 8 is missing, which confirms that the copy was not filled from the table.
    EXPECT_EQ(EntryAddresses("b.idx"), (std::vector<int32_t>{28}));
}

TEST_F(DbTableTest, ReopenedTableRereadsItsHeaderAndHasNoIndexes) {
    auto table = OpenTable(Words({8, 0}));
    ASSERT_EQ(AttachByText(*table, "t.idx"), 0);
    ASSERT_EQ(Add(*table, "a"), 8);
    EXPECT_EQ(table->Index(0)->InsertEntry(8), 0);
    table->Close();
    EXPECT_FALSE(table->IsOpen());
    // The record buffer goes with Close, so a value pointer saved earlier must not be used after
    // it.
    EXPECT_EQ(text_->Value(), nullptr);
    ASSERT_EQ(table->Open(), 0);
    // Close forgets the indexes, and they have to be attached again after reopening; count and
    // free head come back from the file's header.
    EXPECT_EQ(table->IndexCount(), 0);
    EXPECT_EQ(table->RecCount(), 1);
    EXPECT_EQ(table->FreeHead(), 28);
    ASSERT_EQ(table->GotoRec(8), 0);
    EXPECT_EQ(text_->GetText(), "a");
}

TEST_F(DbTableTest, OperationsOnAClosedTableChangeNothing) {
    // The file holds a record, so an operation that reached it in spite of the closed table would
    // be noticed in the final comparison.
    WriteFile(TablePath(), TableBytes(28, 1, {Rec("a")}));
    auto table = NewTable();
    EXPECT_EQ(table->AddRec(), kFileNotOpen);
    EXPECT_EQ(table->GotoRec(8), kFileNotOpen);
    EXPECT_EQ(table->DelRec(8), kFileNotOpen);
    // Pack reports the closed table with a code of its own, not with kFileNotOpen.
    EXPECT_EQ(table->Pack(0), DbTable::kPackNotOpen);
    EXPECT_EQ(ReadFile(TablePath()), TableBytes(28, 1, {Rec("a")}));
}

}  // namespace
}  // namespace soldaon

namespace soldaon {
namespace {

using test::Bytes;
using test::Words;

// The record buffer's copies in and out, UpdateRec, and indexes copied and detached, on the
// 20-byte records of DbTableTest.
class RecordAccessTest : public DbTableTest {};

TEST_F(RecordAccessTest, RecordBytesGoInAndOutWholeAndNothingBeyond) {
    auto table = OpenTable(TableBytes(48, 2, {Rec("a"), Rec("b")}));
    Bytes record(kRecordSize);
    // The bytes 1 to 20 are distinct and not zero, so a shifted or shortened copy shows, and the
    // text has no early end.
    for (int i = 0; i < kRecordSize; ++i)
        record[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
    table->SetRec(record.data());
    EXPECT_EQ(text_->GetText(), std::string(record.begin(), record.begin() + 16));
    // The number covers the last four bytes, 11 12 13 14 in hexadecimal, read low byte first.
    EXPECT_EQ(number_->GetInt32(), 0x14131211);
    ASSERT_EQ(table->AddRec(), 48);
    // Starts with a header for three records but only two slots; the raw record is then appended
    // as the third.
    Bytes expected = TableBytes(68, 3, {Rec("a"), Rec("b")});
    expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(ReadFile(TablePath()), expected);

    // Out: exactly the slot read, whatever the buffer held before; the bytes after the record
    // are the caller's.
    Bytes out(kRecordSize + 4, 0xEE);
    ASSERT_EQ(table->GotoRec(28), 0);
    table->GetRec(out.data());
    // The record as stored for "b": one letter and 19 zeros, with nothing left of the 1 to 20
    // pattern.
    Bytes slot(kRecordSize, 0);
    slot[0] = 'b';
    EXPECT_EQ(Bytes(out.begin(), out.begin() + kRecordSize), slot);
    EXPECT_EQ(Bytes(out.begin() + kRecordSize, out.end()), Bytes(4, 0xEE));

    // A closed table has no buffer: neither copy touches anything.
    table->Close();
    Bytes untouched(kRecordSize, 0x55);
    table->GetRec(untouched.data());
    table->SetRec(record.data());
    EXPECT_EQ(untouched, Bytes(kRecordSize, 0x55));
    EXPECT_EQ(ReadFile(TablePath()), expected);
}

TEST_F(RecordAccessTest, UpdateRecWritesLiveSlotsOnlyAndKeepsTheChain) {
    // Slots 8 and 48 live, 28 and 68 free: head 28 -> 68 -> end.
    const Bytes file = TableBytes(28, 2, {Rec("a"), Free(68), Rec("c"), Free(88)});
    auto table = OpenTable(file);
    // Confirms that the file is sound and Open repaired nothing, so the comparisons below measure
    // UpdateRec alone.
    ASSERT_EQ(ReadFile(TablePath()), file);
    table->ClearRec();
    text_->SetText("over");
    // A free slot's first bytes are its link: a record over them would cut the chain, and
    // AddRec would then hand out a live slot.
    for (int32_t free : {28, 68}) {
        SetLastError(0);
        EXPECT_EQ(table->UpdateRec(free), kBadAddress) << free;
        EXPECT_EQ(LastError(), kBadAddress);
    }
    EXPECT_EQ(ReadFile(TablePath()), file);
    ASSERT_EQ(table->UpdateRec(48), 0);
    EXPECT_EQ(ReadFile(TablePath()),
              TableBytes(28, 2, {Rec("a"), Free(68), Rec("over"), Free(88)}));
    // Three additions walk the whole chain, 28, 68 and then the end at 88, and so prove that no
    // link was damaged.
    EXPECT_EQ(Add(*table, "x"), 28);
    EXPECT_EQ(Add(*table, "y"), 68);
    EXPECT_EQ(Add(*table, "z"), 88);

    // Read-only: refused before anything is written.
    table.reset();
    const Bytes now = ReadFile(TablePath());
    // NewTable also points text_ at this table's field, so the SetText below changes the reader's
    // buffer.
    auto reader = NewTable();
    ASSERT_EQ(reader->OpenReadOnly(), 0);
    ASSERT_EQ(reader->GotoRec(8), 0);
    text_->SetText("changed");
    EXPECT_EQ(reader->UpdateRec(8), kWriteError);
    EXPECT_EQ(ReadFile(TablePath()), now);
}

TEST_F(RecordAccessTest, ACopiedIndexIsKeptInStepUntilItIsDetached) {
    auto table = OpenTable(TableBytes(68, 3, {Rec("c"), Rec("a"), Rec("b")}));
    ASSERT_EQ(AttachByText(*table, "a.idx"), 0);
    ASSERT_EQ(table->AttachIndexCopy(Path("b.idx"), *table->Index(0)), 0);
    // A copied index starts empty, so it is filled from the records here; in text order these are
    // a at 28, b at 48 and c at 8.
    ASSERT_EQ(table->Reindex(1, 0), 0);
    EXPECT_EQ(EntryAddresses("b.idx"), (std::vector<int32_t>{28, 48, 8}));
    EXPECT_EQ(table->Index(1)->comparator(), table->Index(0)->comparator());
    EXPECT_FALSE(table->Index(1)->IsTemporary());

    // A deletion removes the record from both.
    ASSERT_EQ(table->DelRec(48), 0);
    EXPECT_EQ(EntryAddresses("a.idx"), (std::vector<int32_t>{28, 8}));
    EXPECT_EQ(EntryAddresses("b.idx"), (std::vector<int32_t>{28, 8}));

    // Detached, the copy is closed as it stands and no longer followed; the file stays.
    table->DetachIndex(1);
    EXPECT_EQ(table->IndexCount(), 1);
    ASSERT_EQ(table->DelRec(8), 0);
    EXPECT_EQ(EntryAddresses("a.idx"), (std::vector<int32_t>{28}));
    // The entry for 8 remains although that record is deleted, since the detached file is no
    // longer written.
    EXPECT_EQ(EntryAddresses("b.idx"), (std::vector<int32_t>{28, 8}));

    // A copy of a temporary index is temporary: detaching it deletes its file.
    ASSERT_EQ(table->AttachTempIndex(Path("t.idx"), 0, 16, text_->Value(), CompareWideText), 0);
    // With the first copy detached, the temporary index has number 1, and this copy becomes number
    // 2.
    ASSERT_EQ(table->AttachIndexCopy(Path("u.idx"), *table->Index(1)), 0);
    EXPECT_TRUE(table->Index(2)->IsTemporary());
    ASSERT_TRUE(std::filesystem::exists(Path("u.idx")));
    table->DetachIndex(2);
    EXPECT_FALSE(std::filesystem::exists(Path("u.idx")));
    for (int i : {-1, 5}) table->DetachIndex(i);
    // What remains is a.idx and the temporary t.idx.
    EXPECT_EQ(table->IndexCount(), 2);

    // Up to ten, and never on a closed table.
    while (table->IndexCount() < DbTable::kMaxIndexes) {
        // Names are made from the current count, n2.idx up to n9.idx, so no two indexes share a
        // file.
        ASSERT_EQ(table->AttachIndexCopy(Path("n" + std::to_string(table->IndexCount()) + ".idx"),
                                         *table->Index(0)),
                  0);
    }
    EXPECT_EQ(table->AttachIndexCopy(Path("x.idx"), *table->Index(0)), kTooManyIndexes);
    EXPECT_FALSE(std::filesystem::exists(Path("x.idx")));
    // A free-standing index with the same key definition, made before Close because the table does
    // not keep its indexes across it.
    DbIndex model(Path("m.idx"), *table->Index(0));
    table->Close();
    EXPECT_EQ(table->AttachIndexCopy(Path("y.idx"), model), kFileNotOpen);
    EXPECT_FALSE(std::filesystem::exists(Path("y.idx")));
}

}  // namespace
}  // namespace soldaon
