// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <memory>

#include "IndexFixture.h"
#include "index/DbIndex.h"
#include "index/EngineError.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::Cp;
using test::Entries;
using test::Entry;

class DbIndexTest : public test::TempDirTest {
  protected:
    // The table's record buffer, as far as an index sees it: the key location points here.
    void SetKey(std::string_view key) {
        record_.fill(0);
        std::memcpy(record_.data(), key.data(), key.size());
    }
    std::unique_ptr<DbIndex> Open(const std::string& name, int16_t k, int8_t keyType = 0,
                                  Comparator comparator = CompareWideText) {
        return std::make_unique<DbIndex>(Path(name), keyType, k, record_.data(), comparator);
    }
    // An index over the given keys (addresses 8, 18, 28, ...).
    std::unique_ptr<DbIndex> OpenWith(const std::vector<std::string>& keys, int16_t k) {
        WriteFile(Path("t.idx"), Entries(keys, k));
        return Open("t.idx", k);
    }

    std::array<uint8_t, 32> record_{};
};

TEST_F(DbIndexTest, EntriesAreKeyBytesThenAddressLittleEndian) {
    // A word index entry (K = 15) and a reading index entry (K = 3).
    SetKey(Cp(u"가나"));
    auto words = Open("WordDic.idx", 15);
    ASSERT_TRUE(words->IsOpen());
    ASSERT_EQ(words->AppendEntry(27), 0);
    EXPECT_EQ(words->EntryCount(), 1);
    Bytes expected = {0xB0, 0xA1, 0xB3, 0xAA, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1B, 0, 0, 0};
    EXPECT_EQ(ReadFile(Path("WordDic.idx")), expected);

    SetKey(Cp(u"가"));
    auto readings = Open("HanjaDic1.idx", 3);
    ASSERT_EQ(readings->AppendEntry(8), 0);
    EXPECT_EQ(ReadFile(Path("HanjaDic1.idx")), (Bytes{0xB0, 0xA1, 0x00, 0x08, 0, 0, 0}));
    EXPECT_EQ(readings->ReadEntry(0), 8);
}

// A refill appends without flushing each entry: the index reads its entries at once, and the
// file holds them after one flush, as AppendEntry leaves it after each.
TEST_F(DbIndexTest, UnflushedAppendsAreReadAtOnceAndReachTheFileAtFlush) {
    auto index = Open("r.idx", 3);
    SetKey(Cp(u"나"));
    ASSERT_EQ(index->AppendEntryUnflushed(8), 0);
    SetKey(Cp(u"가"));
    ASSERT_EQ(index->AppendEntryUnflushed(18), 0);
    EXPECT_EQ(index->EntryCount(), 2);
    EXPECT_EQ(index->ReadEntry(1), 18);
    ASSERT_TRUE(index->file().Flush());
    Bytes expected = Entries({Cp(u"나"), Cp(u"가")}, 3);
    EXPECT_EQ(ReadFile(Path("r.idx")), expected);
    SetKey(Cp(u"다"));
    ASSERT_EQ(index->AppendEntry(28), 0);
    expected.insert(expected.end(), {0xB4, 0xD9, 0, 28, 0, 0, 0});
    EXPECT_EQ(ReadFile(Path("r.idx")), expected);
}

TEST_F(DbIndexTest, KeyTypeOneStoresTheKeyFolded) {
    SetKey("abc");
    auto index = Open("fold.idx", 4, 1);
    ASSERT_EQ(index->AppendEntry(0x61626364), 0);  // the address is not folded
    EXPECT_EQ(ReadFile(Path("fold.idx")), (Bytes{0x41, 0x42, 0x43, 0, 0x64, 0x63, 0x62, 0x61}));
}

TEST_F(DbIndexTest, KeyFunctionGivesTheKeySource) {
    static const uint8_t key[3] = {'x', 'y', 0};
    DbIndex index(
        Path("f.idx"), 0, 3, [](const uint8_t*) { return key; }, nullptr);
    ASSERT_EQ(index.AppendEntry(9), 0);
    EXPECT_EQ(ReadFile(Path("f.idx")), (Bytes{'x', 'y', 0, 9, 0, 0, 0}));
    EXPECT_EQ(index.comparator(), CompareKeyBytes);  // no comparator given
}

TEST_F(DbIndexTest, OpeningCountsWholeEntriesAndCreatesMissingFiles) {
    auto missing = Open("new.idx", 3);
    EXPECT_TRUE(missing->IsOpen());
    EXPECT_EQ(missing->EntryCount(), 0);
    EXPECT_TRUE(Exists(Path("new.idx")));
    EXPECT_EQ(ReadFile(Path("new.idx")).size(), 0u);

    WriteFile(Path("odd.idx"), Bytes(20, 0x41));  // 2 entries of 7, then 6 bytes
    auto odd = Open("odd.idx", 3);
    EXPECT_EQ(odd->EntryCount(), 2);
    EXPECT_EQ(odd->KeyLength(), 3);
    EXPECT_EQ(odd->EntrySize(), 7);
}

TEST_F(DbIndexTest, FailedOpenLeavesTheIndexClosed) {
    SetLastError(0);
    DbIndex index(Path("no-such-folder/x.idx"), 0, 3, record_.data(), CompareWideText);
    EXPECT_FALSE(index.IsOpen());
    EXPECT_EQ(LastError(), kCannotCreateIndex);
    EXPECT_EQ(index.EntryCount(), 0);
    // Reading an entry says -3 without touching the last error.
    SetLastError(-7);
    EXPECT_EQ(index.ReadEntry(0), -3);
    EXPECT_EQ(LastError(), -7);
    // Appending and inserting do nothing; searching finds nothing.
    EXPECT_EQ(index.AppendEntry(8), kFileNotOpen);
    EXPECT_EQ(index.InsertEntry(8), kFileNotOpen);
    EXPECT_EQ(index.EntryCount(), 0);
    EXPECT_EQ(index.Find(record_.data(), 0), -1);
    EXPECT_FALSE(Exists(Path("no-such-folder/x.idx")));
}

TEST_F(DbIndexTest, AnUnreadableFileIsNeverReplaced) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    WriteFile(Path("ro.idx"), Entries({"a"}, 3));
    ASSERT_EQ(chmod(Path("ro.idx").c_str(), 0444), 0);
    DbIndex index(Path("ro.idx"), 0, 3, record_.data(), CompareWideText);
    EXPECT_FALSE(index.IsOpen());
    EXPECT_EQ(LastError(), kCannotCreateIndex);
    EXPECT_EQ(ReadFile(Path("ro.idx")), Entries({"a"}, 3));
}

TEST_F(DbIndexTest, KeyLengthBelowOneIsRefused) {
    DbIndex index(Path("zero.idx"), 0, 0, record_.data(), CompareWideText);
    EXPECT_FALSE(index.IsOpen());
    EXPECT_EQ(LastError(), kCannotCreateIndex);
}

TEST_F(DbIndexTest, TemporaryIndexFileGoesAtCloseAndPermanentStays) {
    auto temp = Open("temp.idx", 3);
    temp->SetTemporary(true);
    auto perm = Open("perm.idx", 3);
    ASSERT_EQ(temp->Close(), 0);
    ASSERT_EQ(perm->Close(), 0);
    EXPECT_FALSE(Exists(Path("temp.idx")));
    EXPECT_TRUE(Exists(Path("perm.idx")));
    EXPECT_FALSE(perm->IsOpen());
    EXPECT_EQ(perm->ReadEntry(0), -3);
}

TEST_F(DbIndexTest, CopyFormTakesTheKeyDefinitionAndItsOwnFile) {
    SetKey("k");
    auto model = Open("model.idx", 5, 1, CompareText);
    model->SetTemporary(true);
    DbIndex copy(Path("copy.idx"), *model);
    EXPECT_TRUE(copy.IsOpen());
    EXPECT_TRUE(copy.IsTemporary());
    EXPECT_EQ(copy.KeyType(), 1);
    EXPECT_EQ(copy.KeyLength(), 5);
    EXPECT_EQ(copy.comparator(), CompareText);
    ASSERT_EQ(copy.AppendEntry(12), 0);
    EXPECT_EQ(ReadFile(Path("copy.idx")), Entry("K", 5, 12));  // folded, from the record
    EXPECT_EQ(model->EntryCount(), 0);
    ASSERT_EQ(copy.Close(), 0);
    EXPECT_FALSE(Exists(Path("copy.idx")));
}

TEST_F(DbIndexTest, AppendToACutOffFileLandsOnAnEntryBoundary) {
    Bytes file = Entries({"a", "b"}, 3);
    file.push_back(0x55);  // the start of an entry whose write was cut off
    WriteFile(Path("t.idx"), file);
    auto index = Open("t.idx", 3, 0, CompareText);
    SetKey("c");
    ASSERT_EQ(index->AppendEntry(40), 0);
    EXPECT_EQ(index->EntryCount(), 3);
    Bytes expected = Entries({"a", "b"}, 3);
    Bytes c = Entry("c", 3, 40);
    expected.insert(expected.end(), c.begin(), c.end());
    EXPECT_EQ(ReadFile(Path("t.idx")), expected);
}

// The index 가 나 나 나 다 (addresses 8, 18, 28, 38, 48).
class GaNaDaTest : public DbIndexTest {
  protected:
    void SetUp() override {
        DbIndexTest::SetUp();
        index_ = OpenWith({Cp(u"가"), Cp(u"나"), Cp(u"나"), Cp(u"나"), Cp(u"다")}, 3);
        ASSERT_EQ(index_->EntryCount(), 5);
    }
    std::pair<int32_t, int32_t> Range(std::u16string_view key) {
        std::string k = Cp(key);
        int32_t first = 99, last = 99;
        EXPECT_EQ(index_->FindRange(reinterpret_cast<const uint8_t*>(k.data()),
                                    static_cast<int32_t>(k.size()), first, last),
                  0);
        return {first, last};
    }
    int32_t FindKey(std::u16string_view key, int exact) {
        Bytes search = Entry(Cp(key), 3, 0);
        return index_->Find(search.data(), exact);
    }
    std::unique_ptr<DbIndex> index_;
};

TEST_F(GaNaDaTest, FindRangeGivesTheRunOfEqualKeys) {
    const std::pair<std::u16string_view, std::pair<int32_t, int32_t>> cases[] = {
        {u"나", {1, 3}},   {u"가", {0, 0}}, {u"다", {4, 4}},  {u"라", {-1, -1}},
        {u"각", {-1, -1}}, {u"", {-1, -1}}, {u"A", {-1, -1}},
    };
    for (const auto& [key, range] : cases) {
        EXPECT_EQ(Range(key), range) << Cp(key);
    }
}

TEST_F(GaNaDaTest, FindGivesTheLowerBound) {
    struct Case {
        std::u16string_view key;
        int32_t position, exact;
    };
    const Case cases[] = {
        {u"나", 1, 1}, {u"각", 1, -1}, {u"라", 5, -1}, {u"A", 0, -1},
        {u"가", 0, 0}, {u"다", 4, 4},  {u"낙", 4, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindKey(c.key, 0), c.position) << Cp(c.key);
        EXPECT_EQ(FindKey(c.key, 1), c.exact) << Cp(c.key);
    }
}

TEST_F(GaNaDaTest, FindLeavesTheEntryFoundInTheBuffer) {
    EXPECT_EQ(FindKey(u"라", 0), 5);
    EXPECT_EQ(LoadI32(index_->EntryBuffer() + 3), 48);  // entry 4
    EXPECT_EQ(FindKey(u"나", 0), 1);
    EXPECT_EQ(LoadI32(index_->EntryBuffer() + 3), 18);
    EXPECT_EQ(index_->Position(), 1);
    EXPECT_EQ(FindKey(u"각", 0), 1);
    EXPECT_EQ(LoadI32(index_->EntryBuffer() + 3), 18);
}

// The text comparators must not keep the bound of the last index operation: after a search of
// this index (K = 3), two texts that differ in their fourth byte still differ.
TEST_F(GaNaDaTest, ComparatorsKeepNoBoundAfterAnIndexOperation) {
    int32_t first = -1;
    int32_t last = -1;
    const std::string key = Cp(u"가");
    ASSERT_EQ(index_->FindRange(reinterpret_cast<const uint8_t*>(key.data()),
                                static_cast<int32_t>(key.size()), first, last),
              0);
    EXPECT_EQ(FindKey(u"나", 0), 1);
    const std::string a = Cp(u"가나다"), b = Cp(u"가나라");
    EXPECT_EQ(CompareText(a.c_str(), b.c_str()), -1);
    EXPECT_EQ(CompareWideText(a.c_str(), b.c_str()), -1);
    EXPECT_EQ(CompareKeyBytes(a.c_str(), b.c_str()), 0) << "no bound: no bytes to compare";
    EXPECT_EQ(CompareBound::Current(), 0);
}

TEST_F(GaNaDaTest, ReadEntryGivesAddressesAndRefusesNumbersOutside) {
    EXPECT_EQ(index_->ReadEntry(3), 38);
    EXPECT_EQ(index_->Position(), 3);
    EXPECT_EQ(index_->ReadEntry(5), -3);
    EXPECT_EQ(index_->ReadEntry(-1), -3);
    EXPECT_EQ(index_->Position(), 3);
}

TEST_F(GaNaDaTest, KeysOfKBytesOrMoreMatchNothing) {
    // 나 followed by a byte fills all K = 3 bytes: no entry can hold it. A key far longer
    // than an entry must not be copied past the work key either.
    std::string longKey = Cp(u"나") + std::string(40, 'x');
    for (int32_t count : {3, 4, 7, 42}) {
        int32_t first = 99, last = 99;
        ASSERT_EQ(
            index_->FindRange(reinterpret_cast<const uint8_t*>(longKey.data()), count, first, last),
            0);
        EXPECT_EQ(first, -1) << count;
        EXPECT_EQ(last, -1) << count;
    }
    int32_t first = 99, last = 99;
    ASSERT_EQ(index_->FindRange(nullptr, 0, first, last), 0);
    EXPECT_EQ(first, -1);
}

TEST_F(DbIndexTest, EmptyOneEntryAndUniformIndexes) {
    auto empty = OpenWith({}, 3);
    Bytes na = Entry(Cp(u"나"), 3, 0);
    EXPECT_EQ(empty->Find(na.data(), 0), -1);
    EXPECT_EQ(empty->Find(na.data(), 1), -1);
    int32_t first = 99, last = 99;
    ASSERT_EQ(empty->FindRange(na.data(), 2, first, last), 0);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(-1, -1));
    empty.reset();

    auto one = OpenWith({Cp(u"나")}, 3);
    ASSERT_EQ(one->FindRange(na.data(), 2, first, last), 0);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(0, 0));
    Bytes ga = Entry(Cp(u"가"), 3, 0);
    ASSERT_EQ(one->FindRange(ga.data(), 2, first, last), 0);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(-1, -1));
    EXPECT_EQ(one->Find(ga.data(), 0), 0);
    Bytes da = Entry(Cp(u"다"), 3, 0);
    EXPECT_EQ(one->Find(da.data(), 0), 1);
    one.reset();

    for (int n : {2, 3, 64, 1000}) {
        auto same = OpenWith(std::vector<std::string>(static_cast<size_t>(n), Cp(u"나")), 3);
        ASSERT_EQ(same->FindRange(na.data(), 2, first, last), 0);
        EXPECT_EQ(std::make_pair(first, last), std::make_pair(0, n - 1)) << n;
        EXPECT_EQ(same->Find(na.data(), 1), 0);
    }
}

TEST_F(DbIndexTest, RunsOfEveryLengthAndPlaceAreFoundWhole) {
    // s keys before, r keys m, the rest after: every place and length in short indexes,
    // and runs around powers of two in a long one.
    auto check = [&](int n, int s, int r) {
        std::vector<std::string> keys;
        for (int i = 0; i < s; ++i) keys.push_back("a" + std::to_string(10000 + i));
        for (int i = 0; i < r; ++i) keys.push_back("m");
        for (int i = s + r; i < n; ++i) keys.push_back("n" + std::to_string(10000 + i));
        auto index = OpenWith(keys, 7);
        int32_t first = 99, last = 99;
        ASSERT_EQ(index->FindRange(reinterpret_cast<const uint8_t*>("m"), 1, first, last), 0);
        EXPECT_EQ(first, s) << n << " " << s << " " << r;
        EXPECT_EQ(last, s + r - 1) << n << " " << s << " " << r;
    };
    for (int n : {1, 2, 5, 17}) {
        for (int s = 0; s < n; ++s) {
            for (int r = 1; s + r <= n; ++r) check(n, s, r);
        }
    }
    for (int r : {1, 2, 3, 4, 7, 8, 9, 63, 64, 65, 500, 1000}) {
        for (int s : {0, 1, 333}) check(1000 + s + r, s, r);
        check(r, 0, r);
    }
}

TEST_F(DbIndexTest, KeysFillingAllKBytesAreComparedWithinThem) {
    // Entries of K = 3 key bytes without a zero, whose address bytes hold no zero either.
    Bytes file;
    for (const char* key : {"abc", "abd", "abd"}) {
        Bytes e = {uint8_t(key[0]), uint8_t(key[1]), uint8_t(key[2]), 0x41, 0x41, 0x41, 0x41};
        file.insert(file.end(), e.begin(), e.end());
    }
    WriteFile(Path("full.idx"), file);
    for (Comparator cmp : {CompareWideText, CompareText}) {
        auto index = Open("full.idx", 3, 0, cmp);
        // The search key is laid out like an entry, in a buffer of exactly E bytes.
        std::vector<uint8_t> key = {'a', 'b', 'd', 0x42, 0x42, 0x42, 0x42};
        EXPECT_EQ(index->Find(key.data(), 1), 1);
        key = {'a', 'b', 'z', 0x42, 0x42, 0x42, 0x42};
        EXPECT_EQ(index->Find(key.data(), 0), 3);
        // A text key of at most K - 1 bytes never equals a full key.
        int32_t first = 99, last = 99;
        ASSERT_EQ(index->FindRange(reinterpret_cast<const uint8_t*>("ab"), 2, first, last), 0);
        EXPECT_EQ(std::make_pair(first, last), std::make_pair(-1, -1));
    }
}

class InsertTest : public DbIndexTest {
  protected:
    void Insert(DbIndex& index, std::u16string_view key, int32_t address) {
        SetKey(Cp(key));
        ASSERT_EQ(index.InsertEntry(address), 0);
    }
};

TEST_F(InsertTest, GoesBeforeEqualsAtTheEndOrAtZero) {
    auto index = Open("i.idx", 3);
    Insert(*index, u"나", 100);
    EXPECT_EQ(index->EntryCount(), 1);
    EXPECT_EQ(ReadFile(Path("i.idx")), Entry(Cp(u"나"), 3, 100));
    index.reset();

    // 가 나 다, then 나: the new one goes to 1, before the old 나.
    index = OpenWith({Cp(u"가"), Cp(u"나"), Cp(u"다")}, 3);
    Insert(*index, u"나", 100);
    EXPECT_EQ(index->Position(), 1);
    EXPECT_EQ(index->EntryCount(), 4);
    Bytes expected;
    for (const auto& e : {Entry(Cp(u"가"), 3, 8), Entry(Cp(u"나"), 3, 100), Entry(Cp(u"나"), 3, 18),
                          Entry(Cp(u"다"), 3, 28)}) {
        expected.insert(expected.end(), e.begin(), e.end());
    }
    EXPECT_EQ(ReadFile(Path("t.idx")), expected);

    // A key after every key is appended; nothing moves.
    Insert(*index, u"하", 200);
    EXPECT_EQ(index->Position(), 4);
    Bytes ha = Entry(Cp(u"하"), 3, 200);
    expected.insert(expected.end(), ha.begin(), ha.end());
    EXPECT_EQ(ReadFile(Path("t.idx")), expected);

    // A key before every key goes to 0 and moves every entry up.
    Insert(*index, u"1", 300);
    EXPECT_EQ(index->Position(), 0);
    EXPECT_EQ(index->EntryCount(), 6);
    Bytes one = Entry("1", 3, 300);
    expected.insert(expected.begin(), one.begin(), one.end());
    EXPECT_EQ(ReadFile(Path("t.idx")), expected);
    EXPECT_EQ(LoadI32(index->EntryBuffer() + 3), 300);
}

// Bytes after the last whole entry (a write that was cut off) are not an entry: an insertion
// at the end or in the middle lands on entry boundaries and overwrites them.
TEST_F(InsertTest, InsertionIntoACutOffFileLandsOnEntryBoundaries) {
    struct Case {
        const char* where;
        const char16_t* key;
        std::vector<std::pair<const char16_t*, int32_t>> after;  // (key, address) in order
    };
    const Case cases[] = {
        {"at the end", u"하", {{u"가", 8}, {u"다", 18}, {u"하", 100}}},
        {"in the middle", u"나", {{u"가", 8}, {u"나", 100}, {u"다", 18}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Bytes file = Entries({Cp(u"가"), Cp(u"다")}, 3);
        file.insert(file.end(), {0x55, 0x55});
        WriteFile(Path("t.idx"), file);
        auto index = Open("t.idx", 3);
        Insert(*index, c.key, 100);
        EXPECT_EQ(index->EntryCount(), 3);
        Bytes expected;
        for (const auto& [key, address] : c.after) {
            Bytes e = Entry(Cp(key), 3, address);
            expected.insert(expected.end(), e.begin(), e.end());
        }
        EXPECT_EQ(ReadFile(Path("t.idx")), expected);
    }
}

TEST_F(InsertTest, MovesATailLargerThanTheWorkBudgetInPasses) {
    // 60,000 word entries (1,140,000 bytes) all move up when a key goes in at 0.
    std::vector<std::string> keys(60000);
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = "k" + std::to_string(100000 + i);
    Bytes before = Entries(keys, 15, 19);
    WriteFile(Path("t.idx"), before);
    auto index = Open("t.idx", 15);
    SetKey("a");
    ASSERT_EQ(index->InsertEntry(5), 0);
    Bytes expected = Entry("a", 15, 5);
    expected.insert(expected.end(), before.begin(), before.end());
    EXPECT_EQ(index->EntryCount(), 60001);
    EXPECT_TRUE(ReadFile(Path("t.idx")) == expected);
}

class RemoveTest : public DbIndexTest {};

TEST_F(RemoveTest, LastEntryOnlyShortensTheFile) {
    auto index = OpenWith({"a", "b", "c"}, 3);
    EXPECT_EQ(index->RemoveEntry(28), 0);
    EXPECT_EQ(index->EntryCount(), 2);
    EXPECT_EQ(ReadFile(Path("t.idx")), Entries({"a", "b"}, 3));
}

TEST_F(RemoveTest, FirstOfFiveMovesTheRestDown) {
    auto index = OpenWith({"a", "b", "c", "d", "e"}, 3);
    EXPECT_EQ(index->RemoveEntry(8), 0);
    EXPECT_EQ(index->EntryCount(), 4);
    Bytes expected;
    int32_t address = 18;
    for (const char* k : {"b", "c", "d", "e"}) {
        Bytes e = Entry(k, 3, address);
        expected.insert(expected.end(), e.begin(), e.end());
        address += 10;
    }
    EXPECT_EQ(ReadFile(Path("t.idx")), expected);
}

TEST_F(RemoveTest, MatchesTheAddressNeverTheKey) {
    auto index = OpenWith({"a", "a", "a"}, 3);
    EXPECT_EQ(index->RemoveEntry(18), 0);
    Bytes expected = Entry("a", 3, 8);
    Bytes last = Entry("a", 3, 28);
    expected.insert(expected.end(), last.begin(), last.end());
    EXPECT_EQ(ReadFile(Path("t.idx")), expected);
}

TEST_F(RemoveTest, MissingAddressOrEmptyIndexFailsAndMovesNothing) {
    auto index = OpenWith({"a", "b", "c"}, 3);
    SetLastError(0);
    EXPECT_EQ(index->RemoveEntry(999), kBadAddress);
    EXPECT_EQ(LastError(), kBadAddress);
    EXPECT_EQ(index->EntryCount(), 3);
    EXPECT_EQ(ReadFile(Path("t.idx")), Entries({"a", "b", "c"}, 3));
    index.reset();

    auto empty = OpenWith({}, 3);
    SetLastError(0);
    EXPECT_EQ(empty->RemoveEntry(8), kBadAddress);
    EXPECT_EQ(LastError(), kBadAddress);
    EXPECT_EQ(empty->EntryCount(), 0);
    EXPECT_EQ(ReadFile(Path("t.idx")).size(), 0u);
}

TEST_F(RemoveTest, MovesMoreThanTheWorkBudgetInPasses) {
    std::vector<std::string> keys(60000);
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = "k" + std::to_string(100000 + i);
    Bytes before = Entries(keys, 15, 19);
    WriteFile(Path("t.idx"), before);
    auto index = Open("t.idx", 15);
    EXPECT_EQ(index->RemoveEntry(8 + 19), 0);  // entry 1
    Bytes expected = before;
    expected.erase(expected.begin() + 19, expected.begin() + 38);
    EXPECT_EQ(index->EntryCount(), 59999);
    EXPECT_TRUE(ReadFile(Path("t.idx")) == expected);
}

// The entry is looked for among many, a block of 64 KB (3,449 entries of 19 bytes) at a time:
// found at the first and last entry of a block and beyond, the first of two holders taken, the
// buffer left at the entry found.
TEST_F(RemoveTest, FindsTheFirstHolderAnywhereInALongIndex) {
    std::vector<std::string> keys(8000);
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = "k" + std::to_string(10000 + i);
    const Bytes all = Entries(keys, 15, 19);  // entry n holds 8 + 19 n
    for (int32_t n : {0, 3448, 3449, 3450, 6898, 7999}) {
        WriteFile(Path("t.idx"), all);
        auto index = Open("t.idx", 15);
        ASSERT_EQ(index->RemoveEntry(8 + 19 * n), 0) << n;
        Bytes expected = all;
        expected.erase(expected.begin() + 19 * n, expected.begin() + 19 * (n + 1));
        EXPECT_TRUE(ReadFile(Path("t.idx")) == expected) << n;
        EXPECT_EQ(index->Position(), n) << n;
    }
    Bytes twice = all;
    StoreI32(twice.data() + 19 * 7000 + 15, 8 + 19 * 600);  // entry 7000 holds 600's address too
    WriteFile(Path("t.idx"), twice);
    auto index = Open("t.idx", 15);
    ASSERT_EQ(index->RemoveEntry(8 + 19 * 600), 0);
    EXPECT_EQ(index->ReadEntry(6999), 8 + 19 * 600);  // the later holder stays
}

TEST_F(DbIndexTest, RewriteEntryWritesTheNewKeyOverTheEntryLastRead) {
    auto index = OpenWith({"a", "b", "c"}, 3);
    EXPECT_EQ(index->ReadEntry(1), 18);
    SetKey("zz");
    ASSERT_EQ(index->RewriteEntry(), 0);
    Bytes expected = Entries({"a", "zz", "c"}, 3);
    EXPECT_EQ(ReadFile(Path("t.idx")), expected);
    index.reset();

    // Key type 1 folds all but the last key byte.
    WriteFile(Path("f.idx"), Entries({"a"}, 3));
    auto folded = Open("f.idx", 3, 1);
    ASSERT_GE(folded->ReadEntry(0), 0);
    SetKey("xyz");
    ASSERT_EQ(folded->RewriteEntry(), 0);
    EXPECT_EQ(ReadFile(Path("f.idx")), (Bytes{'X', 'Y', 'z', 8, 0, 0, 0}));
}

}  // namespace
}  // namespace soldaon

namespace soldaon {
namespace {

// A file cut short beneath an open index: ReadEntry of an entry that is no longer whole in
// the file fails with -7 instead of giving the address of the entry read before it, and
// Find and FindRange fail instead of searching on stale bytes.
TEST_F(DbIndexTest, AShortReadIsAFailureNeverTheLastEntryRead) {
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) keys.push_back("k" + std::to_string(1000 + i));
    auto index = OpenWith(keys, 6);  // 10-byte entries: 10,000 bytes, more than one read block
    ASSERT_EQ(index->ReadEntry(0), 8);
    ASSERT_EQ(truncate(Path("t.idx").c_str(), 4100), 0);

    EXPECT_EQ(index->ReadEntry(999), kReadError);
    EXPECT_EQ(LastError(), kReadError);
    EXPECT_EQ(index->Find(reinterpret_cast<const uint8_t*>("k1999\0"), 0), -1);
    int32_t first = 0;
    int32_t last = 0;
    EXPECT_EQ(index->FindRange(reinterpret_cast<const uint8_t*>("k19"), 3, first, last),
              kReadError);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
}

}  // namespace
}  // namespace soldaon

namespace soldaon {
namespace {

// A merge of new entries into an index larger than the merge's work buffers: every new entry
// goes before the old ones with an equal key, equal new ones keep their order, and the old
// entries between two new ones (here more than a work buffer holds) keep theirs.
TEST_F(DbIndexTest, MergedEntriesGoBeforeEqualOldOnesAcrossWorkBuffers) {
    constexpr int kKey = 8;
    constexpr int kOld = 100000;  // 1.2 MB of entries: several of the merge's work buffers
    std::vector<std::string> oldKeys;
    for (int i = 0; i < kOld; ++i) oldKeys.push_back("k" + std::to_string(100000 + i / 2));
    WriteFile(Path("m.idx"), test::Entries(oldKeys, kKey, 4));
    // Ascending, with a key before all, keys equal to old ones (one of them twice), a key
    // between two old ones, and one after all.
    const std::vector<std::pair<std::string, int32_t>> fresh = {
        {"a", 1},        {"k100000", 2}, {"k125000", 3}, {"k125000", 4},
        {"k1250005", 5}, {"k149999", 6}, {"z", 7}};
    test::Bytes entries;
    for (const auto& [key, address] : fresh) {
        const test::Bytes e = test::Entry(key, kKey, address);
        entries.insert(entries.end(), e.begin(), e.end());
    }
    // The expected file: the two runs merged, a new entry first among equals.
    test::Bytes expected;
    size_t n = 0;
    int32_t address = 8;
    for (const std::string& key : oldKeys) {
        while (n < fresh.size() && fresh[n].first <= key) {
            const test::Bytes e = test::Entry(fresh[n].first, kKey, fresh[n].second);
            expected.insert(expected.end(), e.begin(), e.end());
            ++n;
        }
        const test::Bytes e = test::Entry(key, kKey, address);
        expected.insert(expected.end(), e.begin(), e.end());
        address += 4;
    }
    for (; n < fresh.size(); ++n) {
        const test::Bytes e = test::Entry(fresh[n].first, kKey, fresh[n].second);
        expected.insert(expected.end(), e.begin(), e.end());
    }
    {
        auto index = Open("m.idx", kKey, 0, CompareKeyBytes);
        ASSERT_EQ(index->EntryCount(), kOld);
        ASSERT_EQ(index->MergeEntries(entries.data(), static_cast<int32_t>(fresh.size())), 0);
        EXPECT_EQ(index->EntryCount(), kOld + static_cast<int32_t>(fresh.size()));
    }
    EXPECT_TRUE(ReadFile(Path("m.idx")) == expected) << "the merged file differs";
}

}  // namespace
}  // namespace soldaon
